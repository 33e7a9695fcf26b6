/*
 * Builds the edit field, buttons and sorted name list, and keeps them in step with the selection.
 * Every change of selection ends in SelectionChanged, which cuts it down to one row, stores that
 * row in m_selected and updates the field and buttons from it. Clicks and Return lead to the
 * virtual OnAdd, OnRename and OnRemove, which the derived dialog fills in with the help of
 * TypedName, FindName and the list methods. m_inSelectionChange keeps the list's own signals from
 * re-entering while the code changes the selection.
 */
#include "ui/NameListDlg.h"

#include "core/SettingsStore.h"
#include "core/StringTable.h"
#include "ui/MessagePrompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Splits the width left after the edit field and two gaps of 3 between two equal buttons. A client
// of 300 x 200 with an edit of 120 x 24 gives b = (300 - 120 - 6) / 2 = 87: Add starts at 123,
// Remove at 213 and ends at 300, and the list takes 173 rows of pixels from y = 27. An odd
// remainder leaves one pixel free at the right.
CNameListDlg::Layout CNameListDlg::LayoutFor(const QSize& client, const QSize& edit) {
    const int cx = client.width();
    const int cy = client.height();
    const int w = edit.width();
    const int h = edit.height();
    const int b = (cx - w - 6) / 2;
    Layout layout;
    layout.edit = QRect(0, 0, w, h);
    layout.add = QRect(w + 3, 0, b, h);
    layout.remove = QRect(w + b + 6, 0, b, h);
    layout.list = QRect(0, h + 3, cx, cy - h - 3);
    return layout;
}

// The reverse of the sum in LayoutFor: with 120 and 80 it answers 286, for which b is again 80.
// Change the gaps in both places together.
int CNameListDlg::MinimumClientWidth(int editWidth, int buttonWidth) {
    return editWidth + 6 + 2 * buttonWidth;
}

CNameListDlg::CNameListDlg(int templateId, int listNumber, int editNumber, QWidget* parent)
    : CPlainDialog(templateId, parent) {
    // This area has no Qt layout; its controls are placed by ApplyLayout whenever the filter sees
    // it resized.
    m_client = new QWidget(this);
    m_client->installEventFilter(this);

    m_edit = new QLineEdit(m_client);
    SetControlNumber(m_edit, editNumber);
    m_add = new QPushButton(CText::tr("Add"), m_client);
    SetControlNumber(m_add, kAdd);
    m_rename = new QPushButton(CText::tr("Rename"), m_client);
    SetControlNumber(m_rename, kRename);
    m_remove = new QPushButton(CText::tr("Remove"), m_client);
    SetControlNumber(m_remove, kRemove);
    // Push buttons in a dialog are auto-default, so Return in the edit field could otherwise press
    // one of them as well.
    for (QPushButton* button : {m_add, m_rename, m_remove})
        button->setAutoDefault(false);
    m_list = new QListWidget(m_client);
    SetControlNumber(m_list, listNumber);
    // Several selected names would be one too many; the selection change takes them back to one.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    // Return in the edit field does what the button beside it offers, not OK.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_selected < 0)
            OnAdd();
        else
            OnRename();
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CNameListDlg::SelectionChanged);
    int buttonWidth = 0;
    // Rename counts too, because it shares Add's place and may have the longer text.
    for (QPushButton* button : {m_add, m_rename, m_remove})
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    m_client->setMinimumWidth(MinimumClientWidth(kEditWidth, buttonWidth));

    m_buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so buttons appended later are pushed to the far end of the row.
    buttons->addStretch(1);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(8, 8, 8, 8);
    frame->addWidget(m_client, 1);
    frame->addWidget(m_buttonRow);
    resize(360, 420);
}

bool CNameListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        ApplyLayout();
    // The event is passed on and not swallowed, so the client area still handles its own resize.
    return CPlainDialog::eventFilter(watched, event);
}

void CNameListDlg::ApplyLayout() {
    const QSize edit(kEditWidth, m_edit->sizeHint().height());
    const Layout layout = LayoutFor(m_client->size(), edit);
    m_edit->setGeometry(layout.edit);
    m_add->setGeometry(layout.add);
    m_rename->setGeometry(layout.add);
    m_remove->setGeometry(layout.remove);
    m_list->setGeometry(layout.list);
}

QStringList CNameListDlg::Names() const {
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->text();
    return names;
}

// The names may come in any order, since InsertName sorts each one in.
void CNameListDlg::FillList(const QStringList& names) {
    m_list->clear();
    for (const QString& name : names)
        InsertName(name);
    ClearSelection();
}

void CNameListDlg::InsertName(const QString& name) {
    int row = 0;
    // Equal names are passed over, so a new one goes behind them. Inserting "insurance" into
    // "Fuel", "Parts" stops at row 1, before "Parts".
    while (row < m_list->count() && m_list->item(row)->text().compare(name, Qt::CaseInsensitive) <= 0)
        ++row;
    m_list->insertItem(row, name);
}

void CNameListDlg::RemoveRow(int row) {
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete m_list->takeItem(row);
}

QString CNameListDlg::NameAt(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->text() : QString();
}

int CNameListDlg::FindName(const QString& name) const {
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString CNameListDlg::EditText() const {
    return m_edit->text();
}

void CNameListDlg::ClearEdit() {
    m_edit->clear();
}

void CNameListDlg::ClearSelection() {
    // The guard holds back the signal from clearSelection(). The explicit call below then runs
    // once in every case, even when nothing was selected and the list sends no signal.
    m_inSelectionChange = true;
    m_list->clearSelection();
    m_inSelectionChange = false;
    m_selected = -1;
    SelectionChanged();
}

void CNameListDlg::SelectionChanged() {
    if (m_inSelectionChange)
        return;
    m_inSelectionChange = true;
    // In this selection mode a tap toggles its row and makes it the current one. With row 1
    // selected, a tap on row 3 selects both; row 3 is current, so it stays and row 1 is dropped.
    // Another tap on row 3 deselects it, and the branch below finds no selected row and leaves -1.
    const int caret = m_list->currentRow();
    if (caret >= 0 && m_list->item(caret)->isSelected()) {
        m_selected = caret;
        for (int i = 0; i < m_list->count(); ++i) {
            if (i != caret && m_list->item(i)->isSelected())
                m_list->item(i)->setSelected(false);
        }
    } else {
        m_selected = -1;
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->isSelected()) {
                m_selected = i;
                break;
            }
        }
    }
    m_inSelectionChange = false;

    const bool selected = m_selected >= 0 && m_selected < m_list->count();
    // This replaces whatever was typed, so a handler must read the field before it changes the
    // selection.
    m_edit->setText(selected ? NameAt(m_selected) : QString());
    m_remove->setEnabled(selected);
    m_add->setVisible(!selected);
    m_rename->setVisible(selected);
    m_edit->setFocus();
}

void CNameListDlg::Tell(const QString& text, bool error) {
    CMessagePrompt::Show(this, text, CPrompt::Buttons::Ok,
                         error ? CPrompt::Icon::Error : CPrompt::Icon::Warning);
}

// An empty answer means the user has already been told, so the caller just stops. A name of
// exactly kLongestSettingText characters still passes.
QString CNameListDlg::TypedName() {
    const QString name = EditText().trimmed();
    if (name.isEmpty()) {
        Tell(CText::tr("Please type a name first."));
        m_edit->setFocus();
        return QString();
    }
    if (name.size() > kLongestSettingText) {
        Tell(CText::tr("The name is too long: a name can have at most %1 characters.").arg(kLongestSettingText));
        m_edit->setFocus();
        return QString();
    }
    return name;
}
