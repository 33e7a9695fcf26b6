#include "core/DataLocation.h"

#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

// Whether some open file description holds the file's flock, as QLockFile's holder does
// until its process ends.
bool IsHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == -1 && errno == EWOULDBLOCK;
    ::close(fd); // also lets go of the probe's own lock
    return held;
}

// The system's reason why nothing can be written in the folder, found by trying.
QString WriteProblem(const QString& folder) {
    QFile probe(folder + QStringLiteral("/.gravelynth-lock-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    const bool written = probe.write("0", 1) == 1 && probe.flush();
    const QString reason = probe.errorString();
    probe.close();
    probe.remove();
    return written ? QString() : reason;
}

} // namespace

CDataLock::CDataLock(const QString& dataDirectory)
    : m_path(dataDirectory + QStringLiteral("/gravelynth.lock")),
      m_lock(std::make_unique<QLockFile>(m_path)) {
    // A lock left by a crashed process is taken over at once; a live holder is never stale.
    m_lock->setStaleLockTime(0);
}

CDataLock::Result CDataLock::Lock() {
    m_error.clear();
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return Result::Locked;
    const QFileInfo info(m_path);
    if (info.isDir()) {
        m_error = CText::tr("the lock file %1 is a folder").arg(m_path);
        return Result::Unavailable;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        if (IsHeld(m_path))
            return Result::InUse;
        // QLockFile could not read a holder from the file (empty, damaged, or naming a live
        // process that is not ours), but nobody holds it: stale.
        m_lock->removeStaleLockFile();
        if (m_lock->tryLock(0))
            return Result::Locked;
        if (m_lock->error() == QLockFile::LockFailedError && IsHeld(m_path))
            return Result::InUse; // another start took it over first
    }
    const QString problem = WriteProblem(info.absolutePath());
    m_error = CText::tr("the lock file %1 cannot be written: %2")
                  .arg(m_path, problem.isEmpty() ? CText::tr("unknown error") : problem);
    return Result::Unavailable;
}
