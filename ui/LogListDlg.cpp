/*
 * Shows the current car's entries as a scrolling list and turns commands into changes of the
 * store, the clipboard or the options. Command bar, label menus, tap-and-hold menu and shortcut
 * keys meet in OnCommand, which calls one handler each. Handlers work on the list's tapped row,
 * take its record id from m_rows and pass that to the store. After a change FillList reads the
 * rows anew from the store, using logviewtype and curcat; a deletion just takes its one row out.
 * Filling, column widths and scrolling depend on each other, so their order matters.
 */
#include "ui/LogListDlg.h"

#include "core/CarStore.h"
#include "core/ClipboardEntry.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/CategoryChoice.h"
#include "ui/Clipboard.h"
#include "ui/DropDownLabel.h"
#include "ui/InputDlg.h"
#include "ui/MenuListCtrl.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"
#include "ui/TopBar.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>

namespace {

// Menu 133's commands in the order of logviewtype.
constexpr int kViewCommands[CLogView::kViewTypeCount] = {32792, 32794, 32803, 32805, 32858, 32862};

void ShowError(QWidget* parent, const QString& text) {
    CMessagePrompt::Show(parent, text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

} // namespace

int CLogListDlg::ViewCommand(int viewType) {
    return CLogView::IsViewType(viewType) ? kViewCommands[viewType] : 0;
}

// Searches the same table that ViewCommand indexes, so the two are inverses: 32803 stands at index
// 2 and gives 2, and ViewCommand(2) gives 32803 again.
int CLogListDlg::ViewTypeOf(int command) {
    for (int type = 0; type < CLogView::kViewTypeCount; ++type)
        if (kViewCommands[type] == command)
            return type;
    return -1;
}

// Both labels get w / 2 in whole pixels, so a width of 241 gives two labels of 120 and leaves the
// last pixel column free. A client area lower than the 22 pixels of the labels gives the list
// height 0 instead of a negative one.
CLogListDlg::Layout CLogListDlg::LayoutFor(const QSize& client) {
    const int w = client.width();
    const int h = client.height();
    Layout layout;
    layout.categoryLabel = QRect(0, 0, w / 2, 22);
    layout.columnLabel = QRect(w / 2, 0, w / 2, 22);
    layout.entryList = QRect(0, 22, w, std::max(h - 22, 0));
    return layout;
}

// With a list 240 wide, needs of 60, 50 and 40 and a scrollBarWidth of 2, the spare 90 pixels give
// an extra of 30: the columns become 90, 80 and 240 - 90 - 80 - 2 = 68. Without spare room the
// first two keep what they need and the value column alone shrinks: at a width of 100 it would be
// -12 and becomes 0.
std::array<int, 3> CLogListDlg::ColumnWidths(int listWidth, std::array<int, 3> needed, int scrollBarWidth) {
    auto [w0, w1, w2] = needed;
    if (listWidth > w0 + w1 + w2) {
        const int extra = (listWidth - (w0 + w1 + w2)) / 3;
        w0 += extra;
        w1 += extra;
    }
    // A list too narrow for the first two columns leaves the value column no room, not less.
    w2 = std::max(listWidth - w0 - w1 - scrollBarWidth, 0);
    return {w0, w1, w2};
}

CLogListDlg::CLogListDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CCommandDlg(kTemplate, parent), m_store(store), m_options(options) {
    // Closing the list is how the user says OK: the main dialog then shows what changed here.
    SetCloseCode(kOk);
    resize(parent ? parent->window()->size() : QSize(480, 640));
    // Record id 0 skips EditEntry, so the input dialog opens for a new entry. The dialog lives
    // only for this call; its end code is what RowActivated and NewEntry decide on.
    m_openInput = [this](CeOid recordId) {
        CInputDlg input(m_store, m_options, this);
        if (recordId != 0)
            input.EditEntry(recordId);
        return input.exec();
    };

    // The client area's size before the first layout pass: the dialog's, less the command bar.
    const QSize client(width(), std::max(height() - CommandBar()->sizeHint().height(), 0));
    const Layout layout = LayoutFor(client);

    m_categoryMenu = new QMenu(this);
    m_categoryLabel = AddLabel(layout.categoryLabel, kCategoryLabel, CText::tr("Show Category"), m_categoryMenu);
    m_categories = std::make_unique<CCategoryChoice>(m_categoryLabel, m_categoryMenu, m_store, m_options,
                                                     CCategoryChoice::Commands{kAllCategories, kFirstCategory,
                                                                               kLastCategory});
    m_columnMenu = CMenuTable::LoadPopup(CMenuTable::kLogColumns, this);
    // This rectangle is provisional: ApplyLayout at the end of the constructor moves the label to
    // its place for the real client width.
    m_columnLabel = AddLabel(QRect(120, 0, 120, 22), kColumnLabel, CText::tr("Show"), m_columnMenu);
    m_columnLabel->SetLeftAligned(false);
    // A view outside the six keeps the label's first text until the user picks a column.
    if (const int command = ViewCommand(m_options.logviewtype))
        m_columnLabel->SetValueFromMenu(command);

    AddNewButton(kNew);

    m_list = AddList(layout.entryList, kEntryList, CMenuTable::kLogRowMenu);
    m_list->SetModel(&m_rows);
    // The filter lets the dialog see the list's key presses before the list does, which
    // eventFilter needs for paging.
    m_list->installEventFilter(this);
    connect(m_list, &CMenuListCtrl::MenuAboutToShow, this, &CLogListDlg::UpdateRowMenu);
    connect(m_list, &CStripedListCtrl::RowActivated, this, &CLogListDlg::RowActivated);

    AddShortcuts();
    m_categories->Rebuild();
    FillList();
    CTopBar::SetTitle(this, m_store.CurrentCarName());
    ApplyLayout();
}

// m_rows is a member and is destroyed before the base class destructor runs, so the view is
// detached here, while both still exist.
CLogListDlg::~CLogListDlg() {
    // The list view must let go of the rows before they go.
    if (m_list)
        m_list->SetModel(nullptr);
}

// The title carries the car's name only while this dialog is open; the constructor sets it and
// this puts the program's name back, whatever the end code.
void CLogListDlg::done(int code) {
    CTopBar::SetTitle(this, LoadStringRes(Str::ProgramName));
    CCommandDlg::done(code);
}

void CLogListDlg::showEvent(QShowEvent* event) {
    CCommandDlg::showEvent(event);
    // The list was filled before the dialog had its final size; the last row must still be
    // the one in view when it appears.
    if (!m_shown) {
        // Set once, so a later show leaves the list where the user scrolled it.
        m_shown = true;
        ScrollToLastRow();
    }
}

bool CLogListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        ScrollPageWhenNothingSelected(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return CCommandDlg::eventFilter(watched, event);
}

// True means the key is used up, and eventFilter then keeps it from the list. With a row selected
// the arrows go on to the list as usual.
bool CLogListDlg::ScrollPageWhenNothingSelected(int key) {
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || m_list->SelectedRow() >= 0)
        return false;
    m_list->verticalScrollBar()->triggerAction(key == Qt::Key_Up ? QAbstractSlider::SliderPageStepSub
                                                                 : QAbstractSlider::SliderPageStepAdd);
    return true;
}

// The null checks allow a call before the constructor has made the controls. The list gets its
// geometry before the column widths, which are worked out from its width.
void CLogListDlg::ApplyLayout() {
    const Layout layout = LayoutFor(Client()->size());
    // The category label keeps the place it was given at opening.
    if (m_columnLabel)
        m_columnLabel->setGeometry(layout.columnLabel);
    if (m_list) {
        m_list->setGeometry(layout.entryList);
        ApplyColumnWidths();
    }
}

// Needs the rows and the list's size in place, since both the content widths and the question
// whether a scroll bar takes room depend on them.
void CLogListDlg::ApplyColumnWidths() {
    if (m_list->ColumnCount() < 3)
        return;
    const int scrollBar = m_list->HasMoreRowsThanPage()
                              ? m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list)
                              : 2;
    const auto widths =
        ColumnWidths(m_list->width(),
                     {m_list->ContentWidth(0), m_list->ContentWidth(1), m_list->ContentWidth(2)}, scrollBar);
    for (int column = 0; column < 3; ++column)
        m_list->SetColumnWidth(column, widths[size_t(column)]);
}

// Redrawing stays off until rows, widths and scroll position agree, so no half-finished state is
// painted. Every fill ends at the last row, so an earlier scroll position is lost.
void CLogListDlg::FillList() {
    m_list->SetRedraw(false);
    m_rows.Fill(m_store, m_options.logviewtype, m_options.curcat);
    ApplyColumnWidths();
    ScrollToLastRow();
    m_list->SetRedraw(true);
}

void CLogListDlg::AddShortcuts() {
    if (QAction* add = CMenuTable::FindCommand(CommandBar(), kNew))
        add->setShortcuts(CMenuTable::StandardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    const struct {
        int command;
        QList<QKeySequence> keys;
    } rowKeys[] = {
        {kCut, CMenuTable::StandardKeys(QKeySequence::Cut, Qt::CTRL | Qt::Key_X)},
        {kCopy, CMenuTable::StandardKeys(QKeySequence::Copy, Qt::CTRL | Qt::Key_C)},
        {kPaste, CMenuTable::StandardKeys(QKeySequence::Paste, Qt::CTRL | Qt::Key_V)},
        {kRemove, CMenuTable::StandardKeys(QKeySequence::Delete, QKeyCombination(Qt::Key_Delete))},
    };
    for (const auto& row : rowKeys) {
        auto* action = new QAction(this);
        action->setShortcuts(row.keys);
        // Copied because the lambda runs long after rowKeys is gone; capturing row by reference
        // would dangle.
        const int command = row.command;
        connect(action, &QAction::triggered, this, [this, command] {
            // Copy, Cut and Remove act on the tapped row, but a key press taps nothing, so the
            // selected row is made the tapped one first.
            m_list->TapSelectedRow();
            OnCommand(command);
        });
        addAction(action);
    }
}

void CLogListDlg::ScrollToLastRow() {
    if (const int rows = m_list->ItemCount(); rows > 0)
        m_list->EnsureVisible(rows - 1);
}

// Runs each time the menu is about to show, as the tapped row and the clipboard may have changed
// since. Remove stays enabled even off a row; its handler stops by itself when there is no record
// id.
void CLogListDlg::UpdateRowMenu(QMenu* menu) {
    const bool onRow = m_list->TappedRow() >= 0;
    for (QAction* action : menu->actions()) {
        switch (CMenuTable::CommandOf(action)) {
        case kCopy:
        case kCut:
            action->setEnabled(onRow);
            break;
        case kPaste:
            action->setEnabled(CClipboard::HasEntry());
            break;
        case kRemove:
            action->setEnabled(true);
            break;
        default:
            break;
        }
    }
}

// Any end but a cancel refills the list, because code 3 (entry removed) changes the rows just as a
// stored edit does.
void CLogListDlg::RowActivated(int row) {
    const CeOid recordId = m_rows.RecordIdAt(row);
    if (!m_openInput || recordId == 0)
        return;
    if (m_openInput(recordId) != kCancel)
        FillList();
}

void CLogListDlg::NewEntry() {
    if (!m_openInput)
        return;
    if (m_openInput(0) == kOk) {
        m_categories->Rebuild();
        FillList();
    }
}

// Puts two forms on the clipboard together: the row's text and the packed entry, which is the one
// Paste reads. The result tells Cut whether it may delete.
bool CLogListDlg::Copy() {
    const int row = m_list->TappedRow();
    if (row < 0 || row >= m_rows.rowCount())
        return false;
    CLogEntry entry;
    const bool read = m_store.ReadEntry(m_rows.RecordIdAt(row), entry);
    const QByteArray packed = read ? CClipboardEntry::Pack(entry) : QByteArray();
    // An entry that cannot be read back would go on the clipboard empty, and a Cut would
    // then delete what it never copied.
    if (packed.isEmpty()) {
        ShowError(this, CText::tr("The entry could not be read from the car's data, so nothing was copied."));
        return false;
    }
    CClipboard::SetTextAndEntry(m_rows.View().RowText(row), packed);
    return true;
}

// Copies first and deletes only after success. Unlike Remove it does not ask, as the entry can be
// pasted back.
void CLogListDlg::Cut() {
    if (!Copy())
        return;
    const int row = m_list->TappedRow();
    if (m_rows.RecordIdAt(row) != 0)
        DeleteRow(row);
}

// Unpacks, saves, then refreshes; a failure at either of the first two steps is reported and
// leaves the list as it was.
void CLogListDlg::Paste() {
    if (!CClipboard::HasEntry())
        return;
    CLogEntry entry;
    // Bytes in our format that were damaged on the way, or that another program put there,
    // are refused whole: nothing half-read is stored.
    if (!CClipboardEntry::Unpack(CClipboard::Entry(), entry)) {
        ShowError(this, CText::tr("The clipboard holds no entry that can be pasted. Nothing was added."));
        return;
    }
    if (!m_store.SaveEntry(entry)) {
        ShowError(this,
                  CText::tr("The pasted entry could not be saved in the car's data.\n%1").arg(m_store.LastError()));
        return;
    }
    m_categories->Rebuild();
    FillList();
}

// The record id is checked before the question, so the user is never asked about a row without an
// entry.
void CLogListDlg::Remove() {
    const int row = m_list->TappedRow();
    if (m_rows.RecordIdAt(row) == 0)
        return;
    if (CMessagePrompt::Show(this, CText::tr("The currently selected record will be removed."),
                             CPrompt::Buttons::OkCancel, CPrompt::Icon::Warning) != CPrompt::Answer::Ok)
        return;
    DeleteRow(row);
}

// The store comes first: if it refuses, the row stays in the list, matching the data. Callers make
// sure beforehand that the row has a record id.
bool CLogListDlg::DeleteRow(int row) {
    if (!m_store.DeleteEntry(m_rows.RecordIdAt(row))) {
        ShowError(this,
                  CText::tr("The entry could not be removed from the car's data.\n%1").arg(m_store.LastError()));
        return false;
    }
    // The other rows keep their cells until the next fill, as the list shows them now.
    m_rows.removeRows(row, 1);
    return true;
}

// Fixed commands are handled first, then the category choice gets its turn, and only what it
// declines is looked up as a value column. A command that none of them knows does nothing.
void CLogListDlg::OnCommand(int command) {
    switch (command) {
    case kNew:
        NewEntry();
        return;
    case kCopy:
        Copy();
        return;
    case kCut:
        Cut();
        return;
    case kPaste:
        Paste();
        return;
    case kRemove:
        Remove();
        return;
    default:
        break;
    }
    if (m_categories->Choose(command)) {
        FillList();
    } else if (const int viewType = ViewTypeOf(command); viewType >= 0) {
        // Stored before FillList, which reads the option to choose the value column.
        m_options.logviewtype = viewType;
        m_columnLabel->SetValueFromMenu(command);
        FillList();
    }
}
