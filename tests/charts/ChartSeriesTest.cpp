#include "charts/ChartSeries.h"

#include "charts/ChartData.h"
#include "common/TestCar.h"

#include "core/ByteBuffer.h"
#include <QDate>

#include <gtest/gtest.h>
#include <limits>

namespace {

using Points = std::vector<std::pair<uint32_t, uint32_t>>;
using Slices = std::vector<std::pair<QString, uint32_t>>;

Points XY(const CChartData& data) {
    Points result;
    for (const ChartPoint& p : data.Points())
        result.emplace_back(p.x, p.y);
    return result;
}

Slices SlicesOf(const CChartData& data) {
    Slices result;
    for (int i = 0; i < data.PointCount(); ++i)
        result.emplace_back(data.LabelAt(i), data.PointAt(i).y);
    return result;
}

uint32_t Month(int year, int month) {
    return CChartData::MonthIndex(year, month);
}

class ChartSeriesTest : public ::testing::Test {
protected:
    TestCar car;
    CChartData data;
    const CChartData& Fill(int type) {
        FillSeries(*car.store, type, data);
        return data;
    }
};

} // namespace

TEST_F(ChartSeriesTest, EmptyCarHasNoPointsOfAnyType) {
    for (int type = -1; type <= 7; ++type) {
        EXPECT_EQ(Fill(type).PointCount(), 0) << type;
        EXPECT_EQ(data.ChartType(), type);
    }
    car.AddRecurring(D(2024, 1, 1), D(2024, 12, 31), 1, 5000);
    EXPECT_EQ(Fill(CChartData::kMonthlyCost).PointCount(), 0) << "recurring costs alone make no month";
}

TEST_F(ChartSeriesTest, ConsumptionAndEconomyPointPerFullRefuel) {
    car.Add(D(2024, 1, 1), 100000);
    const CeOid first = car.Add(D(2024, 1, 10), 105000, 40000);
    car.Add(D(2024, 1, 15), 108000, 20000, 0, TestCar::kPartial);
    car.Add(D(2024, 1, 16), 108500, 0, 4000, TestCar::kFull, "Maintenance");
    const CeOid second = car.Add(D(2024, 1, 20), 111000, 25000);
    car.Add(D(2024, 1, 25), 116000, 30000, 0, TestCar::kMissing);
    const CeOid third = car.Add(D(2024, 1, 30), 121000, 35000);

    Fill(CChartData::kFuelConsumption);
    EXPECT_EQ(XY(data), (Points{{105000, 800}, {111000, 750}, {121000, 700}}));
    ASSERT_EQ(data.PointCount(), 3);
    EXPECT_EQ(data.PointAt(0).reference, first);
    EXPECT_EQ(data.PointAt(1).reference, second);
    EXPECT_EQ(data.PointAt(2).reference, third);
    EXPECT_EQ(data.YMin(), 700u);
    EXPECT_EQ(data.YMax(), 800u);
    EXPECT_EQ(data.XMin(), 105000u);
    EXPECT_EQ(data.XMax(), 121000u);

    Fill(CChartData::kFuelEconomy);
    EXPECT_EQ(XY(data), (Points{{105000, 125}, {111000, 133}, {121000, 143}}));
    EXPECT_EQ(data.YText(data.PointAt(1).y, true), "13.3");
    EXPECT_EQ(data.YUnitText(), "km/l");
}

TEST_F(ChartSeriesTest, FuelPricePerRefuelWithCost) {
    car.Add(D(2005, 1, 1), 100000, 40000, 6000);
    car.Add(D(2005, 1, 1), 100100, 10000, 1449, TestCar::kCredit);
    car.Add(D(2005, 2, 1), 105000, 40000, 0);
    car.Add(D(2005, 2, 2), 105100, 0, 5000, TestCar::kFull, "Maintenance");
    car.Add(D(2005, 3, 1), 110000, 30000, 4500, TestCar::kPartial);
    Fill(CChartData::kFuelPrice);
    // Two refuels on one day share their x; the credit flag is not looked at.
    const uint32_t newYear = 2005 * 365 + 1;
    EXPECT_EQ(XY(data), (Points{{newYear, 1500}, {newYear, 1449}, {2005 * 365 + 60, 1500}}));
    EXPECT_EQ(data.XText(newYear, false), "1/1/2005");
}

TEST_F(ChartSeriesTest, MonthlyChartsOnlyForMonthsWithEntries) {
    car.Add(D(2024, 1, 5), 100000, 0, 1000);
    car.Add(D(2024, 1, 20), 105000, 40000, 5000, TestCar::kCredit);
    car.Add(D(2024, 3, 3), 112000, 40000, 3000);
    car.Add(D(2024, 3, 25), 115000, 0, 0);
    // Due 15 January and 15 April: January gets it, March does not.
    car.AddRecurring(D(2024, 1, 15), D(2024, 12, 31), 3, 10000);
    // Due in February only, a month without entries: part of no point.
    car.AddRecurring(D(2024, 2, 10), D(2024, 2, 10), 1, 9900);

    // January: 10.00 + 50.00 (a credit counts like a cost here) + 100.00.
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyCost)), (Points{{Month(2024, 1), 16000}, {Month(2024, 3), 3000}}));
    // The distance from the last January entry to the first March entry counts for March.
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyMileage)),
              (Points{{Month(2024, 1), 5000}, {Month(2024, 3), 10000}}));
    EXPECT_EQ(data.XText(data.PointAt(1).x, false), "3/2024");
}

TEST_F(ChartSeriesTest, EmptyMonthsInTheMiddleGivePointsButNotAtTheEnd) {
    car.Add(D(2024, 1, 5), 100000, 0, 0);
    car.Add(D(2024, 2, 5), 100000, 0, 2000);
    car.Add(D(2024, 3, 5), 101000, 0, 0);
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyCost)), (Points{{Month(2024, 1), 0}, {Month(2024, 2), 2000}}));
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyMileage)),
              (Points{{Month(2024, 1), 0}, {Month(2024, 2), 0}, {Month(2024, 3), 1000}}));

    // A recurring cost due in the last month gives it a point after all.
    car.AddRecurring(D(2024, 3, 1), D(2024, 3, 1), 1, 700);
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyCost)),
              (Points{{Month(2024, 1), 0}, {Month(2024, 2), 2000}, {Month(2024, 3), 700}}));
}

TEST_F(ChartSeriesTest, MonthlyCostBooksWhatAmountInMonthBooks) {
    // A log of several years with gaps, and recurring costs of every awkward kind: the
    // chart's monthly sums must equal entry costs plus AmountInMonth of each cost.
    CDate day = D(2021, 1, 3);
    uint32_t odometer = 100000;
    for (int i = 0; i < 150; ++i) {
        car.Add(day, odometer, i % 3 == 0 ? 40000 : 0, uint32_t(1000 + i));
        day = day.AddDays(i % 17 == 0 ? 75 : 9); // sometimes a month or two without entries
        odometer += 4000;
    }
    const CDate lastDay = car.store->LastEntryDate();
    car.AddRecurring(D(2021, 1, 31), lastDay, 1, 1100);
    car.AddRecurring(D(2020, 11, 30), D(2023, 6, 30), 3, 2200);
    car.AddRecurring(D(2021, 2, 29 - 1), D(2030, 1, 1), 12, 3300);
    car.AddRecurring(D(2022, 5, 5), D(2024, 5, 5), 0, 4400);
    car.AddRecurring(D(2022, 7, 7), D(2024, 5, 5), -2, 5500);
    car.AddRecurring(D(2023, 1, 1), D(2022, 1, 1), 1, 6600);
    car.AddRecurring(D(2019, 1, 31), D(2019, 12, 31), 1, 7700);
    car.AddRecurring(D(2021, 3, 31), D(2040, 1, 1), 1300, 8800);
    car.AddRecurring(D(2021, 4, 1), D(2025, 8, 31), 2, 9900);
    car.AddRecurring(D(2021, 5, 10), D(2023, 5, 10), 12, 1234);
    car.AddRecurring(D(2022, 1, 20), D(2022, 1, 20), 1, 4321);

    // Reference: the rule as written, month by month.
    Points expected;
    CLogEntry e;
    ASSERT_TRUE(car.store->FirstEntry(e));
    CDate previous = e.Date();
    uint32_t sum = 0;
    const auto close = [&](bool last) {
        uint32_t t = sum;
        for (int i = 0; i < car.store->RecurringCostCount(); ++i)
            t += car.store->RecurringCostAt(i)->AmountInMonth(previous);
        if (!last || t != 0)
            expected.emplace_back(Month(previous.Year(), previous.Month()), t);
        sum = 0;
    };
    do {
        if (e.Date().Month() != previous.Month() || e.Date().Year() != previous.Year())
            close(false);
        sum += e.Cost();
        previous = e.Date();
    } while (car.store->NextEntry(e));
    close(true);

    EXPECT_EQ(XY(Fill(CChartData::kMonthlyCost)), expected);
}

TEST_F(ChartSeriesTest, CostChartsEndWhateverDatesARecurringCostHolds) {
    car.Add(D(2006, 1, 10), 1000, 40000, 5000);
    car.Add(D(2006, 2, 10), 2000, 40000, 6000);
    const CDate calendarEnd = CDate::FromDays(std::numeric_limits<int32_t>::max());
    car.AddRecurring(UnpackPalmDate(0), D(2030, 1, 1), 1, 100);
    car.AddRecurring(D(2006, 1, 1), CDate::Invalid(), 1, 100);
    car.AddRecurring(calendarEnd.AddDays(-5), calendarEnd, 1, 100);
    EXPECT_EQ(XY(Fill(CChartData::kMonthlyCost)), (Points{{Month(2006, 1), 5000}, {Month(2006, 2), 6000}}));
    EXPECT_EQ(SlicesOf(Fill(CChartData::kCostPerCategory)), (Slices{{"Fuel", 11000}, {"Maintenance", 0}}));
}

TEST_F(ChartSeriesTest, MileagePerCategory) {
    car.Add(D(2024, 1, 1), 10000, 0, 0, TestCar::kFull, "X");
    car.Add(D(2024, 1, 2), 11000, 0, 0, TestCar::kFull, "A");
    car.Add(D(2024, 1, 3), 12500, 0, 0, TestCar::kFull, "B");
    // A reading that goes back adds nothing, but the next distance counts from it.
    car.Add(D(2024, 1, 4), 12000, 0, 0, TestCar::kFull, "A");
    car.Add(D(2024, 1, 5), 12200, 0, 0, TestCar::kFull, "A");
    Fill(CChartData::kMileagePerCategory);
    // The first entry's category gets nothing from it.
    EXPECT_EQ(SlicesOf(data), (Slices{{"B", 1500}, {"A", 1200}}));
    EXPECT_EQ(data.YUnitText(), "km");
}

TEST_F(ChartSeriesTest, CostPerCategory) {
    car.Add(D(2024, 1, 1), 10000, 0, 2000, TestCar::kFull, "Fuel");
    car.Add(D(2024, 2, 1), 11000, 30000, 4500, TestCar::kFull, "fuel");
    car.Add(D(2024, 3, 1), 12000, 30000, 4000, TestCar::kFull, "Fuel");
    car.Add(D(2024, 3, 2), 12000, 0, 1000, TestCar::kFull, "");
    car.Add(D(2024, 3, 3), 12000, 0, 0, TestCar::kFull, "Nothing");
    // A refund lowers what the car cost; drawn as a slice it would raise it.
    car.Add(D(2024, 3, 4), 12000, 0, 700, TestCar::kCredit, "Fuel");
    car.Add(D(2024, 3, 5), 12000, 0, 250, TestCar::kCredit, "Refund only");
    // Due 1 February and 1 March inside the log's span; the tax is due after it.
    car.AddRecurring(D(2024, 2, 1), D(2024, 12, 31), 1, 2500, "fuel");
    car.AddRecurring(D(2025, 1, 1), D(2025, 12, 31), 12, 30000, "Tax");
    Fill(CChartData::kCostPerCategory);
    // Names are compared exactly; the empty name is a category; an entry without cost
    // adds no slice, a recurring cost always does.
    EXPECT_EQ(SlicesOf(data), (Slices{{"fuel", 9500}, {"Fuel", 6000}, {"", 1000}, {"Tax", 0}}));
    EXPECT_EQ(data.Total(), 16500u);
    EXPECT_EQ(data.YMin(), 0u);
    EXPECT_EQ(data.YMax(), 9500u);
    EXPECT_EQ(data.YText(9500, true), "95.00");
    EXPECT_EQ(data.YUnitText(), "EUR");
    EXPECT_EQ(data.CreditsLeftOut(), 950u) << "credits make no slice and shrink none";

    Fill(CChartData::kMileagePerCategory);
    EXPECT_EQ(data.CreditsLeftOut(), 0u) << "only the cost pie leaves anything out";
}

TEST_F(ChartSeriesTest, ASingleEntryGivesFewerThanTwoPoints) {
    car.Add(D(2024, 1, 10), 105000, 40000, 6000);
    // Booked in the entry's month and category: still one month, one slice.
    car.AddRecurring(D(2024, 1, 1), D(2024, 12, 31), 1, 5000, "Fuel");
    for (int type = 0; type < CChartData::kTypeCount; ++type)
        EXPECT_LT(Fill(type).PointCount(), 2) << type;
}

TEST_F(ChartSeriesTest, RefuelsWithoutAConsumptionGiveNoPoint) {
    // A partial refuel opens the log; the full refuel at the same odometer closes an interval
    // without distance. The missing refuel has no interval of its own.
    car.Add(D(2024, 1, 1), 100000, 20000, 0, TestCar::kPartial);
    car.Add(D(2024, 1, 1), 100000, 30000);
    car.Add(D(2024, 1, 10), 105000, 30000, 0, TestCar::kMissing);
    const CeOid last = car.Add(D(2024, 1, 20), 110000, 35000);
    for (const int type : {CChartData::kFuelEconomy, CChartData::kFuelConsumption}) {
        Fill(type);
        ASSERT_EQ(data.PointCount(), 1) << type;
        EXPECT_EQ(data.PointAt(0).reference, last) << type;
    }
}
