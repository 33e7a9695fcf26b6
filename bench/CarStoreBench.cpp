// The car store against the floor: opening a car, walking it both ways, saving one entry
// and looking for a duplicate.
#include "BenchCars.h"

#include <chrono>

namespace {

// The scan runs in FloorScanMs, before the loop, which only hands back a finished number. The
// figure to read is therefore floor_ms, not the benchmark's own time, and one iteration is enough.
void BM_FloorScan(benchmark::State& state) {
    const int n = int(state.range(0));
    const double floor = FloorScanMs(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(floor);
    state.counters["floor_ms"] = floor;
}

void BM_OpenCar(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    const QString path = car.records->FilePath();
    // This comes after GetBenchCar and FloorScanMs because the scan needs the database id of the
    // open car. The next GetBenchCar for this size opens it again.
    BenchRequire(car.store->CloseCar());
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // A fresh store, as at program start: nothing of the car is in memory yet.
        CRecordStore records(path);
        CCarStore store(records);
        BenchRequire(store.OpenCar(car.carName));
        CLogEntry e;
        benchmark::DoNotOptimize(store.FirstEntry(e));
        // The measured time stops here, so the ms and ratio counters leave out Categories and the
        // destruction of the local stores at the end of the loop body.
        elapsed += MsSince(start);
        state.PauseTiming();
        store.Categories(); // closing writes nothing new: every category has a record
        state.ResumeTiming();
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_WalkAllEntries(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CLogEntry e;
        uint64_t sum = 0;
        for (bool more = car.store->FirstEntry(e); more; more = car.store->NextEntry(e))
            sum += e.Odometer() + e.Fuel();
        benchmark::DoNotOptimize(sum);
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_PreviousEntryWalk(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    CLogEntry last;
    // The year 2200 lies past every bench date, as 100,000 entries end in 2081, so this finds the
    // last entry of the log.
    car.store->LastEntryUpTo(CDate::FromYmd(2200, 1, 1), last);
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Each iteration starts from a copy, because PreviousEntry overwrites e as it steps back.
        CLogEntry e = last;
        uint64_t steps = 0;
        while (car.store->PreviousEntry(e.RecordId(), e))
            ++steps;
        benchmark::DoNotOptimize(steps);
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_SaveEntry(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    double elapsed = 0;
    std::vector<CeOid> added;
    for (auto _ : state) {
        CLogEntry e;
        // Counted from 0, entries 11409 to 11411 of the bench car carry this date. By date the new
        // entry thus falls inside a log of 100,000, about a ninth of the way through, and not at
        // its end.
        e.SetDate(CDate::FromYmd(2000, 6, 1));
        e.SetOdometer(1234);
        e.SetFuel(40000);
        e.SetCategory("Fuel");
        const auto start = Clock::now();
        BenchRequire(car.store->SaveEntry(e));
        elapsed += MsSince(start);
        added.push_back(e.RecordId());
    }
    // The deletions stay out of the measured time and bring the shared car back to n entries, a
    // count that BM_ImportCsvIntoSameCar checks.
    for (const CeOid id : added)
        BenchRequire(car.store->DeleteEntry(id));
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_FindDuplicate(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const double floor = FloorScanMs(n);
    // An entry from the middle of the log, and one that is not there.
    CLogEntry present;
    // Three entries share a day, so n / 6 days cover about n / 2 entries: for n = 1000, 166 days
    // lead to entry 497, counted from 0.
    car.store->LastEntryUpTo(CDate::FromYmd(1990, 1, 1).AddDays(n / 6), present);
    CLogEntry absent = present;
    absent.SetNote("not logged");
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(car.store->FindDuplicate(present));
        benchmark::DoNotOptimize(car.store->FindDuplicate(absent));
        elapsed += MsSince(start);
    }
    // Each iteration searches twice, once for each entry, so half of the elapsed time is the mean
    // of one search.
    ReportAgainstFloor(state, floor, elapsed / 2, state.iterations());
}
} // namespace

BENCHMARK(BM_FloorScan)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCar)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllEntries)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviousEntryWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEntry)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDuplicate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
