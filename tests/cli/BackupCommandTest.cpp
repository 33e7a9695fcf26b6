// gravelynth-cli backup, restore and snapshots end to end: the built program runs as a child
// process on a temporary data folder. What the other commands print for every car is the
// measure of "the same data".
#include "CliRunner.h"

#include "common/QtPrinters.h"
#include "common/SqlFile.h"
#include "core/DataLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>

namespace {

// Runs backup, restore and snapshots against a fresh data folder for each test and compares what
// the tool prints before and after. A typical test fills the folder with MakeData, records
// Outputs, makes a backup, alters the data with ChangeData and then restores or expects a refusal.
// Equality of two Outputs strings is the proof that data was brought back or left alone, so
// whatever that text does not show goes unchecked. ChangeData relies on the Polo car from MakeData
// and must run after it. The child processes and the test share nothing but the files in the
// temporary folder.
class BackupCommandTest : public CCliFixture {
protected:
    // The folder is prepended before the option name, so the final order is --data-dir, the
    // folder, then the caller's arguments. The list is taken by value, which leaves the caller's
    // copy as it was. The time zone is fixed so that printed times do not depend on the machine.
    CliResult Run(QStringList args) {
        args.prepend(DataDir());
        args.prepend(QStringLiteral("--data-dir"));
        CliEnvironment how;
        how.timeZone = QStringLiteral("UTC");
        return RunCli(args, how);
    }
    // Runs a command that must succeed; its output.
    QString Must(const QStringList& args) {
        const CliResult r = Run(args);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // After a failure the test is marked failed but runs on with whatever output there was.
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    }
    QByteArray Read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened yields a marker instead of empty bytes, so a missing file
        // and an empty one compare as different.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString Settings() const { return DataDir() + QStringLiteral("/Gravelynth.conf"); }

    // Two cars with entries, recurring costs and reminders, and options and currencies.
    void MakeData() {
        Write(QStringLiteral("Golf.csv"), "Date\r\n3/1/2006,12345.6,59.90,45.67,,,Fuel\r\n"
                                          "3/15/2006,12400.0,-12.50,0,,refund,Maintenance\r\n"
                                          "4/2/2006,12911.0,61.20,44.10,,,Fuel\r\n");
        Write(QStringLiteral("Polo.csv"), "Date\r\n5/1/2007,800.0,30.00,25.00,,,Fuel\r\n"
                                          "6/1/2007,1300.0,33.00,26.50,p,,Fuel\r\n");
        Write(QStringLiteral("costs.csv"), "Start\r\n1/1/2006,1/1/2008,3,49.90,Insurance,Fees\r\n");
        Write(QStringLiteral("rem.csv"),
              "Type\r\nD,6/1/2006,0,365,0,Inspection,\r\nM,,15000,0,5000,Oil,\r\n");
        // These three imports name no car and run while Golf's data is all there is. Polo comes
        // after them as a new car, and from then on its commands select it with --car.
        Must({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))});
        Must({QStringLiteral("import-recurring"), File(QStringLiteral("costs.csv"))});
        Must({QStringLiteral("import-reminders"), File(QStringLiteral("rem.csv"))});
        Must({QStringLiteral("import"), File(QStringLiteral("Polo.csv")), QStringLiteral("--into"),
              QStringLiteral("new")});
        Must({QStringLiteral("--car"), QStringLiteral("Polo"), QStringLiteral("import-reminders"),
              File(QStringLiteral("rem.csv"))});
        // QSettings writes its changes to the file at the latest when it is destroyed, here at the
        // end of the function, so the next child process finds them there.
        QSettings settings(Settings(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Options/logviewtype"), 2);
        settings.setValue(QStringLiteral("Currencies/Name0"), QStringLiteral("USD"));
        settings.setValue(QStringLiteral("Currencies/Factor0"), 268435548);
    }
    // Another car, another reminder, other settings.
    void ChangeData() {
        Write(QStringLiteral("Passat.csv"), "Date\r\n1/1/2020,100.0,10.00,5.00,,,Fuel\r\n");
        Must({QStringLiteral("import"), File(QStringLiteral("Passat.csv")), QStringLiteral("--into"),
              QStringLiteral("new")});
        Write(QStringLiteral("more.csv"), "Type\r\nD,1/1/2021,0,0,0,Tyres,\r\n");
        Must({QStringLiteral("--car"), QStringLiteral("Polo"), QStringLiteral("import-reminders"),
              File(QStringLiteral("more.csv"))});
        QSettings settings(Settings(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Options/logviewtype"), 4);
        // Given a group name, remove drops every key below it, here both Name0 and Factor0.
        settings.remove(QStringLiteral("Currencies"));
    }
    // Everything the tool says about the data, car by car, and the settings file.
    QString Outputs() {
        QString all = Must({QStringLiteral("cars")});
        // The split makes its own list of names before the loop starts, so appending to the same
        // string inside the loop does not change which cars are visited.
        for (const QString& car : all.split('\n', Qt::SkipEmptyParts)) {
            const QString costs = File(QStringLiteral("costs-out.csv"));
            // The export file is reused for each car. Without the removal, an export that wrote
            // nothing would show the previous car's costs as this car's; now it shows the missing
            // marker.
            QFile::remove(costs);
            all += QStringLiteral("== ") + car + '\n';
            all += Must({QStringLiteral("--car"), car, QStringLiteral("log")});
            all += Must({QStringLiteral("--car"), car, QStringLiteral("reminders")});
            all += Must({QStringLiteral("--car"), car, QStringLiteral("summary")});
            Must({QStringLiteral("--car"), car, QStringLiteral("export-recurring"), costs});
            all += QString::fromUtf8(Read(costs));
        }
        // The settings go in as raw file text, so a restore passes only if it brings back the same
        // text, not merely the same values.
        return all + QStringLiteral("== settings\n") + QString::fromUtf8(Read(Settings()));
    }
};

TEST_F(BackupCommandTest, BackupThenRestoreGivesTheSameOutputAndTheSnapshotUndoesIt) {
    MakeData();
    const QString original = Outputs();
    // Checks that the second car, the recurring cost and the currency really arrived. Otherwise
    // two equally empty outputs could pass for a successful restore.
    ASSERT_TRUE(original.contains(QLatin1String("== Polo\n")) &&
                original.contains(QLatin1String("Insurance")) && original.contains(QLatin1String("USD")))
        << original.toStdString();
    const QString backup = File(QStringLiteral("all.gravelynth-backup"));
    const CliResult written = Run({QStringLiteral("backup"), backup});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.isEmpty() && written.err.isEmpty());

    ChangeData();
    const QString changed = Outputs();
    // If the change had no visible effect, the comparison after the restore would prove nothing.
    ASSERT_NE(changed, original);

    const CliResult restored = Run({QStringLiteral("restore"), backup});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_EQ(Outputs(), original);

    const QString listed = Must({QStringLiteral("snapshots")});
    const QStringList fields = listed.trimmed().split('\t');
    // Two fields also mean exactly one snapshot: two lines with one tab each would split into
    // three fields.
    ASSERT_EQ(fields.size(), 2) << listed.toStdString();
    EXPECT_TRUE(fields[0].endsWith(QLatin1String("-before-restore.gravelynth-backup")));
    EXPECT_EQ(restored.out,
              QStringLiteral("the data it replaced is kept as the snapshot %1\n").arg(fields[0]));
    // The name is the moment, in UTC; the listing shows it in local time (UTC here too).
    EXPECT_EQ(fields[1].left(10), fields[0].left(10));

    // A snapshot is named here by its bare file name, without a folder. This restore keeps what it
    // replaces as well, which is why two snapshots are listed afterwards.
    const CliResult undone = Run({QStringLiteral("restore"), fields[0]});
    ASSERT_EQ(undone.code, 0) << undone.err.toStdString();
    EXPECT_EQ(Outputs(), changed);
    EXPECT_EQ(Must({QStringLiteral("snapshots")}).count('\n'), 2);
}

TEST_F(BackupCommandTest, ADamagedForeignOrNewerBackupIsRefusedAndNothingChanges) {
    MakeData();
    const QString good = File(QStringLiteral("good.gravelynth-backup"));
    Must({QStringLiteral("backup"), good});
    const QByteArray bytes = Read(good);
    QByteArray damaged = bytes;
    // Overwrites 600 bytes in the middle block of 4096 and keeps the file size. For 40960 bytes:
    // 10 blocks, half is 5, so the damage starts at 5 * 4096 + 8 = 20488 and stays inside that
    // block.
    damaged.replace(int(bytes.size() / 4096 / 2) * 4096 + 8, 600, QByteArray(600, '\x5A'));
    // A null sql means the bytes are already bad as written. Otherwise the statement is run on the
    // written file first; for foreign.db that file is empty, which SQLite accepts as a new
    // database.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"truncated.gravelynth-backup", bytes.left(bytes.size() / 3), nullptr, "is damaged"},
        {"damaged.gravelynth-backup", damaged, nullptr, "is damaged"},
        {"foreign.db", QByteArray(), "CREATE TABLE photos(path TEXT)", "is not a Gravelynth backup"},
        {"newer.gravelynth-backup", bytes, "UPDATE meta SET value = 2 WHERE key = 'backup_format'",
         "was written by a newer version of Gravelynth"},
        // Whole to integrity_check, changed inside: a cost, a table gone.
        {"changed.gravelynth-backup", bytes,
         "UPDATE records SET key1 = key1 + 1 WHERE id = (SELECT max(id) FROM records)", "is damaged"},
        {"no-records.gravelynth-backup", bytes, "DROP TABLE records", "is damaged"},
    };
    // The current data must differ from what the good backup holds. Otherwise a restore that went
    // through in spite of its error message would leave the same output and go unnoticed.
    ChangeData();
    const QString before = Outputs();
    for (const auto& c : cases) {
        Write(QLatin1String(c.name), c.bytes);
        if (c.sql) {
            ASSERT_TRUE(Sql(File(QLatin1String(c.name)), c.sql)) << c.name;
        }
        const CliResult r = Run({QStringLiteral("restore"), File(QLatin1String(c.name))});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("gravelynth-cli: ") + File(QLatin1String(c.name)) + ' ' +
                                     QLatin1String(c.reason)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.trimmed().endsWith(QLatin1String("the data is unchanged"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_EQ(Outputs(), before) << c.name;
        EXPECT_EQ(Must({QStringLiteral("snapshots")}), QString()) << c.name << ": nothing to undo";
    }
}

TEST_F(BackupCommandTest, BackupRunsBesideTheProgramAndRestoreWaitsForIt) {
    MakeData();
    const QString original = Outputs();
    const QString backup = File(QStringLiteral("while-running.gravelynth-backup"));
    {
        // The test process itself holds the lock here, standing for the running program. The block
        // ends before the second restore, which needs the lock to be free.
        CDataLock program(DataDir());
        ASSERT_TRUE(program.TryLock());
        EXPECT_EQ(Run({QStringLiteral("backup"), backup}).code, 0);
        EXPECT_EQ(Run({QStringLiteral("snapshots")}).code, 0);
        const CliResult r = Run({QStringLiteral("restore"), backup});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("is in use by a running Gravelynth")))
            << r.err.toStdString();
    }
    ChangeData();
    ASSERT_EQ(Run({QStringLiteral("restore"), backup}).code, 0);
    EXPECT_EQ(Outputs(), original);
}

TEST_F(BackupCommandTest, FailuresSayWhyAndLeaveNoFile) {
    // MakeData has not run yet, so the data folder does not exist at this point.
    CliResult r = Run({QStringLiteral("backup"), File(QStringLiteral("none.gravelynth-backup"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("gravelynth-cli: there is no car data in %1\n").arg(DataDir()));
    EXPECT_FALSE(QFile::exists(DataDir())) << "a backup makes no data folder";

    MakeData();
    // The parent folders of the target are not there, so with car data present the writing is what
    // fails.
    const QString target = File(QStringLiteral("no/folder/all.gravelynth-backup"));
    r = Run({QStringLiteral("backup"), target});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("gravelynth-cli: %1 cannot be written: ").arg(target)))
        << r.err.toStdString();

    r = Run({QStringLiteral("restore"), QStringLiteral("2024-01-01-000000-000-daily.gravelynth-backup")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("2024-01-01-000000-000-daily.gravelynth-backup does not exist")))
        << r.err.toStdString();

    r = Run({QStringLiteral("--car"), QStringLiteral("Polo"), QStringLiteral("backup"), target});
    // Wrong usage gives 2, a command that failed gives 1. The target is still the unwritable path,
    // yet the message is about --car, so the option is judged first.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(
        r.err.startsWith(QLatin1String("gravelynth-cli: backup is about every car; --car does not apply")));
}

// A store file damaged in place (a few bytes of one page) used to be taken for a foreign file,
// and restore refused exactly when it was needed. The damaged file is kept aside, never removed.
TEST_F(BackupCommandTest, RestoreWorksOverADamagedStoreAndKeepsItAside) {
    MakeData();
    const QString original = Outputs();
    const QString backup = File(QStringLiteral("all.gravelynth-backup"));
    Must({QStringLiteral("backup"), backup});
    const QString store = DataDir() + QStringLiteral("/gravelynth.sqlite3");
    // Pages in a non-empty write-ahead log take precedence over those in the main file and could
    // hide the damage made below.
    ASSERT_FALSE(QFile::exists(store + QStringLiteral("-wal")) &&
                 QFileInfo(store + QStringLiteral("-wal")).size() > 0);
    {
        QFile file(store);
        // ReadWrite keeps the existing content, where WriteOnly alone would empty the file. The
        // surrounding block closes the file, so the bytes are on it before the tool runs.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // An SQLite file begins with a header of 100 bytes. The damage starts right after it, so
        // the file can still be recognised as a database.
        file.seek(100);
        file.write(QByteArray(64, '\x5A'));
    }
    const QByteArray damaged = Read(store);
    CliResult r = Run({QStringLiteral("log")});
    ASSERT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("damaged"))) << r.err.toStdString();

    // A bad backup over a damaged store: nothing moves.
    Write(QStringLiteral("junk.gravelynth-backup"), QByteArray(5000, 'j'));
    r = Run({QStringLiteral("restore"), File(QStringLiteral("junk.gravelynth-backup"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("the data is unchanged"))) << r.err.toStdString();
    EXPECT_EQ(Read(store), damaged);

    r = Run({QStringLiteral("restore"), backup});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList aside =
        QDir(DataDir()).entryList({QStringLiteral("gravelynth-damaged-*.sqlite3")}, QDir::Files);
    // Exactly one file, so the refused restore of the junk backup did not set a copy aside as
    // well.
    ASSERT_EQ(aside.size(), 1) << QDir(DataDir()).entryList().join(' ').toStdString();
    EXPECT_EQ(Read(DataDir() + '/' + aside[0]), damaged) << "kept byte for byte";
    EXPECT_TRUE(r.out.contains(aside[0])) << "says where: " << r.out.toStdString();
    EXPECT_EQ(Outputs(), original);
}

// The restore is done before its report meets a full standard output: the report comes first,
// on standard error, and the exit status stays the restore's.
TEST_F(BackupCommandTest, ARestoreWhoseOutputCannotBeWrittenStillSaysItWasDone) {
    MakeData();
    const QString original = Outputs();
    const QString backup = File(QStringLiteral("all.gravelynth-backup"));
    Must({QStringLiteral("backup"), backup});
    ChangeData();
    CliEnvironment how;
    how.timeZone = QStringLiteral("UTC");
    // Every write to /dev/full fails as if the disk were full. RunCli is called directly because
    // Run has no way to redirect the output.
    how.outputFile = QStringLiteral("/dev/full");
    const CliResult r =
        RunCli({QStringLiteral("--data-dir"), DataDir(), QStringLiteral("restore"), backup}, how);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const qsizetype kept = r.err.indexOf(QLatin1String("the data it replaced is kept as the snapshot"));
    const qsizetype output = r.err.indexOf(QLatin1String("cannot write the output"));
    EXPECT_GE(kept, 0) << r.err.toStdString();
    // indexOf gives -1 for a text that is absent. With kept at least 0 and output greater than
    // kept, both messages are present and in this order.
    EXPECT_GT(output, kept) << r.err.toStdString();
    EXPECT_EQ(Outputs(), original);
    // A command whose output is its result still fails.
    const CliResult cars = RunCli({QStringLiteral("--data-dir"), DataDir(), QStringLiteral("cars")}, how);
    EXPECT_EQ(cars.code, 1);
}

TEST_F(BackupCommandTest, ABackupNeverReplacesAFifoOrTheLockFile) {
    MakeData();
    const QString fifo = File(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody reads from the pipe, so a plain blocking open for writing would hang until RunCli's
    // 60 seconds were over.
    CliResult r = Run({QStringLiteral("backup"), fifo});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is not a regular file"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    const QString lock = DataDir() + QStringLiteral("/gravelynth.lock");
    {
        QFile file(lock);
        // Opening with WriteOnly creates the lock file or empties it, so its size is known to be 0
        // and any byte of a backup would show in the last check.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    r = Run({QStringLiteral("backup"), lock});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is a file of the data itself"))) << r.err.toStdString();
    EXPECT_EQ(QFileInfo(lock).size(), 0);
}

} // namespace
