#pragma once
// Internal to the record store: not part of its API. Include core/RecordStore.h instead.
//
// CDatabaseCache: the in-memory copy of one open database's records, sorted by (sort keys, id)
// and shared by every handle of that database. It knows nothing of SQLite; the store fills it
// and applies each write to it after the write landed. Until a handle needs more than the
// first record only that one is fetched (`first`), so reading a car's header does not load the
// car. Handles attach their cursors to it, and it keeps each cursor on its record while records
// come and go.

#include "core/RecordStore.h"

#include <QByteArray>
#include <QHash>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr size_t kMaxSortKeys = 3;
inline constexpr int64_t kMissingKey = int64_t(1)
                                       << 32; // above every u32, so records without the key sort last
inline constexpr size_t kNoPosition = size_t(-1);

using SortKeys = std::array<int64_t, kMaxSortKeys>;

// The values of a record's sort properties in the order's sequence; kMissingKey for a property
// the record lacks, 0 where the order has fewer keys.
SortKeys KeysOf(const CeSortOrder& order, const CePropertyList& props);

struct CeStoredRecord {
    CeOid id = 0;
    SortKeys keys{0, 0, 0};
    CePropertyList props;
};

// Record id -> sort keys, so a record is found by binary search in the sorted copy. A vector
// sorted by id rather than a node map: nothing to allocate per record, and new ids are always
// the largest, so inserts append.
class CKeysById final {
public:
    const SortKeys* Find(CeOid id) const;
    void Set(CeOid id, const SortKeys& keys);
    void Erase(CeOid id);
    void Clear() { m_entries.clear(); }
    void Rebuild(const std::vector<CeStoredRecord>& records);

private:
    using Entry = std::pair<CeOid, SortKeys>;
    std::vector<Entry>::const_iterator Lower(CeOid id) const;
    std::vector<Entry>::iterator Lower(CeOid id);
    std::vector<Entry> m_entries;
};

struct CDatabaseCache {
    CeOid dbId = 0;
    CeSortOrder sortOrder;
    bool deleted = false; // the database was deleted under its open handles
    bool loaded = false;
    bool firstKnown = false; // before loading: `first` holds the first record, if any
    std::optional<CeStoredRecord> first;
    std::vector<CeStoredRecord> records; // valid when loaded
    CKeysById keysById;
    // Per property id, each value's first record in sort order; built on first use by the
    // equality seek, kept up to date on inserts, dropped when its first record goes away.
    std::unordered_map<uint32_t, QHash<QByteArray, CeOid>> equalIndex;

    // A cursor is an index into `records` owned by a handle; attached cursors follow their
    // records through every change below. A handle detaches its cursor before it goes away.
    void AttachCursor(size_t* cursor) { m_cursors.push_back(cursor); }
    void DetachCursor(size_t* cursor);

    // The index of the first record not before (keys, id).
    size_t LowerBound(const SortKeys& keys, CeOid id) const;
    // The record's index, kNoPosition when it is not in the copy.
    size_t PositionOf(CeOid id) const;
    // The equality seek's index of one property, built on first use.
    const QHash<QByteArray, CeOid>& IndexFor(uint32_t propId);

    // Cursor rules: every cursor keeps pointing at the record it pointed at; a cursor on a
    // deleted record ends up on the record that followed it.
    void Insert(CeStoredRecord rec);
    void Erase(size_t pos);
    void Replace(size_t pos, CeStoredRecord rec);
    // Fills a copy that was not loaded; cursors keep their indexes (before loading, a cursor
    // can only be on the first record or just past it).
    void SetRecords(std::vector<CeStoredRecord> recs);
    // Replaces the whole copy (reload, new sort order) and puts each cursor back on its
    // record, or on where that record would be when it no longer exists.
    void Reset(std::vector<CeStoredRecord> recs);
    void MarkDeleted();

private:
    static bool Before(const SortKeys& ak, CeOid aid, const SortKeys& bk, CeOid bid) {
        return ak < bk || (ak == bk && aid < bid);
    }
    void IndexInsert(const CeStoredRecord& rec);
    void IndexErase(const CeStoredRecord& rec);

    std::vector<size_t*> m_cursors;
};
