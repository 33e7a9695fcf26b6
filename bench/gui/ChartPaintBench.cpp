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
#include <ctime>

namespace {

// Processor time of this thread: on a machine shared with other work the wall clock also
// counts the time others ran, which blurs a ratio of two figures measured at different moments.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Best of a few runs, in processor time: the series is the yardstick of the paint.
double SeriesCpuMs(CCarStore& store, int type, CChartData& data) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const double start = ThreadCpuMs();
        FillSeries(store, type, data);
        best = std::min(best, ThreadCpuMs() - start);
    }
    return best;
}

void BM_PaintChart(benchmark::State& state) {
    const int n = int(state.range(0));
    const int type = int(state.range(1));
    const int zoom = int(state.range(2));
    BenchCar& car = GetBenchCar(n);
    CChartData data;
    const double seriesCpuMs = SeriesCpuMs(*car.store, type, data);

    ChartView view;
    view.client = QSize(480, 640);
    view.zoom = zoom;
    view.scroll = view.client.width() * (zoom - 1) / 2; // the middle of the chart
    view.font = QFont();
    view.font.setPixelSize(QFontInfo(view.font).pixelSize());
    view.colours = ChartColours::FromPalette(QGuiApplication::palette());
    QImage image(view.client, QImage::Format_RGB32);

    double elapsed = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        QPainter painter(&image);
        benchmark::DoNotOptimize(CChartPainter::Draw(painter, data, view));
        painter.end();
        cpu += ThreadCpuMs() - cpuStart;
        elapsed += MsSince(start);
    }
    const double paintCpuMs = state.iterations() > 0 ? cpu / double(state.iterations()) : 0;
    ReportAgainstFloor(state, FloorScanMs(n), elapsed, state.iterations());
    state.counters["points"] = data.PointCount();
    state.counters["series_cpu_ms"] = seriesCpuMs;
    state.counters["paint_cpu_ms"] = paintCpuMs;
    // Must stay at or below 3.
    state.counters["paint/series"] = seriesCpuMs > 0 ? paintCpuMs / seriesCpuMs : 0;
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
