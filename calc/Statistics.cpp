#include "calc/Statistics.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/StringTable.h"

#include <QCoreApplication>

namespace {

// A distance that went backwards has no value; the figures made from it take 0 for it.
uint64_t SoundDistance(int64_t distance) {
    return distance > 0 ? uint64_t(distance) : 0;
}

uint64_t SaturatedProduct(uint64_t value, uint32_t factor) {
    return factor != 0 && value > UINT64_MAX / factor ? UINT64_MAX : value * factor;
}

// Titles of the summary rows, translated in the program's one context.
constexpr const char* kCurEconomy = QT_TRANSLATE_NOOP("Gravelynth", "Cur Economy");
constexpr const char* kCurConsumption = QT_TRANSLATE_NOOP("Gravelynth", "Cur Consumption");
constexpr const char* kAvgEconomy = QT_TRANSLATE_NOOP("Gravelynth", "Avg Economy");
constexpr const char* kAvgConsumption = QT_TRANSLATE_NOOP("Gravelynth", "Avg Consumption");
constexpr const char* kTotalCost = QT_TRANSLATE_NOOP("Gravelynth", "Total Cost");
constexpr const char* kMonthlyCost = QT_TRANSLATE_NOOP("Gravelynth", "Monthly Cost");
constexpr const char* kCostPerUnit = QT_TRANSLATE_NOOP("Gravelynth", "Cost per %1");
constexpr const char* kTotalMileage = QT_TRANSLATE_NOOP("Gravelynth", "Total mileage");
constexpr const char* kMileagePerMonth = QT_TRANSLATE_NOOP("Gravelynth", "Mileage per month");
constexpr const char* kMileagePerYear = QT_TRANSLATE_NOOP("Gravelynth", "Mileage per year");
constexpr const char* kDrivingRange = QT_TRANSLATE_NOOP("Gravelynth", "Driving Range");
constexpr const char* kLastRefuelDate = QT_TRANSLATE_NOOP("Gravelynth", "Last Refuel Date");
constexpr const char* kLastRefuelOdometer = QT_TRANSLATE_NOOP("Gravelynth", "Last Refuel Odometer");
constexpr const char* kEstNextRefuel = QT_TRANSLATE_NOOP("Gravelynth", "Est Next Refuel");
constexpr const char* kDateRange = QT_TRANSLATE_NOOP("Gravelynth", "Date Range");

} // namespace

void CStatistics::Reset() {
    m_counted = false;
    m_lastRefuelDate = CDate();
    m_lastRefuelOdometer = 0;
    m_days = 0;
    m_totalDistance = 0;
    m_consumptionDistance = 0;
    m_totalFuel = 0;
    m_currentFuel = 0;
    m_currentDistance = 0;
    m_totalCost = 0;
    m_largestRefuel = 0;
}

bool CStatistics::Compute(CDate start, CDate end, const QString& category) {
    Reset();
    if (!m_store)
        return false;
    // 64-bit sums: a fleet's costs pass 2^32 cents, and a 32-bit difference of odometer
    // readings that go backwards would turn into billions of kilometres.
    uint64_t credits = 0;
    bool result = false;
    const auto addCost = [&](const CLogEntry& e) { (e.IsCredit() ? credits : m_totalCost) += e.Cost(); };

    CLogEntry entry;
    if (!m_store->FirstEntry(entry))
        return false;
    m_lastRefuelDate = entry.Date();
    m_lastRefuelOdometer = entry.Odometer();
    int64_t previousOdometer = entry.Odometer();
    int64_t baseOdometer = entry.Odometer();
    uint64_t pendingFuel = 0;
    // The first entry only marks where driving starts: its distance and fuel belong to
    // intervals before the log.
    if (start <= entry.Date() && entry.Date() <= end && entry.MatchesCategory(category))
        addCost(entry);

    // The entry after the first is read whatever its category, so it moves the odometers;
    // every later read skips other categories without looking at them.
    for (bool more = m_store->NextEntry(entry); more; more = m_store->NextEntry(entry, category)) {
        if (entry.Date() > end)
            break;
        const int64_t odometer = entry.Odometer();
        const uint32_t fuel = entry.Fuel();
        if (entry.MatchesCategory(category) && entry.Date() >= start) {
            result = true;
            addCost(entry);
            m_totalDistance += odometer - previousOdometer;
            if (fuel != 0) {
                m_totalFuel += fuel;
                m_largestRefuel = std::max(m_largestRefuel, fuel);
                if (entry.IsPartialRefuel()) {
                    pendingFuel += fuel;
                } else if (entry.IsMissingRefuel()) {
                    // The tank is full, but some fuel burnt since the last full refuel was
                    // never logged: no current figure, and the interval starts afresh.
                    m_currentFuel = 0;
                    pendingFuel = fuel;
                    m_consumptionDistance += odometer - baseOdometer;
                } else {
                    m_currentFuel = fuel + pendingFuel;
                    pendingFuel = 0;
                    m_lastRefuelDate = entry.Date();
                    m_lastRefuelOdometer = entry.Odometer();
                    m_consumptionDistance += odometer - baseOdometer;
                    m_currentDistance = odometer - baseOdometer;
                }
            }
        }
        if (fuel != 0 && !entry.IsPartialRefuel())
            baseOdometer = odometer;
        previousOdometer = odometer;
    }

    for (int i = 0; i < m_store->RecurringCostCount(); ++i) {
        const CRecurringCost* cost = m_store->RecurringCostAt(i);
        if (!cost || !cost->MatchesCategory(category))
            continue;
        m_totalCost += cost->AmountInSpan(start, end);
        result = true;
    }

    m_totalCost = m_totalCost > credits ? m_totalCost - credits : 0;
    m_days = end.Days() - start.Days();
    m_counted = result;
    return result;
}

uint32_t CStatistics::ConsumptionText(uint64_t fuel, uint64_t distance, bool economy, QString* text) {
    if (text)
        text->clear();
    if (fuel == 0 || distance == 0)
        return 0;
    // Fuel has 3 decimals; read with 1 it is 100 times larger, which makes the quotient
    // fuel per 100 distance units.
    const uint64_t wide =
        economy ? DivideFixedWide(distance, 1, fuel, 3, 1) : DivideFixedWide(fuel, 1, distance, 1, 2);
    const uint32_t value = wide > UINT32_MAX ? UINT32_MAX : uint32_t(wide);
    if (text && value != 0 && value < 10000)
        *text = FormatFixed(value, economy ? 1 : 2, -1);
    return value;
}

uint32_t CStatistics::EntryConsumption(CeOid recordId, bool economy, QString* text) const {
    if (text)
        text->clear();
    CLogEntry entry;
    if (!m_store || !m_store->ReadEntry(recordId, entry))
        return 0;
    if (entry.IsPartialRefuel() || entry.IsMissingRefuel() || entry.Fuel() == 0)
        return 0;
    const uint32_t endOdometer = entry.Odometer();
    uint32_t startOdometer = endOdometer;
    uint64_t fuel = entry.Fuel();
    // Back to the previous full (or missing) refuel; the partial refuels between belong
    // to this interval. Unlike Compute, a missing refuel's own fuel is left out here.
    CeOid at = recordId;
    CLogEntry previous;
    while (m_store->PreviousEntry(at, previous)) {
        startOdometer = previous.Odometer();
        if (previous.Fuel() != 0 && !previous.IsPartialRefuel())
            break;
        fuel += previous.Fuel();
        at = previous.RecordId();
    }
    // An interval that ends below its start has no distance to divide by.
    if (endOdometer < startOdometer)
        return 0;
    return ConsumptionText(fuel, endOdometer - startOdometer, economy, text);
}

uint64_t CStatistics::MonthlyCost() const {
    // A span that ends before it starts has no months to spread the cost over.
    if (m_days <= 0 || m_totalCost == 0)
        return 0;
    // In 64 bits the total times 30 fits whole: no tenths of a month, which would lose up to
    // a tenth of the divisor and leave spans below ten days without a figure.
    return DivideFixedWide(SaturatedProduct(m_totalCost, 30), 2, uint32_t(m_days), 0, 2);
}

uint64_t CStatistics::MileagePer(uint32_t daysPerPeriod) const {
    if (m_days <= 0)
        return 0;
    return DivideFixedWide(SaturatedProduct(SoundDistance(m_totalDistance), daysPerPeriod), 1,
                           uint32_t(m_days), 0, 0);
}

uint64_t CStatistics::DrivingRange() const {
    // Economy whatever the car shows: distance per unit of fuel times the largest refuel.
    const uint32_t economy = ConsumptionText(m_currentFuel, SoundDistance(m_currentDistance), true);
    return MultiplyFixedWide(economy, m_largestRefuel, 3);
}

uint64_t CStatistics::EstimatedNextRefuel() const {
    if (m_currentFuel == 0 || m_largestRefuel == 0 || m_currentDistance < 0)
        return 0;
    const uint32_t economy = ConsumptionText(m_currentFuel, SoundDistance(m_currentDistance), true);
    return m_lastRefuelOdometer + uint64_t(economy) * m_largestRefuel / 1000;
}

std::vector<CSummaryRow> CStatistics::SummaryRows(CDate start, CDate end, const QString& category) {
    std::vector<CSummaryRow> rows;
    const bool counted = Compute(start, end, category);
    if (!m_store)
        return {{LoadStringRes(Str::NoData), QString()}};

    const QString unit = m_store->DistanceUnitText();
    const QString fuelUnit = m_store->VolumeUnitText();
    const QString currency = m_store->Currency();
    const bool economy = !m_store->Header().IsConsumption();
    const auto consumptionValue = [&](const QString& number) {
        return economy ? number + QLatin1Char(' ') + unit + QLatin1Char('/') + fuelUnit
                       : number + QLatin1Char(' ') + fuelUnit + QStringLiteral("/100") + unit;
    };
    const auto costText = [&](const QString& number) { return currency + QLatin1Char(' ') + number; };
    const auto distanceText = [&](const QString& number) { return number + QLatin1Char(' ') + unit; };

    // A figure whose distance went backwards keeps its row, with no value in it: a wrapped
    // number would pass for a real one, and no row at all would hide that the log is odd.
    const bool currentBackwards = m_currentDistance < 0;
    const bool totalBackwards = m_totalDistance < 0;
    const bool averageBackwards = m_consumptionDistance < 0 && m_totalFuel != 0;
    QString number;
    const QString curTitle = economy ? Tr(kCurEconomy) : Tr(kCurConsumption);
    if (currentBackwards && m_currentFuel != 0)
        rows.push_back({curTitle, QString()});
    else if (ConsumptionText(m_currentFuel, SoundDistance(m_currentDistance), economy, &number) != 0)
        rows.push_back({curTitle, consumptionValue(number)});
    const QString avgTitle = economy ? Tr(kAvgEconomy) : Tr(kAvgConsumption);
    const uint32_t average =
        ConsumptionText(m_totalFuel, SoundDistance(m_consumptionDistance), economy, &number);
    if (averageBackwards)
        rows.push_back({avgTitle, QString()});
    else if (average != 0)
        rows.push_back({avgTitle, consumptionValue(number)});
    if (m_totalCost != 0)
        rows.push_back({Tr(kTotalCost), costText(FormatFixed(m_totalCost, 2, 0))});
    if (const uint64_t monthly = MonthlyCost(); monthly != 0)
        rows.push_back({Tr(kMonthlyCost), costText(FormatFixed(monthly, 2, 0))});
    const QString perUnitTitle = Tr(kCostPerUnit).arg(unit);
    if (totalBackwards && m_totalCost != 0) {
        rows.push_back({perUnitTitle, QString()});
    } else if (m_totalDistance != 0 && m_totalCost != 0) {
        if (const uint64_t perUnit = DivideFixedWide(m_totalCost, 2, uint64_t(m_totalDistance), 1, 3);
            perUnit != 0)
            rows.push_back({perUnitTitle, costText(FormatFixed(perUnit, 3, -1))});
    }
    if (totalBackwards)
        rows.push_back({Tr(kTotalMileage), QString()});
    else if (m_totalDistance != 0)
        rows.push_back({Tr(kTotalMileage), distanceText(FormatFixed(uint64_t(m_totalDistance), 1, 0))});
    if (totalBackwards && m_days > 0) {
        rows.push_back({Tr(kMileagePerMonth), QString()});
        rows.push_back({Tr(kMileagePerYear), QString()});
    } else {
        if (const uint64_t perMonth = MileagePer(30); perMonth != 0)
            rows.push_back({Tr(kMileagePerMonth), distanceText(FormatFixed(perMonth, 0, -1))});
        if (const uint64_t perYear = MileagePer(365); perYear != 0)
            rows.push_back({Tr(kMileagePerYear), distanceText(FormatFixed(perYear, 0, -1))});
    }
    if ((average != 0 || averageBackwards) && m_largestRefuel != 0)
        rows.push_back({Tr(kDrivingRange), currentBackwards && m_currentFuel != 0
                                               ? QString()
                                               : distanceText(FormatFixed(DrivingRange(), 1, 0))});
    if (m_lastRefuelOdometer != 0 && counted) {
        rows.push_back({Tr(kLastRefuelDate), FormatDate(m_lastRefuelDate)});
        rows.push_back({Tr(kLastRefuelOdometer), FormatFixed(m_lastRefuelOdometer, 1, 0)});
    }
    if (currentBackwards && m_currentFuel != 0 && m_largestRefuel != 0)
        rows.push_back({Tr(kEstNextRefuel), QString()});
    else if (const uint64_t estimate = EstimatedNextRefuel(); estimate != 0)
        rows.push_back({Tr(kEstNextRefuel), FormatFixed(estimate, 1, 0)});

    if (rows.empty())
        rows.push_back({LoadStringRes(Str::NoData), QString()});
    else if (start < end)
        rows.push_back({Tr(kDateRange), FormatDate(start) + QStringLiteral(" - ") + FormatDate(end)});
    return rows;
}
