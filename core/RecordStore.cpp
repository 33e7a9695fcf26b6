// The record store on one SQLite file, with an in-memory sorted copy of every open database.
//
// File layout (schema version 1):
//   meta(key, value)            "schema_version" -> 1
//   databases(id, name, folded_name, type, sort1, sort2, sort3)
//       folded_name is the case-folded name and unique: names compare with letter case ignored,
//       as on the handheld. sortN is a property id, 0 where the order has fewer keys.
//   records(id, db, key1, key2, key3, props)
//       keyN is the value of the database's Nth sort property, kMissingKey when the record lacks
//       it (so such records sort last), 0 where the order has fewer keys. props holds the whole
//       property list (format below). Indexed on (db, key1, key2, key3, id), the order of reads.
// Ids are never handed out twice, even after a delete. The databases table uses AUTOINCREMENT.
// Records get their ids from the store: one above the highest id in the file, in meta
// ("highest_record_id", raised whenever records are deleted) and handed out in this run.
// AUTOINCREMENT's extra write per insert cost a third of a bulk import.
//
// Property list format (little-endian, follows the schema version): per property its u32 id,
// then by type: UInt16 a u16; UInt32 a u32; Text a u32 count of UTF-16 units and the units;
// Blob a u32 byte count, the bytes and one pad byte when the count is odd, so every text starts
// at an even offset. Decoding stops at the first property that does not fit or has an unknown
// type, keeping what it read before.

#include "core/RecordStore.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>

static_assert(std::endian::native == std::endian::little, "the property format is read in place");

namespace {

constexpr int kSchemaVersion = 1;
constexpr size_t kMaxSortKeys = 3;
constexpr int kMaxNameLength = 31;
constexpr int64_t kMissingKey = int64_t(1) << 32; // above every u32, so records without the key sort last
constexpr size_t kNoPosition = size_t(-1);

using SortKeys = std::array<int64_t, kMaxSortKeys>;

bool IsKnownType(CePropType type) {
    return type == CePropType::UInt16 || type == CePropType::UInt32 || type == CePropType::Text ||
           type == CePropType::Blob;
}

bool IsNumericType(CePropType type) {
    return type == CePropType::UInt16 || type == CePropType::UInt32;
}

bool IsValidSortOrder(const CeSortOrder& order) {
    if (order.size() > kMaxSortKeys)
        return false;
    return std::all_of(order.begin(), order.end(), [](uint32_t id) { return IsNumericType(PropTypeOf(id)); });
}

// Brings a property into the form a read gives back, so a cached record equals a reloaded one.
CeProperty Normalized(const CeProperty& in) {
    CeProperty p;
    p.id = in.id;
    switch (PropTypeOf(in.id)) {
    case CePropType::UInt16:
        p.number = in.number & 0xFFFF;
        break;
    case CePropType::UInt32:
        p.number = in.number;
        break;
    case CePropType::Text:
        p.text = in.text;
        break;
    case CePropType::Blob:
        p.blob = in.blob;
        break;
    }
    return p;
}

const CeProperty* FindProp(const CePropertyList& props, uint32_t id) {
    for (const CeProperty& p : props)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Applies a write to a property list: replace or append each value, drop each removal.
void MergeProps(CePropertyList& into, const CePropertyList& changes) {
    for (const CeProperty& c : changes) {
        auto it = std::find_if(into.begin(), into.end(), [&](const CeProperty& p) { return p.id == c.id; });
        if (c.remove) {
            if (it != into.end())
                into.erase(it);
        } else if (it != into.end()) {
            *it = Normalized(c);
        } else {
            into.push_back(Normalized(c));
        }
    }
}

SortKeys KeysOf(const CeSortOrder& order, const CePropertyList& props) {
    SortKeys keys{0, 0, 0};
    for (size_t i = 0; i < order.size() && i < kMaxSortKeys; ++i) {
        const CeProperty* p = FindProp(props, order[i]);
        keys[i] = p ? int64_t(p->number) : kMissingKey;
    }
    return keys;
}

CeSortOrder SortOrderFromColumns(int64_t s1, int64_t s2, int64_t s3) {
    CeSortOrder order;
    for (int64_t s : {s1, s2, s3})
        if (s != 0)
            order.push_back(uint32_t(s));
    return order;
}

void AppendU16(QByteArray& out, uint16_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void AppendU32(QByteArray& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

QByteArray EncodeProps(const CePropertyList& props) {
    qsizetype size = 0;
    for (const CeProperty& p : props)
        size += 8 + p.text.size() * 2 + p.blob.size() + 1;
    QByteArray out;
    out.reserve(size); // one allocation per record written
    for (const CeProperty& p : props) {
        AppendU32(out, p.id);
        switch (PropTypeOf(p.id)) {
        case CePropType::UInt16:
            AppendU16(out, uint16_t(p.number));
            break;
        case CePropType::UInt32:
            AppendU32(out, p.number);
            break;
        case CePropType::Text:
            AppendU32(out, uint32_t(p.text.size()));
            out.append(reinterpret_cast<const char*>(p.text.utf16()), p.text.size() * 2);
            break;
        case CePropType::Blob:
            AppendU32(out, uint32_t(p.blob.size()));
            out.append(p.blob);
            if (p.blob.size() % 2)
                out.append('\0');
            break;
        }
    }
    return out;
}

// Decodes property lists; while loading a whole database it hands out one shared copy of each
// distinct text (category names and notes repeat), which keeps the load from allocating per text.
class PropDecoder {
public:
    explicit PropDecoder(bool shareTexts) : m_shareTexts(shareTexts) {}

    CePropertyList Decode(const void* data, size_t size) {
        // SQLite's blob pointer has no alignment; a copy gives the texts their 2-byte alignment.
        m_buffer.resize((size + 7) / 8);
        if (size)
            std::memcpy(m_buffer.data(), data, size);
        const char* base = reinterpret_cast<const char*>(m_buffer.data());
        CePropertyList props;
        props.reserve(m_lastCount); // records of one database mostly have the same properties
        size_t at = 0;
        auto fits = [&](size_t n) { return n <= size - at; };
        auto readU32 = [&]() {
            uint32_t v;
            std::memcpy(&v, base + at, 4);
            at += 4;
            return v;
        };
        while (at < size) {
            if (!fits(4))
                break;
            CeProperty p;
            p.id = readU32();
            const CePropType type = PropTypeOf(p.id);
            if (type == CePropType::UInt16) {
                if (!fits(2))
                    break;
                uint16_t v;
                std::memcpy(&v, base + at, 2);
                at += 2;
                p.number = v;
            } else if (type == CePropType::UInt32) {
                if (!fits(4))
                    break;
                p.number = readU32();
            } else if (type == CePropType::Text) {
                if (!fits(4))
                    break;
                const uint32_t units = readU32();
                if (at % 2 || !fits(size_t(units) * 2))
                    break;
                p.text = Text(reinterpret_cast<const QChar*>(base + at), units);
                at += size_t(units) * 2;
            } else if (type == CePropType::Blob) {
                if (!fits(4))
                    break;
                const uint32_t bytes = readU32();
                if (!fits(bytes))
                    break;
                p.blob = QByteArray(base + at, bytes);
                at += bytes;
                if (bytes % 2 && at < size)
                    ++at;
            } else {
                break;
            }
            props.push_back(std::move(p));
        }
        m_lastCount = props.size();
        return props;
    }

private:
    // Texts longer than this rarely repeat (notes); hashing them would cost more than it saves.
    static constexpr uint32_t kMaxSharedUnits = 64;

    QString Text(const QChar* units, uint32_t count) {
        if (count == 0)
            return QString();
        if (!m_shareTexts || count > kMaxSharedUnits)
            return QString(units, count);
        // FNV-1a: far cheaper than qHash on these short texts. On a collision the text is
        // just not shared.
        uint64_t hash = 0xcbf29ce484222325ull;
        for (uint32_t i = 0; i < count; ++i)
            hash = (hash ^ units[i].unicode()) * 0x100000001b3ull;
        auto [it, added] = m_texts.try_emplace(hash);
        if (added) {
            it->second = QString(units, count);
            return it->second;
        }
        const QString& shared = it->second;
        if (shared.size() == qsizetype(count) &&
            std::memcmp(shared.constData(), units, count * sizeof(QChar)) == 0)
            return shared;
        return QString(units, count);
    }

    bool m_shareTexts;
    size_t m_lastCount = 0;
    std::vector<uint64_t> m_buffer;
    std::unordered_map<uint64_t, QString> m_texts;
};

// The equality seek's lookup key of a property value: texts case-folded, numbers as their bits.
QByteArray EqualityKey(const CeProperty& p) {
    switch (PropTypeOf(p.id)) {
    case CePropType::UInt16: {
        const uint32_t v = p.number & 0xFFFF;
        return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
    }
    case CePropType::UInt32:
        return QByteArray(reinterpret_cast<const char*>(&p.number), sizeof p.number);
    case CePropType::Text: {
        const QString folded = p.text.toCaseFolded();
        return QByteArray(reinterpret_cast<const char*>(folded.utf16()), folded.size() * 2);
    }
    case CePropType::Blob:
        return p.blob;
    }
    return QByteArray();
}

} // namespace

CeProperty CeProperty::UInt16(uint16_t propNumber, uint16_t value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::UInt16);
    p.number = value;
    return p;
}

CeProperty CeProperty::UInt32(uint16_t propNumber, uint32_t value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::UInt32);
    p.number = value;
    return p;
}

CeProperty CeProperty::Text(uint16_t propNumber, const QString& value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::Text);
    p.text = value;
    return p;
}

CeProperty CeProperty::Blob(uint16_t propNumber, const QByteArray& value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::Blob);
    p.blob = value;
    return p;
}

CeProperty CeProperty::Remove(uint32_t propId) {
    CeProperty p;
    p.id = propId;
    p.remove = true;
    return p;
}

struct CeStoredRecord {
    CeOid id = 0;
    SortKeys keys{0, 0, 0};
    CePropertyList props;
};

namespace {

// Record id -> sort keys, so a record is found by binary search in the sorted copy. A vector
// sorted by id rather than a node map: nothing to allocate per record, and new ids are always
// the largest, so inserts append.
class KeysById {
public:
    const SortKeys* Find(CeOid id) const {
        auto it = Lower(id);
        return it != m_entries.end() && it->first == id ? &it->second : nullptr;
    }
    void Set(CeOid id, const SortKeys& keys) {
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
    void Erase(CeOid id) {
        auto it = Lower(id);
        if (it != m_entries.end() && it->first == id)
            m_entries.erase(it);
    }
    void Clear() { m_entries.clear(); }
    void Rebuild(const std::vector<CeStoredRecord>& records) {
        m_entries.clear();
        m_entries.reserve(records.size());
        for (const CeStoredRecord& r : records)
            m_entries.emplace_back(r.id, r.keys);
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }

private:
    using Entry = std::pair<CeOid, SortKeys>;
    std::vector<Entry>::const_iterator Lower(CeOid id) const {
        return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                [](const Entry& e, CeOid v) { return e.first < v; });
    }
    std::vector<Entry>::iterator Lower(CeOid id) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                [](const Entry& e, CeOid v) { return e.first < v; });
    }
    std::vector<Entry> m_entries;
};

} // namespace

// One open database's records, sorted by (sort keys, id), shared by all its handles. Until a
// handle needs more than the first record only that one is fetched (`first`), so reading a
// car's header does not load the car.
struct CeDatabaseCache {
    CeOid dbId = 0;
    CeSortOrder sortOrder;
    bool deleted = false; // the database was deleted under its open handles
    bool loaded = false;
    bool firstKnown = false; // before loading: `first` holds the first record, if any
    std::optional<CeStoredRecord> first;
    std::vector<CeStoredRecord> records; // valid when loaded
    KeysById keysById;
    std::vector<CDatabaseHandle*> handles;
    // Per property id, each value's first record in sort order; built on first use by the
    // equality seek, kept up to date on inserts, dropped when its first record goes away.
    std::unordered_map<uint32_t, QHash<QByteArray, CeOid>> equalIndex;

    static bool Before(const SortKeys& ak, CeOid aid, const SortKeys& bk, CeOid bid) {
        return ak < bk || (ak == bk && aid < bid);
    }

    size_t LowerBound(const SortKeys& keys, CeOid id) const {
        auto it = std::lower_bound(records.begin(), records.end(), 0, [&](const CeStoredRecord& r, int) {
            return Before(r.keys, r.id, keys, id);
        });
        return size_t(it - records.begin());
    }

    size_t PositionOf(CeOid id) const {
        const SortKeys* keys = keysById.Find(id);
        if (!keys)
            return kNoPosition;
        const size_t pos = LowerBound(*keys, id);
        return pos < records.size() && records[pos].id == id ? pos : kNoPosition;
    }

    void SetRecords(std::vector<CeStoredRecord> recs) {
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

    void IndexInsert(const CeStoredRecord& rec) {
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

    void IndexErase(const CeStoredRecord& rec) {
        for (auto it = equalIndex.begin(); it != equalIndex.end();) {
            const CeProperty* p = FindProp(rec.props, it->first);
            if (p && it->second.value(EqualityKey(*p)) == rec.id)
                it = equalIndex.erase(it); // the next holder of that value is unknown: rebuild on demand
            else
                ++it;
        }
    }

    const QHash<QByteArray, CeOid>& IndexFor(uint32_t propId) {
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

    // Cursor rules: every handle keeps pointing at the record it pointed at; a handle on a
    // deleted record ends up on the record that followed it.
    void Insert(CeStoredRecord rec) {
        const size_t pos = LowerBound(rec.keys, rec.id);
        keysById.Set(rec.id, rec.keys);
        IndexInsert(rec);
        records.insert(records.begin() + ptrdiff_t(pos), std::move(rec));
        for (CDatabaseHandle* h : handles)
            if (h->m_pos >= pos)
                ++h->m_pos;
    }

    void Erase(size_t pos) {
        IndexErase(records[pos]);
        keysById.Erase(records[pos].id);
        records.erase(records.begin() + ptrdiff_t(pos));
        for (CDatabaseHandle* h : handles)
            if (h->m_pos > pos)
                --h->m_pos;
    }

    void Replace(size_t pos, CeStoredRecord rec) {
        IndexErase(records[pos]);
        if (rec.keys == records[pos].keys) {
            records[pos] = std::move(rec);
            IndexInsert(records[pos]);
            return;
        }
        std::vector<CDatabaseHandle*> onRecord;
        for (CDatabaseHandle* h : handles)
            if (h->m_pos == pos)
                onRecord.push_back(h);
        auto follows = [&](CDatabaseHandle* h) {
            return std::find(onRecord.begin(), onRecord.end(), h) == onRecord.end();
        };
        records.erase(records.begin() + ptrdiff_t(pos));
        for (CDatabaseHandle* h : handles)
            if (follows(h) && h->m_pos > pos)
                --h->m_pos;
        keysById.Set(rec.id, rec.keys);
        const size_t to = LowerBound(rec.keys, rec.id);
        IndexInsert(rec);
        records.insert(records.begin() + ptrdiff_t(to), std::move(rec));
        for (CDatabaseHandle* h : handles)
            if (follows(h) && h->m_pos >= to)
                ++h->m_pos;
        for (CDatabaseHandle* h : onRecord)
            h->m_pos = to;
    }

    // Replaces the whole copy (reload, new sort order) and puts each cursor back on its record,
    // or on where that record would be when it no longer exists.
    void Reset(std::vector<CeStoredRecord> recs) {
        struct Mark {
            CDatabaseHandle* handle;
            bool atEnd;
            SortKeys keys;
            CeOid id;
        };
        std::vector<Mark> marks;
        for (CDatabaseHandle* h : handles) {
            if (h->m_pos < records.size())
                marks.push_back({h, false, records[h->m_pos].keys, records[h->m_pos].id});
            else
                marks.push_back({h, true, {}, 0});
        }
        SetRecords(std::move(recs));
        for (const Mark& m : marks) {
            if (m.atEnd) {
                m.handle->m_pos = records.size();
                continue;
            }
            const size_t pos = PositionOf(m.id);
            m.handle->m_pos = pos != kNoPosition ? pos : LowerBound(m.keys, m.id);
        }
    }

    void MarkDeleted() {
        deleted = true;
        loaded = false;
        firstKnown = false;
        first.reset();
        records.clear();
        keysById.Clear();
        equalIndex.clear();
        for (CDatabaseHandle* h : handles)
            h->m_pos = 0;
    }
};

namespace {

// The SQLite connection with its cached statements and the transaction nesting. What the
// in-memory copies need on an undo is left to ReloadCaches.
class StoreConnection {
public:
    StoreConnection() = default;
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;
    virtual ~StoreConnection() { Close(); }

    sqlite3* db = nullptr;
    QString lastError;
    int txDepth = 0;
    bool txLost = false; // SQLite rolled the open transaction back by itself (disk full, I/O error)

    void Close() {
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        m_statements.clear();
        if (db)
            sqlite3_close(db);
        db = nullptr;
    }

    void NoteError() { lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("not open"); }

    // Statements are cached by the address of their text, which is always a literal.
    sqlite3_stmt* Prepare(const char* sql) {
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

    bool Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        lastError = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return false;
    }

    // Nesting uses savepoints, so an inner rollback undoes only the inner part.
    bool Begin() {
        if (!db || txLost)
            return false;
        if (!Exec(txDepth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested"))
            return false;
        ++txDepth;
        return true;
    }

    bool Commit() {
        if (txDepth == 0)
            return false;
        if (txLost) {
            if (--txDepth == 0)
                txLost = false;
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
        if (Exec("COMMIT")) {
            txDepth = 0;
            return true;
        }
        const QString error = lastError;
        if (!sqlite3_get_autocommit(db))
            Exec("ROLLBACK");
        txDepth = 0;
        ReloadCaches();
        lastError = error;
        return false;
    }

    // reload: whether the in-memory copies may hold writes of the undone part.
    void Rollback(bool reload) {
        if (txDepth == 0)
            return;
        if (txLost) {
            if (--txDepth == 0)
                txLost = false;
            return;
        }
        if (txDepth > 1) {
            Exec("ROLLBACK TO nested");
            Exec("RELEASE nested");
        } else {
            Exec("ROLLBACK");
        }
        --txDepth;
        if (reload)
            ReloadCaches();
    }

    // After a failed write: SQLite may have rolled back the whole open transaction, in which
    // case the copies hold writes that are gone and the rest of the bulk work must not land.
    void WriteFailed() {
        if (txDepth > 0 && !txLost && sqlite3_get_autocommit(db)) {
            txLost = true;
            ReloadCaches();
        }
    }

    bool CanWrite() const { return db && !txLost; }

    virtual void ReloadCaches() = 0;

private:
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

} // namespace

struct CRecordStore::Impl final : StoreConnection {
    std::unordered_map<CeOid, std::weak_ptr<CeDatabaseCache>> caches;
    int64_t highestRecordId = -1; // highest record id ever handed out; -1 until read from the file

    // The id for the next new record: above every id in the file, every id a deleted record
    // had (kept in meta), and every id handed out in this run. 0 when none is left.
    int64_t NextRecordId();
    // Remembers the ids of records about to be deleted, so they are never handed out again.
    bool RetireRecordIds(const char* sql, int64_t value);

    ~Impl() override { Close(); }

    bool LoadRecords(CeOid dbId, std::vector<CeStoredRecord>& out, bool shareTexts);
    bool FetchFirst(CeDatabaseCache& cache);
    bool EnsureLoaded(CeDatabaseCache& cache);
    void ReloadCaches() override;
    bool ReadDatabaseRow(CeOid dbId, QString* name, uint32_t* type, CeSortOrder* order);
    std::shared_ptr<CeDatabaseCache> LiveCache(CeOid dbId) {
        auto it = caches.find(dbId);
        if (it == caches.end())
            return nullptr;
        if (auto cache = it->second.lock())
            return cache;
        caches.erase(it);
        return nullptr;
    }
};

namespace {

// A cached statement in use: bound parameters, stepping, and reset when it goes out of scope.
class Query {
public:
    Query(StoreConnection& d, const char* sql) : m_d(d), m_stmt(d.Prepare(sql)) {}
    ~Query() {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int i, int64_t v) {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Query& Bind(int i, const QString& v) {
        if (m_stmt)
            sqlite3_bind_text16(m_stmt, i, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
        return *this;
    }
    // The bytes must stay alive until the statement has run.
    Query& BindBlob(int i, const QByteArray& v) {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, i, v.constData(), int(v.size()), SQLITE_STATIC);
        return *this;
    }

    // True for a row; false at the end or on an error (then Failed() tells).
    bool Next() {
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
    // Runs a statement that returns no rows.
    bool Run() {
        Next();
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

    int64_t Int(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString Text(int col) const {
        const void* p = sqlite3_column_text16(m_stmt, col);
        const int bytes = sqlite3_column_bytes16(m_stmt, col);
        return p ? QString(reinterpret_cast<const QChar*>(p), bytes / 2) : QString();
    }
    CePropertyList Props(int col, PropDecoder& decoder) const {
        const void* p = sqlite3_column_blob(m_stmt, col);
        const int bytes = sqlite3_column_bytes(m_stmt, col);
        return decoder.Decode(p, p ? size_t(bytes) : 0);
    }

private:
    StoreConnection& m_d;
    sqlite3_stmt* m_stmt;
    bool m_failed = false;
};

// Makes a multi-statement change land whole: its own transaction, or a savepoint inside the
// caller's. Undone when not committed; the copies are only touched after the commit.
class WriteScope {
public:
    explicit WriteScope(StoreConnection& d) : m_d(d), m_open(d.Begin()) {}
    ~WriteScope() {
        if (m_open)
            m_d.Rollback(false);
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool IsOpen() const { return m_open; }
    bool Commit() {
        m_open = false;
        return m_d.Commit();
    }

private:
    StoreConnection& m_d;
    bool m_open;
};

// One step per schema version; step i brings a file from version i to i + 1.
bool UpgradeStep(StoreConnection& d, int from) {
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
    default:
        return false;
    }
}

bool OpenSchema(StoreConnection& d) {
    if (!d.Exec("PRAGMA journal_mode=WAL") || !d.Exec("PRAGMA synchronous=FULL"))
        return false;
    // A bulk transaction (an import, a rescale) keeps its pages in memory instead of spilling
    // them into the log halfway; 32 MiB holds the pages of a car of a few hundred thousand entries.
    d.Exec("PRAGMA cache_size=-32768");
    {
        Query mode(d, "PRAGMA journal_mode");
        if (!mode.Next() || mode.Text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            d.lastError = QStringLiteral("the store file cannot use a write-ahead log");
            return false;
        }
    }
    if (!d.Exec("BEGIN IMMEDIATE"))
        return false;
    int version = 0;
    bool ok = true;
    {
        Query hasMeta(d, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
        ok = hasMeta.Next();
        if (ok && hasMeta.Int(0) > 0) {
            Query q(d, "SELECT value FROM meta WHERE key = 'schema_version'");
            ok = q.Next();
            if (ok)
                version = int(q.Int(0));
        }
    }
    if (ok && version > kSchemaVersion) {
        d.lastError = QStringLiteral("the store file was written by a newer version of the program");
        ok = false;
    }
    for (int v = version; ok && v < kSchemaVersion; ++v)
        ok = UpgradeStep(d, v);
    if (ok && version < kSchemaVersion) {
        Query q(d, "UPDATE meta SET value = ? WHERE key = 'schema_version'");
        ok = q.Bind(1, kSchemaVersion).Run();
    }
    if (ok && d.Exec("COMMIT"))
        return true;
    const QString error = d.lastError;
    d.Exec("ROLLBACK");
    d.lastError = error;
    return false;
}

} // namespace

bool CRecordStore::Impl::LoadRecords(CeOid dbId, std::vector<CeStoredRecord>& out, bool shareTexts) {
    PropDecoder decoder(shareTexts);
    Query q(*this,
            "SELECT id, key1, key2, key3, props FROM records WHERE db = ? ORDER BY key1, key2, key3, id");
    q.Bind(1, dbId);
    out.clear();
    while (q.Next())
        out.push_back({CeOid(q.Int(0)), {q.Int(1), q.Int(2), q.Int(3)}, q.Props(4, decoder)});
    return !q.Failed();
}

bool CRecordStore::Impl::FetchFirst(CeDatabaseCache& cache) {
    if (cache.loaded || cache.firstKnown)
        return true;
    PropDecoder decoder(false);
    Query q(*this, "SELECT id, key1, key2, key3, props FROM records WHERE db = ?"
                   " ORDER BY key1, key2, key3, id LIMIT 1");
    q.Bind(1, cache.dbId);
    if (q.Next())
        cache.first = CeStoredRecord{CeOid(q.Int(0)), {q.Int(1), q.Int(2), q.Int(3)}, q.Props(4, decoder)};
    else if (q.Failed())
        return false;
    cache.firstKnown = true;
    return true;
}

bool CRecordStore::Impl::EnsureLoaded(CeDatabaseCache& cache) {
    if (cache.deleted)
        return false;
    if (cache.loaded)
        return true;
    std::vector<CeStoredRecord> recs;
    if (!LoadRecords(cache.dbId, recs, true))
        return false;
    cache.SetRecords(std::move(recs));
    return true;
}

bool CRecordStore::Impl::ReadDatabaseRow(CeOid dbId, QString* name, uint32_t* type, CeSortOrder* order) {
    Query q(*this, "SELECT name, type, sort1, sort2, sort3 FROM databases WHERE id = ?");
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
        if (!wasLoaded)
            continue;
        std::vector<CeStoredRecord> recs;
        if (LoadRecords(cache->dbId, recs, true)) {
            cache->Reset(std::move(recs));
        } else {
            // Unreadable now: drop the copy so the next access tries again rather than serve
            // records that may have been undone.
            cache->Reset({});
            cache->loaded = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------

CRecordStore::CRecordStore(const QString& filePath) : d(std::make_unique<Impl>()), m_path(filePath) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    d->db = db;
    if (rc != SQLITE_OK) {
        d->NoteError();
        sqlite3_close(db);
        d->db = nullptr;
        return;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (!OpenSchema(*d))
        d->Close();
}

CRecordStore::~CRecordStore() = default;

bool CRecordStore::IsOpen() const {
    return d->db != nullptr;
}

QString CRecordStore::LastError() const {
    return d->lastError;
}

CDatabaseEnumerator CRecordStore::FindFirstDatabase(uint32_t type) {
    if (!IsOpen())
        return CDatabaseEnumerator::Invalid();
    Query q(*d, "SELECT id FROM databases WHERE ?1 = 0 OR type = ?1 ORDER BY id");
    q.Bind(1, type);
    std::vector<CeOid> ids;
    while (q.Next())
        ids.push_back(CeOid(q.Int(0)));
    if (q.Failed())
        return CDatabaseEnumerator::Invalid();
    return CDatabaseEnumerator(std::move(ids));
}

CeOid CRecordStore::CreateDatabase(const QString& name, uint32_t type, const CeSortOrder& sortOrder) {
    if (!d->CanWrite() || name.isEmpty() || name.size() > kMaxNameLength || !IsValidSortOrder(sortOrder))
        return 0;
    const QString folded = name.toCaseFolded();
    {
        Query exists(*d, "SELECT 1 FROM databases WHERE folded_name = ?");
        exists.Bind(1, folded);
        if (exists.Next() || exists.Failed())
            return 0;
    }
    WriteScope scope(*d);
    if (!scope.IsOpen())
        return 0;
    int64_t id = 0;
    {
        Query q(
            *d,
            "INSERT INTO databases(name, folded_name, type, sort1, sort2, sort3) VALUES(?, ?, ?, ?, ?, ?)");
        q.Bind(1, name).Bind(2, folded).Bind(3, type);
        for (size_t i = 0; i < kMaxSortKeys; ++i)
            q.Bind(int(4 + i), i < sortOrder.size() ? sortOrder[i] : 0);
        if (!q.Run()) {
            d->WriteFailed();
            return 0;
        }
        id = sqlite3_last_insert_rowid(d->db);
    }
    if (id <= 0 || id > int64_t(UINT32_MAX)) {
        d->lastError = QStringLiteral("database ids are used up");
        return 0;
    }
    if (!scope.Commit())
        return 0;
    return CeOid(id);
}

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
    std::shared_ptr<CeDatabaseCache> cache = d->LiveCache(dbId);
    if (!cache) {
        cache = std::make_shared<CeDatabaseCache>();
        cache->dbId = dbId;
        cache->sortOrder = declared;
        d->caches[dbId] = cache;
    }
    if (error)
        *error = 0;
    return std::unique_ptr<CDatabaseHandle>(new CDatabaseHandle(this, dbId, std::move(cache), autoAdvance));
}

std::unique_ptr<CDatabaseHandle> CRecordStore::OpenDatabase(const QString& name, const CeSortOrder& sortOrder,
                                                            bool autoAdvance, uint32_t* error) {
    if (!IsOpen()) {
        if (error)
            *error = kErrorFailed;
        return nullptr;
    }
    CeOid id = 0;
    {
        Query q(*d, "SELECT id FROM databases WHERE folded_name = ?");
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

bool CRecordStore::SetDatabaseSortOrder(CeOid dbId, const CeSortOrder& sortOrder) {
    if (!d->CanWrite() || !IsValidSortOrder(sortOrder))
        return false;
    WriteScope scope(*d);
    if (!scope.IsOpen())
        return false;
    {
        Query q(*d, "UPDATE databases SET sort1 = ?, sort2 = ?, sort3 = ? WHERE id = ?");
        for (size_t i = 0; i < kMaxSortKeys; ++i)
            q.Bind(int(1 + i), i < sortOrder.size() ? sortOrder[i] : 0);
        q.Bind(4, dbId);
        if (!q.Run()) {
            d->WriteFailed();
            return false;
        }
        if (sqlite3_changes(d->db) != 1)
            return false;
    }
    // Read everything before rewriting: updating key columns while walking their index could
    // visit a row twice.
    std::vector<CeStoredRecord> recs;
    if (!d->LoadRecords(dbId, recs, false))
        return false;
    for (CeStoredRecord& r : recs) {
        r.keys = KeysOf(sortOrder, r.props);
        Query q(*d, "UPDATE records SET key1 = ?, key2 = ?, key3 = ? WHERE id = ?");
        q.Bind(1, r.keys[0]).Bind(2, r.keys[1]).Bind(3, r.keys[2]).Bind(4, r.id);
        if (!q.Run()) {
            d->WriteFailed();
            return false;
        }
    }
    if (!scope.Commit())
        return false;
    if (auto cache = d->LiveCache(dbId)) {
        cache->sortOrder = sortOrder;
        cache->firstKnown = false;
        cache->first.reset();
        if (cache->loaded) {
            std::vector<CeStoredRecord> resorted = cache->records;
            for (CeStoredRecord& r : resorted)
                r.keys = KeysOf(sortOrder, r.props);
            cache->Reset(std::move(resorted));
        }
    }
    return true;
}

namespace {
// The highest id a deleted record had lives in meta: without it the newest record's id would
// come back after that record was deleted and the store reopened.
constexpr const char* kRetireOneSql =
    "INSERT INTO meta(key, value) VALUES('highest_record_id', ?) "
    "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)";
constexpr const char* kRetireDatabaseSql =
    "INSERT INTO meta(key, value) VALUES('highest_record_id', "
    "(SELECT coalesce(max(id), 0) FROM records WHERE db = ?)) "
    "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)";
} // namespace

int64_t CRecordStore::Impl::NextRecordId() {
    if (highestRecordId < 0) {
        Query q(*this, "SELECT max(coalesce((SELECT max(id) FROM records), 0), "
                       "coalesce((SELECT value FROM meta WHERE key = 'highest_record_id'), 0))");
        if (!q.Next())
            return 0;
        highestRecordId = q.Int(0);
    }
    return highestRecordId + 1;
}

bool CRecordStore::Impl::RetireRecordIds(const char* sql, int64_t value) {
    Query q(*this, sql);
    if (!q.Bind(1, value).Run()) {
        WriteFailed();
        return false;
    }
    return true;
}

bool CRecordStore::DeleteDatabase(CeOid dbId) {
    if (!d->CanWrite())
        return false;
    WriteScope scope(*d);
    if (!scope.IsOpen())
        return false;
    if (!d->RetireRecordIds(kRetireDatabaseSql, dbId))
        return false;
    {
        Query q(*d, "DELETE FROM records WHERE db = ?");
        if (!q.Bind(1, dbId).Run()) {
            d->WriteFailed();
            return false;
        }
    }
    {
        Query q(*d, "DELETE FROM databases WHERE id = ?");
        if (!q.Bind(1, dbId).Run()) {
            d->WriteFailed();
            return false;
        }
        if (sqlite3_changes(d->db) != 1)
            return false;
    }
    if (!scope.Commit())
        return false;
    if (auto cache = d->LiveCache(dbId))
        cache->MarkDeleted();
    return true;
}

bool CRecordStore::DatabaseInfo(CeOid dbId, CeDatabaseInfo* info) {
    if (!IsOpen() || !info)
        return false;
    CeDatabaseInfo result;
    if (!d->ReadDatabaseRow(dbId, &result.name, &result.type, &result.sortOrder))
        return false;
    auto cache = d->LiveCache(dbId);
    if (cache && cache->loaded) {
        result.recordCount = uint32_t(cache->records.size());
    } else {
        Query q(*d, "SELECT count(*) FROM records WHERE db = ?");
        q.Bind(1, dbId);
        if (!q.Next())
            return false;
        result.recordCount = uint32_t(q.Int(0));
    }
    *info = std::move(result);
    return true;
}

bool CRecordStore::BeginTransaction() {
    return IsOpen() && d->Begin();
}

bool CRecordStore::CommitTransaction() {
    return IsOpen() && d->Commit();
}

void CRecordStore::RollbackTransaction() {
    if (IsOpen())
        d->Rollback(true);
}

// ---------------------------------------------------------------------------------------------

CDatabaseHandle::CDatabaseHandle(CRecordStore* store, CeOid dbId, std::shared_ptr<CeDatabaseCache> cache,
                                 bool autoAdvance)
    : m_store(store), m_dbId(dbId), m_cache(std::move(cache)), m_autoAdvance(autoAdvance) {
    m_cache->handles.push_back(this);
}

CDatabaseHandle::~CDatabaseHandle() {
    auto& handles = m_cache->handles;
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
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
    if (!d.EnsureLoaded(*m_cache) || skip >= m_cache->records.size())
        return false;
    m_pos = skip;
    return true;
}

bool CDatabaseHandle::SeekRecord(CeOid recordId) {
    if (!m_store->d->EnsureLoaded(*m_cache))
        return false;
    const size_t pos = m_cache->PositionOf(recordId);
    if (pos == kNoPosition)
        return false;
    m_pos = pos;
    return true;
}

bool CDatabaseHandle::SeekCurrent(int32_t delta) {
    if (!m_store->d->EnsureLoaded(*m_cache))
        return false;
    const int64_t target = int64_t(m_pos) + delta;
    if (target < 0 || target >= int64_t(m_cache->records.size()))
        return false;
    m_pos = size_t(target);
    return true;
}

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
    for (size_t i = 0; i < keys.size() && i < m_cache->sortOrder.size(); ++i)
        probe[i] = keys[i];
    const size_t pos = m_cache->LowerBound(probe, 0);
    if (pos >= m_cache->records.size())
        return false;
    m_pos = pos;
    return true;
}

CeOid CDatabaseHandle::ReadRecord(CePropertyList& props) {
    CRecordStore::Impl& d = *m_store->d;
    props.clear();
    if (m_cache->deleted)
        return 0;
    if (!m_cache->loaded && m_pos == 0) {
        if (!d.FetchFirst(*m_cache) || !m_cache->first)
            return 0;
        props = m_cache->first->props;
        if (m_autoAdvance)
            m_pos = 1;
        return m_cache->first->id;
    }
    if (!d.EnsureLoaded(*m_cache) || m_pos >= m_cache->records.size())
        return 0;
    const CeStoredRecord& rec = m_cache->records[m_pos];
    props = rec.props;
    if (m_autoAdvance)
        ++m_pos;
    return rec.id;
}

CeOid CDatabaseHandle::WriteRecord(CeOid recordId, const CePropertyList& props) {
    CRecordStore::Impl& d = *m_store->d;
    if (!d.CanWrite() || !d.EnsureLoaded(*m_cache))
        return 0;
    for (const CeProperty& p : props)
        if (!IsKnownType(PropTypeOf(p.id)))
            return 0;
    CeStoredRecord rec;
    size_t pos = kNoPosition;
    if (recordId != 0) {
        pos = m_cache->PositionOf(recordId);
        if (pos == kNoPosition)
            return 0;
        rec.props = m_cache->records[pos].props;
    }
    MergeProps(rec.props, props);
    rec.keys = KeysOf(m_cache->sortOrder, rec.props);
    const QByteArray blob = EncodeProps(rec.props);

    if (recordId == 0) {
        const int64_t id = d.NextRecordId();
        if (id <= 0 || id > int64_t(UINT32_MAX)) {
            d.lastError = QStringLiteral("record ids are used up");
            return 0;
        }
        Query q(d, "INSERT INTO records(id, db, key1, key2, key3, props) VALUES(?, ?, ?, ?, ?, ?)");
        q.Bind(1, id).Bind(2, m_dbId).Bind(3, rec.keys[0]).Bind(4, rec.keys[1]).Bind(5, rec.keys[2]);
        q.BindBlob(6, blob);
        if (!q.Run()) {
            d.WriteFailed();
            return 0;
        }
        d.highestRecordId = id;
        rec.id = CeOid(id);
        m_cache->Insert(std::move(rec));
        return CeOid(id);
    }

    Query q(d, "UPDATE records SET key1 = ?, key2 = ?, key3 = ?, props = ? WHERE id = ? AND db = ?");
    q.Bind(1, rec.keys[0]).Bind(2, rec.keys[1]).Bind(3, rec.keys[2]).BindBlob(4, blob);
    q.Bind(5, recordId).Bind(6, m_dbId);
    if (!q.Run()) {
        d.WriteFailed();
        return 0;
    }
    if (sqlite3_changes(d.db) != 1)
        return 0;
    rec.id = recordId;
    m_cache->Replace(pos, std::move(rec));
    return recordId;
}

bool CDatabaseHandle::DeleteRecord(CeOid recordId) {
    CRecordStore::Impl& d = *m_store->d;
    if (!d.CanWrite() || !d.EnsureLoaded(*m_cache))
        return false;
    const size_t pos = m_cache->PositionOf(recordId);
    if (pos == kNoPosition)
        return false;
    WriteScope scope(d);
    if (!scope.IsOpen() || !d.RetireRecordIds(kRetireOneSql, recordId))
        return false;
    {
        Query q(d, "DELETE FROM records WHERE id = ? AND db = ?");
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

uint32_t CDatabaseHandle::RecordCount() const {
    if (m_cache->deleted)
        return 0;
    if (m_cache->loaded)
        return uint32_t(m_cache->records.size());
    Query q(*m_store->d, "SELECT count(*) FROM records WHERE db = ?");
    q.Bind(1, m_dbId);
    return q.Next() ? uint32_t(q.Int(0)) : 0;
}
