#pragma once
// CCarsDlg: adds, renames and removes cars. Every change reaches the car store at once;
// Cancel undoes none of them. OK makes the selected car (or, failing that, the current one
// if it is still there, else the first) the current car and opens it. Opened modally by the
// main dialog's "Edit Cars..."; borrows the car store and the options.

#include "ui/NameListDlg.h"

class CCarStore;
class COptions;

class CCarsDlg final : public CNameListDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 136;
    static constexpr int kNameList = 1057;
    static constexpr int kNameEdit = 1058;

    CCarsDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);

public slots:
    void accept() override;

protected:
    void OnAdd() override;
    void OnRename() override;
    void OnRemove() override;

private:
    CCarStore& m_store;
    COptions& m_options;
};
