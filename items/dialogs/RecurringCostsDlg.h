#pragma once
// CRecurringCostsDlg: the recurring costs of the current car as a list sorted by text, with
// adding, editing, removing, and CSV import and export. Every change is written to the car
// at once. Borrows the car store.

#include "items/dialogs/ItemListDlg.h"
#include "items/RecurringCost.h"
#include "items/dialogs/RecurringCostDlg.h"

class CRecurringCostsDlg final : public CItemKindListDlg<CRecurringCost, CRecurringCostDlg> {
    Q_OBJECT
public:
    static constexpr int kTemplate = 138;
    static constexpr int kField = 1063;
    static constexpr int kList = 1062;

    CRecurringCostsDlg(QWidget* parent, CCarStore& store);
};
