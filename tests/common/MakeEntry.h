#pragma once
// Test helpers: a date, a log entry and a recurring cost, each from its fields in one call.
// Odometer in tenths, fuel in thousandths, cost and amounts in hundredths; flags as the record
// keeps them (1 partial, 2 missing, 4 credit).

#include "core/LogEntry.h"
#include "items/RecurringCost.h"

#include <memory>

inline CDate D(int y, int m, int d) {
    return CDate::FromYmd(y, m, d);
}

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

inline std::unique_ptr<CRecurringCost> MakeRecurringCost(CDate start, CDate end, int interval, uint32_t amount,
                                                         const QString& category = QStringLiteral("Maintenance"),
                                                         const QString& title = QString()) {
    auto cost = std::make_unique<CRecurringCost>();
    cost->SetStartDate(start);
    cost->SetEndDate(end);
    cost->SetInterval(interval);
    cost->SetAmount(amount);
    cost->SetCategory(category);
    cost->SetTitle(title);
    return cost;
}
