#pragma once
// CSnapshotFolder: the snapshots kept beside the user's data, in the folder "snapshots" of
// the data folder (mode 0700). A snapshot is a backup file (CBackupFile) named after the
// moment it was taken, in UTC, and why: "2024-05-01-143005-123-daily.gravelynth-backup", so
// names sort by age. The newest seven are kept. Plain file work on paths: any thread may use
// its own object.

#include <QDateTime>
#include <QString>
#include <vector>

class CSnapshotFolder final {
public:
    static constexpr int kKept = 7;
    static constexpr const char* kFolderName = "snapshots";

    enum class Kind {
        Daily,         // taken at program start when none is younger than a day
        BeforeRestore, // the data a restore replaced
    };
    struct Snapshot {
        QString name;      // the file name, which restore takes
        QDateTime takenAt; // UTC
        Kind kind = Kind::Daily;
    };

    explicit CSnapshotFolder(const QString& dataDirectory);

    const QString& Path() const { return m_path; }
    // Oldest first. Files of other names are not snapshots and are left alone.
    std::vector<Snapshot> List() const;
    // The path of the snapshot of that name; "" when there is none.
    QString PathOf(const QString& name) const;

    // Whether no snapshot was taken in the day up to now (one dated after now, from a clock
    // that was set back, does not count).
    bool IsDailyDue(const QDateTime& now) const;

    // Writes a snapshot of the store file and the settings file, named for now, into *name,
    // then removes the oldest beyond the newest seven, never the one named keep. False with
    // *error saying why when it could not be written (*name is then "") or an old one could not
    // be removed.
    bool Take(const QString& storeFile, const QString& settingsFile, Kind kind, const QDateTime& now,
              QString* name, QString* error, const QString& keep = QString());

    // "daily" or "before-restore", as in the names.
    static QString KindName(Kind kind);

private:
    QString NameFor(Kind kind, QDateTime takenAt) const;
    bool Rotate(const QString& keep, QString* error);

    QString m_path;
};
