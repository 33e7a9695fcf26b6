// Memory of an open car against its store file: a child process (this program, started with
// --open-rss) opens the bench car as the program does at start and reports how far its peak
// resident memory rose above what it held before opening. Each size gets a process of its own,
// so one car's pages never count for another.
#include "BenchCars.h"

#include "core/CarStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

// A /proc/self/status figure in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Everything the log holds goes into the file, so the file's size is the car's size.
qint64 CheckpointedSize(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

void BM_OpenCarMemory(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchCar& car = GetBenchCar(n);
    BenchRequire(car.store->KeepCategories());
    const QString path = car.records->FilePath();
    const qint64 fileBytes = CheckpointedSize(path);
    long peakKb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--open-rss"), path, car.carName});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        peakKb = std::max(peakKb, QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong());
    }
    const double fileMb = double(fileBytes) / (1024.0 * 1024.0);
    const double rssMb = double(peakKb) / 1024.0;
    state.counters["rss_mb"] = rssMb;
    state.counters["file_mb"] = fileMb;
    state.counters["ratio"] = fileMb > 0 ? rssMb / fileMb : 0;
}

} // namespace

int MeasureOpenRss(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const long before = StatusKb("VmRSS");
    long peak = 0;
    {
        CRecordStore records(QString::fromLocal8Bit(argv[2]));
        CCarStore store(records);
        if (!store.OpenExistingCar(QString::fromLocal8Bit(argv[3])))
            return 1;
        CLogEntry e;
        benchmark::DoNotOptimize(store.FirstEntry(e));
        peak = StatusKb("VmHWM");
    }
    std::printf("%ld\n", std::max(0L, peak - before));
    return 0;
}

BENCHMARK(BM_OpenCarMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
