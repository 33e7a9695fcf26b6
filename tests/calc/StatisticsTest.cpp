/*
 * Exercises CStatistics end to end: each scenario logs entries in a TestCar's store, has
 * CStatistics walk a date span, optionally for one category, and compares figures and formatted
 * rows with values worked out by hand. The accessors such as totalDistance hold the result of the
 * latest SummaryRows or Compute call, so a test makes that call before it reads them.
 * EntryConsumption and ConsumptionText stand apart from the span: the first works from one record
 * id, the second from a bare fuel and distance. Scenarios that need several logs build a fresh car
 * for each, since entries pile up in the store.
 */
#include "calc/Statistics.h"

#include "calc/Date.h"
#include "common/ScopedLocale.h"
#include "common/TestCar.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// Keeps the rows in their order, so comparing the result with a Rows list pins the sequence of the
// summary as well as its titles and values.
Rows Flatten(const std::vector<CSummaryRow>& rows) {
    Rows result;
    for (const CSummaryRow& r : rows)
        result.emplace_back(r.title, r.value);
    return result;
}

QStringList Titles(const std::vector<CSummaryRow>& rows) {
    QStringList result;
    for (const CSummaryRow& r : rows)
        result << r.title;
    return result;
}

// Returns the value of the first row with this title. A missing row gives "<absent>", which keeps
// it apart from a row that is there with an empty value; several tests depend on that difference.
QString ValueOf(const std::vector<CSummaryRow>& rows, const QString& title) {
    for (const CSummaryRow& r : rows) {
        if (r.title == title)
            return r.value;
    }
    return QStringLiteral("<absent>");
}

class StatisticsTest : public ::testing::Test {
protected:
    TestCar car;
    // Must stay below car: members are initialised in order of declaration, and this one takes the
    // raw pointer out of car's store. It is built while the log is still empty, so the entries the
    // tests add later are read when a figure is asked for.
    CStatistics stats{car.store.get()};

    // The log of the worked example: a start entry, then two full refuels.
    void WorkedExample() {
        // Odometers are in tenths of a unit and fuel in thousandths: 100000 is a reading of
        // 10,000.0 km and 40000 is 40 l. Costs are in cents.
        car.Add(D(2024, 1, 1), 100000);
        car.Add(D(2024, 1, 15), 105000, 40000);
        car.Add(D(2024, 2, 1), 111000, 45000);
    }
    // Reads the first and last dates at the moment of the call, so entries added since an earlier
    // call widen the span. It also leaves the figures of that span in stats for the accessors.
    std::vector<CSummaryRow> AllEntries(const QString& category = QString()) {
        return stats.SummaryRows(car.store->FirstEntryDate(), car.store->LastEntryDate(), category);
    }
};

} // namespace

// Checks the scaling without a log. Consumption comes in hundredths: 45000 * 100 / 6000 = 750,
// shown as 7.50. Economy comes in tenths: 6000 * 1000 / 45000 = 133.3, rounded to 133 and shown as
// 13.3. A zero fuel or distance gives 0 and an empty text.
TEST(ConsumptionText, ValuesAndTexts) {
    struct Case {
        uint32_t fuel, distance;
        bool economy;
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {45000, 6000, false, 750, "7.50"},
        {85000, 11000, false, 773, "7.73"},
        {45000, 6000, true, 133, "13.3"},
        {85000, 11000, true, 129, "12.9"},
        {0, 6000, false, 0, ""},
        {45000, 0, true, 0, ""},
        // 1,000 l over 1 km: the value counts, but it has no text.
        {1000000, 10, false, 10000000, ""},
        {10, 1000000, true, 100000000, ""},
        // 9999 is the last value with a text.
        {99990, 1000, false, 9999, "99.99"},
    };
    for (const Case& c : cases) {
        // A text set beforehand proves that the call clears it when there is nothing to show,
        // rather than leaving the caller's old string in place.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(CStatistics::ConsumptionText(c.fuel, c.distance, c.economy, &text), c.value)
            << c.fuel << "/" << c.distance;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.fuel << "/" << c.distance;
    }
}

// Two intervals: 40 l over 500.0 km, then 45 l over 600.0 km. The current figure uses the last one
// alone, 7.50; the average uses both, 85 l over 1,100.0 km, which is 7.73. A year's mileage is
// 11000 * 365 / 31 = 129516 tenths, shown as 12,952.
TEST_F(StatisticsTest, WorkedExampleRows) {
    WorkedExample();
    const auto rows = AllEntries();
    // 31 days: 1,100.0 km * 30 / 31 = 1064.5..., each dropped digit rounded on its own.
    const Rows expected = {
        {"Cur Consumption", "7.50 l/100km"}, {"Avg Consumption", "7.73 l/100km"},
        {"Total mileage", "1,100 km"},       {"Mileage per month", "1,065 km"},
        {"Mileage per year", "12,952 km"},   {"Driving Range", "599 km"},
        {"Last Refuel Date", "2/1/2024"},    {"Last Refuel Odometer", "11,100"},
        {"Est Next Refuel", "11,699"},       {"Date Range", "1/1/2024 - 2/1/2024"},
    };
    EXPECT_EQ(Flatten(rows), expected);
    EXPECT_EQ(stats.totalDistance(), 11000);
    EXPECT_EQ(stats.consumptionDistance(), 11000);
    EXPECT_EQ(stats.totalFuel(), 85000u);
    EXPECT_EQ(stats.currentFuel(), 45000u);
    EXPECT_EQ(stats.currentDistance(), 6000);
    EXPECT_EQ(stats.largestRefuel(), 45000u);
    EXPECT_EQ(stats.days(), 31);
    // The range is the largest refuel times the current economy: 45 l * 13.3 km/l = 598.5 km, held
    // as 5985 tenths.
    EXPECT_EQ(stats.DrivingRange(), 5985u);
    // The last refuel's odometer plus the range: 111000 + 5985 = 116985, which the row rounds to
    // 11,699.
    EXPECT_EQ(stats.EstimatedNextRefuel(), 116985u);
}

// The car's setting swaps both the titles and the units, so a row is looked up under a different
// title in each mode. The range stays at 599 km because it does not depend on how the car displays
// consumption.
TEST_F(StatisticsTest, EconomyCarUsesEconomyTitlesAndUnits) {
    WorkedExample();
    car.SetEconomy(true);
    const auto rows = AllEntries();
    EXPECT_EQ(ValueOf(rows, "Cur Economy"), "13.3 km/l");
    EXPECT_EQ(ValueOf(rows, "Avg Economy"), "12.9 km/l");
    EXPECT_EQ(ValueOf(rows, "Cur Consumption"), "<absent>");
    EXPECT_EQ(ValueOf(rows, "Driving Range"), "599 km") << "the range always comes from economy";
}

// The first entry's 50.00 is part of the total: 50 + 70 + 180 = 300.00, even though no distance
// leads up to that entry.
TEST_F(StatisticsTest, CostRows) {
    car.Add(D(2024, 1, 1), 100000, 0, 5000, TestCar::kFull, "Maintenance");
    car.Add(D(2024, 1, 31), 110000, 50000, 7000);
    car.Add(D(2024, 3, 31), 120000, 50000, 18000);
    const auto rows = AllEntries();
    // 300.00 over 90 days is 100.00 a month; 300.00 over 2,000.0 km is 0.150 per km.
    EXPECT_EQ(ValueOf(rows, "Total Cost"), "EUR 300");
    EXPECT_EQ(ValueOf(rows, "Monthly Cost"), "EUR 100");
    EXPECT_EQ(ValueOf(rows, "Cost per km"), "EUR 0.150");
    EXPECT_EQ(stats.totalCost(), 30000u);
}

TEST_F(StatisticsTest, OnlyTheStartEntry) {
    struct Case {
        uint32_t cost;
        Rows expected;
    };
    // A lone start entry gives a "No data" row unless it has a cost. The 12.50 is rounded to whole
    // units, hence EUR 13.
    const Case cases[] = {
        {0, {{"No data", ""}}},
        // Its cost counts, but nothing was driven or refuelled.
        {1250, {{"Total Cost", "EUR 13"}}},
    };
    for (const Case& c : cases) {
        TestCar fresh;
        fresh.Add(D(2024, 5, 1), 100000, 0, c.cost);
        CStatistics s(fresh.store.get());
        // Compute returns false in both cases, even with a cost to show, so its result alone does
        // not tell whether the summary has a figure.
        EXPECT_FALSE(s.Compute(D(2024, 5, 1), D(2024, 5, 1), QString()));
        EXPECT_EQ(Flatten(s.SummaryRows(D(2024, 5, 1), D(2024, 5, 1), QString())), c.expected) << c.cost;
    }
}

// With nothing logged the summary is still one row, "No data" with an empty value, not an empty
// list.
TEST_F(StatisticsTest, EmptyCar) {
    EXPECT_FALSE(stats.Compute(D(2024, 1, 1), D(2024, 12, 31), QString()));
    EXPECT_EQ(Flatten(stats.SummaryRows(D(2024, 1, 1), D(2024, 12, 31), QString())), (Rows{{"No data", ""}}));
}

TEST_F(StatisticsTest, RefuelMarks) {
    // Start, full, then a partial or a missing refuel, then a full refuel closing the interval.
    struct Case {
        const char* name;
        TestCar::Mark middle;
        // Both marks end with 20 + 25 = 45 l of current fuel; what differs is the distance it is
        // set against.
        uint64_t currentFuel;
        // A partial refuel leaves the interval open, so the distance runs 111000 - 105000 = 6000.
        // A missing refuel restarts it at its own odometer, 111000 - 108000 = 3000. The distance
        // behind the average is 11000 either way.
        int64_t currentDistance, consumptionDistance;
        const char* current;
        // For the last entry after a missing refuel, only its own 25 l count over 300.0 km: 25000
        // * 100 / 3000 = 833. The middle entry closes no interval under either mark, so its value
        // is 0.
        uint32_t entryAtEnd, entryAtMiddle;
    };
    const Case cases[] = {
        // The partial refuel's 20 l belong to the interval 10500.0 -> 11100.0 with the 25 l.
        {"partial", TestCar::kPartial, 45000, 6000, 11000, "7.50 l/100km", 750, 0},
        // After a missing refuel the main list counts the missing refuel's fuel in the next
        // interval, the entry itself does not.
        {"missing", TestCar::kMissing, 45000, 3000, 11000, "15.00 l/100km", 833, 0},
    };
    for (const Case& c : cases) {
        TestCar fresh;
        fresh.Add(D(2024, 1, 1), 100000);
        fresh.Add(D(2024, 1, 10), 105000, 40000);
        const CeOid middle = fresh.Add(D(2024, 1, 20), 108000, 20000, 0, c.middle);
        const CeOid last = fresh.Add(D(2024, 1, 30), 111000, 25000);
        CStatistics s(fresh.store.get());
        const auto rows = s.SummaryRows(D(2024, 1, 1), D(2024, 1, 30), QString());
        EXPECT_EQ(s.currentFuel(), c.currentFuel) << c.name;
        EXPECT_EQ(s.currentDistance(), c.currentDistance) << c.name;
        EXPECT_EQ(s.consumptionDistance(), c.consumptionDistance) << c.name;
        EXPECT_EQ(ValueOf(rows, "Cur Consumption"), c.current) << c.name;
        EXPECT_EQ(s.EntryConsumption(last, false), c.entryAtEnd) << c.name;
        EXPECT_EQ(s.EntryConsumption(middle, false), c.entryAtMiddle) << c.name;
    }
}

// A log that ends in a missing refuel has no closed interval at its end, so the rows built on the
// current consumption drop out altogether.
TEST_F(StatisticsTest, MissingRefuelLeavesNoCurrentConsumption) {
    car.Add(D(2024, 1, 1), 100000);
    car.Add(D(2024, 1, 10), 105000, 40000);
    car.Add(D(2024, 1, 20), 110000, 30000, 0, TestCar::kMissing);
    const auto rows = AllEntries();
    EXPECT_EQ(stats.currentFuel(), 0u);
    EXPECT_EQ(ValueOf(rows, "Cur Consumption"), "<absent>");
    EXPECT_EQ(ValueOf(rows, "Est Next Refuel"), "<absent>");
    // The missing refuel's fuel and distance still count in the average: 40 + 30 = 70 l over
    // 1,000.0 km.
    EXPECT_EQ(ValueOf(rows, "Avg Consumption"), "7.00 l/100km");
    EXPECT_EQ(ValueOf(rows, "Last Refuel Odometer"), "10,500") << "a missing refuel is no last refuel";
}

// EntryConsumption starts at one entry and goes back to the full refuel before it, adding up the
// partial refuels on the way. Entries without fuel are passed over and do not end the interval.
TEST_F(StatisticsTest, EntryConsumptionWalk) {
    const CeOid first = car.Add(D(2024, 1, 1), 100000, 30000);
    const CeOid partial1 = car.Add(D(2024, 1, 5), 102000, 10000, 0, TestCar::kPartial);
    car.Add(D(2024, 1, 6), 102500, 0, 2000, TestCar::kFull, "Maintenance");
    car.Add(D(2024, 1, 8), 104000, 10000, 0, TestCar::kPartial);
    const CeOid full = car.Add(D(2024, 1, 10), 106000, 20000);
    const CeOid noFuel = car.Add(D(2024, 1, 11), 106500, 0, 1000);
    // The entry without fuel at 106500 lies in between, yet the distance runs from the full
    // refuel: 111000 - 106000 = 5000, and 40 l over 500.0 km is 8.00.
    const CeOid next = car.Add(D(2024, 1, 20), 111000, 40000);
    struct Case {
        CeOid id;
        bool economy;
        uint32_t value;
        const char* text;
    };
    // The last two ids belong to no entry in this log; they give 0 and an emptied text like any
    // entry without a value.
    const Case cases[] = {
        // 10 + 10 + 20 l over 600.0 km, back across entries of another category.
        {full, false, 667, "6.67"},
        {full, true, 150, "15.0"},
        // The first entry has nothing before it: no distance, no value.
        {first, false, 0, ""},
        {partial1, false, 0, ""},
        {noFuel, false, 0, ""},
        {next, false, 800, "8.00"},
        {0, false, 0, ""},
        {999999, false, 0, ""},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("stale");
        EXPECT_EQ(stats.EntryConsumption(c.id, c.economy, &text), c.value) << c.id;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.id;
    }
}

// A credit is subtracted from the total, which stops at zero: 10 + 50 - 90 would be -30.00. The
// total is unsigned, so without that floor it would wrap to a huge amount. At zero the three cost
// rows are left out.
TEST_F(StatisticsTest, CreditsAboveCostsLeaveNoTotalCost) {
    car.Add(D(2024, 1, 1), 100000, 0, 1000);
    car.Add(D(2024, 1, 10), 105000, 40000, 5000);
    car.Add(D(2024, 1, 20), 106000, 0, 9000, TestCar::kCredit, "Maintenance");
    const auto rows = AllEntries();
    EXPECT_EQ(stats.totalCost(), 0u);
    EXPECT_EQ(ValueOf(rows, "Total Cost"), "<absent>");
    EXPECT_EQ(ValueOf(rows, "Monthly Cost"), "<absent>");
    EXPECT_EQ(ValueOf(rows, "Cost per km"), "<absent>");

    // A smaller credit is subtracted.
    TestCar other;
    other.Add(D(2024, 1, 1), 100000, 0, 1000);
    other.Add(D(2024, 1, 10), 105000, 40000, 5000);
    other.Add(D(2024, 1, 20), 106000, 0, 2500, TestCar::kCredit);
    CStatistics s(other.store.get());
    s.Compute(D(2024, 1, 1), D(2024, 1, 20), QString());
    // 10 + 50 - 25 = 35.00, so a credit smaller than the costs before it comes off in full.
    EXPECT_EQ(s.totalCost(), 3500u);
}

// A span that starts and ends on the same day has zero days. The monthly and yearly rows divide by
// the days, so they must be missing here, and so must the date range; the plain total needs no
// division and stays.
TEST_F(StatisticsTest, OneDaySpan) {
    WorkedExample();
    car.Add(D(2024, 2, 1), 111500, 0, 3000, TestCar::kFull, "Maintenance");
    const auto rows = stats.SummaryRows(D(2024, 2, 1), D(2024, 2, 1), QString());
    EXPECT_EQ(stats.days(), 0);
    const QStringList titles = Titles(rows);
    EXPECT_TRUE(titles.contains("Total Cost"));
    for (const char* absent : {"Monthly Cost", "Mileage per month", "Mileage per year", "Date Range"})
        EXPECT_FALSE(titles.contains(absent)) << absent;
}

TEST_F(StatisticsTest, SpanRestrictsCountingButNotTheOdometers) {
    WorkedExample();
    // Only the last refuel is in the span; its distance still runs from the refuel before.
    const auto rows = stats.SummaryRows(D(2024, 1, 20), D(2024, 2, 10), QString());
    // 111000 - 105000: the refuel on January 15 lies before the span but still gives the starting
    // odometer, while its fuel is not counted.
    EXPECT_EQ(stats.totalDistance(), 6000);
    EXPECT_EQ(stats.totalFuel(), 45000u);
    EXPECT_EQ(ValueOf(rows, "Avg Consumption"), "7.50 l/100km");
    // A span ending before the last refuel stops the reading there.
    stats.Compute(D(2024, 1, 1), D(2024, 1, 20), QString());
    // Only 105000 - 100000 is left, and the earlier result of 6000 is gone: each Compute starts
    // its sums afresh, so one object can serve several spans in turn.
    EXPECT_EQ(stats.totalDistance(), 5000);
    EXPECT_EQ(stats.lastRefuelOdometer(), 105000u);
    EXPECT_EQ(stats.lastRefuelDate(), D(2024, 1, 15));
}

// A category filter does not remove the other entries completely. The entry right after the first
// is read whatever its category and moves the odometer that the next distance starts from, though
// its fuel stays out of the total.
TEST_F(StatisticsTest, CategoryWalkReadsTheEntryAfterTheFirst) {
    car.Add(D(2024, 1, 1), 100000, 0, 0, TestCar::kFull, "A");
    car.Add(D(2024, 1, 10), 105000, 40000, 0, TestCar::kFull, "B");
    car.Add(D(2024, 1, 20), 111000, 45000, 0, TestCar::kFull, "A");
    // Later entries of other categories are skipped unread: they move nothing.
    car.Add(D(2024, 1, 25), 115000, 30000, 0, TestCar::kFull, "B");
    // Written in lower case on purpose: it must still match the filter "A", as its 36 l in the
    // total of 81000 below show.
    car.Add(D(2024, 1, 30), 120000, 36000, 0, TestCar::kFull, "a");

    stats.Compute(D(2024, 1, 1), D(2024, 1, 20), QStringLiteral("A"));
    // 11100.0 - 10500.0: the B refuel moved the previous and base odometers.
    EXPECT_EQ(stats.totalDistance(), 6000);
    EXPECT_EQ(stats.currentDistance(), 6000);
    EXPECT_EQ(stats.totalFuel(), 45000u);

    stats.Compute(D(2024, 1, 1), D(2024, 1, 31), QStringLiteral("A"));
    // 12000.0 - 11100.0 for the last one; the B refuel at 11500.0 was never read.
    EXPECT_EQ(stats.currentDistance(), 9000);
    // 6000 for the interval up to 111000 plus 9000 for the one up to 120000.
    EXPECT_EQ(stats.totalDistance(), 15000);
    EXPECT_EQ(stats.totalFuel(), 81000u);

    // All categories: every interval runs from the refuel before.
    stats.Compute(D(2024, 1, 1), D(2024, 1, 31), QString());
    EXPECT_EQ(stats.currentDistance(), 5000);
    EXPECT_EQ(stats.totalDistance(), 20000);
}

// The first entry's cost is counted only if its category passes the filter, but that cost alone
// does not make Compute return true. Under "A" the total is 1000 and the result false; under "b",
// which matches B, the second entry makes it true.
TEST_F(StatisticsTest, CategoryOfTheFirstEntryDecidesItsCost) {
    car.Add(D(2024, 1, 1), 100000, 0, 1000, TestCar::kFull, "A");
    car.Add(D(2024, 1, 10), 105000, 40000, 2000, TestCar::kFull, "B");
    struct Case {
        const char* category;
        uint64_t totalCost;
        bool counted;
    };
    const Case cases[] = {{"A", 1000, false}, {"b", 2000, true}, {"", 3000, true}, {"C", 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(stats.Compute(D(2024, 1, 1), D(2024, 1, 10), c.category), c.counted) << c.category;
        EXPECT_EQ(stats.totalCost(), c.totalCost) << c.category;
    }
}

TEST_F(StatisticsTest, RecurringCostsInTheSpan) {
    car.Add(D(2006, 1, 1), 100000);
    car.Add(D(2006, 12, 31), 200000, 40000, 6000);
    // Due every 3 months, so in 2006 it falls on January 1, April 1, July 1 and October 1, 100.00
    // each time.
    car.AddRecurring(D(2006, 1, 1), D(2006, 12, 31), 3, 10000, "Insurance");
    struct Case {
        CDate start, end;
        const char* category;
        uint64_t totalCost;
    };
    // The whole year has four payments and the refuel: 400.00 + 60.00 = 460.00. February to June
    // holds only the payment of April 1, and a span of that single day still includes it. Under
    // "Fuel" the insurance drops out and 60.00 remains.
    const Case cases[] = {
        {D(2006, 1, 1), D(2006, 12, 31), "", 46000},
        {D(2006, 2, 1), D(2006, 6, 30), "", 10000},
        {D(2006, 4, 1), D(2006, 4, 1), "insurance", 10000},
        {D(2006, 1, 1), D(2006, 12, 31), "Fuel", 6000},
    };
    for (const Case& c : cases) {
        stats.Compute(c.start, c.end, c.category);
        EXPECT_EQ(stats.totalCost(), c.totalCost) << c.category;
    }
}

// The result of Compute turns true as soon as a recurring cost of a matching category exists, even
// if no payment falls in the span. No cost row appears then; the rows come from the start entry,
// which serves as the last refuel although it has no fuel.
TEST_F(StatisticsTest, RecurringCostOutsideTheSpanStillCounts) {
    car.Add(D(2024, 1, 1), 100000);
    car.AddRecurring(D(2030, 1, 1), D(2031, 1, 1), 12, 10000, "Tax");
    EXPECT_TRUE(stats.Compute(D(2024, 1, 1), D(2024, 1, 1), QString()));
    const Rows expected = {{"Last Refuel Date", "1/1/2024"}, {"Last Refuel Odometer", "10,000"}};
    EXPECT_EQ(Flatten(stats.SummaryRows(D(2024, 1, 1), D(2024, 1, 1), QString())), expected);
    // Another category's recurring cost does not count.
    EXPECT_FALSE(stats.Compute(D(2024, 1, 1), D(2024, 1, 1), QStringLiteral("Fuel")));
}

// 12000000 tenths * 365 is 4,380,000,000, just above 2^32, so a product taken in 32 bits would
// wrap before the division by the days.
TEST_F(StatisticsTest, LargeFiguresDoNotWrap) {
    // A taxi's 1.2 million km in a year: the distance times 365 needs more than 32 bits.
    car.Add(D(2023, 1, 1), 100000);
    car.Add(D(2024, 1, 1), 12100000, 1000000, 1500000000);
    const auto rows = stats.SummaryRows(D(2023, 1, 1), D(2024, 1, 1), QString());
    EXPECT_EQ(stats.days(), 365);
    EXPECT_EQ(ValueOf(rows, "Mileage per year"), "1,200,000 km");
    EXPECT_EQ(ValueOf(rows, "Mileage per month"), "98,630 km");
    // 15,000,000.00 times 3 needs more than 32 bits as well.
    EXPECT_EQ(ValueOf(rows, "Monthly Cost"), "EUR 1,232,877");
}

TEST_F(StatisticsTest, LargeTotalCostIsSpreadOverTheWholeDays) {
    // 120,000.00 * 30 / 115 days: the whole product fits 64 bits, so no tenths of a month
    // (which gave 32,727 here) and a span below ten days still has a monthly cost.
    car.Add(D(2024, 1, 1), 100000, 0, 12000000);
    car.Add(D(2024, 4, 25), 110000, 40000, 0);
    const auto rows = AllEntries();
    EXPECT_EQ(stats.days(), 115);
    EXPECT_EQ(ValueOf(rows, "Monthly Cost"), "EUR 31,304");
    const auto week = stats.SummaryRows(D(2024, 4, 20), D(2024, 4, 25), QString());
    EXPECT_EQ(ValueOf(week, "Monthly Cost"), "<absent>") << "no cost in that span";
    // Logged after the entry of April 25 but dated before it, so this cost falls inside the five
    // days: 120,000.00 * 30 / 5 = 720,000.
    car.Add(D(2024, 4, 24), 109000, 0, 12000000, TestCar::kFull, "Maintenance");
    EXPECT_EQ(ValueOf(stats.SummaryRows(D(2024, 4, 20), D(2024, 4, 25), QString()), "Monthly Cost"),
              "EUR 720,000");
}

TEST(StatisticsSums, SixtyFourBitsAndDistancesThatGoBackwards) {
    // Every figure of the summary over logs whose sums pass 32 bits or whose odometer readings
    // go backwards. A figure made from a backwards distance keeps its row with no value ("").
    struct Entry {
        CDate date;
        uint32_t odometer, fuel, cost;
        const char* category;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        // It runs from January 1, so twelve payments fall in the year: 12 * 40,000,000.00 is the
        // 480,000,000 of the last case.
        uint32_t recurringAmount; // a monthly recurring cost through 2024, 0 for none
        // The whole list is compared, so a row that appears, vanishes or moves fails the case as
        // surely as a wrong figure.
        Rows expected;
    };
    // Distances are summed with their sign. A final reading of 0 takes the total from 5000 to
    // -100000, so the mileage rows lose their values; in the second case the next reading brings
    // it back to 10000. In the third, the last interval is 102000 - 105000 = -3000, which empties
    // the current consumption, the range and the next refuel, while the average still has 70 l
    // over 200.0 km.
    const Case cases[] = {
        {"a cost with odometer 0 after the refuels",
         {{D(2024, 1, 1), 100000, 0, 0, "Fuel"},
          {D(2024, 1, 15), 105000, 40000, 0, "Fuel"},
          {D(2024, 2, 1), 0, 0, 2000, "Maintenance"}},
         0,
         {{"Cur Consumption", "8.00 l/100km"},
          {"Avg Consumption", "8.00 l/100km"},
          {"Total Cost", "EUR 20"},
          {"Monthly Cost", "EUR 19"},
          {"Cost per km", ""},
          {"Total mileage", ""},
          {"Mileage per month", ""},
          {"Mileage per year", ""},
          {"Driving Range", "500 km"},
          {"Last Refuel Date", "1/15/2024"},
          {"Last Refuel Odometer", "10,500"},
          {"Est Next Refuel", "11,000"},
          {"Date Range", "1/1/2024 - 2/1/2024"}}},
        {"a zero odometer between two readings is undone by the next one",
         {{D(2024, 1, 1), 100000, 0, 0, "Fuel"},
          {D(2024, 1, 10), 0, 0, 2000, "Maintenance"},
          {D(2024, 1, 31), 110000, 40000, 0, "Fuel"}},
         0,
         {{"Cur Consumption", "4.00 l/100km"},
          {"Avg Consumption", "4.00 l/100km"},
          {"Total Cost", "EUR 20"},
          {"Monthly Cost", "EUR 20"},
          {"Cost per km", "EUR 0.020"},
          {"Total mileage", "1,000 km"},
          {"Mileage per month", "1,000 km"},
          {"Mileage per year", "12,167 km"},
          {"Driving Range", "1,000 km"},
          {"Last Refuel Date", "1/31/2024"},
          {"Last Refuel Odometer", "11,000"},
          {"Est Next Refuel", "12,000"},
          {"Date Range", "1/1/2024 - 1/31/2024"}}},
        {"a refuel below the one before",
         {{D(2024, 1, 1), 100000, 0, 0, "Fuel"},
          {D(2024, 1, 15), 105000, 40000, 0, "Fuel"},
          {D(2024, 1, 31), 102000, 30000, 0, "Fuel"}},
         0,
         {{"Cur Consumption", ""},
          {"Avg Consumption", "35.00 l/100km"},
          {"Total mileage", "200 km"},
          {"Mileage per month", "200 km"},
          {"Mileage per year", "2,433 km"},
          {"Driving Range", ""},
          {"Last Refuel Date", "1/31/2024"},
          {"Last Refuel Odometer", "10,200"},
          {"Est Next Refuel", ""},
          {"Date Range", "1/1/2024 - 1/31/2024"}}},
        {"costs past 2^32 cents",
         {{D(2024, 1, 1), 100000, 0, 3000000000u, "Fuel"},
          {D(2024, 1, 15), 105000, 40000, 3000000000u, "Fuel"}},
         0,
         {{"Cur Consumption", "8.00 l/100km"},
          {"Avg Consumption", "8.00 l/100km"},
          {"Total Cost", "EUR 60,000,000"},
          {"Monthly Cost", "EUR 128,571,429"},
          {"Cost per km", "EUR 120,000.000"},
          {"Total mileage", "500 km"},
          {"Mileage per month", "1,071 km"},
          {"Mileage per year", "13,036 km"},
          {"Driving Range", "500 km"},
          {"Last Refuel Date", "1/15/2024"},
          {"Last Refuel Odometer", "10,500"},
          {"Est Next Refuel", "11,000"},
          {"Date Range", "1/1/2024 - 1/15/2024"}}},
        {"recurring costs past 2^32 cents",
         {{D(2024, 1, 1), 100000, 0, 0, "Fuel"}, {D(2024, 12, 31), 200000, 40000, 0, "Fuel"}},
         4000000000u,
         {{"Cur Consumption", "0.40 l/100km"},
          {"Avg Consumption", "0.40 l/100km"},
          {"Total Cost", "EUR 480,000,000"},
          {"Monthly Cost", "EUR 39,452,055"},
          {"Cost per km", "EUR 48,000.000"},
          {"Total mileage", "10,000 km"},
          {"Mileage per month", "822 km"},
          {"Mileage per year", "10,000 km"},
          {"Driving Range", "10,000 km"},
          {"Last Refuel Date", "12/31/2024"},
          {"Last Refuel Odometer", "20,000"},
          {"Est Next Refuel", "30,000"},
          {"Date Range", "1/1/2024 - 12/31/2024"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case: entries left over from the one before would change both the
        // sums and the first and last dates.
        TestCar fresh;
        for (const Entry& e : c.entries)
            fresh.Add(e.date, e.odometer, e.fuel, e.cost, TestCar::kFull, e.category);
        if (c.recurringAmount != 0)
            fresh.AddRecurring(D(2024, 1, 1), D(2024, 12, 31), 1, c.recurringAmount, "Insurance");
        CStatistics s(fresh.store.get());
        const auto rows =
            s.SummaryRows(fresh.store->FirstEntryDate(), fresh.store->LastEntryDate(), QString());
        EXPECT_EQ(Flatten(rows), c.expected);
    }
}

// The distance is 90000 - 100000 = -10000. Neither form may treat it as a large unsigned number,
// so both give 0 and an empty text, the same as an entry without an interval.
TEST_F(StatisticsTest, EntryConsumptionOfAnIntervalThatGoesBackwards) {
    car.Add(D(2024, 1, 1), 100000, 30000);
    const CeOid backwards = car.Add(D(2024, 1, 10), 90000, 20000);
    QString text = QStringLiteral("stale");
    EXPECT_EQ(stats.EntryConsumption(backwards, false, &text), 0u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(stats.EntryConsumption(backwards, true, &text), 0u);
}

// 1,000 l over 1.0 km is 10,000,000 hundredths, far above 9999, the last value with a text. The
// row is kept, its number is empty and the blank before the unit remains. A backwards distance
// differs: there the unit goes too.
TEST_F(StatisticsTest, HugeConsumptionShowsTheUnitAlone) {
    car.Add(D(2024, 1, 1), 100000);
    car.Add(D(2024, 1, 2), 100010, 1000000);
    const auto rows = AllEntries();
    EXPECT_EQ(ValueOf(rows, "Cur Consumption"), " l/100km");
}

TEST_F(StatisticsTest, GermanTexts) {
    // Has to exist before the rows are built, since their numbers and dates are formatted at that
    // point. The titles stay in English, so ValueOf finds the rows as usual.
    ScopedLocale german(QStringLiteral("de_DE"));
    WorkedExample();
    const auto rows = AllEntries();
    EXPECT_EQ(ValueOf(rows, "Cur Consumption"), "7,50 l/100km");
    EXPECT_EQ(ValueOf(rows, "Total mileage"), "1.100 km");
    EXPECT_EQ(ValueOf(rows, "Date Range"), "01.01.2024 - 01.02.2024");
}
