/*
 * Shows the visible part of a chart in a scroll area, rendered once into a cached image that later
 * paints reuse. Zooming, resizing and scrolling end in Repaint, which drops the image and the
 * read-out; the next paint or tap renders again. That render also leaves the frame by which taps
 * are judged, so ChartImage has to run before m_frame is read. The scroll bar counts logical
 * pixels, while the view, image, frame and read-out are in device pixels.
 */
#include "charts/dialogs/ChartCanvas.h"

#include "ui/WindowTimer.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

CChartCanvas::CChartCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The arrow keys belong to the dialog, which scrolls and zooms with them.
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // HideReadout uses the timer unchecked, so it must exist before anything can reach Repaint.
    m_timer = new CWindowTimer(this);
    connect(m_timer, &CWindowTimer::Timer, this, &CChartCanvas::OnTimer);
    UpdateScrollExtent();
}

CChartCanvas::~CChartCanvas() = default;

// The cached image stays valid here, so different data shows only after a Repaint.
void CChartCanvas::SetCarStore(CCarStore* store) {
    m_data.SetCarStore(store);
}

void CChartCanvas::SetZoom(int z) {
    // Zero would leave the visible width undefined; ten is as far as the dialog goes.
    m_zoom = std::clamp(z, kMinZoom, kMaxZoom);
    UpdateScrollExtent();
    Repaint();
}

// At width 400 and zoom 3 the range is 0 to 800. If the width grows to 500 it becomes 0 to 1000,
// and position 200 moves to 200 * 1000 / 800 = 250.
void CChartCanvas::UpdateScrollExtent() {
    QScrollBar* bar = horizontalScrollBar();
    const int width = viewport()->width();
    const int oldMaximum = bar->maximum();
    // Read before setRange, which clamps the value to the new range.
    const int oldValue = bar->value();
    const int maximum = m_zoom > 1 ? width * m_zoom - width : 0;
    bar->setRange(0, std::max(maximum, 0));
    bar->setPageStep(std::max(width, 1));
    bar->setSingleStep(std::max(width / 10, 1));
    // After a resize the same part of the chart stays in view.
    if (oldMaximum > 0 && maximum > 0 && maximum != oldMaximum)
        bar->setValue(int(int64_t(oldValue) * maximum / oldMaximum));
}

void CChartCanvas::Repaint() {
    HideReadout();
    m_imageValid = false;
    viewport()->update();
}

void CChartCanvas::PageLeft() {
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void CChartCanvas::PageRight() {
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

qreal CChartCanvas::DeviceRatio() const {
    return viewport()->devicePixelRatioF();
}

// At a ratio of 1.5, a 400 x 300 viewport gives a 600 x 450 client, scroll 100 becomes 150, and
// the unit rounds to 2.
ChartView CChartCanvas::CurrentView() const {
    const qreal ratio = DeviceRatio();
    ChartView view;
    view.client = QSize(qRound(viewport()->width() * ratio), qRound(viewport()->height() * ratio));
    view.zoom = m_zoom;
    view.scroll = qRound(horizontalScrollBar()->value() * ratio);
    view.unit = std::max(1, qRound(ratio));
    // The window's own font, at the size it has on this screen, in device pixels.
    view.font = font();
    // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() is -1.
    view.font.setPixelSize(std::max(1, qRound(QFontInfo(font()).pixelSize() * ratio)));
    view.colours = ChartColours::FromPalette(palette());
    return view;
}

const QImage& CChartCanvas::ChartImage() {
    if (!m_imageValid) {
        m_image = CChartPainter::Render(m_data, CurrentView(), &m_frame);
        // With the ratio set, an image 600 pixels wide at 1.5 covers 400 logical pixels when
        // drawn.
        m_image.setDevicePixelRatio(DeviceRatio());
        m_imageValid = true;
    }
    return m_image;
}

void CChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QImage& image = ChartImage();
    if (image.isNull())
        return;
    painter.drawImage(QPoint(0, 0), image);
    if (m_readoutShown) {
        const qreal ratio = DeviceRatio();
        // The read-out is laid out in device pixels but the painter works in logical ones, so the
        // scale cancels the ratio.
        painter.scale(1 / ratio, 1 / ratio);
        CChartPainter::DrawReadout(painter, m_readout, CurrentView());
    }
}

void CChartCanvas::resizeEvent(QResizeEvent*) {
    UpdateScrollExtent();
    Repaint();
}

// The image holds just the visible part, so a scroll needs a new render, not a shift.
void CChartCanvas::scrollContentsBy(int, int) {
    Repaint();
}

void CChartCanvas::mousePressEvent(QMouseEvent* event) {
    const qreal ratio = DeviceRatio();
    const QPointF at = event->position() * ratio;
    // Rounding down finds the pixel that contains the position: 10.5 at ratio 1.5 is 15.75, in
    // pixel 15.
    const QPoint p(int(std::floor(at.x())), int(std::floor(at.y())));
    const QImage& image = ChartImage();
    m_tapped = event->button() == Qt::LeftButton && m_frame.plot.Contains(p);
    if (!m_tapped) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (m_frame.kind == ChartFrame::kPie) {
        if (!image.valid(p))
            return;
        // The slice is told by the colour under the tap. This works because the read-out is
        // painted over the image, never into it.
        const int slice = CChartGeometry::SliceOfColour(image.pixel(p), m_data.PointCount());
        if (slice >= 0)
            ShowReadout(p, slice);
        return;
    }
    const std::vector<QPoint> pixels = CChartPainter::PointPixels(m_data, m_frame.plot);
    const int nearest = CChartGeometry::NearestPoint(pixels, p);
    if (nearest >= 0)
        ShowReadout(pixels[size_t(nearest)], nearest);
}

void CChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // The pen-up of a tap belongs to the tap; it ends nothing further up.
    if (m_tapped && event->button() == Qt::LeftButton) {
        m_tapped = false;
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CChartCanvas::ShowReadout(QPoint anchor, int index) {
    if (index < 0 || index >= m_data.PointCount())
        return;
    // A second tap replaces the first box, and its five seconds start again.
    HideReadout();
    m_readout = CChartPainter::MakeReadout(m_data, index, anchor, CurrentView());
    m_readoutShown = true;
    m_timer->SetTimer(kReadoutTimer, kReadoutMilliseconds);
    viewport()->update();
}

bool CChartCanvas::IsReadoutTimerRunning() const {
    return m_timer->IsActive(kReadoutTimer);
}

void CChartCanvas::OnTimer(int id) {
    if (id != kReadoutTimer)
        return;
    m_timer->KillTimer(kReadoutTimer);
    Repaint();
}

// Leaves the cached image valid, so replacing a box costs no new render.
void CChartCanvas::HideReadout() {
    m_timer->KillTimer(kReadoutTimer);
    if (m_readoutShown) {
        m_readoutShown = false;
        viewport()->update();
    }
}
