#pragma once
// CItemListDlg: what the recurring costs list and the reminders list have in common: a
// read-only field with the selected row's whole text, "Add..." and "Edit..." sharing one
// place, "Remove", the list of the car's items (one row per item, its position in the car's
// list as item data) and the "File" menu with "Import..." and "Export...". A tap on a row
// selects it, a second tap deselects it; one row at most is selected. The derived dialog
// knows its item kind; every change goes through the car store at once. Closing the
// dialog ends it with OK, as the handheld's title-bar button did.

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "ui/MessagePrompt.h"
#include "ui/PlainDialog.h"

#include <QRect>
#include <QSize>
#include <memory>

class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

class CItemListDlg : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kAdd = 1059;
    static constexpr int kEdit = 1064;
    static constexpr int kRemove = 3;
    static constexpr int kImport = 32798;
    static constexpr int kExport = 32809;
    // The size of the text field, as the dialog template gives it; the rest follows the window.
    static constexpr QSize kFieldSize{220, 26};

    struct Layout {
        QRect field;
        QRect addEdit; // "Add..." and "Edit..." share it
        QRect remove;
        QRect list;
    };
    // Where the controls go in a client area of that size, the field keeping its size.
    static Layout LayoutFor(const QSize& client, const QSize& field);

    // The selected row, -1 for none.
    int SelectedRow() const { return m_selectedRow; }
    // The number of the command (import, export) and the button taps, as the tests drive them.
    void OnCommand(int command);

protected:
    struct Numbers {
        int templateId;
        int field;
        int list;
        int fileMenu;
    };
    CItemListDlg(const Numbers& numbers, bool sorted, CCarStore& store, QWidget* parent);

    // How an edit ended: cancelled, stored, or confirmed but not stored.
    enum class Outcome { Cancelled, Stored, NotStored };

    // The item kind's part. Positions are those of the car's list.
    virtual int ItemCount() const = 0;
    virtual QString ItemText(int position) const = 0;
    // Edits a new item and, on OK, appends it to the car's list.
    virtual Outcome AddItem() = 0;
    // Edits the item in place and saves it on OK.
    virtual Outcome EditItem(int position) = 0;
    // The question "Remove" asks, with the item's text.
    virtual QString RemoveQuestion(int position) const = 0;
    virtual bool RemoveItem(int position) = 0;
    virtual bool ImportItems(const QString& path) = 0;
    virtual bool ExportItems(const QString& path) = 0;

    CCarStore& Store() const { return m_store; }
    // Every item of the car's list as a row, without selection. The derived dialog calls it
    // once it can answer for its items.
    void FillList();
    // Tells the user that a change did not reach the car's data.
    void ShowNotSaved();

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The read-only field in the window's colours, as a text rather than an input field.
    void ShowFieldAsText();
    // The row's index after it was placed (last, or by its text in a sorted list).
    int InsertRow(const QString& text, int position);
    int RowPosition(int row) const;
    void SelectionChanged();
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnImport();
    void OnExport();
    void ApplyLayout();

    CCarStore& m_store;
    bool m_sorted;
    int m_selectedRow = -1;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_remove = nullptr;
    QListWidget* m_list = nullptr;
};

// The item kind's part of CItemListDlg, written once for both kinds: the car store's calls
// for the kind's list, the dialog that edits one item in place (EditDlg(parent, store,
// item)), the question "Remove" asks and the kind's CSV files.
template <typename Item, typename EditDlg> class CItemKindListDlg : public CItemListDlg {
public:
    struct Kind {
        int (CCarStore::*count)() const;
        Item* (CCarStore::*at)(int) const;
        bool (CCarStore::*add)(std::unique_ptr<Item>);
        bool (CCarStore::*remove)(int);
        int removeQuestion; // a string id; "%1" takes the item's text
        bool (*importFile)(CCarStore&, const QString&, CPrompt&);
        bool (*exportFile)(CCarStore&, const QString&, QString*);
    };

protected:
    CItemKindListDlg(const Numbers& numbers, bool sorted, const Kind& kind, CCarStore& store, QWidget* parent)
        : CItemListDlg(numbers, sorted, store, parent), m_kind(kind) {
        FillList();
    }

    int ItemCount() const override { return (Store().*m_kind.count)(); }
    QString ItemText(int position) const override {
        const Item* item = (Store().*m_kind.at)(position);
        return item ? item->ListText() : QString();
    }
    Outcome AddItem() override {
        auto item = std::make_unique<Item>();
        EditDlg edit(this, Store(), *item);
        if (edit.exec() != kOk)
            return Outcome::Cancelled;
        return (Store().*m_kind.add)(std::move(item)) ? Outcome::Stored : Outcome::NotStored;
    }
    Outcome EditItem(int position) override {
        Item* item = (Store().*m_kind.at)(position);
        if (!item)
            return Outcome::Cancelled;
        EditDlg edit(this, Store(), *item);
        if (edit.exec() != kOk)
            return Outcome::Cancelled;
        return Store().SaveHeader() ? Outcome::Stored : Outcome::NotStored;
    }
    QString RemoveQuestion(int position) const override {
        return LoadStringRes(m_kind.removeQuestion).arg(ItemText(position));
    }
    bool RemoveItem(int position) override { return (Store().*m_kind.remove)(position); }
    bool ImportItems(const QString& path) override {
        CMessagePrompt prompt(this);
        return m_kind.importFile(Store(), path, prompt);
    }
    bool ExportItems(const QString& path) override { return m_kind.exportFile(Store(), path, nullptr); }

private:
    const Kind m_kind;
};
