// The program's own CSV files beside the others: a file no reader knows is refused naming the
// formats tried, a Fuelio backup is told by its content whatever its name, a title in other
// units or another currency than the car's is converted after a question (or refused, never
// mixed in), and an export keeps characters the code page cannot hold.
#include "exchange/foreign/CarExchange.h"

#include "common/ScriptedPrompt.h"
#include "common/StoreFixture.h"
#include "calc/CurrencyTable.h"
#include "common/ZipBytes.h"
#include "core/Options.h"
#include "exchange/LogCsvExchange.h"

#include <deque>
#include <functional>

namespace {

using Answer = CPrompt::Answer;

// Each section opens with a "##" line and brings its own column titles. The log row comes back as
// 482110 tenths of a km, 41370 thousandths of a litre and 7235 hundredths of the currency, in a
// car named Astra after the vehicle section.
const QByteArray kFuelioBackup =
    "\"## Vehicle\"\n\"Name\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\"\n\"Astra\",\"0\",\"0\",\"0\"\n"
    "\"## Log\"\n\"Data\",\"Odo (km)\",\"Fuel (litres)\",\"Full\",\"Price (optional)\"\n"
    "\"2024-03-04 17:05\",\"48211.0\",\"41.37\",\"1\",\"72.35\"\n";

// Only the unit and currency words of the titles vary while the row stays the same, so a
// difference between two cases comes from the titles alone. Unconverted, 1,000.0 reads as 10000
// tenths, 50.00 as 5000 hundredths and 40.000 as 40000 thousandths.
QByteArray OwnFile(const char* mileage, const char* cost, const char* fuel) {
    return QByteArray("\"Date\",\"Mileage (") + mileage + ")\",\"Cost (" + cost + ")\",\"Fuel (" + fuel +
           ")\",\"Partial/Missing Refuel\",\"Note\",\"Category\"\r\n"
           "\"3/4/2024\",\"1,000.0\",\"50.00\",\"40.000\",\"\",\"\",\"Fuel\"\r\n";
}

class OwnCsvFilesTest : public StoreFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car"))); // miles, US gallons and "$"
        Add(D(2024, 1, 2), 5000, 10000, 3000, QStringLiteral("Fuel"));
    }
};

// One file, the answers given during its import and the state expected afterwards. The first
// answer picks the target: Yes makes a car for the file (Astra, metric), No puts the entries into
// My Car. A second one meets whatever is shown next, such as the conversion question.
struct Case {
    const char* fault;
    QString file;
    QByteArray bytes;
    std::deque<Answer> answers;
    bool currencyInTable;
    bool imported;
    // The car to look into afterwards; for a refused file that is My Car, which must still hold
    // its one entry.
    QString car;
    std::vector<EntryRow> entries;
    QString said; // a text one of the messages holds; "" none
};

TEST_F(OwnCsvFilesTest, TheTitleAndTheContentDecideHowAFileIsRead) {
    // EntryRow lists cost before fuel, Add() takes fuel before cost: this is the entry added as
    // (5000, 10000, 3000).
    const EntryRow before{20240102, 5000, 3000, 10000, 0, "", "Fuel"};
    // The converted row follows from the title: 1000.0 km are 621.4 mi (6214), 50.00 EUR at 1.1
    // are 55.00 $ (5500), and 40.000 l at 3.785 l a gallon are 10.568 gal (10568). A factor with
    // more places, 3.7854, would end in 10567.
    const Case cases[] = {
        {"3 a CSV no reader knows is refused, naming the formats tried",
         "tank.csv",
         "Tankdatum;Liter;Preis\n01.02.2024;40;70\n",
         {},
         false,
         false,
         "My Car",
         {before},
         "is in none of the formats Gravelynth reads (tried: Gravelynth CSV, Fuelly, Fuelio, LubeLogger, "
         "Spritmonitor)"},
        {"3 a Fuelio backup saved without \".zip\" is told by its content",
         "fuelio-backup",
         ZipOf(QStringLiteral("vehicle-1-sync.csv"), kFuelioBackup),
         {Answer::Yes, Answer::Ok},
         false,
         true,
         "Astra",
         {{20240304, 482110, 7235, 41370, 0, "", "Fuel"}},
         "Imported from Fuelio"},
        {"12 a km/l file in EUR into a mi/gal car in $: converted after the question",
         "metric.csv",
         OwnFile("km", "EUR", "l"),
         {Answer::No, Answer::Ok},
         true,
         true,
         "My Car",
         {before, {20240304, 6214, 5500, 10568, 0, "", "Fuel"}},
         "The file metric.csv gives its figures in km, l, EUR; the car \"My Car\" keeps them in mi, gal, $."},
        {"12 the conversion declined: nothing is imported",
         "metric.csv",
         OwnFile("km", "EUR", "l"),
         {Answer::No, Answer::Cancel},
         true,
         false,
         "My Car",
         {before},
         "Nothing was imported."},
        {"12 a currency the table lacks is refused",
         "metric.csv",
         OwnFile("km", "EUR", "l"),
         {Answer::No},
         false,
         false,
         "My Car",
         {before},
         "Add \"EUR\" with its factor under Currencies"},
        {"12 a car made for the file takes the title's units and currency",
         "metric.csv",
         OwnFile("km", "EUR", "l"),
         {Answer::Yes},
         false,
         true,
         "metric",
         {{20240304, 10000, 5000, 40000, 0, "", "Fuel"}},
         ""},
        {"12 a file in the car's units asks nothing more",
         "same.csv",
         OwnFile("mi", "$", "gal"),
         {Answer::No},
         false,
         true,
         "My Car",
         {before, {20240304, 10000, 5000, 40000, 0, "", "Fuel"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case gets a store of its own, or cars and entries imported by one case would show
        // up in the next. Both members are swapped because the fixture's helpers work on them.
        TempStore fresh;
        std::swap(records, fresh.records);
        std::swap(store, fresh.store);
        ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        Add(D(2024, 1, 2), 5000, 10000, 3000, QStringLiteral("Fuel"));
        COptions options;
        CCurrencyTable table;
        options.SetCurrencyTable(&table);
        // The factor 1.1 for EUR, given as 11 with one decimal. The options hold the table's
        // address, so a row added after SetCurrencyTable() still counts.
        if (c.currencyInTable)
            table.Rebuild({{QStringLiteral("EUR"), CCurrencyTable::PackFactor(11, 1)}});
        WriteFile(c.file, c.bytes);
        ScriptedPrompt prompt(c.answers, Answer::Cancel);
        EXPECT_EQ(ImportFile(*store, Path(c.file), prompt, &options), c.imported);
        // OpenCar() makes a car that does not exist yet, so a wrong target shows in the comparison
        // of the entries rather than here.
        EXPECT_TRUE(store->OpenCar(c.car));
        EXPECT_EQ(Entries(), c.entries);
        QStringList said;
        for (const ScriptedPrompt::Question& q : prompt.asked)
            said << q.text;
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(c.said))
                << said.join(QLatin1Char('\n')).toStdString();
        }
        // The car made for the file must have taken km, litres and EUR from the title, which
        // matches its unconverted figures above. Both flags start as false, so units left unset
        // fail the check.
        if (c.car == QLatin1String("metric") && c.imported) {
            bool km = false;
            bool litres = false;
            store->GetUnits(&km, &litres, nullptr);
            EXPECT_TRUE(km && litres);
            EXPECT_EQ(store->Currency(), QStringLiteral("EUR"));
        }
        // The fixture gets its own store back before the temporary one goes out of scope.
        std::swap(records, fresh.records);
        std::swap(store, fresh.store);
    }
}

TEST_F(OwnCsvFilesTest, AnExportKeepsTheCharactersTheCodePageCannotHold) {
    struct Export {
        const char* fault;
        QString note;
        bool utf8;
    };
    const Export cases[] = {
        {"13 Czech letters under a Western locale: UTF-8 with a byte-order mark",
         QStringLiteral("Řidič čeká"), true},
        {"13 letters of the code page: written in it, as before", QStringLiteral("Café"), false},
    };
    for (const Export& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString car = QStringLiteral("Export of %1").arg(c.note);
        // A car for each note keeps the exported file down to the single entry under test.
        ASSERT_TRUE(store->OpenCar(car));
        Add(D(2024, 2, 1), 6000, 0, 1000, QStringLiteral("Service"), c.note);
        ASSERT_TRUE(ExportFile(*store, Path(QStringLiteral("out.csv"))));
        const QByteArray bytes = ReadFile(QStringLiteral("out.csv"));
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.utf8);
        // The accented letter is the single byte E9 in the code page but C3 A9 in UTF-8, so this
        // search tells the two encodings apart even without the mark.
        EXPECT_EQ(bytes.contains(c.utf8 ? c.note.toUtf8() : QByteArray("Caf\xE9")), true);
        // Read back into a car of its own, the note is the one written.
        ScriptedPrompt yes({Answer::Yes});
        ASSERT_TRUE(ImportFile(*store, Path(QStringLiteral("out.csv")), yes, nullptr));
        bool found = false;
        CLogEntry e;
        for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
            found = found || e.Note() == c.note;
        EXPECT_TRUE(found);
    }
}

} // namespace
