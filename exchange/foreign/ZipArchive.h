#pragma once
// CZipArchive: reads the files inside a zip archive (a Fuelio backup) into memory, through
// libzip. Entries are never written to disk, so no entry's name ever becomes a path. An
// archive with too many entries, or an entry that is itself an archive or larger than the
// limit (by its declared size, or by what it inflates to, at most kMaxEntryBytes), or that
// inflates to more than kMaxRatio times its packed size, is refused before it can fill the
// memory. One object per archive read.

#include <QByteArray>
#include <QString>
#include <vector>

class CZipArchive final {
public:
    static constexpr int kMaxEntries = 1000;
    // Real Fuelio backups are a few megabytes and pack to about a tenth: an entry that inflates
    // past either limit is a zip bomb, refused while it inflates, long before it fills the memory.
    static constexpr qint64 kMaxEntryBytes = qint64(64) * 1024 * 1024;
    static constexpr qint64 kMaxRatio = 200;

    struct Entry {
        QString name;
        QByteArray bytes;
    };

    // Reads every entry whose name ends with one of the endings (letter case ignored; folders
    // are skipped). False with the reason when the archive cannot be read or is refused; no
    // entry is read then.
    static bool ReadEntries(const QString& path, const QStringList& endings, qint64 maxBytes,
                            std::vector<Entry>& entries, QString* reason);
    // Whether the bytes start like a zip archive.
    static bool LooksLikeZip(const QByteArray& start);
};
