/*
 * Binds the general item list to recurring costs: the constructor hands over control numbers,
 * store calls and CSV functions, and the base classes do the work.
 */
#include "items/dialogs/RecurringCostsDlg.h"

#include "items/ItemCsv.h"
#include "ui/MenuTable.h"

// The true asks for rows sorted by text.
CRecurringCostsDlg::CRecurringCostsDlg(QWidget* parent, CCarStore& store)
    : CItemKindListDlg({kTemplate, kField, kList, CMenuTable::kRecurringFile}, true,
                       {&CCarStore::RecurringCostCount, &CCarStore::RecurringCostAt,
                        &CCarStore::AddRecurringCost, &CCarStore::RemoveRecurringCost,
                        Str::RemoveRecurringCost, &ImportRecurringCosts, &ExportRecurringCosts},
                       store, parent) {
    setWindowTitle(CText::tr("Recurring Costs"));
}
