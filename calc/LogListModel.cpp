/*
 * Answers Qt's item-model calls from one CLogView: Fill rebuilds it inside a model reset, cells
 * and headings are then read from it on request, and removeRows shortens it between Qt's begin and
 * end notifications.
 */
#include "calc/LogListModel.h"

void CLogListModel::Fill(CCarStore& store, int viewType, const QString& category) {
    beginResetModel();
    m_view = CLogView(viewType);
    m_view.Fill(store, category);
    endResetModel();
}

int CLogListModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has 0 rows.
    return parent.isValid() ? 0 : m_view.RowCount();
}

int CLogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_view.ColumnCount();
}

Qt::Alignment CLogListModel::ColumnAlignment(int column) {
    return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QVariant CLogListModel::data(const QModelIndex& index, int role) const {
    // Stale rows, out-of-range columns and another model's indexes stop here, before m_view is
    // asked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_view.Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(ColumnAlignment(index.column()));
    case RecordIdRole:
        // The cast fixes the variant's type as quint32, whatever CeOid is.
        return QVariant::fromValue(quint32(m_view.RecordIdAt(index.row())));
    default:
        return QVariant();
    }
}

QVariant CLogListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_view.ColumnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_view.Heading(section);
    if (role == Qt::TextAlignmentRole)
        return int(ColumnAlignment(section));
    return QVariant();
}

bool CLogListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_view.RowCount())
        return false;
    // Qt takes the last row inclusively: row 3, count 2 announces 3 to 4.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // Later rows move up after each removal, so the same index is removed count times.
    for (int i = 0; i < count; ++i)
        m_view.RemoveRow(row);
    endRemoveRows();
    return true;
}
