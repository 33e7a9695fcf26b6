// The backup file: written as one checked copy of the store and the settings, read back only
// when it is ours, whole and not from a newer program, and never half-written.
#include "core/BackupFile.h"
#include "common/BackupFixture.h"
#include "common/ScopedDiskFull.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

bool Sql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class BackupFileTest : public BackupFixture {
protected:
    QString Backup() {
        const QString path = Path(QStringLiteral("all.gravelynth-backup"));
        QString error;
        EXPECT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), path, &error))
            << error.toStdString();
        return path;
    }
};

TEST_F(BackupFileTest, UnpacksToTheSameCarsAndSettings) {
    const QString dump = Dump();
    const QString backup = Backup();
    EXPECT_EQ(QFileInfo(backup).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
        << "private, like the data it holds";
    EXPECT_EQ(Files(dir.Path()),
              (QStringList{"Gravelynth.conf", "all.gravelynth-backup", "gravelynth.sqlite3",
                           "gravelynth.sqlite3-shm", "gravelynth.sqlite3-wal"}))
        << "nothing of the writing is left behind";
    // One file without a log: a copy of it alone is the whole backup.
    qint64 headerMode = 0;
    {
        const QByteArray bytes = ReadAll(backup);
        ASSERT_GT(bytes.size(), 100);
        headerMode = bytes[18];
    }
    EXPECT_EQ(headerMode, 1) << "rollback journal, not write-ahead log";

    const QString copy = Path(QStringLiteral("copy.sqlite3"));
    QByteArray settings;
    QString error;
    ASSERT_TRUE(CBackupFile::Unpack(backup, copy, &settings, &error)) << error.toStdString();
    EXPECT_EQ(settings, Settings());
    EXPECT_TRUE(settings.contains("CHF")) << "the currencies are in the settings";
    EXPECT_EQ(DumpStore(copy), dump);
}

TEST_F(BackupFileTest, BadFilesAreRefusedWithTheirReason) {
    const QString good = Backup();
    const QByteArray goodBytes = ReadAll(good);
    const qint64 pages = goodBytes.size() / 4096;
    ASSERT_GE(pages, 8) << "enough pages to damage one in the middle";
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"missing", [](const QString&) { return true; }, "does not exist"},
        {"empty", [](const QString& p) { return WriteAll(p, QByteArray()); }, "is not a Gravelynth backup"},
        {"text", [](const QString& p) { return WriteAll(p, QByteArray(5000, 'x')); },
         "is not a Gravelynth backup"},
        {"foreign SQLite file", [](const QString& p) { return Sql(p, "CREATE TABLE people(name TEXT)"); },
         "is not a Gravelynth backup"},
        {"a copy of the store file", [&](const QString& p) { return QFile::copy(dir.StoreFile(), p); },
         "is not a Gravelynth backup"},
        {"a backup without its table",
         [&](const QString& p) { return WriteAll(p, goodBytes) && Sql(p, "DROP TABLE backup_files"); },
         "is not a Gravelynth backup"},
        {"truncated", [&](const QString& p) { return WriteAll(p, goodBytes.left(goodBytes.size() / 2)); },
         "is damaged"},
        {"a damaged page",
         [&](const QString& p) {
             QByteArray bytes = goodBytes;
             bytes.replace(int(pages / 2) * 4096 + 8, 600, QByteArray(600, '\xAB'));
             return WriteAll(p, bytes);
         },
         "is damaged"},
        {"settings missing",
         [&](const QString& p) { return WriteAll(p, goodBytes) && Sql(p, "DELETE FROM backup_files"); },
         "is damaged: the settings are missing"},
        {"newer backup format",
         [&](const QString& p) {
             return WriteAll(p, goodBytes) && Sql(p, "UPDATE meta SET value = 2 WHERE key = 'backup_format'");
         },
         "was written by a newer version of Gravelynth"},
        {"newer store version",
         [&](const QString& p) {
             return WriteAll(p, goodBytes) &&
                    Sql(p, "UPDATE meta SET value = 99 WHERE key = 'schema_version'");
         },
         "was written by a newer version of Gravelynth"},
    };
    for (const auto& c : cases) {
        const QString file = Path(QStringLiteral("bad.gravelynth-backup"));
        QFile::remove(file);
        ASSERT_TRUE(c.make(file)) << c.what;
        const QString copy = Path(QStringLiteral("copy.sqlite3"));
        QByteArray settings;
        QString error;
        EXPECT_FALSE(CBackupFile::Unpack(file, copy, &settings, &error)) << c.what;
        EXPECT_TRUE(error.startsWith(file + QLatin1Char(' ') + QLatin1String(c.reason)))
            << c.what << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(copy)) << c.what;
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal"))) << c.what;
    }
}

// A folder this process cannot write into: one of mode 0500, or for root, who may write
// there anyway, the system's own read-only tree.
QString ReadOnlyFolder(const QTemporaryDir& scratch) {
    const QString folder = scratch.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0 ? QStringLiteral("/sys") : folder;
}

TEST_F(BackupFileTest, AFailedWriteLeavesNoFileBehind) {
    QTemporaryDir scratch;
    const QString readOnly = ReadOnlyFolder(scratch);
    const QString existing = Path(QStringLiteral("existing.gravelynth-backup"));
    ASSERT_TRUE(WriteAll(existing, "the backup of last week"));
    const QString dump = Dump();
    const struct {
        const char* what;
        QString target;
        bool diskFull;
        QString reason;
    } cases[] = {
        {"full disk", existing, true, QStringLiteral("the disk is full")},
        {"read-only folder", readOnly + QStringLiteral("/all.gravelynth-backup"), false,
         QStringLiteral("Permission denied")},
        {"missing folder", Path(QStringLiteral("no/such/all.gravelynth-backup")), false,
         QStringLiteral("No such file or directory")},
        {"a folder", scratch.path(), false, QStringLiteral("is a folder, not a file")},
        {"the store file", dir.StoreFile(), false, QStringLiteral("is a file of the data itself")},
        {"the settings file", dir.SettingsFile(), false, QStringLiteral("is a file of the data itself")},
    };
    for (const auto& c : cases) {
        const QString folder = QFileInfo(c.target).absolutePath();
        const QStringList before = Files(folder);
        QString error;
        bool written = true;
        {
            std::unique_ptr<ScopedDiskFull> full;
            if (c.diskFull) {
                full = std::make_unique<ScopedDiskFull>();
                ASSERT_TRUE(full->IsActive());
            }
            written = CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), c.target, &error);
        }
        EXPECT_FALSE(written) << c.what;
        EXPECT_TRUE(error.startsWith(c.target)) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(Files(folder), before) << c.what;
    }
    EXPECT_EQ(ReadAll(existing), QByteArray("the backup of last week"));
    EXPECT_EQ(Dump(), dump);
}

TEST_F(BackupFileTest, ABackupWhileAnotherConnectionWritesHoldsOneStateOfTheStore) {
    const CeOid pairs = records->CreateDatabase(QStringLiteral("Pairs"), 7, {});
    ASSERT_NE(pairs, 0u);
    std::atomic<int> commits{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // Each transaction writes two records with the same number: a backup that caught half of
    // one would hold a number once.
    std::thread writer([&] {
        CRecordStore other(dir.StoreFile());
        auto db = other.OpenDatabase(pairs, {}, false);
        const QByteArray padding(3000, 'p');
        for (uint32_t n = 1; !stop && !failed; ++n) {
            CStoreTransaction tx(other);
            const CePropertyList props = {CeProperty::UInt32(1, n), CeProperty::Blob(2, padding)};
            if (!db || db->WriteRecord(0, props) == 0 || db->WriteRecord(0, props) == 0 || !tx.Commit())
                failed = true;
            else
                ++commits;
        }
    });
    while (commits < 20 && !failed)
        std::this_thread::yield();

    bool overlapped = false;
    for (int round = 0; round < 30 && !failed && !(overlapped && round >= 5); ++round) {
        const QString backup = Path(QStringLiteral("busy.gravelynth-backup"));
        const int before = commits;
        QString error;
        ASSERT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), backup, &error))
            << error.toStdString();
        overlapped = overlapped || commits > before;

        const QString copy = Path(QStringLiteral("busy.sqlite3"));
        QByteArray settings;
        ASSERT_TRUE(CBackupFile::Unpack(backup, copy, &settings, &error)) << error.toStdString();
        CRecordStore restored(copy);
        auto db = restored.OpenDatabase(QStringLiteral("Pairs"), {}, true);
        ASSERT_TRUE(db);
        std::map<uint32_t, int> seen;
        CePropertyList props;
        if (db->SeekBeginning(0))
            for (CeOid id = db->ReadRecord(props); id != 0; id = db->ReadRecord(props))
                ++seen[props.at(0).number];
        for (const auto& [number, count] : seen)
            ASSERT_EQ(count, 2) << "transaction " << number << " is in the backup in part";
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.rbegin()->first, seen.size()) << "no transaction is missing before the last one";
    }
    stop = true;
    writer.join();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(overlapped) << "the writer went on while a backup was read";
}

} // namespace
