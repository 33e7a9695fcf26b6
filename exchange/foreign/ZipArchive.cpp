/*
 * Reads the wanted entries of an archive in one pass, checking them before, during and after
 * inflating. ReadEntries looks at the name and the declared size, ReadEntry inflates in chunks and
 * stops at the first one over a limit, and LooksLikeZip tests the result. The first failure ends
 * the whole read, and the caller's list, emptied at the start, is filled only after the loop has
 * finished.
 */
#include "exchange/foreign/ZipArchive.h"

#include "core/StringTable.h"
#include "exchange/FileAccess.h"

#include <QFile>
#include <QStringList>
#include <memory>
#include <zip.h>

namespace {

// zip_discard frees the archive without writing changes; zip_close could fail and leave it open.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

void SetReason(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
}

// When zip_open fails there is no archive to ask, only a code. The text belongs to the error
// object, so it is copied before zip_error_fini frees it.
QString ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

bool HasEnding(const QString& name, const QStringList& endings) {
    for (const QString& ending : endings)
        if (name.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

QString TooLarge() {
    return CText::tr("a file inside it is larger than any file of its kind can be");
}

// Inflates one entry into memory, never beyond maxBytes whatever its header declares, nor
// beyond kMaxRatio times what it takes in the archive (packed: 0 when the archive does not say).
bool ReadEntry(zip_t* archive, zip_uint64_t index, qint64 maxBytes, qint64 packed, QByteArray& bytes,
               QString* reason) {
    // Small entries may pack tighter than any bomb ratio (a few repeated lines): only beyond this.
    constexpr qint64 kRatioFloor = 1024 * 1024;
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        SetReason(reason, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            SetReason(reason, QString::fromUtf8(zip_file_strerror(file.get())));
            return false;
        }
        if (got == 0)
            return true;
        // Both limits are tested before the append, so bytes never grows past them.
        const qint64 inflated = bytes.size() + got;
        if (inflated > maxBytes) {
            SetReason(reason, TooLarge());
            return false;
        }
        // An entry packed to 10000 bytes may inflate to 2000000. One packed to 3000 would be held
        // to 600000, but the floor lets it reach 1 MiB. An unknown packed size counts as 1, so the
        // floor is then the limit.
        if (inflated > kRatioFloor && inflated > CZipArchive::kMaxRatio * qMax<qint64>(packed, 1)) {
            SetReason(reason, CText::tr("a file inside it inflates to more than %1 times its packed size, "
                                        "which no real backup does")
                                  .arg(CZipArchive::kMaxRatio));
            return false;
        }
        bytes.append(buffer, qsizetype(got));
    }
}

} // namespace

bool CZipArchive::LooksLikeZip(const QByteArray& start) {
    // The second signature is that of the end record, with which an archive without entries
    // starts.
    return start.startsWith("PK\x03\x04") || start.startsWith("PK\x05\x06");
}

bool CZipArchive::ReadEntries(const QString& path, const QStringList& endings, qint64 maxBytes,
                              std::vector<Entry>& entries, QString* reason) {
    entries.clear();
    // The same checks as every other file read: a regular file of a sane size.
    {
        // The block closes the probe before libzip opens the path itself.
        QFile probe;
        if (!OpenInputFile(probe, path, maxBytes, reason))
            return false;
    }
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        SetReason(reason, ZipError(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > kMaxEntries) {
        SetReason(reason, CText::tr("it holds more than %1 files").arg(kMaxEntries));
        return false;
    }
    // From here the limit covers the sum of the entries read: under 64 MiB, an entry of 30 MiB
    // after one of 40 MiB is refused.
    maxBytes = qMin(maxBytes, kMaxEntryBytes);
    qint64 total = 0;
    std::vector<Entry> read;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &info) != 0) {
            SetReason(reason, QString::fromUtf8(zip_strerror(archive.get())));
            return false;
        }
        const QString name = QString::fromUtf8(info.name ? info.name : "");
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // Tested before the wanted endings, so even an archive that would have been skipped
        // refuses the whole file.
        if (HasEnding(name, {QStringLiteral(".zip"), QStringLiteral(".jar"), QStringLiteral(".gz")})) {
            SetReason(reason, CText::tr("it holds another archive (%1)").arg(name));
            return false;
        }
        if (!HasEnding(name, endings))
            continue;
        // The size is first compared unsigned, which keeps the cast and the sum from overflowing.
        // This only spares the inflating; ReadEntry holds the real bytes to what is left of the
        // limit.
        if ((info.valid & ZIP_STAT_SIZE) &&
            (info.size > zip_uint64_t(maxBytes) || total + qint64(info.size) > maxBytes)) {
            SetReason(reason, TooLarge());
            return false;
        }
        Entry entry;
        entry.name = name;
        const qint64 packed = (info.valid & ZIP_STAT_COMP_SIZE) ? qint64(info.comp_size) : 0;
        if (!ReadEntry(archive.get(), zip_uint64_t(i), maxBytes - total, packed, entry.bytes, reason))
            return false;
        // Catches an archive stored under one of the wanted endings, which the name test lets
        // through.
        if (LooksLikeZip(entry.bytes.left(4))) {
            SetReason(reason, CText::tr("it holds another archive (%1)").arg(name));
            return false;
        }
        total += entry.bytes.size();
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}
