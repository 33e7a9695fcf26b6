#pragma once
// CRecurringCostsDlg: the recurring costs of the current car as a list sorted by text, with
// adding, editing, removing, and CSV import and export. Every change is written to the car
// at once. Borrows the car store.

#include "items/dialogs/ItemListDlg.h"

class CRecurringCostsDlg final : public CItemListDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 138;
    static constexpr int kField = 1063;
    static constexpr int kList = 1062;

    CRecurringCostsDlg(QWidget* parent, CCarStore& store);

protected:
    int ItemCount() const override;
    QString ItemText(int position) const override;
    Outcome AddItem() override;
    Outcome EditItem(int position) override;
    QString RemoveQuestion(int position) const override;
    bool RemoveItem(int position) override;
    bool ImportItems(const QString& path) override;
    bool ExportItems(const QString& path) override;
};
