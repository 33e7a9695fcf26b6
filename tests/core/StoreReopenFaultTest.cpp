// A commit whose sync fails, on a disk that then refuses every write and the file itself. The
// store cannot learn whether the transaction reached the file, so it must say so, naming both
// failures; stay closed, so that nothing later is reported as done; and leave a file that a
// fresh start reads whole, with the transaction in it entirely or not at all.
#include "RecordStoreFixture.h"
#include "common/CarOperations.h"
#include "common/FaultyCar.h"
#include "common/FaultyDisk.h"
#include "common/MakeEntry.h"
#include "common/StoreSnapshot.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// How the file is lost between the failed sync and the store's attempt to open it again.
struct Loss {
    const char* name;
    const char* reason; // what the store's message says of it
    std::function<void(FaultyDisk&)> arm;
};

const Loss kLosses[] = {
    // What a file system does after an I/O error when mounted with errors=remount-ro.
    {"the disk turned read-only", "read-only", [](FaultyDisk& disk) { disk.DenyWrites(true); }},
    {"the disk has gone", "unable to open", [](FaultyDisk& disk) { disk.RefuseOpens(true); }},
};

// What a fresh start on a sound disk shows of Golf.
StoreSnapshot FreshLook(FaultyCar& car, FaultyDisk& disk) {
    car.End();
    disk.Disarm();
    car.Open(QStringLiteral("Golf"));
    return TakeSnapshot(*car.store);
}

// Every call after the loss answers that it did nothing, with a reason, and crashes nowhere.
void ExpectEveryLaterCallToFail(FaultyCar& car, const std::string& where) {
    CCarStore& store = *car.store;
    const CeOid second = car.SecondEntry(); // from memory: the records were read before
    const struct {
        const char* name;
        std::function<bool()> call;
    } calls[] = {
        {"save an entry",
         [&] {
             CLogEntry e = MakeEntry(D(2006, 3, 9), 3000, 0, 700, "Wash");
             return store.SaveEntry(e);
         }},
        {"delete an entry", [&] { return store.DeleteEntry(second); }},
        {"save the header", [&] { return store.SaveHeader(); }},
        {"remove a category", [&] { return store.RemoveCategory("Tolls"); }},
        {"scale", [&] { return store.Scale(ScaleField::Costs, 5, 1); }},
        {"add a car", [&] { return store.AddCar("Passat"); }},
        {"open another car", [&] { return store.OpenCar("Polo"); }},
    };
    for (const auto& c : calls) {
        EXPECT_FALSE(c.call()) << where << ", later: " << c.name;
        EXPECT_FALSE(store.LastError().isEmpty()) << where << ", later: " << c.name;
    }
    EXPECT_FALSE(car.records->IsOpen()) << where;
    EXPECT_FALSE(car.records->FindFirstDatabase(0).IsValid()) << where;
    EXPECT_FALSE(car.records->BeginTransaction()) << where;
}

// Whether the log still holds earlier work when the file is lost decides what becomes of the
// transaction's frames: a log that was all copied into the file is removed as the store closes,
// frames and all; one that was not is read back, and the transaction with it, at the next start.
enum class Log { Copied, HoldsWork };

void Start(FaultyCar& car, Log log) {
    if (log == Log::HoldsWork) {
        EXPECT_TRUE(car.store->SaveHeader());
    }
}

struct Outcomes {
    StoreSnapshot before;
    StoreSnapshot after; // of a run on a sound disk
};

// The operation with the disk full from the step-th write on and the file lost as well. Empty
// when that write did not lead to the lost file; else whether a fresh start found the
// transaction in the file.
std::optional<bool> LoseTheFileAt(FaultyDisk& disk, const CarOperation& op, Log log, const Loss& loss,
                                  int step, const Outcomes& known, const std::string& where) {
    FaultyCar car;
    Start(car, log);
    disk.FailWritesFrom(step, FaultyDisk::Fault::Full);
    loss.arm(disk);
    const bool done = op.run(car);
    const QString told = car.store->LastError();
    // Only a sync of the commit leads here; the other writes fail as on any full disk
    // (CarStoreFaultTest).
    if (!told.contains("cannot be opened again")) {
        disk.Disarm();
        return std::nullopt;
    }
    EXPECT_FALSE(done) << where;
    for (const char* part : {"disk I/O error", loss.reason, "whether the change was stored"})
        EXPECT_TRUE(told.contains(part)) << where << ": " << told.toStdString();
    ExpectEveryLaterCallToFail(car, where);

    const StoreSnapshot fresh = FreshLook(car, disk);
    // Landed, it lacks at most the placeholders of categories it left unused: the store that
    // would have written them as the car closed was gone.
    const bool landed = WithoutPlaceholders(fresh) == WithoutPlaceholders(known.after);
    EXPECT_TRUE(fresh == known.before || landed) << where << ": " << fresh;
    EXPECT_EQ(RawQuery(car.dir.StoreFile(), "PRAGMA integrity_check"), "ok") << where;
    // And the program works again.
    CLogEntry e = MakeEntry(D(2006, 4, 1), 9000, 0, 1200, "Wash");
    EXPECT_TRUE(car.store->SaveEntry(e)) << where << ": " << car.store->LastError().toStdString();
    const StoreSnapshot saved = TakeSnapshot(*car.store);
    car.Reopen();
    EXPECT_EQ(TakeSnapshot(*car.store), saved) << where;
    return landed;
}

TEST(StoreReopenFaults, ACommitThatCannotBeCheckedSaysSoAndLeavesTheFileWhole) {
    FaultyDisk disk;
    int outcomes[2] = {0, 0}; // fresh starts that found the transaction missing, and whole
    // A save, a delete, and several records in one transaction of the caller's.
    for (const CarOperation& op :
         CarOperations({"save a new entry", "delete an entry", "rename a category in the entries"})) {
        for (const Log log : {Log::Copied, Log::HoldsWork}) {
            const std::string run = std::string(op.name) + (log == Log::Copied ? "" : ", log holds work");
            Outcomes known;
            int steps = 0;
            {
                FaultyCar car;
                known.before = TakeSnapshot(*car.store);
                Start(car, log);
                disk.ResetCounts();
                ASSERT_TRUE(op.run(car)) << run << ": " << car.store->LastError().toStdString();
                steps = disk.Writes();
                known.after = FreshLook(car, disk);
                ASSERT_NE(known.after, known.before) << run << ": the operation changed nothing";
            }
            for (const Loss& loss : kLosses) {
                int reached = 0;
                for (int step = 1; step <= steps; ++step) {
                    const std::string where = run + ", " + loss.name + ", write " + std::to_string(step) +
                                              " of " + std::to_string(steps);
                    if (const auto landed = LoseTheFileAt(disk, op, log, loss, step, known, where)) {
                        ++reached;
                        ++outcomes[*landed ? 1 : 0];
                    }
                }
                EXPECT_GT(reached, 0) << run << ", " << loss.name << ": no write led to a lost file";
            }
        }
    }
    // Both ends are met somewhere in the table, or it proves less than it claims.
    EXPECT_GT(outcomes[0], 0) << "no fresh start found the transaction missing";
    EXPECT_GT(outcomes[1], 0) << "no fresh start found the transaction whole";
}

} // namespace
