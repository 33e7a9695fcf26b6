// The backup file: written as one checked copy of the store and the settings, read back only
// when it is ours, whole and not from a newer program, and never half-written.
#include "core/BackupFile.h"
#include "common/BackupFixture.h"
#include "common/FaultyDisk.h"
#include "common/ScopedDiskFull.h"
#include "common/SqlFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Callers therefore
// compare the bytes with what they expect or check the size before they index into them.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating lets a loop reuse one file name: nothing of a longer earlier content stays behind the
// new bytes. A short write counts as a failure.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class BackupFileTest : public BackupFixture {
protected:
    // The target has to lie outside the data directory, since Write refuses names beside the
    // store. A failed write is recorded but the path is still returned, so the calling test goes
    // on and fails again where it reads the file.
    QString Backup() {
        const QString path = Elsewhere(QStringLiteral("all.gravelynth-backup"));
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
    // The -shm and -wal files belong to the store that is still open in write-ahead mode during
    // the test, so they are expected here. Another name in the list would be a leftover of Write.
    EXPECT_EQ(Files(dir.Path()), (QStringList{"Gravelynth.conf", "gravelynth.sqlite3",
                                              "gravelynth.sqlite3-shm", "gravelynth.sqlite3-wal"}))
        << "nothing of the writing is left behind";
    EXPECT_EQ(Files(QFileInfo(backup).absolutePath()), QStringList{"all.gravelynth-backup"});
    // One file without a log: a copy of it alone is the whole backup.
    qint64 headerMode = 0;
    {
        const QByteArray bytes = ReadAll(backup);
        ASSERT_GT(bytes.size(), 100);
        // Byte 18 of the 100-byte SQLite header is the file format write version: 1 stands for a
        // rollback journal, 2 for write-ahead logging. The size check above keeps the index inside
        // the array.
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
    // Counts in pages of 4096 bytes, the same size the damaged page case uses to find its offset.
    const qint64 pages = goodBytes.size() / 4096;
    ASSERT_GE(pages, 8) << "enough pages to damage one in the middle";
    const struct {
        // The make function puts the bad file at the path it is given and returns whether that
        // worked; the missing case creates nothing and returns true. The reason is the text that
        // must follow the path and one space in the error.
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
             // With 8 pages the damage starts at byte 4 * 4096 + 8 = 16392 and its 600 bytes end
             // inside the same page. The replacement is as long as what it replaces, so the file
             // size stays right and the refusal has to come from the content.
             bytes.replace(int(pages / 2) * 4096 + 8, 600, QByteArray(600, '\xAB'));
             return WriteAll(p, bytes);
         },
         "is damaged"},
        {"settings missing",
         [&](const QString& p) { return WriteAll(p, goodBytes) && Sql(p, "DELETE FROM backup_files"); },
         "is damaged: the settings are missing"},
        {"newer backup format",
         [&](const QString& p) {
             // The checksum row stays as it was, yet the expected reason is the newer version. A
             // file from a later program must be told as such and not as damaged.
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
        // Needed between the cases: QFile::copy refuses to overwrite an existing file, the missing
        // case needs the name free, and the foreign case would otherwise add its table to the file
        // of the case before.
        QFile::remove(file);
        ASSERT_TRUE(c.make(file)) << c.what;
        const QString copy = Path(QStringLiteral("copy.sqlite3"));
        QByteArray settings;
        QString error;
        EXPECT_FALSE(CBackupFile::Unpack(file, copy, &settings, &error)) << c.what;
        EXPECT_TRUE(error.startsWith(file + QLatin1Char(' ') + QLatin1String(c.reason)))
            << c.what << ": " << error.toStdString();
        // The cases share one copy name, so a file left by one refusal would also be found by the
        // checks of the next.
        EXPECT_FALSE(QFile::exists(copy)) << c.what;
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal"))) << c.what;
    }
}

// A folder this process cannot write into: one of mode 0500, or for root, who may write
// there anyway, the system's own read-only tree.
QString ReadOnlyFolder(const QTemporaryDir& scratch) {
    const QString folder = scratch.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    // Nothing is ever written into this folder, so it stays empty and the temporary directory can
    // remove it at the end although it has no write permission.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0 ? QStringLiteral("/sys") : folder;
}

TEST_F(BackupFileTest, AFailedWriteLeavesNoFileBehind) {
    QTemporaryDir scratch;
    const QString readOnly = ReadOnlyFolder(scratch);
    const QString existing = Elsewhere(QStringLiteral("existing.gravelynth-backup"));
    // The content only has to be recognisable. The full disk case aims at this file, and the check
    // after the loop shows that a write that cannot finish leaves the earlier backup as it was.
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
            // The inner scope ends the full disk before the checks below list folders and read
            // files. The pointer stays null for the other cases, which must fail for their own
            // reason.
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
    // Created before the writer starts, so that the thread can open the database by its id and
    // each backup taken below contains it.
    const CeOid pairs = records->CreateDatabase(QStringLiteral("Pairs"), 7, {});
    ASSERT_NE(pairs, 0u);
    std::atomic<int> commits{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // Each transaction writes two records with the same number: a backup that caught half of
    // one would hold a number once.
    std::thread writer([&] {
        // The writer has a CRecordStore of its own on the same file, so SQLite sees two separate
        // connections, as with a second program. It is created and destroyed inside the thread.
        CRecordStore other(dir.StoreFile());
        auto db = other.OpenDatabase(pairs, {}, false);
        // Two records of 3000 bytes do not fit in one page of 4096, so a transaction spreads over
        // several pages. A copy made page by page without regard to transactions could then catch
        // half of a pair.
        const QByteArray padding(3000, 'p');
        for (uint32_t n = 1; !stop && !failed; ++n) {
            CStoreTransaction tx(other);
            const CePropertyList props = {CeProperty::UInt32(1, n), CeProperty::Blob(2, padding)};
            // The conditions run from left to right, so a commit is not tried after a failed
            // write. The thread makes no test assertions itself; it sets the flag, which ends its
            // loop and is checked after the join.
            if (!db || db->WriteRecord(0, props) == 0 || db->WriteRecord(0, props) == 0 || !tx.Commit())
                failed = true;
            else
                ++commits;
        }
    });
    // Waits until the store holds 20 pairs, so that the first backup has something to check.
    // Looking at the failure flag too keeps the test from waiting forever when the writer cannot
    // write.
    while (commits < 20 && !failed)
        std::this_thread::yield();

    bool overlapped = false;
    // Runs at least 5 rounds and at most 30, and goes past 5 only until a commit has fallen into a
    // backup. An overlap in round 0 still gives rounds 0 to 4; a first overlap in round 12 makes
    // that round the last.
    for (int round = 0; round < 30 && !failed && !(overlapped && round >= 5); ++round) {
        const QString backup = Elsewhere(QStringLiteral("busy.gravelynth-backup"));
        const int before = commits;
        QString error;
        ASSERT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), backup, &error))
            << error.toStdString();
        overlapped = overlapped || commits > before;

        // The same name serves each round, so Unpack has to replace the copy of the round before.
        // The restored store is closed at the end of the loop body, before that happens.
        const QString copy = Path(QStringLiteral("busy.sqlite3"));
        QByteArray settings;
        ASSERT_TRUE(CBackupFile::Unpack(backup, copy, &settings, &error)) << error.toStdString();
        CRecordStore restored(copy);
        auto db = restored.OpenDatabase(QStringLiteral("Pairs"), {}, true);
        ASSERT_TRUE(db);
        std::map<uint32_t, int> seen;
        CePropertyList props;
        // Counts how often each number occurs. The number is taken from the first property, the
        // one the writer puts first in its list.
        if (db->SeekBeginning(0))
            for (CeOid id = db->ReadRecord(props); id != 0; id = db->ReadRecord(props))
                ++seen[props.at(0).number];
        for (const auto& [number, count] : seen)
            ASSERT_EQ(count, 2) << "transaction " << number << " is in the backup in part";
        ASSERT_FALSE(seen.empty());
        // Numbers start at 1 and rise by one per commit, so the highest must equal how many
        // different ones there are: 1, 2, 3 gives 3 and 3, while 1, 3 gives 3 and 2. The check for
        // an empty map must come first, because rbegin() has nothing to point to there.
        EXPECT_EQ(seen.rbegin()->first, seen.size()) << "no transaction is missing before the last one";
    }
    stop = true;
    // After the join the writer can no longer change the flags, so the two checks below see their
    // final values.
    writer.join();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(overlapped) << "the writer went on while a backup was read";
}

// What a backup written before backups had a checksum looks like.
bool WithoutChecksum(const QString& p) {
    // The delete also succeeds when there is no such row, so its result does not prove that the
    // backup had a checksum. The cases that expect a checksum mismatch do.
    return Sql(p, "DELETE FROM meta WHERE key = 'backup_checksum'");
}

// integrity_check sees the structure, not the values: changes that keep the structure whole are
// caught by the checksum, and a backup without one still has every record decoded.
TEST_F(BackupFileTest, ContentThatNoLongerMatchesIsRefusedAndOldBackupsAreDecoded) {
    const QString good = Backup();
    const QByteArray goodBytes = ReadAll(good);
    const struct {
        const char* what;
        // Decides which check has to find the change. Dropping the records table appears twice for
        // this reason: with a checksum it is a mismatch, without one the refusal must come from
        // the missing cars.
        bool oldBackup; // without a checksum
        // The first statement changes the last byte of the newest record to 07, or to 08 where it
        // was 07 already, so the value differs whatever it was. The last one points a record at a
        // database id that does not exist, which SQLite itself has no objection to.
        const char* sql;
        // Reasons that end in a colon leave the detail open: random bytes in the property blobs
        // can fail to decode in more than one way.
        const char* reason; // "" when the backup is still restored
    } cases[] = {
        {"a value changed", false,
         "UPDATE records SET props = substr(props, 1, length(props) - 1) || CASE WHEN substr(props, -1) = "
         "x'07'"
         " THEN x'08' ELSE x'07' END WHERE id = (SELECT max(id) FROM records)",
         "is damaged: its content does not match its checksum"},
        {"the records dropped", false, "DROP TABLE records",
         "is damaged: its content does not match its checksum"},
        {"the settings changed", false, "UPDATE backup_files SET content = x'00'",
         "is damaged: its content does not match its checksum"},
        {"the checksum changed", false,
         "UPDATE meta SET value = 'sha256:' || hex(zeroblob(32)) WHERE key = 'backup_checksum'",
         "is damaged: its content does not match its checksum"},
        {"an old backup", true, "SELECT 1", ""},
        {"an old backup with its records dropped", true, "DROP TABLE records",
         "is damaged: the cars are missing"},
        {"an old backup with property blobs overwritten", true,
         "UPDATE records SET props = randomblob(length(props)) WHERE id % 3 = 0", "is damaged: "},
        {"an old backup with a record of no car", true,
         "UPDATE records SET db = 9999 WHERE id = (SELECT max(id) FROM records)", "is damaged: "},
    };
    const QString dump = Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("changed.gravelynth-backup"));
        ASSERT_TRUE(WriteAll(file, goodBytes));
        // The checksum goes before the case's own statement runs, and only for the old backups.
        // For the plain old backup that statement is SELECT 1, so the missing checksum is its sole
        // difference from the good file.
        ASSERT_TRUE(!c.oldBackup || WithoutChecksum(file));
        ASSERT_TRUE(Sql(file, c.sql));
        const QString copy = Path(QStringLiteral("copy.sqlite3"));
        QByteArray settings;
        QString error;
        QString remark;
        const bool unpacked = CBackupFile::Unpack(file, copy, &settings, &error, &remark);
        if (*c.reason == '\0') {
            ASSERT_TRUE(unpacked) << error.toStdString();
            EXPECT_EQ(DumpStore(copy), dump);
            // The remark must be empty exactly when the backup has a checksum. A restore without
            // one succeeds, but the user has to learn that less could be verified.
            EXPECT_EQ(remark.isEmpty(), !c.oldBackup) << remark.toStdString();
            if (c.oldBackup) {
                EXPECT_TRUE(remark.contains(QLatin1String("without a checksum"))) << remark.toStdString();
            }
            continue;
        }
        EXPECT_FALSE(unpacked);
        EXPECT_TRUE(error.startsWith(file + QLatin1Char(' ') + QLatin1String(c.reason)))
            << error.toStdString();
        // The old backup that is restored leaves its copy under this name. The refusals after it
        // therefore also show that a failed Unpack does not leave an earlier copy standing, which
        // could pass for the result.
        EXPECT_FALSE(QFile::exists(copy));
    }
}

// Bits flipped anywhere in the file: refused, or read back exactly as written. Never a changed
// value that passes for the data.
TEST_F(BackupFileTest, FlippedBitsAreRefusedOrChangeNothing) {
    const QString good = Backup();
    const QByteArray goodBytes = ReadAll(good);
    const QString dump = Dump();
    // The fixed seed repeats the same positions and bits in each run as long as the backup has the
    // same size, so a failing round can be reproduced.
    QRandomGenerator random(22);
    int refused = 0;
    for (int round = 0; round < 120; ++round) {
        QByteArray bytes = goodBytes;
        const int flips = 1 + int(random.bounded(5));
        for (int f = 0; f < flips; ++f) {
            // Past the header's first 100 bytes half the time, where the values are.
            const int at = int(random.bounded(qint64(bytes.size())));
            // Flips one bit, for example 0x41 with bit 3 becomes 0x49. Of the 1 to 5 flips in a
            // round two may hit the same bit and cancel out, which leaves the file as written.
            bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
        }
        const QString file = Path(QStringLiteral("flipped.gravelynth-backup"));
        ASSERT_TRUE(WriteAll(file, bytes));
        const QString copy = Path(QStringLiteral("copy.sqlite3"));
        QByteArray settings;
        QString error;
        // Success is allowed here, because a flip can land in bytes that carry no data, such as
        // the unused space of a page. The dump and the settings must then equal the original.
        if (!CBackupFile::Unpack(file, copy, &settings, &error)) {
            ++refused;
            continue;
        }
        ASSERT_EQ(DumpStore(copy), dump) << "round " << round << " restored changed data";
        ASSERT_EQ(settings, Settings()) << "round " << round;
    }
    // More than half of the 120 rounds must end in a refusal; otherwise the flips would hardly
    // touch what the checks look at and the loop would prove little.
    EXPECT_GT(refused, 60);
}

// A file that is not a regular file, or one of the data folder's own, is never replaced by a
// backup: as root a device would become a plain file, and the lock file replaced lets a second
// writer in.
TEST_F(BackupFileTest, TargetsThatAreNoPlainFileOrBelongToTheDataAreRefused) {
    QTemporaryDir scratch;
    const QString fifo = scratch.filePath(QStringLiteral("pipe"));
    // Opening a FIFO for writing waits until somebody reads from it, so Write has to look at the
    // type of its target before it opens it that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString deviceLink = scratch.filePath(QStringLiteral("null-link"));
    // The link itself lies in a harmless folder; only following it shows the device. The refusal
    // must come from what the link points to, and the link must survive.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), deviceLink));
    const QString lock = Path(QStringLiteral("gravelynth.lock"));
    ASSERT_TRUE(WriteAll(lock, "4242\nGravelynth\nhost\n"));
    // Lies one folder below the data directory, so comparing the target's own folder with that of
    // the store would not be enough to refuse it.
    const QString snapshot = Path(QStringLiteral("snapshots/2024-05-01-080000-000-daily.gravelynth-backup"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("snapshots"))));
    ASSERT_TRUE(WriteAll(snapshot, "a snapshot"));
    const struct {
        const char* what;
        QString target;
        const char* reason;
    } cases[] = {
        {"a FIFO", fifo, "is not a regular file"},
        {"a link to a device", deviceLink, "is not a regular file"},
        {"the lock file", lock, "is a file of the data itself"},
        {"a snapshot", snapshot, "is a file of the data itself"},
        // Not there yet, but SQLite would take it for the store's journal at the next open.
        {"a new file named like the store's journal", dir.StoreFile() + QStringLiteral("-journal"),
         "is a file of the data itself"},
        {"a new name beside the store", Path(QStringLiteral("my.gravelynth-backup")),
         "is a file of the data itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), c.target, &error));
        EXPECT_TRUE(error.startsWith(c.target + QLatin1Char(' ') + QLatin1String(c.reason)))
            << error.toStdString();
    }
    // Uses lstat because stat would follow the link and report the device, so the check for a
    // symbolic link below could not succeed.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(QFile::encodeName(deviceLink).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(lock), QByteArray("4242\nGravelynth\nhost\n"));
    EXPECT_EQ(ReadAll(snapshot), QByteArray("a snapshot"));
    EXPECT_FALSE(QFile::exists(dir.StoreFile() + QStringLiteral("-journal")));
    // A new name in a folder of one's own is fine, and so is an existing backup there.
    const QString mine = scratch.filePath(QStringLiteral("mine.gravelynth-backup"));
    // The old content is no valid backup, and Write must replace it all the same: it judges a
    // target by its type and place, not by what is in it.
    ASSERT_TRUE(WriteAll(mine, "last week's"));
    QString error;
    EXPECT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), mine, &error)) << error.toStdString();
}

// A killed backup leaves its hidden partial file; the next backup into that folder removes it,
// and only files of exactly that pattern that nobody is writing.
TEST_F(BackupFileTest, StalePartialFilesOfAKilledBackupAreRemovedByTheNext) {
    QTemporaryDir scratch;
    // The names follow one pattern: a dot, the target's name, a dot, six letters or digits, then
    // .partial, with -journal after it for the journal. The target names differ from the one
    // written below, so the cleaning covers the whole folder.
    const QStringList stale = {QStringLiteral(".all.gravelynth-backup.Ab3xYz.partial"),
                               QStringLiteral(".all.gravelynth-backup.Ab3xYz.partial-journal"),
                               QStringLiteral(".other name.gravelynth-backup.QQQQQQ.partial"),
                               QStringLiteral(".x.AAAAAA.partial-journal")}; // its file is gone
    // Names that miss the pattern narrowly: no six-character part, five characters as in Ab3xY, a
    // further suffix, or no leading dot. The last one matches it in full and is kept only because
    // of its lock, so it has to stay last in the list.
    const QStringList others = {QStringLiteral("notes.partial"),
                                QStringLiteral(".notes.partial"),
                                QStringLiteral(".all.gravelynth-backup.Ab3xY.partial"),
                                QStringLiteral(".all.gravelynth-backup.Ab3xYz.partial.keep"),
                                QStringLiteral("all.gravelynth-backup.Ab3xYz.partial"),
                                QStringLiteral(".busy.gravelynth-backup.Busy01.partial")};
    for (const QString& name : stale + others)
        ASSERT_TRUE(WriteAll(scratch.filePath(name), "half a backup"));
    // A backup still being written holds its file's lock.
    const int busy = ::open(QFile::encodeName(scratch.filePath(others.last())).constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // An flock lock belongs to the open file description. Write opens the file anew and gets
    // another description, so the lock holds it off even though both are in the same process. It
    // must be held until Write has returned.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    QString error;
    ASSERT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(),
                                   scratch.filePath(QStringLiteral("new.gravelynth-backup")), &error))
        << error.toStdString();
    ::close(busy);
    QStringList expected = others;
    expected << QStringLiteral("new.gravelynth-backup");
    expected.sort();
    EXPECT_EQ(Files(scratch.path()), expected);
}

// The name a backup is written through matches the pattern the next one removes.
TEST_F(BackupFileTest, TheHiddenPartialNameIsTheOneRemovedLater) {
    QTemporaryDir scratch;
    const QString target = scratch.filePath(QStringLiteral("all.gravelynth-backup"));
    QStringList seen;
    std::atomic<bool> stop{false};
    // The partial name exists only while Write runs, so a second thread keeps listing the folder
    // and collects the names it catches.
    std::thread watcher([&] {
        while (!stop)
            for (const QString& name : Files(scratch.path()))
                if (name.endsWith(QLatin1String(".partial")) && !seen.contains(name))
                    seen << name;
    });
    QString error;
    for (int i = 0; i < 20 && seen.isEmpty(); ++i)
        ASSERT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), target, &error))
            << error.toStdString();
    stop = true;
    watcher.join();
    // Without a name caught the loop below would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(seen.isEmpty()) << "the partial file was never seen";
    for (const QString& name : seen)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\.all\\.gravelynth-backup\\.[A-Za-z0-9]{6}\\.partial$"))
                .match(name)
                .hasMatch())
            << name.toStdString();
}

// The checksum under a disk that fails: a read that fails once while a backup is checked is
// told as a read error, never as damage; a write that fails while one is written leaves no
// file behind, and every backup that was written reads back whole.
TEST_F(BackupFileTest, FailedReadsAreNoDamageAndFailedWritesLeaveNoBackup) {
    const QString good = Backup();
    const QString dump = Dump();
    const QString copy = Path(QStringLiteral("copy.sqlite3"));
    FaultyDisk disk;
    QByteArray settings;
    QString error;
    // Counts the reads of one undisturbed Unpack. The loop then repeats it with a different read
    // failing each time: with 12 reads there are 12 runs, from the first read to the last.
    disk.ResetCounts();
    ASSERT_TRUE(CBackupFile::Unpack(good, copy, &settings, &error)) << error.toStdString();
    const int reads = disk.Reads();
    ASSERT_GT(reads, 3);
    int refused = 0;
    for (int at = 1; at <= reads; ++at) {
        disk.FailReadAt(at);
        const bool unpacked = CBackupFile::Unpack(good, copy, &settings, &error);
        // The fault has to be off before the copy is dumped, or it could strike the check instead
        // of the code under test.
        disk.Disarm();
        // A failed read need not stop the unpacking, but when it reports success the copy must
        // hold the full data.
        if (unpacked) {
            EXPECT_EQ(DumpStore(copy), dump) << "read " << at;
            continue;
        }
        // Calling this damage would be wrong and costly: the file is good, a second try can
        // succeed, and the user might throw the backup away.
        ++refused;
        EXPECT_FALSE(error.contains(QLatin1String("damaged")))
            << "read " << at << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("not a Gravelynth backup")))
            << "read " << at << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(copy)) << "read " << at;
    }
    EXPECT_GT(refused, 0);

    QTemporaryDir scratch;
    const QString target = scratch.filePath(QStringLiteral("faulty.gravelynth-backup"));
    disk.ResetCounts();
    ASSERT_TRUE(CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), target, &error))
        << error.toStdString();
    const int writes = disk.Writes();
    // The measuring run leaves a finished backup. It must go, because the checks below expect an
    // empty folder after a failed write.
    ASSERT_TRUE(QFile::remove(target));
    int failed = 0;
    for (int n = 1; n <= writes; ++n) {
        for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
            // Moves the start of the fault through the whole run, so that it strikes at the
            // beginning, in the middle and in the last steps of a backup, once as a full disk and
            // once as an I/O error.
            disk.FailWritesFrom(n, fault);
            const bool written = CBackupFile::Write(dir.StoreFile(), dir.SettingsFile(), target, &error);
            disk.Disarm();
            if (!written) {
                ++failed;
                EXPECT_EQ(Files(scratch.path()), QStringList())
                    << "write " << n << ": " << error.toStdString();
                continue;
            }
            // A Write that reports success in spite of the fault is held to its word: the file
            // must unpack and hold the same data. It is then removed so that the next run starts
            // in an empty folder.
            ASSERT_TRUE(CBackupFile::Unpack(target, copy, &settings, &error))
                << "write " << n << ": " << error.toStdString();
            EXPECT_EQ(DumpStore(copy), dump) << "write " << n;
            QFile::remove(target);
        }
    }
    EXPECT_GT(failed, 0);
}

} // namespace
