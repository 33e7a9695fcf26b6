#pragma once
// CReminderDueDlg: tells the user that one reminder of the current car is due, with the car's
// name, today's date and the current odometer, both fixed when the dialog opens. "Confirm"
// moves a repeating reminder on from those values or removes one that does not repeat;
// "Remind Again" leaves it due; "Log Entry..." opens the input dialog for it; "All
// Reminders" opens the reminders list. Ends with 1 when the reminder was dealt with (or
// removed through the list), 2 when it stays due. Borrows the reminder, the store and the
// options.

#include "calc/Date.h"
#include "ui/PlainDialog.h"

#include <QPalette>
#include <cstdint>

class CCarStore;
class COptions;
class CReminder;
class QLabel;

class CReminderDueDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 159;
    static constexpr int kCarName = 1058;
    static constexpr int kTodayText = 1099;
    static constexpr int kDueText = 1097;
    static constexpr int kConfirm = 1;
    static constexpr int kRemindAgain = 2;
    static constexpr int kLogEntry = 1098;
    static constexpr int kAllReminders = 1100;

    // The date, four blanks, the odometer in whole units, a blank and the unit.
    static QString TodayText(CDate today, uint32_t odometer, const QString& unit);

    // The palette of the "All Reminders" link: blue text, or where blue would be hard to read
    // on the window (a dark theme), the theme's link colour, kept readable.
    static QPalette LinkPalette(QPalette palette);

    CReminderDueDlg(CReminder& reminder, CCarStore& store, COptions& options);

    CDate Today() const { return m_today; }
    uint32_t Odometer() const { return m_odometer; }

    // The taps, as the tests drive them.
    void OnLogEntry();
    void OnAllReminders();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether the reminder is still in the car's list (by identity).
    int ReminderPosition() const;

    CReminder& m_reminder;
    CCarStore& m_store;
    COptions& m_options;
    CDate m_today;
    uint32_t m_odometer = 0;
    QLabel* m_allReminders = nullptr;
};
