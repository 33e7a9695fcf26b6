/*
 * Builds the About box in its constructor: picture on the left, name, version and file date
 * stacked beside it, OK below. The picture is rendered for the pixel ratio the dialog has at that
 * moment, and the date comes from the running program's own file. The widgets are children of the
 * dialog, which deletes them with itself.
 */
#include "ui/AboutDlg.h"

#include "calc/Date.h"
#include "core/StringTable.h"
#include "core/Version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

// The SVG drawn at the screen's density, so the picture stays sharp on dense screens.
QPixmap RenderPicture(const QString& path, int size, qreal ratio) {
    // With size 72 and ratio 1.5 the pixmap has 108 x 108 real pixels; once the ratio is set, the
    // painter still works in 72 x 72 logical units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined contents, so it is cleared before the picture is drawn
    // over it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CPlainDialog(kTemplate, parent) {
    setWindowTitle(CText::tr("About Gravelyne"));

    auto* picture = new QLabel(this);
    picture->setPixmap(RenderPicture(QStringLiteral(":/gravelynth/about.svg"), 72, devicePixelRatioF()));
    picture->setFixedSize(72, 72);

    auto* name = new QLabel(LoadStringRes(Str::ProgramName), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    name->setFont(nameFont);

    auto* version = new QLabel(FormatVersion(), this);
    SetControlNumber(version, kVersionText);
    auto* date = new QLabel(FileDateText(QCoreApplication::applicationFilePath()), this);
    SetControlNumber(date, kDateText);

    auto* ok = new QPushButton(CText::tr("OK"), this);
    SetControlNumber(ok, kOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(date, 2, 1);
    // The empty row 3 takes any spare height, which keeps the three texts together at the top.
    grid->setRowStretch(3, 1);
    grid->addWidget(ok, 4, 0, 1, 2, Qt::AlignRight);
}

QString CAboutDlg::FileDateText(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QString();
    // The date is taken in local time, so it is the user's calendar day.
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return QString();
    return FormatDate(CDate::FromQDate(modified.date()));
}
