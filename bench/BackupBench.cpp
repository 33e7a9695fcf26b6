// Backup of all data against its floor: the sqlite3 command-line tool's ".backup" of the same
// store file (process start included). The backup also reads the settings, switches the copy to
// a rollback journal, adds the settings table and checks the copy with PRAGMA integrity_check
// before it renames it. On a machine shared with other work the two take turns, so each figure
// and its floor see the same load; the floor is the mean of its turns. The check of a restore
// is measured against the same floor.
#include "BenchCars.h"

#include "core/BackupFile.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QTemporaryDir& FileDir() {
    static QTemporaryDir dir;
    return dir;
}

QString SettingsFile() {
    const QString path = FileDir().filePath(QStringLiteral("Gravelynth.conf"));
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(
            "[Options]\ncurcar=Car 100000\nlogviewtype=2\n\n[Currencies]\nName0=USD\nFactor0=268435548\n");
    return path;
}

// The bench car's store with everything of it on the file itself, as the sqlite3 tool sees it;
// "" when its categories cannot be written.
QString StoreFileOf(int entries) {
    BenchCar& car = GetBenchCar(entries);
    return car.store->KeepCategories() ? car.records->FilePath() : QString();
}

// Milliseconds of one `sqlite3 STORE ".backup TARGET"`; 0 when the tool is missing or fails.
double FloorBackupOnceMs(const QString& store, const QString& target) {
    QFile::remove(target);
    QProcess sqlite;
    const auto start = Clock::now();
    sqlite.start(QStringLiteral("sqlite3"), {store, QStringLiteral(".backup '%1'").arg(target)});
    if (!sqlite.waitForStarted())
        return 0;
    sqlite.waitForFinished(-1);
    return sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0 ? MsSince(start) : 0;
}

// Runs the operation and the floor by turns; reports the operation against the floor's mean.
template <typename Operation> void AgainstFloorByTurns(benchmark::State& state, int entries, Operation run) {
    const QString store = StoreFileOf(entries);
    const QString floorTarget = FileDir().filePath(QStringLiteral("floor%1.db").arg(entries));
    double elapsed = 0;
    double floor = 0;
    for (auto _ : state) {
        QString error;
        const auto start = Clock::now();
        if (!run(store, &error))
            state.SkipWithError(error.toUtf8().constData());
        elapsed += MsSince(start);
        state.PauseTiming();
        const double floorMs = FloorBackupOnceMs(store, floorTarget);
        if (floorMs <= 0)
            state.SkipWithError("the sqlite3 tool is missing or failed");
        floor += floorMs;
        state.ResumeTiming();
    }
    const double iterations = double(std::max<int64_t>(state.iterations(), 1));
    ReportAgainstFloor(state, floor / iterations, elapsed, state.iterations());
}

void BM_BackUpAllData(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString settings = SettingsFile();
    const QString target = FileDir().filePath(QStringLiteral("all%1.gravelynth-backup").arg(n));
    AgainstFloorByTurns(state, n, [&](const QString& store, QString* error) {
        return CBackupFile::Write(store, settings, target, error);
    });
}

void BM_CheckBackupForRestore(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString backup = FileDir().filePath(QStringLiteral("check%1.gravelynth-backup").arg(n));
    QString error;
    if (!CBackupFile::Write(StoreFileOf(n), SettingsFile(), backup, &error))
        state.SkipWithError(error.toUtf8().constData());
    const QString copy = FileDir().filePath(QStringLiteral("unpacked%1.sqlite3").arg(n));
    AgainstFloorByTurns(state, n, [&](const QString&, QString* why) {
        QByteArray settings;
        return CBackupFile::Unpack(backup, copy, &settings, why);
    });
}

} // namespace

BENCHMARK(BM_BackUpAllData)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckBackupForRestore)
    ->Arg(100000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
