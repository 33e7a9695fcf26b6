// Chart pictures as files: the PNG holds the trend's colour on the trend and each slice's colour
// where the geometry puts the slice; the SVG is a document Qt reads back, one path per series.
#include "exchange/ChartImageFile.h"
#include "charts/ChartData.h"
#include "charts/ChartGeometry.h"
#include "charts/ChartSeries.h"
#include "common/TestCar.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Nothing fills the car by itself: a test that needs entries calls AddCar first, and
// RefusedNamesAndFolders does without.
class ChartImageFileTest : public ::testing::Test, public TestCar {
protected:
    // Refuels whose consumption goes up and down, and costs of three categories.
    void AddCar() {
        const uint32_t fuels[] = {40000, 30000, 45000, 35000, 50000, 32000, 41000, 38000};
        uint32_t odometer = 100000;
        CDate date = D(2024, 1, 1);
        for (const uint32_t fuel : fuels) {
            // Both are raised before the entry is added, so the first refuel is at 105000 on 15
            // January and the eighth at 140000 on 22 April.
            odometer += 5000;
            date = date.AddDays(14);
            // The cost is 1.8 times the fuel, 40000 giving 72000. The fuels are multiples of ten,
            // so the division loses nothing.
            Add(date, odometer, fuel, fuel / 10 * 18);
        }
        // These two come after the last refuel and carry no fuel. The refuels cost 559800
        // together, so 60000 and 30000 are about 33 and 17 degrees of a full circle, both above
        // the 10 that the slice test asks for.
        Add(date.AddDays(1), odometer + 10, 0, 60000, kFull, QStringLiteral("Maintenance"));
        Add(date.AddDays(2), odometer + 20, 0, 30000, kFull, QStringLiteral("Parking"));
    }

    // Has to be applied to both sides of a comparison, so that bits outside the mask do not count.
    static QRgb Masked(QRgb colour) { return colour & CChartGeometry::kColourMask; }
};

TEST_F(ChartImageFileTest, PngHoldsTheTrendWhereTheGeometryPutsIt) {
    AddCar();
    CChartData data;
    FillSeries(*store, CChartData::kFuelConsumption, data);
    // The loop below leaves out the first and the last point, so four points or more guarantee at
    // least two to check.
    ASSERT_GT(data.PointCount(), 3);
    const ChartView view = CChartImageFile::PaperView(QSize(640, 480));
    const QString path = Path(QStringLiteral("trend.png"));
    QString error;
    ASSERT_TRUE(CChartImageFile::Write(data, view, path, &error)) << error.toStdString();
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(640, 480));

    // The plot depends on the height of the text, so it is worked out with the font of the same
    // view that drew the picture. Another font would move the expected pixels.
    const ChartBox plot =
        CChartGeometry::PlotFor(ChartBox{0, 0, 640, 480}, QFontMetrics(view.font).height(), 1);
    // TrendHeights works on heights above the bottom of the plot, while pixel rows count
    // downwards. With the bottom at row 450 a point in row 400 has height 50, and the loop below
    // turns the trend's height back into a row in the same way.
    std::vector<int> heights;
    for (const QPoint& p : CChartPainter::PointPixels(data, plot))
        heights.push_back(plot.bottom - p.y());
    const std::vector<int> trend = CChartGeometry::TrendHeights(heights);
    const std::vector<QPoint> points = CChartPainter::PointPixels(data, plot);
    // Only the inner points are checked. Written as i + 1 < size, the condition also holds up for
    // an empty list, where size() - 1 would wrap round to a huge unsigned number.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const QPoint at(points[i].x(), plot.bottom - trend[i]);
        // QImage::pixel returns the alpha in the top byte; only red, green and blue are compared.
        EXPECT_EQ(image.pixel(at) & 0xFFFFFF, CChartGeometry::kTrendColour & 0xFFFFFF) << "point " << i;
    }
    // A pixel near the top right corner.
    EXPECT_EQ(image.pixel(630, 5) & 0xFFFFFF, 0xFFFFFFu) << "paper white";
}

TEST_F(ChartImageFileTest, PngHoldsEachSliceWhereTheGeometryPutsIt) {
    AddCar();
    CChartData data;
    FillSeries(*store, CChartData::kCostPerCategory, data);
    ASSERT_EQ(data.PointCount(), 3);
    const ChartView view = CChartImageFile::PaperView(QSize(600, 400));
    // The picture is taken straight from memory here, without a file between.
    const QImage image = CChartImageFile::Image(data, view);
    // The layout depends on the width of a blank, so the font must be that of the view, as for the
    // plot above.
    const CChartGeometry::PieLayout pie = CChartGeometry::PieFor(
        ChartBox{0, 0, 600, 400}, QFontMetrics(view.font).horizontalAdvance(QLatin1Char(' ')));
    const std::vector<int> ends = CChartGeometry::SectorEndAngles(data);
    ASSERT_EQ(ends.size(), 3u);
    // The end angles are in degrees and run on from slice to slice, so each sector starts where
    // the one before it ended.
    int start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        // Halfway along the sector, halfway out; clockwise on the screen from the right.
        const double angle = (start + ends[i]) / 2.0 * M_PI / 180.0;
        // Rows grow downwards, so a positive sine moves down and the angle runs clockwise. For a
        // sector from 0 to 90 degrees and a radius of 100 the angle is 45 and the point lies 35
        // pixels right of the centre and 35 below it.
        const QPoint at = pie.centre + QPoint(int(std::lround(std::cos(angle) * pie.radius / 2)),
                                              int(std::lround(std::sin(angle) * pie.radius / 2)));
        EXPECT_EQ(Masked(image.pixel(at)), Masked(CChartGeometry::PaletteColour(int(i)))) << "slice " << i;
        start = ends[i];
        // With a radius of 100, ten degrees are about 9 pixels wide at half the radius, so
        // rounding to whole pixels still lands inside the slice.
        EXPECT_GT(ends[i] - (i ? ends[i - 1] : 0), 10) << "a slice wide enough to hit";
    }
}

// The <path> elements of an SVG document with their stroke or fill colours.
QStringList PathColours(const QByteArray& svg) {
    QStringList colours;
    QXmlStreamReader xml(svg);
    // The colour of the group opened last. The end of a group is not tracked, so a path gets the
    // right colour only as long as its own group is the latest one opened before it.
    QString groupColour;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        // QSvgGenerator puts the pen and brush on a group around what it draws.
        if (xml.name() == QLatin1String("g")) {
            const QString stroke = attributes.value(QLatin1String("stroke")).toString();
            const QString fill = attributes.value(QLatin1String("fill")).toString();
            // The stroke decides unless it is absent or "none"; then the fill does. A line has a
            // stroke and yields that, a slice filled without a pen yields its fill.
            groupColour = stroke != QLatin1String("none") && !stroke.isEmpty() ? stroke : fill;
        } else if (xml.name() == QLatin1String("path")) {
            // Lower case, because QColor::name(), which supplies the expected slice colours,
            // writes its hex digits that way.
            colours << groupColour.toLower();
        }
    }
    // A malformed document also ends the loop, since atEnd() is true after an error. Without this
    // check it would look like a short list of paths.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return colours;
}

TEST_F(ChartImageFileTest, SvgHoldsOnePathPerSeries) {
    AddCar();
    const ChartView view = CChartImageFile::PaperView(QSize(640, 480));
    struct Case {
        int type;
    };
    for (const Case c : {Case{CChartData::kFuelConsumption}, Case{CChartData::kMonthlyCost},
                         Case{CChartData::kCostPerCategory}, Case{CChartData::kMileagePerCategory}}) {
        CChartData data;
        FillSeries(*store, c.type, data);
        // The type is part of the name, so each chart has a file of its own.
        const QString path = Path(QStringLiteral("chart%1.svg").arg(c.type));
        QString error;
        ASSERT_TRUE(CChartImageFile::Write(data, view, path, &error)) << error.toStdString();
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid()) << c.type;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList colours = PathColours(file.readAll());
        if (data.IsPie()) {
            // A slice too small for a degree has no sector, on the screen as in the file.
            QStringList sectors;
            // Follows the same rule as the drawing: a slice whose end does not pass the previous
            // end is left out. Ends of 200, 200 and 360 give sectors for slices 0 and 2, and slice
            // 2 keeps palette colour 2, as the index counts the slices and not the sectors.
            int start = 0;
            const std::vector<int> ends = CChartGeometry::SectorEndAngles(data);
            for (size_t i = 0; i < ends.size(); ++i) {
                if (ends[i] > start)
                    sectors << QColor::fromRgb(CChartGeometry::PaletteColour(int(i))).name();
                start = std::max(start, ends[i]);
            }
            // With fewer than two sectors the comparison would say little about one path per
            // slice.
            EXPECT_GE(sectors.size(), 2) << c.type;
            EXPECT_EQ(colours, sectors) << c.type;
        } else {
            // Two paths, black and then green. The lists are compared whole, so a missing path, an
            // extra one or another order fails.
            EXPECT_EQ(colours, (QStringList{QStringLiteral("#000000"), QStringLiteral("#007f00")})) << c.type;
        }
    }
}

TEST_F(ChartImageFileTest, RefusedNamesAndFolders) {
    CChartData data;
    FillSeries(*store, CChartData::kFuelConsumption, data);
    const ChartView view = CChartImageFile::PaperView(QSize(100, 100));
    QString error;
    // The ending of the name chooses the format, and any other than the two must be refused with a
    // message that names them.
    EXPECT_FALSE(CChartImageFile::Write(data, view, Path(QStringLiteral("chart.bmp")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral(".png or .svg"))) << error.toStdString();
    // The folder does not exist. Both formats are tried, and each must report the failure with the
    // path in its message.
    for (const char* name : {"missing/chart.png", "missing/chart.svg"}) {
        // Otherwise the text of the earlier refusal could still be there when this one is checked.
        error.clear();
        EXPECT_FALSE(CChartImageFile::Write(data, view, Path(QString::fromUtf8(name)), &error)) << name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(name))) << error.toStdString();
    }
    // A default QSize is -1 by -1, so there is no picture to draw, although the name is a good
    // one.
    EXPECT_FALSE(CChartImageFile::Write(data, CChartImageFile::PaperView(QSize()),
                                        Path(QStringLiteral("e.png")), &error));
}

} // namespace
