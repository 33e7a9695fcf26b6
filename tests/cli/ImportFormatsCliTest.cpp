// gravelynth-cli import of the exports users have: what the command line must be told (date
// order, record kind), what it refuses with exit 1 (a file of no format, a currency the
// table lacks), what it recognises by content (a Fuelio zip, with or without its ending) and
// the line it prints when it converts our own file into the car's units.
#include "CliRunner.h"

#include "common/ZipBytes.h"

namespace {

// One import run of the table in the test below. The rows run in order against the same data
// directory, so a car made by one row is still there for the next.
struct Case {
    const char* fault;
    QString file;
    QByteArray bytes;
    QStringList options;
    // 0 when the file is imported, 1 when it is refused, 2 when the command line must say more
    // first.
    int code;
    QString says; // in standard output or error
};

// The car's name stands in the vehicle section, so both zips are expected to give "Astra" although
// the zips and their entries are named otherwise.
const QByteArray kFuelio = "\"## Vehicle\"\n\"Name\",\"DistUnit\",\"FuelUnit\"\n\"Astra\",\"0\",\"0\"\n"
                           "\"## Log\"\n\"Data\",\"Odo (km)\",\"Fuel (litres)\",\"Price (optional)\"\n"
                           "\"2024-03-04\",\"1000.0\",\"40.00\",\"70.00\"\n";
// 1/5/2024 can be 1 May or 5 January, and it is the only date here, so nothing in the file settles
// the order.
const QByteArray kUndecided = "Date,Description,Cost,Notes,Odometer,Tags\n1/5/2024,Oil,¤10.00,,100,\n";
// 14 cannot be a month, so 3/14/2024 reads one way only and the record kind is the question left
// open.
const QByteArray kService = "Date,Description,Cost,Notes,Odometer,Tags\n3/14/2024,Brakes,¤80.00,,48211,\n";
const QString kGuid = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301.csv");

class ImportFormatsCliTest : public CCliFixture {
protected:
    CliResult Run(QStringList args) {
        // Prepending works backwards: the directory goes in first and the option in front of it,
        // which gives --data-dir DIR import FILE.
        args.prepend(DataDir());
        args.prepend(QStringLiteral("--data-dir"));
        CliEnvironment how;
        how.xdgHome = m_dir.path();
        return RunCli(args, how);
    }
};

TEST_F(ImportFormatsCliTest, TheExitCodeAndTheMessageTellWhatTheFileNeeds) {
    // Goes with the files whose headers name no unit for distance or fuel; those rows then turn on
    // date order, record kind or currency.
    const QStringList kmL = {QStringLiteral("--units"), QStringLiteral("km-l")};
    const Case cases[] = {
        {"3 a CSV of no format read",
         "tank.csv",
         "Tankdatum;Liter\n01.02.2024;40\n",
         {},
         1,
         "is in none of the formats Gravelynth reads (tried: Gravelynth CSV, Fuelly, Fuelio, LubeLogger, "
         "Spritmonitor)"},
        {"3 a Fuelio zip without --from",
         "backup.zip",
         ZipOf(QStringLiteral("vehicle-1-sync.csv"), kFuelio),
         {},
         0,
         "Imported from Fuelio into \"Astra\"."},
        {"3 a Fuelio zip saved without its ending",
         "fuelio-backup",
         ZipOf(QStringLiteral("vehicle-2-sync.csv"), kFuelio),
         {},
         0,
         "Imported from Fuelio into \"Astra\"."},
        {"7 dates that read both ways need --date-order", "oil-service.csv", kUndecided, kmL, 2,
         "say --date-order dmy|mdy|ymd"},
        {"7 ... and are read with it", "oil-service.csv", kUndecided,
         kmL + QStringList{QStringLiteral("--date-order"), QStringLiteral("dmy")}, 0,
         "Imported from LubeLogger into \"oil-service\"."},
        {"8 a GUID file of service-like records needs --kind", kGuid, kService, kmL, 2,
         "say --kind service|repair|upgrade"},
        {"8 ... and is read with it, into a car not named after the GUID", kGuid, kService,
         kmL + QStringList{QStringLiteral("--kind"), QStringLiteral("repair")}, 0,
         "Imported from LubeLogger into \"LubeLogger\"."},
        {"4 --currency makes the new car's currency; a currency the table lacks stops the import",
         "7_fuelings.csv",
         "Date;Odometer;Trip;Quantity;Total "
         "price;Currency;Type\n18.03.2024;48811,00;0,00;39,50;71,06;\"CZK\";1\n",
         kmL + QStringList{QStringLiteral("--currency"), QStringLiteral("EUR")}, 1,
         "Add \"CZK\" with its factor"},
        {"12 our own file in km/l into the current mi/gal car: converted, and said",
         "metric.csv",
         "\"Date\",\"Mileage (km)\",\"Cost ($)\",\"Fuel (l)\",\"Partial/Missing "
         "Refuel\",\"Note\",\"Category\"\r\n"
         "\"3/4/2024\",\"1,000.0\",\"50.00\",\"40.000\",\"\",\"\",\"Fuel\"\r\n",
         {QStringLiteral("--car"), QStringLiteral("My Car"), QStringLiteral("--into"),
          QStringLiteral("current")},
         0,
         "The file metric.csv gives its figures in km, l, $; the car \"My Car\" keeps them in mi, gal, $."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Write(c.file, c.bytes);
        const CliResult r = Run(QStringList{QStringLiteral("import"), File(c.file)} + c.options);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace
        // tells which row failed.
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // The text may come on either stream, so both are searched as one.
        EXPECT_TRUE((r.out + r.err).contains(c.says)) << (r.out + r.err).toStdString();
    }
    // Asked once after the last row, so the list covers what all of them left behind. The GUID
    // file was imported with --kind repair and has a car, which must not carry the start of the
    // file's name.
    const QString cars = Run({QStringLiteral("cars")}).out;
    EXPECT_FALSE(cars.contains(QLatin1String("3f2504e0"))) << cars.toStdString();
    // Looks for a line ending in 7, the leading part of 7_fuelings.csv: the CZK row exits 1 and
    // must not have made a car on the way.
    EXPECT_FALSE(cars.contains(QLatin1String("7\n"))) << "a refused file leaves no car";
}

} // namespace
