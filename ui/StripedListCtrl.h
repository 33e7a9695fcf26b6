#pragma once
// CStripedListCtrl: a report list (rows of columns) whose rows alternate between two
// background colours chosen to suit the system's highlight colour; the stripes go on
// below the last row. Offers the report-list operations the dialogs use, by row and column
// number, over its own list of rows; a dialog with many rows hands it an item model instead
// (SetModel), which the same operations then read. Owned by its dialog, which fills it.

#include <QColor>
#include <QTreeView>
#include <utility>

class QAbstractItemModel;
class QStandardItemModel;

class CStripedListCtrl : public QTreeView {
    Q_OBJECT
public:
    // The role of a row's item data (quint32), on the row's first cell.
    static constexpr int ItemDataRole = Qt::UserRole;

    explicit CStripedListCtrl(QWidget* parent = nullptr);

    // Even and odd row colours for a highlight colour, on a light list ground.
    static std::pair<QColor, QColor> StripeColors(const QColor& highlight);
    // The row colours and the row text of a palette. On a light list ground: the colours
    // above with black text. On a dark one (a dark desktop theme) the stripes stay dark, the
    // odd rows leaning towards the highlight, and the text is the theme's own; either way the
    // text keeps a contrast of kMinimumTextContrast against both stripes.
    struct StripeScheme {
        QColor even;
        QColor odd;
        QColor text;
    };
    static StripeScheme SchemeFor(const QPalette& palette);
    QColor EvenColor() const { return SchemeFor(palette()).even; }
    QColor OddColor() const { return SchemeFor(palette()).odd; }
    QColor TextColor() const { return SchemeFor(palette()).text; }

    // Shows the rows of a flat model (its item data in ItemDataRole, its headings as header
    // data) instead of the list's own. The caller keeps the model alive while it is shown;
    // null goes back to the list's own rows.
    void SetModel(QAbstractItemModel* model);

    // Columns. A list without headings shows no header. Inserting and deleting columns works
    // on the list's own rows only.
    int InsertColumn(int column, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft);
    void DeleteAllColumns();
    int ColumnCount() const;
    QString ColumnHeading(int column) const;
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
    // The width that shows every text of the column, heading included when shown.
    int ContentWidth(int column) const;

    // Rows.
    int ItemCount() const;
    // Inserts a row at position row (clamped to the end) with the text of column 0; its index.
    int InsertItem(int row, const QString& text);
    void SetItemText(int row, int column, const QString& text);
    QString ItemText(int row, int column) const;
    Qt::Alignment ItemAlignment(int row, int column) const;
    void SetItemData(int row, quint32 data);
    quint32 ItemData(int row) const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    // The row's rectangle across every column, in viewport coordinates; empty for no row.
    QRect RowRect(int row) const;

    // Selection and scrolling; -1 for no row.
    int SelectedRow() const;
    void SetSelectedRow(int row);
    void EnsureVisible(int row);
    // The row under a point of the list's viewport; -1 below the last row.
    int RowAt(const QPoint& viewportPoint) const;
    int TopIndex() const;
    // Rows that fit wholly into the visible area.
    int CountPerPage() const;
    bool HasMoreRowsThanPage() const { return ItemCount() > CountPerPage(); }
    void SetRedraw(bool redraw) { setUpdatesEnabled(redraw); }

    // A click on a row activates it (RowActivated); otherwise a double click or Enter does.
    void SetOneClickActivation(bool oneClick) { m_oneClick = oneClick; }

signals:
    void RowActivated(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int RowHeight() const;
    void ShowHeaderIfAnyHeading();
    QModelIndex Cell(int row, int column) const;

    QStandardItemModel* m_ownRows = nullptr;
    bool m_oneClick = false;
};
