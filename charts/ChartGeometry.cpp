/*
 * Converts chart values to pixels and angles, and pixels back to values, points and sectors, in
 * integer arithmetic with no state between calls. For a line chart, PlotFor sets aside room for
 * the axes, MapPoint places the points, TrendHeights smooths their heights and ThinPolyline
 * shortens the finished pixel line. For a pie, PieFor places the disc, SectorEndAngles divides the
 * circle, and PieAngle with SectorIndex finds the sector of an offset from the centre. Heights
 * from MapPoint count upward, while boxes and pie offsets count down the screen, so a caller has
 * to subtract heights from the plot's bottom.
 */
#include "charts/ChartGeometry.h"

#include "charts/ChartData.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Any two entries must differ in the top five bits of some channel: SliceOfColour compares only
// those and returns the first match, so a later look-alike would never be found.
constexpr QRgb kPalette[CChartGeometry::kPaletteSize] = {
    qRgb(0, 255, 0),
    qRgb(255, 0, 0),
    qRgb(0, 255, 255),
    qRgb(0, 0, 255),
    qRgb(255, 0, 255),
    qRgb(255, 255, 0),
    qRgb(0, 0, 119),
    qRgb(119, 0, 0),
    // Ours: teal and olive, apart from every other entry under the colour mask.
    qRgb(0, 119, 119),
    qRgb(119, 119, 0),
    qRgb(255, 0, 119),
    qRgb(255, 119, 0),
    qRgb(119, 0, 255),
    qRgb(0, 119, 255),
    qRgb(119, 255, 0),
    qRgb(0, 255, 119),
};

// tan of 5, 10, ... 45 degrees, times 1000, each cut so that a ratio on the boundary falls
// on the lower step.
constexpr uint32_t kTangents[] = {87, 176, 267, 363, 466, 577, 700, 839, 999};

} // namespace

QRgb CChartGeometry::PaletteColour(int slice) {
    return kPalette[std::clamp(slice, 0, kPaletteSize - 1)];
}

int CChartGeometry::SliceOfColour(QRgb colour, int count) {
    const int candidates = std::min(count, kPaletteSize);
    for (int i = 0; i < candidates; ++i)
        if ((kPalette[i] & kColourMask) == (colour & kColourMask))
            return i;
    return -1;
}

int CChartGeometry::Atan5(uint32_t u, uint32_t v) {
    if (u == 0)
        return 90;
    // Widened before multiplying, since v * 1000 would wrap in 32 bits. For u = 100 and v = 60 the
    // ratio 600 reaches six thresholds, which gives 30 degrees.
    const uint64_t ratio = uint64_t(v) * 1000 / u;
    int k = 0;
    while (k < int(std::size(kTangents)) && ratio >= kTangents[k])
        ++k;
    return 5 * k;
}

// Each quadrant starts at its base angle, with v growing clockwise. Past the diagonal the angle is
// measured back from the next axis, because Atan5's table ends at 45 degrees. For (3, 4) the swap
// gives base 90 and ratio 750, so 90 - 35 = 55. Just above the right-pointing direction, as at
// (100, -1), the result is 360 and not 0.
int CChartGeometry::PieAngle(int dx, int dy) {
    int base;
    uint32_t u;
    uint32_t v;
    const uint32_t ax = uint32_t(std::abs(dx));
    const uint32_t ay = uint32_t(std::abs(dy));
    if (dx >= 0 && dy >= 0) {
        base = 0, u = ax, v = ay;
    } else if (dx < 0 && dy >= 0) {
        base = 90, u = ay, v = ax;
    } else if (dx < 0) {
        base = 180, u = ax, v = ay;
    } else {
        base = 270, u = ay, v = ax;
    }
    int sign = 1;
    if (v > u) {
        std::swap(u, v);
        base += 90;
        sign = -1;
    }
    return base + sign * Atan5(u, v);
}

// Angles come from the running sum, not from single slices, so truncation does not add up: values
// 50, 30 and 20 end at 180, 288 and 360.
std::vector<int> CChartGeometry::SectorEndAngles(const CChartData& data) {
    std::vector<int> ends;
    const uint64_t total = data.Total();
    if (total == 0)
        return ends;
    uint64_t c = 0;
    for (const ChartPoint& p : data.Points()) {
        if (c >= total)
            break;
        c += p.y;
        // The sum passes the limit only when the total does too, so total / 10 cannot be 0 here.
        ends.push_back(int(c <= kExactAngleLimit ? c * 360 / total : c * 36 / (total / 10)));
    }
    return ends;
}

// An end angle belongs to the next sector: with ends 180, 288 and 360, angle 180 gives 1. The
// search stops at the first end of 360, so PieAngle's 360 stays in that sector. An empty list also
// gives 0, so callers have to rule it out first.
int CChartGeometry::SectorIndex(const std::vector<int>& endAngles, int angle) {
    int i = 0;
    const int n = int(endAngles.size());
    while (i + 1 < n && endAngles[size_t(i)] < 360 && angle >= endAngles[size_t(i)])
        ++i;
    return std::min(i, kPaletteSize - 1);
}

// An offset of 0 steps in the positive direction. For a radius of at least 1 the ends stay within
// it, as the (2r + 1)-wide table in DrawDisc requires.
void CChartGeometry::SpokeEnds(int dx, int dy, QPoint ends[4]) {
    const int s = dx > 0 ? -1 : 1;
    const int t = dy > 0 ? -1 : 1;
    ends[0] = QPoint(dx, dy);
    ends[1] = QPoint(dx + s, dy);
    ends[2] = QPoint(dx, dy + t);
    ends[3] = QPoint(dx + s, dy + t);
}

// A rounded ymax can lie below the highest point, which is then drawn at the top edge. In a range
// of 1200 to 5700 and a height of 200, 3450 maps to 100 and 5740 to 200. A range without extent
// maps to 0.
QPoint CChartGeometry::MapPoint(const CChartData& data, uint32_t x, uint32_t y, int w, int h) {
    x = std::clamp(x, data.XMin(), std::max(data.XMin(), data.XMax()));
    y = std::clamp(y, data.YMin(), std::max(data.YMin(), data.YMax()));
    const int64_t xspan = int64_t(data.XMax()) - data.XMin();
    const int64_t yspan = int64_t(data.YMax()) - data.YMin();
    const int64_t px = xspan > 0 ? int64_t(w) * (int64_t(x) - data.XMin()) / xspan : 0;
    const int64_t py = yspan > 0 ? int64_t(h) * (int64_t(y) - data.YMin()) / yspan : 0;
    return QPoint(int(px), int(py));
}

uint32_t CChartGeometry::XValueAt(const CChartData& data, int offset, int w) {
    if (w <= 0 || data.XMax() <= data.XMin())
        return data.XMin();
    // The right edge label of a zoomed chart reads a few pixels past the plot; it names the
    // end of the axis instead of a value beyond it.
    const int64_t o = std::clamp(offset, 0, w);
    return uint32_t(data.XMin() + (uint64_t(data.XMax()) - data.XMin()) * uint64_t(o) / uint64_t(w));
}

// g holds the trend times 100 and t the new trend times 1000, so two decimals carry over and
// truncation hardly drags the line down. Heights 50, 100, 100 give 50, 55, 59.
std::vector<int> CChartGeometry::TrendHeights(const std::vector<int>& heights) {
    std::vector<int> trend;
    if (heights.empty())
        return trend;
    trend.reserve(heights.size());
    trend.push_back(heights.front());
    // Signed 64 bits: a clamped plot can have heights below 0 when the window is tiny.
    int64_t g = 100 * int64_t(heights.front());
    for (size_t i = 1; i < heights.size(); ++i) {
        const int64_t t = 9 * g + 100 * int64_t(heights[i]);
        trend.push_back(int(t / 1000));
        g = t / 10;
    }
    return trend;
}

// Compares squared distances, in 64 bits to avoid overflow. There is no upper limit, so a tap far
// from the line still finds a point; a caller wanting a reach must check it.
int CChartGeometry::NearestPoint(const std::vector<QPoint>& points, QPoint tap) {
    int best = -1;
    int64_t bestDistance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t dx = int64_t(points[i].x()) - tap.x();
        const int64_t dy = int64_t(points[i].y()) - tap.y();
        const int64_t distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The strip below the plot holds the x labels, which DrawAxes places 5 units under the axis;
// change both together.
ChartBox CChartGeometry::PlotFor(const ChartBox& r, int textHeight, int unit) {
    ChartBox plot = r;
    plot.bottom -= 5 * unit + textHeight;
    plot.left += 5 * unit;
    return plot;
}

// The radius is a third of the shorter side. An area of 300 x 150 gets radius 50, centre (50, 75)
// and a legend starting right of x = 100; a square area takes the second layout.
CChartGeometry::PieLayout CChartGeometry::PieFor(const ChartBox& r, int spaceWidth) {
    PieLayout pie;
    const int w = r.Width();
    const int h = r.Height();
    pie.radius = std::min(w / 3, h / 3);
    QPoint legend;
    if (w > h) {
        pie.centre = QPoint(r.left + pie.radius, r.top + h / 2);
        legend = QPoint(r.left + 2 * pie.radius, r.top);
    } else {
        pie.centre = QPoint(r.left + w / 2, r.top + pie.radius);
        legend = QPoint(r.left, r.top + 2 * pie.radius);
    }
    pie.legend = legend + QPoint(spaceWidth, spaceWidth);
    return pie;
}

ChartBox CChartGeometry::ReadoutBox(QPoint anchor, int textWidth, int height1, int height2, QSize client,
                                    int unit) {
    ChartBox box;
    box.left = anchor.x();
    box.right = anchor.x() + textWidth;
    if (anchor.y() < client.height() / 2) {
        box.top = anchor.y() + 6 * unit;
        box.bottom = anchor.y() + height1 + height2 + 6 * unit;
    } else {
        box.top = anchor.y() - height1 - height2 - 6 * unit;
        box.bottom = anchor.y() - 6 * unit;
    }
    // This padding is the inset at which DrawReadout writes its texts. Of the 6 units of distance
    // 3 remain, just the radius of the dot drawn on the anchor.
    box.left -= 3 * unit;
    box.top -= 3 * unit;
    box.right += 3 * unit;
    box.bottom += 3 * unit;
    if (box.right > client.width()) {
        const int shift = box.right - client.width();
        box.left -= shift;
        box.right -= shift;
    }
    if (box.bottom > client.height()) {
        const int shift = box.bottom - client.height();
        box.top -= shift;
        box.bottom -= shift;
    }
    return box;
}

std::vector<QPoint> CChartGeometry::ThinPolyline(const std::vector<QPoint>& points, int clipLeft,
                                                 int clipRight) {
    // Beyond an edge a segment whose ends are both on the same side draws nothing, and
    // neither does the straight segment that replaces a run of them.
    auto side = [&](const QPoint& p) { return p.x() < clipLeft ? -1 : p.x() >= clipRight ? 1 : 0; };
    std::vector<QPoint> visible;
    visible.reserve(std::min<size_t>(points.size(), size_t(4 * std::max(clipRight - clipLeft, 1) + 16)));
    for (size_t i = 0; i < points.size();) {
        const int s = side(points[i]);
        size_t j = i + 1;
        if (s != 0)
            while (j < points.size() && side(points[j]) == s)
                ++j;
        visible.push_back(points[i]);
        // The last point of a run has to stay, because the segment back into the visible part
        // starts there.
        if (j - 1 > i)
            visible.push_back(points[j - 1]);
        i = j;
    }

    // In one pixel column, connected vertical steps cover exactly the span from the lowest
    // to the highest point.
    std::vector<QPoint> thin;
    thin.reserve(visible.size());
    auto push = [&](QPoint p) {
        if (thin.empty() || thin.back() != p)
            thin.push_back(p);
    };
    for (size_t i = 0; i < visible.size();) {
        const int x = visible[i].x();
        int low = visible[i].y();
        int high = low;
        size_t j = i + 1;
        // Only neighbours in the list are merged; a line that returns to a column later starts a
        // new run, so the drawing order holds.
        while (j < visible.size() && visible[j].x() == x) {
            low = std::min(low, visible[j].y());
            high = std::max(high, visible[j].y());
            ++j;
        }
        // First and last keep the segments to the neighbouring columns unchanged. Heights 5, 9, 2,
        // 7 become 5, 2, 9, 7, which still covers 2 to 9; a single point is pushed four times but
        // kept once.
        push(visible[i]);
        push(QPoint(x, low));
        push(QPoint(x, high));
        push(visible[j - 1]);
        i = j;
    }
    return thin;
}
