// The in-memory sorted copy of an open database, and how it keeps cursors on their records.

#include "core/internal/DatabaseCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>

// Places past the end of the order keep 0, so they compare equal in all records and the id breaks
// the tie. With an order of two properties, a record that has 7 for the first and lacks the second
// gets {7, 4294967296, 0}. Properties beyond the third are ignored.
SortKeys KeysOf(const CeSortOrder& order, const CePropertyList& props) {
    SortKeys keys{0, 0, 0};
    for (size_t i = 0; i < order.size() && i < kMaxSortKeys; ++i) {
        const CeProperty* p = FindProp(props, order[i]);
        keys[i] = p ? int64_t(p->number) : kMissingKey;
    }
    return keys;
}

CRecordBytes::~CRecordBytes() {
    std::free(m_data);
}

CRecordBytes::CRecordBytes(CRecordBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

CRecordBytes& CRecordBytes::operator=(CRecordBytes&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

// Pads each entry to an even length so that the next one starts at an even offset: 5 bytes take up
// 6, the last of them zero. The returned offset stays valid when the buffer grows; pointers from
// At do not.
size_t CRecordBytes::Append(const void* data, size_t size) {
    const size_t offset = m_size;
    const size_t padded = size + (size & 1);
    if (padded > m_capacity - m_size) {
        const size_t capacity = std::max({m_capacity * 2, m_size + padded, size_t(4096)});
        char* grown = static_cast<char*>(std::realloc(m_data, capacity));
        // A failed realloc leaves the old block alone, so throwing before the members change keeps
        // the stored bytes intact.
        if (!grown)
            throw std::bad_alloc();
        m_data = grown;
        m_capacity = capacity;
    }
    if (size)
        std::memcpy(m_data + offset, data, size);
    if (size & 1)
        m_data[offset + size] = 0;
    m_size += padded;
    return offset;
}

void CRecordBytes::Trim() {
    if (m_size == m_capacity)
        return;
    // Shrinking to size zero with realloc is not portable, so an empty buffer is freed instead.
    // Further down, a failed shrink does no harm: the old block and its capacity stay.
    if (m_size == 0) {
        Clear();
        return;
    }
    if (char* trimmed = static_cast<char*>(std::realloc(m_data, m_size))) {
        m_data = trimmed;
        m_capacity = m_size;
    }
}

void CRecordBytes::Clear() {
    std::free(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

const SortKeys* CKeysById::Find(CeOid id) const {
    auto it = Lower(id);
    return it != m_entries.end() && it->first == id ? &it->second : nullptr;
}
void CKeysById::Set(CeOid id, const SortKeys& keys) {
    if (m_entries.empty() || m_entries.back().first < id) {
        m_entries.emplace_back(id, keys);
        return;
    }
    auto it = Lower(id);
    if (it != m_entries.end() && it->first == id)
        it->second = keys;
    else
        m_entries.insert(it, {id, keys});
}
void CKeysById::Erase(CeOid id) {
    auto it = Lower(id);
    if (it != m_entries.end() && it->first == id)
        m_entries.erase(it);
}
void CKeysById::Rebuild(const std::vector<CRecordSlot>& records) {
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_entries.reserve(records.size());
    for (const CRecordSlot& r : records)
        m_entries.emplace_back(r.id, r.keys);
    // A log entered or imported in date order has its ids in that order too, all but a few:
    // placeholders (which sort first but are written last) and entries typed in late. Such a
    // list is a handful of ascending runs, merged in linear time per round rather than sorted.
    auto byId = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    // Beyond 64 runs a plain sort takes over. Counting stops at the 65th, so runs may then cover
    // just part of the list.
    constexpr size_t kMaxRuns = 64;
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < m_entries.size() && runs.size() <= kMaxRuns; ++i)
        if (m_entries[i].first < m_entries[i - 1].first)
            runs.push_back(i);
    if (runs.size() > kMaxRuns) {
        std::sort(m_entries.begin(), m_entries.end(), byId);
        return;
    }
    // The end closes the last run. {0, 5, 8, 12} means three runs: the first round merges 0-5 with
    // 5-8 and carries 8-12 over, giving {0, 8, 12}; the second leaves {0, 12}, one run, and the
    // loop ends. An empty list gives {0, 0} and needs no round.
    runs.push_back(m_entries.size());
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            const size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
            if (r + 2 < runs.size())
                std::inplace_merge(m_entries.begin() + ptrdiff_t(runs[r]),
                                   m_entries.begin() + ptrdiff_t(runs[r + 1]),
                                   m_entries.begin() + ptrdiff_t(end), byId);
            merged.push_back(end);
        }
        runs = std::move(merged);
    }
}

std::vector<CKeysById::Entry>::const_iterator CKeysById::Lower(CeOid id) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                            [](const Entry& e, CeOid v) { return e.first < v; });
}
std::vector<CKeysById::Entry>::iterator CKeysById::Lower(CeOid id) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                            [](const Entry& e, CeOid v) { return e.first < v; });
}

void CDatabaseCache::PropsAt(size_t pos, CePropertyList& props) {
    const CRecordSlot& slot = m_set.rows[pos];
    m_decoder.DecodeInto(m_set.bytes.At(slot.offset), slot.size, props);
}

// The view points into the shared buffer, which a write can move or repack, so use it before the
// next change.
QByteArrayView CDatabaseCache::BytesAt(size_t pos) const {
    const CRecordSlot& slot = m_set.rows[pos];
    return QByteArrayView(m_set.bytes.At(slot.offset), qsizetype(slot.size));
}

std::vector<CeStoredRecord> CDatabaseCache::Decoded() {
    std::vector<CeStoredRecord> recs(Count());
    for (size_t i = 0; i < recs.size(); ++i) {
        recs[i].id = IdAt(i);
        recs[i].keys = KeysAt(i);
        PropsAt(i, recs[i].props);
    }
    return recs;
}

void CDatabaseCache::DetachCursor(size_t* cursor) {
    m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), cursor), m_cursors.end());
}

// The 0 handed to lower_bound is a dummy; the lambda compares with the captured keys and id. The
// answer is Count() when every record sorts before them.
size_t CDatabaseCache::LowerBound(const SortKeys& keys, CeOid id) const {
    auto it = std::lower_bound(m_set.rows.begin(), m_set.rows.end(), 0,
                               [&](const CRecordSlot& r, int) { return Before(r.keys, r.id, keys, id); });
    return size_t(it - m_set.rows.begin());
}

// Goes from the id to its sort keys and from those to the position, two binary searches instead of
// a scan. The id is checked at the end because LowerBound names a place whether or not the record
// is there.
size_t CDatabaseCache::PositionOf(CeOid id) const {
    const SortKeys* keys = keysById.Find(id);
    if (!keys)
        return kNoPosition;
    const size_t pos = LowerBound(*keys, id);
    return pos < Count() && IdAt(pos) == id ? pos : kNoPosition;
}

// Checks at most five records, near - 2 to near + 2, cut to the list: for near 10 these are 8 to
// 12. After a miss the full search decides.
size_t CDatabaseCache::PositionOf(CeOid id, size_t near) const {
    const size_t first = near > 2 ? near - 2 : 0;
    const size_t last = std::min(Count(), near + 3);
    for (size_t pos = first; pos < last; ++pos)
        if (IdAt(pos) == id)
            return pos;
    return PositionOf(id);
}

void CDatabaseCache::SetRecords(CRecordSet recs) {
    ++changes;
    m_set = std::move(recs);
    m_set.bytes.Trim();
    m_set.rows.shrink_to_fit();
    m_garbage = 0;
    // SQLite hands them over in index order; a stored key that disagrees would break the
    // binary searches, so make sure.
    auto less = [](const CRecordSlot& a, const CRecordSlot& b) { return Before(a.keys, a.id, b.keys, b.id); };
    if (!std::is_sorted(m_set.rows.begin(), m_set.rows.end(), less))
        std::sort(m_set.rows.begin(), m_set.rows.end(), less);
    keysById.Rebuild(m_set.rows);
    // The equality indexes name first holders in the old copy, and `first` serves just until the
    // records are loaded, so both are dropped.
    equalIndex.clear();
    loaded = true;
    firstKnown = false;
    first.reset();
}

// Appending may move the buffer, so bytes must not be a view obtained from BytesAt.
CRecordSlot CDatabaseCache::Store(CeOid id, const SortKeys& keys, QByteArrayView bytes) {
    CRecordSlot slot;
    slot.id = id;
    slot.keys = keys;
    slot.size = uint32_t(bytes.size());
    slot.offset = m_set.bytes.Append(bytes.data(), size_t(bytes.size()));
    return slot;
}

// Call this once the old slot is removed or overwritten, because packing copies whatever the rows
// still name. size is the unpadded length; the padding byte is added here.
void CDatabaseCache::Forget(size_t size) {
    m_garbage += size + (size & 1);
    const size_t used = m_set.bytes.Size() - m_garbage;
    // Packing waits until the waste is at least 65536 bytes and at least as much as is in use:
    // 150000 of 300000 bytes qualifies, 140000 of 300000 does not, nor does 40000 beside 10000 in
    // use.
    if (m_garbage < 65536 || m_garbage < used)
        return;
    CRecordBytes packed;
    for (CRecordSlot& slot : m_set.rows)
        slot.offset = packed.Append(m_set.bytes.At(slot.offset), slot.size);
    packed.Trim();
    m_set.bytes = std::move(packed);
    m_garbage = 0;
}

// Updates the indexes already built; IndexFor picks the record up for the others later. A new
// record takes over a value when it sorts before the holder: with first keys 15 against 20 it
// becomes the first. Reading the holder's keys unchecked relies on IndexErase having dropped an
// index whose holder left.
void CDatabaseCache::IndexInsert(CeOid id, const SortKeys& keys, const CePropertyList& props) {
    for (auto& [propId, index] : equalIndex) {
        const CeProperty* p = FindProp(props, propId);
        if (!p)
            continue;
        const QByteArray key = EqualityKey(*p);
        auto it = index.find(key);
        if (it == index.end())
            index.insert(key, id);
        else if (Before(keys, id, *keysById.Find(it.value()), it.value()))
            it.value() = id;
    }
}

// Must run while the row still has its old bytes, which are decoded to find the record's values.
// If the record is the first holder of its value, that property's whole index goes; if an earlier
// record holds the value, the index is still right and stays.
void CDatabaseCache::IndexErase(size_t pos) {
    if (equalIndex.empty())
        return;
    PropsAt(pos, m_scratch);
    const CeOid id = IdAt(pos);
    for (auto it = equalIndex.begin(); it != equalIndex.end();) {
        const CeProperty* p = FindProp(m_scratch, it->first);
        if (p && it->second.value(EqualityKey(*p)) == id)
            it = equalIndex.erase(it); // the next holder of that value is unknown: rebuild on demand
        else
            ++it;
    }
}

std::vector<CDatabaseCache::StoredValue> CDatabaseCache::FirstValues(uint32_t propId, size_t from,
                                                                     bool lastOfRecord) const {
    const CePropType type = PropTypeOf(propId);
    const size_t unit = type == CePropType::Text ? 2 : 1;
    std::vector<StoredValue> firsts;
    // Most records repeat a value seen lately (a category): the one before is compared first,
    // and a value is hashed only when it differs from that.
    std::unordered_set<std::string_view> seen;
    std::string_view previous;
    // Tells "no value yet" from an empty value, which would otherwise equal the initial `previous`
    // and be skipped as a repeat.
    bool hasPrevious = false;
    for (size_t i = from; i < Count(); ++i) {
        const CRecordSlot& row = m_set.rows[i];
        StoredValue value;
        bool has = false;
        WalkStoredProps(m_set.bytes.At(row.offset), row.size, [&](const CStoredProp& p) {
            if (p.id != propId)
                return true;
            value.data = p.data;
            value.length = p.length;
            has = true;
            // True walks on, so a later occurrence overwrites this one; false ends the walk at the
            // first.
            return lastOfRecord;
        });
        if (!has)
            continue;
        const std::string_view bytes(value.data, size_t(value.length) * unit);
        if (hasPrevious && bytes == previous)
            continue;
        previous = bytes;
        hasPrevious = true;
        if (!seen.insert(bytes).second)
            continue;
        value.pos = i;
        firsts.push_back(value);
    }
    return firsts;
}

// The reference stays valid while indexes of other properties are added, but not past a write that
// drops this one.
const QHash<QByteArray, CeOid>& CDatabaseCache::IndexFor(uint32_t propId) {
    auto found = equalIndex.find(propId);
    if (found != equalIndex.end())
        return found->second;
    QHash<QByteArray, CeOid>& index = equalIndex[propId];
    const CePropType type = PropTypeOf(propId);
    if (type == CePropType::Text || type == CePropType::Blob) {
        // Each stored value once: a text is made, folded and hashed per distinct value, not
        // per record.
        for (const StoredValue& value : FirstValues(propId, 0, false)) {
            CeProperty p;
            p.id = propId;
            if (type == CePropType::Text)
                p.text = QString(reinterpret_cast<const QChar*>(value.data), value.length);
            else
                p.blob = QByteArray(value.data, value.length);
            const QByteArray key = EqualityKey(p);
            // Values that differ in their bytes can share one key. They arrive in record order, so
            // keeping the first entry keeps the earliest record.
            if (!index.contains(key))
                index.insert(key, IdAt(value.pos));
        }
        return index;
    }
    for (size_t i = 0; i < Count(); ++i) {
        const CRecordSlot& row = m_set.rows[i];
        CeProperty p;
        bool has = false;
        WalkStoredProps(m_set.bytes.At(row.offset), row.size, [&](const CStoredProp& stored) {
            has = stored.id == propId;
            if (has) {
                p.id = stored.id;
                p.number = stored.number;
            }
            return !has;
        });
        if (!has)
            continue;
        const QByteArray key = EqualityKey(p);
        if (!index.contains(key))
            index.insert(key, IdAt(i));
    }
    return index;
}

void CDatabaseCache::Insert(CeOid id, const SortKeys& keys, QByteArrayView bytes,
                            const CePropertyList& props) {
    ++changes;
    // A log written in date order (an import) adds each record after the last one.
    const bool last = m_set.rows.empty() || Before(m_set.rows.back().keys, m_set.rows.back().id, keys, id);
    const size_t pos = last ? Count() : LowerBound(keys, id);
    keysById.Set(id, keys);
    IndexInsert(id, keys, props);
    m_set.rows.insert(m_set.rows.begin() + ptrdiff_t(pos), Store(id, keys, bytes));
    // Cursors on the record pushed back move with it. One at the end moves as well, say from 5 to
    // 6, and so still stands past the last record.
    for (size_t* c : m_cursors)
        if (*c >= pos)
            ++*c;
}

void CDatabaseCache::Erase(size_t pos) {
    ++changes;
    // The index and the id are read from the row, so this comes before its removal; Forget comes
    // last, so that packing no longer copies the erased bytes.
    IndexErase(pos);
    keysById.Erase(IdAt(pos));
    const size_t size = m_set.rows[pos].size;
    m_set.rows.erase(m_set.rows.begin() + ptrdiff_t(pos));
    // A cursor on pos is left alone: that index now belongs to the next record, or equals Count()
    // when the last one was erased.
    for (size_t* c : m_cursors)
        if (*c > pos)
            --*c;
    Forget(size);
}

void CDatabaseCache::Replace(size_t pos, const SortKeys& keys, QByteArrayView bytes,
                             const CePropertyList& props) {
    ++changes;
    IndexErase(pos);
    const CeOid id = IdAt(pos);
    const size_t oldSize = m_set.rows[pos].size;
    // With the same keys and id the record keeps its place, so the slot is overwritten and no
    // cursor moves.
    if (keys == KeysAt(pos)) {
        m_set.rows[pos] = Store(id, keys, bytes);
        IndexInsert(id, keys, props);
        Forget(oldSize);
        return;
    }
    // Noted before anything shifts: once the row is out, cursors of the next record also read pos
    // and could not be told apart. The other cursors, those for which `follows` is true, shift as
    // for an erase and an insert.
    std::vector<size_t*> onRecord;
    for (size_t* c : m_cursors)
        if (*c == pos)
            onRecord.push_back(c);
    auto follows = [&](size_t* c) {
        return std::find(onRecord.begin(), onRecord.end(), c) == onRecord.end();
    };
    m_set.rows.erase(m_set.rows.begin() + ptrdiff_t(pos));
    for (size_t* c : m_cursors)
        if (follows(c) && *c > pos)
            --*c;
    keysById.Set(id, keys);
    // Searched after the removal, so the index fits the shortened list. Moving B behind D in A B C
    // D gives 3: a cursor on C goes from 2 to 1, on D from 3 to 2, at the end from 4 to 3 and back
    // to 4, and one on B is set to 3.
    const size_t to = LowerBound(keys, id);
    IndexInsert(id, keys, props);
    m_set.rows.insert(m_set.rows.begin() + ptrdiff_t(to), Store(id, keys, bytes));
    for (size_t* c : m_cursors)
        if (follows(c) && *c >= to)
            ++*c;
    for (size_t* c : onRecord)
        *c = to;
    Forget(oldSize);
}

void CDatabaseCache::Reset(CRecordSet recs) {
    struct Mark {
        size_t* cursor;
        bool atEnd;
        SortKeys keys;
        CeOid id;
    };
    // Cursors are noted by id and keys before SetRecords, because their indexes mean nothing in
    // the new copy.
    std::vector<Mark> marks;
    for (size_t* c : m_cursors) {
        if (*c < Count())
            marks.push_back({c, false, KeysAt(*c), IdAt(*c)});
        else
            marks.push_back({c, true, {}, 0});
    }
    SetRecords(std::move(recs));
    for (const Mark& m : marks) {
        if (m.atEnd) {
            *m.cursor = Count();
            continue;
        }
        // The id finds the record even if its keys changed; for one that is gone, the old keys and
        // id give the place.
        const size_t pos = PositionOf(m.id);
        *m.cursor = pos != kNoPosition ? pos : LowerBound(m.keys, m.id);
    }
}

// The order of recs does not matter, as SetRecords sorts, but their keys must already suit the
// wanted sort order: they are copied, not computed from props.
void CDatabaseCache::Reset(const std::vector<CeStoredRecord>& recs) {
    CRecordSet set;
    set.rows.reserve(recs.size());
    for (const CeStoredRecord& r : recs) {
        const QByteArray bytes = EncodeProps(r.props);
        CRecordSlot slot;
        slot.id = r.id;
        slot.keys = r.keys;
        slot.size = uint32_t(bytes.size());
        slot.offset = set.bytes.Append(bytes.constData(), size_t(bytes.size()));
        set.rows.push_back(slot);
    }
    Reset(std::move(set));
}

void CDatabaseCache::MarkDeleted() {
    ++changes;
    deleted = true;
    loaded = false;
    firstKnown = false;
    first.reset();
    m_set.rows.clear();
    m_set.rows.shrink_to_fit();
    m_set.bytes.Clear();
    m_garbage = 0;
    keysById.Clear();
    equalIndex.clear();
    // With no rows left, 0 equals Count(), so the cursors stand at the end. They remain attached,
    // and handles must still detach them.
    for (size_t* c : m_cursors)
        *c = 0;
}
