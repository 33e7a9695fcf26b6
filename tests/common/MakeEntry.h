#pragma once
// Test helper: a log entry from its fields in one call. Odometer in tenths, fuel in
// thousandths, cost in hundredths; flags as the record keeps them (1 partial, 2 missing,
// 4 credit).

#include "core/LogEntry.h"

inline CLogEntry MakeEntry(CDate date, uint32_t odometer, uint32_t fuel = 0, uint32_t cost = 0,
                           const QString& category = QStringLiteral("Fuel"), const QString& note = QString(),
                           uint16_t flags = 0) {
    CLogEntry e;
    e.SetDate(date);
    e.SetOdometer(odometer);
    e.SetFuel(fuel);
    e.SetCost(cost);
    e.SetCategory(category);
    e.SetNote(note);
    e.SetFlags(flags);
    return e;
}
