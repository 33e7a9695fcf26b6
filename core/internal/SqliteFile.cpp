// A whole-file SQLite connection: copies, checks and the few rows of a backup.

#include "core/internal/SqliteFile.h"

#include "core/StringTable.h"

#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

CSqliteFile::~CSqliteFile() {
    Close();
}

bool CSqliteFile::Open(const QString& path, Mode mode) {
    // One object can open several files in turn; the earlier connection's code and text go with
    // it, so an error read later belongs to this file.
    Close();
    m_code = 0;
    m_error.clear();
    int rc = SQLITE_OK;
    if (mode == Mode::ReadFinished) {
        // Read as it stands: a backup is one file without a log, and neither its folder nor
        // its medium need to be writable for reading it.
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
                               QByteArrayLiteral("?immutable=1");
        // SQLITE_OPEN_URI makes SQLite parse the query part. The encoded path keeps a ? or # in a
        // file name from being taken for the start of one.
        rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int flags =
            mode == Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite mostly hands out a connection even when opening fails. The reason is read from it
        // first, then it has to be closed like any other.
        Fail(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // From here on codes carry their detail in the upper bits, so comparisons with a primary code
    // mask with 0xFF first.
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another connection is waited for up to two seconds before a call gives up
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

bool CSqliteFile::Close() {
    if (!m_db)
        return true;
    const int rc = sqlite3_close(m_db);
    // sqlite3_close refuses while a statement or backup is still unfinished. The object lets go of
    // the handle either way, and the result only tells how it went.
    if (rc != SQLITE_OK) {
        Fail(rc);
        // Statements of ours are all finalized; what is left goes when the last one does.
        sqlite3_close_v2(m_db);
    }
    m_db = nullptr;
    return rc == SQLITE_OK;
}

bool CSqliteFile::IsNotADatabase() const {
    return (m_code & 0xFF) == SQLITE_NOTADB;
}

bool CSqliteFile::IsDamaged() const {
    // The low byte is the primary code: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF gives 11,
    // SQLITE_CORRUPT.
    return (m_code & 0xFF) == SQLITE_CORRUPT;
}

// Returns false so that callers can report and leave in one expression. The text is taken at once,
// because the next call on the connection replaces SQLite's message.
bool CSqliteFile::Fail(int code) {
    m_code = code;
    m_error = ErrorText(m_db, code);
    return false;
}

QString CSqliteFile::ErrorText(sqlite3* db, int code) {
    const int primary = code & 0xFF;
    const int system = db ? sqlite3_system_errno(db) : 0;
    // A full disk can also surface as a plain I/O error, so the system's number is checked besides
    // SQLite's code; an exhausted quota or file size limit gets the same text.
    if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT || system == EFBIG)
        return Tr("the disk is full");
    const QString sqlite =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && system != 0)
        return sqlite + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(system)) +
               QLatin1Char(')');
    return sqlite;
}

bool CSqliteFile::Exec(const char* sql) {
    if (!m_db)
        return Fail(SQLITE_MISUSE);
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc);
}

bool CSqliteFile::Run(const char* sql, std::initializer_list<QVariant> values) {
    if (!m_db)
        return Fail(SQLITE_MISUSE);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    int index = 0;
    // The first error stays in rc: after a failed prepare or bind neither the remaining values nor
    // the step are tried.
    for (const QVariant& value : values) {
        if (rc != SQLITE_OK)
            break;
        ++index;
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT has SQLite copy the value, since the local bytes are gone before
            // the statement is stepped.
            rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::QString) {
            rc = sqlite3_bind_text(stmt, index, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        } else {
            // Anything else is bound as an integer, so an invalid QVariant arrives as 0 and not as
            // NULL.
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // A statement that yields a row counts as misuse, as its result would be lost here.
    return rc == SQLITE_DONE || Fail(rc == SQLITE_ROW ? SQLITE_MISUSE : rc);
}

// Appends to the caller's list without clearing it; rows read before an error stay there.
bool CSqliteFile::Rows(const char* sql, QStringList* rows) {
    if (!m_db)
        return Fail(SQLITE_MISUSE);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rows->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        // Set back so that the loop steps again; SQLITE_DONE or an error code ends it.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || Fail(rc);
}

namespace {

// Runs sql and hands its first row to read; SQLITE_ROW when there was one, else the code.
template <typename Read> int FirstRow(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    // Has to come before the finalize, which frees the memory that column pointers refer to.
    if (rc == SQLITE_ROW)
        read(stmt);
    sqlite3_finalize(stmt);
    return rc;
}

} // namespace

// Without a row the callback never runs, so the caller's value keeps what it held.
bool CSqliteFile::Int(const char* sql, qint64* value) {
    if (!m_db)
        return Fail(SQLITE_MISUSE);
    return Found(
        FirstRow(m_db, sql, [value](sqlite3_stmt* stmt) { *value = sqlite3_column_int64(stmt, 0); }));
}

bool CSqliteFile::Bytes(const char* sql, QByteArray* value) {
    if (!m_db)
        return Fail(SQLITE_MISUSE);
    return Found(FirstRow(m_db, sql, [value](sqlite3_stmt* stmt) {
        // SQLite gives a null pointer for NULL and for an empty blob; both become an empty array.
        const void* bytes = sqlite3_column_blob(stmt, 0);
        *value = QByteArray(static_cast<const char*>(bytes), bytes ? sqlite3_column_bytes(stmt, 0) : 0);
    }));
}

bool CSqliteFile::Found(int rc) {
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        return Fail(rc);
    // Having no row is no SQLite error, so its message would explain nothing; the code and text
    // are set by hand.
    m_code = SQLITE_DONE;
    m_error = Tr("the value is missing");
    return false;
}

bool CSqliteFile::HasTable(const char* name) {
    if (!m_db)
        return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                                &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    // A missing table ends in SQLITE_DONE and leaves the last error alone; only a failed lookup
    // records one, which lets a caller tell the two apart.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(rc);
    return rc == SQLITE_ROW;
}

bool CSqliteFile::CopyFrom(const CSqliteFile& source) {
    if (!m_db || !source.m_db)
        return Fail(SQLITE_MISUSE);
    const int rc = Copy(source.m_db, m_db);
    if (rc == SQLITE_OK)
        return true;
    // The reason lies with whichever side refused: a source that is no database, or a full disk.
    const int sourceCode = sqlite3_extended_errcode(source.m_db);
    // The source's text must come from its own connection, while Fail below asks the
    // destination's.
    if ((sourceCode & 0xFF) == SQLITE_NOTADB || (sourceCode & 0xFF) == SQLITE_CORRUPT) {
        m_code = sourceCode;
        m_error = ErrorText(source.m_db, sourceCode);
        return false;
    }
    return Fail(rc);
}

int CSqliteFile::Copy(sqlite3* source, sqlite3* destination) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    // A failed init leaves its error in the destination connection, whichever side caused it.
    if (!backup)
        return sqlite3_extended_errcode(destination);
    // All pages in one step: one read transaction on the source for the whole copy, so writers
    // on other connections never make it start over, and it sees one state of the file.
    const int step = sqlite3_backup_step(backup, -1);
    // Needed after a failed step too: it releases the backup object and the locks it holds.
    const int finish = sqlite3_backup_finish(backup);
    // The step's code is checked on its own because finish does not repeat a busy or locked
    // result. SQLITE_OK would mean that pages are left, so it is turned into an error and a
    // partial copy never passes for a whole one.
    if (step != SQLITE_DONE)
        return step == SQLITE_OK ? SQLITE_ERROR : step;
    return finish;
}
