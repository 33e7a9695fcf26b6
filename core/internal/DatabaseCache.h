#pragma once
// Internal to the record store: not part of its API. Include core/RecordStore.h instead.
//
// CDatabaseCache: the in-memory copy of one open database's records, sorted by (sort keys, id)
// and shared by every handle of that database. It knows nothing of SQLite; the store fills it
// and applies each write to it after the write landed. Until a handle needs more than the
// first record only that one is fetched (`first`), so reading a car's header does not load the
// car. Handles attach their cursors to it, and it keeps each cursor on its record while records
// come and go.
//
// The copy is compact: per record one fixed-width slot (id, sort keys, where its bytes lie),
// and the records' property lists in their stored form, one after the other in one buffer.
// Loading copies bytes and decodes nothing; a read decodes the one record it reads. A car of
// 100,000 entries takes about as many bytes in memory as in its file.

#include "core/RecordStore.h"
#include "core/internal/PropertyCodec.h"

#include <QByteArray>
#include <QByteArrayView>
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

// A decoded record: the first record before loading, and what re-sorting works on.
struct CeStoredRecord {
    CeOid id = 0;
    SortKeys keys{0, 0, 0};
    CePropertyList props;
};

// One record of the compact copy: its bytes are `size` bytes at `offset` in the copy's buffer.
struct CRecordSlot {
    SortKeys keys{0, 0, 0};
    CeOid id = 0;
    uint32_t size = 0;
    size_t offset = 0;
};

// The stored property lists of a database, back to back. Grown with realloc, which for a
// large buffer moves pages rather than copying them, so loading a big car never holds two
// copies of its bytes. Each list starts at an even offset: its texts are read in place.
class CRecordBytes final {
public:
    CRecordBytes() = default;
    ~CRecordBytes();
    CRecordBytes(CRecordBytes&& other) noexcept;
    CRecordBytes& operator=(CRecordBytes&& other) noexcept;
    CRecordBytes(const CRecordBytes&) = delete;
    CRecordBytes& operator=(const CRecordBytes&) = delete;

    // The offset the bytes were put at.
    size_t Append(const void* data, size_t size);
    const char* At(size_t offset) const { return m_data + offset; }
    size_t Size() const { return m_size; }
    // Gives back what growing reserved beyond the last byte.
    void Trim();
    void Clear();

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// A database's records in read order, as a load hands them over.
struct CRecordSet {
    std::vector<CRecordSlot> rows;
    CRecordBytes bytes;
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
    void Rebuild(const std::vector<CRecordSlot>& records);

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
    uint64_t changes = 0;    // counts every change of the records, so readers can tell theirs is current
    std::optional<CeStoredRecord> first;
    CKeysById keysById;
    // Per property id, each value's first record in sort order; built on first use by the
    // equality seek, kept up to date on inserts, dropped when its first record goes away.
    std::unordered_map<uint32_t, QHash<QByteArray, CeOid>> equalIndex;

    // Valid when loaded.
    size_t Count() const { return m_set.rows.size(); }
    CeOid IdAt(size_t pos) const { return m_set.rows[pos].id; }
    const SortKeys& KeysAt(size_t pos) const { return m_set.rows[pos].keys; }
    // Decodes the record at pos into props, reusing its storage.
    void PropsAt(size_t pos, CePropertyList& props);
    // The record at pos in its stored form.
    QByteArrayView BytesAt(size_t pos) const;
    // Every record decoded, in read order (re-sorting).
    std::vector<CeStoredRecord> Decoded();

    // A cursor is an index into the records owned by a handle; attached cursors follow their
    // records through every change below. A handle detaches its cursor before it goes away.
    void AttachCursor(size_t* cursor) { m_cursors.push_back(cursor); }
    void DetachCursor(size_t* cursor);

    // The index of the first record not before (keys, id).
    size_t LowerBound(const SortKeys& keys, CeOid id) const;
    // The record's index, kNoPosition when it is not in the copy.
    size_t PositionOf(CeOid id) const;
    // The same, looking first at the few records around `near` (a cursor), where readers that
    // step through the records find the one they ask for next.
    size_t PositionOf(CeOid id, size_t near) const;
    // The equality seek's index of one property, built on first use.
    const QHash<QByteArray, CeOid>& IndexFor(uint32_t propId);
    // A text's or blob's stored value: `length` UTF-16 units or bytes at `data`, in the copy.
    struct StoredValue {
        size_t pos = 0; // the first record that has it
        const char* data = nullptr;
        uint32_t length = 0;
    };
    // Each distinct value of a text or blob property among the records from `from` on, compared
    // byte for byte, with its first record, in the order of those records. Read from the stored
    // bytes, nothing decoded. A record holding the property twice counts with its last value
    // when `lastOfRecord`, else with its first.
    std::vector<StoredValue> FirstValues(uint32_t propId, size_t from, bool lastOfRecord) const;

    // Cursor rules: every cursor keeps pointing at the record it pointed at; a cursor on a
    // deleted record ends up on the record that followed it. bytes is the record's stored
    // form (EncodeProps of props); props is what it decodes to.
    void Insert(CeOid id, const SortKeys& keys, QByteArrayView bytes, const CePropertyList& props);
    void Erase(size_t pos);
    void Replace(size_t pos, const SortKeys& keys, QByteArrayView bytes, const CePropertyList& props);
    // Fills a copy that was not loaded; cursors keep their indexes (before loading, a cursor
    // can only be on the first record or just past it).
    void SetRecords(CRecordSet recs);
    // Replaces the whole copy (reload, new sort order) and puts each cursor back on its
    // record, or on where that record would be when it no longer exists.
    void Reset(CRecordSet recs);
    void Reset(const std::vector<CeStoredRecord>& recs);
    void MarkDeleted();

private:
    static bool Before(const SortKeys& ak, CeOid aid, const SortKeys& bk, CeOid bid) {
        return ak < bk || (ak == bk && aid < bid);
    }
    void IndexInsert(CeOid id, const SortKeys& keys, const CePropertyList& props);
    void IndexErase(size_t pos);
    // Puts a new record's bytes into the buffer; its slot.
    CRecordSlot Store(CeOid id, const SortKeys& keys, QByteArrayView bytes);
    // Drops the bytes of replaced and erased records once they take as much room as the rest.
    void Forget(size_t size);

    CRecordSet m_set;
    size_t m_garbage = 0; // bytes in the buffer that no record uses any more
    CPropertyDecoder m_decoder{true};
    CePropertyList m_scratch; // decoded records the index needs
    std::vector<size_t*> m_cursors;
};
