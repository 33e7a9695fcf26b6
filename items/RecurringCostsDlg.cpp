/*
 * Supplies the recurring costs of a car to the shared list dialog: their count and texts, and the
 * actions to add, edit, remove, import and export them. The store owns the items, and positions in
 * the list are used directly as positions in the store.
 */
#include "items/RecurringCostsDlg.h"

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "exchange/ItemCsv.h"
#include "items/RecurringCost.h"
#include "items/RecurringCostDlg.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"

#include <memory>

CRecurringCostsDlg::CRecurringCostsDlg(QWidget* parent, CCarStore& store)
    : CItemListDlg({kTemplate, kField, kList, CMenuTable::kRecurringFile}, true, store, parent) {
    setWindowTitle(CText::tr("Recurring Costs"));
    // Called here because virtual calls made while the base constructor runs do not reach this
    // class.
    FillList();
}

int CRecurringCostsDlg::ItemCount() const {
    return Store().RecurringCostCount();
}

QString CRecurringCostsDlg::ItemText(int position) const {
    const CRecurringCost* item = Store().RecurringCostAt(position);
    return item ? item->ListText() : QString();
}

// The new item belongs to this function until the edit dialog is confirmed; on cancel it is
// destroyed and the store never sees it.
CItemListDlg::Outcome CRecurringCostsDlg::AddItem() {
    auto item = std::make_unique<CRecurringCost>();
    CRecurringCostDlg edit(this, Store(), *item);
    if (edit.exec() != kOk)
        return Outcome::Cancelled;
    return Store().AddRecurringCost(std::move(item)) ? Outcome::Stored : Outcome::NotStored;
}

// Edits the store's own object, so a confirmed change only needs the header saved. A position
// without an item counts as cancelled.
CItemListDlg::Outcome CRecurringCostsDlg::EditItem(int position) {
    CRecurringCost* item = Store().RecurringCostAt(position);
    if (!item)
        return Outcome::Cancelled;
    CRecurringCostDlg edit(this, Store(), *item);
    if (edit.exec() != kOk)
        return Outcome::Cancelled;
    return Store().SaveHeader() ? Outcome::Stored : Outcome::NotStored;
}

QString CRecurringCostsDlg::RemoveQuestion(int position) const {
    return LoadStringRes(Str::RemoveRecurringCost).arg(ItemText(position));
}

bool CRecurringCostsDlg::RemoveItem(int position) {
    return Store().RemoveRecurringCost(position);
}

bool CRecurringCostsDlg::ImportItems(const QString& path) {
    CMessagePrompt prompt(this);
    return ImportRecurringCosts(Store(), path, prompt);
}

bool CRecurringCostsDlg::ExportItems(const QString& path) {
    return ExportRecurringCosts(Store(), path);
}
