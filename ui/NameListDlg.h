#pragma once
// CNameListDlg: the shape the cars and categories dialogs share: an edit field with Add
// (or, while a name is selected, Rename in its place) and Remove beside it, and the sorted
// list of names below. At most one name is selected; tapping it again deselects it. The
// derived dialog decides what Add, Rename and Remove do to the car store.

#include "ui/PlainDialog.h"

#include <QRect>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

class CNameListDlg : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kAdd = 1059;
    static constexpr int kRename = 1060;
    static constexpr int kRemove = 3;
    // The edit field's width in the dialog template.
    static constexpr int kEditWidth = 120;

    struct Layout {
        QRect edit;
        QRect add; // Add and Rename share this place
        QRect remove;
        QRect list;
    };
    // Where the controls go in a client area of that size, the edit field keeping its size.
    static Layout LayoutFor(const QSize& client, const QSize& edit);
    // The narrowest client area in which the two buttons beside the edit field keep their
    // whole texts.
    static int MinimumClientWidth(int editWidth, int buttonWidth);

    // The selected row, -1 for none.
    int SelectedPosition() const { return m_selected; }
    QStringList Names() const;

protected:
    CNameListDlg(int templateId, int listNumber, int editNumber, QWidget* parent);

    virtual void OnAdd() = 0;
    virtual void OnRename() = 0;
    virtual void OnRemove() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void FillList(const QStringList& names);
    // Inserts in the list's order: letter case ignored.
    void InsertName(const QString& name);
    void RemoveRow(int row);
    QString NameAt(int row) const;
    // The row holding that name, letter case ignored; -1 when none does.
    int FindName(const QString& name) const;
    QString EditText() const;
    void ClearEdit();
    // Drops every selection and shows the state of "nothing selected".
    void ClearSelection();
    // Brings selection, edit field and buttons in line with the list.
    void SelectionChanged();

    // The typed name without blanks around it; "" after telling the user why it cannot be a
    // name (empty, or longer than the options can remember as the current car or category).
    QString TypedName();
    // A refused name or a failed change, told to the user.
    void Tell(const QString& text, bool error = false);
    // The bottom row of buttons; the derived dialog adds its own.
    QWidget* ButtonRow() const { return m_buttonRow; }

private:
    void ApplyLayout();

    QWidget* m_client = nullptr;
    QWidget* m_buttonRow = nullptr;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    int m_selected = -1;
    bool m_inSelectionChange = false;
};
