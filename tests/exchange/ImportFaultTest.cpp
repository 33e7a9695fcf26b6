// Every import under a disk that fails at each of the writes the import makes (FaultPoints.h):
// the import answers false, the user is told the disk's reason with the error icon, and nothing
// of the file is kept (a car made for it goes with it, a car it replaced comes back); or it
// answers true and all of the file landed. What the store holds in memory is what a fresh start
// reads from the file.
#include "common/FaultPoints.h"
#include "common/MakeEntry.h"
#include "exchange/foreign/CarExchange.h"
#include "items/ItemCsv.h"

#include "common/ScriptedPrompt.h"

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
        // Enough entries for the store to leave its read-order index out until the commit.
        EXPECT_TRUE(store.OpenCar(QStringLiteral("Big")));
        CStoreTransaction transaction(records);
        for (uint32_t i = 0; i < 5000; ++i) {
            CLogEntry e = MakeEntry(CDate::FromYmd(1990, 1, 1).AddDays(int(i / 3)), 1000 + i * 10, 30000,
                                    4000, i % 9 ? QStringLiteral("Fuel") : QStringLiteral("Wash"));
            EXPECT_TRUE(store.SaveEntry(e));
        }
        EXPECT_TRUE(transaction.Commit());
        EXPECT_TRUE(ExportFile(store, Path("Big.csv")));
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

// The error messages the user was told, one after the other.
std::string Errors(const ScriptedPrompt& prompt) {
    std::string errors;
    for (const ScriptedPrompt::Question& q : prompt.asked)
        if (q.icon == CPrompt::Icon::Error)
            errors += q.text.toStdString() + "\n";
    return errors;
}

// A large file goes into an empty car in one transaction that builds the store's read-order
// index as it commits: a write failing anywhere in it leaves the store as it was.
TEST(ImportFaults, AFailedWriteUndoesALargeImportAndSaysWhy) {
    const ImportFiles files;
    FaultyDisk disk;
    for (const bool newCar : {false, true}) {
        FaultCase c{newCar ? "large log CSV into a new car" : "large log CSV into an empty car",
                    QStringLiteral("Polo"), [&](FaultyCar& car, std::string* told) {
                        ScriptedPrompt prompt({CPrompt::Answer::No});
                        const bool done =
                            ImportFile(*car.store, files.Path("Big.csv"), prompt, nullptr, newCar);
                        *told = Errors(prompt);
                        return done;
                    }};
        c.every = 40;
        CheckEveryFaultPoint(disk, c);
    }
}

TEST(ImportFaults, AFailedWriteUndoesTheWholeImportAndSaysWhy) {
    const ImportFiles files;
    FaultyDisk disk;
    for (const Import& import : kImports) {
        CheckEveryFaultPoint(
            disk, {import.name, QString::fromLatin1(import.car), [&](FaultyCar& car, std::string* told) {
                       ScriptedPrompt prompt({CPrompt::Answer::No}); // "No": into the open car
                       const bool done = import.run(car, files, prompt);
                       *told = Errors(prompt);
                       return done;
                   }});
    }
}

} // namespace
