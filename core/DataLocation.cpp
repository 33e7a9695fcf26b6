#include "core/DataLocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

CDataLock::CDataLock(const QString& dataDirectory)
    : m_lock(std::make_unique<QLockFile>(dataDirectory + QStringLiteral("/gravelynth.lock"))) {
    // A lock left by a crashed process is taken over at once; a live holder is never stale.
    m_lock->setStaleLockTime(0);
}

bool CDataLock::TryLock() {
    return m_lock->isLocked() || m_lock->tryLock(0);
}
