#pragma once
// CChartCanvas: the child window of the charts dialog that draws one chart of its
// CChartData, stretched by a zoom of 1 to 10 and scrolled sideways, and answers a tap with
// a read-out box naming the nearest point or the tapped slice for five seconds. It owns the
// chart data (the dialog fills it) and borrows the car store for the unit texts.
//
// The chart is drawn in the screen's device pixels into an image kept until something
// changes, and the read-out box is drawn over it; the pie's colour test reads that image, so
// it finds the slice under the tap at any density.

#include "charts/ChartData.h"
#include "charts/ChartPainter.h"

#include <QAbstractScrollArea>
#include <QImage>

class CCarStore;
class CWindowTimer;

class CChartCanvas final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 10;
    static constexpr int kReadoutTimer = 1;
    static constexpr int kReadoutMilliseconds = 5000;

    explicit CChartCanvas(QWidget* parent = nullptr);
    ~CChartCanvas() override;

    // Borrowed for the unit texts; it must outlive the canvas or be reset.
    void SetCarStore(CCarStore* store);
    // The chart to draw. After filling it, call Repaint.
    CChartData& Data() { return m_data; }
    const CChartData& Data() const { return m_data; }

    // The chart becomes z times as wide as the window (z is kept within 1-10) and can be
    // scrolled when z > 1; repaints.
    void SetZoom(int z);
    int GetZoom() const { return m_zoom; }

    // Draws the whole chart again, which removes a read-out box.
    void Repaint();
    // Scroll requests by one window width, as the arrow keys of the dialog send them.
    void PageLeft();
    void PageRight();

    // The plot of the last drawing in device pixels of the window: the line plot within
    // the axes, or the whole pie area; empty while "No data" shows.
    ChartBox PlotRect() {
        ChartImage();
        return m_frame.plot;
    }
    // The chart as last drawn, in device pixels, without the read-out box.
    const QImage& ChartImage();

    // Shows the read-out of point or slice index at a device pixel of the window.
    void ShowReadout(QPoint anchor, int index);
    bool IsReadoutShown() const { return m_readoutShown; }
    const CChartPainter::Readout& Readout() const { return m_readout; }
    bool IsReadoutTimerRunning() const;

    // The window timer's message: the read-out's time is up.
    void OnTimer(int id);

    // Device pixels per pixel of the window.
    qreal DeviceRatio() const;
    // What the chart is drawn on: the window in device pixels at the current zoom and scroll.
    ChartView CurrentView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateScrollExtent();
    void HideReadout();

    CChartData m_data;
    int m_zoom = 1;
    CWindowTimer* m_timer = nullptr;
    QImage m_image;
    bool m_imageValid = false;
    ChartFrame m_frame;
    CChartPainter::Readout m_readout;
    bool m_readoutShown = false;
    bool m_tapped = false; // the last pen-down was a tap in the plot
};
