// The log list against the floor: filling its item model for a whole car, and the texts the
// list then makes for the rows its column widths are measured on.
#include "BenchCars.h"

#include "calc/LogListModel.h"

#include <algorithm>

namespace {

// Arg 1 is the logviewtype; Consumption is the view that follows the consumption intervals.
void BM_LogListFill(benchmark::State& state) {
    const int n = int(state.range(0));
    const int viewType = int(state.range(1));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    CLogListModel model;
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.Fill(*car.store, viewType, QString());
        elapsed += MsSince(start);
    }
    state.counters["rows"] = model.rowCount();
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

// What opening the list costs on top of the fill: the three texts of the last 1,000 rows,
// which the column widths are measured on (the view's resize precision), and of one page.
void BM_LogListFillAndMeasure(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    CLogListModel model;
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.Fill(*car.store, CLogView::Consumption, QString());
        qsizetype length = 0;
        for (int row = std::max(model.rowCount() - 1030, 0); row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                length += model.data(model.index(row, column)).toString().size();
        benchmark::DoNotOptimize(length);
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

} // namespace

BENCHMARK(BM_LogListFill)
    ->ArgNames({"entries", "view"})
    ->Args({10000, CLogView::Consumption})
    ->Args({100000, CLogView::Consumption})
    ->Args({10000, CLogView::Cost})
    ->Args({100000, CLogView::Cost})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogListFillAndMeasure)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
