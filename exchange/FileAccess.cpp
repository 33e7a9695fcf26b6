#include "exchange/FileAccess.h"

#include "core/StringTable.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetReason(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
}

QString NotRegularReason() {
    return CText::tr("it is no regular file (a device or a pipe)");
}

} // namespace

bool OpenInputFile(QFile& file, const QString& path, qint64 maxBytes, QString* reason) {
    // Opened without blocking, so a pipe with no writer cannot hold the program; the type is
    // checked on what was opened, not on a name that could change in between.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, qt_error_string(errno));
        return false;
    }
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0)
        problem = qt_error_string(errno);
    else if (S_ISDIR(info.st_mode))
        problem = qt_error_string(EISDIR);
    else if (!S_ISREG(info.st_mode))
        problem = NotRegularReason();
    else if (info.st_size > maxBytes)
        problem = CText::tr("it is larger than any file of its kind can be");
    if (problem.isEmpty()) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            problem = qt_error_string(errno);
    }
    if (!problem.isEmpty()) {
        ::close(fd);
        SetReason(reason, problem);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        SetReason(reason, file.errorString());
        return false;
    }
    return true;
}

bool OpenOutputFile(QSaveFile& file, const QString& path, QString* reason) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // Renaming the finished file over a pipe or a device would replace it.
        SetReason(reason, S_ISDIR(info.st_mode) ? qt_error_string(EISDIR) : NotRegularReason());
        return false;
    }
    file.setFileName(path);
    // Writing the target in place would leave a half-written file behind after a kill or a
    // full disk: without a temporary file beside it, the export fails instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        SetReason(reason, file.errorString());
        return false;
    }
    return true;
}

bool CommitOutputFile(QSaveFile& file, QString* reason) {
    // QSaveFile keeps the last bytes written in a buffer and writes them on commit(), which
    // does not notice when that write fails: on a full disk the target would be replaced by
    // a cut or empty file. Flushed first, so the failure is seen before anything is replaced.
    if (file.flush() && file.error() == QFileDevice::NoError && file.commit())
        return true;
    SetReason(reason, file.errorString());
    file.cancelWriting();
    return false;
}

QString ReadFailureText(const QString& path, const QString& reason) {
    return CText::tr("Could not read the file %1: %2.").arg(path, reason);
}

QString WriteFailureText(const QString& path, const QString& reason) {
    return CText::tr("Could not write the file %1: %2.").arg(path, reason);
}
