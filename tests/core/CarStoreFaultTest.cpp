// Every car store operation that writes, under a disk that fails at each of the writes the
// operation makes (FaultPoints.h): it answers false with the disk's reason and nothing of it
// lands, or it answers true and all of it landed; what the store holds in memory is what a
// fresh start reads from the file.
#include "common/FaultPoints.h"
#include "common/MakeEntry.h"
#include "common/TempDataDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

CDate D(int y, int m, int d) {
    return CDate::FromYmd(y, m, d);
}

struct Operation {
    const char* name;
    std::function<bool(FaultyCar&)> run;
};

const Operation kOperations[] = {
    {"save a new entry",
     [](FaultyCar& car) {
         CLogEntry e = MakeEntry(D(2006, 3, 4), 2500, 30000, 4000, "Parking");
         return car.store->SaveEntry(e);
     }},
    {"save a changed entry",
     [](FaultyCar& car) {
         CLogEntry e;
         EXPECT_TRUE(car.store->ReadEntry(car.SecondEntry(), e));
         e.SetOdometer(500);
         e.SetCategory("Wash");
         return car.store->SaveEntry(e);
     }},
    {"delete an entry", [](FaultyCar& car) { return car.store->DeleteEntry(car.SecondEntry()); }},
    {"scale odometers", [](FaultyCar& car) { return car.store->Scale(ScaleField::Odometers, 1609, 3); }},
    {"scale costs", [](FaultyCar& car) { return car.store->Scale(ScaleField::Costs, 5, 1); }},
    {"scale fuel", [](FaultyCar& car) { return car.store->Scale(ScaleField::Fuel, 2, 0); }},
    {"rename a category in the entries",
     [](FaultyCar& car) { return car.store->RenameCategoryInEntries("fuel", "Petrol"); }},
    {"rename a category", [](FaultyCar& car) { return car.store->RenameCategory("fuel", "Petrol"); }},
    {"rename an unused category", [](FaultyCar& car) { return car.store->RenameCategory("Tolls", "Road"); }},
    {"remove a category", [](FaultyCar& car) { return car.store->RemoveCategory("Fuel"); }},
    {"remove an unused category", [](FaultyCar& car) { return car.store->RemoveCategory("Tolls"); }},
    {"add a recurring cost",
     [](FaultyCar& car) {
         auto cost = std::make_unique<CRecurringCost>();
         cost->SetCategory("Tax");
         return car.store->AddRecurringCost(std::move(cost));
     }},
    {"remove a recurring cost", [](FaultyCar& car) { return car.store->RemoveRecurringCost(0); }},
    {"add a reminder",
     [](FaultyCar& car) {
         auto reminder = std::make_unique<CReminder>();
         reminder->SetCategory("Tyres");
         return car.store->AddReminder(std::move(reminder));
     }},
    {"remove a reminder", [](FaultyCar& car) { return car.store->RemoveReminder(0); }},
    {"set the currency", [](FaultyCar& car) { return car.store->SetCurrency("CHF"); }},
    {"rename the car", [](FaultyCar& car) { return car.store->RenameCar("Golf GTI"); }},
    {"add a car", [](FaultyCar& car) { return car.store->AddCar("Passat"); }},
    {"delete the car", [](FaultyCar& car) { return car.store->DeleteCurrentCar(); }},
};

TEST(CarStoreFaults, AFailedWriteIsUndoneAndToldAndMemoryStaysTheFile) {
    FaultyDisk disk;
    for (const Operation& op : kOperations) {
        CheckEveryFaultPoint(disk,
                             {op.name, QStringLiteral("Golf"), [&op](FaultyCar& car, std::string* told) {
                                  const bool done = op.run(car);
                                  *told = car.store->LastError().toStdString();
                                  return done;
                              }});
    }
}

TEST(CarStoreFaults, ACarIsReadWholeOrNotOpenedAndNeverMadeTwice) {
    TempDataDir dir;
    {
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        ASSERT_TRUE(store.OpenCar("Golf"));
        CStoreTransaction transaction(records);
        // Long notes spread the car over many pages.
        for (uint32_t i = 0; i < 300; ++i) {
            CLogEntry e = MakeEntry(D(2006, 1, 1).AddDays(int(i)), 1000 + i, 0, 100, "Fuel",
                                    QString(200, QChar(u'a' + i % 26)));
            ASSERT_TRUE(store.SaveEntry(e));
        }
        ASSERT_TRUE(transaction.Commit());
        ASSERT_TRUE(store.CloseCar());
    }
    FaultyDisk disk;
    int reads = 0;
    {
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        disk.ResetCounts();
        ASSERT_TRUE(store.OpenExistingCar("Golf"));
        reads = disk.Reads();
    }
    ASSERT_GT(reads, 2);
    for (int at = 1; at <= reads; ++at) {
        {
            CRecordStore records(dir.StoreFile());
            if (!records.IsOpen())
                continue; // the read failed while the file was opened: refused as a whole
            CCarStore store(records);
            disk.FailReadAt(at);
            const bool opened = store.OpenCar("Golf");
            disk.Disarm();
            if (opened) {
                EXPECT_EQ(store.CurrentCarName(), "Golf") << at;
                EXPECT_EQ(store.EntryCount(), 300u) << "read " << at << " of " << reads;
            } else {
                EXPECT_FALSE(store.IsCarOpen()) << at;
                EXPECT_FALSE(store.LastError().isEmpty()) << at;
            }
        }
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        QStringList cars;
        for (QString n = store.FirstCarName(); !n.isEmpty(); n = store.NextCarName())
            cars << n;
        EXPECT_EQ(cars, QStringList{"Golf"}) << "read " << at << ": no second Golf";
    }
}

} // namespace
