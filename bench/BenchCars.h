#pragma once
// Cars of a given size for the benchmarks, built once per run in a temporary folder, and
// the floor every figure is compared with: stepping a prepared SELECT over the same rows
// with the plain SQLite C API.

#include "core/CarStore.h"
#include "core/RecordStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

struct BenchCar {
    QTemporaryDir dir;
    std::unique_ptr<CRecordStore> records;
    std::unique_ptr<CCarStore> store;
    QString carName;
    int entries = 0;
};

// A car of n entries: weekly refuels with some partial and missing ones, maintenance costs,
// a credit now and then, two recurring costs and a reminder. Open when returned.
BenchCar& GetBenchCar(int entries);
// Milliseconds of one bare SQLite scan over the car's records (best of several).
double FloorScanMs(int entries);
// A figure measured on a store that refused a write would measure nothing: stop the run.
inline void BenchRequire(bool ok) {
    if (!ok) {
        std::fprintf(stderr, "the car store refused a write\n");
        std::abort();
    }
}

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sets the counters that put a figure next to its floor: floor_ms and ratio.
void ReportAgainstFloor(benchmark::State& state, double floorMs, double elapsedMs, int64_t iterations);

// The child process of the memory figure (MemoryBench.cpp): `--open-rss STORE CAR` opens the
// car and prints how many KiB its peak resident memory rose by.
int MeasureOpenRss(int argc, char** argv);
