#include "charts/ChartPainter.h"

#include "ui/ColourContrast.h"

#include <QPalette>

// The theme's colours belong to the chart window: only the window library knows how to keep
// its texts readable on whatever ground the desktop gives.
ChartColours ChartColours::FromPalette(const QPalette& palette) {
    ChartColours colours;
    colours.background = palette.color(QPalette::Active, QPalette::Base);
    colours.text = ReadableTextColour(palette.color(QPalette::Active, QPalette::Text), colours.background);
    colours.axis = palette.color(QPalette::Active, QPalette::Highlight);
    colours.face = palette.color(QPalette::Active, QPalette::Button);
    colours.faceText =
        ReadableTextColour(palette.color(QPalette::Active, QPalette::ButtonText), colours.face);
    colours.shadow = palette.color(QPalette::Active, QPalette::Dark);
    colours.light = palette.color(QPalette::Active, QPalette::Light);
    // A line needs less contrast than a text (3:1 for graphics); dark green on dark grey has not.
    colours.trend =
        ReadableTextColour(QColor::fromRgb(CChartGeometry::kTrendColour), colours.background, 3.0);
    return colours;
}
