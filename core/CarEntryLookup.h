#pragma once
// CCarEntryLookup: reads the open car's entries by record id, by date or by value without
// moving the walk of CCarStore::FirstEntry/NextEntry: it keeps a database handle of its own
// on the car. Owned by CCarStore, opened and closed with the car; it borrows the car's
// header to tell the entries from the header record.

#include "core/CarHeader.h"
#include "core/LogEntry.h"
#include "core/RecordStore.h"

#include <QString>
#include <array>
#include <memory>

class CCarEntryLookup final {
public:
    explicit CCarEntryLookup(const CCarHeader& header) : m_header(header) {}
    CCarEntryLookup(const CCarEntryLookup&) = delete;
    CCarEntryLookup& operator=(const CCarEntryLookup&) = delete;

    // False, with the record store's LastError, when the car's database cannot be opened.
    [[nodiscard]] bool Open(CRecordStore& store, CeOid dbId, const CeSortOrder& sortOrder);
    // Reads every record of the car into memory; false when some cannot be read.
    [[nodiscard]] bool LoadAll() { return m_db && m_db->LoadAll(); }
    void Close() {
        m_db.reset();
        ForgetRecent();
    }
    bool IsOpen() const { return m_db != nullptr; }

    // The car's header record as the store holds it.
    bool ReadHeader(CCarHeader& header);
    // Whether any record, placeholders included, has the category (letter case ignored).
    bool HasCategory(const QString& name);

    bool ReadEntry(CeOid recordId, CLogEntry& entry);
    // The entry just before the given one; false at the first entry or before a placeholder.
    bool PreviousEntry(CeOid recordId, CLogEntry& entry);
    bool LastEntryUpTo(CDate date, CLogEntry& entry);
    bool EntryAfter(CDate date, CLogEntry& entry);
    // The zero date when the category has no entry; "" means every category.
    CDate FirstEntryDate(const QString& category);
    CDate LastEntryDate(const QString& category);
    bool HasEntries();
    bool HasFuelEntries();
    bool HasCostEntries();
    uint32_t EntryCount();
    // True when an entry with the same odometer, date, fuel, cost, note (exact) and
    // category (case ignored) exists; flags are not compared.
    bool FindDuplicate(const CLogEntry& entry);

private:
    // Reads the record at the cursor without moving it.
    bool ReadAt(CLogEntry& entry);
    // Neither a placeholder nor the car header.
    bool IsEntry(const CLogEntry& entry) const;
    // Walks the entries (from the first or from the last) until accept answers true.
    template <typename Accept> bool ScanEntries(bool backwards, CLogEntry& entry, Accept accept);

    void ForgetRecent();

    const CCarHeader& m_header;
    std::unique_ptr<CDatabaseHandle> m_db; // random access: the cursor is this class's alone
    CePropertyList m_props;                // reused by every read so lookups allocate nothing per record
    // The last entries read, good while the car's records stay as they were: the log list asks
    // for each entry and then for the one before it, which it asked for on the row before.
    struct Recent {
        CeOid id = 0;
        CLogEntry entry;
    };
    std::array<Recent, 2> m_recent;
    size_t m_nextRecent = 0;
    uint64_t m_recentChanges = 0;
};
