#pragma once
// CStatistics: the figures of the summary list of the open car (consumption, costs,
// mileage, range, last and next refuel) for a span of dates and a category, recurring
// costs included; also the consumption at one log entry that the log list and the charts
// show. The main dialog holds one on the car store it borrows; every Compute overwrites the
// results.

#include "calc/Date.h"
#include "core/RecordStore.h"

#include <QString>
#include <cstdint>
#include <vector>

class CCarStore;

// One row of the summary list: its title and its value text ("" for "No data").
struct CSummaryRow {
    QString title;
    QString value;
};

class CStatistics final {
public:
    explicit CStatistics(CCarStore* store) : m_store(store) {}
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;

    // Counts the entries dated start to end (both included) of the category ("" for all)
    // and the recurring costs due in that span. True when anything was counted.
    bool Compute(CDate start, CDate end, const QString& category);

    // Runs Compute and yields the rows of the summary list, in order, each under its
    // condition; never empty ("No data" stands alone when nothing else qualifies).
    std::vector<CSummaryRow> SummaryRows(CDate start, CDate end, const QString& category);

    // Fuel per 100 distance units (2 decimals) or, with economy, distance per unit of fuel
    // (1 decimal), from fuel (3 decimals) and distance (1 decimal). 0 when either is 0; the
    // largest 32-bit value for a quotient beyond it. *text gets the number, or stays empty
    // for 0 and for values of 10000 or more.
    static uint32_t ConsumptionText(uint64_t fuel, uint64_t distance, bool economy, QString* text = nullptr);
    // The consumption of the interval that the full refuel with this record id closes; 0
    // for partial and missing refuels, for entries without fuel and for an interval whose
    // odometer went backwards.
    uint32_t EntryConsumption(CeOid recordId, bool economy, QString* text = nullptr) const;

    // Results of the last Compute (decimals: odometers and distances 1, fuel 3, cost 2).
    // Sums are 64-bit, so they never wrap; distances are differences of odometer readings and
    // are negative where the readings of the span go backwards (an entry with a lower
    // odometer after a higher one): such a distance, and every figure made from it, has no
    // value.
    CDate lastRefuelDate() const { return m_lastRefuelDate; }
    uint32_t lastRefuelOdometer() const { return m_lastRefuelOdometer; }
    int32_t days() const { return m_days; }
    int64_t totalDistance() const { return m_totalDistance; }
    int64_t consumptionDistance() const { return m_consumptionDistance; }
    uint64_t totalFuel() const { return m_totalFuel; }
    uint64_t currentFuel() const { return m_currentFuel; }
    int64_t currentDistance() const { return m_currentDistance; }
    uint64_t totalCost() const { return m_totalCost; }
    uint32_t largestRefuel() const { return m_largestRefuel; }

    // Figures the summary rows derive from the results; 0 means no value (also where the
    // distance they need went backwards).
    uint64_t MonthlyCost() const;                      // 2 decimals
    uint64_t MileagePer(uint32_t daysPerPeriod) const; // whole distance units
    uint64_t DrivingRange() const;                     // 1 decimal
    uint64_t EstimatedNextRefuel() const;              // odometer, 1 decimal

private:
    void Reset();

    CCarStore* m_store;
    bool m_counted = false; // the answer of the last Compute
    CDate m_lastRefuelDate;
    uint32_t m_lastRefuelOdometer = 0;
    int32_t m_days = 0;
    int64_t m_totalDistance = 0;
    int64_t m_consumptionDistance = 0;
    uint64_t m_totalFuel = 0;
    uint64_t m_currentFuel = 0;
    int64_t m_currentDistance = 0;
    uint64_t m_totalCost = 0;
    uint32_t m_largestRefuel = 0;
};
