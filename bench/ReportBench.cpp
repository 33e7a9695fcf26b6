// The vehicle report of a long log as a PDF, against the CSV export of the same car measured in
// the same run (the report may take at most 20 times as long) and against the floor.
#include "BenchCars.h"
#include "ImportFloor.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "exchange/LogCsvExchange.h"
#include "exchange/VehicleReport.h"

#include <QLocale>

namespace {

void BM_ReportPdf(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    const QString csv = BenchFileDir().filePath(QStringLiteral("report%1.csv").arg(n));
    const QString pdf = BenchFileDir().filePath(QStringLiteral("report%1.pdf").arg(n));

    // The reference: the best of three exports of the same car.
    double csvMs = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        BenchRequire(ExportLogCsv(*car.store, csv));
        const double ms = MsSince(start);
        csvMs = i == 0 ? ms : std::min(csvMs, ms);
    }
    const ReportRequest request = CVehicleReport::MakeRequest(*car.store, ReportSpan::AllEntries, TodayDate(),
                                                              CDate(), CDate(), QString());
    double elapsed = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (CVehicleReport::WritePdf(*car.store, request, pdf, nullptr, [&pages](int, int count) {
                pages = count;
                return true;
            }) != CVehicleReport::Result::Written)
            state.SkipWithError("report failed");
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, FloorScanMs(n), elapsed, state.iterations());
    const double perIteration = state.iterations() ? elapsed / double(state.iterations()) : 0;
    state.counters["csv_ms"] = csvMs;
    state.counters["csv_ratio"] = csvMs > 0 ? perIteration / csvMs : 0;
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_ReportPdf)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
