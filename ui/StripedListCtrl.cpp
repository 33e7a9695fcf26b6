/*
 * Shows rows over alternating colour bands and gives access to them by row and column number. Cell
 * turns the numbers into a model index, and the calls built on it do nothing or answer an empty
 * value when that index is invalid. InsertColumn and InsertItem work on the list's own model only
 * and answer -1 while another is attached. Painting lays down the bands first and lets the tree
 * view draw over them, with RowDelegate taking the text colour from the list.
 */
#include "ui/StripedListCtrl.h"

#include "ui/ColourContrast.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <tuple>

namespace {

// Rows tall enough to hit with a finger, and no focus frame around the current row: the
// selection already shows which row is meant.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row is at least 8 pixels taller than its font: a font height of 16 gives 24 or more.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        // The row text must stand out from the stripes the list painted, not from the theme's
        // list ground.
        if (const auto* list = qobject_cast<const CStripedListCtrl*>(option.widget))
            plain.palette.setColor(QPalette::Text, list->TextColor());
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

} // namespace

CStripedListCtrl::CStripedListCtrl(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The bands are drawn at one row's height, so they line up with the rows only while all rows
    // are equally tall.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new RowDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->hide();

    m_ownRows = new QStandardItemModel(0, 0, this);
    // Null attaches the list's own model, so the header connections are made from the start.
    SetModel(nullptr);

    // Of this connection and the next, only one is active at a time, so a double click does not
    // report a row through both. With one click on, the second is silent for Enter too, and
    // keyPressEvent reports the row instead.
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (m_oneClick && index.isValid())
            emit RowActivated(index.row());
    });
    connect(this, &QTreeView::activated, this, [this](const QModelIndex& index) {
        // In one-click mode the click above already activated the row.
        if (!m_oneClick && index.isValid())
            emit RowActivated(index.row());
    });
}

// The first colour is for even rows, the second for odd ones. Only the two exact highlight colours
// tested here have stripes of their own; 178, 180, 190 is one step off and already gets the blue
// pair.
std::pair<QColor, QColor> CStripedListCtrl::StripeColors(const QColor& highlight) {
    const int r = highlight.red(), g = highlight.green(), b = highlight.blue();
    if (r == 178 && g == 180 && b == 191)
        return {QColor(243, 243, 245), QColor(227, 227, 232)};
    if (r == 147 && g == 160 && b == 112)
        return {QColor(244, 253, 244), QColor(223, 247, 223)};
    return {QColor(243, 249, 253), QColor(208, 232, 251)};
}

CStripedListCtrl::StripeScheme CStripedListCtrl::SchemeFor(const QPalette& palette) {
    // The active group is used even while the window is inactive, so the stripes keep their
    // colours when the focus moves elsewhere.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    StripeScheme scheme;
    if (IsDarkColour(base)) {
        // The light stripes would glare out of a dark window.
        scheme.even = base;
        scheme.odd = MixColours(base, highlight, 0.2);
        scheme.text = palette.color(QPalette::Active, QPalette::Text);
    } else {
        std::tie(scheme.even, scheme.odd) = StripeColors(highlight);
        scheme.text = QColor(Qt::black);
    }
    // The same text colour is drawn on both stripes, so it is checked against the two together, in
    // light and dark palettes alike.
    scheme.text = ReadableTextColour(scheme.text, scheme.even, scheme.odd);
    return scheme;
}

void CStripedListCtrl::SetModel(QAbstractItemModel* rows) {
    if (!rows)
        rows = m_ownRows;
    QAbstractItemModel* old = model();
    // Attaching the same model again must stop here, or each of the connections below would be
    // made twice.
    if (old == rows)
        return;
    // The old model is detached but not deleted, so a later change to its headings cannot show or
    // hide this list's header. The list's own rows keep their contents and return with
    // SetModel(nullptr).
    if (old)
        disconnect(old, nullptr, this, nullptr);
    // Must be fetched before setModel, which puts a new selection model in its place.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(rows);
    // The view made a selection model of its own for the new rows; the old one is ours to end.
    if (oldSelection && oldSelection != selectionModel())
        oldSelection->deleteLater();
    // A model may get its headings or columns only after it was attached, so these signals decide
    // again whether the header shows.
    connect(rows, &QAbstractItemModel::modelReset, this, &CStripedListCtrl::ShowHeaderIfAnyHeading);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &CStripedListCtrl::ShowHeaderIfAnyHeading);
    connect(rows, &QAbstractItemModel::columnsInserted, this, &CStripedListCtrl::ShowHeaderIfAnyHeading);
    connect(rows, &QAbstractItemModel::columnsRemoved, this, &CStripedListCtrl::ShowHeaderIfAnyHeading);
    ShowHeaderIfAnyHeading();
}

void CStripedListCtrl::ShowHeaderIfAnyHeading() {
    bool anyHeading = false;
    for (int c = 0; c < ColumnCount() && !anyHeading; ++c)
        anyHeading = !ColumnHeading(c).isEmpty();
    header()->setVisible(anyHeading);
}

QModelIndex CStripedListCtrl::Cell(int row, int column) const {
    return model() ? model()->index(row, column) : QModelIndex();
}

int CStripedListCtrl::InsertColumn(int column, const QString& heading, Qt::Alignment alignment) {
    if (model() != m_ownRows)
        return -1;
    const int count = m_ownRows->columnCount();
    // A position out of range appends: with three columns, both -1 and 9 become 3. The caller
    // learns the position used from the result.
    if (column < 0 || column > count)
        column = count;
    const int aligned = int(alignment | Qt::AlignVCenter);
    // Rows move their texts along when a column goes in before theirs.
    m_ownRows->insertColumn(column);
    for (int row = 0; row < m_ownRows->rowCount(); ++row)
        m_ownRows->setData(m_ownRows->index(row, column), aligned, Qt::TextAlignmentRole);
    // The header cell also serves as the column's memory: InsertItem reads the alignment back from
    // it for new rows.
    m_ownRows->setHeaderData(column, Qt::Horizontal, aligned, Qt::TextAlignmentRole);
    m_ownRows->setHeaderData(column, Qt::Horizontal, heading);
    ShowHeaderIfAnyHeading();
    return column;
}

// The columns of an attached model stay; for it only the header is hidden, until one of the
// model's signals has ShowHeaderIfAnyHeading decide again.
void CStripedListCtrl::DeleteAllColumns() {
    if (model() == m_ownRows)
        m_ownRows->setColumnCount(0);
    header()->hide();
}

int CStripedListCtrl::ColumnCount() const {
    return model() ? model()->columnCount() : 0;
}

QString CStripedListCtrl::ColumnHeading(int column) const {
    return column >= 0 && column < ColumnCount() ? model()->headerData(column, Qt::Horizontal).toString()
                                                 : QString();
}

int CStripedListCtrl::ContentWidth(int column) const {
    if (column < 0 || column >= ColumnCount())
        return 0;
    // Looks at the rows near the visible ones (at most the header's resize precision), so a
    // list of many thousand rows is measured as quickly as a short one.
    int width = sizeHintForColumn(column);
    // isHidden tells whether the header was switched off, not whether it is on screen, so a
    // heading counts before the window is first shown.
    if (!header()->isHidden())
        width = std::max(width, header()->sectionSizeHint(column));
    return std::max(width, 0);
}

int CStripedListCtrl::ItemCount() const {
    return model() ? model()->rowCount() : 0;
}

// Columns have to exist first: without one the new row has no cell to take the text. A row out of
// range appends, as with columns.
int CStripedListCtrl::InsertItem(int row, const QString& text) {
    if (model() != m_ownRows)
        return -1;
    const int count = m_ownRows->rowCount();
    if (row < 0 || row > count)
        row = count;
    m_ownRows->insertRow(row);
    // Alignment is stored per cell, so a new row has to copy it from the headings; otherwise its
    // texts would fall back to the default alignment.
    for (int c = 0; c < m_ownRows->columnCount(); ++c)
        m_ownRows->setData(m_ownRows->index(row, c),
                           m_ownRows->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole),
                           Qt::TextAlignmentRole);
    m_ownRows->setData(m_ownRows->index(row, 0), text);
    return row;
}

void CStripedListCtrl::SetItemText(int row, int column, const QString& text) {
    if (const QModelIndex cell = Cell(row, column); cell.isValid())
        model()->setData(cell, text);
}

QString CStripedListCtrl::ItemText(int row, int column) const {
    return Cell(row, column).data().toString();
}

Qt::Alignment CStripedListCtrl::ItemAlignment(int row, int column) const {
    // A cell without an alignment, or one that does not exist, gives no flags at all.
    return Qt::Alignment(Cell(row, column).data(Qt::TextAlignmentRole).toInt());
}

// The number lives in the cell of column 0. A column later inserted at position 0 moves that cell
// to the right, and ItemData would no longer find it, so the columns should be complete first.
void CStripedListCtrl::SetItemData(int row, quint32 data) {
    if (const QModelIndex cell = Cell(row, 0); cell.isValid())
        model()->setData(cell, data, ItemDataRole);
}

quint32 CStripedListCtrl::ItemData(int row) const {
    // A missing row and a row without a number both give 0, which cannot be told from a stored 0.
    return Cell(row, 0).data(ItemDataRole).toUInt();
}

bool CStripedListCtrl::DeleteItem(int row) {
    return row >= 0 && row < ItemCount() && model()->removeRow(row);
}

void CStripedListCtrl::DeleteAllItems() {
    if (ItemCount() > 0)
        model()->removeRows(0, ItemCount());
}

QRect CStripedListCtrl::RowRect(int row) const {
    QRect rect;
    // The cells' rectangles are joined, in viewport coordinates. A row that does not exist, or a
    // list without columns, leaves the rectangle invalid, which paintEvent tests for.
    for (int c = 0; c < ColumnCount(); ++c)
        rect |= visualRect(Cell(row, c));
    return rect;
}

int CStripedListCtrl::SelectedRow() const {
    if (!selectionModel())
        return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Selecting a row selects its cells in every column; they share one row, so the first is
    // enough.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void CStripedListCtrl::SetSelectedRow(int row) {
    const QModelIndex cell = Cell(row, 0);
    // A row that does not exist, such as -1, is the way to select nothing.
    if (!cell.isValid()) {
        clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CStripedListCtrl::EnsureVisible(int row) {
    if (const QModelIndex cell = Cell(row, 0); cell.isValid())
        scrollTo(cell);
}

int CStripedListCtrl::RowAt(const QPoint& viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

int CStripedListCtrl::TopIndex() const {
    const QModelIndex index = indexAt(QPoint(1, 1));
    // An empty list answers 0 just as a list at its first row does, so paintEvent checks the item
    // count first.
    return index.isValid() ? index.row() : 0;
}

int CStripedListCtrl::RowHeight() const {
    if (ItemCount() > 0) {
        const int h = RowRect(0).height();
        if (h > 0)
            return h;
    }
    // An empty list still stripes its area in the height a row would have.
    return std::max(fontMetrics().height() + 4, 1);
}

int CStripedListCtrl::CountPerPage() const {
    // RowHeight is at least 1, so this cannot divide by zero. Only whole rows count: 250 pixels
    // with rows of 24 give 10.
    return viewport()->height() / RowHeight();
}

void CStripedListCtrl::paintEvent(QPaintEvent* event) {
    {
        // The colours are worked out at each paint, so a changed palette shows at the next one.
        const StripeScheme scheme = SchemeFor(palette());
        const QColor& even = scheme.even;
        const QColor& odd = scheme.odd;
        // This painter has to end with its block: the tree view opens its own on the same viewport
        // below, and two cannot be active there at once.
        QPainter painter(viewport());
        const QRect client = viewport()->rect();
        // Covers whatever the bands leave out; with no rows it is the whole background.
        painter.fillRect(client, even);
        if (ItemCount() > 0) {
            const int top = TopIndex();
            const QRect first = RowRect(top);
            if (first.isValid()) {
                // Bands of the first visible row's height, row parity carried on past the end.
                const int h = first.height();
                // One more than a page covers the rows cut off at both edges. With 250 pixels and
                // rows of 24, the bands run from top to top + 11, twelve in all or 288 pixels,
                // enough even when the first starts just above the edge.
                const int last = top + CountPerPage() + 1;
                for (int row = top; row <= last; ++row) {
                    const int y = first.top() + (row - top) * h;
                    // The colour follows the row's number in the list, not its place on the
                    // screen, so a row keeps its stripe while the list scrolls.
                    painter.fillRect(QRect(first.left(), y, client.right() - first.left() + 1, h),
                                     row % 2 == 0 ? even : odd);
                }
            }
        }
    }
    // Comes last, so that texts and the selection lie on top of the bands.
    QTreeView::paintEvent(event);
}

void CStripedListCtrl::keyPressEvent(QKeyEvent* event) {
    if (m_oneClick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // With a row selected the key ends here and is reported once. Without one it goes on to
        // the tree view like any other key.
        if (const int row = SelectedRow(); row >= 0) {
            emit RowActivated(row);
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}
