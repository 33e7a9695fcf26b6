// CChartCanvas and CChartPainter on the offscreen platform: every chart type of a fixed car
// rendered and checked by what its pixels can show (slice colours, the trend colour, "No
// data", a disc without holes), taps on line charts and pies with their read-out boxes,
// zoom and scrolling. ChartCanvasDense runs again with QT_SCALE_FACTOR=2 (see
// tests/CMakeLists.txt) for a high-density screen.
#include "UiTestSupport.h"

#include "charts/dialogs/ChartCanvas.h"
#include "charts/ChartGeometry.h"
#include "charts/ChartPainter.h"
#include "charts/ChartSeries.h"

#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <map>

namespace {

int CountColour(const QImage& image, QRgb colour, const QRect& area = QRect()) {
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// Pixels of the disc's inside, a pixel in from its rim, that show the background.
int HolesInDisc(const QImage& image, const CChartGeometry::PieLayout& pie, QRgb background) {
    const int r = pie.radius - 1;
    int holes = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r &&
                (image.pixel(pie.centre + QPoint(dx, dy)) & 0xFFFFFF) == (background & 0xFFFFFF))
                ++holes;
    return holes;
}

ChartView ViewOf(QSize client, int unit = 1) {
    ChartView view;
    view.client = client;
    view.unit = unit;
    view.font = QFont();
    view.font.setPixelSize(QFontInfo(QFont()).pixelSize() * unit);
    view.colours = ChartColours::FromPalette(QPalette());
    return view;
}

class ChartCanvasTest : public StoreFixture {
protected:
    std::unique_ptr<CChartCanvas> canvas;

    void SetUp() override {
        StoreFixture::SetUp();
        canvas = std::make_unique<CChartCanvas>();
        canvas->resize(240, 320);
        canvas->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        canvas.reset();
        StoreFixture::TearDown();
    }

    // Kilometres, litres, consumption, "EUR"; refuels every month of 2023 and 2024, some
    // maintenance and tolls between them.
    void AddFixedCar() {
        EXPECT_TRUE(store->OpenCar("Fixed"));
        const bool yes = true;
        EXPECT_TRUE(store->SetUnits(&yes, &yes, &yes));
        EXPECT_TRUE(store->SetCurrency("EUR"));
        uint32_t odometer = 200000;
        Add(D(2023, 1, 5), odometer, 40000, 7000);
        for (int month = 1; month < 24; ++month) {
            odometer += 5000 + uint32_t(month % 4) * 700;
            const uint32_t fuel = 36000 + uint32_t(month % 5) * 2000;
            const int year = 2023 + month / 12;
            Add(D(year, month % 12 + 1, 5), odometer, fuel, fuel * 18 / 100);
            if (month % 6 == 2)
                Add(D(year, month % 12 + 1, 20), odometer + 2000, 0, 25000, "Maintenance");
            if (month % 4 == 1)
                Add(D(year, month % 12 + 1, 25), odometer + 3500, 0, 1250, "Tolls");
        }
    }

    void Show(int type) {
        FillSeries(*store, type, canvas->Data());
        canvas->Repaint();
    }
    QRgb Background() const { return canvas->palette().color(QPalette::Base).rgb(); }
    QRgb Text() const { return canvas->palette().color(QPalette::Text).rgb(); }
    QRgb Axis() const { return canvas->palette().color(QPalette::Highlight).rgb(); }
    void Tap(QPoint p) { QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, p); }
};

TEST_F(ChartCanvasTest, LineChartsShowAxesDataAndTrend) {
    AddFixedCar();
    for (const int type : {0, 1, 2, 3, 4}) {
        Show(type);
        const QImage image = canvas->ChartImage();
        ASSERT_EQ(image.size(), QSize(240, 320)) << type;
        ASSERT_GE(canvas->Data().PointCount(), 2) << type;
        EXPECT_GT(CountColour(image, CChartGeometry::kTrendColour), 100) << type;
        EXPECT_GT(CountColour(image, Axis()), 400) << type;
        EXPECT_GT(CountColour(image, Text()), 100) << type;
        for (int i = 0; i < CChartGeometry::kPaletteSize; ++i)
            EXPECT_EQ(CountColour(image, CChartGeometry::PaletteColour(i)), 0) << type << " " << i;
        const ChartBox plot = canvas->PlotRect();
        EXPECT_EQ(plot.left, 5) << type;
        EXPECT_EQ(plot.top, 0) << type;
        EXPECT_EQ(plot.right, 240) << type;
        EXPECT_EQ(plot.bottom, 320 - 5 - QFontMetrics(canvas->CurrentView().font).height()) << type;
    }
}

TEST_F(ChartCanvasTest, PiesShowTheirSliceColoursWithoutHoles) {
    AddFixedCar();
    for (const int type : {5, 6}) {
        Show(type);
        const QImage image = canvas->ChartImage();
        const int slices = canvas->Data().PointCount();
        ASSERT_EQ(slices, 3) << type;
        const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 240, 320}, 0);
        const QRect disc(pie.centre.x() - pie.radius, pie.centre.y() - pie.radius, 2 * pie.radius,
                         2 * pie.radius);
        for (int i = 0; i < CChartGeometry::kPaletteSize; ++i) {
            const int inDisc = CountColour(image, CChartGeometry::PaletteColour(i), disc);
            if (i < slices)
                EXPECT_GT(inDisc, 50) << type << " slice " << i;
            else
                EXPECT_EQ(inDisc, 0) << type << " palette " << i;
        }
        EXPECT_EQ(HolesInDisc(image, pie, Background()), 0) << type;
        EXPECT_EQ(CountColour(image, CChartGeometry::kTrendColour), 0) << type;
        EXPECT_EQ(canvas->PlotRect(), (ChartBox{0, 0, 240, 320})) << type;
    }
}

TEST(ChartPainter, DiscHasNoHolesAtAnySize) {
    CChartData data;
    data.SetChartType(CChartData::kCostPerCategory);
    for (const uint32_t v : {500u, 250u, 125u, 60u, 40u, 25u})
        data.AddSlice("x", v);
    std::vector<int> radii;
    for (int r = 1; r <= 120; ++r)
        radii.push_back(r);
    for (const int r : {150, 213, 256, 427})
        radii.push_back(r);
    for (const int r : radii) {
        const QSize client(3 * r + 2, 3 * r + 2);
        const QImage image = CChartPainter::Render(data, ViewOf(client));
        const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, client.width(), client.height()}, 0);
        ASSERT_EQ(pie.radius, r);
        EXPECT_EQ(HolesInDisc(image, pie, qRgb(255, 255, 255)), 0) << "radius " << r;
    }
}

TEST_F(ChartCanvasTest, NoDataBelowTwoPoints) {
    auto expectNoData = [&](const std::string& what) {
        const QImage image = canvas->ChartImage();
        EXPECT_EQ(CountColour(image, CChartGeometry::kTrendColour), 0) << what;
        EXPECT_EQ(CountColour(image, Axis()), 0) << what;
        for (int i = 0; i < CChartGeometry::kPaletteSize; ++i)
            EXPECT_EQ(CountColour(image, CChartGeometry::PaletteColour(i)), 0) << what;
        // The text sits in the middle and nowhere else.
        const int h = QFontMetrics(canvas->CurrentView().font).height();
        const QRect middle(0, (320 - h) / 2, 240, h);
        const int inked = image.width() * image.height() - CountColour(image, Background());
        EXPECT_GT(inked, 20) << what;
        EXPECT_EQ(inked, middle.width() * middle.height() - CountColour(image, Background(), middle)) << what;
        EXPECT_EQ(canvas->PlotRect(), ChartBox()) << what;
        // Taps find nothing to name.
        Tap(QPoint(120, 160));
        EXPECT_FALSE(canvas->IsReadoutShown()) << what;
    };
    EXPECT_TRUE(store->OpenCar("Empty"));
    for (int type = 0; type < CChartData::kTypeCount; ++type) {
        Show(type);
        expectNoData("no entries, type " + std::to_string(type));
    }
    // One category only: the pie would be a single colour.
    Add(D(2024, 1, 1), 10000, 30000, 5000);
    Add(D(2024, 2, 1), 15000, 30000, 5000);
    Add(D(2024, 3, 1), 20000, 30000, 5000);
    for (const int type : {5, 6}) {
        Show(type);
        expectNoData("single category, type " + std::to_string(type));
    }
    // A type outside the menu fills nothing.
    Show(9);
    expectNoData("type 9");
}

TEST_F(ChartCanvasTest, PieOfZerosShowsTheLegendButNoDisc) {
    CChartData& data = canvas->Data();
    data.SetChartType(CChartData::kMileagePerCategory);
    data.AddSlice("A", 0);
    data.AddSlice("B", 0);
    canvas->Repaint();
    const QImage image = canvas->ChartImage();
    const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 240, 320}, 0);
    EXPECT_EQ(image.pixel(pie.centre) & 0xFFFFFF, Background() & 0xFFFFFF);
    EXPECT_GT(CountColour(image, CChartGeometry::PaletteColour(0)), 0) << "the legend's swatch";
    EXPECT_GT(CountColour(image, CChartGeometry::PaletteColour(1)), 0) << "the legend's swatch";
    EXPECT_EQ(CChartPainter::LegendText(data, 0), "A 0  (0.0%)") << "no store: no unit; no total: no share";
}

TEST(ChartPainter, ACostPieSaysWhatCreditsItLeftOut) {
    TempStore temp;
    ASSERT_TRUE(temp.store->OpenCar("Pie"));
    ASSERT_TRUE(temp.store->SetCurrency("EUR"));
    CChartData data;
    data.SetCarStore(temp.store.get());
    data.SetChartType(CChartData::kCostPerCategory);
    data.AddSlice("Maintenance", 64000);
    data.AddSlice("Fuel", 30000);
    EXPECT_EQ(CChartPainter::LeftOutText(data), "") << "nothing left out, nothing said";
    const ChartView view = ViewOf(QSize(240, 320));
    const QImage without = CChartPainter::Render(data, view);

    data.SetCreditsLeftOut(4500);
    EXPECT_EQ(CChartPainter::LeftOutText(data), "Credits of 45.00 EUR are not counted as costs.");
    const QImage with = CChartPainter::Render(data, view);
    // The line stands under the two slices' lines; the disc and their lines stay as they were.
    const QFontMetrics metrics(view.font);
    const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 240, 320}, metrics.horizontalAdvance(' '));
    const int lineStep = metrics.horizontalAdvance(' ') + metrics.height();
    const int noteTop = pie.legend.y() + 2 * lineStep;
    int changedAbove = 0;
    int changedBelow = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ++(y < noteTop ? changedAbove : changedBelow);
    EXPECT_EQ(changedAbove, 0);
    EXPECT_GT(changedBelow, 0);

    data.SetChartType(CChartData::kMileagePerCategory);
    data.Clear();
    EXPECT_EQ(CChartPainter::LeftOutText(data), "") << "cleared with the slices";
}

TEST_F(ChartCanvasTest, TapOnALineChartNamesTheNearestPoint) {
    EXPECT_TRUE(store->OpenCar("Economy"));
    const bool yes = true, no = false;
    EXPECT_TRUE(store->SetUnits(&yes, &yes, &no));
    canvas->SetCarStore(store.get());
    CChartData& data = canvas->Data();
    data.SetChartType(CChartData::kFuelEconomy);
    data.AddPoint(1000, 100, 0); // top left
    data.AddPoint(2000, 0, 0);   // bottom middle
    data.AddPoint(3000, 0, 0);   // bottom right
    canvas->Repaint();
    const ChartBox plot = canvas->PlotRect();

    // Below the x axis is outside the plot: nothing.
    Tap(QPoint(120, plot.bottom + 2));
    EXPECT_FALSE(canvas->IsReadoutShown());

    // The top right corner is far from every point; the first one is the nearest.
    Tap(QPoint(plot.right - 2, plot.top + 2));
    ASSERT_TRUE(canvas->IsReadoutShown());
    EXPECT_EQ(canvas->Readout().anchor, QPoint(plot.left, plot.top));
    EXPECT_EQ(canvas->Readout().line1, "100.0 km");
    EXPECT_EQ(canvas->Readout().line2, "10.0 km/l");
    EXPECT_TRUE(canvas->IsReadoutTimerRunning());
    // In the upper half the box hangs below the point.
    EXPECT_GT(canvas->Readout().box.top, plot.top);

    // The box and the dot are on the window; the chart image stays clean.
    const QImage shown = canvas->viewport()->grab().toImage();
    const ChartBox& b = canvas->Readout().box;
    EXPECT_EQ(shown.pixel(b.left + 2, b.bottom - 2) & 0xFFFFFF,
              canvas->palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(plot.left + 1, plot.top + 1) & 0xFFFFFF, Text() & 0xFFFFFF);
    EXPECT_NE(canvas->ChartImage().pixel(b.left + 2, b.bottom - 2) & 0xFFFFFF,
              canvas->palette().color(QPalette::Button).rgb() & 0xFFFFFF);

    // A second tap replaces the box; the lower half puts it above the point.
    Tap(QPoint(plot.right - 3, plot.bottom - 3));
    ASSERT_TRUE(canvas->IsReadoutShown());
    EXPECT_EQ(canvas->Readout().line1, "300.0 km");
    EXPECT_LT(canvas->Readout().box.bottom, plot.bottom);
    EXPECT_EQ(canvas->Readout().box.right, 240) << "shifted left to stay in the window";
    EXPECT_TRUE(canvas->IsReadoutTimerRunning());

    // Time is up: the box goes and the timer stops.
    canvas->OnTimer(CChartCanvas::kReadoutTimer);
    EXPECT_FALSE(canvas->IsReadoutShown());
    EXPECT_FALSE(canvas->IsReadoutTimerRunning());

    // A repaint of the chart removes it as well.
    Tap(QPoint(100, 100));
    ASSERT_TRUE(canvas->IsReadoutShown());
    canvas->Repaint();
    EXPECT_FALSE(canvas->IsReadoutShown());
    EXPECT_FALSE(canvas->IsReadoutTimerRunning());
}

TEST_F(ChartCanvasTest, TapOnAPieNamesTheSliceByColour) {
    EXPECT_TRUE(store->OpenCar("Pie"));
    EXPECT_TRUE(store->SetCurrency("EUR"));
    canvas->SetCarStore(store.get());
    CChartData& data = canvas->Data();
    data.SetChartType(CChartData::kCostPerCategory);
    data.AddSlice("Fuel", 60000);
    data.AddSlice("Tax", 30000);
    data.AddSlice("Oil", 10000);
    canvas->Repaint();
    canvas->ChartImage();
    const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 240, 320}, 0);
    const int r = pie.radius;

    struct Case {
        QPoint offset;
        const char* line1;
        const char* line2;
    };
    // Sectors end at 216, 324 and 360 degrees, clockwise from the right.
    const Case cases[] = {
        {{r / 2, r / 4}, "Fuel", "600 EUR (60.0%)"},
        {{-r / 4, -r / 2}, "Tax", "300 EUR (30.0%)"},
        {{r / 2, -r / 4}, "Oil", "100 EUR (10.0%)"},
    };
    for (const Case& c : cases) {
        Tap(pie.centre + c.offset);
        ASSERT_TRUE(canvas->IsReadoutShown()) << c.line1;
        EXPECT_EQ(canvas->Readout().line1, c.line1);
        EXPECT_EQ(canvas->Readout().line2, c.line2);
        EXPECT_FALSE(canvas->Readout().dot);
        canvas->OnTimer(CChartCanvas::kReadoutTimer);
    }
    // The empty corner and the legend's text match no slice.
    Tap(QPoint(236, 316));
    EXPECT_FALSE(canvas->IsReadoutShown());
    const int legendTextX = pie.legend.x() + 2 * QFontMetrics(canvas->CurrentView().font).height();
    for (int x = legendTextX; x < legendTextX + 30; x += 3)
        Tap(QPoint(x, pie.legend.y() + 5));
    EXPECT_FALSE(canvas->IsReadoutShown());
}

TEST_F(ChartCanvasTest, SlicesFromFifteenOnShareTheLastColour) {
    CChartData& data = canvas->Data();
    data.SetChartType(CChartData::kMileagePerCategory);
    for (int i = 0; i < 20; ++i)
        data.AddSlice(QString("C%1").arg(i), uint32_t(100 - i));
    canvas->Repaint();
    canvas->ChartImage();
    const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 240, 320}, 0);
    // Just above the right-pointing direction: the last sector.
    Tap(pie.centre + QPoint(pie.radius / 2, -2));
    ASSERT_TRUE(canvas->IsReadoutShown());
    EXPECT_EQ(canvas->Readout().line1, "C15");
}

TEST_F(ChartCanvasTest, ZoomStretchesAndScrolls) {
    AddFixedCar();
    Show(1);
    QScrollBar* bar = canvas->horizontalScrollBar();
    EXPECT_EQ(bar->maximum(), 0);
    canvas->SetZoom(3);
    QApplication::processEvents();
    EXPECT_EQ(canvas->GetZoom(), 3);
    const int width = canvas->viewport()->width();
    EXPECT_EQ(bar->maximum(), 2 * width);
    EXPECT_LT(canvas->viewport()->height(), 320) << "the scroll bar takes its height";
    EXPECT_EQ(canvas->PlotRect().Width(), 3 * width - 5);

    // Scrolled to the far right, the x axis ends at the window's right edge with its arrow.
    canvas->PageRight();
    canvas->PageRight();
    canvas->PageRight();
    EXPECT_EQ(bar->value(), bar->maximum());
    const QImage image = canvas->ChartImage();
    const int bottom = canvas->PlotRect().bottom;
    EXPECT_EQ(canvas->PlotRect().right, width);
    EXPECT_EQ(image.pixel(width - 10, bottom - 5) & 0xFFFFFF, Axis() & 0xFFFFFF) << "arrow head";

    // The edge labels describe the visible part: the right one names the end of the data.
    const ChartView view = canvas->CurrentView();
    const int w = canvas->PlotRect().Width();
    EXPECT_EQ(CChartGeometry::XValueAt(canvas->Data(), view.scroll + w / 3, w), canvas->Data().XMax());

    canvas->PageLeft();
    EXPECT_EQ(bar->value(), bar->maximum() - width);
    // Out of range zooms are kept within 1-10.
    canvas->SetZoom(0);
    EXPECT_EQ(canvas->GetZoom(), 1);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    canvas->SetZoom(11);
    EXPECT_EQ(canvas->GetZoom(), 10);
}

TEST(ChartPainter, ThinnedLinesDrawTheSamePixels) {
    // A long wiggly line drawn whole and thinned must give the same picture.
    std::vector<QPoint> line;
    for (int i = 0; i < 20000; ++i)
        line.emplace_back(-300 + i / 25, 150 + ((i * 7919) % 241) - 120 + (i / 400) % 7);
    const std::vector<QPoint> thin = CChartGeometry::ThinPolyline(line, -8, 248);
    ASSERT_LT(thin.size(), line.size() / 4);
    QImage whole(240, 300, QImage::Format_RGB32);
    QImage thinned(240, 300, QImage::Format_RGB32);
    for (QImage* image : {&whole, &thinned}) {
        image->fill(Qt::white);
        QPainter painter(image);
        painter.setPen(QPen(Qt::black, 1));
        const std::vector<QPoint>& points = image == &whole ? line : thin;
        painter.drawPolyline(points.data(), int(points.size()));
    }
    EXPECT_EQ(whole, thinned);
}

// A screen of two device pixels per pixel: the chart is drawn at full density, and the
// colour test still finds the slice under a tap.
class ChartCanvasDense : public ChartCanvasTest {
protected:
    void SetUp() override {
        ChartCanvasTest::SetUp();
        if (canvas->DeviceRatio() != 2)
            GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
    }
};

TEST_F(ChartCanvasDense, DrawsInDevicePixels) {
    AddFixedCar();
    Show(1);
    const QImage& image = canvas->ChartImage();
    EXPECT_EQ(image.size(), QSize(480, 640));
    EXPECT_EQ(canvas->PlotRect().left, 10) << "margins scale with the density";

    Show(5);
    const QImage& pieImage = canvas->ChartImage();
    const auto pie = CChartGeometry::PieFor(ChartBox{0, 0, 480, 640}, 0);
    EXPECT_EQ(pie.radius, 160);
    EXPECT_EQ(HolesInDisc(pieImage, pie, Background()), 0);
    // A tap in logical pixels on the first slice, just below the right-pointing direction.
    const QPoint logicalCentre = pie.centre / 2;
    Tap(logicalCentre + QPoint(40, 10));
    ASSERT_TRUE(canvas->IsReadoutShown());
    EXPECT_EQ(canvas->Readout().line1, canvas->Data().LabelAt(0));
    EXPECT_EQ(canvas->Readout().anchor, (logicalCentre + QPoint(40, 10)) * 2);
    canvas->OnTimer(CChartCanvas::kReadoutTimer);
    Tap(logicalCentre + QPoint(40, -3));
    ASSERT_TRUE(canvas->IsReadoutShown());
    EXPECT_EQ(canvas->Readout().line1, canvas->Data().LabelAt(canvas->Data().PointCount() - 1));
}

} // namespace
