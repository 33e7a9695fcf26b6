/*
 * Finds the entries before and after a date, and the last one of a category. For a new entry the
 * store answers directly; for an edited one the entries are walked from the first, leaving out the
 * edited one. The walks rely on the store giving entries in date order.
 */
#include "ui/EntryNeighbours.h"

bool CEntryNeighbours::LastEntryUpTo(CDate date, CLogEntry& entry) {
    if (m_edited == 0)
        return m_store.LastEntryUpTo(date, entry);
    bool found = false;
    CLogEntry e;
    for (bool more = m_store.FirstEntry(e); more && e.Date() <= date; more = m_store.NextEntry(e))
        if (e.RecordId() != m_edited) {
            entry = e;
            found = true;
        }
    return found;
}

bool CEntryNeighbours::EntryAfter(CDate date, CLogEntry& entry) {
    if (m_edited == 0)
        return m_store.EntryAfter(date, entry);
    CLogEntry e;
    for (bool more = m_store.FirstEntry(e); more; more = m_store.NextEntry(e))
        if (e.Date() > date && e.RecordId() != m_edited) {
            entry = e;
            return true;
        }
    return false;
}

uint32_t CEntryNeighbours::MinimumOdometer(CDate date) {
    CLogEntry before;
    // Entries of the same day set no bound, so the search ends the day before.
    return LastEntryUpTo(date.AddDays(-1), before) ? before.Odometer() : 1;
}

bool CEntryNeighbours::LastOfCategory(CDate date, const QString& category, CLogEntry& entry) {
    CLogEntry e;
    if (!LastEntryUpTo(date, e))
        return false;
    // Stepping back can land on the edited entry, so it is tested here again.
    while (e.RecordId() == m_edited || e.Category().compare(category, Qt::CaseInsensitive) != 0)
        if (!m_store.PreviousEntry(e.RecordId(), e))
            return false;
    entry = e;
    return true;
}
