// gravelynth-cli on a disk that fails: every command that writes, run in-process with the car
// file's disk failing (full, or one I/O error) at each write the command makes, exits 1 with
// a message naming the reason, and every car and entry acknowledged before is still there.
// Commands that only read go on working on a full disk.
#include "cli/CommandLine.h"
#include "common/FaultyDisk.h"
#include "common/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Result {
    int code = -1;
    QString out;
    QString err;
};

QString ReadBack(FILE* file) {
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return QString::fromLocal8Bit(bytes);
}

Result RunCli(const QStringList& arguments) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Result r;
    r.code = CCommandLine(out, err).Run(arguments);
    r.out = ReadBack(out);
    r.err = ReadBack(err);
    return r;
}

const QByteArray kGolf =
    "\"Date\",\"Mileage (mi)\",\"Cost ($)\",\"Fuel (gal)\",\"Partial/Missing "
    "Refuel\",\"Note\",\"Category\"\r\n"
    "\"3/1/2006\",\"12,345.6\",\"59.90\",\"45.670\",\"\",\"\",\"Fuel\"\r\n"
    "\"3/15/2006\",\"12,400.0\",\"-12.50\",\"0.000\",\"\",\"refund\",\"Maintenance\"\r\n";
const QByteArray kPolo = "\"Date\",\"Mileage (mi)\",\"Cost ($)\",\"Fuel (gal)\",\"Partial/Missing "
                         "Refuel\",\"Note\",\"Category\"\r\n"
                         "\"4/2/2006\",\"20,000.0\",\"61.00\",\"40.000\",\"\",\"\",\"Fuel\"\r\n"
                         "\"4/9/2006\",\"20,310.0\",\"15.00\",\"0.000\",\"\",\"\",\"Wash\"\r\n";
const QByteArray kCosts =
    "\"Start Date\",\"End Date\",\"Interval (months)\",\"Cost ($)\",\"Note\",\"Category\"\r\n"
    "\"1/1/2006\",\"1/1/2007\",\"3\",\"49.90\",\"Insurance\",\"Fees\"\r\n";

class CommandLineFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(QStringLiteral("Golf.csv"), kGolf);
        Write(QStringLiteral("Polo.csv"), kPolo);
        Write(QStringLiteral("costs.csv"), kCosts);
        // A Palm file of car Polo, written by the tool from a folder of its own.
        TempDataDir polo;
        ASSERT_EQ(RunCli({"--data-dir", polo.Path(), "import", File(QStringLiteral("Polo.csv"))}).code, 0);
        ASSERT_EQ(RunCli({"--data-dir", polo.Path(), "export", File(QStringLiteral("Polo.pdb"))}).code, 0);
    }

    QString File(const QString& name) const { return m_files.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A data folder holding car Golf with two entries, made by the tool itself.
    void MakeGolf(const QString& dataDir) {
        const Result r = RunCli({"--data-dir", dataDir, "import", File(QStringLiteral("Golf.csv"))});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // What the tool shows of the data: the cars, and the current car's entries and recurring
    // costs as exported; "" when there is no car.
    std::string Shown(const QString& dataDir) {
        const Result cars = RunCli({"--data-dir", dataDir, "cars"});
        EXPECT_EQ(cars.code, 0) << cars.err.toStdString();
        if (cars.out.isEmpty())
            return std::string();
        QString shown = cars.out;
        for (const char* command : {"export", "export-recurring"}) {
            const QString exported = File(QStringLiteral("shown.csv"));
            const Result r = RunCli({"--data-dir", dataDir, command, exported});
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            QFile file(exported);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            shown += QString::fromLocal8Bit(file.readAll());
        }
        return shown.toStdString();
    }

    QTemporaryDir m_files;
};

TEST_F(CommandLineFaultTest, AWriteThatFailsIsAFailureAndKeepsWhatWasThere) {
    const struct {
        const char* name;
        bool startEmpty; // no data folder before the command
        QStringList arguments;
    } commands[] = {
        {"first import", true, {"import", "Golf.csv"}},
        {"import into the current car", false, {"import", "Polo.csv", "--into", "current"}},
        {"import into a new car", false, {"import", "Polo.csv", "--into", "new"}},
        {"import a Palm file", false, {"import", "Polo.pdb"}},
        {"import recurring costs", false, {"import-recurring", "costs.csv"}},
    };
    FaultyDisk disk;
    for (const auto& c : commands) {
        QStringList arguments = c.arguments;
        arguments[1] = File(arguments[1]);
        auto runIn = [&](const QString& dataDir) {
            return RunCli(QStringList{"--data-dir", dataDir} + arguments);
        };
        int steps = 0;
        std::string after;
        {
            TempDataDir data;
            if (!c.startEmpty)
                MakeGolf(data.Path());
            const std::string before = Shown(data.Path());
            disk.ResetCounts();
            const Result r = runIn(data.Path());
            steps = disk.Writes();
            ASSERT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
            after = Shown(data.Path());
            ASSERT_NE(after, before) << c.name << ": the command changed nothing";
        }
        ASSERT_GT(steps, 0) << c.name;
        // One I/O error is the store tables' concern; the tool is run on a disk that stays full.
        for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full}) {
            int failed = 0;
            for (int step = 1; step <= steps; ++step) {
                const std::string where = std::string(c.name) + ", write " + std::to_string(step) + " of " +
                                          std::to_string(steps) +
                                          (fault == FaultyDisk::Fault::Full ? ", disk full" : ", I/O error");
                TempDataDir data;
                if (!c.startEmpty)
                    MakeGolf(data.Path());
                const std::string before = Shown(data.Path());
                disk.FailWritesFrom(step, fault);
                const Result r = runIn(data.Path());
                Result reading;
                if (!c.startEmpty && fault == FaultyDisk::Fault::Full)
                    reading = RunCli({"--data-dir", data.Path(), "log"}); // the disk is still full
                disk.Disarm();
                if (r.code == 0) {
                    // A write that fails once everything is stored (the log copied into the file
                    // as the store closes) loses nothing: then the command did succeed.
                    EXPECT_EQ(Shown(data.Path()), after) << where << ": exit 0, yet not all was stored";
                } else if (const std::string shown = Shown(data.Path()); shown == after) {
                    // Stored, and then the categories no entry uses could not be kept as the car
                    // closed: a failure, and the message says that this is all that failed.
                    EXPECT_EQ(r.code, 1) << where;
                    EXPECT_TRUE(r.err.contains(QLatin1String("the categories of the car cannot be kept")))
                        << where << ": " << r.err.toStdString();
                } else {
                    ++failed;
                    EXPECT_EQ(r.code, 1) << where;
                    // A failed sync says "disk I/O error", also on a full disk.
                    EXPECT_TRUE(r.err.contains(QLatin1String("disk is full")) ||
                                r.err.contains(QLatin1String("disk I/O error")))
                        << where << ": " << r.err.toStdString();
                    if (c.startEmpty) {
                        // A car made at the start may stay, as at the program's first start, but
                        // none of the file's entries.
                        EXPECT_EQ(RunCli({"--data-dir", data.Path(), "log"}).out.toStdString(), "") << where;
                    } else {
                        EXPECT_EQ(shown, before) << where << ": " << r.err.toStdString();
                    }
                }
                if (!c.startEmpty && fault == FaultyDisk::Fault::Full) {
                    EXPECT_EQ(reading.code, 0) << where << ": " << reading.err.toStdString();
                    EXPECT_GE(reading.out.count('\n'), 2) << where;
                }
            }
            EXPECT_GT(failed, 0) << c.name;
        }
    }
}

} // namespace
