// Spritmonitor's fuelings and costs: decimal commas, backslash escapes, notes over several
// lines, the fueling types, refunds, repetitions and the currency of every row.
#include "ForeignFixture.h"

#include "calc/CurrencyTable.h"
#include "exchange/foreign/ForeignFile.h"

namespace {

// The rows are newest first and have the types 1, 3, 2 and 0. The first note holds a quote escaped
// by a backslash and a line break inside its quotes, so that record spans two lines. 47600,05 is
// finer than the tenths an odometer is kept in and rounds up to 476001. Coordinates of 0,000000
// count as not given and stay out of the note.
const QByteArray kFuelings =
    "Date;Odometer;Trip;Quantity;Total price;Currency;Type;Tires;Roads;Driving style;Fuel;Note;Consumption;"
    "BC-Consumption;BC-Quantity;BC-Speed;Company;Country;Area;Location;Latitude;Longitude\r\n"
    "18.03.2024;48811,00;600,00;39,50;71,06;\"EUR\";1;2;14;2;7;\"Tank \\\"voll\\\"\r\nzweite "
    "Zeile\";6,58;0,00;"
    "0,00;0,00;\"Aral\";\"D\";\"\";\"Kassel\";51,312800;9,479700\r\n"
    "04.03.2024;48211,00;611,00;41,37;72,35;\"EUR\";3;2;14;2;7;\"\";6,76;0,00;0,00;0,00;\"\";\"\";\"\";\"\";"
    "0,000000;"
    "0,000000\r\n"
    "20.02.2024;47600,05;0,00;20,00;35,98;\"EUR\";2;2;14;2;7;\"\";0,00;0,00;0,00;0,00;\"\";\"\";\"\";\"\";;"
    "\r\n"
    "10.02.2024;47000,00;0,00;10,00;17,99;\"EUR\";0;2;14;2;7;\"\";0,00;0,00;0,00;0,00;\"\";\"\";\"\";\"\";;"
    "\r\n";

// Repetition 12 adds a recurring cost beside the entry, 0 adds none. The refund of -25,50 is
// expected as 2550 with the flag kCredit, not as a negative amount.
const QByteArray kCosts = "Date;Odometer;Cost type;Total price;Currency;Note;Repetition\n"
                          "01.03.2024;48000,00;\"Insurance\";450,00;\"EUR\";\"Haftpflicht\";12\n"
                          "05.03.2024;0,00;\"Refund\";-25,50;\"EUR\";\"\";0\n"
                          "06.03.2024;48300,00;\"Toll\";40,00;\"CHF\";\"Gotthard\";0\n";

class SpritmonitorImportTest : public ForeignFixture {
protected:
    // The headings name no units, so km and litres are given here. The table is reached by
    // pointer: a test that leaves it unfilled has no factor for CHF.
    ForeignImportSettings Settings() {
        ForeignImportSettings settings = Into(ForeignTarget::OwnCar, ForeignUnits::KmLitres);
        settings.currencies = &currencies;
        return settings;
    }
    CCurrencyTable currencies;
};

TEST_F(SpritmonitorImportTest, FuelingsAndCostsGoIntoTheCarOfTheirVehicle) {
    // 105 with two decimals is a factor of 1.05, which makes 42.00 EUR of the toll of 40.00 CHF.
    currencies.Rebuild({{QStringLiteral("CHF"), CCurrencyTable::PackFactor(105, 2)}});
    // The digits before the underscore name the car, so both files meet in "1234". The fuelings go
    // first and give the car its currency and the readings the refund needs.
    ASSERT_EQ(Import(QStringLiteral("1234_fuelings.csv"), kFuelings, Settings()),
              ForeignImportResult::Imported);
    ASSERT_EQ(Import(QStringLiteral("1234_costs.csv"), kCosts, Settings()), ForeignImportResult::Imported);
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "1234"}));
    EXPECT_EQ(store->Currency(), QStringLiteral("EUR"));
    // Entries of both files, merged by date. The refund of 5 March has the reading 0,00, which
    // counts as none: midway between 482110 on the 4th and 483000 on the 6th is 482555.
    EXPECT_EQ(
        Entries(),
        (std::vector<EntryRow>{
            {20240210, 470000, 1799, 10000, CLogEntry::kMissing, "Fuel: Super",
             fuel}, // type 0: no consumption
            {20240220, 476001, 3598, 20000, CLogEntry::kPartial, "Fuel: Super", fuel},
            {20240301, 480000, 45000, 0, 0, "Haftpflicht", "Insurance"},
            {20240304, 482110, 7235, 41370, CLogEntry::kMissing, "Fuel: Super", fuel}, // type 3: a new chain
            {20240305, 482555, 2550, 0, CLogEntry::kCredit, "", "Refund"}, // no reading: that of its day
            {20240306, 483000, 4200, 0, 0, "Gotthard", "Toll"},            // 40.00 CHF at 1.05
            {20240318, 488110, 7106, 39500, 0,
             "Tank \"voll\"\r\nzweite Zeile\r\nFuel: Super\r\nStation: Aral\r\nLocation: Kassel, D, "
             "(51,312800; 9,479700)",
             fuel},
        }));
    ASSERT_EQ(store->RecurringCostCount(), 1);
    // One interval of 12 months after the row's own date, which the entry of 1 March 2024 already
    // covers.
    EXPECT_EQ(store->RecurringCostAt(0)->StartDate(), D(2025, 3, 1));
    EXPECT_EQ(store->RecurringCostAt(0)->Amount(), 45000u);
    EXPECT_EQ(store->RecurringCostAt(0)->Title(), QStringLiteral("Haftpflicht"));
}

TEST_F(SpritmonitorImportTest, AnUnknownCurrencyStopsTheImportAndNamesIt) {
    ASSERT_EQ(Import(QStringLiteral("1234_fuelings.csv"), kFuelings, Settings()),
              ForeignImportResult::Imported);
    const auto before = Entries();
    EXPECT_EQ(Import(QStringLiteral("1234_costs.csv"), kCosts, Settings()), ForeignImportResult::Failed);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Line 4 has a cost in \"CHF\", which is not the currency of the car "
                             "\"1234\" (\"EUR\") and is not in the currency table. Add \"CHF\" with "
                             "its factor under Currencies and import again.\nNothing was imported."));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(store->RecurringCostCount(), 0);
}

TEST_F(SpritmonitorImportTest, ASignAndItsCodeAreOneCurrency) {
    // The table is empty, so the EUR rows can go into a € store only if sign and code count as the
    // same currency. The target is the open car, to meet the currency set here.
    ASSERT_TRUE(store->SetCurrency(QStringLiteral("€")));
    ForeignImportSettings settings = Settings();
    settings.target = ForeignTarget::Current;
    ASSERT_EQ(Import(QStringLiteral("1234_fuelings.csv"), kFuelings, settings),
              ForeignImportResult::Imported);
    EXPECT_EQ(Entries().size(), 4u);
}

// A fueling of the short layout: date, odometer and trip as given, the rest fixed.
QByteArray Fueling(const char* date, const char* odometer, const char* trip) {
    return QByteArray(date) + ';' + odometer + ';' + trip + ";40,00;70,00;\"EUR\";1\n";
}

// A trip ends at its own fueling. Going forward, a reading is the one before plus its own trip;
// going back, the reading before is the known one less the trip of the known one.
TEST_F(SpritmonitorImportTest, AFuelingWithoutAnOdometerGetsTheOneItsTripsLeadTo) {
    struct Case {
        const char* what;
        QByteArray rows;
        std::vector<std::pair<uint32_t, uint32_t>> odometers; // date key and tenths, in file order
        QStringList refused;
    };
    const QString neither = QStringLiteral("the line has neither an odometer reading nor a trip distance");
    const QString unlinked =
        QStringLiteral("the line has no odometer reading, and no fueling with one is linked to it by trip "
                       "distances");
    // Traced: 47600 + 611 = 48211 and + 600 = 48811 going forward; 10000 - 400 = 9600 and - 500 =
    // 9100 going back. Hundredths matter: 1000.00 + 100.05 + 100.05 = 1200.10 gives 12001 tenths,
    // while rounding after each step would end at 12002. Within one day a newest-first file is
    // read from the bottom: 1000 + 100 = 1100, then + 50 = 1150. At the top of the range,
    // 4294967290 tenths still fit into 32 bits, but another 100 km do not.
    const Case cases[] = {
        {"newest first: forward from the reading before",
         Fueling("18.03.2024", "", "600,00") + Fueling("04.03.2024", "0,00", "611,00") +
             Fueling("20.02.2024", "47600,00", "0,00"),
         {{20240318, 488110}, {20240304, 482110}, {20240220, 476000}},
         {}},
        {"oldest first: back from the first reading",
         Fueling("01.02.2024", "", "") + Fueling("15.02.2024", "", "500,00") +
             Fueling("01.03.2024", "10000,00", "400,00"),
         {{20240201, 91000}, {20240215, 96000}, {20240301, 100000}},
         {}},
        {"trips add up in hundredths before the reading is rounded",
         Fueling("01.01.2024", "1000,00", "") + Fueling("02.01.2024", "", "100,05") +
             Fueling("03.01.2024", "", "100,05"),
         {{20240101, 10000}, {20240102, 11001}, {20240103, 12001}},
         {}},
        {"fuelings of one day in the order of a newest-first file",
         Fueling("05.01.2024", "", "50,00") + Fueling("05.01.2024", "", "100,00") +
             Fueling("01.01.2024", "1000,00", ""),
         {{20240105, 11500}, {20240105, 11000}, {20240101, 10000}},
         {}},
        {"a fueling with neither is placed by the trip of the next",
         Fueling("01.01.2024", "1000,00", "") + Fueling("02.01.2024", "", "") +
             Fueling("03.01.2024", "", "100,00") + Fueling("04.01.2024", "1300,00", "150,00"),
         {{20240101, 10000}, {20240102, 10500}, {20240103, 11500}, {20240104, 13000}},
         {}},
        {"a fueling with neither breaks the chain",
         Fueling("01.01.2024", "1000,00", "") + Fueling("02.01.2024", "", "") +
             Fueling("03.01.2024", "", "100,00"),
         {{20240101, 10000}},
         {"Line 3: " + neither, "Line 4: " + unlinked}},
        {"no reading anywhere",
         Fueling("01.01.2024", "", "100,00") + Fueling("02.01.2024", "", "100,00"),
         {},
         {"Line 2: " + unlinked, "Line 3: " + unlinked}},
        {"a trip longer than the reading it leads to",
         Fueling("01.01.2024", "", "30,00") + Fueling("02.01.2024", "50,00", "100,00"),
         {{20240102, 500}},
         {"Line 2: " + unlinked}},
        {"a sum beyond what an odometer holds",
         Fueling("01.01.2024", "429496729,00", "") + Fueling("02.01.2024", "", "100,00"),
         {{20240101, 4294967290u}},
         {"Line 3: the odometer reading counted from the trip distances is too large"}},
        {"a trip with letters",
         Fueling("01.01.2024", "1000,00", "1O,00"),
         {},
         {"Line 2: \"1O,00\" in the column \"Trip\" is no number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(QStringLiteral("9_fuelings.csv"),
                  "Date;Odometer;Trip;Quantity;Total price;Currency;Type\n" + c.rows);
        // Reads the file without a store, so the readings are seen as the reader worked them out.
        // The format is left Unknown and has to be recognised from the file.
        const ForeignLog log =
            CForeignFile::Read(Path(QStringLiteral("9_fuelings.csv")), ForeignFormat::Unknown);
        ASSERT_EQ(log.error, QString());
        // The vehicle is there even when all its fuelings are refused, as in the row without a
        // reading anywhere.
        ASSERT_EQ(log.vehicles.size(), 1u);
        std::vector<std::pair<uint32_t, uint32_t>> odometers;
        for (const ForeignEntry& e : log.vehicles[0].entries)
            odometers.emplace_back(e.date.DateKey(), e.odometer);
        EXPECT_EQ(odometers, c.odometers);
        QStringList refused;
        for (const ForeignRefusal& r : log.refusals)
            refused << QStringLiteral("Line %1: %2").arg(r.line).arg(r.reason);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST_F(SpritmonitorImportTest, DamagedLinesAreRefusedWithTheirNumberAndReason) {
    struct Case {
        QByteArray line;
        QString reason;
    };
    // Takes the headings with their line end, hence the + 1.
    const QByteArray header = kCosts.left(kCosts.indexOf('\n') + 1);
    const Case cases[] = {
        {"31.02.2024;0;\"Toll\";1,00;\"EUR\";\"\";0\n", "Line 3: the date \"31.02.2024\" does not parse"},
        {"01.02.2024;0;\"Toll\";1,0O;\"EUR\";\"\";0\n",
         "Line 3: \"1,0O\" in the column \"Total price\" is no number"},
        {"01.02.2024;0;\"Toll\"\n", "Line 3: the line has 3 fields and no column \"Total price\""},
        {"01.02.2024;0;\"Toll\";1,00;\"EUR\";\"\";-3\n",
         "Line 3: the column \"Repetition\" cannot hold the negative number -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ScriptedPrompt local;
        // A good line goes before the damaged one: it keeps the result at Imported and makes the
        // damaged line number 3. The store is not reset between rows, so only the result and the
        // report are compared.
        WriteFile(QStringLiteral("x_costs.csv"),
                  header + "01.01.2024;0;\"Toll\";1,00;\"EUR\";\"\";0\n" + c.line);
        CForeignImport import(*store, local, Settings());
        ASSERT_EQ(import.Import(Path(QStringLiteral("x_costs.csv"))), ForeignImportResult::Imported);
        // The list of refused lines closes the report, and with a count of 1 the reason must be
        // its very end.
        EXPECT_TRUE(import.ReportText().endsWith(QStringLiteral("Refused lines: 1\n") + c.reason))
            << import.ReportText().toStdString();
    }
}

} // namespace
