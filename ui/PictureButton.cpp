/*
 * Paints a button from two SVG renderers, one for each state. SetPictures loads them and asks for
 * a repaint; paintEvent then picks one by isDown().
 */
#include "ui/PictureButton.h"

#include "ui/ColourContrast.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QSvgRenderer>

// The renderers are children of the button and are deleted with it.
CPictureButton::CPictureButton(QWidget* parent, int number, const QSize& size)
    : QAbstractButton(parent), m_size(size), m_normal(new QSvgRenderer(this)),
      m_pressed(new QSvgRenderer(this)) {
    setObjectName(QString::number(number));
    resize(size);
}

CPictureButton::~CPictureButton() = default;

void CPictureButton::SetPictures(const QString& normal, const QString& pressed) {
    m_normalPath = normal;
    m_pressedPath = pressed;
    m_normal->load(normal);
    // Loading the normal picture twice spares paintEvent a special case for a missing pressed one.
    m_pressed->load(pressed.isEmpty() ? normal : pressed);
    update();
}

void CPictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer* picture = isDown() ? m_pressed : m_normal;
    if (picture->isValid()) {
        if (IsDarkColour(palette().color(QPalette::Window))) {
            // The pictures are black ink on white: on a dark theme they would vanish, so
            // they are shown as their negative, which keeps filled and empty apart.
            const qreal ratio = devicePixelRatioF();
            // The image is sized in device pixels: 40 x 40 at a ratio of 2 becomes 80 x 80, while
            // drawing goes on in logical units.
            QImage negative(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            negative.setDevicePixelRatio(ratio);
            negative.fill(Qt::transparent);
            {
                // The inner painter must end before the pixels are inverted, hence the block.
                QPainter inner(&negative);
                inner.setRenderHint(QPainter::Antialiasing);
                picture->render(&inner, QRectF(rect()));
            }
            // InvertRgb leaves alpha alone, so the transparent background stays transparent.
            negative.invertPixels(QImage::InvertRgb);
            painter.drawImage(QPoint(0, 0), negative);
        } else {
            picture->render(&painter, QRectF(rect()));
        }
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
