// The snapshots folder: names, listing, the daily rule and rotation.

#include "core/SnapshotFolder.h"

#include "core/BackupFile.h"
#include "core/DataLocation.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Fixed-width fields from year down to millisecond make name order equal time order.
constexpr const char* kTimeFormat = "yyyy-MM-dd-HHmmss-zzz";

// Capture 1 is the time stamp, capture 2 the kind. The kinds must match KindName, or List and
// PathOf would pass over new snapshots.
const QRegularExpression& NamePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}-\\d{6}-\\d{3})-(daily|before-restore)\\.") +
        QLatin1String(CBackupFile::kFileEnding) + QLatin1Char('$'));
    return pattern;
}

} // namespace

CSnapshotFolder::CSnapshotFolder(const QString& dataDirectory)
    : m_path(QDir(dataDirectory).filePath(QLatin1String(kFolderName))) {}

QString CSnapshotFolder::KindName(Kind kind) {
    return kind == Kind::Daily ? QStringLiteral("daily") : QStringLiteral("before-restore");
}

// Sorting by name puts the oldest first, which Rotate relies on. Files with other names are left
// out, so rotation never removes them.
std::vector<CSnapshotFolder::Snapshot> CSnapshotFolder::List() const {
    std::vector<Snapshot> snapshots;
    const QStringList names = QDir(m_path).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = NamePattern().match(name);
        if (!match.hasMatch())
            continue;
        // Read as UTC directly: as local time, an hour skipped by daylight saving would not parse.
        const QString stamp = match.captured(1);
        // For "2024-03-31-023000-123", left(10) is the date and mid(11) is "023000-123".
        const QDateTime takenAt(QDate::fromString(stamp.left(10), QStringLiteral("yyyy-MM-dd")),
                                QTime::fromString(stamp.mid(11), QStringLiteral("HHmmss-zzz")), Qt::UTC);
        // The pattern checks digits only; a month 13 gets this far and is dropped here.
        if (!takenAt.isValid())
            continue;
        snapshots.push_back(
            {name, takenAt, match.captured(2) == QLatin1String("daily") ? Kind::Daily : Kind::BeforeRestore});
    }
    return snapshots;
}

// Empty when the name does not have the snapshot form or no such file exists.
QString CSnapshotFolder::PathOf(const QString& name) const {
    if (!NamePattern().match(name).hasMatch())
        return QString();
    const QString path = QDir(m_path).filePath(name);
    return QFile::exists(path) ? path : QString();
}

// A snapshot of either kind counts if it is less than a day old. One exactly 24 hours old does
// not, nor does one dated after now, so a clock set back cannot hold up the next daily.
bool CSnapshotFolder::IsDailyDue(const QDateTime& now) const {
    const QDateTime dayAgo = now.addDays(-1);
    for (const Snapshot& s : List())
        if (s.takenAt > dayAgo && s.takenAt <= now)
            return false;
    return true;
}

QString CSnapshotFolder::NameFor(Kind kind, QDateTime takenAt) const {
    // Captures takenAt by reference, so each call sees the UTC conversion and the added
    // milliseconds.
    auto nameOf = [&](Kind k) {
        return takenAt.toString(QLatin1String(kTimeFormat)) + QLatin1Char('-') + KindName(k) +
               QLatin1Char('.') + QLatin1String(CBackupFile::kFileEnding);
    };
    takenAt = takenAt.toUTC();
    // Two in one millisecond (a restore right after the start) still sort in the order taken.
    while (QFile::exists(QDir(m_path).filePath(nameOf(Kind::Daily))) ||
           QFile::exists(QDir(m_path).filePath(nameOf(Kind::BeforeRestore))))
        takenAt = takenAt.addMSecs(1);
    return nameOf(kind);
}

// A false result with name filled means the snapshot was written but rotation failed; with name
// empty, none was made.
bool CSnapshotFolder::Take(const QString& storeFile, const QString& settingsFile, Kind kind,
                           const QDateTime& now, QString* name, QString* error, const QString& keep) {
    name->clear();
    if (!EnsurePrivateDirectory(m_path)) {
        *error = Tr("the folder %1 cannot be made").arg(m_path);
        return false;
    }
    const QString newName = NameFor(kind, now);
    if (!CBackupFile::Write(storeFile, settingsFile, QDir(m_path).filePath(newName), error))
        return false;
    *name = newName;
    return Rotate(keep, error);
}

bool CSnapshotFolder::Rotate(const QString& keep, QString* error) {
    const std::vector<Snapshot> snapshots = List();
    // Adding kKept to i avoids the unsigned wrap that size() - kKept would give in a folder with
    // fewer files. With kKept + 2 snapshots, indexes 0 and 1 go.
    for (size_t i = 0; i + kKept < snapshots.size(); ++i) {
        // The kept snapshot is not replaced by a newer one, so one more than kKept may remain.
        if (snapshots[i].name == keep)
            continue;
        QFile file(QDir(m_path).filePath(snapshots[i].name));
        if (!file.remove()) {
            *error = Tr("the old snapshot %1 cannot be removed: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}
