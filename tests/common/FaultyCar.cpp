#include "common/FaultyCar.h"

#include "common/MakeEntry.h"

#include <gtest/gtest.h>
#include <tuple>

FaultyCar::FaultyCar() {
    records = std::make_unique<CRecordStore>(dir.StoreFile());
    store = std::make_unique<CCarStore>(*records);
    EXPECT_TRUE(store->OpenCar("Golf"));
    for (const auto& [day, odometer, category] :
         {std::tuple{1, 1000u, "Fuel"}, {2, 1500u, "Maintenance"}, {3, 2000u, "Fuel"}}) {
        CLogEntry e = MakeEntry(CDate::FromYmd(2006, 3, day), odometer, 40000, 5000, category);
        EXPECT_TRUE(store->SaveEntry(e));
    }
    auto cost = std::make_unique<CRecurringCost>();
    cost->SetCategory("Insurance");
    EXPECT_TRUE(store->AddRecurringCost(std::move(cost)));
    EXPECT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
    EXPECT_TRUE(store->AddCategory("Tolls"));
    EXPECT_TRUE(store->AddCar("Polo"));
    // Polo opened and closed once, so its default categories have their placeholders and
    // closing it later writes nothing.
    Reopen("Polo");
    Reopen();
}

void FaultyCar::Reopen(const QString& car) {
    if (store) {
        EXPECT_TRUE(store->CloseCar());
    }
    End();
    Open(car);
}

void FaultyCar::End() {
    if (store)
        (void)store->CloseCar(); // a full disk may refuse the placeholders: the run ends all the same
    store.reset();
    records.reset();
}

void FaultyCar::Open(const QString& car) {
    records = std::make_unique<CRecordStore>(dir.StoreFile());
    store = std::make_unique<CCarStore>(*records);
    EXPECT_TRUE(store->OpenExistingCar(car)) << car.toStdString();
}

CeOid FaultyCar::SecondEntry() {
    CLogEntry e;
    EXPECT_TRUE(store->FirstEntry(e));
    EXPECT_TRUE(store->NextEntry(e));
    return e.RecordId();
}
