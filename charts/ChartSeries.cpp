#include "charts/ChartSeries.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/Statistics.h"
#include "charts/ChartData.h"
#include "core/CarStore.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Chart sums stop at the largest value instead of wrapping to a small one.
void AddSaturated(uint32_t& sum, uint32_t value) {
    sum = value > UINT32_MAX - sum ? UINT32_MAX : sum + value;
}

// The dates a chart covers; invalid ends leave that side open.
struct SeriesSpan {
    CDate first;
    CDate last;
    bool Contains(CDate date) const {
        return (!first.IsValid() || date >= first) && (!last.IsValid() || date <= last);
    }
};

// The store's walk over the entries, skipping those outside the span (the log is in date order,
// so the walk stops after the span's last day).
bool FirstIn(CCarStore& store, CLogEntry& entry, const SeriesSpan& span) {
    for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry)) {
        if (span.Contains(entry.Date()))
            return true;
        if (span.last.IsValid() && entry.Date() > span.last)
            return false;
    }
    return false;
}

bool NextIn(CCarStore& store, CLogEntry& entry, const SeriesSpan& span) {
    if (!store.NextEntry(entry))
        return false;
    if (span.Contains(entry.Date()))
        return true;
    return false; // past the last day: every later entry is too
}

uint32_t MonthIndexOf(const QDate& date) {
    return CChartData::MonthIndex(date.year(), date.month());
}

void FillConsumption(CCarStore& store, bool economy, const SeriesSpan& span, CChartData& data) {
    const CStatistics statistics(&store);
    CLogEntry entry;
    // EntryConsumption walks back through the store's lookup handle, which leaves this
    // iteration where it is.
    for (bool more = FirstIn(store, entry, span); more; more = NextIn(store, entry, span)) {
        // EntryConsumption answers 0 for these without walking; no need to read them again.
        if (entry.Fuel() == 0 || entry.IsPartialRefuel() || entry.IsMissingRefuel())
            continue;
        // Values of 10000 and more have no text but are still drawn.
        const uint32_t value = statistics.EntryConsumption(entry.RecordId(), economy);
        if (value > 0)
            data.AddPoint(entry.Odometer(), value, entry.RecordId());
    }
}

void FillFuelPrice(CCarStore& store, const SeriesSpan& span, CChartData& data) {
    CLogEntry entry;
    for (bool more = FirstIn(store, entry, span); more; more = NextIn(store, entry, span)) {
        if (entry.Fuel() == 0 || entry.Cost() == 0)
            continue;
        const QDate date = entry.Date().ToQDate();
        data.AddPoint(CChartData::DayIndex(date.year(), date.dayOfYear()),
                      DivideFixed(entry.Cost(), 2, entry.Fuel(), 3, 3), entry.RecordId());
    }
}

// The due dates of one recurring cost, visited month after month in increasing order.
// Booking a month with AmountInMonth walks every due date from the start date again,
// which makes a long log's monthly chart quadratic; the walk here goes on from where the
// previous month left it and books exactly the due dates AmountInMonth would. Odd
// intervals (below one month, centuries) are left to AmountInMonth itself.
class CDueDateWalk {
public:
    explicit CDueDateWalk(const CRecurringCost& cost)
        : m_cost(cost), m_due(cost.StartDate()),
          m_done(!cost.StartDate().IsValid() || !cost.EndDate().IsValid() ||
                 cost.StartDate() > cost.EndDate()),
          m_walks(cost.Interval() >= 1 && cost.Interval() <= kLongestWalkedInterval) {}

    // The amount due from first to last; successive calls must not go back in time.
    uint32_t AmountIn(CDate first, CDate last, CDate anyDayOfMonth) {
        if (!m_walks)
            return m_cost.AmountInMonth(anyDayOfMonth);
        uint32_t sum = 0;
        while (!m_done && m_due <= last) {
            if (m_due >= first)
                AddSaturated(sum, m_cost.Amount());
            const CDate before = m_due;
            AddMonths(m_due, m_cost.Interval());
            // A date at the end of the calendar cannot move on: the walk ends there.
            m_done = m_due <= before || m_due > m_cost.EndDate();
        }
        return sum;
    }

private:
    static constexpr int32_t kLongestWalkedInterval = 12 * 100;
    const CRecurringCost& m_cost;
    CDate m_due;
    bool m_done;
    bool m_walks;
};

void FillMonthly(CCarStore& store, bool cost, const SeriesSpan& span, CChartData& data) {
    CLogEntry entry;
    if (!FirstIn(store, entry, span))
        return;
    std::vector<CDueDateWalk> recurring;
    if (cost) {
        for (int i = 0; i < store.RecurringCostCount(); ++i) {
            if (const CRecurringCost* item = store.RecurringCostAt(i))
                recurring.emplace_back(*item);
        }
    }
    const auto recurringInMonth = [&](const QDate& month) {
        const CDate first = CDate::FromYmd(month.year(), month.month(), 1);
        const CDate last = CDate::FromYmd(month.year(), month.month(), month.daysInMonth());
        uint32_t sum = 0;
        for (CDueDateWalk& walk : recurring)
            AddSaturated(sum, walk.AmountIn(first, last, first));
        return sum;
    };

    CDate previousDay = entry.Date();
    QDate previousDate = previousDay.ToQDate();
    uint32_t previousOdometer = entry.Odometer();
    uint32_t sum = 0;
    do {
        const CDate day = entry.Date();
        QDate date = previousDate;
        if (day != previousDay)
            date = day.ToQDate();
        // A month is closed by the first entry of another month; months without entries
        // get no point.
        if (date.month() != previousDate.month() || date.year() != previousDate.year()) {
            if (cost)
                AddSaturated(sum, recurringInMonth(previousDate));
            data.AddPoint(MonthIndexOf(previousDate), sum, 0);
            sum = 0;
        }
        if (cost) {
            AddSaturated(sum, entry.Cost()); // credits count like costs here
        } else {
            // Modular like the odometer: a reading that goes back is undone by the next one.
            sum += entry.Odometer() - previousOdometer;
            previousOdometer = entry.Odometer();
        }
        previousDay = day;
        previousDate = date;
    } while (NextIn(store, entry, span));

    if (cost)
        AddSaturated(sum, recurringInMonth(previousDate));
    if (sum != 0)
        data.AddPoint(MonthIndexOf(previousDate), sum, 0);
}

void FillPerCategory(CCarStore& store, bool cost, const SeriesSpan& span, CChartData& data) {
    // In order of first appearance; exact names, so "fuel" and "Fuel" are two slices.
    // A car has a handful of categories and runs of entries of one category: the last hit
    // and a short scan answer before any hashing is needed.
    std::vector<std::pair<QString, uint32_t>> sums;
    QHash<QString, size_t> index;
    size_t last = 0;
    constexpr size_t kScanned = 16;
    const auto sumOf = [&](const QString& category) -> uint32_t& {
        if (last < sums.size() && sums[last].first == category)
            return sums[last].second;
        if (sums.size() <= kScanned) {
            for (size_t i = 0; i < sums.size(); ++i) {
                if (sums[i].first == category)
                    return sums[last = i].second;
            }
        } else if (const auto it = index.constFind(category); it != index.constEnd()) {
            return sums[last = *it].second;
        }
        last = sums.size();
        index.insert(category, last);
        sums.emplace_back(category, 0);
        return sums.back().second;
    };

    uint64_t credits = 0;
    CLogEntry entry;
    if (FirstIn(store, entry, span)) {
        uint32_t previousOdometer = entry.Odometer();
        do {
            if (cost) {
                // Money back is no cost: a refund drawn as a slice would add to the costs it
                // lowers. The legend names what was left out.
                if (entry.IsCredit())
                    credits += entry.Cost();
                else if (entry.Cost() != 0)
                    AddSaturated(sumOf(entry.Category()), entry.Cost());
            } else if (entry.Odometer() > previousOdometer) {
                // The distance since the previous entry counts for the later entry's category.
                AddSaturated(sumOf(entry.Category()), entry.Odometer() - previousOdometer);
            }
            previousOdometer = entry.Odometer();
        } while (NextIn(store, entry, span));
    }
    if (cost) {
        const CDate first =
            span.first.IsValid() ? std::max(span.first, store.FirstEntryDate()) : store.FirstEntryDate();
        const CDate last =
            span.last.IsValid() ? std::min(span.last, store.LastEntryDate()) : store.LastEntryDate();
        for (int i = 0; i < store.RecurringCostCount(); ++i) {
            if (const CRecurringCost* item = store.RecurringCostAt(i))
                AddSaturated(sumOf(item->Category()),
                             uint32_t(std::min<uint64_t>(item->AmountInSpan(first, last), UINT32_MAX)));
        }
    }
    for (const auto& [category, sum] : sums)
        data.AddSlice(category, sum);
    data.SetCreditsLeftOut(credits);
    data.SortSlices();
}

} // namespace

void FillSeries(CCarStore& store, int chartType, CChartData& data, CDate first, CDate last) {
    const SeriesSpan span{first, last};
    data.Clear();
    data.SetChartType(chartType);
    data.SetCarStore(&store);
    switch (chartType) {
    case CChartData::kFuelEconomy:
    case CChartData::kFuelConsumption:
        FillConsumption(store, chartType == CChartData::kFuelEconomy, span, data);
        break;
    case CChartData::kMonthlyCost:
    case CChartData::kMonthlyMileage:
        FillMonthly(store, chartType == CChartData::kMonthlyCost, span, data);
        break;
    case CChartData::kFuelPrice:
        FillFuelPrice(store, span, data);
        break;
    case CChartData::kCostPerCategory:
    case CChartData::kMileagePerCategory:
        FillPerCategory(store, chartType == CChartData::kCostPerCategory, span, data);
        break;
    default:
        break;
    }
    data.RoundValueRange();
}
