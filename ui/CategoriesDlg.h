#pragma once
// CCategoriesDlg: adds, renames and removes the categories of the open car. Every change
// reaches the car store at once. A rename moves every record of the old name to the new
// one, also when the two differ only in letter case; the name of another category merges the
// two after a question. Opened modally by the main dialog's
// and the input dialog's "Edit Categories..."; borrows the car store.

#include "ui/NameListDlg.h"

class CCarStore;

class CCategoriesDlg final : public CNameListDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 142;
    static constexpr int kNameList = 1076;
    static constexpr int kNameEdit = 1077;

    explicit CCategoriesDlg(CCarStore& store, QWidget* parent = nullptr);

protected:
    void OnAdd() override;
    void OnRename() override;
    void OnRemove() override;

private:
    CCarStore& m_store;
};
