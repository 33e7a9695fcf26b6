#pragma once
// CEntryNeighbours: the entries of the open car around the one the input dialog works on,
// which bound its odometer and preset its figures. An entry being edited is passed over: it
// is moving, so it cannot bound itself. A small value made on demand; it borrows the car store.

#include "core/CarStore.h"

class CEntryNeighbours final {
public:
    // edited: the record id of the entry being changed, 0 for a new one.
    CEntryNeighbours(CCarStore& store, CeOid edited) : m_store(store), m_edited(edited) {}

    bool LastEntryUpTo(CDate date, CLogEntry& entry);
    bool EntryAfter(CDate date, CLogEntry& entry);
    // The odometer of the last entry before the date; 1 when there is none.
    uint32_t MinimumOdometer(CDate date);
    // The last entry up to the date with that category (letter case ignored).
    bool LastOfCategory(CDate date, const QString& category, CLogEntry& entry);

private:
    CCarStore& m_store;
    CeOid m_edited;
};
