/*
 * Checks how CChartData keeps chart points as unsigned integers and turns them into ranges, an
 * order and texts. Adding a point or slice widens the stored ranges, RoundValueRange then changes
 * the y range in place, and the axis texts are made from that changed range. The chart type set
 * beforehand decides how many decimals a raw number implies and which form it is shown in. Unit
 * texts also need a car store, while dates and numbers do not.
 */
#include "charts/ChartData.h"

#include "common/ScopedLocale.h"
#include "common/TestCar.h"

#include <gtest/gtest.h>

TEST(ChartData, RoundValueRange) {
    struct Case {
        uint32_t ymin, ymax, roundedMin, roundedMax;
    };
    // The two ends are treated differently: the lower one is cut, the upper one is rounded half up
    // at each dropped digit. So 12345 goes 1235, 124, 12 and ends as 12000, which is below the
    // largest point; code that draws must expect values above YMax. Cutting takes 95 to 9 and then
    // to 0.
    const Case cases[] = {
        {1234, 5678, 1200, 5700},
        {1234, 5640, 1200, 5600},
        {55, 99, 55, 99},
        {0, 100, 0, 100},
        // Rounding one digit at a time: 995 -> 100 -> 10, so the range reaches 1000.
        {95, 995, 0, 1000},
        {7, 12345, 0, 12000},
        // Near 2^32 the rounded end would need 33 bits: it stays at the largest value.
        {UINT32_MAX, UINT32_MAX, 4200000000u, UINT32_MAX},
    };
    for (const Case& c : cases) {
        CChartData data;
        data.AddPoint(1, c.ymin, 0);
        data.AddPoint(2, c.ymax, 0);
        data.RoundValueRange();
        EXPECT_EQ(data.YMin(), c.roundedMin) << c.ymin << " " << c.ymax;
        EXPECT_EQ(data.YMax(), c.roundedMax) << c.ymin << " " << c.ymax;
    }
}

TEST(ChartData, PointsAndSlicesWidenTheirRanges) {
    CChartData data;
    // The first point sets both ends of both ranges. If it were compared with the initial zeros
    // instead, XMin would stay 0 and not become 50.
    data.AddPoint(50, 7, 11);
    EXPECT_EQ(data.XMin(), 50u);
    EXPECT_EQ(data.XMax(), 50u);
    EXPECT_EQ(data.YMin(), 7u);
    data.AddPoint(20, 9, 12);
    data.AddPoint(80, 3, 13);
    EXPECT_EQ(data.XMin(), 20u);
    EXPECT_EQ(data.XMax(), 80u);
    EXPECT_EQ(data.YMin(), 3u);
    EXPECT_EQ(data.YMax(), 9u);
    EXPECT_EQ(data.PointAt(1).reference, 12u);
    EXPECT_EQ(data.LabelAt(1), "") << "line points have no label";

    data.Clear();
    EXPECT_EQ(data.PointCount(), 0);
    EXPECT_EQ(data.XMax(), 0u);
    EXPECT_EQ(data.YMax(), 0u);

    // Adding after Clear must start the range afresh, or YMin would be 0 here instead of 200. A
    // slice stores its value as x as well as y, has reference 0, and its label is found by the
    // same index as its point. An index past the last slice gives an empty label.
    data.AddSlice("Fuel", 5000);
    data.AddSlice("Tax", 200);
    EXPECT_EQ(data.YMin(), 200u);
    EXPECT_EQ(data.YMax(), 5000u);
    EXPECT_EQ(data.XMin(), 0u) << "slices leave the x range alone";
    EXPECT_EQ(data.XMax(), 0u);
    EXPECT_EQ(data.PointAt(1).x, 200u);
    EXPECT_EQ(data.PointAt(1).reference, 0u);
    EXPECT_EQ(data.LabelAt(1), "Tax");
    EXPECT_EQ(data.LabelAt(2), "");
}

TEST(ChartData, SortSlicesLargestFirstWithTheirLabels) {
    CChartData data;
    const std::pair<const char*, uint32_t> slices[] = {{"a", 5}, {"b", 9}, {"c", 1}, {"d", 9},
                                                       {"e", 3}, {"f", 7}, {"g", 0}, {"h", 12}};
    for (const auto& [label, value] : slices)
        data.AddSlice(label, value);
    // The sort is not stable, and labels must move with their values. The gap-3 pass turns a b c d
    // e f g h into d h f a b c g e; the final pass with neighbours then gives the order expected
    // below.
    data.SortSlices();
    std::vector<uint32_t> values;
    QStringList labels;
    for (int i = 0; i < data.PointCount(); ++i) {
        values.push_back(data.PointAt(i).y);
        labels << data.LabelAt(i);
        EXPECT_EQ(data.PointAt(i).x, data.PointAt(i).y);
    }
    EXPECT_EQ(values, (std::vector<uint32_t>{12, 9, 9, 7, 5, 3, 1, 0}));
    // The gap-3 pass moves d in front of b; equal values keep that order afterwards.
    EXPECT_EQ(labels, (QStringList{"h", "d", "b", "f", "a", "e", "c", "g"}));
}

TEST(ChartData, TotalAndPie) {
    CChartData data;
    // Two slices of the largest 32-bit value need a 33-bit sum, so Total has to add in a wider
    // type.
    data.AddSlice("a", UINT32_MAX);
    data.AddSlice("b", UINT32_MAX);
    EXPECT_EQ(data.Total(), 2ull * UINT32_MAX) << "no wrap";
    for (int type = 0; type < 8; ++type) {
        data.SetChartType(type);
        EXPECT_EQ(data.IsPie(), type == 5 || type == 6) << type;
    }
}

TEST(ChartData, Texts) {
    TestCar car;
    CChartData data;
    struct Case {
        int type;
        // Raw integers whose implied decimals depend on the type: x 123456 is 12,345.6 km for
        // types 0 and 1, while y 133 is 13.3 for type 0, 773 is 7.73 for type 1 and 1249 is 1.249
        // for type 4, shown as 1.25 in both forms.
        uint32_t x, y;
        const char* xAxis;
        const char* xFull;
        const char* yAxis;
        const char* yFull;
        const char* xUnit;
        const char* yUnit;
    };
    // x of the monthly charts: 2024 * 12 + 2 is March 2024. x of the fuel price: day 60 of
    // 2024 is 29 February.
    const Case cases[] = {
        {0, 123456, 133, "12,346", "12,345.6", "13", "13.3", "km", "km/l"},
        {1, 123456, 773, "12,346", "12,345.6", "8", "7.73", "km", "l/100km"},
        {2, 24290, 123456, "3/2024", "3/2024", "1,235", "1,234.56", "", "EUR"},
        {3, 24288, 15005, "1/2024", "1/2024", "1,501", "1,500.5", "", "km"},
        {4, 2024 * 365 + 60, 1249, "2/29/2024", "2/29/2024", "1.25", "1.25", "", "EUR/l"},
        {5, 5, 123456, "", "", "1,235", "1,234.56", "", "EUR"},
        {6, 5, 15005, "", "", "1,501", "1,500.5", "", "km"},
        {7, 5, 15005, "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        data.SetChartType(c.type);
        data.SetCarStore(car.store.get());
        EXPECT_EQ(data.XText(c.x, false), c.xAxis) << c.type;
        EXPECT_EQ(data.XText(c.x, true), c.xFull) << c.type;
        EXPECT_EQ(data.YText(c.y, false), c.yAxis) << c.type;
        EXPECT_EQ(data.YText(c.y, true), c.yFull) << c.type;
        EXPECT_EQ(data.XUnitText(), c.xUnit) << c.type;
        EXPECT_EQ(data.YUnitText(), c.yUnit) << c.type;
        // Taking the store away must empty the unit text at once, so no text may be kept from the
        // calls above. The next pass sets the store again.
        data.SetCarStore(nullptr);
        EXPECT_EQ(data.YUnitText(), "") << "no store, no unit texts";
    }
}

TEST(ChartData, AxisEndsShowTheDigitsThatTellThemApart) {
    struct Case {
        uint32_t low, high;
        // decimals is how many digits of the raw number lie behind the point, and shown is how
        // many of them the short form prints, with -1 for all of them.
        int decimals, shown;
        int digits;
    };
    // The result is the smallest digit count, starting from shown, at which both ends round half
    // up to different texts. For 651 and 652 that means 7 and 7, then 6.5 and 6.5, then 6.51 and
    // 6.52, so 2. Equal ends can't be told apart and keep shown. In the last case, adding 5 to
    // 4294967294 before dividing would wrap in 32 bits.
    const Case cases[] = {
        {89, 92, 1, 0, 1},                   // 8.9 and 9.2 both round to 9
        {120, 130, 1, 0, 0},                 // 12 and 13
        {650, 660, 2, 0, 1},                 // 6.50 and 6.60: 7 twice, 6.5 and 6.6
        {651, 652, 2, 0, 2},                 // 6.51 and 6.52
        {649, 650, 2, 0, 0},                 // 6.49 and 6.50 round to 6 and 7
        {1249, 1251, 3, 2, 3},               // 1.249 and 1.251: 1.25 twice
        {1240, 1250, 3, 2, 2},               // 1.24 and 1.25
        {95, 95, 1, 0, 0},                   // one value: nothing to tell apart
        {0, 4, 1, 0, 1},                     // 0.0 and 0.4 both round to 0
        {0, 5, 1, 0, 0},                     // 0.5 rounds half up to 1
        {1234, 1234, 2, -1, -1},             // all digits asked for already
        {7, 8, 0, 0, 0},                     // no decimals to add
        {4294967290u, 4294967294u, 1, 0, 1}, // no overflow at the top of the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChartData::DistinctDigits(c.low, c.high, c.decimals, c.shown), c.digits)
            << c.low << " " << c.high << " " << c.decimals;
}

TEST(ChartData, AxisTextsOfTheRangeEnds) {
    CChartData data;
    data.SetChartType(CChartData::kFuelEconomy);
    data.AddPoint(1000, 89, 1);
    data.AddPoint(2000, 92, 2);
    // Must come before YAxisText, which compares the current YMin and YMax to choose its digits.
    // Both ends would read 9 here, so one decimal is added; YText looks at its own value alone and
    // still gives 9.
    data.RoundValueRange();
    EXPECT_EQ(data.YAxisText(data.YMin()), "8.9");
    EXPECT_EQ(data.YAxisText(data.YMax()), "9.2");
    EXPECT_EQ(data.YText(data.YMax(), false), "9") << "the legend's form stays as it was";

    data.Clear();
    data.SetChartType(CChartData::kFuelConsumption);
    data.AddPoint(1000, 712, 1);
    data.AddPoint(2000, 1288, 2);
    data.RoundValueRange(); // 710 and 1290
    // The ends already differ as whole numbers, so no decimal is added although the type has two.
    EXPECT_EQ(data.YAxisText(data.YMin()), "7");
    EXPECT_EQ(data.YAxisText(data.YMax()), "13");

    data.SetChartType(7);
    EXPECT_EQ(data.YAxisText(5), "");
}

TEST(ChartData, DayIndexDates) {
    CChartData data;
    data.SetChartType(CChartData::kFuelPrice);
    struct Case {
        uint32_t x;
        const char* text;
    };
    // With year * 365 + day, 2004 * 365 + 366 and 2005 * 365 + 1 are both 731826, so the two dates
    // can't be told apart. Likewise 2005 * 365 + 365 equals 2006 * 365; a plain division would
    // give year 2006 and day 0, which has to be turned back into the last day of 2005.
    const Case cases[] = {
        {CChartData::DayIndex(2005, 1), "1/1/2005"},
        // 31 December of a leap year has the index of 1 January of the next year.
        {CChartData::DayIndex(2004, 366), "1/1/2005"},
        {CChartData::DayIndex(2005, 365), "12/31/2005"},
        // A remainder of 0 is the day before 1 January.
        {2006u * 365, "12/31/2005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.XText(c.x, false), c.text) << c.x;
    // Set after the loop because the texts above are in the US form; the date is formatted in the
    // locale in force at the call.
    ScopedLocale german("de_DE");
    EXPECT_EQ(data.XText(CChartData::DayIndex(2005, 1), true), "01.01.2005");
}
