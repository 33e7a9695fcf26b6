// The chart canvas's arithmetic without a window: angles and sectors of the pie, its
// palette and colour test, mapping and edge values of line charts, the trend, the nearest
// point to a tap, layouts, the read-out box and the thinning of long polylines.
#include "charts/ChartGeometry.h"
#include "charts/ChartData.h"

#include <gtest/gtest.h>
#include <set>

TEST(ChartGeometry, Atan5CountsTheThresholdsReached) {
    const uint32_t thresholds[] = {87, 176, 267, 363, 466, 577, 700, 839, 999};
    for (int k = 0; k < 9; ++k) {
        // A ratio on a threshold reaches it; one below does not.
        EXPECT_EQ(CChartGeometry::Atan5(1000, thresholds[k]), 5 * (k + 1)) << thresholds[k];
        EXPECT_EQ(CChartGeometry::Atan5(1000, thresholds[k] - 1), 5 * k) << thresholds[k];
    }
    EXPECT_EQ(CChartGeometry::Atan5(1000, 1000), 45);
    EXPECT_EQ(CChartGeometry::Atan5(7, 0), 0);
    EXPECT_EQ(CChartGeometry::Atan5(0, 0), 90);
    // The ratio is taken after v * 1000, in integers: 363/1000 and 364/1000 differ, 1/3 is 333.
    EXPECT_EQ(CChartGeometry::Atan5(3, 1), 15);
    EXPECT_EQ(CChartGeometry::Atan5(100000, 36299), 15);
    EXPECT_EQ(CChartGeometry::Atan5(100000, 36300), 20);
    // No overflow for the largest offsets.
    EXPECT_EQ(CChartGeometry::Atan5(UINT32_MAX, UINT32_MAX), 45);
}

TEST(ChartGeometry, PieAngleRunsClockwiseOnTheScreen) {
    struct Case {
        int dx, dy, angle;
    };
    const Case cases[] = {
        {1, 0, 0},         {10, 10, 45},     {0, 1, 90},       {-10, 10, 135},   {-1, 0, 180},
        {-10, -10, 225},   {0, -1, 270},     {10, -10, 315},   {1000, 87, 5},    {1000, 86, 0},
        {87, 1000, 85},    {86, 1000, 90},   {-1000, 87, 175}, {-87, 1000, 95},  {-1000, -87, 185},
        {-87, -1000, 265}, {87, -1000, 275}, {1000, -87, 355}, {1000, -86, 360}, {100, 50, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChartGeometry::PieAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(ChartGeometry, SectorEndAngles) {
    struct Case {
        std::vector<uint32_t> values;
        std::vector<int> ends;
    };
    const Case cases[] = {
        {{50, 30, 20}, {180, 288, 360}},
        {{1, 1, 1}, {120, 240, 360}},
        // Slices after the total was reached get no sector.
        {{100, 0, 0}, {360}},
        {{0, 0}, {}},
        // Above ten million the running sum is scaled down before the multiplication.
        {{15000000, 5000000}, {270, 360}},
        {{3333333, 6666667, 9}, {119, 359, 360}},
        {{UINT32_MAX, UINT32_MAX}, {180, 360}},
    };
    for (const Case& c : cases) {
        CChartData data;
        data.SetChartType(CChartData::kCostPerCategory);
        for (const uint32_t v : c.values)
            data.AddSlice("x", v);
        EXPECT_EQ(CChartGeometry::SectorEndAngles(data), c.ends) << c.values.size() << " " << c.values[0];
    }
}

TEST(ChartGeometry, SectorIndex) {
    const std::vector<int> ends = {180, 288, 360};
    struct Case {
        int angle, sector;
    };
    for (const Case c : {Case{0, 0}, Case{179, 0}, Case{180, 1}, Case{287, 1}, Case{288, 2}, Case{360, 2}})
        EXPECT_EQ(CChartGeometry::SectorIndex(ends, c.angle), c.sector) << c.angle;
    EXPECT_EQ(CChartGeometry::SectorIndex({}, 90), 0);
    // A sector that already reaches 360 takes every later angle.
    EXPECT_EQ(CChartGeometry::SectorIndex({360, 360}, 360), 0);

    std::vector<int> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(i * 18);
    EXPECT_EQ(CChartGeometry::SectorIndex(twenty, 350), 15) << "positions from 15 on share the last colour";
    EXPECT_EQ(CChartGeometry::SectorIndex(twenty, 20), 1);
}

TEST(ChartGeometry, PaletteAndColourTest) {
    std::set<QRgb> masked;
    for (int i = 0; i < CChartGeometry::kPaletteSize; ++i) {
        const QRgb colour = CChartGeometry::PaletteColour(i);
        masked.insert(colour & CChartGeometry::kColourMask);
        EXPECT_EQ(CChartGeometry::SliceOfColour(colour, 16), i);
        // The low three bits of each channel are not looked at.
        EXPECT_EQ(CChartGeometry::SliceOfColour(colour ^ 0x070707, 16), i);
    }
    EXPECT_EQ(masked.size(), 16u) << "every entry must be told apart by the tap";
    EXPECT_EQ(masked.count(0xFFFFFF & CChartGeometry::kColourMask), 0u) << "white is the background";
    EXPECT_EQ(masked.count(0), 0u) << "black is the text";

    EXPECT_EQ(CChartGeometry::PaletteColour(1), qRgb(255, 0, 0));
    EXPECT_EQ(CChartGeometry::PaletteColour(12), qRgb(119, 0, 255));
    EXPECT_EQ(CChartGeometry::PaletteColour(15), qRgb(0, 255, 119));
    EXPECT_EQ(CChartGeometry::PaletteColour(19), CChartGeometry::PaletteColour(15));

    EXPECT_EQ(CChartGeometry::SliceOfColour(qRgb(255, 255, 255), 16), -1);
    EXPECT_EQ(CChartGeometry::SliceOfColour(CChartGeometry::PaletteColour(3), 3), -1) << "only real slices";
    EXPECT_EQ(CChartGeometry::SliceOfColour(CChartGeometry::PaletteColour(15), 20), 15);
}

TEST(ChartGeometry, MapPointClampsAndScales) {
    CChartData data;
    data.AddPoint(1000, 200, 0);
    data.AddPoint(3000, 800, 0);
    struct Case {
        uint32_t x, y;
        QPoint expected;
    };
    const Case cases[] = {
        {1000, 200, {0, 0}},     {3000, 800, {200, 100}},
        {2000, 500, {100, 50}},  {1999, 201, {99, 0}}, // truncating
        {5000, 900, {200, 100}},                       // above the ranges: at the top and right edges
        {0, 0, {0, 0}},                                // below them: at the bottom and left
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChartGeometry::MapPoint(data, c.x, c.y, 200, 100), c.expected) << c.x << "," << c.y;

    CChartData flat;
    flat.AddPoint(5, 7, 0);
    flat.AddPoint(5, 7, 0);
    EXPECT_EQ(CChartGeometry::MapPoint(flat, 5, 7, 200, 100), QPoint(0, 0));

    CChartData wide;
    wide.AddPoint(0, 0, 0);
    wide.AddPoint(UINT32_MAX, UINT32_MAX, 0);
    EXPECT_EQ(CChartGeometry::MapPoint(wide, UINT32_MAX, UINT32_MAX / 2, 4800, 1280), QPoint(4800, 639));
}

TEST(ChartGeometry, XValueAtTheEdgesOfTheVisiblePart) {
    CChartData data;
    data.AddPoint(1000, 1, 0);
    data.AddPoint(2000, 2, 0);
    EXPECT_EQ(CChartGeometry::XValueAt(data, 0, 400), 1000u);
    EXPECT_EQ(CChartGeometry::XValueAt(data, 100, 400), 1250u);
    EXPECT_EQ(CChartGeometry::XValueAt(data, 399, 400), 1997u);
    EXPECT_EQ(CChartGeometry::XValueAt(data, 400, 400), 2000u);
    EXPECT_EQ(CChartGeometry::XValueAt(data, 404, 400), 2000u) << "never past the end of the axis";
    EXPECT_EQ(CChartGeometry::XValueAt(data, 10, 0), 1000u);
}

TEST(ChartGeometry, TrendIsAnExponentialSmoothing) {
    EXPECT_EQ(CChartGeometry::TrendHeights({100, 0, 0, 0}), (std::vector<int>{100, 90, 81, 72}));
    EXPECT_EQ(CChartGeometry::TrendHeights({0, 100, 100}), (std::vector<int>{0, 10, 19}));
    EXPECT_EQ(CChartGeometry::TrendHeights({50, 50, 50}), (std::vector<int>{50, 50, 50}));
    EXPECT_TRUE(CChartGeometry::TrendHeights({}).empty());
    // Heights of a tall dense screen, many points: no overflow on the way.
    std::vector<int> tall(100000, 2560);
    EXPECT_EQ(CChartGeometry::TrendHeights(tall).back(), 2560);
}

TEST(ChartGeometry, NearestPoint) {
    const std::vector<QPoint> points = {{10, 100}, {50, 20}, {90, 100}, {50, 20}};
    EXPECT_EQ(CChartGeometry::NearestPoint(points, {12, 98}), 0);
    EXPECT_EQ(CChartGeometry::NearestPoint(points, {5000, -3000}), 1) << "however far away";
    EXPECT_EQ(CChartGeometry::NearestPoint(points, {50, 20}), 1) << "the first of two equal points";
    EXPECT_EQ(CChartGeometry::NearestPoint(points, {50, 100}), 0) << "a tie goes to the first";
    EXPECT_EQ(CChartGeometry::NearestPoint({}, {0, 0}), -1);
}

TEST(ChartGeometry, PlotAndPieLayouts) {
    EXPECT_EQ(CChartGeometry::PlotFor({-100, 0, 380, 300}, 13, 1), (ChartBox{-95, 0, 380, 282}));
    EXPECT_EQ(CChartGeometry::PlotFor({0, 0, 480, 600}, 26, 2), (ChartBox{10, 0, 480, 564}));

    // Higher than wide: the disc at the top, the legend below.
    auto high = CChartGeometry::PieFor({0, 0, 240, 300}, 4);
    EXPECT_EQ(high.radius, 80);
    EXPECT_EQ(high.centre, QPoint(120, 80));
    EXPECT_EQ(high.legend, QPoint(4, 164));
    // Wider than high: the disc at the left, the legend beside it.
    auto wide = CChartGeometry::PieFor({-30, 0, 450, 300}, 4);
    EXPECT_EQ(wide.radius, 100);
    EXPECT_EQ(wide.centre, QPoint(70, 150));
    EXPECT_EQ(wide.legend, QPoint(174, 4));
}

TEST(ChartGeometry, ReadoutBoxPlacement) {
    const QSize client(240, 320);
    struct Case {
        const char* what;
        QPoint anchor;
        int width, unit;
        ChartBox box;
    };
    const Case cases[] = {
        {"upper half: below the point", {20, 40}, 50, 1, {17, 43, 73, 69}},
        {"lower half: above the point", {20, 300}, 50, 1, {17, 271, 73, 297}},
        {"the middle counts as lower", {20, 160}, 50, 1, {17, 131, 73, 157}},
        {"past the right edge: shifted left", {220, 40}, 50, 1, {184, 43, 240, 69}},
        {"dense screen: offsets doubled", {20, 40}, 50, 2, {14, 46, 76, 78}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChartGeometry::ReadoutBox(c.anchor, c.width, 10, 10, client, c.unit), c.box) << c.what;
    // Taller than the room below: shifted up to end at the bottom.
    EXPECT_EQ(CChartGeometry::ReadoutBox({20, 150}, 50, 100, 100, client, 1), (ChartBox{17, 114, 73, 320}));
}

TEST(ChartGeometry, CircleWalkVisitsEveryOctant) {
    for (const int r : {1, 2, 7, 80, 213}) {
        int visits = 0;
        std::set<std::pair<int, int>> offsets;
        CChartGeometry::CircleWalk(r, [&](int dx, int dy) {
            ++visits;
            offsets.insert({dx, dy});
            // Every offset stays within a pixel of the circle.
            const int d2 = dx * dx + dy * dy;
            EXPECT_LE(d2, r * r + 2 * r) << r;
            EXPECT_GE(d2, (r - 1) * (r - 1)) << r;
        });
        EXPECT_EQ(visits % 8, 0);
        EXPECT_GT(visits, 0);
        // Symmetric in all eight ways.
        for (const auto& [dx, dy] : offsets) {
            EXPECT_EQ(offsets.count({-dx, dy}), 1u);
            EXPECT_EQ(offsets.count({dy, dx}), 1u);
        }
    }
    int none = 0;
    CChartGeometry::CircleWalk(0, [&](int, int) { ++none; });
    EXPECT_EQ(none, 0);
}

TEST(ChartGeometry, ThinPolylineKeepsWhatShows) {
    // A column of points becomes first, lowest, highest, last.
    const std::vector<QPoint> column = {{5, 50}, {10, 40}, {10, 90}, {10, 10}, {10, 60}, {20, 30}};
    EXPECT_EQ(CChartGeometry::ThinPolyline(column, 0, 100),
              (std::vector<QPoint>{{5, 50}, {10, 40}, {10, 10}, {10, 90}, {10, 60}, {20, 30}}));
    // Runs beyond an edge keep their ends only; the segments into the window stay.
    const std::vector<QPoint> scrolled = {{-50, 1}, {-40, 9}, {-30, 2}, {-20, 8},
                                          {30, 5},  {150, 4}, {160, 6}, {170, 3}};
    EXPECT_EQ(CChartGeometry::ThinPolyline(scrolled, 0, 100),
              (std::vector<QPoint>{{-50, 1}, {-20, 8}, {30, 5}, {150, 4}, {170, 3}}));
    // A dense line shrinks to a few points per column.
    std::vector<QPoint> dense;
    for (int i = 0; i < 100000; ++i)
        dense.emplace_back(i / 200, (i * 7919) % 300);
    EXPECT_LE(CChartGeometry::ThinPolyline(dense, 0, 480).size(), 4u * 500);
    EXPECT_TRUE(CChartGeometry::ThinPolyline({}, 0, 10).empty());
}
