// Every import under a disk that fails at each of the writes the import makes: the import
// answers false, the user is told why with the error icon, nothing of the file is kept (a car
// made for it goes with it, a car it replaced comes back), and what the store holds in memory
// is what a fresh start reads from the file.
#include "common/FaultyCar.h"
#include "common/FaultyDisk.h"
#include "common/MakeEntry.h"
#include "common/StoreSnapshot.h"
#include "exchange/CarExchange.h"
#include "exchange/ItemCsv.h"

#include "ScriptedPrompt.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The files the imports read, exported from a car of their own: entries of a category the
// target car does not have, a recurring cost and a reminder.
class ImportFiles {
public:
    ImportFiles() {
        CRecordStore records(m_dir.filePath(QStringLiteral("source.sqlite3")));
        CCarStore store(records);
        EXPECT_TRUE(store.OpenCar(QStringLiteral("Corsa")));
        for (int day = 1; day <= 3; ++day) {
            CLogEntry e = MakeEntry(CDate::FromYmd(2007, 5, day), 5000 + uint32_t(day) * 400, 38000, 4500,
                                    QStringLiteral("Wash"), QStringLiteral("note %1").arg(day));
            EXPECT_TRUE(store.SaveEntry(e));
        }
        auto cost = std::make_unique<CRecurringCost>();
        cost->SetTitle(QStringLiteral("Garage"));
        cost->SetCategory(QStringLiteral("Rent"));
        cost->SetStartDate(CDate::FromYmd(2007, 1, 1));
        cost->SetEndDate(CDate::FromYmd(2008, 1, 1));
        cost->SetInterval(1);
        cost->SetAmount(9000);
        EXPECT_TRUE(store.AddRecurringCost(std::move(cost)));
        auto reminder = std::make_unique<CReminder>();
        reminder->SetTitle(QStringLiteral("Tyres"));
        reminder->SetDueDate(CDate::FromYmd(2008, 4, 1));
        EXPECT_TRUE(store.AddReminder(std::move(reminder)));
        for (const char* name : {"Corsa.csv", "Corsa.pdb"})
            EXPECT_TRUE(ExportFile(store, Path(name)));
        EXPECT_TRUE(ExportRecurringCosts(store, Path("costs.csv")));
        EXPECT_TRUE(ExportReminders(store, Path("reminders.csv")));
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

struct Import {
    const char* name;
    const char* car; // the car open when the import starts
    std::function<bool(FaultyCar&, const ImportFiles&, CPrompt&)> run;
};

const Import kImports[] = {
    {"log CSV into the current car", "Golf",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportFile(*car.store, files.Path("Corsa.csv"), prompt, nullptr);
     }},
    {"log CSV into a new car", "Golf",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportFile(*car.store, files.Path("Corsa.csv"), prompt, nullptr, true);
     }},
    {"log CSV into an empty car", "Polo",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportFile(*car.store, files.Path("Corsa.csv"), prompt, nullptr);
     }},
    {"Palm file beside a car with entries", "Golf",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportFile(*car.store, files.Path("Corsa.pdb"), prompt, nullptr);
     }},
    {"Palm file in place of an empty car", "Polo",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportFile(*car.store, files.Path("Corsa.pdb"), prompt, nullptr);
     }},
    {"recurring costs CSV", "Golf",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportRecurringCosts(*car.store, files.Path("costs.csv"), prompt);
     }},
    {"reminders CSV", "Golf",
     [](FaultyCar& car, const ImportFiles& files, CPrompt& prompt) {
         return ImportReminders(*car.store, files.Path("reminders.csv"), prompt);
     }},
};

bool ToldWithErrorIcon(const ScriptedPrompt& prompt) {
    for (const ScriptedPrompt::Question& q : prompt.asked)
        if (q.icon == CPrompt::Icon::Error && !q.text.isEmpty())
            return true;
    return false;
}

TEST(ImportFaults, EveryFailedWriteUndoesTheWholeImportAndSaysWhy) {
    const ImportFiles files;
    FaultyDisk disk;
    for (const Import& import : kImports) {
        int steps = 0;
        {
            FaultyCar car;
            car.Reopen(QString::fromLatin1(import.car));
            const StoreSnapshot before = TakeSnapshot(*car.store);
            ScriptedPrompt prompt({CPrompt::Answer::No}); // "No": into the car that is open
            disk.ResetCounts();
            ASSERT_TRUE(import.run(car, files, prompt)) << import.name;
            steps = disk.Writes();
            ASSERT_NE(TakeSnapshot(*car.store), before) << import.name << ": the import changed nothing";
        }
        ASSERT_GT(steps, 0) << import.name;
        for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
            for (int step = 1; step <= steps; ++step) {
                const std::string where = std::string(import.name) + ", write " + std::to_string(step) +
                                          " of " + std::to_string(steps) +
                                          (fault == FaultyDisk::Fault::Full ? ", disk full" : ", I/O error");
                FaultyCar car;
                car.Reopen(QString::fromLatin1(import.car));
                const StoreSnapshot before = TakeSnapshot(*car.store);
                ScriptedPrompt prompt({CPrompt::Answer::No});
                disk.FailWritesFrom(step, fault);
                const bool done = import.run(car, files, prompt);
                disk.Disarm();
                EXPECT_FALSE(done) << where;
                EXPECT_TRUE(ToldWithErrorIcon(prompt)) << where;
                EXPECT_EQ(TakeSnapshot(*car.store), before) << where << ": memory";
                car.Reopen(QString::fromLatin1(import.car));
                EXPECT_EQ(TakeSnapshot(*car.store), before) << where << ": file";
            }
        }
    }
}

} // namespace
