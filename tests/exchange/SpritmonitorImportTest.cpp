// Spritmonitor's fuelings and costs: decimal commas, backslash escapes, notes over several
// lines, the fueling types, refunds, repetitions and the currency of every row.
#include "ForeignFixture.h"

#include "calc/CurrencyTable.h"

namespace {

// The rows run from newest to oldest and cover the types 1, 3, 2 and 0. The first note contains
// escaped quotes and a line break inside its quotes, so that record spans two lines of the file.
// Missing coordinates appear both as zeros and as empty fields.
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

const QByteArray kCosts = "Date;Odometer;Cost type;Total price;Currency;Note;Repetition\n"
                          "01.03.2024;48000,00;\"Insurance\";450,00;\"EUR\";\"Haftpflicht\";12\n"
                          "05.03.2024;0,00;\"Refund\";-25,50;\"EUR\";\"\";0\n"
                          "06.03.2024;48300,00;\"Toll\";40,00;\"CHF\";\"Gotthard\";0\n";

class SpritmonitorImportTest : public ForeignFixture {
protected:
    ForeignImportSettings Settings() {
        ForeignImportSettings settings = Into(ForeignTarget::OwnCar, ForeignUnits::KmLitres);
        // The settings hold a pointer to the fixture's table, so a test fills that table before
        // importing, or leaves it empty to make CHF unknown.
        settings.currencies = &currencies;
        return settings;
    }
    CCurrencyTable currencies;
};

TEST_F(SpritmonitorImportTest, FuelingsAndCostsGoIntoTheCarOfTheirVehicle) {
    // PackFactor(105, 2) is 105 with two decimals, 1.05.
    currencies.Rebuild({{QStringLiteral("CHF"), CCurrencyTable::PackFactor(105, 2)}});
    ASSERT_EQ(Import(QStringLiteral("1234_fuelings.csv"), kFuelings, Settings()),
              ForeignImportResult::Imported);
    ASSERT_EQ(Import(QStringLiteral("1234_costs.csv"), kCosts, Settings()), ForeignImportResult::Imported);
    // Both files go into one car, named after the part of the file name before the underscore.
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "1234"}));
    EXPECT_EQ(store->Currency(), QStringLiteral("EUR"));
    // Entries come out by date with both files mixed. Odometers are in tenths, money in cents and
    // quantities in thousandths: 47600,05 km becomes 476001, rounded up from 476000.5. The refund
    // of -25,50 is stored as a positive 2550 with the credit flag.
    EXPECT_EQ(
        Entries(),
        (std::vector<EntryRow>{
            {20240210, 470000, 1799, 10000, CLogEntry::kMissing, "", fuel}, // type 0: no consumption
            {20240220, 476001, 3598, 20000, CLogEntry::kPartial, "", fuel},
            {20240301, 480000, 45000, 0, 0, "Haftpflicht", "Insurance"},
            {20240304, 482110, 7235, 41370, CLogEntry::kMissing, "", fuel}, // type 3: a new chain
            {20240305, 0, 2550, 0, CLogEntry::kCredit, "", "Refund"},
            {20240306, 483000, 4200, 0, 0, "Gotthard", "Toll"}, // 40.00 CHF at 1.05
            {20240318, 488110, 7106, 39500, 0,
             "Tank \"voll\"\r\nzweite Zeile\r\nStation: Aral\r\nLocation: Kassel, D, (51,312800; 9,479700)",
             fuel},
        }));
    ASSERT_EQ(store->RecurringCostCount(), 1);
    // The repetition of 12 means months: the cost of 1 March 2024 is booked as an entry, and its
    // recurring cost starts one year later. A repetition of 0 creates none.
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
    // The insurance and the refund come before the bad line and are fine by themselves, but must
    // not stay behind, nor may the recurring cost.
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(store->RecurringCostCount(), 0);
}

TEST_F(SpritmonitorImportTest, ASignAndItsCodeAreOneCurrency) {
    // The currency table is empty here, so the import succeeds only if "€" and "EUR" are taken as
    // the same currency.
    ASSERT_TRUE(store->SetCurrency(QStringLiteral("€")));
    ForeignImportSettings settings = Settings();
    settings.target = ForeignTarget::Current;
    ASSERT_EQ(Import(QStringLiteral("1234_fuelings.csv"), kFuelings, settings),
              ForeignImportResult::Imported);
    EXPECT_EQ(Entries().size(), 4u);
}

TEST_F(SpritmonitorImportTest, DamagedLinesAreRefusedWithTheirNumberAndReason) {
    struct Case {
        QByteArray line;
        QString reason;
    };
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
        WriteFile(QStringLiteral("x_costs.csv"),
                  header + "01.01.2024;0;\"Toll\";1,00;\"EUR\";\"\";0\n" + c.line);
        // The importer is created here because its report is needed afterwards. The store is
        // shared by all the cases and collects their good lines, so the checks look at the report
        // and not at the entries.
        CForeignImport import(*store, local, Settings());
        ASSERT_EQ(import.Import(Path(QStringLiteral("x_costs.csv"))), ForeignImportResult::Imported);
        EXPECT_TRUE(import.ReportText().endsWith(QStringLiteral("Refused lines: 1\n") + c.reason))
            << import.ReportText().toStdString();
    }
}

} // namespace
