// Exports of the other programs as their users have them, one row per fault they showed: German
// Spritmonitor files (Windows-1252 and UTF-8), Fuelio's CNG cars and placeholder reminders,
// LubeLogger's undecided date order and GUID file names, Fuelly files saved by a spreadsheet
// and its Android layout, mixed currencies, entries without an odometer, open-ended repeats.
#include "ForeignFixture.h"

#include "calc/CurrencyTable.h"

#include <deque>
#include <functional>

namespace {

using Answer = CPrompt::Answer;

// The umlaut and the sharp s stand as the single bytes E4 and DF, which are no valid UTF-8 before
// an ASCII letter, so these headings match only when the bytes are read as Windows-1252. Each hex
// escape ends where it should because the next letter (h, r or n) is no hex digit.
const QByteArray kGermanFuelings1252 =
    "Datum;Km-Stand;Teil-Km;Spritmenge;Kosten;W\xE4hrung;Tankart;Reifen;Strecken;Fahrweise;Kraftstoff;"
    "Bemerkung;Verbrauch;BC-Verbrauch;BC-Spritmenge;BC-Geschwindigkeit;Tankstelle;Land;Gro\xDFraum;Ort;"
    "Breitengrad;L\xE4ngengrad\r\n"
    "18.03.2024;48811,00;600,00;39,50;71,06;\"EUR\";1;2;14;2;7;\"Urlaub\";6,58;0,00;0,00;0,00;\"Aral\";\"D\";"
    "\"\";\"Kassel\";;\r\n"
    "04.03.2024;48211,00;612,40;41,37;72,35;\"EUR\";1;2;14;2;1;\"\";6,76;0,00;0,00;0,00;\"Shell\";\"D\";\"\";"
    "\"\";;\r\n";

// An older file: it stops after the fuel sort and the note.
const QByteArray kGermanFuelingsUtf8Old = "Datum;Km-Stand;Teil-Km;Spritmenge;Kosten;Währung;Tankart;Reifen;"
                                          "Strecken;Fahrweise;Kraftstoff;Bemerkung\n"
                                          "04.03.2024;48211,00;612,40;41,37;72,35;\"EUR\";2;2;14;2;13;\"\"\n";

// The empty reading of 1 February is expected from its neighbours: 48000 on 15 January and 48100
// on 2 February are 18 days apart, 17 of them gone, so 48000 + 100 * 17 / 18 = 48094.4 km. Type 21
// has no name to map to, and the category falls back to its number.
const QByteArray kGermanCosts = "Datum;Km-Stand;Kostenart;Bezeichnung;Kosten;Währung;Bemerkung\n"
                                "15.01.2024;48000;6;\"Kfz-Steuer\";120,00;\"EUR\";\"\"\n"
                                "01.02.2024;;5;\"Haftpflicht\";450,00;\"EUR\";\"Jahresbeitrag\"\n"
                                "02.02.2024;48100;21;\"\";5,00;\"EUR\";\"\"\n";

// Headings only; each Fuelio file below adds its own line of values. This constant and the next
// two must stay above the files joined from them, since constants built at run time are built in
// the order they stand in the source file.
const QByteArray kFuelioVehicle =
    "\"## Vehicle\"\n"
    "\"Name\",\"Description\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\",\"ImportCSVDateFormat\",\"VIN\","
    "\"Insurance\",\"Plate\",\"Make\",\"Model\",\"Year\",\"TankCount\",\"Tank1Type\",\"Tank2Type\","
    "\"Active\","
    "\"Tank1Capacity\",\"Tank2Capacity\",\"FuelUnitTank2\",\"FuelConsumptionTank2\"\n";
// %1 is the heading of the fuel column, "kg" or "Fuel (litres)". QByteArray::replace changes the
// object it is called on, so the files below call it on a copy.
const QByteArray kFuelioLogHeader =
    "\"## Log\"\n"
    "\"Data\",\"Odo (km)\",\"%1\",\"Full\",\"Price (optional)\",\"l/100km (optional)\",\"latitude "
    "(optional)\","
    "\"longitude (optional)\",\"City (optional)\",\"Notes "
    "(optional)\",\"Missed\",\"TankNumber\",\"FuelType\","
    "\"VolumePrice\",\"StationID (optional)\",\"ExcludeDistance\",\"UniqueId\",\"TankCalc\"\n";
const QByteArray kFuelioCostsHeader =
    "\"## Costs\"\n"
    "\"CostTitle\",\"Date\",\"Odo\",\"CostTypeID\",\"Notes\",\"Cost\",\"flag\",\"idR\",\"read\","
    "\"RemindOdo\","
    "\"RemindDate\",\"isTemplate\",\"RepeatOdo\",\"RepeatMonths\",\"isIncome\",\"UniqueId\"\n";

// A CNG car (FuelUnit 4, its fuel column headed "kg") with a petrol second tank.
const QByteArray kFuelioCng =
    kFuelioVehicle +
    "\"Passat\",\"\",\"0\",\"4\",\"0\",\"yyyy-MM-dd\",\"\",\"\",\"\",\"VW\",\"Passat\",\"2012\",\"2\","
    "\"300\","
    "\"100\",\"1\",\"21\",\"31\",\"0\",\"0\"\n" +
    QByteArray(kFuelioLogHeader).replace("%1", "kg") +
    "\"2024-03-04 "
    "17:05\",\"48211.0\",\"12.5\",\"1\",\"18.75\",\"\",\"0\",\"0\",\"\",\"\",\"0\",\"1\",\"300\","
    "\"1.5\",\"0\",\"0.0\",\"311\",\"0.0\"\n"
    "\"2024-03-10 "
    "08:00\",\"48400.0\",\"30.00\",\"1\",\"52.50\",\"\",\"0\",\"0\",\"\",\"\",\"0\",\"2\",\"110\","
    "\"1.75\",\"0\",\"0.0\",\"312\",\"0.0\"\n";

// Costs without a reminder carry RemindDate 2011-01-01; one has Odo 0 ("not given").
const QByteArray kFuelioPlaceholders =
    kFuelioVehicle +
    "\"Astra\",\"\",\"0\",\"0\",\"0\",\"yyyy-MM-dd\",\"\",\"\",\"\",\"Opel\",\"Astra\",\"2015\",\"1\","
    "\"100\","
    "\"0\",\"1\",\"52\",\"0\",\"0\",\"0\"\n" +
    QByteArray(kFuelioLogHeader).replace("%1", "Fuel (litres)") +
    "\"2024-03-04 "
    "17:05\",\"48211.0\",\"41.37\",\"1\",\"72.35\",\"\",\"0\",\"0\",\"\",\"\",\"0\",\"1\",\"110\","
    "\"1.749\",\"0\",\"0.0\",\"311\",\"0.0\"\n" +
    kFuelioCostsHeader +
    "\"Parking\",\"2024-03-05\",\"0\",\"1\",\"\",\"4.00\",\"0\",\"0\",\"0\",\"0\",\"2011-01-01\",\"0\",\"0\","
    "\"0\",\"0\",\"1\"\n"
    "\"Wash\",\"2024-03-06\",\"48300\",\"1\",\"\",\"9.00\",\"0\",\"0\",\"0\",\"0\",\"2011-01-01\",\"0\","
    "\"0\","
    "\"0\",\"0\",\"2\"\n";

// Two rows in CZK against one in EUR make CZK the currency of the car. The EUR row stands in the
// middle, so looking at the first or the last row alone would not reveal a second currency.
const QByteArray kSpritmonitorMixedCurrencies =
    "Date;Odometer;Trip;Quantity;Total price;Currency;Type;Tires;Roads;Driving style;Fuel;Note\n"
    "18.03.2024;48811,00;600,00;39,50;1700,00;\"CZK\";1;2;14;2;7;\"\"\n"
    "10.03.2024;48211,00;612,40;41,37;72,00;\"EUR\";1;2;14;2;7;\"\"\n"
    "04.03.2024;47600,00;0,00;40,00;1600,00;\"CZK\";1;2;14;2;7;\"\"\n";

const QByteArray kSpritmonitorRepeat = "Date;Odometer;Cost type;Total price;Currency;Note;Repetition\n"
                                       "15.01.2024;48000,00;5;450,00;\"EUR\";\"Yearly\";12\n";

// 31 can only be a day, so this date settles month before day by itself. There is no Odometer
// column at all, and ¤ is the general currency sign, which names no currency.
const QByteArray kLubeTax = "Date,Description,Cost,Notes,Tags\n1/31/2024,Tax,¤120.00,,\n";
// Both 1 and 5 can be the month and ¤ hints at no country: 1 May and 5 January are equally
// possible.
const QByteArray kLubeUndecided = "Date,Description,Cost,Notes,Odometer,Tags\n1/5/2024,Oil,¤10.00,,100,\n";
// The decimal comma forces quotes around the cost in a comma-separated file. The € turns the same
// 1/5/2024 into 1 May, where the $ of the next file makes it 5 January.
const QByteArray kLubeEuro = "Date,Description,Cost,Notes,Odometer,Tags\n1/5/2024,Oil,\"10,00 €\",,100,\n";
const QByteArray kLubeDollar = "Date,Description,Cost,Notes,Odometer,Tags\n1/5/2024,Oil,$10.00,,100,\n";
const QByteArray kLubeService =
    "Date,Description,Cost,Notes,Odometer,Tags\n3/14/2024,Brakes,¤80.00,,48211,\n";
// Other LubeLogger rows get kind and car from the file name: oil-service.csv gives the category
// Service and the car oil-service. A GUID offers neither, so the kind stays open and the car needs
// another name.
const QString kGuidName = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301.csv");

// The file has a price per litre but no total, so the cost is worked out: 41.37 * 1.749 = 72.356,
// stored as 7236. 3/4/24 is expected month first, as 4 March 2024.
const QByteArray kFuellyRespread =
    "car_name,model,km/l,odometer,km,litres,price,city_percentage,fuelup_date,date_added,tags,notes,"
    "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
    "\"Golf\",\"VW Golf\",16.2,48211.0,612.4,41.37,1.749,40,3/4/24,3/4/24 17:06,\"\",\"\",0,0,,,\"\"\n";

// Readings carry grouping commas: "10,000" is ten thousand, or 100000 tenths. No column names the
// currency, which comes from the $ before the amounts. Fuel-ups and services share one layout and
// differ by Type.
const QByteArray kFuellyAndroid =
    "Type,MPG,Date,Time,Vehicle,Odometer,Filled Up,Price,Gallons,Total Cost,Octane,Gas Brand,Location,Tags,"
    "Payment Type,Tire Pressure,Notes,Services\n"
    "Gas,,2024-09-01,8:05 AM,Civic,\"10,000\",Full,$3.259,12.000,$39.11,87,Shell,,,,,,\n"
    "Service,,2024-09-20,10:00 AM,Civic,\"10,500\",,,,$59.99,,,,,,,synthetic,Oil Change\n";

const QByteArray kFuellyFuelups =
    "car_name,model,km/l,odometer,km,litres,price,city_percentage,fuelup_date,date_added,tags,notes,"
    "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
    "\"Outback\",\"Subaru\",16.2,48211.0,612.4,41.37,1.749,40,2024-03-04,2024-03-04 "
    "17:06,\"\",\"\",0,0,,,\"\"\n";
// The odometer column names no unit here. The import gets by without one because car_name is the
// same Outback that the fuel-ups, whose headings say km and litres, have created.
const QByteArray kFuellyServices =
    "car_name,model,odometer,price,service_date,date_added,tags,service_type,sub_service_types,notes,"
    "latitude,longitude\n"
    "\"Outback\",\"Subaru\",48500.0,89.90,2024-03-20,2024-03-20 "
    "10:00,\"\",\"service\",\"engine_oil\",\"\",,\n";

class RealExportsTest : public ForeignFixture {
protected:
    // The settings hold a pointer to the fixture's table, so a factor that a row puts into it just
    // before importing counts in that import. With Unknown the units have to come from the file or
    // the car.
    ForeignImportSettings OwnCar(ForeignUnits units = ForeignUnits::Unknown) {
        ForeignImportSettings settings = Into(ForeignTarget::OwnCar, units);
        settings.currencies = &currencies;
        return settings;
    }
    CCurrencyTable currencies;
};

// One import and what it must leave behind. The two hooks stand last and have defaults, so a row
// without them can end at reportHas.
struct Case {
    const char* fault;
    QString file;
    QByteArray bytes;
    // A function, not ready settings: it is called after the before hook has prepared the store.
    std::function<ForeignImportSettings()> settings;
    std::deque<Answer> answers;
    ForeignImportResult result;
    QString car; // whose entries are compared; "" compares none
    // In order of date, whatever the order of the file. The numbers are date key, odometer in
    // tenths, cost in hundredths and fuel in thousandths, then flags, note and category:
    // {20240304, 482110, 7235, 41370, 0, ...} is 4 March 2024 at 48211.0 km with 72.35 paid for
    // 41.370 litres.
    std::vector<EntryRow> entries;
    QString reportHas; // a text the report or the last message holds; "" none
    std::function<void()> before = nullptr;
    std::function<void()> after = nullptr;
};

TEST_F(RealExportsTest, EachFileIsReadAsItsUsersHaveIt) {
    const auto kmLitres = [this] { return OwnCar(ForeignUnits::KmLitres); };
    const auto plain = [this] { return OwnCar(); };
    // askUnits covers more than units: with it an undecided date order or kind becomes a question,
    // without it the import returns NeedsDateOrder or NeedsKind. The units are given all the same,
    // so the scripted answers go to those questions.
    const auto asking = [this] {
        ForeignImportSettings s = OwnCar(ForeignUnits::KmLitres);
        s.askUnits = true;
        return s;
    };
    const QString cng = QStringLiteral("CNG");
    // In the row of Fuelio's placeholders, Odo 0 is filled in like an empty reading: Parking on 5
    // March lies midway between 48211.0 on the 4th and 48300.0 on the 6th, hence 482555 tenths.
    const Case cases[] = {
        {"1 German Spritmonitor fuelings in Windows-1252, fuel sorts named",
         "4711_fuelings.csv",
         kGermanFuelings1252,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "4711",
         {{20240304, 482110, 7235, 41370, 0, "Fuel: Diesel\r\nStation: Shell\r\nLocation: D", fuel},
          {20240318, 488110, 7106, 39500, 0, "Urlaub\r\nFuel: Super\r\nStation: Aral\r\nLocation: Kassel, D",
           fuel}},
         "",
         nullptr,
         [this] { EXPECT_EQ(store->Currency(), QStringLiteral("EUR")); }},
        {"1 an older German UTF-8 file; CNG H in kilograms gets a category of its own",
         "12_fuelings.csv",
         kGermanFuelingsUtf8Old,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "12",
         {{20240304, 482110, 7235, 41370, CLogEntry::kPartial, "Fuel: CNG H", cng}},
         "kilograms"},
        {"1 German costs: numbered cost types by their published names, an unpublished one by number",
         "4711_costs.csv",
         kGermanCosts,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "4711",
         {{20240115, 480000, 12000, 0, 0, "Kfz-Steuer", "Tax"},
          {20240201, 480944, 45000, 0, 0, "Haftpflicht\r\nJahresbeitrag", "Insurance"},
          {20240202, 481000, 500, 0, 0, "", "Cost type 21"}},
         "Line 3: no odometer reading: 48,094.4 km taken from the readings around its date"},
        {"2 Fuelio CNG: kilograms kept in \"CNG\", the petrol tank as before",
         "vehicle-1-sync.csv",
         kFuelioCng,
         plain,
         {},
         ForeignImportResult::Imported,
         "Passat",
         {{20240304, 482110, 1875, 12500, 0, "", cng},
          {20240310, 484000, 5250, 30000, 0, "", "Fuel (tank 2)"}},
         "refuels of CNG are in kilograms"},
        {"4 mixed currencies: the car in the most common one, the other stops naming it",
         "9_fuelings.csv",
         kSpritmonitorMixedCurrencies,
         kmLitres,
         {},
         ForeignImportResult::Failed,
         "",
         {},
         "Add \"EUR\" with its factor under Currencies"},
        {"4 mixed currencies converted through the table",
         "9_fuelings.csv",
         kSpritmonitorMixedCurrencies,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "9",
         {{20240304, 476000, 160000, 40000, 0, "Fuel: Super", fuel},
          {20240310, 482110, 180000, 41370, 0, "Fuel: Super", fuel},
          {20240318, 488110, 170000, 39500, 0, "Fuel: Super", fuel}},
         "Converted: costs in \"EUR\" into \"CZK\" with the currency table.",
         [this] {
             // PackFactor takes the digits and the number of decimals, so (25, 0) is a factor of
             // 25: 72.00 EUR become 1800.00 CZK, the 180000 of the expected entry.
             currencies.Rebuild({{QStringLiteral("EUR"), CCurrencyTable::PackFactor(25, 0)}});
         },
         [this] { EXPECT_EQ(store->Currency(), QStringLiteral("CZK")); }},
        {"5 a tax record without odometer takes the car's readings around its date",
         "tax.csv",
         kLubeTax,
         [this] {
             // Goes into the open car, because the readings to go by are those of My Car; a new
             // car named after the file would have none.
             ForeignImportSettings s = OwnCar();
             s.target = ForeignTarget::Current;
             return s;
         },
         {},
         ForeignImportResult::Imported,
         "My Car",
         {{20240101, 100000, 4000, 10000, 0, "", fuel},
          {20240131, 110000, 12000, 0, 0, "Tax", "Tax"},
          {20240301, 120000, 4000, 10000, 0, "", fuel}},
         "taken from the readings around its date",
         [this] {
             // From 1 January to 1 March 2024 it is 60 days, leap day included, and 31 January is
             // 30 days in: half of the 2000.0 km, hence 110000 tenths. Add takes the fuel before
             // the cost, while an expected entry has the cost first.
             Add(D(2024, 1, 1), 100000, 10000, 4000, QStringLiteral("Fuel"));
             Add(D(2024, 3, 1), 120000, 10000, 4000, QStringLiteral("Fuel"));
         }},
        {"6 Fuelio's RemindDate 2011-01-01 is no reminder; Odo 0 is no reading",
         "vehicle-2-sync.csv",
         kFuelioPlaceholders,
         plain,
         {},
         ForeignImportResult::Imported,
         "Astra",
         {{20240304, 482110, 7235, 41370, 0, "", fuel},
          {20240305, 482555, 400, 0, 0, "Parking", "Cost type 1"},
          {20240306, 483000, 900, 0, 0, "Wash", "Cost type 1"}},
         "",
         nullptr,
         [this] { EXPECT_EQ(store->ReminderCount(), 0); }},
        {"7 undecided LubeLogger dates: the command line must say the order",
         "oil-service.csv",
         kLubeUndecided,
         kmLitres,
         {},
         ForeignImportResult::NeedsDateOrder,
         "",
         {},
         ""},
        {"7 undecided dates: the window asks (Yes: day first)",
         "oil-service.csv",
         kLubeUndecided,
         asking,
         {Answer::Yes},
         ForeignImportResult::Imported,
         "oil-service",
         {{20240501, 1000, 1000, 0, 0, "Oil", "Service"}},
         ""},
        {"7 a euro cost is written by de-DE or fr-FR: day first",
         "euro-service.csv",
         kLubeEuro,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "euro-service",
         {{20240501, 1000, 1000, 0, 0, "Oil", "Service"}},
         ""},
        {"7 a dollar cost is written by en-US: month first",
         "dollar-service.csv",
         kLubeDollar,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "dollar-service",
         {{20240105, 1000, 1000, 0, 0, "Oil", "Service"}},
         ""},
        {"8 a GUID file of service-like records: the command line must say the kind",
         kGuidName,
         kLubeService,
         kmLitres,
         {},
         ForeignImportResult::NeedsKind,
         "",
         {},
         ""},
        {"8 the window asks the kind (No, Yes: repairs); the car is not named after the GUID",
         kGuidName,
         kLubeService,
         asking,
         {Answer::No, Answer::Yes},
         ForeignImportResult::Imported,
         "LubeLogger",
         {{20240314, 482110, 8000, 0, 0, "Brakes", "Repair"}},
         "",
         nullptr,
         [this] {
             EXPECT_FALSE(CarNames().contains(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301")));
         }},
        {"9 Fuelly dates saved again by a spreadsheet (M/D/YY)",
         "fuelups.csv",
         kFuellyRespread,
         plain,
         {},
         ForeignImportResult::Imported,
         "Golf",
         {{20240304, 482110, 7236, 41370, 0, "", fuel}},
         ""},
        {"9 the Fuelly Android layout",
         "fuelly.csv",
         kFuellyAndroid,
         plain,
         {},
         ForeignImportResult::Imported,
         "Civic",
         {{20240901, 100000, 3911, 12000, 0, "Station: Shell", fuel},
          {20240920, 105000, 5999, 0, 0, "synthetic", "Oil Change"}},
         "",
         nullptr,
         [this] { EXPECT_EQ(store->Currency(), QStringLiteral("$")); }},
        {"10 a cost repeating every 12 months stays open",
         "5_costs.csv",
         kSpritmonitorRepeat,
         kmLitres,
         {},
         ForeignImportResult::Imported,
         "5",
         {{20240115, 480000, 45000, 0, 0, "Yearly", "Insurance"}},
         "",
         nullptr,
         [this] {
             ASSERT_EQ(store->RecurringCostCount(), 1);
             // The entry of 15 January 2024 already stands for the first payment, so the
             // repetition begins 12 months later and does not count that day twice.
             EXPECT_EQ(store->RecurringCostAt(0)->StartDate(), D(2025, 1, 15));
             EXPECT_EQ(store->RecurringCostAt(0)->EndDate(), CForeignImport::OpenEndDate());
         }},
        {"11 Fuelly services into the car its fuel-ups made take that car's units",
         "services.csv",
         kFuellyServices,
         plain,
         {},
         ForeignImportResult::Imported,
         "Outback",
         {{20240304, 482110, 7236, 41370, 0, "", fuel}, {20240320, 485000, 8990, 0, 0, "", "Engine oil"}},
         "",
         [this] {
             // The fuel-ups have to come first: they create the car and its units, and the
             // services of this row then go into the same store.
             ASSERT_EQ(Import(QStringLiteral("fuelups.csv"), kFuellyFuelups, OwnCar()),
                       ForeignImportResult::Imported);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TempStore fresh; // every row starts from a store of its own
        // The fixture's helpers work through these two members, so swapping both points them at
        // the new store. Meanwhile fresh holds the fixture's own pair, which is swapped back at
        // the end of the row.
        std::swap(records, fresh.records);
        std::swap(store, fresh.store);
        ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        if (c.before)
            c.before();
        ScriptedPrompt answers(c.answers, Answer::Cancel);
        // A mismatch prints the last text the import showed. The list is tested first because
        // back() on an empty container is undefined.
        ASSERT_EQ(Import(c.file, c.bytes, answers, c.settings()), c.result)
            << (answers.asked.empty() ? std::string() : answers.asked.back().text.toStdString());
        if (!c.car.isEmpty())
            EXPECT_EQ(EntriesOf(c.car), c.entries);
        if (!c.reportHas.isEmpty()) {
            // An import that stops gives its reason in a message, one that finishes gives its
            // remarks in the report, so both are searched. The line break keeps a match from
            // spanning the two.
            const QString said = reportText + QLatin1Char('\n') +
                                 (answers.asked.empty() ? QString() : answers.asked.back().text);
            EXPECT_TRUE(said.contains(c.reportHas)) << said.toStdString();
        }
        // Has to run before the swap back, since the hooks look at the row's store through the
        // fixture.
        if (c.after)
            c.after();
        std::swap(records, fresh.records);
        std::swap(store, fresh.store);
        // Without this the factor for EUR would still be known to the rows that follow.
        currencies.Rebuild({});
    }
}

} // namespace
