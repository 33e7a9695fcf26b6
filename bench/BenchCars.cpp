/*
 * Builds cars filled with made-up entries, measures the bare SQLite scan they are compared with,
 * and holds the main of the benchmark program. GetBenchCar builds a car at the first request for
 * its size and hands out the same one later, so benchmarks share its state and must leave its
 * entries as they found them. FloorScanMs reads that car's file through its own connection and
 * keeps one figure per size, which a benchmark passes to ReportAgainstFloor with its own elapsed
 * time.
 */
#include "BenchCars.h"

#include "calc/Date.h"

#include <QGuiApplication>
#include <chrono>
#include <cstring>
#include <map>
#include <sqlite3.h>

namespace {
void FillCar(CCarStore& store, int entries) {
    CStoreTransaction transaction(store.RecordStore());
    CDate date = CDate::FromYmd(1990, 1, 1);
    uint32_t odometer = 100000;
    for (int i = 0; i < entries; ++i) {
        CLogEntry e;
        // The date moves on at every third entry, so entry i falls i / 3 + 1 days after 1 January
        // 1990. 100,000 entries therefore reach into 2081, before the recurring costs end in 2100.
        date = date.AddDays(i % 3 == 0 ? 1 : 0);
        odometer += 3000 + uint32_t(i % 7) * 100;
        e.SetDate(date);
        e.SetOdometer(odometer);
        if (i % 5 == 4) {
            e.SetCategory(i % 10 == 4 ? "Maintenance" : "Tolls");
            e.SetCost(2500 + uint32_t(i % 13) * 100);
            // i % 50 == 9 implies i % 10 == 9, so a credit always falls on Tolls and never on
            // Maintenance.
            e.SetCredit(i % 50 == 9);
            e.SetNote("Service");
        } else {
            e.SetCategory("Fuel");
            e.SetFuel(35000 + uint32_t(i % 11) * 1000);
            e.SetCost(5000 + uint32_t(i % 17) * 100);
            if (i % 23 == 0)
                e.SetPartialRefuel();
            else if (i % 97 == 0)
                e.SetMissingRefuel();
        }
        BenchRequire(store.SaveEntry(e));
    }
    transaction.Commit();
    auto insurance = std::make_unique<CRecurringCost>();
    insurance->SetStartDate(CDate::FromYmd(1990, 1, 1));
    insurance->SetEndDate(CDate::FromYmd(2100, 1, 1));
    insurance->SetInterval(12);
    insurance->SetAmount(45000);
    insurance->SetCategory("Insurance");
    BenchRequire(store.AddRecurringCost(std::move(insurance)));
    auto tax = std::make_unique<CRecurringCost>();
    tax->SetStartDate(CDate::FromYmd(1990, 1, 1));
    tax->SetEndDate(CDate::FromYmd(2100, 1, 1));
    tax->SetInterval(3);
    tax->SetAmount(4990);
    tax->SetCategory("Tax");
    BenchRequire(store.AddRecurringCost(std::move(tax)));
    BenchRequire(store.AddReminder(std::make_unique<CReminder>()));
}
} // namespace

namespace {
// Released at the end of main, while Qt is still there: closing a car reads the locale.
std::map<int, std::unique_ptr<BenchCar>>& Cars() {
    static std::map<int, std::unique_ptr<BenchCar>> cars;
    return cars;
}
} // namespace

BenchCar& GetBenchCar(int entries) {
    auto& car = Cars()[entries];
    if (!car) {
        car = std::make_unique<BenchCar>();
        car->records = std::make_unique<CRecordStore>(car->dir.filePath("gravelynth.sqlite3"));
        car->store = std::make_unique<CCarStore>(*car->records);
        car->carName = QString("Car %1").arg(entries);
        car->entries = entries;
        BenchRequire(car->store->OpenCar(car->carName));
        FillCar(*car->store, entries);
    }
    // BM_OpenCar closes the shared car, so a later request may find it built but not open.
    if (!car->store->IsCarOpen() || car->store->CurrentCarName() != car->carName)
        BenchRequire(car->store->OpenCar(car->carName));
    return *car;
}

double FloorScanMs(int entries) {
    static std::map<int, double> floors;
    if (auto it = floors.find(entries); it != floors.end())
        return it->second;
    BenchCar& car = GetBenchCar(entries);
    sqlite3* db = nullptr;
    sqlite3_open_v2(car.records->FilePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, key1, key2, key3, props FROM records WHERE db = ? "
                       "ORDER BY key1, key2, key3, id",
                       -1, &stmt, nullptr);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_bind_int64(stmt, 1, car.store->DatabaseId());
        int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum +=
                sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1) + sqlite3_column_int64(stmt, 2);
            sum += sqlite3_column_bytes(stmt, 4);
            benchmark::DoNotOptimize(sqlite3_column_blob(stmt, 4));
        }
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // run's bind depends on this.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    floors[entries] = best;
    return best;
}

// With a floor of 4 ms and 120 ms elapsed over 10 iterations, ms is 12 and ratio is 3. A floor of
// 0 gives ratio 0 instead of a division by zero.
void ReportAgainstFloor(benchmark::State& state, double floorMs, double elapsedMs, int64_t iterations) {
    const double perIteration = iterations > 0 ? elapsedMs / double(iterations) : 0;
    state.counters["ms"] = perIteration;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? perIteration / floorMs : 0;
}

int main(int argc, char** argv) {
    // The child that measures an open car's memory carries no more of Qt than the CLI does.
    if (argc > 1 && std::strcmp(argv[1], "--open-rss") == 0) {
        QCoreApplication app(argc, argv);
        return MeasureOpenRss(argc, argv);
    }
    // Charts and the report are painted: fonts need the GUI application, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Within each car the members go in reverse order: the store, then the records it works on,
    // then the folder that holds their file.
    Cars().clear();
    return 0;
}
