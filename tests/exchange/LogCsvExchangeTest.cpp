// Log-entry CSV export and import on a real car store: the file written, the question for
// a new car, invalid lines, duplicates, cancelling, and damaged files.
#include "exchange/CarExchange.h"
#include "exchange/FilePath.h"
#include "exchange/LogCsvExchange.h"

#include "ScriptedPrompt.h"
#include "StoreFixture.h"
#include "common/ScopedLocale.h"

namespace {

using Answer = CPrompt::Answer;
const QString kInvalid = QStringLiteral("Could not import file. The file format is invalid.");
const QString kNewCarQuestion =
    QStringLiteral("Do you want to create a new car for the data?\n(\"No\" will import for current car)");

class LogCsvExchangeTest : public StoreFixture {
protected:
    void SetUp() override { ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car"))); }

    void AddSample() {
        Add(D(2006, 3, 1), 123456, 45670, 5990, QStringLiteral("Fuel"));
        Add(D(2006, 3, 15), 124000, 0, 1250, QStringLiteral("Maintenance"),
            QStringLiteral("Oil \"5W30\"\r\nand filter"), CLogEntry::kCredit);
        Add(D(2006, 4, 2), 124510, 30123, 4000, QStringLiteral("Fuel"), QString(), CLogEntry::kPartial);
        Add(D(2006, 4, 20), 125000, 40000, 5000, QStringLiteral("Fuel"), QStringLiteral("Tank, full"),
            CLogEntry::kMissing);
    }

    bool Import(const QString& name, ScriptedPrompt& prompt) {
        return ImportFile(*store, Path(name), prompt, nullptr);
    }
};

TEST_F(LogCsvExchangeTest, ExportWritesTheTitleLineAndOneLinePerEntry) {
    AddSample();
    ASSERT_TRUE(ExportFile(*store, Path(QStringLiteral("out.CSV"))));
    EXPECT_EQ(
        ReadFile(QStringLiteral("out.CSV")),
        QByteArray("\"Date\",\"Mileage (mi)\",\"Cost ($)\",\"Fuel (gal)\",\"Partial/Missing "
                   "Refuel\",\"Note\",\"Category\"\r\n"
                   "\"3/1/2006\",\"12,345.6\",\"59.90\",\"45.670\",\"\",\"\",\"Fuel\"\r\n"
                   "\"3/15/2006\",\"12,400.0\",\"-12.50\",\"0.000\",\"\",\"Oil \"\"5W30\"\"\nand "
                   "filter\",\"Maintenance\"\r\n"
                   "\"4/2/2006\",\"12,451.0\",\"40.00\",\"30.123\",\"p\",\"\",\"Fuel\"\r\n"
                   "\"4/20/2006\",\"12,500.0\",\"50.00\",\"40.000\",\"m\",\"Tank, full\",\"Fuel\"\r\n"));
}

TEST_F(LogCsvExchangeTest, TitleLineFollowsUnitsAndCurrency) {
    {
        ScopedLocale german(QStringLiteral("de_DE"));
        EXPECT_TRUE(store->CreateCar(QStringLiteral("Golf")));
        EXPECT_TRUE(store->SetCurrency(QStringLiteral("EUR")));
        ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("de.csv"))));
    }
    EXPECT_EQ(ReadFile(QStringLiteral("de.csv")),
              QByteArray("\"Date\";\"Mileage (km)\";\"Cost (EUR)\";\"Fuel (l)\";\"Partial/Missing "
                         "Refuel\";\"Note\";\"Category\"\r\n"));
}

TEST_F(LogCsvExchangeTest, ReimportIntoTheSameCarAddsNothing) {
    AddSample();
    const auto before = Entries();
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("golf.csv"))));
    ScriptedPrompt prompt({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("golf.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, kNewCarQuestion);
    EXPECT_EQ(prompt.asked[0].buttons, CPrompt::Buttons::YesNoCancel);
    EXPECT_EQ(Entries(), before);
}

// The file is Windows-1252: a locale whose thousands separator that code page lacks (the
// narrow no-break space of French) must still read its own numbers back.
TEST_F(LogCsvExchangeTest, RoundTripUnderLocalesWithOtherSeparators) {
    for (const char* name : {"fr_FR", "de_CH", "ru_RU", "hi_IN", "de_DE", "en_US"}) {
        ScopedLocale locale(QString::fromLatin1(name));
        EXPECT_TRUE(store->OpenCar(QString::fromLatin1(name)));
        Add(D(2006, 3, 1), 123456789, 1234567, 12345678, QStringLiteral("Fuel"));
        const auto before = Entries();
        ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("round.csv")))) << name;
        EXPECT_TRUE(store->CreateCar(QStringLiteral("back")));
        ScriptedPrompt prompt;
        EXPECT_TRUE(Import(QStringLiteral("round.csv"), prompt)) << name;
        EXPECT_TRUE(prompt.asked.empty()) << name;
        EXPECT_EQ(Entries(), before) << name << ": " << ReadFile(QStringLiteral("round.csv")).toStdString();
        EXPECT_TRUE(store->DeleteCurrentCar());
    }
}

TEST_F(LogCsvExchangeTest, YesCreatesACarNamedAfterTheFile) {
    AddSample();
    const auto before = Entries();
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("Golf.csv"))));

    ScriptedPrompt first({Answer::Yes});
    EXPECT_TRUE(Import(QStringLiteral("Golf.csv"), first));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf"));
    EXPECT_EQ(Entries(), before);

    ScriptedPrompt second({Answer::Yes});
    EXPECT_TRUE(Import(QStringLiteral("Golf.csv"), second));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf 1"));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "Golf", "Golf 1"}));

    EXPECT_TRUE(store->OpenCar(QStringLiteral("My Car")));
    EXPECT_EQ(Entries(), before) << "the car the file came from is untouched";
}

TEST_F(LogCsvExchangeTest, CarNameFromThePath) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/me/Golf.csv", "Golf"},        {"Golf.backup.csv", "Golf"}, {"C:\\cars\\Polo.CSV", "Polo"},
        {"/data/.hidden.csv", ".hidden.csv"}, {"noext", "noext"},          {"dir.d/Golf.csv", "Golf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CarNameFromFilePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}

TEST_F(LogCsvExchangeTest, NoFreeNameImportsNothing) {
    AddSample();
    for (const char* name :
         {"Golf", "Golf 1", "Golf 2", "Golf 3", "Golf 4", "Golf 5", "Golf 6", "Golf 7", "Golf 8", "Golf 9"})
        ASSERT_TRUE(store->AddCar(QString::fromLatin1(name)));
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("golf.csv"))));
    const QStringList cars = CarNames();
    ScriptedPrompt prompt({Answer::Yes});
    EXPECT_FALSE(Import(QStringLiteral("golf.csv"), prompt));
    EXPECT_EQ(prompt.asked.size(), 1u) << "no message after the question";
    EXPECT_EQ(CarNames(), cars);
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("My Car"));
}

TEST_F(LogCsvExchangeTest, ANewCarWithoutADatabaseNameImportsNothingAndSaysWhy) {
    AddSample();
    const auto before = Entries();
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("Lookalike 101.csv"))));
    // Ten characters of a car name reach its database name, numbered up to 99: all taken.
    const QString base = QStringLiteral("PendraluxGravelynthLookalike ");
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(records->CreateDatabase(i == 0 ? base : base + QString::number(i), 7, {}), 0u) << i;
    const QStringList cars = CarNames();

    ScriptedPrompt prompt({Answer::Yes});
    EXPECT_FALSE(Import(QStringLiteral("Lookalike 101.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_TRUE(
        prompt.asked[1].text.startsWith(QStringLiteral("The data cannot be stored. Nothing was imported.")))
        << prompt.asked[1].text.toStdString();
    EXPECT_EQ(CarNames(), cars);
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("My Car"));
    EXPECT_EQ(Entries(), before);
}

TEST_F(LogCsvExchangeTest, CancelAtTheQuestionChangesNothing) {
    AddSample();
    const auto before = Entries();
    WriteFile(QStringLiteral("new.csv"), "\"5/1/2006\",\"1.0\",\"1.00\",\"1.000\",\"\",\"\",\"Fuel\"\r\n");
    ScriptedPrompt prompt({Answer::Cancel});
    EXPECT_FALSE(Import(QStringLiteral("new.csv"), prompt));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CarNames(), QStringList{"My Car"});
}

TEST_F(LogCsvExchangeTest, AnEmptyCarReceivesTheDataWithoutQuestion) {
    WriteFile(QStringLiteral("plain.csv"),
              "\"3/1/2006\",\"100.0\",\"10.00\",\"5.000\",\" P \",\"first\",\"Fuel\"\r\n" // no title line
              "3/2/2006,200,-5.5,,m,second,Wash\r\n"
              "3/3/2006\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("plain.csv"), prompt));
    EXPECT_TRUE(prompt.asked.empty());
    const std::vector<EntryRow> expected = {
        {20060301, 1000, 1000, 5000, CLogEntry::kPartial, "first", "Fuel"},
        {20060302, 2000, 550, 0, CLogEntry::kMissing | CLogEntry::kCredit, "second", "Wash"},
        {20060303, 0, 0, 0, 0, "", ""},
    };
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(store->Categories().Contains(QStringLiteral("Wash")));
}

TEST_F(LogCsvExchangeTest, InvalidLinesAreNumberedFromTheFirstParsedLine) {
    WriteFile(QStringLiteral("bad.csv"), "Date,Mileage\r\nno date,1\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("bad.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Invalid line 1 (ignored)."));
    EXPECT_EQ(prompt.asked[0].buttons, CPrompt::Buttons::OkCancel);
    EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Error);

    // Lines go on being counted after a valid line; OK goes on with the import.
    WriteFile(QStringLiteral("bad2.csv"),
              "Date\r\n3/1/2006,1\r\n2/31/2006,2\r\n3/2/2006,3\r\nxx,4\r\n3/3/2006,5\r\n");
    ScriptedPrompt more;
    EXPECT_TRUE(Import(QStringLiteral("bad2.csv"), more));
    ASSERT_EQ(more.asked.size(), 2u);
    EXPECT_EQ(more.asked[0].text, QStringLiteral("Invalid line 2 (ignored)."));
    EXPECT_EQ(more.asked[1].text, QStringLiteral("Invalid line 4 (ignored)."));
    EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(LogCsvExchangeTest, CancelAtAnInvalidLineKeepsWhatWasImported) {
    WriteFile(QStringLiteral("stop.csv"), "Date\r\n3/1/2006,1\r\n3/2/2006,2\r\nbad,3\r\n3/4/2006,4\r\n");
    ScriptedPrompt prompt({Answer::Cancel});
    EXPECT_FALSE(Import(QStringLiteral("stop.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Invalid line 3 (ignored)."));
    Reopen(); // what was imported was committed
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].odometer, 20u);
}

TEST_F(LogCsvExchangeTest, AnEmptyLineEndsTheImport) {
    WriteFile(QStringLiteral("gap.csv"), "Date\r\n3/1/2006,1\r\n\r\n3/2/2006,2\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("gap.csv"), prompt));
    EXPECT_EQ(Entries().size(), 1u);
    // So does a line whose date field holds only blanks.
    WriteFile(QStringLiteral("blank.csv"), "Date\r\n3/5/2006,1\r\n  ,7\r\n3/6/2006,2\r\n");
    ScriptedPrompt no({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("blank.csv"), no));
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0].text, kNewCarQuestion);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(LogCsvExchangeTest, CreditUnderACommaLocale) {
    ScopedLocale german(QStringLiteral("de_DE"));
    WriteFile(QStringLiteral("credit.csv"),
              "\"01.03.2006\";\"1.234,5\";\"-12,50\";\"40,5\";\"\";\"\";\"Refund\"\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("credit.csv"), prompt));
    const std::vector<EntryRow> expected = {{20060301, 12345, 1250, 40500, CLogEntry::kCredit, "", "Refund"}};
    EXPECT_EQ(Entries(), expected);
}

TEST_F(LogCsvExchangeTest, DuplicatesAreSkippedAgainstTheCarAndWithinTheFile) {
    Add(D(2006, 3, 1), 1000, 5000, 1000, QStringLiteral("Fuel"), QStringLiteral("Note"));
    WriteFile(QStringLiteral("dup.csv"),
              "Date\r\n"
              "3/1/2006,100,10,5,p,Note,FUEL\r\n"  // same entry, other flags and category case
              "3/1/2006,100,10,5,,note,Fuel\r\n"   // the note differs in case: a new entry
              "3/1/2006,100,10,5,,note,Fuel\r\n"); // the line before, again
    ScriptedPrompt prompt({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("dup.csv"), prompt));
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(LogCsvExchangeTest, UnreadableFilesAndOtherEndings) {
    AddSample();
    const auto before = Entries();
    ScriptedPrompt prompt;
    EXPECT_FALSE(Import(QStringLiteral("missing.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, kInvalid);
    EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Error);

    WriteFile(QStringLiteral("data.txt"), "3/1/2007,1\r\n");
    ScriptedPrompt quiet;
    EXPECT_FALSE(Import(QStringLiteral("data.txt"), quiet));
    EXPECT_FALSE(ExportFile(*store, Path(QStringLiteral("data.txt"))));
    EXPECT_FALSE(ExportFile(*store, Path(QStringLiteral("no/such/folder/x.csv"))));
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(Entries(), before);
}

TEST_F(LogCsvExchangeTest, DamagedFilesNeverCrashAndCancelStopsThem) {
    AddSample();
    const size_t count = Entries().size();
    QByteArray binary = "Date\r\n";
    for (int i = 0; i < 5000; ++i)
        binary += char((i * 37) % 256);
    QByteArray longLine = "3/1/2006,1,1,1,,";
    longLine += QByteArray(30000, 'n');
    const struct {
        const char* what;
        QByteArray bytes;
        int messages; // invalid-line messages; the first is answered with Cancel
        size_t added;
    } cases[] = {
        {"binary noise", binary, 1, 0},
        {"unterminated quote", "Date\r\n\"3/1/2006,1,2\r\nxx\r\n", 1, 0},
        {"separators only", "Date\r\n,,,,,,,,\r\n", 0, 0},
        // Split into lines of 9,999 bytes: the first holds an entry, the rest are invalid.
        {"a line longer than the limit", "Date\r\n" + longLine + "\r\n", 1, 1},
        {"bare line feeds: one title line", "Date,Mileage\nxx,1\n", 0, 0},
        {"NUL bytes", QByteArray("Date\r\n\0\0\0,1\r\n", 12), 1, 0},
        {"a date of nonsense", "Date\r\n99/99/9999,1\r\n", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        const auto before = Entries();
        WriteFile(QStringLiteral("damaged.csv"), c.bytes);
        ScriptedPrompt prompt({Answer::No}, Answer::Cancel);
        EXPECT_EQ(Import(QStringLiteral("damaged.csv"), prompt), c.messages == 0) << c.what;
        int invalid = 0;
        for (const auto& q : prompt.asked)
            invalid += q.text.startsWith(QStringLiteral("Invalid line")) ? 1 : 0;
        EXPECT_EQ(invalid, c.messages) << c.what;
        EXPECT_EQ(Entries().size(), before.size() + c.added) << c.what;
        EXPECT_EQ(CarNames(), QStringList{"My Car"}) << c.what;
    }
    EXPECT_EQ(Entries().size(), count + 1);
}

} // namespace
