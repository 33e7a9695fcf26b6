// The backup file: written through a checked copy beside its target, read back through a
// checked copy beside the data.

#include "core/BackupFile.h"

#include "core/RecordStore.h"
#include "core/StringTable.h"
#include "core/internal/SqliteFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
        *why = Tr("the settings file %1 cannot be read: %2").arg(settingsFile, file.errorString());
        return false;
    }
    *settings = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *why = Tr("the settings file %1 cannot be read: %2").arg(settingsFile, file.errorString());
        return false;
    }
    return true;
}

// Writes the file's pages to disk; the system's reason when it cannot, else "".
QString SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return SystemError();
    const bool synced = ::fsync(fd) == 0;
    const QString error = synced ? QString() : errno == ENOSPC ? Tr("the disk is full") : SystemError();
    ::close(fd);
    return error;
}

// The store file for reading beside the connections that write to it.
bool OpenStore(const QString& storeFile, CSqliteFile& source, QString* why) {
    qint64 version = 0;
    const char* versionSql = "SELECT value FROM meta WHERE key = 'schema_version'";
    if (source.Open(storeFile, CSqliteFile::Mode::ReadShared) && source.Int(versionSql, &version))
        return true;
    const QString error = source.Error();
    // Sharing the file needs its log index, which a read-only folder cannot hold. Without a log
    // nobody has the file open, and it can be read as it stands.
    const QFileInfo log(storeFile + QStringLiteral("-wal"));
    if ((!log.exists() || log.size() == 0) && source.Open(storeFile, CSqliteFile::Mode::ReadFinished) &&
        source.Int(versionSql, &version))
        return true;
    *why = Tr("the car data cannot be read: %1").arg(error);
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
                 {CBackupFile::kFormat, QDateTime::currentMSecsSinceEpoch()}) &&
        copy.Exec("COMMIT");
    if (!written)
        *why = copy.Error();
    else if (mode != QStringList{QStringLiteral("off")})
        *why = Tr("the copy keeps a write-ahead log");
    return written && why->isEmpty();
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
        *why = Tr("the copy is damaged: %1").arg(check.value(0));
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
        return fail(Tr("%1 is a folder, not a file").arg(target));
    for (const QString& own :
         {storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"), settingsFile})
        if (SameFile(target, own))
            return fail(
                Tr("%1 is a file of the data itself; choose another name for the backup").arg(target));
    if (!QFileInfo(storeFile).isFile())
        return fail(Tr("there is no car data in %1").arg(QFileInfo(storeFile).absolutePath()));
    QByteArray settings;
    QString why;
    if (!ReadSettings(settingsFile, &settings, &why))
        return fail(why);

    const QString folder = targetInfo.absolutePath();
    // Private like the data it holds (mode 0600), and hidden until it is whole.
    QTemporaryFile temp(folder + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX.partial"));
    temp.setAutoRemove(false);
    if (!temp.open())
        return fail(Tr("%1 cannot be written: %2").arg(target, temp.errorString()));
    const QString tempPath = temp.fileName();
    temp.close();
    PartialFile partial(tempPath);
    if (!WriteCopy(storeFile, settings, tempPath, &why))
        return fail(Tr("%1 cannot be written: %2").arg(target, why));
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(Tr("%1 cannot be written: %2").arg(target, SystemError()));
    partial.Keep();
    SyncFolder(folder);
    return true;
}

bool CBackupFile::Unpack(const QString& backup, const QString& storeCopy, QByteArray* settings,
                         QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(backup);
    if (!info.exists())
        return fail(Tr("%1 does not exist").arg(backup));
    if (!info.isFile())
        return fail(Tr("%1 is not a file").arg(backup));
    RemoveStoreFiles(storeCopy);
    PartialFile partial(storeCopy);
    CSqliteFile source;
    if (!source.Open(backup, CSqliteFile::Mode::ReadFinished))
        return fail(Tr("%1 cannot be read: %2").arg(backup, source.Error()));
    CSqliteFile copy;
    // A working copy: checked now and copied into the store later, which makes it durable.
    if (!copy.Open(storeCopy, CSqliteFile::Mode::Create) || !copy.Exec("PRAGMA synchronous=OFF"))
        return fail(Tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    const QString notOurs = Tr("%1 is not a Gravelynth backup").arg(backup);
    if (!copy.CopyFrom(source)) {
        if (copy.IsNotADatabase())
            return fail(notOurs);
        if (copy.IsDamaged())
            return fail(Tr("%1 is damaged: %2").arg(backup, copy.Error()));
        return fail(Tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    }
    source.Close();
    QStringList check;
    if (!copy.Exec("PRAGMA journal_mode=DELETE") || !copy.Rows("PRAGMA integrity_check", &check))
        return fail(Tr("%1 is damaged: %2").arg(backup, copy.Error()));
    if (check != QStringList{QStringLiteral("ok")})
        return fail(Tr("%1 is damaged: %2").arg(backup, check.value(0)));

    qint64 format = 0;
    qint64 version = 0;
    if (!copy.HasTable("meta") || !copy.HasTable("backup_files") ||
        !copy.Int("SELECT value FROM meta WHERE key = 'backup_format'", &format) ||
        !copy.Int("SELECT value FROM meta WHERE key = 'schema_version'", &version))
        return fail(notOurs);
    if (format > kFormat || version > CRecordStore::SchemaVersion())
        return fail(Tr("%1 was written by a newer version of Gravelynth").arg(backup));
    if (!copy.Bytes("SELECT content FROM backup_files WHERE name = 'Gravelynth.conf'", settings))
        return fail(Tr("%1 is damaged: the settings are missing").arg(backup));
    // What is left is a store file like any other.
    if (!copy.Exec("BEGIN IMMEDIATE") || !copy.Exec("DROP TABLE backup_files") ||
        !copy.Exec("DELETE FROM meta WHERE key IN ('backup_format', 'backup_time')") ||
        !copy.Exec("COMMIT") || !copy.Close())
        return fail(Tr("%1 cannot be copied into the data folder: %2").arg(backup, copy.Error()));
    partial.Keep();
    return true;
}
