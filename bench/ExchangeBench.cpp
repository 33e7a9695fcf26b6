// CSV import and export of log entries against their floor: loading the same file into a
// plain table with the sqlite3 command-line tool's .import. The files are written and read
// under en_US, a locale with a numeric short date like most users have: the bare C locale's
// date format names the month, and Qt's parser of month names dominates everything else.
#include "BenchCars.h"
#include "ImportFloor.h"

#include "calc/FixedPoint.h"
#include "core/Prompt.h"
#include "exchange/LogCsvExchange.h"
#include "exchange/CsvFile.h"

#include <QLocale>
#include <map>

namespace {

// Answers "No" to the question for a new car: the entries go into the open car.
class ImportIntoCurrentCar final : public CPrompt {
public:
    Answer Ask(const QString&, Buttons, Icon) override { return Answer::No; }
};

void UseBenchLocale() {
    static bool done = false;
    if (done)
        return;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
    done = true;
}

// The exported log of the bench car of n entries, written once per run.
QString CsvFileOf(int entries) {
    UseBenchLocale();
    static std::map<int, QString> files;
    if (auto it = files.find(entries); it != files.end())
        return it->second;
    const QString path = BenchFileDir().filePath(QStringLiteral("log%1.csv").arg(entries));
    ExportLogCsv(*GetBenchCar(entries).store, path);
    files[entries] = path;
    return path;
}

double FloorImportMs(int entries) {
    return SqliteImportFloorMs(CsvFileOf(entries), QStringLiteral("log"),
                               QStringLiteral("date, mileage, cost, fuel, mark, note, category"),
                               CCsvFile::LocaleListSeparator());
}

void BM_ImportCsvIntoEmptyCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = CsvFileOf(n);
    TimeImportIntoEmptyCar(state, FloorImportMs(n), uint32_t(n), [&csv](CCarStore& store) {
        ImportIntoCurrentCar prompt;
        return ImportLogCsv(store, csv, prompt);
    });
}

void BM_ImportCsvIntoSameCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = CsvFileOf(n);
    const double floor = FloorImportMs(n);
    BenchCar& car = GetBenchCar(n);
    double elapsed = 0;
    for (auto _ : state) {
        ImportIntoCurrentCar prompt;
        const auto start = Clock::now();
        if (!ImportLogCsv(*car.store, csv, prompt))
            state.SkipWithError("import failed");
        elapsed += MsSince(start);
    }
    if (car.store->EntryCount() != uint32_t(n))
        state.SkipWithError("duplicates were imported");
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_ExportCsv(benchmark::State& state) {
    UseBenchLocale();
    const int n = int(state.range(0));
    const double floor = FloorImportMs(n);
    BenchCar& car = GetBenchCar(n);
    const QString path = BenchFileDir().filePath(QStringLiteral("export%1.csv").arg(n));
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!ExportLogCsv(*car.store, path))
            state.SkipWithError("export failed");
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}
} // namespace

BENCHMARK(BM_ImportCsvIntoEmptyCar)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvIntoSameCar)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond);
