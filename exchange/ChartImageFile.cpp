/*
 * Turns chart data and a view into picture bytes and saves them. PNG and SVG share one painter and
 * differ in the view's vector flag, which each renderer sets on its own copy. Write checks ending
 * and size first, encodes the whole picture in memory, and only then opens the target.
 */
#include "exchange/ChartImageFile.h"

#include "charts/ChartData.h"
#include "core/StringTable.h"
#include "exchange/FileAccess.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

CChartImageFile::Format CChartImageFile::FormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return Format::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return Format::Svg;
    return Format::Unknown;
}

ChartView CChartImageFile::PaperView(QSize size) {
    ChartView view;
    view.client = size;
    view.colours = ChartColours::ForPaper();
    // The shorter side decides the text size: 1024 by 640 gives 640 / 32 = 20 pixels, and below
    // 288 the floor of 9 holds.
    view.font = QGuiApplication::font();
    // About the size of a window's text at 640 pixels; a large picture gets larger text.
    view.font.setPixelSize(std::max(9, std::min(size.width(), size.height()) / 32));
    return view;
}

QImage CChartImageFile::Image(const CChartData& data, const ChartView& view) {
    ChartView pixels = view;
    pixels.vector = false;
    return CChartPainter::Render(data, pixels);
}

QByteArray CChartImageFile::Svg(const CChartData& data, const ChartView& view, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view.client);
    generator.setViewBox(QRect(QPoint(0, 0), view.client));
    generator.setTitle(title);
    ChartView paths = view;
    paths.vector = true;
    QPainter painter(&generator);
    CChartPainter::Draw(painter, data, paths);
    // The generator writes the document out when painting ends, so this must come before bytes is
    // returned.
    painter.end();
    return bytes;
}

bool CChartImageFile::Write(const CChartData& data, const ChartView& view, const QString& path,
                            QString* error) {
    const Format format = FormatOf(path);
    if (format == Format::Unknown) {
        if (error)
            *error = CText::tr("%1: the picture's name must end in .png or .svg").arg(path);
        return false;
    }
    // A zero or negative side counts as empty.
    if (view.client.isEmpty()) {
        if (error)
            *error = CText::tr("%1: a picture needs a width and a height").arg(path);
        return false;
    }
    QByteArray bytes;
    if (format == Format::Svg) {
        bytes = Svg(data, view, CText::tr("Chart"));
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(Image(data, view))) {
            if (error)
                *error = WriteFailureText(path, writer.errorString());
            return false;
        }
    }
    QSaveFile file;
    QString reason;
    // The order matters: a failed open or a short write skips the commit, and an uncommitted
    // QSaveFile leaves an existing target untouched.
    if (!OpenOutputFile(file, path, &reason) || file.write(bytes) != bytes.size() ||
        !CommitOutputFile(file, &reason)) {
        // A short write sets no reason, so the file's own error text stands in.
        if (reason.isEmpty())
            reason = file.errorString();
        if (error)
            *error = WriteFailureText(path, reason);
        return false;
    }
    return true;
}
