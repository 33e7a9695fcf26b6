// The store file's SQLite connection: statements, transactions and the schema steps.

#include "core/internal/StoreConnection.h"

#include "core/internal/PropertyCodec.h"
#include "core/internal/SchemaRewrite.h"
#include "core/internal/SqliteFile.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kSchemaVersion = 2;
constexpr const char* kInMemoryName = ":memory:";
// The connection is only ever used by the thread that owns the store (workers open their own),
// so SQLite need not lock it around every call: loading a car makes several calls per record,
// and the locking cost a fifth of the load.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;

// The index the records are read through, as the first schema step makes it; IF NOT EXISTS
// because a savepoint's rollback may have brought it back already. SQLite keeps the same text
// in the schema either way.
constexpr const char* kOrderIndexSql =
    "CREATE INDEX IF NOT EXISTS records_order ON records(db, key1, key2, key3, id)";
// Below this many inserts a transaction never drops the index: small changes keep it current.
constexpr int64_t kFirstIndexCheck = 4096;

constexpr const char* kInsertSql =
    "INSERT INTO records(id, db, key1, key2, key3, props) VALUES(?, ?, ?, ?, ?, ?)";
// Rows of a bulk insert written by one statement.
constexpr size_t kInsertBatch = 32;
constexpr int kInsertColumns = 6;

// The statement of kInsertBatch rows; made once, so that its text keeps its address (the key of
// the statement cache).
const char* BatchInsertSql() {
    static const std::string sql = [] {
        std::string text = "INSERT INTO records(id, db, key1, key2, key3, props) VALUES";
        for (size_t i = 0; i < kInsertBatch; ++i)
            text += i == 0 ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
        return text;
    }();
    return sql.c_str();
}

// Binds one row of the records table from parameter `first` on, in kInsertSql's column order.
void BindRecordRow(CStoreQuery& q, int first, int64_t id, int64_t dbId, const std::array<int64_t, 3>& keys,
                   const char* props, qsizetype size) {
    q.Bind(first, id).Bind(first + 1, dbId);
    q.Bind(first + 2, keys[0]).Bind(first + 3, keys[1]).Bind(first + 4, keys[2]);
    q.BindBlob(first + 5, props, size);
}

// One step per schema version; step i brings a file from version i to i + 1.
bool UpgradeStep(CStoreConnection& d, int from) {
    switch (from) {
    case 0:
        return d.Exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "CREATE TABLE databases(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                      " folded_name TEXT NOT NULL UNIQUE, type INTEGER NOT NULL,"
                      " sort1 INTEGER NOT NULL, sort2 INTEGER NOT NULL, sort3 INTEGER NOT NULL);"
                      "CREATE TABLE records(id INTEGER PRIMARY KEY, db INTEGER NOT NULL,"
                      " key1 INTEGER NOT NULL, key2 INTEGER NOT NULL, key3 INTEGER NOT NULL,"
                      " props BLOB NOT NULL);"
                      "CREATE INDEX records_order ON records(db, key1, key2, key3, id);"
                      "INSERT INTO meta(key, value) VALUES('schema_version', 0);");
    case 1:
        // The car headers' item blobs from Windows-1252 to UTF-8 texts (handed down by the car store).
        return ApplySchemaRewrite(d, 2);
    default:
        return false;
    }
}

} // namespace

int StoreSchemaVersion() {
    return kSchemaVersion;
}

bool CStoreConnection::Open(const QString& filePath, bool readOnly) {
    m_filePath = filePath;
    unusable = false;
    inMemory = !readOnly && filePath == QLatin1String(kInMemoryName);
    if (readOnly)
        return OpenReadOnly(filePath);
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThread, nullptr);
    if (rc != SQLITE_OK) {
        NoteError();
        Close();
        return false;
    }
    // SQLite falls back to reading a file it may not write, and would then leave its log files
    // behind with the file's own read-only mode; every save would fail. Said before a read.
    if (sqlite3_db_readonly(db, "main") == 1) {
        Close();
        lastError = QStringLiteral("the file %1 is read-only").arg(filePath);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (IsOurs() && OpenSchema()) {
        empty = false; // filled by the schema steps
        return true;
    }
    const QString error = lastError;
    Close();
    lastError = error;
    return false;
}

bool CStoreConnection::OpenReadOnly(const QString& filePath) {
    if (!QFileInfo::exists(filePath)) {
        lastError = QStringLiteral("the file %1 does not exist").arg(filePath);
        return false;
    }
    auto open = [&](const QByteArray& name, int flags) {
        Close();
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | kOneThread | flags, nullptr) !=
            SQLITE_OK) {
            NoteError();
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        return IsOurs();
    };
    if (open(filePath.toUtf8(), 0))
        return true;
    const QString error = lastError;
    // Reading the log needs its index file, which a read-only folder or a full disk cannot
    // hold. Without a log nothing is lost by reading the file as it stands.
    const QFileInfo log(filePath + QStringLiteral("-wal"));
    if (!log.exists() || log.size() == 0) {
        const QByteArray uri = QUrl::fromLocalFile(filePath).toEncoded() + QByteArrayLiteral("?immutable=1");
        if (open(uri, SQLITE_OPEN_URI))
            return true;
    }
    Close();
    lastError = error;
    return false;
}

bool CStoreConnection::IsOurs() {
    // Only reads until the file is known: a foreign file must not change by a byte, nor be
    // switched to a write-ahead log. A read that fails is told apart from a file that is damaged
    // and from one that holds something else.
    auto refuse = [this](const QString& why) {
        unusable = true;
        lastError = why;
        return false;
    };
    auto readFailed = [&]() {
        const int code = sqlite3_extended_errcode(db) & 0xFF;
        if (code == SQLITE_CORRUPT)
            return refuse(
                QStringLiteral("the store file is damaged (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        if (code == SQLITE_NOTADB)
            return refuse(QStringLiteral("the file holds other data than Gravelynth's cars"));
        lastError = CSqliteFile::ErrorText(db, sqlite3_extended_errcode(db));
        return false;
    };
    bool ours = false;
    {
        CStoreQuery objects(*this, "SELECT count(*), coalesce(sum(type = 'table' AND name = 'meta'), 0),"
                                   " coalesce(sum(type = 'table' AND name IN ('databases', 'records')), 0)"
                                   " FROM sqlite_master");
        if (!objects.Next())
            return readFailed();
        empty = objects.Int(0) == 0;
        if (empty)
            return true; // ours to fill
        ours = objects.Int(1) == 1 && objects.Int(2) == 2;
    }
    int64_t version = 0;
    if (ours) {
        CStoreQuery q(*this, "SELECT count(*), max(value) FROM meta WHERE key = 'schema_version'");
        if (!q.Next())
            return readFailed();
        ours = q.Int(0) == 1;
        version = q.Int(1);
    }
    // The columns every statement of the store names, without running one.
    for (const char* sql : {"SELECT id, name, folded_name, type, sort1, sort2, sort3 FROM databases LIMIT 0",
                            "SELECT id, db, key1, key2, key3, props FROM records LIMIT 0"}) {
        if (!ours)
            break;
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_IOERR)
            return readFailed();
        ours = rc == SQLITE_OK;
    }
    if (!ours)
        return refuse(QStringLiteral("the file holds other data than Gravelynth's cars"));
    if (version > kSchemaVersion)
        return refuse(QStringLiteral("the store file was made by a newer version of Gravelynth"));
    return true;
}

void CStoreConnection::Close() {
    DropGatheredRows(); // a connection closed inside a transaction undoes it
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (db)
        sqlite3_close(db);
    db = nullptr;
}

void CStoreConnection::NoteError() {
    lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("not open");
}

sqlite3_stmt* CStoreConnection::Prepare(const char* sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        NoteError();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.emplace(sql, stmt);
    return stmt;
}

bool CStoreConnection::Exec(const char* sql) {
    if (!FlushInserts())
        return false;
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    lastError = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

bool CStoreConnection::Begin() {
    if (!db || txLost)
        return false;
    if (!Exec(txDepth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested"))
        return false;
    if (txDepth == 0) {
        m_changesAtBegin = sqlite3_total_changes64(db);
        EndBulkState();
    }
    ++txDepth;
    return true;
}

void CStoreConnection::EndBulkState() {
    m_txInserts = 0;
    m_nextIndexCheck = kFirstIndexCheck;
    m_orderIndexDeferred = false;
    DropGatheredRows();
}

void CStoreConnection::DropGatheredRows() {
    m_pending.clear();
    m_pendingBytes.resize(0);
}

bool CStoreConnection::InsertRecord(int64_t id, int64_t dbId, const std::array<int64_t, 3>& keys,
                                    const QByteArray& props) {
    if (m_orderIndexDeferred && txDepth > 0) {
        m_pending.push_back({id, dbId, keys, m_pendingBytes.size(), props.size()});
        m_pendingBytes.append(props);
        return m_pending.size() < kInsertBatch || FlushInserts();
    }
    CStoreQuery q(*this, kInsertSql);
    BindRecordRow(q, 1, id, dbId, keys, props.constData(), props.size());
    if (!q.Run()) {
        WriteFailed();
        return false;
    }
    return true;
}

bool CStoreConnection::FlushInserts() {
    if (m_pending.empty() || m_flushing)
        return true;
    m_flushing = true;
    const auto bind = [this](CStoreQuery& q, int first, const PendingInsert& row) {
        BindRecordRow(q, first, row.id, row.dbId, row.keys, m_pendingBytes.constData() + row.offset,
                      row.size);
    };
    bool ok = true;
    size_t next = 0;
    for (; ok && m_pending.size() - next >= kInsertBatch; next += kInsertBatch) {
        CStoreQuery q(*this, BatchInsertSql());
        for (size_t r = 0; r < kInsertBatch; ++r)
            bind(q, int(r) * kInsertColumns + 1, m_pending[next + r]);
        ok = q.Run();
    }
    for (; ok && next < m_pending.size(); ++next) {
        CStoreQuery q(*this, kInsertSql);
        bind(q, 1, m_pending[next]);
        ok = q.Run();
    }
    DropGatheredRows();
    m_flushing = false;
    if (!ok)
        LoseBulkTransaction();
    return ok;
}

void CStoreConnection::LoseBulkTransaction() {
    // The copies hold the rows that did not land: nothing of the bulk work may land now.
    const QString error = lastError;
    if (!sqlite3_get_autocommit(db))
        Exec("ROLLBACK");
    lastError = error;
    if (txDepth > 0 && !txLost) {
        txLost = true;
        ReloadCaches();
    }
}

void CStoreConnection::NoteInsert() {
    if (txDepth == 0 || txLost)
        return;
    if (++m_txInserts < m_nextIndexCheck || m_orderIndexDeferred)
        return;
    // Asked again each time the inserts double, so a large store costs a few counts, not one
    // per insert. Only the outermost transaction drops it: a savepoint's rollback would bring
    // the index back under it.
    m_nextIndexCheck = m_txInserts * 2;
    if (txDepth != 1)
        return;
    int64_t total = 0;
    {
        CStoreQuery count(*this, "SELECT count(*) FROM records");
        if (!count.Next())
            return;
        total = count.Int(0);
    }
    if (total - m_txInserts > m_txInserts)
        return;
    if (Exec("DROP INDEX records_order"))
        m_orderIndexDeferred = true;
    else
        WriteFailed();
}

bool CStoreConnection::RestoreOrderIndex() {
    if (!m_orderIndexDeferred)
        return true;
    if (!Exec(kOrderIndexSql))
        return false;
    m_orderIndexDeferred = false;
    return true;
}

bool CStoreConnection::Commit() {
    if (txDepth == 0)
        return false;
    if (txLost) {
        if (--txDepth == 0) {
            txLost = false;
            EndBulkState(); // SQLite's own rollback brought the index back
        }
        return false;
    }
    if (txDepth > 1) {
        if (!Exec("RELEASE nested")) {
            Rollback(true);
            return false;
        }
        --txDepth;
        return true;
    }
    // An index a bulk insert left out is built before anything else of the commit: when that
    // fails, nothing of the transaction lands.
    const bool indexed = RestoreOrderIndex();
    // A transaction that changed nothing writes nothing, also no mark: closing a car that
    // needs no placeholder must work on a full disk.
    const bool changed = sqlite3_total_changes64(db) != m_changesAtBegin;
    const int64_t mark = indexed && changed ? WriteCommitMark() : 0;
    if (indexed && (mark != 0 || !changed) && Exec("COMMIT")) {
        txDepth = 0;
        EndBulkState();
        return true;
    }
    const int code = sqlite3_extended_errcode(db);
    const QString error = lastError;
    if (!sqlite3_get_autocommit(db))
        Exec("ROLLBACK");
    txDepth = 0;
    txLost = false; // rows a bulk insert gathered could not be written: the transaction is gone
    EndBulkState();
    // The log's last frame, which marks the transaction whole, went out before the sync that
    // failed: the next connection to read the log would find the transaction there after all.
    if (mark != 0 && code == SQLITE_IOERR_FSYNC) {
        if (!OverwriteLogTail()) {
            // Nothing can be written now: the file is asked what it holds, as the next start
            // will ask it. Landed, the copies already hold it, or get it from the caller as
            // after any commit.
            if (LandedAfterAll(mark))
                return true;
            if (!db) {
                // The log may hold the transaction whole: the next start can find it there.
                lastError = error +
                            QStringLiteral("; the store file cannot be opened again to learn whether "
                                           "the change was stored: ") +
                            lastError;
                return false;
            }
        }
    }
    ReloadCaches();
    lastError = error;
    return false;
}

int64_t CStoreConnection::WriteCommitMark() {
    int64_t mark = 0;
    while (mark == 0)
        sqlite3_randomness(int(sizeof mark), &mark);
    CStoreQuery q(*this, "INSERT OR REPLACE INTO meta(key, value) VALUES('commit_mark', ?)");
    return q.Bind(1, mark).Run() ? mark : 0;
}

bool CStoreConnection::OverwriteLogTail() {
    // A transaction of its own: its frames go where the failed one's began, so the log no
    // longer holds that one whole.
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    if (WriteCommitMark() != 0 && Exec("COMMIT"))
        return true;
    if (!sqlite3_get_autocommit(db))
        Exec("ROLLBACK");
    return false;
}

bool CStoreConnection::LandedAfterAll(int64_t mark) {
    // A connection opened anew reads the log from the file, and with it a transaction whose
    // sync failed; the transaction's mark tells whether it is there.
    Close();
    if (!Open(m_filePath, false))
        return false;
    CStoreQuery q(*this, "SELECT value FROM meta WHERE key = 'commit_mark'");
    return q.Next() && q.Int(0) == mark;
}

void CStoreConnection::Rollback(bool reload) {
    if (txDepth == 0)
        return;
    // Rows gathered since the last statement belong to the part being undone.
    DropGatheredRows();
    if (txLost) {
        if (--txDepth == 0) {
            txLost = false;
            EndBulkState(); // SQLite's own rollback brought the index back
        }
        return;
    }
    if (txDepth > 1) {
        Exec("ROLLBACK TO nested");
        Exec("RELEASE nested");
    } else {
        Exec("ROLLBACK");
        EndBulkState();
    }
    --txDepth;
    if (reload)
        ReloadCaches();
}

void CStoreConnection::WriteFailed() {
    if (txDepth > 0 && !txLost && sqlite3_get_autocommit(db)) {
        txLost = true;
        ReloadCaches();
    }
}

bool CStoreConnection::ReplaceFrom(const QString& storeFile) {
    if (!CanWrite() || txDepth > 0) {
        lastError = QStringLiteral("the store cannot be replaced now");
        return false;
    }
    CSqliteFile source;
    if (!source.Open(storeFile, CSqliteFile::Mode::ReadShared)) {
        lastError = source.Error();
        return false;
    }
    // The backup interface writes the pages through this connection, in one transaction of its
    // write-ahead log: readers elsewhere see the old volume or the new one, never a mix.
    const int rc = CSqliteFile::Copy(source.Handle(), db);
    if (rc != SQLITE_OK)
        lastError = CSqliteFile::ErrorText(db, rc);
    ReloadCaches();
    return rc == SQLITE_OK;
}

bool CStoreConnection::OpenSchema() {
    if (!inMemory && (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")))
        return false;
    // A bulk transaction (an import, a rescale) keeps its pages in memory instead of spilling
    // them into the log halfway; 32 MiB holds the pages of a car of a few hundred thousand entries.
    Exec("PRAGMA cache_size=-32768");
    if (!inMemory) {
        CStoreQuery mode(*this, "PRAGMA journal_mode");
        if (!mode.Next() || mode.Text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            lastError = QStringLiteral("the store file cannot use a write-ahead log");
            return false;
        }
    }
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    int version = 0;
    bool ok = true;
    {
        CStoreQuery hasMeta(*this,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
        ok = hasMeta.Next();
        if (ok && hasMeta.Int(0) > 0) {
            CStoreQuery q(*this, "SELECT value FROM meta WHERE key = 'schema_version'");
            ok = q.Next();
            if (ok)
                version = int(q.Int(0));
        }
    }
    if (ok && version > kSchemaVersion) {
        unusable = true;
        lastError = QStringLiteral("the store file was made by a newer version of Gravelynth");
        ok = false;
    }
    for (int v = version; ok && v < kSchemaVersion; ++v)
        ok = UpgradeStep(*this, v);
    if (ok && version < kSchemaVersion) {
        CStoreQuery q(*this, "UPDATE meta SET value = ? WHERE key = 'schema_version'");
        ok = q.Bind(1, kSchemaVersion).Run();
    }
    if (ok && Exec("COMMIT"))
        return true;
    return AbandonPlainTransaction();
}

bool CStoreConnection::AbandonPlainTransaction() {
    const QString error = lastError;
    Exec("ROLLBACK");
    lastError = error;
    return false;
}

CStoreQuery::~CStoreQuery() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

CStoreQuery& CStoreQuery::Bind(int i, int64_t v) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, i, v);
    return *this;
}

CStoreQuery& CStoreQuery::Bind(int i, const QString& v) {
    if (m_stmt)
        sqlite3_bind_text16(m_stmt, i, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
    return *this;
}

CStoreQuery& CStoreQuery::BindBlob(int i, const QByteArray& v) {
    return BindBlob(i, v.constData(), v.size());
}

CStoreQuery& CStoreQuery::BindBlob(int i, const char* data, qsizetype size) {
    if (m_stmt)
        sqlite3_bind_blob(m_stmt, i, data, int(size), SQLITE_STATIC);
    return *this;
}

bool CStoreQuery::Next() {
    if (!m_stmt) {
        m_failed = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        m_d.NoteError();
    }
    return false;
}

int64_t CStoreQuery::Int(int col) const {
    return sqlite3_column_int64(m_stmt, col);
}

QString CStoreQuery::Text(int col) const {
    const void* p = sqlite3_column_text16(m_stmt, col);
    const int bytes = sqlite3_column_bytes16(m_stmt, col);
    return p ? QString(reinterpret_cast<const QChar*>(p), bytes / 2) : QString();
}

CePropertyList CStoreQuery::Props(int col, CPropertyDecoder& decoder) const {
    const void* p = sqlite3_column_blob(m_stmt, col);
    const int bytes = sqlite3_column_bytes(m_stmt, col);
    return decoder.Decode(p, p ? size_t(bytes) : 0);
}

QByteArrayView CStoreQuery::Bytes(int col) const {
    const void* p = sqlite3_column_blob(m_stmt, col);
    const int bytes = sqlite3_column_bytes(m_stmt, col);
    return p ? QByteArrayView(static_cast<const char*>(p), qsizetype(bytes)) : QByteArrayView();
}
