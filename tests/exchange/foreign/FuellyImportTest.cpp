// Fuelly's web export: fuel-ups and services of several vehicles, units from the header,
// cost from the price per unit, and a table of damaged lines.
#include "ForeignFixture.h"

#include "calc/FixedPoint.h"

namespace {

// The column names after the commas begin with a blank, which must not count as part of the name.
// The headings km/l, km and litres are the only place where the units are stated. In the quoted
// note, a doubled quote stands for a single one.
const QByteArray kMetricFuelups =
    "car_name, model, km/l,  odometer, km, litres, price, city_percentage, fuelup_date, date_added, tags, "
    "notes, "
    "missed_fuelup, partial_fuelup, latitude, longitude, brand\n"
    "\"Golf\",\"VW Golf\",15.2,48811.0,600.0,39.500,1.799,40,2024-03-18,2024-03-18 17:06:41,\"\",\"\",0,0,,,"
    "\"Aral\"\n"
    "\"Golf\",\"VW Golf\",0,48211.0,0,20.000,1.759,40,2024-03-04,2024-03-04 17:06:41,\"commute\",\"first "
    "\"\"tank\"\"\",0,1,51.3128,9.4797,\"\"\n"
    "\"Polo\",\"VW Polo\",14.0,10500.5,500.0,35.712,1.659,0,2024-02-01,2024-02-01 "
    "10:00:00,\"\",\"\",1,0,,,\"\"\n";

// The same layout in miles and gallons. Later tests cut out this header line and put rows of their
// own under it, so a change in the order of its columns would break them too.
const QByteArray kUsFuelup =
    "car_name, model, mpg,  odometer, miles, gallons, price, city_percentage, fuelup_date, date_added, tags, "
    "notes, "
    "missed_fuelup, partial_fuelup, latitude, longitude, brand\n"
    "\"Outback\",\"Subaru Outback\",27.4,61523.0,301.2,10.993,3.459,40,2024-03-04,2024-03-04 "
    "17:06:41,\"\",\"\",0,0,,,\"Shell\"\n";

class FuellyImportTest : public ForeignFixture {};

TEST_F(FuellyImportTest, EveryVehicleBecomesACarWithTheFilesUnits) {
    ASSERT_EQ(Import(QStringLiteral("fuelups.csv"), kMetricFuelups), ForeignImportResult::Imported);
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "Golf", "Polo"}));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf")); // the file's first vehicle
    // Each flag starts as the opposite of what is expected, so one that GetUnits does not write is
    // noticed.
    bool km = false, litres = false, consumption = true;
    store->GetUnits(&km, &litres, &consumption);
    EXPECT_TRUE(km);
    EXPECT_TRUE(litres);
    EXPECT_FALSE(consumption); // km/l is an economy
    // Rows come newest first; the cost is price per litre times litres.
    EXPECT_EQ(EntriesOf(QStringLiteral("Golf")),
              (std::vector<EntryRow>{
                  {20240304, 482110, 3518, 20000, CLogEntry::kPartial,
                   "first \"tank\"\r\nTags: commute\r\nLocation: 51.3128, 9.4797", fuel},
                  {20240318, 488110, 7106, 39500, 0, "Station: Aral", fuel},
              }));
    // 1.659 * 35.712 = 59.246, rounded to 5925 hundredths. Only missed_fuelup is set in this row,
    // hence kMissing without kPartial.
    EXPECT_EQ(EntriesOf(QStringLiteral("Polo")),
              (std::vector<EntryRow>{{20240201, 105005, 5925, 35712, CLogEntry::kMissing, "", fuel}}));
    EXPECT_EQ(report.refuels, 3);
    EXPECT_TRUE(prompt.asked.empty()); // several vehicles: nothing to ask
    // The whole text is compared, so an unexpected refusal or remark would show here as well.
    EXPECT_EQ(reportText, QStringLiteral("Imported from Fuelly into \"Golf\", \"Polo\".\n"
                                         "Added: 3 refuels, 0 other costs, 0 recurring costs, 0 reminders.\n"
                                         "Skipped as already present: 0."));
}

TEST_F(FuellyImportTest, MilesAndUsGallonsAreConvertedIntoAKilometreLitreCar) {
    const bool km = true, litres = true;
    // Has to come before the import: the open car keeps its units and the file's figures are
    // converted, while a car made from the file takes the file's units, as in the test above.
    ASSERT_TRUE(store->SetUnits(&km, &litres, nullptr));
    ASSERT_EQ(Import(QStringLiteral("us.csv"), kUsFuelup, Into(ForeignTarget::Current)),
              ForeignImportResult::Imported);
    // 61523.0 mi * 1.609 and 10.993 gal * 3.785, as a change of unit scales them; the cost is
    // the file's 3.459 per gallon times 10.993 gallons.
    EXPECT_EQ(Entries(), (std::vector<EntryRow>{{20240304, MultiplyFixed(615230, 1609, 3), 3802,
                                                 MultiplyFixed(10993, 3785, 3), 0, "Station: Shell", fuel}}));
    // The same results as plain numbers, because the list above relies on MultiplyFixed itself:
    // 615230 * 1609 / 1000 = 989905.07, and 10993 * 3785 / 1000 = 41608.505, which rounds up to
    // 41609.
    EXPECT_EQ(Entries().front().odometer, 989905u);
    EXPECT_EQ(Entries().front().fuel, 41609u);
}

TEST_F(FuellyImportTest, ServicesGoToTheirTypesAndKeepTheOtherTypesInTheNote) {
    const QByteArray services =
        "car_name,model,odometer,price,service_date,date_added,tags,service_type,sub_service_types,notes,"
        "latitude,"
        "longitude\n"
        "\"Golf\",\"VW Golf\",48500.0,89.90,2024-03-10,2024-03-10 12:00:00,\"\",\"service\",\"engine_oil,oil_"
        "filter\",\"Synthetic\",,\n"
        "\"Golf\",\"VW Golf\",48600.0,,2024-03-11,2024-03-11 12:00:00,\"\",\"note\",\"\",\"Squeak\",,\n"
        "\"Golf\",\"VW Golf\",48700.0,-20.00,2024-03-12,2024-03-12 12:00:00,\"\",\"expense\",\"Refund for "
        "parts\",\"\",,\n";
    // The header of a services file names no unit, so the settings have to supply them.
    ASSERT_EQ(
        Import(QStringLiteral("services.csv"), services, Into(ForeignTarget::OwnCar, ForeignUnits::KmLitres)),
        ForeignImportResult::Imported);
    // The first sub-type becomes the category, its underscore turned into a blank, and the note
    // lists both. Without a sub-type the service type takes its place, as for "Note", where the
    // empty price gives a cost of 0. The price of -20.00 is stored as 2000 with kCredit, not as a
    // negative amount.
    EXPECT_EQ(
        EntriesOf(QStringLiteral("Golf")),
        (std::vector<EntryRow>{
            {20240310, 485000, 8990, 0, 0, "Synthetic\r\nServices: Engine oil, Oil filter", "Engine oil"},
            {20240311, 486000, 0, 0, 0, "Squeak", "Note"},
            {20240312, 487000, 2000, 0, CLogEntry::kCredit, "", "Refund for parts"},
        }));
    EXPECT_EQ(report.costs, 3);
}

TEST_F(FuellyImportTest, DamagedLinesAreRefusedWithTheirNumberAndReason) {
    const QByteArray header = kUsFuelup.left(kUsFuelup.indexOf('\n') + 1);
    const QByteArray good = "\"A\",\"m\",0,100.0,0,10.000,3.000,0,2024-01-01,,\"\",\"\",0,0,,,\"\"\n";
    struct Case {
        QByteArray line;
        QString reason;
    };
    // The row of five fields ends before gallons, yet the reason names price. In the last case the
    // odometer is empty and the trip is 0, which counts as no trip, so there is nothing to work
    // out a reading from.
    const Case cases[] = {
        {"\"A\",\"m\",0,100.0,0,10.000,3.000,0,2024-13-01,,\"\",\"\",0,0,,,\"\"\n",
         "Line 3: the date \"2024-13-01\" does not parse"},
        {"\"A\",\"m\",0,1O0.0,0,10.000,3.000,0,2024-01-02,,\"\",\"\",0,0,,,\"\"\n",
         "Line 3: \"1O0.0\" in the column \"odometer\" is no number"},
        {"\"A\",\"m\",0,100.0,0\n", "Line 3: the line has 5 fields and no column \"price\""},
        {"\"A\",\"m\",0,100.0,0,10.000,3.000,0,2024-01-02,,\"\",\"\",maybe,0,,,\"\"\n",
         "Line 3: \"maybe\" in the column \"missed_fuelup\" is neither yes nor no"},
        {"\"A\",\"m\",0,100.0,0,-1.000,3.000,0,2024-01-02,,\"\",\"\",0,0,,,\"\"\n",
         "Line 3: the column \"gallons\" cannot hold the negative number -1.000"},
        {"\"A\",\"m\",0,,0,10.000,3.000,0,2024-01-02,,\"\",\"\",0,0,,,\"\"\n",
         "Line 3: the line has neither an odometer reading nor a trip distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ScriptedPrompt local;
        CForeignImport import(*store, local, Into(ForeignTarget::OwnCar));
        WriteFile(QStringLiteral("bad.csv"), header + good + c.line);
        ASSERT_EQ(import.Import(Path(QStringLiteral("bad.csv"))), ForeignImportResult::Imported);
        // Ending with this text also shows that the good line was not refused.
        EXPECT_TRUE(import.ReportText().endsWith(QStringLiteral("Refused lines: 1\n") + c.reason))
            << import.ReportText().toStdString();
    }
}

TEST_F(FuellyImportTest, AFillUpLoggedWithItsTripGetsItsOdometerFromTheSameVehicle) {
    const QByteArray header = kUsFuelup.left(kUsFuelup.indexOf('\n') + 1);
    // Newest first and with the vehicles mixed: each trip stands above the reading it builds on
    // and must find the one of its own car. For A that is 1000.0 + 250.5 = 1250.5, or 12505 in
    // tenths; for B 5000.0 + 99.0 = 5099.0, or 50990.
    const QByteArray rows = "\"A\",\"m\",0,,250.5,10.000,3.000,0,2024-01-03,,\"\",\"\",0,0,,,\"\"\n"
                            "\"B\",\"m\",0,,99.0,10.000,3.000,0,2024-01-02,,\"\",\"\",0,0,,,\"\"\n"
                            "\"A\",\"m\",0,1000.0,0,10.000,3.000,0,2024-01-01,,\"\",\"\",0,0,,,\"\"\n"
                            "\"B\",\"m\",0,5000.0,0,10.000,3.000,0,2024-01-01,,\"\",\"\",0,0,,,\"\"\n";
    ASSERT_EQ(Import(QStringLiteral("trips.csv"), header + rows), ForeignImportResult::Imported);
    const auto odometers = [this](const QString& car) {
        std::vector<uint32_t> values;
        for (const EntryRow& row : EntriesOf(car))
            values.push_back(row.odometer);
        return values;
    };
    EXPECT_EQ(odometers(QStringLiteral("A")), (std::vector<uint32_t>{10000, 12505}));
    EXPECT_EQ(odometers(QStringLiteral("B")), (std::vector<uint32_t>{50000, 50990}));
}

TEST_F(FuellyImportTest, AFileWithoutAReadableLineIsAnError) {
    const QByteArray header = kUsFuelup.left(kUsFuelup.indexOf('\n') + 1);
    // With its only row refused the import as a whole fails, and the message carries the reason
    // for that row.
    EXPECT_EQ(Import(QStringLiteral("none.csv"), header + "\"A\",\"m\",0,x,0,1,1,0,2024-01-01\n",
                     Into(ForeignTarget::OwnCar)),
              ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(), QStringLiteral("No line of the file %1 could be read; nothing was imported.\n"
                                            "Line 2: \"x\" in the column \"odometer\" is no number")
                                 .arg(Path(QStringLiteral("none.csv"))));
    // A header alone is a different failure: no line was refused, so there is no reason to quote.
    EXPECT_EQ(Import(QStringLiteral("empty.csv"), header, Into(ForeignTarget::OwnCar)),
              ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("The file %1 holds no data to import.").arg(Path(QStringLiteral("empty.csv"))));
    // Neither attempt may leave a car behind, although the settings ask for one.
    EXPECT_EQ(CarNames(), QStringList{"My Car"});
}

} // namespace
