// Every car store operation that writes, under a disk that fails at each of the writes the
// operation makes (FaultPoints.h): it answers false with the disk's reason and nothing of it
// lands, or it answers true and all of it landed; what the store holds in memory is what a
// fresh start reads from the file.
#include "common/CarOperations.h"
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

TEST(CarStoreFaults, AFailedWriteIsUndoneAndToldAndMemoryStaysTheFile) {
    FaultyDisk disk;
    for (const CarOperation& op : CarOperations()) {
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
