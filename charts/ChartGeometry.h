#pragma once
// CChartGeometry: the integer arithmetic of the chart canvas, apart from any window, so it
// can be tested on its own: where a value lands in the plot, the x values under the edges
// of the visible part, the smoothed trend, the pie's sectors, palette and circle walk, the
// nearest point to a tap and where the read-out box goes. All lengths are in pixels of the
// surface drawn on; rectangles are given by their edges, right and bottom exclusive.

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

class CChartData;

struct ChartBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    bool operator==(const ChartBox&) const = default;
};

class CChartGeometry final {
public:
    static constexpr int kPaletteSize = 16;
    static constexpr QRgb kTrendColour = 0xFF007F00; // RGB(0, 127, 0)
    // Only the top five bits of each channel take part in the pie's colour test.
    static constexpr QRgb kColourMask = 0xF8F8F8;
    // Above this running sum, c * 360 / total is formed as c * 36 / (total / 10).
    static constexpr uint64_t kExactAngleLimit = 10000000;

    // The pie colour of a slice position; positions 15 and above share entry 15.
    static QRgb PaletteColour(int slice);
    // The first slice below count whose colour matches under the mask; -1 for none.
    static int SliceOfColour(QRgb colour, int count);

    // 5 * (how many thresholds of 87 ... 999 the ratio v * 1000 / u reaches), 90 when u = 0.
    static int Atan5(uint32_t u, uint32_t v);
    // Degrees clockwise on the screen from the right-pointing direction, in 5-degree steps.
    static int PieAngle(int dx, int dy);
    // The whole-degree end angle of each sector, the last one 360; none for a total of 0.
    // Slices after the running sum reached the total get no sector.
    static std::vector<int> SectorEndAngles(const CChartData& data);
    // The sector an angle falls into, capped at the palette's last entry.
    static int SectorIndex(const std::vector<int>& endAngles, int angle);
    // Calls visit(dx, dy) for every offset of a midpoint circle walk of radius r, in the
    // order the disc's spokes are drawn; the starting point (0, r) is not visited.
    template <typename Visit> static void CircleWalk(int r, Visit&& visit);
    // The four spoke ends of a circle point: the point, and one pixel back toward the
    // centre horizontally, vertically and both.
    static void SpokeEnds(int dx, int dy, QPoint ends[4]);

    // Pixel offsets of a value pair inside a plot of w x h: (px, py), py counted upward from
    // the bottom. Values are clamped to the data's ranges first.
    static QPoint MapPoint(const CChartData& data, uint32_t x, uint32_t y, int w, int h);
    // The x value at a pixel offset from the plot's left edge (offsets clamped to [0, w]).
    static uint32_t XValueAt(const CChartData& data, int offset, int w);
    // The heights of the trend line over the points' heights: an exponential smoothing with
    // weight 0.1 for each new point, starting at the first point's height.
    static std::vector<int> TrendHeights(const std::vector<int>& heights);
    // The index of the point nearest to the tap, the first on a tie; -1 without points.
    static int NearestPoint(const std::vector<QPoint>& points, QPoint tap);

    // Line charts: the plot left by the axes in the chart rectangle r; textHeight is that
    // of " ", unit the pixels of one pixel of the fixed geometry.
    static ChartBox PlotFor(const ChartBox& r, int textHeight, int unit);

    struct PieLayout {
        int radius = 0;
        QPoint centre;
        QPoint legend; // top-left corner of the legend's first swatch
    };
    // A pie in r: the disc at the left of a wide area, at the top of a high one, the legend
    // beside or below it. spaceWidth is the width of the text " ".
    static PieLayout PieFor(const ChartBox& r, int spaceWidth);

    // The read-out box for an anchor: below the anchor in the upper half of the client,
    // above it in the lower half, then kept inside the client's right and bottom edges.
    static ChartBox ReadoutBox(QPoint anchor, int textWidth, int height1, int height2, QSize client,
                               int unit);

    // Drops points of a polyline that cannot change its pixels: runs in one pixel column
    // become their first, lowest, highest and last point, and runs wholly beyond the left
    // or right edge of [clipLeft, clipRight) their first and last.
    static std::vector<QPoint> ThinPolyline(const std::vector<QPoint>& points, int clipLeft, int clipRight);
};

template <typename Visit> void CChartGeometry::CircleWalk(int r, Visit&& visit) {
    if (r <= 0)
        return;
    int x = 0;
    int y = r;
    int d = 3 - 2 * r;
    do {
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
        for (int swap = 0; swap < 2; ++swap) {
            const int a = swap ? y : x;
            const int b = swap ? x : y;
            visit(a, b);
            visit(-a, b);
            visit(a, -b);
            visit(-a, -b);
        }
    } while (y > x);
}
