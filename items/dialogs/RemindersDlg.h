#pragma once
// CRemindersDlg: the reminders of the current car as a list in the car's order, with adding,
// editing, removing, and CSV import and export. An edited reminder's row goes to the end of
// the list until the list is filled again. Every change is written to the car at once.
// Borrows the car store.

#include "items/dialogs/ItemListDlg.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDlg.h"

class CRemindersDlg final : public CItemKindListDlg<CReminder, CReminderDlg> {
    Q_OBJECT
public:
    static constexpr int kTemplate = 147;
    static constexpr int kField = 1082;
    static constexpr int kList = 1083;

    CRemindersDlg(QWidget* parent, CCarStore& store);
};
