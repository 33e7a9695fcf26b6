#pragma once
// CReminderDlg: edits one reminder of the current car: title, kind, due date, due odometer in
// six digit buttons, and the repetition in days and distance. Changes the reminder only on
// OK, except that a due odometer of 0 is filled in at once from the last entry up to the
// due date; it never saves, the list dialog that opened it does. Borrows the car store and
// the reminder.

#include "ui/PlainDialog.h"

#include <QList>

class CCarStore;
class CDatePicker;
class CDigitButton;
class CReminder;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CReminderDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 149;
    static constexpr int kTitle = 1065;
    static constexpr int kType = 1084;
    static constexpr int kDueDate = 1034;
    static constexpr int kFirstDigit = 1002; // to 1007, the highest digit first
    static constexpr int kDigits = 6;
    static constexpr int kThousands = 1040;
    static constexpr int kOdometerUnit = 1091;
    static constexpr int kRepeat = 1085;
    static constexpr int kRepeatDays = 1086;
    static constexpr int kRepeatDaysSpin = 1087;
    static constexpr int kRepeatMileage = 1088;
    static constexpr int kRepeatMileageSpin = 1089;
    static constexpr int kMileageUnit = 1090;

    // The type list's index of a reminder type, and the kind an index stands for.
    static int TypeIndex(int32_t type);
    static bool IndexIsDateBased(int index) { return index == 0 || index == 2; }
    static bool IndexIsMileageBased(int index) { return index == 1 || index == 2; }

    CReminderDlg(QWidget* parent, CCarStore& store, CReminder& reminder);

public slots:
    void accept() override;

private:
    void UpdateEnableStates();

    CReminder& m_reminder;
    QLineEdit* m_title = nullptr;
    QComboBox* m_type = nullptr;
    CDatePicker* m_dueDate = nullptr;
    QList<CDigitButton*> m_digits;
    QCheckBox* m_repeat = nullptr;
    QSpinBox* m_days = nullptr;
    QSpinBox* m_mileage = nullptr;
};
