#include "core/internal/RecordStoreImpl.h"

#include "core/internal/PropertyCodec.h"

namespace {

// The highest id a deleted record had lives in meta: without it the newest record's id would
// come back after that record was deleted and the store reopened.
constexpr const char* kRetireOneSql = "INSERT INTO meta(key, value) VALUES('highest_record_id', ?) "
                                      "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)";
constexpr const char* kRetireDatabaseSql =
    "INSERT INTO meta(key, value) VALUES('highest_record_id', "
    "(SELECT coalesce(max(id), 0) FROM records WHERE db = ?)) "
    "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)";

CeSortOrder SortOrderFromColumns(int64_t s1, int64_t s2, int64_t s3) {
    CeSortOrder order;
    for (int64_t s : {s1, s2, s3})
        if (s != 0)
            order.push_back(uint32_t(s));
    return order;
}

} // namespace

int64_t CRecordStore::Impl::NextRecordId() {
    if (highestRecordId < 0) {
        CStoreQuery q(*this, "SELECT max(coalesce((SELECT max(id) FROM records), 0), "
                             "coalesce((SELECT value FROM meta WHERE key = 'highest_record_id'), 0))");
        if (!q.Next())
            return 0;
        highestRecordId = q.Int(0);
    }
    return highestRecordId + 1;
}

bool CRecordStore::Impl::RetireRecordIds(const char* sql, int64_t value) {
    CStoreQuery q(*this, sql);
    if (!q.Bind(1, value).Run()) {
        WriteFailed();
        return false;
    }
    return true;
}

bool CRecordStore::Impl::RetireRecordId(CeOid recordId) {
    return RetireRecordIds(kRetireOneSql, recordId);
}

bool CRecordStore::Impl::RetireDatabaseRecordIds(CeOid dbId) {
    return RetireRecordIds(kRetireDatabaseSql, dbId);
}

std::shared_ptr<CDatabaseCache> CRecordStore::Impl::LiveCache(CeOid dbId) {
    auto it = caches.find(dbId);
    if (it == caches.end())
        return nullptr;
    if (auto cache = it->second.lock())
        return cache;
    caches.erase(it);
    return nullptr;
}

namespace {
constexpr const char* kLoadSql =
    "SELECT id, key1, key2, key3, props FROM records WHERE db = ? ORDER BY key1, key2, key3, id";
} // namespace

namespace {

// The load reads each page of the database once, and the copy holds all it needs: kept in
// SQLite's page cache as well, those pages would double the memory of an open car. Outside a
// bulk transaction (whose changed pages must stay) the cache is kept small while loading.
class CSmallPageCache final {
public:
    explicit CSmallPageCache(CStoreConnection& d) : m_d(d) {
        if (d.txDepth > 0)
            return;
        CStoreQuery size(d, "PRAGMA cache_size");
        if (size.Next())
            m_restore = size.Int(0);
        else
            return;
        m_active = d.Exec("PRAGMA cache_size=-1024");
    }
    ~CSmallPageCache() {
        if (!m_active)
            return;
        const QByteArray pragma = "PRAGMA cache_size=" + QByteArray::number(m_restore);
        m_d.Exec(pragma.constData());
    }
    CSmallPageCache(const CSmallPageCache&) = delete;
    CSmallPageCache& operator=(const CSmallPageCache&) = delete;

private:
    CStoreConnection& m_d;
    int64_t m_restore = 0;
    bool m_active = false;
};

} // namespace

bool CRecordStore::Impl::LoadRecords(CeOid dbId, size_t keyCount, CRecordSet& out) {
    const CSmallPageCache small(*this);
    CStoreQuery q(*this, kLoadSql);
    q.Bind(1, dbId);
    out.rows.clear();
    out.bytes.Clear();
    // Keys past the order's own are 0 in every record this program writes; not asking SQLite for
    // them saves a call per record. A file where they are not 0 gets sorted by the copy itself.
    const bool second = keyCount > 1;
    const bool third = keyCount > 2;
    while (q.Next()) {
        const QByteArrayView bytes = q.Bytes(4);
        CRecordSlot slot;
        slot.id = CeOid(q.Int(0));
        slot.keys = {q.Int(1), second ? q.Int(2) : 0, third ? q.Int(3) : 0};
        slot.size = uint32_t(bytes.size());
        slot.offset = out.bytes.Append(bytes.data(), size_t(bytes.size()));
        out.rows.push_back(slot);
    }
    return !q.Failed();
}

bool CRecordStore::Impl::LoadDecoded(CeOid dbId, std::vector<CeStoredRecord>& out) {
    CPropertyDecoder decoder(false);
    CStoreQuery q(*this, kLoadSql);
    q.Bind(1, dbId);
    out.clear();
    while (q.Next())
        out.push_back({CeOid(q.Int(0)), {q.Int(1), q.Int(2), q.Int(3)}, q.Props(4, decoder)});
    return !q.Failed();
}

bool CRecordStore::Impl::FetchFirst(CDatabaseCache& cache) {
    if (cache.loaded || cache.firstKnown)
        return true;
    CPropertyDecoder decoder(false);
    CStoreQuery q(*this, "SELECT id, key1, key2, key3, props FROM records WHERE db = ?"
                         " ORDER BY key1, key2, key3, id LIMIT 1");
    q.Bind(1, cache.dbId);
    if (q.Next())
        cache.first = CeStoredRecord{CeOid(q.Int(0)), {q.Int(1), q.Int(2), q.Int(3)}, q.Props(4, decoder)};
    else if (q.Failed())
        return false;
    cache.firstKnown = true;
    return true;
}

bool CRecordStore::Impl::EnsureLoaded(CDatabaseCache& cache) {
    if (cache.deleted)
        return false;
    if (cache.loaded)
        return true;
    CRecordSet recs;
    if (!LoadRecords(cache.dbId, cache.sortOrder.size(), recs))
        return false;
    cache.SetRecords(std::move(recs));
    return true;
}

bool CRecordStore::Impl::ReadDatabaseRow(CeOid dbId, QString* name, uint32_t* type, CeSortOrder* order) {
    CStoreQuery q(*this, "SELECT name, type, sort1, sort2, sort3 FROM databases WHERE id = ?");
    q.Bind(1, dbId);
    if (!q.Next())
        return false;
    if (name)
        *name = q.Text(0);
    if (type)
        *type = uint32_t(q.Int(1));
    if (order)
        *order = SortOrderFromColumns(q.Int(2), q.Int(3), q.Int(4));
    return true;
}

void CRecordStore::Impl::ReloadCaches() {
    for (auto it = caches.begin(); it != caches.end();) {
        auto cache = it->second.lock();
        if (!cache) {
            it = caches.erase(it);
            continue;
        }
        ++it;
        CeSortOrder order;
        if (!ReadDatabaseRow(cache->dbId, nullptr, nullptr, &order)) {
            cache->MarkDeleted();
            continue;
        }
        const bool wasLoaded = cache->loaded;
        cache->deleted = false;
        cache->sortOrder = order;
        cache->firstKnown = false;
        cache->first.reset();
        ++cache->changes;
        if (!wasLoaded)
            continue;
        CRecordSet recs;
        if (LoadRecords(cache->dbId, cache->sortOrder.size(), recs)) {
            cache->Reset(std::move(recs));
        } else {
            // Unreadable now: drop the copy so the next access tries again rather than serve
            // records that may have been undone.
            cache->Reset(CRecordSet());
            cache->loaded = false;
        }
    }
}
