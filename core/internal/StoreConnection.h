#pragma once
// Internal to the record store: not part of its API. Include core/RecordStore.h instead.
//
// CStoreConnection: the store file's SQLite connection, with its cached statements, the
// nesting of transactions and the schema steps that bring a file up to date. It knows nothing of
// the in-memory copies: what they need after an undo is left to ReloadCaches, which the store
// implements. CStoreQuery runs one cached statement; CWriteScope makes a change of several
// statements land whole.
//
// File layout (schema version 2; version 2 rewrote the car headers' item blobs with UTF-8 texts,
// a rewrite handed down from above, see SchemaRewrite.h):
//   meta(key, value)            "schema_version" -> 2; "commit_mark" -> a random number each
//                               transaction writes, so a commit that answered an error can be
//                               looked for in the file; "highest_record_id" (RecordStoreImpl.h)
//   databases(id, name, folded_name, type, sort1, sort2, sort3)
//       folded_name is the case-folded name and unique: names compare with letter case ignored,
//       as on the handheld. sortN is a property id, 0 where the order has fewer keys.
//   records(id, db, key1, key2, key3, props)
//       keyN is the value of the database's Nth sort property, kMissingKey when the record lacks
//       it (so such records sort last), 0 where the order has fewer keys. props holds the whole
//       property list (format in PropertyCodec.h). Indexed on (db, key1, key2, key3, id), the
//       order of reads.

#include "core/RecordStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CPropertyDecoder;

// The schema version this program writes.
int StoreSchemaVersion();

class CStoreConnection {
public:
    CStoreConnection() = default;
    CStoreConnection(const CStoreConnection&) = delete;
    CStoreConnection& operator=(const CStoreConnection&) = delete;
    virtual ~CStoreConnection() { Close(); }

    sqlite3* db = nullptr;
    QString lastError;
    int txDepth = 0;
    bool txLost = false; // SQLite rolled the open transaction back by itself (disk full, I/O error)
    // Read-only: the file holds no table yet (a new file, or a first start whose writes failed).
    bool empty = false;
    // The last Open failed on the file's content: damaged, other data, or a newer version.
    bool unusable = false;
    // Opened on the name ":memory:": a new store in memory (no file, no log) that goes with the
    // connection; the fuzz targets make one per input.
    bool inMemory = false;

    // Opens or creates the file and brings its schema up to date; false (closed, lastError set)
    // when it cannot be opened or is not a store file this program can use. Read-only: nothing
    // is created, switched or upgraded.
    bool Open(const QString& filePath, bool readOnly);
    void Close();

    void NoteError();
    // Statements are cached by the address of their text, which is always a literal.
    sqlite3_stmt* Prepare(const char* sql);
    bool Exec(const char* sql);
    // Undoes a plain BEGIN .. COMMIT that failed halfway; lastError keeps the reason it failed,
    // not the rollback's. Always false, for the caller to return.
    bool AbandonPlainTransaction();

    // Nesting uses savepoints, so an inner rollback undoes only the inner part.
    bool Begin();
    // A failed outermost commit leaves nothing of the transaction. When only its sync failed,
    // the log's tail is overwritten; when not even that can be written, the connection is
    // opened anew to learn whether the file holds the transaction after all: true then. When
    // it cannot be opened again, false, and the store stays closed: every later call fails, and
    // the next start finds the transaction whole or not at all.
    bool Commit();
    // reload: whether the in-memory copies may hold writes of the undone part.
    void Rollback(bool reload);

    // After a failed write: SQLite may have rolled back the whole open transaction, in which
    // case the copies hold writes that are gone and the rest of the bulk work must not land.
    void WriteFailed();
    // Counts a record inserted inside a transaction. A transaction that inserts at least as many
    // records as the file held before (an import into a new store or an empty one) leaves the
    // read-order index out while it inserts and builds it whole before it commits: sorting
    // once costs less than keeping the index in order through every insert. What is committed
    // always has the index; a rollback brings it back by itself.
    void NoteInsert();
    // Whether the read-order index is left out until the open transaction commits (tests).
    bool OrderIndexDeferred() const { return m_orderIndexDeferred; }
    // Inserts one row of the records table. While a bulk insert leaves the read-order index out,
    // rows are gathered and written many to a statement: a statement of one row costs SQLite
    // as much again as the row. Every other statement, savepoint or commit writes the gathered
    // rows first; a rollback drops them. False when the row, or one gathered before it, could
    // not be written: the open transaction is lost then and the copies reloaded, as a bulk
    // insert lands whole or not at all.
    bool InsertRecord(int64_t id, int64_t dbId, const std::array<int64_t, 3>& keys, const QByteArray& props);
    // Writes the gathered rows; false (transaction lost) when they cannot be written.
    bool FlushInserts();

    bool CanWrite() const { return db && !txLost; }

    // Copies every page of another store file over this one in one transaction, then reloads
    // the copies; false (nothing changed) when it cannot. Not inside a transaction.
    bool ReplaceFrom(const QString& storeFile);

    virtual void ReloadCaches() = 0;

private:
    bool OpenReadOnly(const QString& filePath);
    // Whether the file is empty or holds this program's tables of a version it can read; refuses it
    // otherwise (lastError; unusable unless a read failed), before a byte of it changes.
    bool IsOurs();
    bool OpenSchema();
    // Writes a new random mark into meta inside the open transaction; the mark, 0 on failure.
    int64_t WriteCommitMark();
    // After a commit whose sync failed: a small transaction over the log's tail, so the failed
    // one cannot come back. False when it could not be written either.
    bool OverwriteLogTail();
    // Reopens the connection and answers whether the file holds the transaction with this mark;
    // the connection stays closed (db null) when the file cannot be opened again.
    bool LandedAfterAll(int64_t mark);
    // Forgets what the transaction that ended knew about its inserts, gathered rows included.
    void EndBulkState();
    // Forgets the rows gathered for the next statement without writing them.
    void DropGatheredRows();
    // After gathered rows could not be written: the transaction goes, keeping the reason.
    void LoseBulkTransaction();
    // Builds the read-order index again when the transaction left it out; false when it cannot.
    bool RestoreOrderIndex();

    QString m_filePath;
    int64_t m_changesAtBegin = 0; // sqlite3_total_changes64 when the outermost transaction began
    int64_t m_txInserts = 0;      // records inserted by the open outermost transaction
    int64_t m_nextIndexCheck = 0; // when to ask again whether leaving the index out pays
    bool m_orderIndexDeferred = false;
    // Rows a bulk insert gathered: their values, and their property lists back to back.
    struct PendingInsert {
        int64_t id;
        int64_t dbId;
        std::array<int64_t, 3> keys;
        qsizetype offset;
        qsizetype size;
    };
    std::vector<PendingInsert> m_pending;
    QByteArray m_pendingBytes;
    bool m_flushing = false;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

// A cached statement in use: bound parameters, stepping, and reset when it goes out of scope.
class CStoreQuery final {
public:
    // Rows a bulk insert gathered are written first; when they cannot be, the query fails.
    CStoreQuery(CStoreConnection& d, const char* sql)
        : m_d(d), m_stmt(d.FlushInserts() ? d.Prepare(sql) : nullptr) {}
    ~CStoreQuery();
    CStoreQuery(const CStoreQuery&) = delete;
    CStoreQuery& operator=(const CStoreQuery&) = delete;

    CStoreQuery& Bind(int i, int64_t v);
    CStoreQuery& Bind(int i, const QString& v);
    // The bytes must stay alive until the statement has run.
    CStoreQuery& BindBlob(int i, const QByteArray& v);
    CStoreQuery& BindBlob(int i, const char* data, qsizetype size);

    // True for a row; false at the end or on an error (then Failed() tells).
    bool Next();
    // Runs a statement that returns no rows.
    bool Run() {
        Next();
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

    int64_t Int(int col) const;
    QString Text(int col) const;
    CePropertyList Props(int col, CPropertyDecoder& decoder) const;
    // A blob column's bytes, valid until the next step.
    QByteArrayView Bytes(int col) const;

private:
    CStoreConnection& m_d;
    sqlite3_stmt* m_stmt;
    bool m_failed = false;
};

// Makes a multi-statement change land whole: its own transaction, or a savepoint inside the
// caller's. Undone when not committed; the copies are only touched after the commit.
class CWriteScope final {
public:
    explicit CWriteScope(CStoreConnection& d) : m_d(d), m_open(d.Begin()) {}
    ~CWriteScope() {
        if (m_open)
            m_d.Rollback(false);
    }
    CWriteScope(const CWriteScope&) = delete;
    CWriteScope& operator=(const CWriteScope&) = delete;
    bool IsOpen() const { return m_open; }
    bool Commit() {
        m_open = false;
        return m_d.Commit();
    }

private:
    CStoreConnection& m_d;
    bool m_open;
};
