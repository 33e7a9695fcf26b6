#include "calc/LogView.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/Statistics.h"
#include "core/CarStore.h"
#include "core/StringTable.h"

#include <QtGlobal>

namespace {

void AddSaturated(uint32_t& sum, uint32_t value) {
    sum = value > UINT32_MAX - sum ? UINT32_MAX : sum + value;
}

// The consumption interval at every entry, met in the store's order, as
// CStatistics::EntryConsumption finds it by walking back from that entry: back to the
// nearest full or missing refuel, the fuel of the entries passed on the way added, and never
// past a record that is no entry (the car header or a category placeholder). Walking forward
// once keeps what that walk would find, so a long log costs no walk per row.
class IntervalTracker {
public:
    // A record that stops every walk back.
    void Barrier() { *this = IntervalTracker(); }

    // The interval that e closes (both 0 for none), then e joins the walk of the entries after it.
    void Next(const CLogEntry& e, uint32_t& fuel, uint32_t& distance) {
        fuel = distance = 0;
        if (e.Fuel() != 0 && !e.IsPartialRefuel() && !e.IsMissingRefuel()) {
            // With nothing before it, the walk starts and ends at the entry itself.
            const uint32_t start = m_hasAnchor  ? m_anchorOdometer
                                   : m_hasFirst ? m_firstOdometer
                                                : e.Odometer();
            fuel = e.Fuel();
            AddSaturated(fuel, m_pendingFuel);
            distance = e.Odometer() - start;
        }
        if (!m_hasFirst) {
            m_hasFirst = true;
            m_firstOdometer = e.Odometer();
        }
        if (e.Fuel() != 0 && !e.IsPartialRefuel()) {
            m_hasAnchor = true;
            m_anchorOdometer = e.Odometer();
            m_pendingFuel = 0;
        } else {
            AddSaturated(m_pendingFuel, e.Fuel());
        }
    }

private:
    bool m_hasFirst = false;
    uint32_t m_firstOdometer = 0; // where a walk ends that meets no full refuel
    bool m_hasAnchor = false;
    uint32_t m_anchorOdometer = 0; // the last full or missing refuel
    uint32_t m_pendingFuel = 0;    // fuel of the entries since then
};

} // namespace

void CLogView::Fill(CCarStore& store, const QString& category) {
    m_headings.clear();
    m_rows.clear();
    if (!HasColumns())
        return;
    const QString distanceUnit = store.DistanceUnitText();
    const QString volumeUnit = store.VolumeUnitText();
    QString valueHeading;
    switch (m_viewType) {
    case Cost:
    case FuelPrice:
        valueHeading = store.Currency();
        break;
    case Fuel:
        valueHeading = LoadStringRes(Str::FuelWithUnit).arg(volumeUnit);
        break;
    case Economy:
        valueHeading = QStringLiteral("%1/%2").arg(distanceUnit, volumeUnit);
        break;
    case Consumption:
        valueHeading = QStringLiteral("%1/100%2").arg(volumeUnit, distanceUnit);
        break;
    default:
        valueHeading = distanceUnit;
        break;
    }
    m_headings = {LoadStringRes(Str::Date), LoadStringRes(Str::Mileage), valueHeading};

    // Every record, placeholders included, so the consumption intervals see what the walk back
    // of EntryConsumption sees; the category filter is applied here.
    const CeOid header = store.Header().RecordId();
    IntervalTracker intervals;
    uint32_t previousOdometer = 0;
    CLogEntry e;
    for (bool more = store.FirstEntry(e, QString(), true); more; more = store.NextEntry(e, QString(), true)) {
        if (e.IsPlaceholder() || e.RecordId() == header) {
            intervals.Barrier();
            continue;
        }
        Row row;
        intervals.Next(e, row.intervalFuel, row.intervalDistance);
        if (!e.MatchesCategory(category))
            continue;
        row.recordId = e.RecordId();
        row.date = e.Date();
        row.odometer = e.Odometer();
        row.cost = e.Cost();
        row.fuel = e.Fuel();
        row.credit = e.IsCredit();
        if (previousOdometer != 0) {
            // A reading lower than the one before is shown as a negative distance, not as
            // the huge number its unsigned difference would be.
            row.distanceBackwards = e.Odometer() < previousOdometer;
            row.distance =
                row.distanceBackwards ? previousOdometer - e.Odometer() : e.Odometer() - previousOdometer;
        }
        previousOdometer = e.Odometer();
        m_rows.push_back(row);
    }
}

CeOid CLogView::RecordIdAt(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[size_t(row)].recordId : 0;
}

void CLogView::RemoveRow(int row) {
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

QString CLogView::Heading(int column) const {
    return column >= 0 && column < m_headings.size() ? m_headings.at(column) : QString();
}

QString CLogView::Text(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return QString();
    const Row& r = m_rows[size_t(row)];
    switch (column) {
    case 0:
        return FormatDate(r.date);
    case 1:
        return FormatFixed(r.odometer, 1, 0);
    default:
        return ValueText(r);
    }
}

QString CLogView::ValueText(const Row& r) const {
    switch (m_viewType) {
    case Cost:
        return r.credit ? FormatNegativeFixed(r.cost, 2, -1) : FormatFixed(r.cost, 2, -1);
    case Fuel:
        return FormatFixed(r.fuel, 3, -1);
    case Economy:
    case Consumption: {
        QString text;
        CStatistics::ConsumptionText(r.intervalFuel, r.intervalDistance, m_viewType == Economy, &text);
        return text;
    }
    case FuelPrice:
        // A credit's price is the price paid per unit all the same: no sign.
        if (r.fuel == 0 || r.cost == 0)
            return QString();
        return FormatFixed(DivideFixed(r.cost, 2, r.fuel, 3, 3), 3, -1);
    case Distance:
        if (r.distance == 0)
            return QString();
        return r.distanceBackwards ? FormatNegativeFixed(r.distance, 1, -1) : FormatFixed(r.distance, 1, -1);
    default:
        return QString();
    }
}

QString CLogView::RowText(int row) const {
    QString text;
    for (int column = 0; column < kColumnCount; ++column)
        text += Text(row, column) + QLatin1Char('\t');
    // An empty last cell takes its tab with it.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}
