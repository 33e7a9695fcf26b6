// The calculations against the floor: the summary statistics over all entries, the
// consumption at every entry as the log list shows it, and the series of every chart type.
#include "BenchCars.h"

#include "calc/Statistics.h"
#include "charts/ChartData.h"
#include "charts/ChartSeries.h"

#include <chrono>

namespace {

// Compute over the whole log: what the main dialog does on every refresh. Arg 1 selects a
// category, which makes the store skip the others.
void BM_Compute(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString category = state.range(1) ? QStringLiteral("Fuel") : QString();
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    const CDate first = car.store->FirstEntryDate();
    const CDate last = car.store->LastEntryDate();
    CStatistics statistics(car.store.get());
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(statistics.Compute(first, last, category));
        elapsed += MsSince(start);
    }
    state.counters["total_cost"] = statistics.totalCost();
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

// Compute plus the texts of every summary row.
void BM_SummaryRows(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    const CDate first = car.store->FirstEntryDate();
    const CDate last = car.store->LastEntryDate();
    CStatistics statistics(car.store.get());
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(statistics.SummaryRows(first, last, QString()));
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

// The consumption column of the log list: one EntryConsumption per entry, text included.
void BM_EntryConsumptionAll(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    const CStatistics statistics(car.store.get());
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CLogEntry e;
        QString text;
        uint64_t sum = 0;
        for (bool more = car.store->FirstEntry(e); more; more = car.store->NextEntry(e))
            sum += statistics.EntryConsumption(e.RecordId(), false, &text);
        benchmark::DoNotOptimize(sum);
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_FillSeries(benchmark::State& state) {
    const int n = int(state.range(0));
    const int type = int(state.range(1));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    CChartData data;
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        FillSeries(*car.store, type, data);
        elapsed += MsSince(start);
    }
    state.counters["points"] = data.PointCount();
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void FillSeriesArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"entries", "type"});
    for (const int n : {10000, 100000}) {
        for (int type = 0; type < CChartData::kTypeCount; ++type)
            b->Args({n, type});
    }
}
} // namespace

BENCHMARK(BM_Compute)
    ->ArgNames({"entries", "category"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryConsumptionAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSeries)->Apply(FillSeriesArgs)->Unit(benchmark::kMillisecond);
