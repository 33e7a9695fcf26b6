// Fuelio's backup: its sections, the vehicle's name and units, refuels, costs with their
// categories, credits, recurring costs and reminders; the same file inside its zip archive,
// and archives that must be refused.
#include "ForeignFixture.h"
#include "common/ZipBytes.h"

#include "exchange/CsvFile.h"
#include "exchange/foreign/ZipArchive.h"

#include <zip.h>

namespace {

const QByteArray kBackup =
    "\xEF\xBB\xBF\"## Vehicle\"\n"
    "\"Name\",\"Description\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\",\"ImportCSVDateFormat\",\"VIN\","
    "\"Insurance\",\"Plate\",\"Make\",\"Model\",\"Year\",\"TankCount\",\"Tank1Type\",\"Tank2Type\","
    "\"Active\","
    "\"Tank1Capacity\",\"Tank2Capacity\"\n"
    "\"Astra\",\"\",\"0\",\"0\",\"0\",\"yyyy-MM-dd\",\"\",\"\",\"\",\"Opel\",\"Astra\",\"2015\",\"1\","
    "\"100\","
    "\"0\",\"1\",\"52\",\"0\"\n"
    "\"## Log\"\n"
    "\"Data\",\"Odo (km)\",\"Fuel (litres)\",\"Full\",\"Price (optional)\",\"l/100km (optional)\",\"latitude "
    "(optional)\",\"longitude (optional)\",\"City (optional)\",\"Notes "
    "(optional)\",\"Missed\",\"TankNumber\","
    "\"FuelType\",\"VolumePrice\",\"StationID (optional)\",\"ExcludeDistance\",\"UniqueId\",\"TankCalc\"\n"
    "\"2024-03-04 "
    "17:05\",\"48211.0\",\"41.37\",\"1\",\"72.35\",\"6.8\",\"51.3128\",\"9.4797\",\"Kassel\",\"\","
    "\"0\",\"1\",\"110\",\"1.749\",\"0\",\"0.0\",\"311\",\"0.0\"\n"
    "\"2024-02-20 "
    "08:00\",\"47600.0\",\"20.00\",\"0\",\"\",\"0\",\"0\",\"0\",\"\",\"half\",\"1\",\"1\",\"110\","
    "\"1.799\",\"0\",\"0.0\",\"310\",\"0.0\"\n"
    "\"## CostCategories\"\n"
    "\"CostTypeID\",\"Name\",\"priority\",\"color\"\n"
    "\"1\",\"Service\",\"0\",\"#ff0000\"\n"
    "\"2\",\"Insurance\",\"0\",\"#00ff00\"\n"
    "\"## Costs\"\n"
    "\"CostTitle\",\"Date\",\"Odo\",\"CostTypeID\",\"Notes\",\"Cost\",\"flag\",\"idR\",\"read\","
    "\"RemindOdo\","
    "\"RemindDate\",\"isTemplate\",\"RepeatOdo\",\"RepeatMonths\",\"isIncome\",\"UniqueId\"\n"
    "\"Yearly "
    "insurance\",\"2024-01-15\",\"0\",\"2\",\"\",\"450.00\",\"0\",\"0\",\"0\",\"0\",\"\",\"0\",\"0\",\"12\","
    "\"0\",\"1\"\n"
    "\"Yearly "
    "insurance\",\"2023-01-15\",\"0\",\"2\",\"\",\"430.00\",\"0\",\"0\",\"0\",\"0\",\"\",\"0\",\"0\",\"12\","
    "\"0\",\"2\"\n"
    "\"Oil "
    "change\",\"2024-03-01\",\"48000\",\"1\",\"5W30\",\"89.90\",\"0\",\"0\",\"0\",\"63000\",\"2025-03-01\","
    "\"0\","
    "\"15000\",\"0\",\"0\",\"3\"\n"
    "\"Sold old "
    "tyres\",\"2024-03-02\",\"0\",\"1\",\"\",\"40.00\",\"0\",\"0\",\"0\",\"0\",\"\",\"0\",\"0\",\"0\","
    "\"1\",\"4\"\n"
    "\"Template\",\"2024-03-03\",\"0\",\"1\",\"\",\"10.00\",\"0\",\"0\",\"0\",\"0\",\"\",\"1\",\"0\",\"0\","
    "\"0\",\"5\"\n"
    "\"## FavStations\"\n"
    "\"ID\",\"Name\"\n"
    "\"1\",\"Aral\"\n";

// The archive with every entry declaring an uncompressed size of 100 bytes, whatever it holds.
QByteArray LyingAboutSizes(QByteArray zip) {
    // Overwrites four bytes at a fixed distance from each match of the signature. The length stays
    // the same, so the offsets recorded in the archive remain right and only the declared size is
    // false.
    const auto patch = [&zip](const char* signature, int offset) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            // 100 as a little-endian 32-bit number, below the 4096 bytes the test allows, so a
            // check of the declared size alone would let the entry pass.
            const char size[4] = {100, 0, 0, 0};
            zip.replace(at + offset, 4, size, 4);
        }
    };
    // The uncompressed size stands in the local header (offset 22) and again in the central
    // directory (offset 24); both are changed so that they agree on the false value.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return zip;
}

class FuelioImportTest : public ForeignFixture {
protected:
    // Reads the open car and the fixture's report, so the report of the import must be stored
    // there first. Quantities are whole numbers, with odometers in tenths, money in hundredths and
    // fuel in thousandths: 48211.0 km, 72.35 and 41.37 litres become 482110, 7235 and 41370.
    void ExpectAstra() {
        EXPECT_EQ(CarNames(), (QStringList{"My Car", "Astra"}));
        EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Astra"));
        bool km = false, litres = false, consumption = false;
        store->GetUnits(&km, &litres, &consumption);
        EXPECT_TRUE(km && litres && consumption);
        // 2 March is one of the three days between 480000 on the 1st and 482110 on the 4th, and
        // 480000 + 2110 / 3 gives 480703. Both January rows lie before the first reading and take
        // it as it is. The half fill has Full 0 and Missed 1, yet kMissing alone is expected. The
        // template row must not appear at all.
        EXPECT_EQ(Entries(),
                  (std::vector<EntryRow>{
                      // Odo 0 is "not given": the reading of the day, from those around it.
                      {20230115, 476000, 43000, 0, 0, "Yearly insurance", "Insurance"},
                      {20240115, 476000, 45000, 0, 0, "Yearly insurance", "Insurance"},
                      // Only the price per litre: 1.799 * 20.00.
                      {20240220, 476000, 3598, 20000, CLogEntry::kMissing, "half", fuel},
                      {20240301, 480000, 8990, 0, 0, "Oil change\r\n5W30", "Service"},
                      {20240302, 480703, 4000, 0, CLogEntry::kCredit, "Sold old tyres", "Service"},
                      {20240304, 482110, 7235, 41370, 0, "Location: Kassel (51.3128, 9.4797)", fuel},
                  }));
        // The newest payment of the yearly cost books the next ones.
        ASSERT_EQ(store->RecurringCostCount(), 1);
        const CRecurringCost* cost = store->RecurringCostAt(0);
        // The last payment was on 2024-01-15 and RepeatMonths is 12. Starting at a payment that is
        // already an entry would book it twice.
        EXPECT_EQ(cost->StartDate(), D(2025, 1, 15));
        EXPECT_EQ(cost->EndDate(), CForeignImport::OpenEndDate()); // the repeat has no end
        EXPECT_EQ(cost->Interval(), 12);
        EXPECT_EQ(cost->Amount(), 45000u);
        EXPECT_EQ(cost->Category(), QStringLiteral("Insurance"));
        EXPECT_EQ(cost->Title(), QStringLiteral("Yearly insurance"));
        ASSERT_EQ(store->ReminderCount(), 1);
        const CReminder* reminder = store->ReminderAt(0);
        // The oil change gives both RemindOdo and RemindDate, hence the combined type. Its row is
        // the source of this reminder and a cost entry as well.
        EXPECT_EQ(reminder->Type(), CReminder::kByDateOrMileage);
        EXPECT_EQ(reminder->DueDate(), D(2025, 3, 1));
        EXPECT_EQ(reminder->DueOdometer(), 630000u);
        EXPECT_EQ(reminder->RepeatMileage(), 150000u);
        EXPECT_EQ(reminder->Title(), QStringLiteral("Oil change"));
        EXPECT_EQ(reminder->Category(), QStringLiteral("Service"));
        EXPECT_EQ(report.refuels, 2);
        // Both insurance payments, the oil change and the sold tyres: a credit counts as a cost,
        // the template does not.
        EXPECT_EQ(report.costs, 4);
        EXPECT_EQ(report.recurringCosts, 1);
        EXPECT_EQ(report.reminders, 1);
    }
};

TEST_F(FuelioImportTest, TheBackupBecomesItsCarWithEveryField) {
    ASSERT_EQ(Import(QStringLiteral("vehicle-1-sync.csv"), kBackup, Into(ForeignTarget::OwnCar)),
              ForeignImportResult::Imported);
    ExpectAstra();
}

TEST_F(FuelioImportTest, TheProgramAsksWhereAVehicleGoes) {
    // An entry in "My Car" that must stay there: the exact list in ExpectAstra has no room for it.
    Add(D(2024, 1, 1), 10, 0, 100, QStringLiteral("Fuel"));
    ScriptedPrompt answers({CPrompt::Answer::Yes});
    ASSERT_EQ(Import(QStringLiteral("vehicle-1-sync.csv"), kBackup, answers), ForeignImportResult::Imported);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text, QStringLiteral("Do you want to import \"Astra\" as a car of its own?\n"
                                                    "(\"No\" will import for the current car \"My Car\")"));
    ExpectAstra();
    // Imported again from the open car of the same name: no question, and nothing added.
    ScriptedPrompt again;
    ASSERT_EQ(Import(QStringLiteral("vehicle-1-sync.csv"), kBackup, again), ForeignImportResult::Imported);
    EXPECT_TRUE(again.asked.empty());
    EXPECT_EQ(report.refuels + report.costs + report.recurringCosts + report.reminders, 0);
    // 2 refuels, 4 costs, 1 recurring cost and 1 reminder, so the rows whose odometer was worked
    // out are recognised too.
    EXPECT_EQ(report.duplicates, 8);
    EXPECT_EQ(Entries().size(), 6u);
    EXPECT_EQ(store->RecurringCostCount(), 1);
    EXPECT_EQ(store->ReminderCount(), 1);
}

TEST_F(FuelioImportTest, TheZipArchiveIsReadInMemory) {
    // The unrelated readme.txt comes first, so the importer has to pass over it to reach the
    // backup.
    WriteFile(QStringLiteral("backup.zip"),
              Zip({{QStringLiteral("readme.txt"), "x"}, {QStringLiteral("vehicle-1-sync.csv"), kBackup}}));
    CForeignImport import(*store, prompt, Into(ForeignTarget::OwnCar));
    ASSERT_EQ(import.Import(Path(QStringLiteral("backup.zip"))), ForeignImportResult::Imported);
    // ExpectAstra looks at the fixture's report, and this test runs the importer itself, so it has
    // to hand the report over.
    report = import.Report();
    ExpectAstra();
}

TEST_F(FuelioImportTest, ArchivesThatCouldFillTheMemoryOrNestAreRefused) {
    const QByteArray big(5000, 'x');
    struct Case {
        const char* what;
        QByteArray zip;
        QString reason;
    };
    // The first archive honestly declares 5000 bytes; the second declares 100 and shows its real
    // size only while it inflates, yet both get the same reason. A nested archive is refused under
    // either name: inner.zip does not even match the .csv filter passed below, and a.csv can only
    // be recognised by its content.
    const Case cases[] = {
        {"an entry larger than the limit", Zip({{QStringLiteral("vehicle-1-sync.csv"), big}}),
         QStringLiteral("a file inside it is larger than any file of its kind can be")},
        {"an entry that inflates beyond what it declares",
         LyingAboutSizes(Zip({{QStringLiteral("vehicle-1-sync.csv"), big}})),
         QStringLiteral("a file inside it is larger than any file of its kind can be")},
        {"an archive inside", Zip({{QStringLiteral("inner.zip"), Zip({{QStringLiteral("a.csv"), "x"}})}}),
         QStringLiteral("it holds another archive (inner.zip)")},
        {"an archive under another name",
         Zip({{QStringLiteral("a.csv"), Zip({{QStringLiteral("b.csv"), "x"}})}}),
         QStringLiteral("it holds another archive (a.csv)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(QStringLiteral("x.zip"), c.zip);
        std::vector<CZipArchive::Entry> entries;
        QString reason;
        EXPECT_FALSE(CZipArchive::ReadEntries(Path(QStringLiteral("x.zip")), {QStringLiteral(".csv")}, 4096,
                                              entries, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(entries.empty());
    }
    // The names of entries are only ever names: nothing is written beside the archive.
    WriteFile(QStringLiteral("evil.zip"), Zip({{QStringLiteral("../../escape.csv"), kBackup}}));
    CForeignImport import(*store, prompt, Into(ForeignTarget::OwnCar));
    EXPECT_EQ(import.Import(Path(QStringLiteral("evil.zip"))), ForeignImportResult::Imported);
    // One check looks where the entry's name would lead, the other beside the archive.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("../../escape.csv"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("escape.csv"))));
}

// What a real Fuelio backup never is: an entry of zeros or junk lines that inflates a
// thousandfold, or one past 64 MiB. Refused while it inflates, with the reason, under the limit
// the importer really uses.
TEST_F(FuelioImportTest, ZipBombsAreRefusedWhileTheyInflate) {
    // A row is 24 bytes long, so the loop ends at exactly 3 MiB, after 131072 equal rows. It looks
    // like CSV text but is repetitive enough to break the ratio limit.
    QByteArray lines;
    for (int i = 0; lines.size() < 3 * 1024 * 1024; ++i)
        lines += "\"2024-01-01\",\"junk\",\"1\"\n";
    // Hardly compressible, so that only the size limit stops it.
    QByteArray noise(CZipArchive::kMaxEntryBytes + 4096, '\0');
    quint32 state = 22;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        // Uses the top byte, since the low bits of such a generator repeat after short periods.
        // The 64 characters from '0' to 'o' carry six bits each, so deflate can save only about a
        // quarter, and the entry stays far below the ratio of 200.
        c = char('0' + (state >> 24) % 64);
    }
    struct Case {
        const char* what;
        QByteArray zip;
        const char* reason;
    };
    // At 8 MiB and 3 MiB the first two entries stay well below the size of the third, so the ratio
    // has to be what refuses them.
    const Case cases[] = {
        {"zeros", Zip({{QStringLiteral("vehicle-1-sync.csv"), QByteArray(8 * 1024 * 1024, '\0')}}),
         "a file inside it inflates to more than 200 times its packed size"},
        {"junk lines", Zip({{QStringLiteral("vehicle-1-sync.csv"), lines}}),
         "a file inside it inflates to more than 200 times its packed size"},
        {"past 64 MiB", Zip({{QStringLiteral("vehicle-1-sync.csv"), noise}}, true),
         "a file inside it is larger than any file of its kind can be"},
    };
    // The archives are built by now, so the largest buffer can go before the loop starts to
    // inflate them.
    noise.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(QStringLiteral("bomb.zip"), c.zip);
        std::vector<CZipArchive::Entry> entries;
        QString reason;
        EXPECT_FALSE(CZipArchive::ReadEntries(Path(QStringLiteral("bomb.zip")), {QStringLiteral(".csv")},
                                              CCsvFile::kMaxFileBytes, entries, &reason));
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_TRUE(entries.empty());
    }
    // A real backup packs far less tightly and is read.
    WriteFile(QStringLiteral("backup.zip"), Zip({{QStringLiteral("vehicle-1-sync.csv"), kBackup}}));
    std::vector<CZipArchive::Entry> entries;
    QString reason;
    EXPECT_TRUE(CZipArchive::ReadEntries(Path(QStringLiteral("backup.zip")), {QStringLiteral(".csv")},
                                         CCsvFile::kMaxFileBytes, entries, &reason))
        << reason.toStdString();
}

// A petrol and LPG car: the second tank's unit as the vehicle gives it (nothing: no such column).
QByteArray BiFuel(const char* tank2Unit) {
    // Without a unit, the two columns of tank 2 are left out of the header and of the row
    // together, so that both keep the same number of fields.
    const bool column = tank2Unit != nullptr;
    return QByteArray("\"## Vehicle\"\n"
                      "\"Name\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\",\"TankCount\",\"Tank1Type\","
                      "\"Tank2Type\"") +
           (column ? ",\"FuelUnitTank2\",\"FuelConsumptionTank2\"" : "") +
           "\n\"Duo\",\"0\",\"0\",\"0\",\"2\",\"100\",\"300\"" +
           (column ? QByteArray(",\"") + tank2Unit + "\",\"0\"" : QByteArray()) +
           "\n\"## Log\"\n"
           "\"Data\",\"Odo (km)\",\"Fuel (litres)\",\"Full\",\"Price (optional)\",\"Notes (optional)\","
           "\"Missed\",\"TankNumber\",\"StationID (optional)\"\n"
           "\"2024-03-01 08:00\",\"1000.0\",\"40.00\",\"1\",\"70.00\",\"\",\"0\",\"1\",\"7\"\n"
           "\"2024-03-02 08:00\",\"1100.0\",\"30.00\",\"0\",\"24.00\",\"Autogas\",\"0\",\"2\",\"8\"\n"
           "\"## FavStations\"\n"
           "\"ID\",\"Name\",\"Latitude\"\n"
           "\"7\",\"Aral Kassel\",\"51.3\"\n"
           "\"## TripLog\"\n"
           "\"Start\",\"End\"\n"
           "\"a\",\"b\"\n"
           "\"c\",\"d\"\n";
}

TEST_F(FuelioImportTest, TheSecondTankKeepsItsFuelInACategoryOfItsOwn) {
    const QString tank1 = QStringLiteral("Station: Aral Kassel");
    const QString tank2 = QStringLiteral("Fuel (tank 2)");
    const QString tripLog =
        QStringLiteral("Line 11: the section \"## TripLog\" is not imported (lines in it: 2)");
    struct Case {
        const char* what;
        QByteArray file;
        EntryRow second;
        QStringList remarks;
    };
    // The 30.00 of the file is 30000 thousandths of a litre, or in US gallons 30.00 * 3.785 =
    // 113.550 litres, stored as 113550. With unit 3 there is no volume to store: the fuel is 0,
    // the partial flag goes with it, and the figure survives in the note.
    const Case cases[] = {
        {"in litres",
         BiFuel("0"),
         {20240302, 11000, 2400, 30000, CLogEntry::kPartial, "Autogas", tank2},
         {tripLog}},
        {"in US gallons, converted",
         BiFuel("1"),
         {20240302, 11000, 2400, 113550, CLogEntry::kPartial, "Autogas", tank2},
         {tripLog}},
        {"without a unit of its own: the first tank's",
         BiFuel(nullptr),
         {20240302, 11000, 2400, 30000, CLogEntry::kPartial, "Autogas", tank2},
         {tripLog}},
        {"in a unit that is no volume: a cost, the amount noted",
         BiFuel("3"),
         {20240302, 11000, 2400, 0, 0, "Autogas\r\nFuel of tank 2: 30.00 (Fuelio's unit 3)", tank2},
         {"Line 7: the fuel of tank 2 is in a unit the car cannot hold: the line is a cost, its amount in "
          "the "
          "note",
          tripLog}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In a shared store the entries of earlier cases would still be there when the next case
        // is checked.
        TempStore fresh;
        ASSERT_TRUE(fresh.store->OpenCar(QStringLiteral("My Car")));
        WriteFile(QStringLiteral("vehicle-2-sync.csv"), c.file);
        CForeignImport import(*fresh.store, prompt, Into(ForeignTarget::OwnCar));
        ASSERT_EQ(import.Import(Path(QStringLiteral("vehicle-2-sync.csv"))), ForeignImportResult::Imported);
        CLogEntry e;
        ASSERT_TRUE(fresh.store->FirstEntry(e));
        // The same in all cases: the unit of tank 2 must not touch the litres of tank 1.
        EXPECT_EQ(EntryRow({e.Date().DateKey(), e.Odometer(), e.Cost(), e.Fuel(), e.Flags(), e.Note(),
                            e.Category()}),
                  EntryRow({20240301, 10000, 7000, 40000, 0, tank1, fuel}));
        ASSERT_TRUE(fresh.store->NextEntry(e));
        EXPECT_EQ(EntryRow({e.Date().DateKey(), e.Odometer(), e.Cost(), e.Fuel(), e.Flags(), e.Note(),
                            e.Category()}),
                  c.second);
        const QString report = import.ReportText();
        // The count comes from the length of the expected list, so a remark too many fails as
        // surely as one too few.
        EXPECT_TRUE(report.contains(QStringLiteral("Remarks: %1\n").arg(c.remarks.size()) +
                                    c.remarks.join(QLatin1Char('\n'))))
            << report.toStdString();
    }
}

TEST_F(FuelioImportTest, DamagedLinesAreRefusedWithTheirNumberAndReason) {
    // A replacement whose text is not found changes nothing, so these strings have to follow
    // kBackup; the expected count of three refusals would reveal a mismatch.
    QByteArray damaged = kBackup;
    damaged.replace("\"2024-02-20 08:00\"", "\"2024-02-30 08:00\"");
    damaged.replace("\"89.90\"", "\"89,9O\"");
    // Cuts the row off after its date, four columns before Cost.
    damaged.replace(
        "\"Sold old tyres\",\"2024-03-02\",\"0\",\"1\",\"\",\"40.00\",\"0\",\"0\",\"0\",\"0\",\"\",\"0\","
        "\"0\",\"0\",\"1\",\"4\"",
        "\"Sold old tyres\",\"2024-03-02\"");
    ASSERT_EQ(Import(QStringLiteral("vehicle-1-sync.csv"), damaged, Into(ForeignTarget::OwnCar)),
              ForeignImportResult::Imported);
    EXPECT_TRUE(reportText.endsWith(QStringLiteral("Refused lines: 3\n"
                                                   "Line 7: the date \"2024-02-30 08:00\" does not parse\n"
                                                   "Line 16: \"89,9O\" in the column \"Cost\" is no number\n"
                                                   "Line 17: the line has 2 fields and no column \"Cost\"")))
        << reportText.toStdString();
}

} // namespace
