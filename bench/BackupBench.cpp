// Backup of all data against its floor: the sqlite3 command-line tool's ".backup" of the same
// store file (best of three, process start included). The backup also reads the settings,
// switches the copy to a rollback journal, adds the settings table and checks the copy with
// PRAGMA integrity_check before it renames it; the check of a restore is measured the same way.
#include "BenchCars.h"

#include "core/BackupFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <map>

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

double FloorBackupMs(int entries) {
    static std::map<int, double> floors;
    if (auto it = floors.find(entries); it != floors.end())
        return it->second;
    const QString store = StoreFileOf(entries);
    if (store.isEmpty())
        return 0;
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const QString target = FileDir().filePath(QStringLiteral("floor%1_%2.db").arg(entries).arg(run));
        QProcess sqlite;
        const auto start = Clock::now();
        sqlite.start(QStringLiteral("sqlite3"), {store, QStringLiteral(".backup '%1'").arg(target)});
        if (!sqlite.waitForStarted())
            return 0;
        sqlite.waitForFinished(-1);
        if (sqlite.exitCode() != 0)
            return 0;
        best = std::min(best, MsSince(start));
    }
    floors[entries] = best;
    return best;
}

void BM_BackUpAllData(benchmark::State& state) {
    const int n = int(state.range(0));
    const double floor = FloorBackupMs(n);
    if (floor <= 0)
        state.SkipWithError("the sqlite3 tool is missing or failed");
    const QString store = StoreFileOf(n);
    const QString settings = SettingsFile();
    const QString target = FileDir().filePath(QStringLiteral("all%1.gravelynth-backup").arg(n));
    double elapsed = 0;
    for (auto _ : state) {
        QString error;
        const auto start = Clock::now();
        if (!CBackupFile::Write(store, settings, target, &error))
            state.SkipWithError(error.toUtf8().constData());
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

void BM_CheckBackupForRestore(benchmark::State& state) {
    const int n = int(state.range(0));
    const double floor = FloorBackupMs(n);
    const QString target = FileDir().filePath(QStringLiteral("check%1.gravelynth-backup").arg(n));
    QString error;
    if (!CBackupFile::Write(StoreFileOf(n), SettingsFile(), target, &error))
        state.SkipWithError(error.toUtf8().constData());
    const QString copy = FileDir().filePath(QStringLiteral("unpacked%1.sqlite3").arg(n));
    double elapsed = 0;
    for (auto _ : state) {
        QByteArray settings;
        const auto start = Clock::now();
        if (!CBackupFile::Unpack(target, copy, &settings, &error))
            state.SkipWithError(error.toUtf8().constData());
        elapsed += MsSince(start);
    }
    ReportAgainstFloor(state, floor, elapsed, state.iterations());
}

} // namespace

BENCHMARK(BM_BackUpAllData)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckBackupForRestore)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
