#include "common/FaultPoints.h"

#include "common/StoreSnapshot.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    StoreSnapshot memory;
    StoreSnapshot file;
};

// What memory shows; then the run ends, on a disk that may still be failing (a log that the
// store closes is read back at the next start), and a fresh start on a sound disk shows the
// file with the same car open.
Outcome Look(FaultyCar& car, FaultyDisk& disk) {
    Outcome o;
    o.memory = TakeSnapshot(*car.store);
    car.End();
    disk.Disarm();
    car.Open(o.memory.openCar);
    o.file = TakeSnapshot(*car.store);
    return o;
}

// A running program's log holds work not yet copied into the file, so a store that closes on
// a failing disk cannot empty it: what else the log holds is read back at the next start.
void FillTheLog(FaultyCar& car) {
    EXPECT_TRUE(car.store->SaveHeader());
}

} // namespace

void CheckEveryFaultPoint(FaultyDisk& disk, const FaultCase& c) {
    Outcome before;
    Outcome after;
    int steps = 0;
    {
        FaultyCar car;
        car.Reopen(c.car);
        before = Look(car, disk);
        std::string told;
        FillTheLog(car);
        disk.ResetCounts();
        ASSERT_TRUE(c.run(car, &told)) << c.name << ": " << told;
        steps = disk.Writes();
        after = Look(car, disk);
        ASSERT_NE(after.file, before.file) << c.name << ": the operation changed nothing";
    }
    ASSERT_GT(steps, 0) << c.name;
    for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
        int failed = 0;
        const auto next = [&](int step) {
            return step == 1 || step >= steps - 3 ? step + 1 : std::min(step + c.every, steps - 3);
        };
        for (int step = 1; step <= steps; step = next(step)) {
            const std::string where = c.name + ", write " + std::to_string(step) + " of " +
                                      std::to_string(steps) +
                                      (fault == FaultyDisk::Fault::Full ? ", disk full" : ", I/O error");
            FaultyCar car;
            car.Reopen(c.car);
            std::string told;
            FillTheLog(car);
            disk.FailWritesFrom(step, fault);
            const bool done = c.run(car, &told);
            const Outcome now = Look(car, disk);
            if (done) {
                EXPECT_EQ(now.memory, after.memory) << where << ": done, memory";
                // The disk may still refuse the placeholders of unused categories as the run ends;
                // what the operation did is in the file.
                EXPECT_EQ(WithoutPlaceholders(now.file), WithoutPlaceholders(after.file))
                    << where << ": done, file";
            } else {
                ++failed;
                const bool toldWhy =
                    told.find("disk I/O error") != std::string::npos ||
                    (fault == FaultyDisk::Fault::Full && told.find("disk is full") != std::string::npos);
                EXPECT_TRUE(toldWhy) << where << ": told \"" << told << "\"";
                EXPECT_EQ(now.memory, before.memory) << where << ": memory";
                EXPECT_EQ(now.file, before.file) << where << ": file";
            }
        }
        EXPECT_GT(failed, 0) << c.name << ": no write failed it";
    }
}
