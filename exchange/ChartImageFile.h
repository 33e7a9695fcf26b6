#pragma once
// CChartImageFile: one chart as a picture file, drawn by the chart painter without a window:
// PNG (the pixels the screen shows) or SVG (every series one path), chosen by the file ending.
// The charts dialog saves the chart it shows; gravelynth-cli chart --image writes the same.

#include "charts/ChartPainter.h"

#include <QImage>
#include <QSize>
#include <QString>

class CChartData;

class CChartImageFile final {
public:
    enum class Format { Png, Svg, Unknown };

    // By the file ending, letter case ignored.
    static Format FormatOf(const QString& path);
    // A view of that size in paper colours, the application's font at a size that suits it.
    static ChartView PaperView(QSize size);
    // The chart as pixels, as the screen draws it.
    static QImage Image(const CChartData& data, const ChartView& view);
    // The chart as an SVG document of paths.
    static QByteArray Svg(const CChartData& data, const ChartView& view, const QString& title);
    // Writes the picture the ending asks for; false with the message for the user when the
    // ending is neither .png nor .svg or the file cannot be written (the target stays as it was).
    static bool Write(const CChartData& data, const ChartView& view, const QString& path, QString* error);
};
