// Restore by the run that holds the data: everything comes back (cars, settings, currencies,
// the options in memory), the data replaced is kept and can be restored in turn, and a file
// or a folder that fails changes nothing.
#include "core/DataBackup.h"
#include "common/BackupFixture.h"
#include "common/FaultyDisk.h"
#include "common/LegacyItemBlob.h"
#include "common/ScopedDiskFull.h"
#include "common/SqlFile.h"
#include "core/ByteBuffer.h"
#include "core/SnapshotFolder.h"

#include <functional>
#include <thread>

namespace {

const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC);

QStringList CurrencyNames(const COptions& options) {
    QStringList names;
    for (int i = 0; i < options.CurrencyTable()->Count(); ++i)
        names << options.CurrencyTable()->GetAt(i).name;
    return names;
}

class DataBackupTest : public BackupFixture {
protected:
    void SetUp() override {
        BackupFixture::SetUp();
        data = std::make_unique<CDataBackup>(*store, options);
    }
    QString BackUp() {
        const QString path = Elsewhere(QStringLiteral("all.gravelynth-backup"));
        EXPECT_TRUE(data->Backup(path)) << data->LastError().toStdString();
        return path;
    }
    // The data moves on: a car goes, another comes, options and currencies change.
    void ChangeEverything() {
        ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
        ASSERT_TRUE(store->DeleteCurrentCar());
        FillCar(QStringLiteral("Passat"), 5, QStringLiteral("Lease"));
        options.logviewtype = 5;
        options.curcar = QStringLiteral("Passat");
        options.CurrencyTable()->Rebuild({{QStringLiteral("GBP"), CCurrencyTable::PackFactor(117, 2)}});
    }
    // Then as a restore finds the data: the car closed, the options saved.
    void ChangeEverythingAndSettle() {
        ChangeEverything();
        ASSERT_TRUE(store->CloseCar());
        ASSERT_TRUE(options.SaveOptions());
    }
    QStringList SnapshotNames() const {
        QStringList names;
        for (const CSnapshotFolder::Snapshot& s : CSnapshotFolder(dir.Path()).List())
            names << s.name;
        return names;
    }

    std::unique_ptr<CDataBackup> data; // made once the store is
};

TEST_F(DataBackupTest, ARestoreBringsBackEverythingAndItsSnapshotUndoesIt) {
    const QString backup = BackUp();
    const QString dump = Dump();
    const QByteArray settings = Settings();
    ChangeEverything();
    // What the restore keeps: the car closed (its categories written), the options saved.
    ASSERT_TRUE(store->CloseCar());
    ASSERT_TRUE(options.SaveOptions());
    const QString changedDump = Dump();
    const QByteArray changedSettings = Settings();
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Passat")));

    ASSERT_TRUE(data->Restore(backup, kNow)) << data->LastError().toStdString();
    EXPECT_FALSE(store->IsCarOpen()) << "the caller opens the restored current car";
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(options.logviewtype, 3);
    EXPECT_EQ(options.curcar, QStringLiteral("Polo"));
    EXPECT_EQ(CurrencyNames(options), (QStringList{"USD", "CHF"}));
    EXPECT_EQ(data->KeptSnapshot(), QStringLiteral("2024-05-01-080000-000-before-restore.gravelynth-backup"));
    EXPECT_EQ(SnapshotNames(), QStringList{data->KeptSnapshot()});
    EXPECT_FALSE(Files(dir.Path()).join(' ').contains(QLatin1String("restoring")))
        << "the checked copy is gone";
    // The store goes on: new records get new ids.
    ASSERT_TRUE(store->OpenCar(options.curcar));
    CLogEntry e = MakeEntry(CDate::FromYmd(2024, 5, 1), 900000, 30000, 5000);
    ASSERT_TRUE(store->SaveEntry(e));
    ASSERT_TRUE(store->DeleteEntry(e.RecordId()));
    ASSERT_TRUE(store->CloseCar());

    const QString kept = CSnapshotFolder(dir.Path()).PathOf(data->KeptSnapshot());
    ASSERT_TRUE(data->Restore(kept, kNow.addSecs(60))) << data->LastError().toStdString();
    EXPECT_EQ(Dump(), changedDump);
    EXPECT_EQ(Settings(), changedSettings);
    EXPECT_EQ(options.curcar, QStringLiteral("Passat"));
    EXPECT_EQ(CurrencyNames(options), QStringList{"GBP"});
    EXPECT_EQ(SnapshotNames().size(), 2);
}

TEST_F(DataBackupTest, AFileThatFailsACheckChangesNothing) {
    const QString good = BackUp();
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"text file",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(300, 'x')) == 300;
         },
         "is not a Gravelynth backup"},
        {"newer store version",
         [&](const QString& p) {
             return QFile::copy(good, p) && Sql(p, "UPDATE meta SET value = 3 WHERE key = 'schema_version'");
         },
         "was written by a newer version of Gravelynth"},
        {"a value changed inside",
         [&](const QString& p) {
             return QFile::copy(good, p) &&
                    Sql(p, "UPDATE records SET key1 = key1 + 1 WHERE id = (SELECT min(id) FROM records)");
         },
         "is damaged: its content does not match its checksum"},
        // A car header emptied: every record decodes, only opening the cars finds that one has
        // lost its name, in a backup of an earlier version without a checksum.
        {"a car header emptied",
         [&](const QString& p) {
             return QFile::copy(good, p) &&
                    Sql(p, "DELETE FROM meta WHERE key = 'backup_checksum';"
                           "UPDATE records SET props = x'' WHERE id = (SELECT min(id) FROM records)");
         },
         "is damaged: a car has lost its name"},
    };
    ChangeEverything();
    ASSERT_TRUE(options.SaveOptions());
    const QString dump = Dump();
    const QByteArray settings = Settings();
    for (const auto& c : cases) {
        const QString file = Path(QStringLiteral("bad.gravelynth-backup"));
        QFile::remove(file);
        ASSERT_TRUE(c.make(file)) << c.what;
        EXPECT_FALSE(data->Restore(file, kNow)) << c.what;
        EXPECT_TRUE(data->LastError().startsWith(file + QLatin1Char(' ') + QLatin1String(c.reason)))
            << c.what << ": " << data->LastError().toStdString();
        EXPECT_TRUE(data->LastError().endsWith(QLatin1String("; the data is unchanged")))
            << data->LastError().toStdString();
        EXPECT_TRUE(store->IsCarOpen()) << c.what << ": refused before anything was touched";
        EXPECT_EQ(Dump(), dump) << c.what;
        EXPECT_EQ(Settings(), settings) << c.what;
        EXPECT_EQ(options.curcar, QStringLiteral("Passat")) << c.what;
        EXPECT_TRUE(SnapshotNames().isEmpty()) << c.what;
    }
}

TEST_F(DataBackupTest, WithoutRoomForTheSnapshotNothingIsRestored) {
    const QString backup = BackUp();
    ChangeEverythingAndSettle();
    const QString dump = Dump();
    const QByteArray settings = Settings();
    const struct {
        const char* what;
        bool diskFull;
        QString reason;
    } cases[] = {
        {"full disk", true,
         backup + QStringLiteral(
                      " cannot be copied into the data folder: the disk is full; the data is unchanged")},
        {"no snapshots folder", false,
         QStringLiteral("the data cannot be kept in a snapshot first, so nothing was restored: the folder %1 "
                        "cannot be made")
             .arg(CSnapshotFolder(dir.Path()).Path())},
    };
    // A file where the snapshots folder belongs.
    QFile blocker(CSnapshotFolder(dir.Path()).Path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const auto& c : cases) {
        bool restored = true;
        {
            std::unique_ptr<ScopedDiskFull> full;
            if (c.diskFull)
                full = std::make_unique<ScopedDiskFull>();
            restored = data->Restore(backup, kNow);
        }
        EXPECT_FALSE(restored) << c.what;
        EXPECT_EQ(data->LastError(), c.reason) << c.what;
        EXPECT_EQ(Dump(), dump) << c.what;
        EXPECT_EQ(Settings(), settings) << c.what;
        EXPECT_EQ(options.curcar, QStringLiteral("Passat")) << c.what;
    }
}

// Each write of a restore fails in turn, as on a disk that fills up there: the checked copy,
// its upgrade, the snapshot, the replacement of the cars. Every failure leaves all data as it
// was; past the last write the restore lands whole.
TEST_F(DataBackupTest, ARestoreThatFailsAtAnyWriteChangesNothing) {
    const QString backup = BackUp();
    const QString backedUp = Dump();
    const QByteArray backedUpSettings = Settings();
    ChangeEverythingAndSettle();
    const QString dump = Dump();
    const QByteArray settings = Settings();
    FaultyDisk disk;
    bool replacing = false; // a failure met the replacement of the cars itself
    int failures = 0;
    for (int n = 1;; ++n) {
        disk.FailWritesFrom(n, FaultyDisk::Fault::Full);
        const bool restored = data->Restore(backup, kNow.addSecs(n));
        disk.Disarm();
        if (restored)
            break;
        ++failures;
        replacing =
            replacing || data->LastError().startsWith(QLatin1String("the car data cannot be replaced"));
        ASSERT_EQ(Dump(), dump) << "write " << n << ": " << data->LastError().toStdString();
        ASSERT_EQ(Settings(), settings) << "write " << n;
        ASSERT_EQ(options.curcar, QStringLiteral("Passat")) << "write " << n;
        ASSERT_LT(n, 5000) << "the restore never landed";
    }
    EXPECT_GT(failures, 3);
    EXPECT_TRUE(replacing);
    EXPECT_EQ(Dump(), backedUp);
    EXPECT_EQ(Settings(), backedUpSettings);
}

// The settings file refuses the backup's contents after the cars were replaced. The cars go
// back from the snapshot just taken and the user hears that nothing was restored; when even
// that fails, the user hears where the data as it was is kept, and it comes back from there.
TEST_F(DataBackupTest, ASettingsFileThatCannotBeCommittedPutsTheCarsBack) {
    const QString backup = BackUp();
    const QString backedUp = Dump();
    ChangeEverythingAndSettle();
    const QString dump = Dump();
    const QByteArray settings = Settings();
    const struct {
        const char* what;
        bool putBackFails;
    } cases[] = {{"cars put back", false}, {"cars not put back", true}};
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyDisk disk;
        int commits = 0;
        CDataBackup::SetSettingsCommitFaultForTests([&] {
            ++commits;
            // The cars must be the backup's by now, or this is not the step after the replacement.
            EXPECT_EQ(Dump(), backedUp);
            if (c.putBackFails)
                disk.FailWritesFrom(1, FaultyDisk::Fault::Full);
            return true;
        });
        const bool restored = data->Restore(backup, kNow.addSecs(60 * ++minute));
        CDataBackup::SetSettingsCommitFaultForTests({});
        disk.Disarm();

        EXPECT_FALSE(restored);
        EXPECT_EQ(commits, 1);
        const QString why =
            QStringLiteral("the settings file %1 cannot be written: ").arg(dir.SettingsFile());
        EXPECT_TRUE(data->LastError().startsWith(why)) << data->LastError().toStdString();
        EXPECT_EQ(Settings(), settings) << "the old settings stay";
        EXPECT_EQ(options.curcar, QStringLiteral("Passat"));
        EXPECT_EQ(CurrencyNames(options), QStringList{"GBP"});
        EXPECT_FALSE(Files(dir.Path()).join(' ').contains(QLatin1String("restoring")));
        if (!c.putBackFails) {
            EXPECT_TRUE(data->LastError().endsWith(QLatin1String("; nothing was restored")));
            EXPECT_EQ(Dump(), dump) << "the old cars are back";
            continue;
        }
        EXPECT_TRUE(data->LastError().endsWith(
            QStringLiteral("; the cars are the backup's, the settings are not; the data as it was is in the "
                           "snapshot %1")
                .arg(data->KeptSnapshot())))
            << data->LastError().toStdString();
        EXPECT_EQ(Dump(), backedUp);
        ASSERT_TRUE(data->Restore(CSnapshotFolder(dir.Path()).PathOf(data->KeptSnapshot()), kNow.addDays(1)))
            << data->LastError().toStdString();
        EXPECT_EQ(Dump(), dump) << "the snapshot named holds the data as it was";
        EXPECT_EQ(Settings(), settings);
    }
}

// The copies of whole files go to the worker, each once; what the restore does is the same.
TEST_F(DataBackupTest, TheCopiesRunInTheWorker) {
    int jobs = 0;
    data->SetWorker([&](const std::function<void()>& job) {
        ++jobs;
        std::thread worker(job);
        worker.join();
    });
    const QString backup = BackUp();
    EXPECT_EQ(jobs, 1) << "the backup";
    const QString dump = Dump();
    ChangeEverythingAndSettle();
    jobs = 0;
    ASSERT_TRUE(data->Restore(backup, kNow)) << data->LastError().toStdString();
    EXPECT_EQ(jobs, 2) << "the check of the backup and the snapshot of the data replaced";
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(options.curcar, QStringLiteral("Polo"));
    EXPECT_EQ(SnapshotNames().size(), 1);
}

TEST_F(DataBackupTest, RestoringTheOldestSnapshotKeepsIt) {
    CSnapshotFolder snapshots(dir.Path());
    QString name;
    QString error;
    for (int day = 0; day < CSnapshotFolder::kKept; ++day)
        ASSERT_TRUE(snapshots.Take(dir.StoreFile(), dir.SettingsFile(), CSnapshotFolder::Kind::Daily,
                                   kNow.addDays(day - 10), &name, &error));
    const QString oldest = SnapshotNames().front();
    ASSERT_TRUE(data->Restore(snapshots.PathOf(oldest), kNow)) << data->LastError().toStdString();
    EXPECT_EQ(SnapshotNames().size(), CSnapshotFolder::kKept + 1);
    EXPECT_EQ(SnapshotNames().front(), oldest);
}

TEST_F(DataBackupTest, AnOlderBackupIsUpgraded) {
    {
        auto db = records->OpenDatabase(QStringLiteral("PendraluxGravelynthGolf"), {}, false);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->SeekBeginning(0));
        CePropertyList props;
        const CeOid header = db->ReadRecord(props);
        ASSERT_NE(header, 0u);
        ASSERT_NE(db->WriteRecord(header, {CeProperty::Blob(9, LegacyReminderList())}), 0u);
    }
    const QString backup = BackUp();
    // A version 1 store was backed up by a program that wrote no checksum.
    ASSERT_TRUE(Sql(backup, "UPDATE meta SET value = 1 WHERE key = 'schema_version';"
                            "DELETE FROM meta WHERE key = 'backup_checksum'"));
    ASSERT_TRUE(data->Restore(backup, kNow)) << data->LastError().toStdString();
    EXPECT_TRUE(data->Remark().contains(QLatin1String("without a checksum"))) << data->Remark().toStdString();
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->Category(), QStringLiteral("Öl"));
    EXPECT_EQ(store->ReminderAt(0)->Title(), QStringLiteral("Café"));
}

} // namespace
