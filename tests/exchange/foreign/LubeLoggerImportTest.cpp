// LubeLogger's CSV exports: the locale of the file (German and US), currency texts, record
// types, the units question, and a table of damaged lines.
#include "ForeignFixture.h"

#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/LubeLoggerImport.h"

#include <QBuffer>

namespace {

// The comma separates the fields and also marks the decimals, hence the quotes around numbers such
// as "39,5". The file names neither the car nor its units.
const QByteArray kGermanFuel =
    "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags,extrafield_Station\n"
    "18.03.2024,48811,\"39,5\",\"71,06\",\"6,58\",True,False,\"\",,Aral\n"
    "04.03.2024,48211,\"41,37\",\"72,35\",\"6,8\",False,False,Urlaub,urlaub autobahn,\n";

// Here the comma groups thousands: $1,004.50 is 100450 in hundredths.
const QByteArray kUsRepairs = "Date,Description,Cost,Notes,Odometer,Tags\n"
                              "3/4/2024,Brake pads,$164.95,\"Front, both sides\",48211,brakes\n"
                              "2/13/2024,Wiper,\"$1,004.50\",,47000,\n";

class LubeLoggerImportTest : public ForeignFixture {};

TEST_F(LubeLoggerImportTest, AGermanFuelFileIsReadInItsOwnLocale) {
    // No column names the car, so it is called after Golf.csv; the units come from the settings.
    ASSERT_EQ(
        Import(QStringLiteral("Golf.csv"), kGermanFuel, Into(ForeignTarget::OwnCar, ForeignUnits::KmLitres)),
        ForeignImportResult::Imported);
    // Cost is the total of the fill-up, so 71,06 becomes 7106 without being multiplied by the
    // litres. False under IsFillToFull gives kPartial, and the extra field ends up in the note.
    EXPECT_EQ(
        EntriesOf(QStringLiteral("Golf")),
        (std::vector<EntryRow>{
            {20240304, 482110, 7235, 41370, CLogEntry::kPartial, "Urlaub\r\nTags: urlaub autobahn", fuel},
            {20240318, 488110, 7106, 39500, 0, "Station: Aral", fuel},
        }));
}

TEST_F(LubeLoggerImportTest, UsRecordsTakeTheirTypeFromTheFileNameAndTheirCurrencyFromTheCosts) {
    ASSERT_EQ(Import(QStringLiteral("repairs.csv"), kUsRepairs,
                     Into(ForeignTarget::OwnCar, ForeignUnits::MilesUsGallons)),
              ForeignImportResult::Imported);
    // 2/13/2024 shows that the month comes first, so 3/4/2024 is the 4th of March.
    EXPECT_EQ(
        EntriesOf(QStringLiteral("repairs")),
        (std::vector<EntryRow>{
            {20240213, 470000, 100450, 0, 0, "Wiper", "Repair"},
            {20240304, 482110, 16495, 0, 0, "Brake pads\r\nFront, both sides\r\nTags: brakes", "Repair"},
        }));
    EXPECT_EQ(store->Currency(), QStringLiteral("$"));
    // Starts as true, so that the miles really have to be written by the call.
    bool km = true;
    store->GetUnits(&km, nullptr, nullptr);
    EXPECT_FALSE(km);
}

TEST_F(LubeLoggerImportTest, ADateOrderTheFileLeavesOpenIsNeverTakenFromTheUsersLocale) {
    // Both 3 and 4 can be a day or a month, and no further row settles the order.
    const QByteArray file = "Date,Description,Cost,Notes,Odometer,Tags\n3/4/2024,Oil,10.00,,100,\n";
    // Calls Read directly, so that the undecided state itself can be examined. Buffer and reader
    // are built anew for each call because reading uses them up.
    const auto read = [&file](ForeignDateOrder order) {
        QByteArray bytes = file;
        // The buffer works on the array it is given and does not copy it, so bytes must outlive
        // the reader.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CForeignCsvReader reader(buffer, QLatin1Char(','), false);
        ForeignReadOptions options;
        options.dateOrder = order;
        options.recordKind = QStringLiteral("Service");
        return CLubeLoggerImport::Read(reader, options, QLatin1Char('.'));
    };
    const ForeignLog open = read(ForeignDateOrder::Unknown);
    // An open order yields a request for it and no vehicles, so no guessed date is passed on.
    EXPECT_TRUE(open.needsDateOrder);
    EXPECT_TRUE(open.vehicles.empty());
    const ForeignLog dayFirst = read(ForeignDateOrder::DayMonthYear);
    ASSERT_EQ(dayFirst.vehicles.size(), 1u);
    // Day first makes it the 3rd of April; month first would give the 4th of March.
    EXPECT_EQ(dayFirst.vehicles[0].entries.at(0).date, D(2024, 4, 3));
}

TEST_F(LubeLoggerImportTest, UnitsTheFileDoesNotStateAreAskedOrRequired) {
    // The program asks...
    ScriptedPrompt answers({CPrompt::Answer::No, CPrompt::Answer::No, CPrompt::Answer::No});
    // Built by hand because Into() without units leads to NeedsUnits, as shown further down, and
    // not to questions.
    ForeignImportSettings asking;
    asking.target = ForeignTarget::Current;
    ASSERT_EQ(Import(QStringLiteral("repairs.csv"), kUsRepairs, answers, asking),
              ForeignImportResult::Imported);
    ASSERT_EQ(answers.asked.size(), 3u);
    EXPECT_EQ(answers.asked[0].text,
              QStringLiteral("The file %1 does not say its units.\nAre its distances in kilometres?\n"
                             "(\"No\": miles)")
                  .arg(QStringLiteral("repairs.csv")));
    EXPECT_EQ(answers.asked[1].text, QStringLiteral("Is its fuel in litres?\n(\"No\": gallons)"));
    EXPECT_EQ(answers.asked[2].text,
              QStringLiteral("Are its gallons imperial gallons?\n(\"No\": US gallons)"));
    // ... the command line requires the answer, and a Cancel imports nothing.
    EXPECT_EQ(Import(QStringLiteral("repairs2.csv"), kUsRepairs, Into(ForeignTarget::Current)),
              ForeignImportResult::NeedsUnits);
    ScriptedPrompt cancel({CPrompt::Answer::Cancel});
    EXPECT_EQ(Import(QStringLiteral("repairs3.csv"), kUsRepairs, cancel, asking),
              ForeignImportResult::Cancelled);
    // Still only the two rows of repairs.csv: the attempts with repairs2.csv and repairs3.csv
    // added nothing.
    EXPECT_EQ(Entries().size(), 2u);
    // A file without odometers or fuel needs no units.
    const QByteArray tax = "Date,Description,Cost,Notes,Tags\n04.03.2024,Kfz-Steuer,\"120,00 €\",,\n";
    // The settings name no units here either, yet this does not end in NeedsUnits.
    ASSERT_EQ(Import(QStringLiteral("tax.csv"), tax, Into(ForeignTarget::OwnCar)),
              ForeignImportResult::Imported);
    // The file has no odometer column and the new car no other reading, so the odometer stays 0.
    EXPECT_EQ(EntriesOf(QStringLiteral("tax")),
              (std::vector<EntryRow>{{20240304, 0, 12000, 0, 0, "Kfz-Steuer", "Tax"}}));
    EXPECT_EQ(store->Currency(), QStringLiteral("€"));
}

TEST_F(LubeLoggerImportTest, DamagedLinesAreRefusedWithTheirNumberAndReason) {
    struct Case {
        QByteArray line;
        QString reason;
    };
    const QByteArray header =
        "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags\n";
    // More than filler: 14 cannot be a month, so this row settles that the month comes first, and
    // 3/32/2024 below is then a day that does not exist.
    const QByteArray good = "3/14/2024,100,10.5,30.00,0,True,False,,\n";
    // "Yes" is refused although the reason speaks of yes and no: the column holds True or False.
    // The row of two fields lacks FuelConsumed as well, but the reason names Cost.
    const Case cases[] = {
        {"3/32/2024,100,10.5,30.00,0,True,False,,\n", "Line 3: the date \"3/32/2024\" does not parse"},
        {"3/15/2024,100,10.5,abc,0,True,False,,\n", "Line 3: \"abc\" in the column \"Cost\" is no number"},
        {"3/15/2024,100,10.5,30.00,0,Yes,False,,\n",
         "Line 3: \"Yes\" in the column \"IsFillToFull\" is neither yes nor no"},
        {"3/15/2024,100\n", "Line 3: the line has 2 fields and no column \"Cost\""},
        {"3/15/2024,1x0,10.5,30.00,0,True,False,,\n",
         "Line 3: \"1x0\" in the column \"Odometer\" is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ScriptedPrompt local;
        WriteFile(QStringLiteral("fuel.csv"), header + good + c.line);
        CForeignImport import(*store, local, Into(ForeignTarget::OwnCar, ForeignUnits::MilesUsGallons));
        ASSERT_EQ(import.Import(Path(QStringLiteral("fuel.csv"))), ForeignImportResult::Imported);
        // The refusals come last in the report, so its end gives both their number and the reason.
        EXPECT_TRUE(import.ReportText().endsWith(QStringLiteral("Refused lines: 1\n") + c.reason))
            << import.ReportText().toStdString();
    }
}

} // namespace
