#pragma once
// CChartPainter: draws one chart of a CChartData onto a painter, and the tap read-out over
// it. Everything is drawn in the pixels of the surface: the chart canvas passes the device
// pixels of its window and a unit that scales the fixed lengths (margins, pens, arrow heads)
// on a high-density screen, so the chart is drawn sharp rather than enlarged. Stateless; the
// canvas keeps the frame it answers for the taps. Needs Qt Gui only, so the report and the
// command line draw the same charts without a window.

#include "charts/ChartGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

class CChartData;
class QPainter;
class QPalette;

// The system colours the chart uses. The texts are the theme's own unless they would be hard
// to read on their ground; then black or white.
struct ChartColours {
    QColor background; // window background
    QColor text;       // window text, on the background
    QColor axis;       // active caption
    QColor face;       // button face: the read-out box
    QColor faceText;   // button text, on the read-out box
    QColor shadow;     // button shadow
    QColor light;      // 3-D light
    QColor trend;      // the trend line: dark green, lightened on a dark background

    // The theme's colours; defined beside the chart window, the only one that has a theme.
    static ChartColours FromPalette(const QPalette& palette);
    // Black on white, the trend dark green: for paper and for pictures drawn without a window.
    static ChartColours ForPaper();
};

// What to draw on: sizes and positions in pixels of the surface.
struct ChartView {
    QSize client;   // the visible window
    int zoom = 1;   // the chart is zoom times as wide as the window
    int scroll = 0; // horizontal scroll position
    int unit = 1;   // surface pixels per pixel of the fixed geometry
    QFont font;     // sized for the surface
    ChartColours colours;
    // Paths instead of pixels: for a PDF or SVG, where every series is one path that stays
    // sharp at any size. The screen keeps the pixels, which are several times faster.
    bool vector = false;
};

// What a drawing leaves for the taps.
struct ChartFrame {
    enum Kind { kNothing, kLine, kPie };
    Kind kind = kNothing;
    ChartBox plot; // empty unless a chart was drawn
};

class CChartPainter final {
public:
    // Draws the whole visible part of the chart, background included.
    static ChartFrame Draw(QPainter& painter, const CChartData& data, const ChartView& view);
    // The same into a new image of the view's client size.
    static QImage Render(const CChartData& data, const ChartView& view, ChartFrame* frame = nullptr);

    // Where each point of a line chart lies in a plot.
    static std::vector<QPoint> PointPixels(const CChartData& data, const ChartBox& plot);

    // One line of a pie's legend: label, value, unit and share.
    static QString LegendText(const CChartData& data, int slice);
    // The line under a cost pie's legend that names the credits it leaves out; "" for none.
    static QString LeftOutText(const CChartData& data);
    // A value's share of the total in tenths of a percent, as text; 0 for a total of 0.
    static QString ShareText(const CChartData& data, uint32_t value);

    struct Readout {
        bool dot = false; // line charts mark the point
        QPoint anchor;
        ChartBox box;
        QString line1;
        QString line2;
        int height1 = 0;
    };
    // The read-out of point (or slice) index, anchored at a pixel of the view.
    static Readout MakeReadout(const CChartData& data, int index, QPoint anchor, const ChartView& view);
    static void DrawReadout(QPainter& painter, const Readout& readout, const ChartView& view);
};
