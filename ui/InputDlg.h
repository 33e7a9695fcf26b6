#pragma once
// CInputDlg: where a log entry is typed in or changed: a refuel (odometer, fuel, price,
// cost) or any other cost or credit, with date, category, currency, note and refuel mark.
// Every number is a row of digit buttons (CDigitButton) that also takes typing (CDigitRow);
// the rules between the rows live in CEntryFigures, and a note beside a row says when a rule
// moved what was typed there. Enter stores from every row. Opened modally by the main window ("New", "Enter
// Credit..."), the log list (a new entry or the tapped one) and the reminder-due dialog ("Log Entry...").
// Borrows the car store and the options; nothing is written before OK, except by "Remove".
//
// Ends with 1 when the entry was stored, 2 when nothing changed, 3 when the edited entry was
// removed.

#include "core/LogEntry.h"
#include "ui/EntryFigures.h"
#include "ui/PlainDialog.h"

#include <QList>

class CCarStore;
class CDigitButton;
class CDigitRow;
class CEntryNeighbours;
class COptions;
class CPictureButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CInputDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 129;
    static constexpr int kRemoved = 3;
    // Controls.
    static constexpr int kRemove = 3;
    static constexpr int kDate = 1034;
    static constexpr int kCategory = 1035;
    static constexpr int kFirstOdometerDigit = 1002;
    static constexpr int kFirstDistanceDigit = 1009;
    static constexpr int kFirstCostDigit = 1014;
    static constexpr int kFirstFuelDigit = 1022;
    static constexpr int kFirstPriceDigit = 1028;
    static constexpr int kLastPriceDigit = 1033;
    static constexpr int kOdometerThousands = 1040;
    static constexpr int kDistanceThousands = 1041;
    static constexpr int kCostThousands = 1042;
    static constexpr int kOdometerDecimal = 1043;
    static constexpr int kDistanceDecimal = 1044;
    static constexpr int kCostDecimal = 1045;
    static constexpr int kFuelDecimal = 1046;
    static constexpr int kPriceDecimal = 1047;
    static constexpr int kDistanceUnit = 1039;
    static constexpr int kVolumeUnit = 1038;
    static constexpr int kPriceUnit = 1036;
    static constexpr int kCurrency = 1109;
    static constexpr int kRefuelPicture = 1081;
    static constexpr int kCreditSign = 1097;
    static constexpr int kFirstEntryHint = 1050;
    static constexpr int kNote = 1078;
    static constexpr int kBig = 1106;
    // Controls of the desktop: the label before each row and the note beside it (by row, from
    // the odometer), and the unit of the distance row.
    static constexpr int kFirstRowLabel = 1200;
    static constexpr int kFirstRowNote = 1210;
    static constexpr int kDistanceRowUnit = 1215;

    CInputDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);
    ~CInputDlg() override;

    // Before the run: change the entry with that record id instead of making a new one.
    void EditEntry(CeOid recordId) { m_recordId = recordId; }
    // Before the run: the new entry is a credit.
    void SetCredit(bool credit) { m_credit = credit; }
    // Before the run: note and category of the new entry ("" category: the one used last).
    void PresetNote(const QString& note) { m_presetNote = note; }
    void PresetCategory(const QString& category) { m_presetCategory = category; }

    // Sets the controls from the store, once; false (after saying why) when the entry to
    // edit cannot be read. exec() and the first show call it.
    bool Initialise();
    // 2 without showing the dialog when Initialise fails.
    int exec() override;

    bool IsFirstEntryMode() const { return m_firstEntry; }
    const CEntryFigures& Figures() const { return m_figures; }
    // The note beside a row; "" when there is none.
    QString RowNote(CEntryFigures::Row row) const;
    CDigitRow* DigitRow(CEntryFigures::Row row) const { return m_digitRows[row]; }
    // The side of a digit button: 11 dialog units wide and 14 high (a push button's height)
    // of the font, whichever is more.
    static int DigitSide(const QFont& font);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    QLabel* AddText(int number, const QString& text);
    QLabel* Text(int number) const;
    void FillCurrencies();
    void FillCategories();
    void SetDigitFromButton(CDigitButton& button, int digit);
    void RowTyped(CEntryFigures::Row row, uint32_t value);
    void RowFinished(CEntryFigures::Row row);
    void RowRefused(CEntryFigures::Row row);
    // Ends every typing run; true when a rule then moved a value, which the notes now show.
    bool FinishTyping();
    // The notes after a change: one beside each row a rule moved; a row that changed
    // otherwise loses its note.
    void ShowMoves();
    void SetNote(CEntryFigures::Row row, const QString& text);
    void UpdateMinimum();
    QString WindowTitle() const;
    void ShowFigures();
    void UpdateRefuelPicture();
    void ToggleRefuelMark();
    void TakeDateAndNote();
    void DateChanged();
    void CurrencyChanged(int index);
    void CategoryChanged(int index);
    void PresetLastInput(const QString& category);
    void BigInput();
    void Remove();
    void Store();
    void ApplyLayout();
    // The entries around this one, passing over the entry being edited.
    CEntryNeighbours Neighbours();
    QString PriceUnitText() const;

    CCarStore& m_store;
    COptions& m_options;
    CeOid m_recordId = 0;
    bool m_credit = false;
    QString m_presetNote;
    QString m_presetCategory;
    CDate m_date;
    QString m_note;
    CLogEntry m_entry;
    CEntryFigures m_figures;
    CEntryFigures::Mark m_mark = CEntryFigures::Mark::None;
    bool m_firstEntry = false;
    QString m_previousCurrency;
    QString m_categoryText; // the category field's text, never the "Edit Categories..." command
    bool m_initialised = false;
    bool m_initialisedOk = false;
    bool m_bigPosted = false;
    int m_digitSide = 0;
    CDate m_minimumFrom; // the date of the entry that sets the minimum odometer; invalid: none
    CDate m_laterFrom;   // the date of the entry that lowered the odometer last
    bool m_finishMoved = false;

    QList<CDigitButton*> m_rows[CEntryFigures::kRowCount];
    CDigitRow* m_digitRows[CEntryFigures::kRowCount] = {};
    QLabel* m_labels[CEntryFigures::kRowCount] = {};
    QLabel* m_notes[CEntryFigures::kRowCount] = {};
    uint32_t m_noteValues[CEntryFigures::kRowCount] = {}; // what each row showed when its note was set
    QDateEdit* m_dateEdit = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_currency = nullptr;
    QLabel* m_distanceUnit = nullptr;
    QLabel* m_distanceRowUnit = nullptr;
    QLabel* m_volumeUnit = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLabel* m_creditSign = nullptr;
    QLabel* m_hint = nullptr;
    CPictureButton* m_picture = nullptr;
    CPictureButton* m_big = nullptr;
    QPlainTextEdit* m_noteEdit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_remove = nullptr;
};
