#include "ui/StripedListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Rows tall enough to hit with a finger, and no focus frame around the current row: the
// selection already shows which row is meant.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

} // namespace

CStripedListCtrl::CStripedListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setColumnCount(0);
    setItemDelegate(new RowDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->hide();
    // Row texts are black on the light stripes, whatever the colour scheme says.
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    connect(this, &QTreeWidget::clicked, this, [this](const QModelIndex& index) {
        if (m_oneClick && index.isValid())
            emit RowActivated(index.row());
    });
    connect(this, &QTreeWidget::activated, this, [this](const QModelIndex& index) {
        // In one-click mode the click above already activated the row.
        if (!m_oneClick && index.isValid())
            emit RowActivated(index.row());
    });
}

std::pair<QColor, QColor> CStripedListCtrl::StripeColors(const QColor& highlight) {
    const int r = highlight.red(), g = highlight.green(), b = highlight.blue();
    if (r == 178 && g == 180 && b == 191)
        return {QColor(243, 243, 245), QColor(227, 227, 232)};
    if (r == 147 && g == 160 && b == 112)
        return {QColor(244, 253, 244), QColor(223, 247, 223)};
    return {QColor(243, 249, 253), QColor(208, 232, 251)};
}

int CStripedListCtrl::InsertColumn(int column, const QString& heading, Qt::Alignment alignment) {
    const int count = columnCount();
    if (column < 0 || column > count)
        column = count;
    QTreeWidgetItem* head = headerItem();
    QStringList headings;
    QList<Qt::Alignment> alignments;
    for (int c = 0; c < count; ++c) {
        headings << head->text(c);
        alignments << Qt::Alignment(head->textAlignment(c));
    }
    headings.insert(column, heading);
    alignments.insert(column, alignment);
    setColumnCount(count + 1);
    // Rows move their texts along when a column goes in before theirs.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        for (int c = count; c > column; --c) {
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
        }
        item->setText(column, QString());
        item->setTextAlignment(column, alignment | Qt::AlignVCenter);
    }
    for (int c = 0; c <= count; ++c) {
        head->setText(c, headings.at(c));
        head->setTextAlignment(c, alignments.at(c) | Qt::AlignVCenter);
    }
    bool anyHeading = false;
    for (const QString& h : headings)
        anyHeading = anyHeading || !h.isEmpty();
    header()->setVisible(anyHeading);
    return column;
}

void CStripedListCtrl::DeleteAllColumns() {
    setColumnCount(0);
    header()->hide();
}

QString CStripedListCtrl::ColumnHeading(int column) const {
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

int CStripedListCtrl::ContentWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    int width = sizeHintForColumn(column);
    if (!header()->isHidden())
        width = std::max(width, header()->sectionSizeHint(column));
    return std::max(width, 0);
}

int CStripedListCtrl::InsertItem(int row, const QString& text) {
    const int count = topLevelItemCount();
    if (row < 0 || row > count)
        row = count;
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    item->setText(0, text);
    insertTopLevelItem(row, item);
    return row;
}

void CStripedListCtrl::SetItemText(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        item->setText(column, text);
}

QString CStripedListCtrl::ItemText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CStripedListCtrl::SetItemData(int row, quint32 data) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, Qt::UserRole, data);
}

quint32 CStripedListCtrl::ItemData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

bool CStripedListCtrl::DeleteItem(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    delete item;
    return item != nullptr;
}

void CStripedListCtrl::DeleteAllItems() {
    clear();
}

int CStripedListCtrl::SelectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

void CStripedListCtrl::SetSelectedRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void CStripedListCtrl::EnsureVisible(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

int CStripedListCtrl::RowAt(const QPoint& viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

int CStripedListCtrl::TopIndex() const {
    const QModelIndex index = indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

int CStripedListCtrl::RowHeight() const {
    if (topLevelItemCount() > 0) {
        const int h = visualItemRect(topLevelItem(0)).height();
        if (h > 0)
            return h;
    }
    // An empty list still stripes its area in the height a row would have.
    return std::max(fontMetrics().height() + 4, 1);
}

int CStripedListCtrl::CountPerPage() const {
    return viewport()->height() / RowHeight();
}

void CStripedListCtrl::paintEvent(QPaintEvent* event) {
    {
        const auto [even, odd] = StripeColors(palette().color(QPalette::Highlight));
        QPainter painter(viewport());
        const QRect client = viewport()->rect();
        painter.fillRect(client, even);
        if (topLevelItemCount() > 0) {
            const int top = TopIndex();
            const QRect first = visualItemRect(topLevelItem(top));
            if (first.isValid()) {
                // Bands of the first visible row's height, row parity carried on past the end.
                const int h = first.height();
                const int last = top + CountPerPage() + 1;
                for (int row = top; row <= last; ++row) {
                    const int y = first.top() + (row - top) * h;
                    painter.fillRect(QRect(first.left(), y, client.right() - first.left() + 1, h),
                                     row % 2 == 0 ? even : odd);
                }
            }
        }
    }
    QTreeWidget::paintEvent(event);
}

void CStripedListCtrl::keyPressEvent(QKeyEvent* event) {
    if (m_oneClick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (const int row = SelectedRow(); row >= 0) {
            emit RowActivated(row);
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}
