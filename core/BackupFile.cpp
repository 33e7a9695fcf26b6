// The backup file: written through a checked copy beside its target, read back through a
// checked copy beside the data.

#include "core/BackupFile.h"

#include "core/RecordStore.h"
#include "core/StringTable.h"
#include "core/internal/PropertyCodec.h"
#include "core/internal/SqliteFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kSettingsName = "Gravelynth.conf";

// Removes a file being written, and SQLite's journal beside it, unless it was kept.
class PartialFile final {
public:
    explicit PartialFile(const QString& path) : m_path(path) {}
    ~PartialFile() {
        if (!m_kept)
            CBackupFile::RemoveStoreFiles(m_path);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    void Keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename is only durable once the folder that holds the new name is on disk.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool ReadSettings(const QString& settingsFile, QByteArray* settings, QString* why) {
    QFile file(settingsFile);
    if (!file.exists())
        return true; // never saved: the defaults, as an empty file gives them
    if (!file.open(QIODevice::ReadOnly)) {
        *why = CText::tr("the settings file %1 cannot be read: %2").arg(settingsFile, file.errorString());
        return false;
    }
    *settings = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *why = CText::tr("the settings file %1 cannot be read: %2").arg(settingsFile, file.errorString());
        return false;
    }
    return true;
}

// The checksum of a backup's content lives in meta under this key, as "sha256:" and 64 hex
// digits (a text SQLite never takes for a number). A backup without it comes from an earlier
// version; a reader of that version leaves the row behind, and the next backup replaces it.
constexpr const char* kChecksumKey = "backup_checksum";
const QByteArray kChecksumPrefix = QByteArrayLiteral("sha256:");

// SHA-256 over every table (in the order of their names) and its rows (in rowid order), each
// value with its type and length so that no two different contents give the same stream; the
// checksum's own row is left out. Empty with *why on a read error.
QByteArray ContentChecksum(sqlite3* db, QString* why, int* code = nullptr) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](char type, const void* data, qint64 size) {
        hash.addData(QByteArrayView(&type, 1));
        const quint64 length = quint64(size);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&length), sizeof length));
        if (size > 0)
            hash.addData(QByteArrayView(static_cast<const char*>(data), size));
    };
    auto failed = [&](int rc) {
        *why = CSqliteFile::ErrorText(db, rc);
        if (code)
            *code = rc;
        return QByteArray();
    };
    QStringList tables;
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                                    -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return failed(rc);
    }
    for (const QString& table : tables) {
        const QByteArray name = table.toUtf8();
        add('T', name.constData(), name.size());
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted).toUtf8();
        const bool isMeta = table == QLatin1String("meta");
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (isMeta && sqlite3_column_type(stmt, 0) == SQLITE_TEXT &&
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), kChecksumKey) == 0)
                continue;
            const qint64 columns = sqlite3_column_count(stmt);
            add('R', &columns, sizeof columns);
            for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
                switch (sqlite3_column_type(stmt, column)) {
                case SQLITE_INTEGER: {
                    const qint64 value = sqlite3_column_int64(stmt, column);
                    add('I', &value, sizeof value);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double value = sqlite3_column_double(stmt, column);
                    add('F', &value, sizeof value);
                    break;
                }
                case SQLITE_TEXT:
                    add('S', sqlite3_column_text(stmt, column), sqlite3_column_bytes(stmt, column));
                    break;
                case SQLITE_BLOB:
                    add('B', sqlite3_column_blob(stmt, column), sqlite3_column_bytes(stmt, column));
                    break;
                default:
                    add('N', nullptr, 0);
                    break;
                }
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return failed(rc);
    }
    return kChecksumPrefix + hash.result().toHex();
}

// Whether the records of an unpacked backup can all be read: the car tables are there, every
// record's properties decode to their last byte and every record belongs to a database. The
// checksum proves a backup unchanged; this is what a backup without one still gets.
bool RecordsDecode(sqlite3* db, QString* why, int* code) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT r.props, d.id FROM records AS r LEFT JOIN databases AS d ON d.id = r.db", -1, &stmt,
        nullptr);
    qint64 bad = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL || sqlite3_column_type(stmt, 0) != SQLITE_BLOB ||
            !IsWholePropertyList(sqlite3_column_blob(stmt, 0), size_t(sqlite3_column_bytes(stmt, 0))))
            ++bad;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *why = CSqliteFile::ErrorText(db, rc);
        *code = rc;
        return false;
    }
    if (bad > 0) {
        *why = CText::tr("%n records cannot be read", nullptr, int(qMin<qint64>(bad, 1 << 30)));
        return false;
    }
    return true;
}

// The name pattern of the hidden files a backup is written through (see Write), and of the
// journal SQLite may keep beside one.
const QRegularExpression& PartialPattern() {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.partial(-journal)?$"));
    return pattern;
}

// Removes the half-written backups a killed run left in the folder: our own names only, and
// only those nobody is writing (a writer holds its file's flock until the rename).
void RemoveStalePartials(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!PartialPattern().match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const QString partial = name.endsWith(QLatin1String("-journal")) ? path.chopped(8) : path;
        const int fd = ::open(QFile::encodeName(partial).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT && partial != path)
                QFile::remove(path); // a journal whose file is gone
            continue;
        }
        struct stat st {};
        const bool stale =
            ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale)
            QFile::remove(path);
        ::close(fd);
    }
}

// Whether path lies inside folder (both existing).
bool IsInside(const QString& path, const QString& folder) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !base.isEmpty() && file.startsWith(base + QLatin1Char('/'));
}

// Writes the file's pages to disk; the system's reason when it cannot, else "".
QString SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return SystemError();
    const bool synced = ::fsync(fd) == 0;
    const QString error = synced ? QString() : errno == ENOSPC ? CText::tr("the disk is full") : SystemError();
    ::close(fd);
    return error;
}

// The store file for reading beside the connections that write to it.
bool OpenStore(const QString& storeFile, CSqliteFile& source, QString* why) {
    qint64 version = 0;
    const char* versionSql = "SELECT value FROM meta WHERE key = 'schema_version'";
    // A backup of a store this version cannot read could never be restored by it.
    auto readable = [&] {
        if (version <= CRecordStore::SchemaVersion())
            return true;
        *why = CText::tr("the car data cannot be read: it was made by a newer version of Gravelynth");
        return false;
    };
    if (source.Open(storeFile, CSqliteFile::Mode::ReadShared) && source.Int(versionSql, &version))
        return readable();
    const QString error = source.Error();
    // Sharing the file needs its log index, which a read-only folder cannot hold. Without a log
    // nobody has the file open, and it can be read as it stands.
    const QFileInfo log(storeFile + QStringLiteral("-wal"));
    if ((!log.exists() || log.size() == 0) && source.Open(storeFile, CSqliteFile::Mode::ReadFinished) &&
        source.Int(versionSql, &version))
        return readable();
    *why = CText::tr("the car data cannot be read: %1").arg(error);
    return false;
}

// The settings and the marks of a backup into the copy. Neither a journal nor a sync of its
// own: until the rename the copy is nobody's file, and a crash leaves only a hidden file that
// never became the backup.
bool AddSettings(CSqliteFile& copy, const QByteArray& settings, QString* why) {
    QStringList mode;
    // One file without a log, so it can be copied, mailed and read from anywhere as it is.
    const bool written =
        copy.Rows("PRAGMA journal_mode=OFF", &mode) && copy.Exec("BEGIN IMMEDIATE") &&
        copy.Exec("CREATE TABLE backup_files(name TEXT PRIMARY KEY, content BLOB NOT NULL)") &&
        copy.Run("INSERT INTO backup_files(name, content) VALUES(?, ?)",
                 {QString::fromLatin1(kSettingsName), settings}) &&
        copy.Run("INSERT OR REPLACE INTO meta(key, value) VALUES('backup_format', ?), ('backup_time', ?)",
                 {CBackupFile::kFormat, QDateTime::currentMSecsSinceEpoch()});
    if (!written) {
        *why = copy.Error();
        return false;
    }
    // The checksum last, over everything above: a reader checks it before it trusts a byte.
    const QByteArray checksum = ContentChecksum(copy.Handle(), why);
    if (checksum.isEmpty())
        return false;
    if (!copy.Run("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)",
                  {QString::fromLatin1(kChecksumKey), QString::fromLatin1(checksum)}) ||
        !copy.Exec("COMMIT")) {
        *why = copy.Error();
        return false;
    }
    if (mode != QStringList{QStringLiteral("off")})
        *why = CText::tr("the copy keeps a write-ahead log");
    return why->isEmpty();
}

// PRAGMA integrity_check of the finished copy, while another thread puts it on disk.
bool CheckAndSync(CSqliteFile& copy, const QString& copyPath, QString* why) {
    QString syncError;
    std::thread sync([&] { syncError = SyncFile(copyPath); });
    QStringList check;
    const bool checked = copy.Rows("PRAGMA integrity_check", &check);
    sync.join();
    if (!checked)
        *why = copy.Error();
    else if (check != QStringList{QStringLiteral("ok")})
        *why = CText::tr("the copy is damaged: %1").arg(check.value(0));
    else
        *why = syncError;
    return why->isEmpty();
}

// The store and the settings into the empty file at copyPath, checked and on disk.
bool WriteCopy(const QString& storeFile, const QByteArray& settings, const QString& copyPath, QString* why) {
    CSqliteFile source;
    if (!OpenStore(storeFile, source, why))
        return false;
    CSqliteFile copy;
    // No sync until the copy is whole: the one at the end takes every page along.
    if (!copy.Open(copyPath, CSqliteFile::Mode::Create) || !copy.Exec("PRAGMA synchronous=OFF") ||
        !copy.CopyFrom(source)) {
        *why = copy.Error();
        return false;
    }
    source.Close();
    if (!AddSettings(copy, settings, why) || !CheckAndSync(copy, copyPath, why))
        return false;
    if (!copy.Close()) {
        *why = copy.Error();
        return false;
    }
    return true;
}

} // namespace

void CBackupFile::RemoveStoreFiles(const QString& storeFile) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(storeFile + QLatin1String(suffix));
}

bool CBackupFile::Write(const QString& storeFile, const QString& settingsFile, const QString& target,
                        QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo targetInfo(target);
    if (target.isEmpty() || targetInfo.isDir())
        return fail(CText::tr("%1 is a folder, not a file").arg(target));
    // The rename would put a file in place of a device, a FIFO or a socket (as root, of the
    // system's own), and one in place of a file of the data (its lock) would undo what it does.
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return fail(
                CText::tr("%1 is not a regular file; choose another name for the backup").arg(target));
        if (IsInside(target, QFileInfo(storeFile).absolutePath()))
            return fail(
                CText::tr("%1 is a file of the data itself; choose another name for the backup").arg(target));
    }
    // Beside the store, even a name that does not exist yet is the data's: SQLite takes a file
    // named like the store's journal or write-ahead log as its own at the next open.
    const QString dataFolder = QFileInfo(QFileInfo(storeFile).absolutePath()).canonicalFilePath();
    if (!dataFolder.isEmpty() && QFileInfo(targetInfo.absolutePath()).canonicalFilePath() == dataFolder)
        return fail(
            CText::tr("%1 is a file of the data itself; choose another name for the backup").arg(target));
    for (const QString& own :
         {storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"), settingsFile})
        if (SameFile(target, own))
            return fail(
                CText::tr("%1 is a file of the data itself; choose another name for the backup").arg(target));
    if (!QFileInfo(storeFile).isFile())
        return fail(CText::tr("there is no car data in %1").arg(QFileInfo(storeFile).absolutePath()));
    QByteArray settings;
    QString why;
    if (!ReadSettings(settingsFile, &settings, &why))
        return fail(why);

    const QString folder = targetInfo.absolutePath();
    RemoveStalePartials(folder);
    // Private like the data it holds (mode 0600), and hidden until it is whole. Its flock, held
    // until the rename, tells a later backup into the folder that it is no leftover.
    QTemporaryFile temp(folder + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX.partial"));
    temp.setAutoRemove(false);
    if (!temp.open())
        return fail(CText::tr("%1 cannot be written: %2").arg(target, temp.errorString()));
    const QString tempPath = temp.fileName();
    ::flock(temp.handle(), LOCK_EX | LOCK_NB);
    PartialFile partial(tempPath);
    if (!WriteCopy(storeFile, settings, tempPath, &why))
        return fail(CText::tr("%1 cannot be written: %2").arg(target, why));
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(CText::tr("%1 cannot be written: %2").arg(target, SystemError()));
    partial.Keep();
    SyncFolder(folder);
    return true;
}

bool CBackupFile::Unpack(const QString& backup, const QString& storeCopy, QByteArray* settings,
                         QString* error, QString* remark) {
    if (remark)
        remark->clear();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(backup);
    if (!info.exists())
        return fail(CText::tr("%1 does not exist").arg(backup));
    if (!info.isFile())
        return fail(CText::tr("%1 is not a file").arg(backup));
    RemoveStoreFiles(storeCopy);
    PartialFile partial(storeCopy);
    CSqliteFile source;
    if (!source.Open(backup, CSqliteFile::Mode::ReadFinished))
        return fail(CText::tr("%1 cannot be read: %2").arg(backup, source.Error()));
    CSqliteFile copy;
    // A working copy: checked now and copied into the store later, which makes it durable.
    if (!copy.Open(storeCopy, CSqliteFile::Mode::Create) || !copy.Exec("PRAGMA synchronous=OFF"))
        return fail(CText::tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    const QString notOurs = CText::tr("%1 is not a Gravelynth backup").arg(backup);
    if (!copy.CopyFrom(source)) {
        if (copy.IsNotADatabase())
            return fail(notOurs);
        if (copy.IsDamaged())
            return fail(CText::tr("%1 is damaged: %2").arg(backup, copy.Error()));
        return fail(CText::tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    }
    source.Close();
    // A read that fails is no damage: the file may read well the next time.
    auto unreadable = [&](int code, const QString& why) {
        const int primary = code & 0xFF;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            return fail(CText::tr("%1 is damaged: %2").arg(backup, why));
        return fail(CText::tr("%1 cannot be read: %2").arg(backup, why));
    };
    QStringList check;
    if (!copy.Exec("PRAGMA journal_mode=DELETE") || !copy.Rows("PRAGMA integrity_check", &check))
        return unreadable(copy.ErrorCode(), copy.Error());
    if (check != QStringList{QStringLiteral("ok")})
        return fail(CText::tr("%1 is damaged: %2").arg(backup, check.value(0)));

    qint64 format = 0;
    qint64 version = 0;
    if (!copy.HasTable("meta") || !copy.HasTable("backup_files") ||
        !copy.Int("SELECT value FROM meta WHERE key = 'backup_format'", &format) ||
        !copy.Int("SELECT value FROM meta WHERE key = 'schema_version'", &version))
        return (copy.ErrorCode() & 0xFF) == SQLITE_IOERR ? unreadable(copy.ErrorCode(), copy.Error())
                                                         : fail(notOurs);
    if (format > kFormat || version > CRecordStore::SchemaVersion())
        return fail(CText::tr("%1 was written by a newer version of Gravelynth").arg(backup));
    auto readError = [&copy] { return (copy.ErrorCode() & 0xFF) == SQLITE_IOERR; };
    if (!copy.Bytes("SELECT content FROM backup_files WHERE name = 'Gravelynth.conf'", settings))
        return readError() ? unreadable(copy.ErrorCode(), copy.Error())
                           : fail(CText::tr("%1 is damaged: the settings are missing").arg(backup));
    // integrity_check sees the structure only: a flipped bit inside a value, or a table that
    // was dropped, passes it. The checksum sees every value.
    QStringList stored;
    if (!copy.Rows("SELECT value FROM meta WHERE key = 'backup_checksum'", &stored))
        return unreadable(copy.ErrorCode(), copy.Error());
    if (!stored.isEmpty()) {
        QString why;
        int code = 0;
        const QByteArray checksum = ContentChecksum(copy.Handle(), &why, &code);
        if (checksum.isEmpty())
            return unreadable(code, why);
        if (checksum != stored.first().toLatin1())
            return fail(CText::tr("%1 is damaged: its content does not match its checksum").arg(backup));
    } else if (remark) {
        *remark =
            CText::tr("%1 was written by an earlier version without a checksum; each of its records was "
                      "checked instead")
                .arg(backup);
    }
    if (!copy.HasTable("databases") || !copy.HasTable("records"))
        return readError() ? unreadable(copy.ErrorCode(), copy.Error())
                           : fail(CText::tr("%1 is damaged: the cars are missing").arg(backup));
    {
        QString why;
        int code = SQLITE_CORRUPT; // a record that does not decode
        if (!RecordsDecode(copy.Handle(), &why, &code))
            return unreadable(code, why);
    }
    // What is left is a store file like any other.
    if (!copy.Exec("BEGIN IMMEDIATE") || !copy.Exec("DROP TABLE backup_files") ||
        !copy.Exec("DELETE FROM meta WHERE key IN ('backup_format', 'backup_time', 'backup_checksum')") ||
        !copy.Exec("COMMIT") || !copy.Close())
        return fail(CText::tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    partial.Keep();
    return true;
}
