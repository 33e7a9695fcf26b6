#include "charts/ChartPainter.h"

#include "calc/FixedPoint.h"
#include "charts/ChartData.h"
#include "core/StringTable.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace {

// Segments further out than this beyond the window's edges cannot reach it with any pen.
constexpr int kClipMargin = 8;

void DrawTextAt(QPainter& painter, const QFontMetrics& metrics, int x, int y, const QString& text) {
    painter.drawText(x, y + metrics.ascent(), text);
}

// Every pixel of the one-pixel line from a to b, both ends included, in the order they come.
template <typename Plot> void WalkLine(QPoint a, QPoint b, Plot plot) {
    int x0 = a.x();
    int y0 = a.y();
    const int dx = std::abs(b.x() - x0);
    const int dy = -std::abs(b.y() - y0);
    const int sx = x0 < b.x() ? 1 : -1;
    const int sy = y0 < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == b.x() && y0 == b.y())
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// A polyline of the given width in pixels, drawn into a layer of 32-bit pixels of the window's
// size: each pixel of the one-pixel line is stamped width x width times. The painter would
// cost several times the series on a dense chart (every column of a long zigzag is a tall
// vertical run); the pixels are the same kind: a solid line with both ends included.
void RasterPolyline(QImage& layer, const std::vector<QPoint>& points, QRgb colour, int width,
                    const ChartView& view) {
    const int margin = kClipMargin * view.unit;
    const std::vector<QPoint> thin =
        CChartGeometry::ThinPolyline(points, -margin, view.client.width() + margin);
    auto* bits = reinterpret_cast<uint32_t*>(layer.bits());
    const qsizetype stride = layer.bytesPerLine() / 4;
    const int w = layer.width();
    const int h = layer.height();
    const uint32_t pixel = 0xFF000000u | colour;
    const int first = -(width / 2);
    auto plot = [&](int x, int y) {
        for (int dy = first; dy < first + width; ++dy) {
            const int py = y + dy;
            if (py < 0 || py >= h)
                continue;
            for (int dx = first; dx < first + width; ++dx) {
                const int px = x + dx;
                if (px >= 0 && px < w)
                    bits[py * stride + px] = pixel;
            }
        }
    };
    if (thin.size() == 1)
        plot(thin.front().x(), thin.front().y());
    for (size_t i = 1; i < thin.size(); ++i)
        WalkLine(thin[i - 1], thin[i], plot);
}

// A polyline as one path: a PDF or an SVG keeps it as one series, sharp at any size.
void StrokePolyline(QPainter& painter, const std::vector<QPoint>& points, const QColor& colour, int width) {
    if (points.empty())
        return;
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

// An axis from its origin to the tip of its arrow; along is the one-pixel step towards the tip
// (up or right). The arrow head's sides reach 10 units back and 5 to either side.
void DrawAxis(QPainter& painter, QPoint origin, QPoint tip, QPoint along, int u) {
    const QPoint across(-along.y(), along.x());
    painter.drawLine(origin, tip);
    painter.drawLine(tip, tip - 10 * u * along + 5 * u * across);
    painter.drawLine(tip, tip - 10 * u * along - 5 * u * across);
}

ChartBox DrawAxes(QPainter& painter, const CChartData& data, const ChartBox& r, const ChartView& view) {
    const QFontMetrics metrics(view.font);
    const int h = metrics.height();
    const int u = view.unit;
    const ChartBox plot = CChartGeometry::PlotFor(r, h, u);
    const int left = plot.left;
    const int top = plot.top;
    const int right = plot.right;
    const int bottom = plot.bottom;

    painter.setPen(QPen(view.colours.axis, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawAxis(painter, QPoint(left, bottom), QPoint(left, top), QPoint(0, -1), u);
    DrawAxis(painter, QPoint(left, bottom), QPoint(right, bottom), QPoint(1, 0), u);

    painter.setPen(view.colours.text);
    // The x labels describe the visible part and stay in place while the chart scrolls.
    const int w = plot.Width();
    const int visible = w / std::max(view.zoom, 1);
    const uint32_t xl = CChartGeometry::XValueAt(data, view.scroll, w);
    const uint32_t xr = CChartGeometry::XValueAt(data, view.scroll + visible, w);
    const int labelTop = bottom + 5 * u;
    painter.fillRect(QRect(0, labelTop, std::max(visible, 0), h), view.colours.background);
    const QString leftText = data.XText(xl, false);
    const QString rightText = data.XText(xr, false);
    const QString unitText = data.XUnitText();
    DrawTextAt(painter, metrics, 0, labelTop, leftText);
    DrawTextAt(painter, metrics, visible - metrics.horizontalAdvance(rightText), labelTop, rightText);
    DrawTextAt(painter, metrics, (visible - metrics.horizontalAdvance(unitText)) / 2, labelTop, unitText);

    DrawTextAt(painter, metrics, left + 5 * u, top,
               data.YAxisText(data.YMax()) + QLatin1Char(' ') + data.YUnitText());
    DrawTextAt(painter, metrics, left + 5 * u, bottom - h, data.YAxisText(data.YMin()));
    return plot;
}

void DrawLines(QPainter& painter, const CChartData& data, const ChartBox& plot, const ChartView& view) {
    const int w = plot.Width();
    const int h = plot.Height();
    std::vector<QPoint> line;
    std::vector<int> heights;
    line.reserve(size_t(data.PointCount()));
    heights.reserve(size_t(data.PointCount()));
    for (const ChartPoint& point : data.Points()) {
        const QPoint offset = CChartGeometry::MapPoint(data, point.x, point.y, w, h);
        line.emplace_back(plot.left + offset.x(), plot.bottom - offset.y());
        heights.push_back(offset.y());
    }
    const std::vector<int> trend = CChartGeometry::TrendHeights(heights);
    std::vector<QPoint> trendLine = line;
    for (size_t i = 0; i < trendLine.size(); ++i)
        trendLine[i].setY(plot.bottom - trend[i]);
    if (view.vector) {
        StrokePolyline(painter, line, view.colours.text, view.unit);
        StrokePolyline(painter, trendLine, view.colours.trend, 2 * view.unit);
        return;
    }
    QImage layer(view.client, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    RasterPolyline(layer, line, view.colours.text.rgb(), view.unit, view);
    RasterPolyline(layer, trendLine, view.colours.trend.rgb(), 2 * view.unit, view);
    painter.drawImage(QPoint(0, 0), layer);
}

// Every sector as one filled path, for surfaces that keep paths (PDF, SVG). The sectors
// follow the same whole-degree end angles as the pixels of the screen's disc.
void DrawVectorDisc(QPainter& painter, const CChartData& data, const CChartGeometry::PieLayout& pie) {
    const std::vector<int> ends = CChartGeometry::SectorEndAngles(data);
    const int r = pie.radius;
    if (ends.empty() || r <= 0)
        return;
    const QRectF box(pie.centre.x() - r, pie.centre.y() - r, 2.0 * r, 2.0 * r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    int start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        if (ends[i] <= start)
            continue;
        QPainterPath sector;
        if (start == 0 && ends[i] >= 360) {
            sector.addEllipse(box);
        } else {
            sector.moveTo(box.center());
            // Qt turns counter-clockwise, the pie's angles run clockwise on the screen.
            sector.arcTo(box, -start, -(ends[i] - start));
            sector.closeSubpath();
        }
        const int colourIndex = std::min(int(i), CChartGeometry::kPaletteSize - 1);
        painter.setBrush(QColor::fromRgb(CChartGeometry::PaletteColour(colourIndex)));
        painter.drawPath(sector);
        start = ends[i];
    }
    painter.restore();
}

// The disc as spokes from the centre to every point of a midpoint circle walk, in the walk's
// order, so where spokes overlap the later one shows. They are drawn into a picture of the
// disc alone, laid over the chart afterwards: a few thousand spokes through the painter cost
// several times the series of a pie.
void DrawDisc(QPainter& painter, const CChartData& data, const CChartGeometry::PieLayout& pie) {
    const std::vector<int> ends = CChartGeometry::SectorEndAngles(data);
    const int r = pie.radius;
    if (ends.empty() || r <= 0)
        return;
    struct Spoke {
        QPoint end;
        uint32_t colour;
    };
    std::vector<Spoke> spokes;
    spokes.reserve(size_t(r) * 32 + 32);
    CChartGeometry::CircleWalk(r, [&](int dx, int dy) {
        const int sector = CChartGeometry::SectorIndex(ends, CChartGeometry::PieAngle(dx, dy));
        const uint32_t colour = 0xFF000000u | CChartGeometry::PaletteColour(sector);
        QPoint spokeEnds[4];
        CChartGeometry::SpokeEnds(dx, dy, spokeEnds);
        for (const QPoint& end : spokeEnds)
            spokes.push_back(Spoke{end, colour});
    });

    // A spoke drawn again later covers every pixel of its earlier copy once more, so only the
    // last copy of each needs drawing; the pixels come out the same.
    const int side = 2 * r + 1;
    std::vector<int> last(size_t(side) * size_t(side), -1);
    auto slot = [&](const QPoint& end) { return size_t(end.y() + r) * size_t(side) + size_t(end.x() + r); };
    for (size_t i = 0; i < spokes.size(); ++i)
        last[slot(spokes[i].end)] = int(i);

    QImage disc(side, side, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    auto* bits = reinterpret_cast<uint32_t*>(disc.bits());
    const qsizetype stride = disc.bytesPerLine() / 4;
    for (size_t i = 0; i < spokes.size(); ++i) {
        const Spoke& spoke = spokes[i];
        if (last[slot(spoke.end)] == int(i))
            WalkLine(QPoint(r, r), QPoint(r, r) + spoke.end,
                     [&](int x, int y) { bits[y * stride + x] = spoke.colour; });
    }
    painter.drawImage(pie.centre - QPoint(r, r), disc);
}

void DrawLegend(QPainter& painter, const CChartData& data, const ChartBox& r, const QPoint& start,
                const ChartView& view) {
    const QFontMetrics metrics(view.font);
    const int sw = metrics.horizontalAdvance(QLatin1Char(' '));
    const int sh = metrics.height();
    const int u = view.unit;
    const int x = start.x();
    int y = start.y();
    painter.setPen(view.colours.text);
    for (int i = 0; i < data.PointCount(); ++i) {
        painter.fillRect(QRect(x, y, sh, sh), view.colours.text);
        painter.fillRect(QRect(x + u, y + u, sh - 2 * u, sh - 2 * u),
                         QColor::fromRgb(CChartGeometry::PaletteColour(i)));
        DrawTextAt(painter, metrics, x + sw + sh, y, CChartPainter::LegendText(data, i));
        y += sw + sh;
        if (y + sh > r.bottom)
            return;
    }
    // Under the slices, in line with their texts: no swatch, since it is no slice.
    DrawTextAt(painter, metrics, x + sw + sh, y, CChartPainter::LeftOutText(data));
}

} // namespace

ChartColours ChartColours::ForPaper() {
    ChartColours colours;
    colours.background = Qt::white;
    colours.text = Qt::black;
    colours.axis = QColor(0, 0, 128);
    colours.face = QColor(240, 240, 240);
    colours.faceText = Qt::black;
    colours.shadow = QColor(160, 160, 160);
    colours.light = Qt::white;
    colours.trend = QColor::fromRgb(CChartGeometry::kTrendColour);
    return colours;
}

ChartFrame CChartPainter::Draw(QPainter& painter, const CChartData& data, const ChartView& view) {
    ChartFrame frame;
    const int zoom = std::max(view.zoom, 1);
    const ChartBox r{-view.scroll, 0, -view.scroll + view.client.width() * zoom, view.client.height()};
    painter.fillRect(QRect(QPoint(0, 0), view.client), view.colours.background);
    painter.setFont(view.font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(view.font);

    if (data.PointCount() < 2) {
        const QString text = LoadStringRes(Str::NoData);
        painter.setPen(view.colours.text);
        DrawTextAt(painter, metrics, r.left + (r.Width() - metrics.horizontalAdvance(text)) / 2,
                   r.top + (r.Height() - metrics.height()) / 2, text);
        return frame;
    }

    if (data.IsPie()) {
        const CChartGeometry::PieLayout pie =
            CChartGeometry::PieFor(r, metrics.horizontalAdvance(QLatin1Char(' ')));
        if (view.vector)
            DrawVectorDisc(painter, data, pie);
        else
            DrawDisc(painter, data, pie);
        frame.kind = ChartFrame::kPie;
        frame.plot = r;
        DrawLegend(painter, data, r, pie.legend, view);
        return frame;
    }

    frame.kind = ChartFrame::kLine;
    frame.plot = DrawAxes(painter, data, r, view);
    DrawLines(painter, data, frame.plot, view);
    return frame;
}

QImage CChartPainter::Render(const CChartData& data, const ChartView& view, ChartFrame* frame) {
    if (view.client.isEmpty()) {
        if (frame)
            *frame = ChartFrame();
        return QImage();
    }
    QImage image(view.client, QImage::Format_RGB32);
    QPainter painter(&image);
    const ChartFrame drawn = Draw(painter, data, view);
    if (frame)
        *frame = drawn;
    return image;
}

std::vector<QPoint> CChartPainter::PointPixels(const CChartData& data, const ChartBox& plot) {
    std::vector<QPoint> pixels;
    pixels.reserve(size_t(data.PointCount()));
    for (const ChartPoint& point : data.Points()) {
        const QPoint offset = CChartGeometry::MapPoint(data, point.x, point.y, plot.Width(), plot.Height());
        pixels.emplace_back(plot.left + offset.x(), plot.bottom - offset.y());
    }
    return pixels;
}

QString CChartPainter::ShareText(const CChartData& data, uint32_t value) {
    const uint64_t total = data.Total();
    // A pie of nothing but zeros still lists its slices; they have no share.
    const uint64_t share = total ? uint64_t(value) * 1000 / total : 0;
    return FormatFixed(uint32_t(std::min<uint64_t>(share, UINT32_MAX)), 1, -1);
}

QString CChartPainter::LegendText(const CChartData& data, int slice) {
    const uint32_t value = data.PointAt(slice).y;
    return QStringLiteral("%1 %2 %3 (%4%)")
        .arg(data.LabelAt(slice), data.YText(value, false), data.YUnitText(), ShareText(data, value));
}

CChartPainter::Readout CChartPainter::MakeReadout(const CChartData& data, int index, QPoint anchor,
                                                  const ChartView& view) {
    Readout readout;
    readout.anchor = anchor;
    const ChartPoint& point = data.PointAt(index);
    if (data.IsPie()) {
        readout.line1 = data.LabelAt(index);
        readout.line2 = QStringLiteral("%1 %2 (%3%)")
                            .arg(data.YText(point.y, false), data.YUnitText(), ShareText(data, point.y));
    } else {
        readout.dot = true;
        readout.line1 = data.XText(point.x, true) + QLatin1Char(' ') + data.XUnitText();
        readout.line2 = data.YText(point.y, true) + QLatin1Char(' ') + data.YUnitText();
    }
    const QFontMetrics metrics(view.font);
    const int width =
        std::max(metrics.horizontalAdvance(readout.line1), metrics.horizontalAdvance(readout.line2));
    readout.height1 = metrics.height();
    readout.box =
        CChartGeometry::ReadoutBox(anchor, width, readout.height1, metrics.height(), view.client, view.unit);
    return readout;
}

void CChartPainter::DrawReadout(QPainter& painter, const Readout& readout, const ChartView& view) {
    const int u = view.unit;
    if (readout.dot) {
        painter.setPen(QPen(view.colours.text, u));
        painter.setBrush(view.colours.text);
        painter.drawEllipse(QRect(readout.anchor.x() - 3 * u, readout.anchor.y() - 3 * u, 6 * u, 6 * u));
        painter.setBrush(Qt::NoBrush);
    }
    const ChartBox& b = readout.box;
    painter.fillRect(QRect(b.left, b.top, b.Width(), b.Height()), view.colours.face);
    painter.fillRect(QRect(b.left, b.top, b.Width(), u), view.colours.light);
    painter.fillRect(QRect(b.left, b.top, u, b.Height()), view.colours.light);
    painter.fillRect(QRect(b.left, b.bottom - u, b.Width(), u), view.colours.shadow);
    painter.fillRect(QRect(b.right - u, b.top, u, b.Height()), view.colours.shadow);
    const QFontMetrics metrics(view.font);
    painter.setFont(view.font);
    painter.setPen(view.colours.faceText);
    DrawTextAt(painter, metrics, b.left + 3 * u, b.top + 3 * u, readout.line1);
    DrawTextAt(painter, metrics, b.left + 3 * u, b.top + 3 * u + readout.height1, readout.line2);
}

QString CChartPainter::LeftOutText(const CChartData& data) {
    if (data.CreditsLeftOut() == 0)
        return QString();
    const uint32_t credits = uint32_t(std::min<uint64_t>(data.CreditsLeftOut(), UINT32_MAX));
    return CText::tr("Credits of %1 %2 are not counted as costs.")
        .arg(FormatFixed(credits, 2, 2), data.YUnitText())
        .simplified();
}
