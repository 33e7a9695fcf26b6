// One full paint of each chart type into a 480 x 640 image, next to computing its series:
// a paint must stay within three times the series. Zoom 10 shows the cost of the points
// that lie outside the window.
#include "BenchCars.h"

#include "charts/ChartData.h"
#include "charts/ChartPainter.h"
#include "charts/ChartSeries.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// Best of a few runs: the series is the yardstick of the paint.
double SeriesMs(CCarStore& store, int type, CChartData& data) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        FillSeries(store, type, data);
        best = std::min(best, MsSince(start));
    }
    return best;
}

void BM_PaintChart(benchmark::State& state) {
    const int n = int(state.range(0));
    const int type = int(state.range(1));
    const int zoom = int(state.range(2));
    BenchCar& car = GetBenchCar(n);
    CChartData data;
    const double seriesMs = SeriesMs(*car.store, type, data);

    ChartView view;
    view.client = QSize(480, 640);
    view.zoom = zoom;
    view.scroll = view.client.width() * (zoom - 1) / 2; // the middle of the chart
    view.font = QFont();
    view.font.setPixelSize(QFontInfo(view.font).pixelSize());
    view.colours = ChartColours::FromPalette(QGuiApplication::palette());
    QImage image(view.client, QImage::Format_RGB32);

    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QPainter painter(&image);
        benchmark::DoNotOptimize(CChartPainter::Draw(painter, data, view));
        painter.end();
        elapsed += MsSince(start);
    }
    const double paintMs = state.iterations() > 0 ? elapsed / double(state.iterations()) : 0;
    ReportAgainstFloor(state, FloorScanMs(n), elapsed, state.iterations());
    state.counters["points"] = data.PointCount();
    state.counters["series_ms"] = seriesMs;
    state.counters["paint_ms"] = paintMs;
    state.counters["paint/series"] = seriesMs > 0 ? paintMs / seriesMs : 0;
}

void PaintArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"entries", "type", "zoom"});
    for (const int n : {10000, 100000})
        for (int type = 0; type < CChartData::kTypeCount; ++type)
            for (const int zoom : {1, 10})
                if (zoom == 1 || type < 5) // a pie is drawn the same at any zoom
                    b->Args({n, type, zoom});
}

} // namespace

BENCHMARK(BM_PaintChart)->Apply(PaintArgs)->Unit(benchmark::kMillisecond);
