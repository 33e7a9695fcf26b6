/*
 * Supplies the reminders of a car to the shared list dialog: count, line texts, and the actions
 * behind adding, editing, removing, import and export. Each action goes to the store or to the CSV
 * functions, and the outcome returned tells whether the change was stored.
 */
#include "items/RemindersDlg.h"

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "exchange/ItemCsv.h"
#include "items/Reminder.h"
#include "items/ReminderDlg.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"

#include <memory>

CRemindersDlg::CRemindersDlg(QWidget* parent, CCarStore& store)
    : CItemListDlg({kTemplate, kField, kList, CMenuTable::kRemindersFile}, false, store, parent) {
    setWindowTitle(CText::tr("Reminders"));
    // Runs after the base constructor, when virtual calls reach the functions of this class.
    FillList();
}

int CRemindersDlg::ItemCount() const {
    return Store().ReminderCount();
}

QString CRemindersDlg::ItemText(int position) const {
    const CReminder* item = Store().ReminderAt(position);
    return item ? item->ListText() : QString();
}

// Ownership passes to the store only after the edit dialog is confirmed; a cancelled reminder is
// freed here.
CItemListDlg::Outcome CRemindersDlg::AddItem() {
    auto item = std::make_unique<CReminder>();
    CReminderDlg edit(this, Store(), *item);
    if (edit.exec() != kOk)
        return Outcome::Cancelled;
    return Store().AddReminder(std::move(item)) ? Outcome::Stored : Outcome::NotStored;
}

// The dialog works on the reminder inside the store, so no item is added or replaced; saving the
// header makes the edit permanent.
CItemListDlg::Outcome CRemindersDlg::EditItem(int position) {
    CReminder* item = Store().ReminderAt(position);
    if (!item)
        return Outcome::Cancelled;
    CReminderDlg edit(this, Store(), *item);
    if (edit.exec() != kOk)
        return Outcome::Cancelled;
    return Store().SaveHeader() ? Outcome::Stored : Outcome::NotStored;
}

QString CRemindersDlg::RemoveQuestion(int position) const {
    return LoadStringRes(Str::RemoveReminder).arg(ItemText(position));
}

bool CRemindersDlg::RemoveItem(int position) {
    return Store().RemoveReminder(position);
}

bool CRemindersDlg::ImportItems(const QString& path) {
    CMessagePrompt prompt(this);
    return ImportReminders(Store(), path, prompt);
}

bool CRemindersDlg::ExportItems(const QString& path) {
    return ExportReminders(Store(), path);
}
