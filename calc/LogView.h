#pragma once
// CLogView: the rows of the log list for one of its six value columns (cost, fuel, economy,
// consumption, fuel price, distance) and the texts of their cells. The log list dialog and
// `gravelynth-cli log` both show these texts, so they cannot drift apart. Filled from the
// car store in one pass; the texts are made only when asked for, so a long log costs one
// walk and not a text per cell that nobody looks at. A value object owned by its user.

#include "calc/Date.h"
#include "core/RecordStore.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CCarStore;

class CLogView final {
public:
    // The value columns, in the order of the option logviewtype.
    enum ViewType : int { Cost = 0, Fuel, Economy, Consumption, FuelPrice, Distance };
    static constexpr int kViewTypeCount = 6;
    // The columns of every view: date, odometer and the chosen value.
    static constexpr int kColumnCount = 3;
    static bool IsViewType(int viewType) { return viewType >= 0 && viewType < kViewTypeCount; }

    // One listed entry with everything any of the six views shows of it.
    struct Row {
        CeOid recordId = 0;
        CDate date;
        uint32_t odometer = 0; // tenths
        uint32_t cost = 0;     // hundredths
        uint32_t fuel = 0;     // thousandths
        bool credit = false;
        // To the row listed before (tenths); 0 for the first row and after a row at 0.
        uint32_t distance = 0;
        bool distanceBackwards = false; // the reading is lower than the row's before it
        // The consumption interval this full refuel closes, as CStatistics::EntryConsumption
        // finds it; both 0 when the entry closes none.
        uint32_t intervalFuel = 0;     // thousandths
        uint32_t intervalDistance = 0; // tenths
    };

    // A view type outside 0-5 (the option is taken as stored) gives no columns and no rows.
    explicit CLogView(int viewType = Cost) : m_viewType(viewType) {}

    bool HasColumns() const { return IsViewType(m_viewType); }
    int ColumnCount() const { return HasColumns() ? kColumnCount : 0; }

    // Reads the headings and every entry of the category ("" for all; letter case ignored)
    // in the store's order of date and odometer, without placeholders.
    void Fill(CCarStore& store, const QString& category);

    int RowCount() const { return int(m_rows.size()); }
    const Row& RowAt(int row) const { return m_rows.at(size_t(row)); }
    CeOid RecordIdAt(int row) const;
    // Forgets one row; the others keep their cells (distances included) until the next Fill.
    void RemoveRow(int row);

    // "" for a column the view does not have.
    QString Heading(int column) const;
    // "" for a row or column that does not exist, and for a cell without a value.
    QString Text(int row, int column) const;
    // The three texts each followed by a tab, trailing white space removed: a row as the
    // clipboard and the command-line tool give it.
    QString RowText(int row) const;

private:
    QString ValueText(const Row& row) const;

    int m_viewType;
    QStringList m_headings;
    std::vector<Row> m_rows;
};
