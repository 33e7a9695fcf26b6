#pragma once
// CLogListModel: the log list's rows as an item model, for a list view to show. Holds one
// CLogView; a fill replaces every row in one reset, and a cell's text is made only when the
// view asks for it, so a car of many thousand entries opens without a wait. Column 0 is
// left-aligned, columns 1 and 2 right-aligned; each row's RecordIdRole is its entry's record
// id. Owned by the dialog that shows it.

#include "calc/LogView.h"

#include <QAbstractTableModel>

class CLogListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role of a row's record id (quint32), on any of its cells.
    static constexpr int RecordIdRole = Qt::UserRole;

    explicit CLogListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Every entry of the category ("" for all) in the given view, in one pass over the store.
    void Fill(CCarStore& store, int viewType, const QString& category);
    const CLogView& View() const { return m_view; }
    CeOid RecordIdAt(int row) const { return m_view.RecordIdAt(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Removes the rows from the list only; the entries stay in the store.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    static Qt::Alignment ColumnAlignment(int column);

    CLogView m_view;
};
