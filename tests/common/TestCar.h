#pragma once
// Test helper: one open car named "Test" in a fresh store, with short ways to log entries and
// recurring costs. Kilometres, litres, consumption, "EUR".

#include "common/MakeEntry.h"
#include "common/TempStore.h"

class TestCar : public TempStore {
public:
    enum Mark { kFull, kPartial, kMissing, kCredit };

    TestCar() {
        EXPECT_TRUE(store->OpenCar(QStringLiteral("Test")));
        const bool km = true, litres = true, consumption = true;
        EXPECT_TRUE(store->SetUnits(&km, &litres, &consumption));
        EXPECT_TRUE(store->SetCurrency(QStringLiteral("EUR")));
    }

    // Odometer in tenths, fuel in thousandths, cost in hundredths.
    CeOid Add(CDate date, uint32_t odometer, uint32_t fuel = 0, uint32_t cost = 0, Mark mark = kFull,
              const QString& category = QStringLiteral("Fuel")) {
        CLogEntry e = MakeEntry(date, odometer, fuel, cost, category);
        if (mark == kPartial)
            e.SetPartialRefuel();
        else if (mark == kMissing)
            e.SetMissingRefuel();
        else if (mark == kCredit)
            e.SetCredit(true);
        EXPECT_TRUE(store->SaveEntry(e));
        return e.RecordId();
    }

    void AddRecurring(CDate start, CDate end, int interval, uint32_t amount,
                      const QString& category = QStringLiteral("Maintenance")) {
        EXPECT_TRUE(store->AddRecurringCost(MakeRecurringCost(start, end, interval, amount, category)));
    }

    void SetEconomy(bool economy) {
        const bool consumption = !economy;
        EXPECT_TRUE(store->SetUnits(nullptr, nullptr, &consumption));
    }
};
