#pragma once
// CBigInputDlg: the four main values of a log entry (date, mileage, fuel, cost) typed on a
// keypad large enough for a finger, one field after the other: OK moves on and, on the cost,
// ends the dialog. Opened modally by the input dialog, which hands in its values before the
// run and takes them back after OK. A real keyboard types into the text field as well: Enter
// walks the fields as OK does, Ctrl+Enter ends with every value typed so far, and a number
// gets no more digits than the input dialog's row can show.

#include "calc/Date.h"
#include "ui/PlainDialog.h"

#include <QRect>
#include <cstdint>

class CPictureButton;
class QComboBox;
class QLineEdit;
class QPushButton;

class CBigInputDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 161;
    static constexpr int kFieldList = 1102;
    static constexpr int kText = 1103;
    static constexpr int kBackspace = 1105;
    static constexpr int kFirstKey = 1002; // keys "0" to "9" are 1002 to 1011
    static constexpr int kSeparatorKey = 1104;
    enum Field { kDateField, kMileageField, kFuelField, kCostField, kFieldCount };

    struct Layout {
        QRect fieldList;
        QRect backspace;
        QRect text;
        QRect keys[10]; // by digit
        QRect separator;
        QRect ok;
        QRect cancel;
    };
    // c is the width of the field list; fieldHeight that of the top line (24 on the handheld,
    // what the font needs on a desktop), which moves the keys down by the difference.
    static Layout LayoutFor(const QSize& client, int c, int fieldHeight = 24);
    // Where the keypad stands in a window: the whole client, but no larger than side × side,
    // centred across, so a large window keeps keys of a sensible size.
    static QRect PanelFor(const QSize& client, int side);
    // Whether a number text fits a row of integerDigits + decimals: leading zeros and the
    // thousands separator do not count, one decimal separator at most; false for other text.
    static bool FitsRow(const QString& text, int integerDigits, int decimals, const QString& decimal,
                        const QString& group);

    // What the separator key does to the date text: select [start, start + length), or
    // insert the separator when insert is set.
    struct DateJump {
        bool insert = true;
        int start = 0;
        int length = 0;
    };
    static DateJump SeparatorJump(const QString& text, int selectionEnd, const QString& separator);
    // The separator between the parts of a date format ("/" in "M/d/yyyy"); "/" when none.
    static QString DateSeparatorOf(const QString& format);

    explicit CBigInputDlg(QWidget* parent = nullptr);

    CDate Date() const { return m_date; }
    void SetDate(CDate date) { m_date = date; }
    uint32_t Mileage() const { return m_values[kMileageField]; } // tenths
    void SetMileage(uint32_t mileage) { m_values[kMileageField] = mileage; }
    uint32_t Fuel() const { return m_values[kFuelField]; } // thousandths
    void SetFuel(uint32_t fuel) { m_values[kFuelField] = fuel; }
    uint32_t Cost() const { return m_values[kCostField]; } // hundredths
    void SetCost(uint32_t cost) { m_values[kCostField] = cost; }

    int CurrentField() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowField();
    void SetSeparatorKey();
    // False for a date text that is no date; the value then stays.
    bool ReadField();
    void KeyTapped(const QString& text);
    void Insert(const QString& text);
    void Backspace();
    void Next();
    // Ctrl+Enter: takes the field being typed and ends with OK.
    void Finish();
    void ShowRefused();
    void FieldChosen(int index);
    void BackToText();
    void ApplyLayout();

    CDate m_date = TodayDate();
    uint32_t m_values[kFieldCount] = {};
    int m_field = kDateField;
    QString m_dateSeparator;
    QString m_decimalSeparator;
    bool m_shown = false;

    QComboBox* m_fieldList = nullptr;
    QLineEdit* m_text = nullptr;
    CPictureButton* m_backspace = nullptr;
    QPushButton* m_keys[10] = {};
    QPushButton* m_separator = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
