#pragma once
// CRecordStore: the volume of record databases that holds every car, on one SQLite file.
// A database has a name (at most 31 characters), a 32-bit type and one declared sort order
// of up to three properties; a record is a list of typed properties under a stable 32-bit id.
// Callers rely on five behaviours: reads come in ascending order of the sort keys; every read
// advances (when the handle was opened with auto-advance); moving by -1 reaches the previous
// record and moving before the first fails; the equality seek also works on a property that
// is not a sort key; record ids stay valid until the record is deleted.
//
// The open databases' records are kept in memory in sort order (shared by every handle of a
// database and updated by every write), so walking costs no query per record; SQLite is the
// durable copy. Every write is committed before it returns, unless a transaction is open.
// Database names compare with letter case ignored, as on the handheld. Sort keys are UInt16 or
// UInt32 properties; a record without one of them sorts after those that have it.
// Owned by its creator; handles must not outlive the store. The implementation lives in
// core/internal/ (SQLite connection, in-memory copy, property codec) and is not part of this API.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using CeOid = uint32_t; // 0 = none

enum class CePropType : uint16_t { UInt16 = 18, UInt32 = 19, Text = 31, Blob = 65 };

constexpr uint32_t MakePropId(uint16_t number, CePropType type) {
    return (uint32_t(number) << 16) | uint32_t(type);
}
constexpr CePropType PropTypeOf(uint32_t propId) {
    return CePropType(propId & 0xFFFF);
}

// One typed property. Numbers live in `number` (UInt16 values are kept in its low 16 bits),
// texts in `text`, blobs in `blob`.
struct CeProperty {
    uint32_t id = 0;
    uint32_t number = 0;
    QString text;
    QByteArray blob;
    bool remove = false; // on write: delete this property from the record

    static CeProperty UInt16(uint16_t propNumber, uint16_t value);
    static CeProperty UInt32(uint16_t propNumber, uint32_t value);
    static CeProperty Text(uint16_t propNumber, const QString& value);
    static CeProperty Blob(uint16_t propNumber, const QByteArray& value);
    // Marks the property for removal on write.
    static CeProperty Remove(uint32_t propId);
};
using CePropertyList = std::vector<CeProperty>;

// Property ids of a sort order, all ascending; empty means "no sort order requested".
using CeSortOrder = std::vector<uint32_t>;

// A rewrite of stored property blobs that a step of the file's schema needs. The layout of the
// file is the store's own, but what a blob holds only the layers above know: they hand the
// rewrite down. Every listed property of every record of the databases of the type becomes
// convert(blob).
struct CeSchemaRewrite {
    uint32_t databaseType = 0;
    std::vector<uint32_t> properties;
    std::function<QByteArray(const QByteArray&)> convert;
};

inline constexpr uint32_t kErrorInvalidParameter = 87; // the database does not declare that sort order
inline constexpr uint32_t kErrorNotFound = 2;
inline constexpr uint32_t kErrorAlreadyExists = 183;
inline constexpr uint32_t kErrorFailed = 1;

struct CeDatabaseInfo {
    QString name;
    uint32_t type = 0;
    CeSortOrder sortOrder;
    uint32_t recordCount = 0;
};

class CRecordStore;
struct CDatabaseCache; // the in-memory, sorted copy of one database's records

// An open database with its own cursor. Closing is destroying.
class CDatabaseHandle final {
public:
    ~CDatabaseHandle();
    CDatabaseHandle(const CDatabaseHandle&) = delete;
    CDatabaseHandle& operator=(const CDatabaseHandle&) = delete;

    CeOid DatabaseId() const { return m_dbId; }

    // Cursor moves; each answers false (cursor unchanged) when the target does not exist.
    bool SeekBeginning(uint32_t skip);            // skip n records from the first
    bool SeekRecord(CeOid recordId);              // go to that record
    bool SeekCurrent(int32_t delta);              // move n from the current record
    bool SeekFirstEqual(const CeProperty& value); // first record whose property equals (texts ignore case)
    // First record whose sort keys are >= keys (compared key by key, missing trailing keys
    // count as the smallest); keys are the values of the declared sort order's properties.
    bool SeekSortKeysAtLeast(const std::vector<uint32_t>& keys);

    // Reads the record at the cursor into props; its id, or 0 when there is none there.
    // The cursor advances when the handle was opened with auto-advance.
    CeOid ReadRecord(CePropertyList& props);
    // Writes a new record (recordId 0) or merges props into an existing one: properties not
    // passed stay, properties marked remove are deleted. The record's id, 0 on failure (also
    // for a property of an unknown type or a record of another database).
    // The cursor keeps pointing at the record it pointed at before; so do the cursors of the
    // database's other handles, also when the record moves or another one is deleted (a cursor
    // on a deleted record goes to the one that followed it).
    CeOid WriteRecord(CeOid recordId, const CePropertyList& props);
    bool DeleteRecord(CeOid recordId);
    uint32_t RecordCount() const;
    // The id of the record at the cursor without reading it; 0 when there is none there (or it
    // has not been fetched yet).
    CeOid CurrentId() const;
    // Rises with every change of the database's records through any handle (a write, a delete,
    // an undo): what was read under the same count is still what the database holds.
    uint64_t ChangeCount() const;
    // The distinct values of a text property among the records from the skip-th on, each once
    // as stored (compared exactly), in the order of the first record that has it; a record that
    // holds the property twice counts with its last value. Reads no record whole: the distinct
    // categories of a car cost a pass over its bytes, not a read of every entry. False, with
    // the store's LastError, when the records cannot be read. The cursor does not move.
    [[nodiscard]] bool DistinctTexts(uint32_t propId, uint32_t skip, std::vector<QString>& values);
    // Reads every record of the database into memory now; false, with the store's LastError,
    // when some cannot be read (a damaged page, a read error). Afterwards reads cannot fail.
    [[nodiscard]] bool LoadAll();

private:
    friend class CRecordStore;
    CDatabaseHandle(CRecordStore* store, CeOid dbId, std::shared_ptr<CDatabaseCache> cache, bool autoAdvance);
    CRecordStore* m_store;
    CeOid m_dbId;
    std::shared_ptr<CDatabaseCache> m_cache;
    bool m_autoAdvance;
    size_t m_pos = 0; // index into the cache's sorted records; the cache keeps it on its record
};

// A snapshot of the databases of one type, in creation order.
class CDatabaseEnumerator final {
public:
    CDatabaseEnumerator() = default;
    explicit CDatabaseEnumerator(std::vector<CeOid> ids) : m_ids(std::move(ids)) {}
    // The answer of a store that cannot enumerate (its file is not open).
    static CDatabaseEnumerator Invalid() {
        CDatabaseEnumerator e;
        e.m_valid = false;
        return e;
    }
    bool IsValid() const { return m_valid; }
    // The next database id, 0 at the end.
    CeOid Next() { return m_next < m_ids.size() ? m_ids[m_next++] : 0; }

private:
    std::vector<CeOid> m_ids;
    size_t m_next = 0;
    bool m_valid = true;
};

class CRecordStore final {
public:
    enum class Mode {
        ReadWrite, // the file is created when missing; a file that cannot be written is refused
        ReadOnly,  // nothing is created or changed, also on a read-only folder or a full disk
    };

    // The folder must exist. A file that is neither empty nor a store of this program is
    // refused before a byte of it changes.
    explicit CRecordStore(const QString& filePath, Mode mode = Mode::ReadWrite);
    ~CRecordStore();
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;

    // False when the file could not be opened or created; every operation then fails and
    // LastError says why.
    bool IsOpen() const;
    // Opened read-only on a file that holds no store yet: there is nothing to read.
    bool IsEmpty() const;
    // Not open because of what the file holds: it is damaged, holds other data or was made by
    // a newer version (not because it could not be read or written). A restore puts such a
    // file aside.
    bool IsUnusableFile() const;
    QString LastError() const;
    QString FilePath() const { return m_path; }

    // type 0 enumerates every database.
    CDatabaseEnumerator FindFirstDatabase(uint32_t type);
    // The new database's id; 0 when the name is taken (letter case ignored), empty, longer than
    // 31 characters, the sort order has more than three keys or a key that is not a number, or
    // the write failed.
    CeOid CreateDatabase(const QString& name, uint32_t type, const CeSortOrder& sortOrder);
    // Null on failure with *error set: kErrorNotFound for an unknown id or name,
    // kErrorInvalidParameter when a sort order is requested that the database does not declare.
    std::unique_ptr<CDatabaseHandle> OpenDatabase(CeOid dbId, const CeSortOrder& sortOrder, bool autoAdvance,
                                                  uint32_t* error = nullptr);
    std::unique_ptr<CDatabaseHandle> OpenDatabase(const QString& name, const CeSortOrder& sortOrder,
                                                  bool autoAdvance, uint32_t* error = nullptr);
    // Replaces the database's declared sort order.
    bool SetDatabaseSortOrder(CeOid dbId, const CeSortOrder& sortOrder);
    // Removes the database with all its records. Handles still open on it read nothing and
    // write nothing from then on.
    bool DeleteDatabase(CeOid dbId);
    bool DatabaseInfo(CeOid dbId, CeDatabaseInfo* info);

    // The version of the file layout this program writes; older files are upgraded on opening.
    static int SchemaVersion();
    // Hands down the rewrite of the step that brings a file to schema version toVersion, for
    // every store opened afterwards in this process. Without it a file with records that needs
    // the step is refused unchanged.
    static void HandDownSchemaRewrite(int toVersion, CeSchemaRewrite rewrite);
    // Replaces the whole volume by the databases of another store file (of this version) in one
    // transaction: all of them or, on failure, none. Open handles read nothing afterwards
    // unless their database is there again under its id. Not inside a transaction.
    bool ReplaceContents(const QString& storeFile);

    // A store in memory (opened on ":memory:") that runs many short jobs from one state, as the
    // fuzz targets do: KeepCheckpoint copies its contents aside as they are now, and
    // RestoreCheckpoint puts that copy back, with the ids to hand out, in one transaction. The
    // connection and its prepared statements stay, which a new store would have to make again.
    // Both need every handle closed and no transaction open; false (LastError) otherwise, for
    // a store on a file, or when the copy cannot be made or put back.
    bool KeepCheckpoint();
    bool RestoreCheckpoint();

    // Bulk work: writes between Begin and Commit land together or not at all. Nested calls
    // count; only the outermost commits, an inner rollback undoes only the inner part. Rollback
    // reloads the in-memory copies and puts cursors back on their records.
    bool BeginTransaction();
    bool CommitTransaction();
    void RollbackTransaction();
    // A transaction that inserts more records than the file held before it (an import into a
    // new store) leaves the index of the read order out and builds it whole as it commits;
    // whether the open transaction does so now. What is committed always has the index.
    bool IsOrderIndexDeferred() const;

private:
    friend class CDatabaseHandle;
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_path;
};

// Commits on Commit(), rolls back when destroyed without it.
class CStoreTransaction final {
public:
    explicit CStoreTransaction(CRecordStore& store) : m_store(store), m_active(store.BeginTransaction()) {}
    ~CStoreTransaction() {
        if (m_active)
            m_store.RollbackTransaction();
    }
    CStoreTransaction(const CStoreTransaction&) = delete;
    CStoreTransaction& operator=(const CStoreTransaction&) = delete;
    bool Commit() {
        if (!m_active)
            return false;
        m_active = false;
        return m_store.CommitTransaction();
    }
    void Rollback() {
        if (m_active)
            m_store.RollbackTransaction();
        m_active = false;
    }

private:
    CRecordStore& m_store;
    bool m_active;
};
