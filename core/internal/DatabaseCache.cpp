// The in-memory sorted copy of an open database, and how it keeps cursors on their records.

#include "core/internal/DatabaseCache.h"

#include "core/internal/PropertyCodec.h"

#include <algorithm>

SortKeys KeysOf(const CeSortOrder& order, const CePropertyList& props) {
    SortKeys keys{0, 0, 0};
    for (size_t i = 0; i < order.size() && i < kMaxSortKeys; ++i) {
        const CeProperty* p = FindProp(props, order[i]);
        keys[i] = p ? int64_t(p->number) : kMissingKey;
    }
    return keys;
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
void CKeysById::Rebuild(const std::vector<CeStoredRecord>& records) {
    m_entries.clear();
    m_entries.reserve(records.size());
    for (const CeStoredRecord& r : records)
        m_entries.emplace_back(r.id, r.keys);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::vector<CKeysById::Entry>::const_iterator CKeysById::Lower(CeOid id) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                            [](const Entry& e, CeOid v) { return e.first < v; });
}
std::vector<CKeysById::Entry>::iterator CKeysById::Lower(CeOid id) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                            [](const Entry& e, CeOid v) { return e.first < v; });
}

void CDatabaseCache::DetachCursor(size_t* cursor) {
    m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), cursor), m_cursors.end());
}

size_t CDatabaseCache::LowerBound(const SortKeys& keys, CeOid id) const {
    auto it = std::lower_bound(records.begin(), records.end(), 0,
                               [&](const CeStoredRecord& r, int) { return Before(r.keys, r.id, keys, id); });
    return size_t(it - records.begin());
}

size_t CDatabaseCache::PositionOf(CeOid id) const {
    const SortKeys* keys = keysById.Find(id);
    if (!keys)
        return kNoPosition;
    const size_t pos = LowerBound(*keys, id);
    return pos < records.size() && records[pos].id == id ? pos : kNoPosition;
}

void CDatabaseCache::SetRecords(std::vector<CeStoredRecord> recs) {
    records = std::move(recs);
    // SQLite hands them over in index order; a stored key that disagrees would break the
    // binary searches, so make sure.
    auto less = [](const CeStoredRecord& a, const CeStoredRecord& b) {
        return Before(a.keys, a.id, b.keys, b.id);
    };
    if (!std::is_sorted(records.begin(), records.end(), less))
        std::sort(records.begin(), records.end(), less);
    keysById.Rebuild(records);
    equalIndex.clear();
    loaded = true;
    firstKnown = false;
    first.reset();
}

void CDatabaseCache::IndexInsert(const CeStoredRecord& rec) {
    for (auto& [propId, index] : equalIndex) {
        const CeProperty* p = FindProp(rec.props, propId);
        if (!p)
            continue;
        const QByteArray key = EqualityKey(*p);
        auto it = index.find(key);
        if (it == index.end())
            index.insert(key, rec.id);
        else if (Before(rec.keys, rec.id, *keysById.Find(it.value()), it.value()))
            it.value() = rec.id;
    }
}

void CDatabaseCache::IndexErase(const CeStoredRecord& rec) {
    for (auto it = equalIndex.begin(); it != equalIndex.end();) {
        const CeProperty* p = FindProp(rec.props, it->first);
        if (p && it->second.value(EqualityKey(*p)) == rec.id)
            it = equalIndex.erase(it); // the next holder of that value is unknown: rebuild on demand
        else
            ++it;
    }
}

const QHash<QByteArray, CeOid>& CDatabaseCache::IndexFor(uint32_t propId) {
    auto found = equalIndex.find(propId);
    if (found != equalIndex.end())
        return found->second;
    QHash<QByteArray, CeOid>& index = equalIndex[propId];
    // Loading shares equal texts, so most records repeat a text already indexed: skip
    // those by the text's address rather than folding and hashing each one.
    std::unordered_map<const void*, qsizetype> seen; // text address -> its length
    const bool isText = PropTypeOf(propId) == CePropType::Text;
    for (const CeStoredRecord& r : records) {
        const CeProperty* p = FindProp(r.props, propId);
        if (!p)
            continue;
        if (isText && !p->text.isEmpty()) {
            auto [it, added] = seen.try_emplace(p->text.constData(), p->text.size());
            if (!added && it->second == p->text.size())
                continue;
        }
        const QByteArray key = EqualityKey(*p);
        if (!index.contains(key))
            index.insert(key, r.id);
    }
    return index;
}

void CDatabaseCache::Insert(CeStoredRecord rec) {
    const size_t pos = LowerBound(rec.keys, rec.id);
    keysById.Set(rec.id, rec.keys);
    IndexInsert(rec);
    records.insert(records.begin() + ptrdiff_t(pos), std::move(rec));
    for (size_t* c : m_cursors)
        if (*c >= pos)
            ++*c;
}

void CDatabaseCache::Erase(size_t pos) {
    IndexErase(records[pos]);
    keysById.Erase(records[pos].id);
    records.erase(records.begin() + ptrdiff_t(pos));
    for (size_t* c : m_cursors)
        if (*c > pos)
            --*c;
}

void CDatabaseCache::Replace(size_t pos, CeStoredRecord rec) {
    IndexErase(records[pos]);
    if (rec.keys == records[pos].keys) {
        records[pos] = std::move(rec);
        IndexInsert(records[pos]);
        return;
    }
    std::vector<size_t*> onRecord;
    for (size_t* c : m_cursors)
        if (*c == pos)
            onRecord.push_back(c);
    auto follows = [&](size_t* c) {
        return std::find(onRecord.begin(), onRecord.end(), c) == onRecord.end();
    };
    records.erase(records.begin() + ptrdiff_t(pos));
    for (size_t* c : m_cursors)
        if (follows(c) && *c > pos)
            --*c;
    keysById.Set(rec.id, rec.keys);
    const size_t to = LowerBound(rec.keys, rec.id);
    IndexInsert(rec);
    records.insert(records.begin() + ptrdiff_t(to), std::move(rec));
    for (size_t* c : m_cursors)
        if (follows(c) && *c >= to)
            ++*c;
    for (size_t* c : onRecord)
        *c = to;
}

void CDatabaseCache::Reset(std::vector<CeStoredRecord> recs) {
    struct Mark {
        size_t* cursor;
        bool atEnd;
        SortKeys keys;
        CeOid id;
    };
    std::vector<Mark> marks;
    for (size_t* c : m_cursors) {
        if (*c < records.size())
            marks.push_back({c, false, records[*c].keys, records[*c].id});
        else
            marks.push_back({c, true, {}, 0});
    }
    SetRecords(std::move(recs));
    for (const Mark& m : marks) {
        if (m.atEnd) {
            *m.cursor = records.size();
            continue;
        }
        const size_t pos = PositionOf(m.id);
        *m.cursor = pos != kNoPosition ? pos : LowerBound(m.keys, m.id);
    }
}

void CDatabaseCache::MarkDeleted() {
    deleted = true;
    loaded = false;
    firstKnown = false;
    first.reset();
    records.clear();
    keysById.Clear();
    equalIndex.clear();
    for (size_t* c : m_cursors)
        *c = 0;
}
