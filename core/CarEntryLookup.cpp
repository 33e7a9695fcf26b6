/*
 * Answers questions about a car's log by moving a database cursor: a seek places it, ReadAt turns
 * the record there into an entry, and the caller steps on until it has its answer. The searches
 * rely on records sorted by date key, then odometer, with the header record first, so a walk
 * backwards ends at the header. IsEntry keeps that header and the placeholders out of the results.
 */
#include "core/CarEntryLookup.h"

namespace {
// The number of the entries' category property, for the equality seek on it.
constexpr uint16_t kCategoryPropNumber = uint16_t(CLogEntry::kPropCategory >> 16);
} // namespace

bool CCarEntryLookup::Open(CRecordStore& store, CeOid dbId, const CeSortOrder& sortOrder) {
    // Kept entries belong to the database opened before, and a new handle's change count could
    // equal the remembered one, so the count alone would not drop them.
    ForgetRecent();
    m_db = store.OpenDatabase(dbId, sortOrder, false);
    return m_db != nullptr;
}

// Id 0 marks a slot as empty. The old entry may stay in it, since ReadAt does not search the slots
// for a cursor id of 0.
void CCarEntryLookup::ForgetRecent() {
    for (Recent& r : m_recent)
        r.id = 0;
}

bool CCarEntryLookup::ReadHeader(CCarHeader& header) {
    return m_db && m_db->SeekBeginning(0) && header.ReadRecord(*m_db);
}

bool CCarEntryLookup::HasCategory(const QString& name) {
    return m_db && m_db->SeekFirstEqual(CeProperty::Text(kCategoryPropNumber, name));
}

// Needs an open database and a placed cursor: callers test m_db and seek first.
bool CCarEntryLookup::ReadAt(CLogEntry& entry) {
    if (m_db->ChangeCount() != m_recentChanges) {
        ForgetRecent();
        m_recentChanges = m_db->ChangeCount();
    }
    if (const CeOid at = m_db->CurrentId(); at != 0) {
        for (const Recent& r : m_recent) {
            if (r.id == at) {
                entry = r.entry;
                return true;
            }
        }
    }
    const CeOid id = m_db->ReadRecord(m_props);
    if (id == 0)
        return false;
    entry.FromProperties(id, m_props);
    // The slot to overwrite alternates 0, 1, 0, so the two latest reads from the store are kept.
    Recent& kept = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    kept.id = id;
    kept.entry = entry;
    return true;
}

bool CCarEntryLookup::ReadEntry(CeOid recordId, CLogEntry& entry) {
    return m_db && recordId != 0 && m_db->SeekRecord(recordId) && ReadAt(entry);
}

bool CCarEntryLookup::IsEntry(const CLogEntry& entry) const {
    return !entry.IsPlaceholder() && entry.RecordId() != m_header.RecordId();
}

// The result is read into a local, so the caller's entry is untouched when the answer is false.
bool CCarEntryLookup::PreviousEntry(CeOid recordId, CLogEntry& entry) {
    CLogEntry previous;
    if (!m_db || recordId == 0 || !m_db->SeekRecord(recordId) || !m_db->SeekCurrent(-1) || !ReadAt(previous) ||
        !IsEntry(previous))
        return false;
    entry = previous;
    return true;
}

bool CCarEntryLookup::LastEntryUpTo(CDate date, CLogEntry& entry) {
    if (!m_db)
        return false;
    // Entries are sorted by their date key: step back from the first one dated after the date.
    const uint32_t key = date.DateKey();
    // With date keys 10, 20, 20, 30 and key 20, the seek for 21 lands on 30 and the step back
    // gives the second 20. When nothing is dated later, the search starts at the last record.
    if (m_db->SeekSortKeysAtLeast({key + 1})) {
        if (!m_db->SeekCurrent(-1))
            return false;
    } else if (m_db->RecordCount() == 0 || !m_db->SeekBeginning(m_db->RecordCount() - 1)) {
        return false;
    }
    CLogEntry found;
    for (;;) {
        // Reaching the header means no entry is this early. Placeholders are stepped over here,
        // while PreviousEntry gives up at one.
        if (!ReadAt(found) || found.RecordId() == m_header.RecordId())
            return false;
        if (!found.IsPlaceholder())
            break;
        if (!m_db->SeekCurrent(-1))
            return false;
    }
    entry = found;
    return true;
}

bool CCarEntryLookup::EntryAfter(CDate date, CLogEntry& entry) {
    CLogEntry found;
    if (!m_db || !m_db->SeekSortKeysAtLeast({date.DateKey() + 1}) || !ReadAt(found) || !IsEntry(found))
        return false;
    entry = found;
    return true;
}

template <typename Accept> bool CCarEntryLookup::ScanEntries(bool backwards, CLogEntry& entry, Accept accept) {
    if (!m_db)
        return false;
    const uint32_t count = m_db->RecordCount();
    // Position 0 is the header, so fewer than two records means no entries. When the scan answers
    // false, entry may hold the last record read, not a match.
    if (count < 2 || !m_db->SeekBeginning(backwards ? count - 1 : 1))
        return false;
    do {
        if (!ReadAt(entry))
            return false;
        if (IsEntry(entry) && accept(entry))
            return true;
    } while (m_db->SeekCurrent(backwards ? -1 : 1));
    return false;
}

CDate CCarEntryLookup::FirstEntryDate(const QString& category) {
    CLogEntry entry;
    return ScanEntries(false, entry, [&](const CLogEntry& e) { return e.MatchesCategory(category); })
               ? entry.Date()
               : CDate();
}

CDate CCarEntryLookup::LastEntryDate(const QString& category) {
    CLogEntry entry;
    return ScanEntries(true, entry, [&](const CLogEntry& e) { return e.MatchesCategory(category); })
               ? entry.Date()
               : CDate();
}

bool CCarEntryLookup::HasEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry&) { return true; });
}

bool CCarEntryLookup::HasFuelEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry& e) { return e.Fuel() != 0; });
}

bool CCarEntryLookup::HasCostEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry& e) { return e.Cost() != 0; });
}

uint32_t CCarEntryLookup::EntryCount() {
    uint32_t count = 0;
    CLogEntry entry;
    // Answering false keeps the walk going to the end; a failed read stops it, and the count so
    // far is returned.
    ScanEntries(false, entry, [&](const CLogEntry&) {
        ++count;
        return false;
    });
    return count;
}

// The record id is not compared, so an entry that is already stored matches itself.
bool CCarEntryLookup::FindDuplicate(const CLogEntry& entry) {
    if (!m_db)
        return false;
    // Identical entries share both sort keys: only the records under those keys are looked at,
    // wherever they stand in the log.
    const uint32_t dateKey = entry.Date().DateKey();
    if (!m_db->SeekSortKeysAtLeast({dateKey, entry.Odometer()}))
        return false;
    CLogEntry candidate;
    do {
        if (!ReadAt(candidate) || candidate.Date().DateKey() != dateKey || candidate.Odometer() != entry.Odometer())
            return false;
        if (IsEntry(candidate) && candidate.Fuel() == entry.Fuel() && candidate.Cost() == entry.Cost() &&
            candidate.Note() == entry.Note() &&
            candidate.Category().compare(entry.Category(), Qt::CaseInsensitive) == 0)
            return true;
    } while (m_db->SeekCurrent(1));
    return false;
}
