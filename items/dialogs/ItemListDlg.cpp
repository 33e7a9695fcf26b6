/*
 * Keeps a list box in step with the car's items, which the derived dialog reaches through virtual
 * calls. The constructor leaves the list empty, because virtual calls made there would not yet
 * reach the derived class; FillList has to follow once they can. Menu picks and button clicks both
 * end in OnCommand, whose handlers translate the selected row into a position in the car's list
 * before calling the derived part. SelectionChanged alone writes m_selectedRow, so code that
 * changes rows with the list's signals blocked calls it afterwards.
 */
#include "items/dialogs/ItemListDlg.h"

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "exchange/FilePath.h"
#include "items/ItemCsv.h"
#include "ui/FileDialog.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"
#include "ui/WaitCursor.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Example: a client of 420 x 450 and a field of 220 x 26 give b = (420 - 220 - 6) / 2 = 97, so the
// buttons start at 223 and 323, "Remove" ends at 420, and the list starts at y 29 with a height of
// 421.
CItemListDlg::Layout CItemListDlg::LayoutFor(const QSize& client, const QSize& field) {
    const int w1 = field.width();
    const int h1 = field.height();
    // The 6 is the two gaps of 3 pixels beside the first button. A client narrower than the field
    // gives buttons of width 0, not a negative one.
    const int b = std::max((client.width() - w1 - 6) / 2, 0);
    Layout layout;
    layout.field = QRect(0, 0, w1, h1);
    layout.addEdit = QRect(w1 + 3, 0, b, h1);
    layout.remove = QRect(w1 + b + 6, 0, b, h1);
    layout.list = QRect(0, h1 + 3, client.width(), std::max(client.height() - h1 - 3, 0));
    return layout;
}

CItemListDlg::CItemListDlg(const Numbers& numbers, bool sorted, CCarStore& store, QWidget* parent)
    : CPlainDialog(numbers.templateId, parent), m_store(store), m_sorted(sorted) {
    // The handheld's title-bar OK was the only way out; the window's close button stands in.
    SetCloseCode(kOk);
    resize(420, 480);
    // At the smallest width of 340 each button still gets (340 - 226) / 2 = 57 pixels.
    setMinimumSize(kFieldSize.width() + 120, 200);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would move it to a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    CMenuTable::LoadMenuBar(numbers.fileMenu, m_menuBar);
    connect(m_menuBar, &QMenuBar::triggered, this, [this](QAction* action) {
        if (const int command = CMenuTable::CommandOf(action))
            OnCommand(command);
    });
    // The layout sets the menu bar above its contents, so m_client's size is already without it.
    frame->setMenuBar(m_menuBar);
    CMenuTable::OpenWithKeys(m_menuBar);
    m_client = new QWidget(this);
    frame->addWidget(m_client);
    // The client area can change its size while the dialog keeps its own, for example when the
    // menu bar's height changes; the filter catches that.
    m_client->installEventFilter(this);

    m_field = new QLineEdit(m_client);
    SetControlNumber(m_field, numbers.field);
    m_field->setReadOnly(true);
    // Only shows the selected row's whole text: no frame, no white ground, no stop for Tab,
    // so nobody takes it for a place to type.
    m_field->setFrame(false);
    m_field->setFocusPolicy(Qt::NoFocus);
    ShowFieldAsText();
    m_add = new QPushButton(CText::tr("Add..."), m_client);
    SetControlNumber(m_add, kAdd);
    m_edit = new QPushButton(CText::tr("Edit..."), m_client);
    SetControlNumber(m_edit, kEdit);
    m_remove = new QPushButton(CText::tr("Remove"), m_client);
    SetControlNumber(m_remove, kRemove);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* button : {m_add, m_edit, m_remove})
        button->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, [this] { OnCommand(kAdd); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnCommand(kEdit); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnCommand(kRemove); });

    m_list = new QListWidget(m_client);
    SetControlNumber(m_list, numbers.list);
    // Each tap toggles its row; SelectionChanged keeps one at most.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setUniformItemSizes(true);
    // Rows tall enough to hit with a finger.
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 3px 2px; }"));
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CItemListDlg::SelectionChanged);

    ApplyLayout();
}

// A line edit paints its ground with Base and its letters with Text, so both take the dialog's
// window colours. The rest of the field's palette stays.
void CItemListDlg::ShowFieldAsText() {
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    palette.setColor(QPalette::Text, this->palette().color(QPalette::WindowText));
    m_field->setPalette(palette);
}

// The event can arrive before the constructor has made the field, hence the null test. Setting the
// field's palette sends the change event to the field, not to the dialog, so this does not call
// itself.
void CItemListDlg::changeEvent(QEvent* event) {
    CPlainDialog::changeEvent(event);
    // A theme changed while the dialog is open: the field follows the window's new colours.
    if (event->type() == QEvent::PaletteChange && m_field)
        ShowFieldAsText();
}

void CItemListDlg::resizeEvent(QResizeEvent* event) {
    CPlainDialog::resizeEvent(event);
    ApplyLayout();
}

// Only listens: the base class's answer is returned, so the client widget still gets its resize
// event.
bool CItemListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        ApplyLayout();
    return CPlainDialog::eventFilter(watched, event);
}

// Uses the controls without null tests, so the constructor must have made them all. "Add..." and
// "Edit..." get the same rectangle; SelectionChanged sees to it that one of them is hidden.
void CItemListDlg::ApplyLayout() {
    const Layout layout = LayoutFor(m_client->size(), kFieldSize);
    m_field->setGeometry(layout.field);
    m_add->setGeometry(layout.addEdit);
    m_edit->setGeometry(layout.addEdit);
    m_remove->setGeometry(layout.remove);
    m_list->setGeometry(layout.list);
}

void CItemListDlg::FillList() {
    {
        // Without the blocker, clearing a list with a selected row would run SelectionChanged in
        // the middle of the rebuild. The one call at the end brings field, buttons and
        // m_selectedRow up to date.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int i = 0; i < ItemCount(); ++i)
            InsertRow(ItemText(i), i);
        m_list->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    SelectionChanged();
}

// Example for a sorted list with "Insurance" and "Tax": "parking" passes the first, stops at the
// second and lands in row 1. An unsorted list appends.
int CItemListDlg::InsertRow(const QString& text, int position) {
    int row = m_list->count();
    if (m_sorted) {
        // A sorted list box compares its texts without regard to letter case; equal texts
        // keep the order in which they came.
        row = 0;
        while (row < m_list->count() && m_list->item(row)->text().compare(text, Qt::CaseInsensitive) <= 0)
            ++row;
    }
    auto* item = new QListWidgetItem(text);
    // In a sorted list the row says nothing about the place in the car's list, so each row carries
    // its position.
    item->setData(Qt::UserRole, position);
    m_list->insertItem(row, item);
    return row;
}

// The list returns null for a row it does not have, which gives -1 here; callers test for that
// before they touch an item.
int CItemListDlg::RowPosition(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// The current row wins if it is selected: with row 2 selected, a tap on row 5 selects both for a
// moment, then row 2 is cleared. A second tap on row 5 leaves the current row unselected, the
// search finds nothing and the result is -1.
void CItemListDlg::SelectionChanged() {
    const int caret = m_list->currentRow();
    int selected = -1;
    if (caret >= 0 && m_list->item(caret)->isSelected()) {
        selected = caret;
        // setSelected would signal each change and enter this method again.
        const QSignalBlocker blocker(m_list);
        for (int row = 0; row < m_list->count(); ++row)
            if (row != caret)
                m_list->item(row)->setSelected(false);
    } else {
        for (int row = 0; row < m_list->count() && selected < 0; ++row)
            if (m_list->item(row)->isSelected())
                selected = row;
    }
    m_selectedRow = selected;
    const bool any = selected >= 0;
    m_field->setText(any ? m_list->item(selected)->text() : QString());
    // setText leaves the cursor at the end, and a long text would then show its tail instead of
    // its beginning.
    m_field->setCursorPosition(0);
    m_remove->setEnabled(any);
    m_edit->setVisible(any);
    m_add->setVisible(!any);
}

void CItemListDlg::OnCommand(int command) {
    switch (command) {
    case kAdd:
        OnAdd();
        break;
    case kEdit:
        OnEdit();
        break;
    case kRemove:
        OnRemove();
        break;
    case kImport:
        OnImport();
        break;
    case kExport:
        OnExport();
        break;
    default:
        break;
    }
}

void CItemListDlg::ShowNotSaved() {
    CMessagePrompt::Show(
        this, CText::tr("The change could not be saved in the car's data.\n%1").arg(m_store.LastError()),
        CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void CItemListDlg::OnAdd() {
    switch (AddItem()) {
    case Outcome::Cancelled:
        return;
    case Outcome::NotStored:
        ShowNotSaved();
        // The list shows what the car's data holds, not what was typed.
        FillList();
        return;
    case Outcome::Stored: {
        // A new item is appended to the car's list, so the positions held by the other rows stay
        // valid and no refill is needed.
        const int position = ItemCount() - 1;
        const int row = InsertRow(ItemText(position), position);
        m_list->scrollToItem(m_list->item(row));
        return;
    }
    }
}

void CItemListDlg::OnEdit() {
    const int row = m_selectedRow;
    if (row < 0)
        return;
    const int position = RowPosition(row);
    // The row's stored position is checked against the present count before it is used as an
    // index.
    if (position < 0 || position >= ItemCount())
        return;
    switch (EditItem(position)) {
    case Outcome::Cancelled:
        return;
    case Outcome::NotStored:
        ShowNotSaved();
        FillList();
        return;
    case Outcome::Stored:
        break;
    }
    {
        const QSignalBlocker blocker(m_list);
        // takeItem hands the row over to the caller, who must delete it. It goes before the
        // insertion so that the new text is not compared with its own old one; the edited text may
        // sort elsewhere, while the position stays the same.
        delete m_list->takeItem(row);
        const int newRow = InsertRow(ItemText(position), position);
        m_list->setCurrentRow(newRow, QItemSelectionModel::ClearAndSelect);
        m_list->scrollToItem(m_list->item(newRow));
    }
    // The signals were blocked, so the field would otherwise still show the text from before the
    // edit.
    SelectionChanged();
}

void CItemListDlg::OnRemove() {
    const int row = m_selectedRow;
    if (row < 0)
        return;
    const int position = RowPosition(row);
    if (position < 0 || position >= ItemCount())
        return;
    if (CMessagePrompt::Show(this, RemoveQuestion(position), CPrompt::Buttons::OkCancel,
                             CPrompt::Icon::Warning) != CPrompt::Answer::Ok)
        return;
    if (!RemoveItem(position))
        ShowNotSaved();
    // The items behind a removed one move up: without position 1, the old 2 and 3 become 1 and 2.
    // The positions stored in the rows are then out of date, so the whole list is built anew.
    FillList();
}

void CItemListDlg::OnImport() {
    const QString path = CFileDialog::OpenFileName(this, LoadStringRes(Str::CsvFilter) + QLatin1Char('|'));
    if (path.isEmpty())
        return;
    // The store refuses another file ending without a word; the user must hear why.
    if (!HasFileEnding(path, kCsvEnding)) {
        CMessagePrompt::Show(this, LoadStringRes(Str::InvalidFormat), CPrompt::Buttons::Ok,
                             CPrompt::Icon::Error);
        return;
    }
    // Lasts to the end of the method, so it covers the refill too.
    CWaitCursor wait;
    if (ImportItems(path))
        FillList();
}

void CItemListDlg::OnExport() {
    const QString path =
        CFileDialog::SaveFileName(this, LoadStringRes(Str::CsvFilter) + QLatin1Char('|'),
                                  QStringLiteral("csv"), m_store.CurrentCarName() + QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    bool written = false;
    {
        // The inner block ends the wait cursor before a message can open.
        CWaitCursor wait;
        written = ExportItems(path);
    }
    // The user must not believe a copy exists that was never written.
    if (!written)
        CMessagePrompt::Show(this, CText::tr("Error writing file"), CPrompt::Buttons::Ok,
                             CPrompt::Icon::Error);
}
