// Every car store operation that writes, under a disk that fails at each of the writes the
// operation makes: the operation answers false with a reason, nothing of it lands, and what
// the store holds in memory is what a fresh start reads from the file.
#include "common/FaultyDisk.h"
#include "common/MakeEntry.h"
#include "common/TempDataDir.h"
#include "core/CarStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

CDate D(int y, int m, int d) {
    return CDate::FromYmd(y, m, d);
}

// What a car store shows of its data: every record of the open car (placeholders too), the
// header, the category list and the cars.
struct Snapshot {
    QStringList cars;
    QString openCar;
    QString currency;
    int costs = 0;
    int reminders = 0;
    QStringList categories;
    QStringList records;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "cars " << s.cars.join(',').toStdString() << " open " << s.openCar.toStdString() << " "
               << s.currency.toStdString() << " costs " << s.costs << " reminders " << s.reminders
               << " categories " << s.categories.join(',').toStdString() << " records "
               << s.records.join(" | ").toStdString();
}

Snapshot Take(CCarStore& store) {
    Snapshot s;
    for (QString n = store.FirstCarName(); !n.isEmpty(); n = store.NextCarName())
        s.cars << n;
    s.openCar = store.CurrentCarName();
    s.currency = store.Currency();
    s.costs = store.RecurringCostCount();
    s.reminders = store.ReminderCount();
    s.categories = store.Categories().Names();
    CLogEntry e;
    for (bool more = store.FirstEntry(e, QString(), true); more; more = store.NextEntry(e, QString(), true))
        s.records << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(e.RecordId())
                         .arg(e.Date().DateKey())
                         .arg(e.Odometer())
                         .arg(e.Cost())
                         .arg(e.Fuel())
                         .arg(e.Category());
    return s;
}

// A car "Golf" with entries of two categories, a recurring cost and a reminder, written and
// read back, so memory and file agree before the operation.
class FaultyCar {
public:
    FaultyCar() {
        records = std::make_unique<CRecordStore>(dir.StoreFile());
        store = std::make_unique<CCarStore>(*records);
        EXPECT_TRUE(store->OpenCar("Golf"));
        for (const auto& [day, odometer, category] :
             {std::tuple{1, 1000u, "Fuel"}, {2, 1500u, "Maintenance"}, {3, 2000u, "Fuel"}}) {
            CLogEntry e = MakeEntry(D(2006, 3, day), odometer, 40000, 5000, category);
            EXPECT_TRUE(store->SaveEntry(e));
        }
        auto cost = std::make_unique<CRecurringCost>();
        cost->SetCategory("Insurance");
        EXPECT_TRUE(store->AddRecurringCost(std::move(cost)));
        EXPECT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
        EXPECT_TRUE(store->AddCategory("Tolls"));
        EXPECT_TRUE(store->AddCar("Polo"));
        Reopen();
    }
    void Reopen() {
        if (store) {
            EXPECT_TRUE(store->CloseCar());
        }
        store.reset();
        records = std::make_unique<CRecordStore>(dir.StoreFile());
        store = std::make_unique<CCarStore>(*records);
        EXPECT_TRUE(store->OpenExistingCar("Golf"));
    }
    CeOid SecondEntry() {
        CLogEntry e;
        EXPECT_TRUE(store->FirstEntry(e));
        EXPECT_TRUE(store->NextEntry(e));
        return e.RecordId();
    }

    TempDataDir dir;
    std::unique_ptr<CRecordStore> records;
    std::unique_ptr<CCarStore> store;
};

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
    {"rename a category",
     [](FaultyCar& car) { return car.store->RenameCategoryInEntries("fuel", "Petrol"); }},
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

TEST(CarStoreFaults, EveryFailedWriteIsUndoneReportedAndLeavesMemoryAsTheFile) {
    FaultyDisk disk;
    for (const Operation& op : kOperations) {
        int steps = 0;
        {
            FaultyCar car;
            disk.ResetCounts();
            ASSERT_TRUE(op.run(car)) << op.name;
            steps = disk.Writes();
        }
        ASSERT_GT(steps, 0) << op.name;
        for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
            for (int step = 1; step <= steps; ++step) {
                const std::string where = std::string(op.name) + ", write " + std::to_string(step) + " of " +
                                          std::to_string(steps) +
                                          (fault == FaultyDisk::Fault::Full ? ", disk full" : ", I/O error");
                FaultyCar car;
                const Snapshot before = Take(*car.store);
                disk.FailWritesFrom(step, fault);
                const bool done = op.run(car);
                disk.Disarm();
                EXPECT_FALSE(done) << where;
                EXPECT_FALSE(car.store->LastError().isEmpty()) << where;
                EXPECT_EQ(Take(*car.store), before) << where << ": memory";
                car.Reopen();
                EXPECT_EQ(Take(*car.store), before) << where << ": file";
            }
        }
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
