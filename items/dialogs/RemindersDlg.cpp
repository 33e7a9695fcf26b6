/*
 * Sets up the reminders list by handing the generic list dialog its control numbers, the store's
 * member functions for reminders and the CSV functions.
 */
#include "items/dialogs/RemindersDlg.h"

#include "items/ItemCsv.h"
#include "ui/MenuTable.h"

CRemindersDlg::CRemindersDlg(QWidget* parent, CCarStore& store)
    : CItemKindListDlg({kTemplate, kField, kList, CMenuTable::kRemindersFile}, false,
                       {&CCarStore::ReminderCount, &CCarStore::ReminderAt, &CCarStore::AddReminder,
                        &CCarStore::RemoveReminder, Str::RemoveReminder, &ImportReminders, &ExportReminders},
                       store, parent) {
    setWindowTitle(CText::tr("Reminders"));
}
