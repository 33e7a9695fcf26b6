#include "core/DataLocation.h"

#include "core/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The program's own locations, independent of the name of the running executable (the
// program and the command-line tool share them).
QString AppFolder(QStandardPaths::StandardLocation base) {
    return QStandardPaths::writableLocation(base) + QStringLiteral("/Pendralux/Gravelynth");
}
} // namespace

QString DefaultDataDirectory() {
    return AppFolder(QStandardPaths::GenericDataLocation);
}

QString DefaultSettingsFile() {
    return AppFolder(QStandardPaths::GenericConfigLocation) + '/' + QLatin1String(kSettingsFileName);
}

bool EnsurePrivateDirectory(const QString& path) {
    QDir dir(path);
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {

QString SystemReason(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG
               ? CText::tr("the disk is full")
               : QString::fromLocal8Bit(std::strerror(error));
}

// QLockFile's native locks, so that both kinds of holder see each other: flock for local
// processes, a POSIX record lock for network file systems. 0, EWOULDBLOCK when someone holds
// the file, else the system's error.
int TakeNativeLocks(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == -1)
        return errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 0;
    record.l_len = 0; // the whole file
    if (::fcntl(fd, F_SETLK, &record) == -1 && (errno == EACCES || errno == EAGAIN)) {
        ::flock(fd, LOCK_UN);
        return EWOULDBLOCK;
    }
    return 0;
}

// Whether some open file description holds the regular file's flock, as a running holder does
// until its process ends. Never blocks: the file is opened without waiting and only if regular.
bool IsHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == -1 &&
                      errno == EWOULDBLOCK;
    ::close(fd); // also lets go of the probe's own lock
    return held;
}

// Who holds the lock, in QLockFile's form, for a person who looks at the file.
QByteArray HolderText() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

CDataLock::CDataLock(const QString& dataDirectory)
    : m_path(dataDirectory + QStringLiteral("/gravelynth.lock")) {}

CDataLock::~CDataLock() {
    if (m_fd < 0)
        return;
    // Removed while still held, as QLockFile does: nobody takes over a file that is about to go.
    struct stat opened {};
    struct stat named {};
    const QByteArray path = QFile::encodeName(m_path);
    if (::fstat(m_fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
        ::unlink(path.constData());
    ::close(m_fd);
}

CDataLock::Result CDataLock::Unavailable(const QString& why) {
    m_error = why;
    return Result::Unavailable;
}

CDataLock::Result CDataLock::Lock() {
    m_error.clear();
    if (m_fd >= 0)
        return Result::Locked;
    // A holder that lets go removes its file: the name may come back as a new file at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool again = false;
        const Result result = TryOnce(&again);
        if (!again)
            return result;
    }
    return Result::Unavailable;
}

CDataLock::Result CDataLock::TryOnce(bool* again) {
    const QByteArray path = QFile::encodeName(m_path);
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // This program never makes a link: one that leads to a regular file someone holds is
            // respected, any other (dangling, to a device) is replaced by a file of our own.
            struct stat target {};
            if (::stat(path.constData(), &target) == 0 && S_ISREG(target.st_mode) && IsHeld(m_path))
                return Result::InUse;
            if (::unlink(path.constData()) != 0 && errno != ENOENT)
                return Unavailable(CText::tr("the lock file %1 is a link and cannot be replaced: %2")
                                       .arg(m_path, SystemReason(errno)));
        } else if (S_ISDIR(st.st_mode)) {
            return Unavailable(CText::tr("the lock file %1 is a folder").arg(m_path));
        } else if (!S_ISREG(st.st_mode)) {
            return Unavailable(
                CText::tr("the lock file %1 is not a regular file; remove it and start again").arg(m_path));
        } else if ((st.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR) && st.st_uid == ::geteuid()) {
            // No mode this program gives: made usable again, to learn whether anyone holds it.
            ::chmod(path.constData(), S_IRUSR | S_IWUSR);
        }
    } else if (errno != ENOENT) {
        return Unavailable(CText::tr("the lock file %1 cannot be read: %2").arg(m_path, SystemReason(errno)));
    }

    const int fd =
        ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        *again = errno == ELOOP || errno == EEXIST; // a link came in its place meanwhile
        return Unavailable(
            CText::tr("the lock file %1 cannot be written: %2").arg(m_path, SystemReason(errno)));
    }
    auto fail = [&](Result result, const QString& why) {
        ::close(fd);
        m_error = why;
        return result;
    };
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return fail(Result::Unavailable,
                    CText::tr("the lock file %1 cannot be read: %2").arg(m_path, SystemReason(errno)));
    if (!S_ISREG(opened.st_mode))
        return fail(
            Result::Unavailable,
            CText::tr("the lock file %1 is not a regular file; remove it and start again").arg(m_path));
    const int locked = TakeNativeLocks(fd);
    if (locked == EWOULDBLOCK)
        return fail(Result::InUse, QString());
    if (locked != 0)
        return fail(Result::Unavailable,
                    CText::tr("the lock file %1 cannot be locked: %2").arg(m_path, SystemReason(locked)));
    // Locked a file whose holder removed it as it let go: the name is someone else's now.
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev) {
        *again = true;
        return fail(Result::Unavailable, CText::tr("the lock file %1 keeps changing").arg(m_path));
    }
    const QByteArray holder = HolderText();
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != holder.size())
        return fail(Result::Unavailable,
                    CText::tr("the lock file %1 cannot be written: %2").arg(m_path, SystemReason(errno)));
    m_fd = fd;
    return Result::Locked;
}
