// The record store's API: the volume of databases and the handles on them. The SQLite side is
// in internal/StoreConnection, the store's state behind this API (the live in-memory copies and
// the record ids) in internal/RecordStoreImpl, the in-memory copies in internal/DatabaseCache,
// the stored form of a record in internal/PropertyCodec.

#include "core/RecordStore.h"

#include "core/internal/DatabaseCache.h"
#include "core/internal/PropertyCodec.h"
#include "core/internal/RecordStoreImpl.h"
#include "core/internal/SchemaRewrite.h"

#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace {

// Counted in QString's UTF-16 units, not in bytes.
constexpr int kMaxNameLength = 31;

// An empty order passes. Text properties are refused because the sort keys are kept as numbers.
bool IsValidSortOrder(const CeSortOrder& order) {
    if (order.size() > kMaxSortKeys)
        return false;
    return std::all_of(order.begin(), order.end(), [](uint32_t id) { return IsNumericType(PropTypeOf(id)); });
}

} // namespace

// A failed open is not reported here; the caller has to ask IsOpen, and LastError for the reason.
CRecordStore::CRecordStore(const QString& filePath, Mode mode)
    : d(std::make_unique<Impl>()), m_path(filePath) {
    d->Open(filePath, mode == Mode::ReadOnly);
}

// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
CRecordStore::~CRecordStore() = default;

bool CRecordStore::IsOpen() const {
    return d->db != nullptr;
}

bool CRecordStore::IsEmpty() const {
    return IsOpen() && d->empty;
}

bool CRecordStore::IsUnusableFile() const {
    return !IsOpen() && d->unusable;
}

QString CRecordStore::LastError() const {
    return d->lastError;
}

// Type 0 selects the databases of every type. The ids are collected before the enumerator is made,
// so databases created or deleted later do not alter a running enumeration.
CDatabaseEnumerator CRecordStore::FindFirstDatabase(uint32_t type) {
    if (!IsOpen())
        return CDatabaseEnumerator::Invalid();
    CStoreQuery q(*d, "SELECT id FROM databases WHERE ?1 = 0 OR type = ?1 ORDER BY id");
    q.Bind(1, type);
    std::vector<CeOid> ids;
    while (q.Next())
        ids.push_back(CeOid(q.Int(0)));
    if (q.Failed())
        return CDatabaseEnumerator::Invalid();
    return CDatabaseEnumerator(std::move(ids));
}

// Answers the new id, or 0 when the name, the sort order or the store does not allow it. Names are
// compared case-folded, so "Golf" is refused when "GOLF" exists.
CeOid CRecordStore::CreateDatabase(const QString& name, uint32_t type, const CeSortOrder& sortOrder) {
    if (!d->CanWrite() || name.isEmpty() || name.size() > kMaxNameLength || !IsValidSortOrder(sortOrder))
        return 0;
    const QString folded = name.toCaseFolded();
    {
        CStoreQuery exists(*d, "SELECT 1 FROM databases WHERE folded_name = ?");
        exists.Bind(1, folded);
        if (exists.Next() || exists.Failed())
            return 0;
    }
    CWriteScope scope(*d);
    if (!scope.IsOpen())
        return 0;
    int64_t id = 0;
    {
        CStoreQuery q(
            *d,
            "INSERT INTO databases(name, folded_name, type, sort1, sort2, sort3) VALUES(?, ?, ?, ?, ?, ?)");
        q.Bind(1, name).Bind(2, folded).Bind(3, type);
        // Unused key columns get 0: an order of one key fills sort1 and leaves sort2 and sort3 at
        // 0.
        for (size_t i = 0; i < kMaxSortKeys; ++i)
            q.Bind(int(4 + i), i < sortOrder.size() ? sortOrder[i] : 0);
        if (!q.Run()) {
            d->WriteFailed();
            return 0;
        }
        // Must be read before another insert on this connection, which would replace the value.
        id = sqlite3_last_insert_rowid(d->db);
    }
    // SQLite row ids have 64 bits but a CeOid has 32, and 0 means failure to the caller. A larger
    // id would be cut off and could name another database.
    if (id <= 0 || id > int64_t(UINT32_MAX)) {
        d->lastError = QStringLiteral("database ids are used up");
        return 0;
    }
    if (!scope.Commit())
        return 0;
    return CeOid(id);
}

// An empty sort order accepts the declared one; any other must equal it exactly, since opening
// does not re-sort. No record is read here: the copy is filled when a handle first needs it.
std::unique_ptr<CDatabaseHandle> CRecordStore::OpenDatabase(CeOid dbId, const CeSortOrder& sortOrder,
                                                            bool autoAdvance, uint32_t* error) {
    auto fail = [&](uint32_t code) {
        if (error)
            *error = code;
        return std::unique_ptr<CDatabaseHandle>();
    };
    if (!IsOpen())
        return fail(kErrorFailed);
    CeSortOrder declared;
    if (dbId == 0 || !d->ReadDatabaseRow(dbId, nullptr, nullptr, &declared))
        return fail(kErrorNotFound);
    if (!sortOrder.empty() && sortOrder != declared)
        return fail(kErrorInvalidParameter);
    // Handles on the same database share one in-memory copy, so a write through one of them is
    // seen by the others.
    std::shared_ptr<CDatabaseCache> cache = d->LiveCache(dbId);
    if (!cache) {
        cache = std::make_shared<CDatabaseCache>();
        cache->dbId = dbId;
        cache->sortOrder = declared;
        d->caches[dbId] = cache;
    }
    if (error)
        *error = 0;
    return std::unique_ptr<CDatabaseHandle>(new CDatabaseHandle(this, dbId, std::move(cache), autoAdvance));
}

// Looks up the id by the folded name and leaves the checks of the sort order to the overload
// above.
std::unique_ptr<CDatabaseHandle> CRecordStore::OpenDatabase(const QString& name, const CeSortOrder& sortOrder,
                                                            bool autoAdvance, uint32_t* error) {
    if (!IsOpen()) {
        if (error)
            *error = kErrorFailed;
        return nullptr;
    }
    CeOid id = 0;
    {
        CStoreQuery q(*d, "SELECT id FROM databases WHERE folded_name = ?");
        q.Bind(1, name.toCaseFolded());
        if (q.Next())
            id = CeOid(q.Int(0));
    }
    if (id == 0) {
        if (error)
            *error = kErrorNotFound;
        return nullptr;
    }
    return OpenDatabase(id, sortOrder, autoAdvance, error);
}

// Changes the declared order and recomputes the keys of every record in one write scope. The
// in-memory copy follows only after the commit, so a failure on the way leaves it in its old
// order.
bool CRecordStore::SetDatabaseSortOrder(CeOid dbId, const CeSortOrder& sortOrder) {
    if (!d->CanWrite() || !IsValidSortOrder(sortOrder))
        return false;
    CWriteScope scope(*d);
    if (!scope.IsOpen())
        return false;
    {
        CStoreQuery q(*d, "UPDATE databases SET sort1 = ?, sort2 = ?, sort3 = ? WHERE id = ?");
        for (size_t i = 0; i < kMaxSortKeys; ++i)
            q.Bind(int(1 + i), i < sortOrder.size() ? sortOrder[i] : 0);
        q.Bind(4, dbId);
        if (!q.Run()) {
            d->WriteFailed();
            return false;
        }
        // No row changed means that there is no such database.
        if (sqlite3_changes(d->db) != 1)
            return false;
    }
    // Read everything before rewriting: updating key columns while walking their index could
    // visit a row twice.
    std::vector<CeStoredRecord> recs;
    if (!d->LoadDecoded(dbId, recs))
        return false;
    for (CeStoredRecord& r : recs) {
        r.keys = KeysOf(sortOrder, r.props);
        CStoreQuery q(*d, "UPDATE records SET key1 = ?, key2 = ?, key3 = ? WHERE id = ?");
        q.Bind(1, r.keys[0]).Bind(2, r.keys[1]).Bind(3, r.keys[2]).Bind(4, r.id);
        if (!q.Run()) {
            d->WriteFailed();
            return false;
        }
    }
    if (!scope.Commit())
        return false;
    // Open handles use this copy, so it has to take the new order as well. The remembered first
    // record is dropped because another may now come first. A copy not yet loaded has no records
    // to re-sort.
    if (auto cache = d->LiveCache(dbId)) {
        ++cache->changes;
        cache->sortOrder = sortOrder;
        cache->firstKnown = false;
        cache->first.reset();
        if (cache->loaded) {
            std::vector<CeStoredRecord> resorted = cache->Decoded();
            for (CeStoredRecord& r : resorted)
                r.keys = KeysOf(sortOrder, r.props);
            cache->Reset(resorted);
        }
    }
    return true;
}

bool CRecordStore::DeleteDatabase(CeOid dbId) {
    if (!d->CanWrite())
        return false;
    CWriteScope scope(*d);
    if (!scope.IsOpen())
        return false;
    // Done in the same scope as the deletes, so that the retired ids and the removal are committed
    // together.
    if (!d->RetireDatabaseRecordIds(dbId))
        return false;
    {
        CStoreQuery q(*d, "DELETE FROM records WHERE db = ?");
        if (!q.Bind(1, dbId).Run()) {
            d->WriteFailed();
            return false;
        }
    }
    {
        CStoreQuery q(*d, "DELETE FROM databases WHERE id = ?");
        if (!q.Bind(1, dbId).Run()) {
            d->WriteFailed();
            return false;
        }
        if (sqlite3_changes(d->db) != 1)
            return false;
    }
    if (!scope.Commit())
        return false;
    // Only after the commit. Handles still open share this copy and find the mark there, so their
    // reads answer 0 instead of showing records that are gone.
    if (auto cache = d->LiveCache(dbId))
        cache->MarkDeleted();
    return true;
}

bool CRecordStore::DatabaseInfo(CeOid dbId, CeDatabaseInfo* info) {
    if (!IsOpen() || !info)
        return false;
    // Filled apart and moved at the end, so that a failure leaves the caller's *info untouched.
    CeDatabaseInfo result;
    if (!d->ReadDatabaseRow(dbId, &result.name, &result.type, &result.sortOrder))
        return false;
    // A loaded copy knows its count. Otherwise SQLite counts, which avoids loading all records
    // just for their number.
    auto cache = d->LiveCache(dbId);
    if (cache && cache->loaded) {
        result.recordCount = uint32_t(cache->Count());
    } else {
        CStoreQuery q(*d, "SELECT count(*) FROM records WHERE db = ?");
        q.Bind(1, dbId);
        if (!q.Next())
            return false;
        result.recordCount = uint32_t(q.Int(0));
    }
    *info = std::move(result);
    return true;
}

int CRecordStore::SchemaVersion() {
    return StoreSchemaVersion();
}

void CRecordStore::HandDownSchemaRewrite(int toVersion, CeSchemaRewrite rewrite) {
    SetSchemaRewrite(toVersion, std::move(rewrite));
}

bool CRecordStore::ReplaceContents(const QString& storeFile) {
    if (!d->ReplaceFrom(storeFile))
        return false;
    // The ids of the new contents start from what they hold.
    d->highestRecordId = -1;
    return true;
}

bool CRecordStore::KeepCheckpoint() {
    return IsOpen() && d->KeepCheckpoint();
}

bool CRecordStore::RestoreCheckpoint() {
    return IsOpen() && d->RestoreCheckpoint();
}

bool CRecordStore::BeginTransaction() {
    return IsOpen() && d->Begin();
}

bool CRecordStore::CommitTransaction() {
    return IsOpen() && d->Commit();
}

bool CRecordStore::IsOrderIndexDeferred() const {
    return IsOpen() && d->OrderIndexDeferred();
}

void CRecordStore::RollbackTransaction() {
    if (IsOpen())
        d->Rollback(true);
}

CDatabaseHandle::CDatabaseHandle(CRecordStore* store, CeOid dbId, std::shared_ptr<CDatabaseCache> cache,
                                 bool autoAdvance)
    : m_store(store), m_dbId(dbId), m_cache(std::move(cache)), m_autoAdvance(autoAdvance) {
    // The copy is given the address of m_pos, so the handle must stay where it is in memory, and
    // its destructor must withdraw that address before the member is gone.
    m_cache->AttachCursor(&m_pos);
}

CDatabaseHandle::~CDatabaseHandle() {
    m_cache->DetachCursor(&m_pos);
}

bool CDatabaseHandle::SeekBeginning(uint32_t skip) {
    CRecordStore::Impl& d = *m_store->d;
    if (m_cache->deleted)
        return false;
    if (skip == 0 && !m_cache->loaded) {
        // Reading a database's first record (a car's header) must not load all the others.
        if (!d.FetchFirst(*m_cache) || !m_cache->first)
            return false;
        m_pos = 0;
        return true;
    }
    // With five records a skip of 4 reaches the last one; a skip of 5 fails and leaves the
    // position as it was.
    if (!d.EnsureLoaded(*m_cache) || skip >= m_cache->Count())
        return false;
    m_pos = skip;
    return true;
}

// Loads the whole database if needed. An id that is not in it leaves the position unchanged.
bool CDatabaseHandle::SeekRecord(CeOid recordId) {
    if (!m_store->d->EnsureLoaded(*m_cache))
        return false;
    const size_t pos = m_cache->PositionOf(recordId, m_pos);
    if (pos == kNoPosition)
        return false;
    m_pos = pos;
    return true;
}

bool CDatabaseHandle::SeekCurrent(int32_t delta) {
    if (!m_store->d->EnsureLoaded(*m_cache))
        return false;
    // Computed with a sign in 64 bits, because m_pos is unsigned and would wrap: from position 2 a
    // delta of -3 gives -1, which is refused.
    const int64_t target = int64_t(m_pos) + delta;
    if (target < 0 || target >= int64_t(m_cache->Count()))
        return false;
    m_pos = size_t(target);
    return true;
}

// Searches through an index built for the property instead of comparing record by record. The
// index yields a record id, which is then turned into a position, since positions shift when
// records are inserted or erased.
bool CDatabaseHandle::SeekFirstEqual(const CeProperty& value) {
    if (!IsKnownType(PropTypeOf(value.id)) || !m_store->d->EnsureLoaded(*m_cache))
        return false;
    const QHash<QByteArray, CeOid>& index = m_cache->IndexFor(value.id);
    auto it = index.constFind(EqualityKey(value));
    if (it == index.constEnd())
        return false;
    const size_t pos = m_cache->PositionOf(it.value());
    if (pos == kNoPosition)
        return false;
    m_pos = pos;
    return true;
}

bool CDatabaseHandle::SeekSortKeysAtLeast(const std::vector<uint32_t>& keys) {
    if (!m_store->d->EnsureLoaded(*m_cache))
        return false;
    // Keys not given count as the smallest, below every stored value.
    SortKeys probe{-1, -1, -1};
    // With two sort keys and only 500 given, the probe is {500, -1, -1}, which lies before every
    // record whose first key is 500, so the first of these is found. Keys beyond the declared
    // order are ignored.
    for (size_t i = 0; i < keys.size() && i < m_cache->sortOrder.size(); ++i)
        probe[i] = keys[i];
    const size_t pos = m_cache->LowerBound(probe, 0);
    if (pos >= m_cache->Count())
        return false;
    m_pos = pos;
    return true;
}

// Answers the record's id, or 0 with props empty when there is none at the position. Calling it
// repeatedly on an advancing handle walks the database in sort order until 0 comes back.
CeOid CDatabaseHandle::ReadRecord(CePropertyList& props) {
    CRecordStore::Impl& d = *m_store->d;
    props.clear();
    if (m_cache->deleted)
        return 0;
    // The first record is served without loading the rest. On an advancing handle the position is
    // then 1, so the next read no longer takes this path and loads everything.
    if (!m_cache->loaded && m_pos == 0) {
        if (!d.FetchFirst(*m_cache) || !m_cache->first)
            return 0;
        props = m_cache->first->props;
        if (m_autoAdvance)
            m_pos = 1;
        return m_cache->first->id;
    }
    if (!d.EnsureLoaded(*m_cache) || m_pos >= m_cache->Count())
        return 0;
    const CeOid id = m_cache->IdAt(m_pos);
    m_cache->PropsAt(m_pos, props);
    if (m_autoAdvance)
        ++m_pos;
    return id;
}

// Record id 0 inserts a record, any other id updates that record of this database. The steps run
// from checking and encoding through the file to the in-memory copy, so that a refused write
// leaves the copy as it was. The answer is the record's id, or 0 on failure.
CeOid CDatabaseHandle::WriteRecord(CeOid recordId, const CePropertyList& props) {
    CRecordStore::Impl& d = *m_store->d;
    if (!d.CanWrite() || !d.EnsureLoaded(*m_cache))
        return 0;
    // Checked for the whole list before anything is written, so one unknown type refuses the
    // entire record.
    for (const CeProperty& p : props)
        if (!IsKnownType(PropTypeOf(p.id)))
            return 0;
    CeStoredRecord rec;
    size_t pos = kNoPosition;
    if (recordId != 0) {
        pos = m_cache->PositionOf(recordId);
        if (pos == kNoPosition)
            return 0;
        // An update starts from the stored properties, and the given ones are merged into them
        // below.
        m_cache->PropsAt(pos, rec.props);
    }
    // A new record given in the form a read gives back is stored as given: an import writes
    // every entry this way, and merging would copy each property once more.
    const bool asGiven = recordId == 0 && IsStoredForm(props);
    if (!asGiven)
        MergeProps(rec.props, props);
    const CePropertyList& written = asGiven ? props : rec.props;
    // Taken from the full list rather than from the given properties, so that an update which
    // leaves out a key property still gets its proper place in the order.
    rec.keys = KeysOf(m_cache->sortOrder, written);
    const QByteArray blob = EncodeProps(written);

    // A write of its own commits through the connection's Commit, which knows what a commit
    // whose sync failed leaves in the log; inside a caller's transaction it is one statement.
    std::optional<CWriteScope> own;
    // Empty while the caller has a transaction open; the caller then decides about commit or
    // rollback.
    if (d.txDepth == 0) {
        own.emplace(d);
        if (!own->IsOpen())
            return 0;
    }
    if (recordId == 0) {
        const int64_t id = d.NextRecordId();
        // The same 32-bit limit as for database ids: 0 is reserved for failure and a larger id
        // would be cut off.
        if (id <= 0 || id > int64_t(UINT32_MAX)) {
            d.lastError = QStringLiteral("record ids are used up");
            return 0;
        }
        if (!d.InsertRecord(id, m_dbId, rec.keys, blob))
            return 0;
        d.highestRecordId = id;
        if (own && !own->Commit())
            return 0;
        // With a write of its own this comes after the commit; in a caller's transaction it
        // follows the insert at once, so that later reads in that transaction find the record.
        m_cache->Insert(CeOid(id), rec.keys, blob, written);
        if (!own) {
            // Past many inserts the index may be dropped; a drop that fails can take the
            // transaction, and this record with it: the copy was reloaded from the file then.
            d.NoteInsert();
            if (!d.CanWrite())
                return 0;
        }
        return CeOid(id);
    }

    {
        CStoreQuery q(d,
                      "UPDATE records SET key1 = ?, key2 = ?, key3 = ?, props = ? WHERE id = ? AND db = ?");
        q.Bind(1, rec.keys[0]).Bind(2, rec.keys[1]).Bind(3, rec.keys[2]).BindBlob(4, blob);
        q.Bind(5, recordId).Bind(6, m_dbId);
        if (!q.Run()) {
            d.WriteFailed();
            return 0;
        }
        // The id was found in the copy, so exactly one row has to match; otherwise the copy is not
        // touched.
        if (sqlite3_changes(d.db) != 1)
            return 0;
    }
    if (own && !own->Commit())
        return 0;
    // The position found at the start still holds, as nothing has moved the copy's records since.
    // For an update the written list is always rec.props.
    m_cache->Replace(pos, rec.keys, blob, rec.props);
    return recordId;
}

// Retires the id and deletes the row in one write scope, and takes the record out of the copy only
// once that is committed.
bool CDatabaseHandle::DeleteRecord(CeOid recordId) {
    CRecordStore::Impl& d = *m_store->d;
    if (!d.CanWrite() || !d.EnsureLoaded(*m_cache))
        return false;
    const size_t pos = m_cache->PositionOf(recordId);
    if (pos == kNoPosition)
        return false;
    CWriteScope scope(d);
    if (!scope.IsOpen() || !d.RetireRecordId(recordId))
        return false;
    {
        CStoreQuery q(d, "DELETE FROM records WHERE id = ? AND db = ?");
        q.Bind(1, recordId).Bind(2, m_dbId);
        if (!q.Run()) {
            d.WriteFailed();
            return false;
        }
        if (sqlite3_changes(d.db) != 1)
            return false;
    }
    if (!scope.Commit())
        return false;
    m_cache->Erase(pos);
    return true;
}

// Never loads anything. While the copy is not loaded it knows an answer only at position 0, and
// only if the first record has been fetched; in other cases it gives 0.
CeOid CDatabaseHandle::CurrentId() const {
    if (m_cache->deleted)
        return 0;
    if (!m_cache->loaded)
        return m_pos == 0 && m_cache->firstKnown && m_cache->first ? m_cache->first->id : 0;
    return m_pos < m_cache->Count() ? m_cache->IdAt(m_pos) : 0;
}

// The counter belongs to the shared copy, so a change of sort order made through the store shows
// here too. Compare two readings; the number itself has no meaning.
uint64_t CDatabaseHandle::ChangeCount() const {
    return m_cache->changes;
}

uint32_t CDatabaseHandle::RecordCount() const {
    if (m_cache->deleted)
        return 0;
    if (m_cache->loaded)
        return uint32_t(m_cache->Count());
    // Counted by SQLite so that asking for the number does not load the records; a failed query
    // gives 0.
    CStoreQuery q(*m_store->d, "SELECT count(*) FROM records WHERE db = ?");
    q.Bind(1, m_dbId);
    return q.Next() ? uint32_t(q.Int(0)) : 0;
}

// Accepts text properties only. The result list is emptied first, so on false it holds nothing
// from an earlier call.
bool CDatabaseHandle::DistinctTexts(uint32_t propId, uint32_t skip, std::vector<QString>& values) {
    values.clear();
    if (PropTypeOf(propId) != CePropType::Text || !m_store->d->EnsureLoaded(*m_cache))
        return false;
    for (const CDatabaseCache::StoredValue& v : m_cache->FirstValues(propId, skip, true))
        values.emplace_back(reinterpret_cast<const QChar*>(v.data), qsizetype(v.length));
    return true;
}

// Loads now what the seeks and reads would otherwise load on first need, so that a caller can
// choose the moment and learn of a failure.
bool CDatabaseHandle::LoadAll() {
    return m_store->d->EnsureLoaded(*m_cache);
}
