/*
 * Times the sqlite3 tool as it loads a CSV file into a plain table, and times an import into a
 * new, empty car to set against it. A benchmark takes its floor from SqliteImportFloorMs, which
 * keeps one per CSV path, and hands it to TimeImportIntoEmptyCar for the report.
 */
#include "ImportFloor.h"

#include <QFileInfo>
#include <QProcess>
#include <map>

QTemporaryDir& BenchFileDir() {
    static QTemporaryDir dir;
    return dir;
}

double SqliteImportFloorMs(const QString& csv, const QString& table, const QString& columns,
                           const QString& separator) {
    static std::map<QString, double> floors;
    if (auto it = floors.find(csv); it != floors.end())
        return it->second;
    const QString script =
        QStringLiteral("CREATE TABLE %1(%2);\n.separator \"%3\"\n.import --csv --skip 1 '%4' %1\n")
            .arg(table, columns, separator, csv);
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        // CREATE TABLE would fail on the table of the run before, so each run has its own file:
        // log10000-floor0.db, then log10000-floor1.db.
        const QString db =
            BenchFileDir().filePath(QStringLiteral("%1-floor%2.db").arg(QFileInfo(csv).completeBaseName()).arg(run));
        QProcess sqlite;
        const auto start = Clock::now();
        sqlite.start(QStringLiteral("sqlite3"), {db});
        if (!sqlite.waitForStarted())
            return 0;
        sqlite.write(script.toUtf8());
        // The tool reads commands until its input ends; without this the unlimited wait below
        // would not return.
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(-1);
        best = std::min(best, MsSince(start));
    }
    floors[csv] = best;
    return best;
}

void TimeImportIntoEmptyCar(benchmark::State& state, double floorMs, uint32_t expected,
                            const std::function<bool(CCarStore&)>& import) {
    double elapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration keeps entries of the one before out of the count checked
        // below.
        QTemporaryDir dir;
        CRecordStore records(dir.filePath(QStringLiteral("gravelynth.sqlite3")));
        CCarStore store(records);
        BenchRequire(store.OpenCar(QStringLiteral("Empty")));
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!import(store))
            state.SkipWithError("import failed");
        elapsed += MsSince(start);
        state.PauseTiming();
        if (store.EntryCount() != expected)
            state.SkipWithError("not every entry was imported");
        state.ResumeTiming();
    }
    ReportAgainstFloor(state, floorMs, elapsed, state.iterations());
}
