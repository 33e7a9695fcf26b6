// What every import of another program's export shares: recognition from the content,
// re-imports that add nothing, one transaction for a failing store, and refusals.
#include "ForeignFixture.h"

#include "common/FaultyDisk.h"
#include "exchange/foreign/CarExchange.h"
#include "exchange/CsvFile.h"
#include "exchange/foreign/ForeignFile.h"

namespace {

// Imports small exports of other programs into a store and checks the cars, entries, units and
// messages that result. Most tests share these bytes, which hold two refuels of one vehicle and
// one of another, and go through the helper of ForeignFixture, which writes the file, runs the
// import and keeps its report. Tests that need a fresh store for each run, or settings of their
// own, build the CForeignImport themselves. The store starts with the empty car "My Car", so a
// refused import must leave exactly that behind.
const QByteArray kFuelups =
    "car_name,model,km/"
    "l,odometer,km,litres,price,city_percentage,fuelup_date,date_added,tags,notes,missed_fuelup,"
    "partial_fuelup,latitude,longitude,brand\n"
    "\"Golf\",\"\",0,48811.0,600.0,39.500,1.799,0,2024-03-18,,\"\",\"\",0,0,,,\"\"\n"
    "\"Golf\",\"\",0,48211.0,0,20.000,1.759,0,2024-03-04,,\"\",\"\",0,0,,,\"\"\n"
    "\"Polo\",\"\",0,10500.5,0,35.712,1.659,0,2024-02-01,,\"\",\"\",0,0,,,\"\"\n";

class ForeignImportTest : public ForeignFixture {};

TEST_F(ForeignImportTest, TheFormatIsRecognisedFromTheContent) {
    struct Case {
        QByteArray start;
        ForeignFormat format;
    };
    // Only the start of a file is given, with no name, so the decision rests on the header. Fuelly
    // and Spritmonitor each appear with two headers, one for refuels and one for other costs, and
    // the blanks after the commas must not matter. A data row without a header is not enough to
    // tell a program by.
    const Case cases[] = {
        {"\xEF\xBB\xBF\"## Vehicle\"\n\"Name\"", ForeignFormat::Fuelio},
        {"car_name, model, mpg,  odometer, miles, gallons, price, city_percentage, fuelup_date",
         ForeignFormat::Fuelly},
        {"car_name,model,odometer,price,service_date,date_added", ForeignFormat::Fuelly},
        {"Date;Odometer;Trip;Quantity;Total price;Currency;Type", ForeignFormat::Spritmonitor},
        {"Date;Odometer;Cost type;Total price;Currency;Note;Repetition", ForeignFormat::Spritmonitor},
        {"Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull", ForeignFormat::LubeLogger},
        {"Date,Description,Cost,Notes,Tags", ForeignFormat::LubeLogger},
        {"\"Date\",\"Mileage (km)\",\"Cost (EUR)\",\"Fuel (l)\"", ForeignFormat::Unknown}, // our own log file
        {"\"3/1/2006\",\"12,345.6\",\"59.90\"", ForeignFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        EXPECT_EQ(CForeignFile::Recognise(c.start), c.format);
    }
}

TEST_F(ForeignImportTest, ReimportingAddsNothing) {
    ASSERT_EQ(Import(QStringLiteral("fuelups.csv"), kFuelups), ForeignImportResult::Imported);
    // EntriesOf also makes Golf the current car, so the second import starts from another car than
    // the first and must still find the same vehicles.
    const auto golf = EntriesOf(QStringLiteral("Golf"));
    ASSERT_EQ(Import(QStringLiteral("fuelups.csv"), kFuelups), ForeignImportResult::Imported);
    EXPECT_EQ(report.refuels, 0);
    // All three refuels of the file, two of Golf and one of Polo, are found again; report holds
    // the figures of the latest import only.
    EXPECT_EQ(report.duplicates, 3);
    EXPECT_EQ(EntriesOf(QStringLiteral("Golf")), golf);
    EXPECT_EQ(EntriesOf(QStringLiteral("Polo")).size(), 1u);
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "Golf", "Polo"}));
}

// A first run without faults counts the disk writes of an import, then the import is repeated once
// for each of them with the fault set at that write. Whatever the step, the store must end up with
// everything or with nothing.
TEST_F(ForeignImportTest, EveryFailingWriteLeavesNothing) {
    WriteFile(QStringLiteral("fuelups.csv"), kFuelups);
    FaultyDisk disk;
    int steps = 0;
    QStringList cleanCars;
    QString cleanCar;
    uint32_t cleanEntries = 0;
    {
        TempStore fresh; // a store of its own for each run
        ASSERT_TRUE(fresh.store->OpenCar(QStringLiteral("My Car")));
        // Creating the store and the car writes to the disk as well; resetting afterwards leaves
        // only the import's own writes in the count.
        disk.ResetCounts();
        CForeignImport import(*fresh.store, prompt, ForeignImportSettings{});
        ASSERT_EQ(import.Import(Path(QStringLiteral("fuelups.csv"))), ForeignImportResult::Imported);
        steps = disk.Writes();
        // What a complete import looks like, for the runs below that end as imported in spite of
        // the fault.
        cleanCars = fresh.CarNames();
        cleanCar = fresh.store->CurrentCarName();
        cleanEntries = fresh.store->EntryCount();
    }
    ASSERT_GT(steps, 0);
    int failed = 0;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("write " + std::to_string(step) + " of " + std::to_string(steps));
        TempStore fresh;
        ASSERT_TRUE(fresh.store->OpenCar(QStringLiteral("My Car")));
        // A prompt for each run, so that the last message looked at below belongs to this run.
        ScriptedPrompt told;
        // Armed only after the store and its car exist, so step 1 is the first write of the
        // import, matching the count taken above.
        disk.FailWritesFrom(step);
        CForeignImport import(*fresh.store, told, ForeignImportSettings{});
        const ForeignImportResult result = import.Import(Path(QStringLiteral("fuelups.csv")));
        // The fault is lifted before the checks, which read the store and reopen it.
        disk.Disarm();
        if (result == ForeignImportResult::Imported) {
            // Only the commit's sync failed, and the log held all of it: stored after all, as
            // the next start would find it.
            EXPECT_EQ(fresh.CarNames(), cleanCars);
            EXPECT_EQ(fresh.store->CurrentCarName(), cleanCar);
            EXPECT_EQ(fresh.store->EntryCount(), cleanEntries);
            continue;
        }
        ++failed;
        EXPECT_EQ(result, ForeignImportResult::Failed);
        // The lines below take the last message, which does not exist if nothing was asked.
        ASSERT_FALSE(told.asked.empty());
        EXPECT_TRUE(told.asked.back().text.startsWith(QStringLiteral("The data cannot be stored: ")))
            << told.asked.back().text.toStdString();
        EXPECT_TRUE(told.asked.back().text.endsWith(QStringLiteral("\nNothing was imported.")));
        EXPECT_EQ(fresh.store->CurrentCarName(), QStringLiteral("My Car"));
        EXPECT_EQ(fresh.CarNames(), QStringList{"My Car"});
        EXPECT_EQ(fresh.store->EntryCount(), 0u);
        // Up to here the checks could be answered from memory; reopening shows what really reached
        // the disk.
        fresh.Reopen();
        EXPECT_EQ(fresh.store->Categories().Count(), 2) << "the defaults only, no name of the file";
    }
    // If every run had ended as imported, the checks for a failed import would never have been
    // reached.
    EXPECT_GT(failed, 0);
}

TEST_F(ForeignImportTest, MilesWithLitresAndKilometresWithGallonsAreUnitsToo) {
    using A = CPrompt::Answer;
    // Builds a Fuelio file with the given unit codes. In the cases below distance "0" stands for
    // kilometres and "1" for miles, fuel "0" for litres and "2" for imperial gallons.
    const auto fuelio = [](const char* distance, const char* fuel) {
        return QByteArray(
                   "\"## Vehicle\"\n\"Name\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\"\n\"Van\",\"") +
               distance + "\",\"" + fuel +
               "\",\"2\"\n\"## Log\"\n\"Data\",\"Odo (x)\",\"Fuel (x)\",\"Full\",\"Price (optional)\"\n"
               "\"2024-03-04 17:05\",\"1000.0\",\"40.00\",\"1\",\"70.00\"\n";
    };
    // This header names neither the distance nor the fuel unit, so the import has to ask for them.
    const QByteArray lubeLogger =
        "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags\n"
        "2024-03-04,1000,40,70.00,0,True,False,,\n";
    struct Case {
        const char* what;
        QString file;
        QByteArray bytes;
        // In the order of the questions: kilometres, litres and, only if it is not litres,
        // imperial gallons. Yes, No, Yes therefore means kilometres and imperial gallons, while
        // No, Yes ends after two questions with miles and litres.
        std::deque<A> answers; // for a file that does not say its units
        bool km;
        bool litres;
        // Odometer in tenths of a kilometre, fuel in thousandths of a litre. 1000 miles become
        // 1609.0 km, stored as 16090; 40 gallons become 151.400 litres at 3.785 each, or 181.840
        // at 4.546 for the imperial ones.
        uint32_t odometer; // in a kilometre and litre car
        uint32_t fuel;
    };
    const Case cases[] = {
        {"Fuelly, UK mpg over miles and litres",
         QStringLiteral("Van.csv"),
         "car_name,odometer,miles,litres,price,fuelup_date,mpg "
         "(uk)\n\"Van\",1000.0,0,40.000,1.750,2024-03-04,0\n",
         {},
         false,
         true,
         16090,
         40000},
        {"Fuelly, kilometres and gallons",
         QStringLiteral("Van.csv"),
         "car_name,odometer,km,gallons,price,fuelup_date,km/l\n\"Van\",1000.0,0,40.000,1.750,2024-03-04,0\n",
         {},
         true,
         false,
         10000,
         151400},
        {"Fuelio, miles and litres",
         QStringLiteral("vehicle-1-sync.csv"),
         fuelio("1", "0"),
         {},
         false,
         true,
         16090,
         40000},
        {"Fuelio, kilometres and imperial gallons",
         QStringLiteral("vehicle-1-sync.csv"),
         fuelio("0", "2"),
         {},
         true,
         false,
         10000,
         181840},
        {"asked: kilometres and imperial gallons",
         QStringLiteral("Van.csv"),
         lubeLogger,
         {A::Yes, A::No, A::Yes},
         true,
         false,
         10000,
         181840},
        {"asked: miles and litres",
         QStringLiteral("Van.csv"),
         lubeLogger,
         {A::No, A::Yes},
         false,
         true,
         16090,
         40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempStore fresh;
        ASSERT_TRUE(fresh.store->OpenCar(QStringLiteral("My Car")));
        const bool metric = true;
        // The current car is set to kilometres and litres, so the second import below has to
        // convert, while the first gives the new car the units of the file.
        ASSERT_TRUE(fresh.store->SetUnits(&metric, &metric, nullptr));
        WriteFile(c.file, c.bytes);
        ForeignImportSettings settings;
        settings.target = ForeignTarget::OwnCar;
        ScriptedPrompt answers(c.answers);
        ASSERT_EQ(CForeignImport(*fresh.store, answers, settings).Import(Path(c.file)),
                  ForeignImportResult::Imported);
        // The name comes from the content where there is one; the file that is asked about holds
        // no name and gets it from Van.csv.
        ASSERT_EQ(fresh.store->CurrentCarName(), QStringLiteral("Van"));
        // Preset to the opposite of what is expected, so the checks fail if GetUnits leaves them
        // alone.
        bool km = !c.km, litres = !c.litres;
        fresh.store->GetUnits(&km, &litres, nullptr);
        EXPECT_EQ(km, c.km);
        EXPECT_EQ(litres, c.litres);

        // The first import left Van as the current car, and the next one goes into whichever car
        // is open.
        ASSERT_TRUE(fresh.store->OpenCar(QStringLiteral("My Car")));
        settings.target = ForeignTarget::Current;
        // The questions come again on the second import, so it needs a full set of answers of its
        // own.
        ScriptedPrompt again(c.answers);
        ASSERT_EQ(CForeignImport(*fresh.store, again, settings).Import(Path(c.file)),
                  ForeignImportResult::Imported);
        CLogEntry entry;
        // My Car was empty until now, so its first entry is the imported one.
        ASSERT_TRUE(fresh.store->FirstEntry(entry));
        EXPECT_EQ(entry.Odometer(), c.odometer);
        EXPECT_EQ(entry.Fuel(), c.fuel);
    }
}

TEST_F(ForeignImportTest, AnyRefusedLineImportsNothingWhenAskedTo) {
    ForeignImportSettings settings;
    settings.refuseOnInvalid = true;
    EXPECT_EQ(Import(QStringLiteral("fuelups.csv"), kFuelups + "\"Golf\",\"\",0,x\n", settings),
              ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("The file %1 has lines that cannot be read; nothing was imported.\n"
                             "Line 5: the line has 4 fields and no column \"price\"")
                  .arg(Path(QStringLiteral("fuelups.csv"))));
    EXPECT_EQ(CarNames(), QStringList{"My Car"});
}

TEST_F(ForeignImportTest, SeveralVehiclesNeverGoIntoTheCurrentCar) {
    // The two vehicles are Golf and Polo; the count in the message is of vehicles, not of the
    // three rows.
    EXPECT_EQ(Import(QStringLiteral("fuelups.csv"), kFuelups, Into(ForeignTarget::Current)),
              ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("The file %1 holds 2 vehicles: each goes into a car of its own, none "
                             "into the current car.")
                  .arg(Path(QStringLiteral("fuelups.csv"))));
}

TEST_F(ForeignImportTest, TheProgramsImportTellsOtherExportsFromItsOwnFiles) {
    WriteFile(QStringLiteral("fuelups.csv"), kFuelups);
    ScriptedPrompt answers;
    // ImportFile is the program's general entry point and is given no format; that the export is
    // recognised shows in the report it prompts with.
    ASSERT_TRUE(ImportFile(*store, Path(QStringLiteral("fuelups.csv")), answers, nullptr));
    ASSERT_EQ(answers.asked.size(), 1u); // the report
    EXPECT_EQ(answers.asked[0].icon, CPrompt::Icon::Information);
    EXPECT_TRUE(
        answers.asked[0].text.startsWith(QStringLiteral("Imported from Fuelly into \"Golf\", \"Polo\".")));
    // A file that cannot be opened counts as not foreign, rather than as an error.
    EXPECT_FALSE(IsForeignFile(Path(QStringLiteral("missing.csv"))));
    EXPECT_TRUE(IsForeignFile(Path(QStringLiteral("fuelups.csv"))));
}

TEST_F(ForeignImportTest, AHugeFileIsRefusedBeforeItIsRead) {
    // A sparse file: as large as the limit allows and one byte more, without using the disk.
    QFile huge(Path(QStringLiteral("huge.csv")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over is the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(CCsvFile::kMaxFileBytes + 1));
    huge.close();
    CForeignImport import(*store, prompt, ForeignImportSettings{});
    EXPECT_EQ(import.Import(Path(QStringLiteral("huge.csv"))), ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Could not read the file %1: it is larger than any file of its kind can be.")
                  .arg(Path(QStringLiteral("huge.csv"))));
}

TEST_F(ForeignImportTest, AFileOfNoKnownProgramIsRefused) {
    // Well-formed CSV, so it is the unknown header that leads to the refusal, and the message
    // lists each format that was tried.
    EXPECT_EQ(Import(QStringLiteral("x.csv"), "a,b,c\n1,2,3\n"), ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Could not read the file %1: it is in none of the formats read "
                             "(tried: Gravelynth CSV, Fuelly, Fuelio, LubeLogger, Spritmonitor).")
                  .arg(Path(QStringLiteral("x.csv"))));
}

} // namespace
