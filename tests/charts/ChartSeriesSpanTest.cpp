// The series of a span, as the vehicle report draws them: entries outside the span count for
// nothing, neither as points nor as the distance or cost of a slice; recurring costs count for
// the days the span and the log share.
#include "charts/ChartData.h"
#include "charts/ChartSeries.h"
#include "common/TestCar.h"

#include <gtest/gtest.h>

namespace {

class ChartSeriesSpanTest : public ::testing::Test, public TestCar {
protected:
    void SetUp() override {
        Add(D(2024, 1, 10), 100000, 40000, 6000);
        Add(D(2024, 2, 10), 105000, 40000, 6100);
        Add(D(2024, 3, 10), 110000, 0, 20000, kFull, QStringLiteral("Maintenance"));
        Add(D(2024, 4, 10), 116000, 42000, 6300);
        Add(D(2024, 5, 10), 121000, 40000, 6400);
    }
};

TEST_F(ChartSeriesSpanTest, OnlyTheSpanCounts) {
    CChartData data;
    FillSeries(*store, CChartData::kMonthlyCost, data, D(2024, 2, 1), D(2024, 4, 30));
    ASSERT_EQ(data.PointCount(), 3);
    EXPECT_EQ(data.PointAt(0).x, CChartData::MonthIndex(2024, 2));
    EXPECT_EQ(data.PointAt(0).y, 6100u);
    EXPECT_EQ(data.PointAt(2).x, CChartData::MonthIndex(2024, 4));

    FillSeries(*store, CChartData::kMileagePerCategory, data, D(2024, 2, 1), D(2024, 4, 30));
    ASSERT_EQ(data.PointCount(), 2);
    // From the first entry of the span on: February's reading starts it.
    EXPECT_EQ(data.LabelAt(0), QStringLiteral("Fuel"));
    EXPECT_EQ(data.PointAt(0).y, 6000u);
    EXPECT_EQ(data.LabelAt(1), QStringLiteral("Maintenance"));
    EXPECT_EQ(data.PointAt(1).y, 5000u);

    FillSeries(*store, CChartData::kFuelConsumption, data, D(2024, 4, 1), D(2024, 5, 31));
    EXPECT_EQ(data.PointCount(), 2);
    FillSeries(*store, CChartData::kFuelConsumption, data);
    EXPECT_EQ(data.PointCount(), 3) << "without a span: the whole log";
}

TEST_F(ChartSeriesSpanTest, RecurringCostsOfTheSpanOnly) {
    AddRecurring(D(2024, 1, 1), D(2024, 12, 31), 1, 1000);
    CChartData data;
    FillSeries(*store, CChartData::kCostPerCategory, data, D(2024, 3, 1), D(2024, 12, 31));
    // March to the last entry in May: three due dates of the recurring cost.
    bool found = false;
    for (int i = 0; i < data.PointCount(); ++i) {
        if (data.LabelAt(i) == QStringLiteral("Maintenance")) {
            EXPECT_EQ(data.PointAt(i).y, 20000u + 3 * 1000u);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
