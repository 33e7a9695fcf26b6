// Log-entry CSV export and import on a real car store: the file written, the question for
// a new car, invalid lines, duplicates, cancelling, and damaged files.
#include "exchange/LogCsvExchange.h"
#include "exchange/FilePath.h"
#include "exchange/foreign/CarExchange.h"

#include "common/ScopedLocale.h"
#include "common/ScriptedPrompt.h"
#include "common/StoreFixture.h"
#include "exchange/CsvFile.h"

#include <QDir>
#include <algorithm>
#include <sqlite3.h>
#include <tuple>

namespace {

using Answer = CPrompt::Answer;

// The first column of a statement's rows, joined by "|", read past the store.
QString RawSql(const QString& file, const char* sql) {
    // This connection is separate from the store's and read-only, so it sees what has been
    // committed to the file and can't create or change one. A failed open or prepare leaves the
    // result empty, which then fails the caller's comparison.
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // The separator goes in front of later rows: rows "a" and "b" give "a|b". A count
                // or an "ok" comes back bare as a single row.
                if (!result.isEmpty())
                    result += QLatin1Char('|');
                // SQLite owns this text and may free it at the next step or at finalize, so it is
                // copied into the QString at once.
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        }
        // The statement must be finalized before the connection is closed, or sqlite3_close
        // refuses with "busy". After a failed prepare the pointer is still null, which finalize
        // accepts.
        sqlite3_finalize(stmt);
    }
    // Closing stands outside the success branch because SQLite usually hands out a handle even
    // when the open fails, and that handle has to be released too.
    sqlite3_close(db);
    return result;
}
const QString kInvalid = QStringLiteral("Could not import file. The file format is invalid.");
// Asked when the open car already has entries. Yes makes a car named after the file, No imports
// into the open car, and Cancel changes nothing.
const QString kNewCarQuestion =
    QStringLiteral("Do you want to create a new car for the data?\n(\"No\" will import for current car)");

// Each test starts with "My Car" open and empty. That state decides the prompts: an empty car
// takes a CSV without a question, while one with entries brings up the new-car question first and
// shifts later messages by one place in prompt.asked.
class LogCsvExchangeTest : public StoreFixture {
protected:
    void SetUp() override { ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car"))); }

    // Amounts are whole numbers in small units: mileage in tenths, fuel in thousandths, cost in
    // hundredths. So 123456, 45670, 5990 are 12,345.6 miles, 45.670 gallons and $59.90. Add takes
    // fuel before cost, whereas EntryRow and the CSV columns have cost before fuel.
    void AddSample() {
        Add(D(2006, 3, 1), 123456, 45670, 5990, QStringLiteral("Fuel"));
        // A credit is stored as a positive cost plus a flag, and only the file shows the minus
        // sign: 1250 with kCredit becomes "-12.50". The note brings quotes and a line break into a
        // field.
        Add(D(2006, 3, 15), 124000, 0, 1250, QStringLiteral("Maintenance"),
            QStringLiteral("Oil \"5W30\"\r\nand filter"), CLogEntry::kCredit);
        Add(D(2006, 4, 2), 124510, 30123, 4000, QStringLiteral("Fuel"), QString(), CLogEntry::kPartial);
        Add(D(2006, 4, 20), 125000, 40000, 5000, QStringLiteral("Fuel"), QStringLiteral("Tank, full"),
            CLogEntry::kMissing);
    }

    // The last argument of ImportFile keeps its default here, so the new-car question depends on
    // whether the open car has entries. The test that forces a new car calls ImportFile directly.
    bool Import(const QString& name, ScriptedPrompt& prompt) {
        return ImportFile(*store, Path(name), prompt, nullptr);
    }
};

TEST_F(LogCsvExchangeTest, ExportWritesTheTitleLineAndOneLinePerEntry) {
    AddSample();
    // The upper-case ending checks that the format is chosen without regard to case.
    ASSERT_TRUE(ExportFile(*store, Path(QStringLiteral("out.CSV"))));
    // Quoting keeps the thousands comma of "12,345.6" and the comma in "Tank, full" from splitting
    // a field. Quotes inside a note are doubled, and a break inside it is written as a bare line
    // feed, while each record ends with CR LF.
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
        // The locale covers both the making of the car and the export, and is restored at the end
        // of the block. With a comma as decimal sign, the file uses semicolons between fields.
        ScopedLocale german(QStringLiteral("de_DE"));
        EXPECT_TRUE(store->CreateCar(QStringLiteral("Golf")));
        EXPECT_TRUE(store->SetCurrency(QStringLiteral("EUR")));
        ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("de.csv"))));
    }
    // The new car has no entries, so the title line is the whole file.
    EXPECT_EQ(ReadFile(QStringLiteral("de.csv")),
              QByteArray("\"Date\";\"Mileage (km)\";\"Cost (EUR)\";\"Fuel (l)\";\"Partial/Missing "
                         "Refuel\";\"Note\";\"Category\"\r\n"));
}

TEST_F(LogCsvExchangeTest, ReimportIntoTheSameCarAddsNothing) {
    AddSample();
    const auto before = Entries();
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("golf.csv"))));
    // The car has entries, so the question comes up; "No" sends the lines back to the car they
    // came from, where each has to be recognised as a duplicate. That includes the note with a
    // line break, which the file holds as a bare line feed.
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
        // The values are large enough for all three numbers to need thousands separators:
        // 123456789 tenths, 1234567 thousandths and 12345678 hundredths.
        Add(D(2006, 3, 1), 123456789, 1234567, 12345678, QStringLiteral("Fuel"));
        const auto before = Entries();
        ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("round.csv")))) << name;
        // A fresh car becomes the current one. Being empty it takes the file without a question,
        // and it holds nothing the lines could be taken as duplicates of, so equal entries prove
        // that the numbers were read back.
        EXPECT_TRUE(store->CreateCar(QStringLiteral("back")));
        ScriptedPrompt prompt;
        EXPECT_TRUE(Import(QStringLiteral("round.csv"), prompt)) << name;
        EXPECT_TRUE(prompt.asked.empty()) << name;
        EXPECT_EQ(Entries(), before) << name << ": " << ReadFile(QStringLiteral("round.csv")).toStdString();
        // This removes "back", so the next locale can create it again under the same name.
        EXPECT_TRUE(store->DeleteCurrentCar());
    }
}

TEST_F(LogCsvExchangeTest, YesCreatesACarNamedAfterTheFile) {
    AddSample();
    const auto before = Entries();
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("Golf.csv"))));

    // "Yes" leaves the new car open, so the checks below and the next import work on "Golf" and no
    // longer on "My Car".
    ScriptedPrompt first({Answer::Yes});
    EXPECT_TRUE(Import(QStringLiteral("Golf.csv"), first));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf"));
    EXPECT_EQ(Entries(), before);

    // "Golf" now has entries and its name is taken, so the question returns and the new car gets
    // the first free number. The lines are not dropped as duplicates of those in "Golf", because
    // they go into another car.
    ScriptedPrompt second({Answer::Yes});
    EXPECT_TRUE(Import(QStringLiteral("Golf.csv"), second));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf 1"));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "Golf", "Golf 1"}));

    EXPECT_TRUE(store->OpenCar(QStringLiteral("My Car")));
    EXPECT_EQ(Entries(), before) << "the car the file came from is untouched";
}

TEST_F(LogCsvExchangeTest, CarNameFromThePath) {
    // The name runs up to the first dot after the last "/": "Golf.backup.csv" gives "Golf", and
    // the dot in "dir.d" doesn't count. Where the dot comes first, as in ".hidden.csv", cutting
    // there would leave nothing, so the whole file name is used.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        // Only "/" separates folders here: a backslash belongs to the file's name.
        {"/home/me/Golf.csv", "Golf"},
        {"Golf.backup.csv", "Golf"},
        {"C:\\cars\\Polo.CSV", "C:\\cars\\Polo"},
        {"/tmp/a\\b.csv", "a\\b"},
        {"/data/.hidden.csv", ".hidden.csv"},
        {"noext", "noext"},
        {"dir.d/Golf.csv", "Golf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CarNameFromFilePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}

TEST_F(LogCsvExchangeTest, NoFreeNameImportsNothing) {
    AddSample();
    for (const char* name :
         {"Golf", "Golf 1", "Golf 2", "Golf 3", "Golf 4", "Golf 5", "Golf 6", "Golf 7", "Golf 8", "Golf 9"})
        ASSERT_TRUE(store->AddCar(QString::fromLatin1(name)));
    // The plain name and the numbers 1 to 9 are all taken, and no higher number is tried. The file
    // is "golf.csv" in lower case, so this also shows that "golf" counts as taken by "Golf".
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
    // The car name "Lookalike 101" is itself free, so the import gets past the choice of a name
    // and fails only when the database is to be created. Its first ten characters are "Lookalike "
    // with the space.
    ASSERT_TRUE(ExportLogCsv(*store, Path(QStringLiteral("Lookalike 101.csv"))));
    // Ten characters of a car name reach its database name, numbered up to 99: all taken.
    const QString base = QStringLiteral("PendraluxGravelynthLookalike ");
    // The first database has the bare name and the others end in 1 to 99, a hundred in all. A
    // result of 0 means that a database could not be created.
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(records->CreateDatabase(i == 0 ? base : base + QString::number(i), 7, {}), 0u) << i;
    const QStringList cars = CarNames();

    ScriptedPrompt prompt({Answer::Yes});
    EXPECT_FALSE(Import(QStringLiteral("Lookalike 101.csv"), prompt));
    // The question comes first and the reason second, so the failure is told only after the user
    // has agreed to a new car.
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
    // The line is valid and new to this car. Had it been a duplicate, unchanged entries would not
    // show that Cancel stopped the import.
    WriteFile(QStringLiteral("new.csv"), "\"5/1/2006\",\"1.0\",\"1.00\",\"1.000\",\"\",\"\",\"Fuel\"\r\n");
    ScriptedPrompt prompt({Answer::Cancel});
    EXPECT_FALSE(Import(QStringLiteral("new.csv"), prompt));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CarNames(), QStringList{"My Car"});
}

TEST_F(LogCsvExchangeTest, AnEmptyCarReceivesTheDataWithoutQuestion) {
    // The first line begins with a date, so it is read as data although no title line precedes it.
    // The lines also cover quoted and unquoted fields, a flag with blanks and in upper case, and a
    // record that ends after its date.
    WriteFile(QStringLiteral("plain.csv"),
              "\"3/1/2006\",\"100.0\",\"10.00\",\"5.000\",\" P \",\"first\",\"Fuel\"\r\n" // no title line
              "3/2/2006,200,-5.5,,m,second,Wash\r\n"
              "3/3/2006\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("plain.csv"), prompt));
    EXPECT_TRUE(prompt.asked.empty());
    // 100.0 becomes 1000 tenths and 10.00 becomes 1000 hundredths. The cost -5.5 is stored as 550
    // with kCredit beside kMissing. Empty or absent fields become 0 or an empty text.
    const std::vector<EntryRow> expected = {
        {20060301, 1000, 1000, 5000, CLogEntry::kPartial, "first", "Fuel"},
        {20060302, 2000, 550, 0, CLogEntry::kMissing | CLogEntry::kCredit, "second", "Wash"},
        {20060303, 0, 0, 0, 0, "", ""},
    };
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(store->Categories().Contains(QStringLiteral("Wash")));
}

TEST_F(LogCsvExchangeTest, InvalidLinesAreNumberedAsTheFilesLines) {
    // The title line counts: the numbers are those an editor shows.
    WriteFile(QStringLiteral("bad.csv"), "Date,Mileage\r\nno date,1\r\n");
    ScriptedPrompt prompt;
    // Skipping an invalid line doesn't make the import fail: it answers true even here, where no
    // entry results.
    EXPECT_TRUE(Import(QStringLiteral("bad.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Invalid line 2 (ignored)."));
    EXPECT_EQ(prompt.asked[0].buttons, CPrompt::Buttons::OkCancel);
    EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Error);

    // Lines go on being counted after a valid line; OK goes on with the import.
    WriteFile(QStringLiteral("bad2.csv"),
              "Date\r\n3/1/2006,1\r\n2/31/2006,2\r\n3/2/2006,3\r\nxx,4\r\n3/3/2006,5\r\n");
    // The car is still empty, since the first file brought no entry, so there is no new-car
    // question and the invalid lines are the first messages.
    ScriptedPrompt more;
    EXPECT_TRUE(Import(QStringLiteral("bad2.csv"), more));
    ASSERT_EQ(more.asked.size(), 2u);
    EXPECT_EQ(more.asked[0].text, QStringLiteral("Invalid line 3 (ignored)."));
    EXPECT_EQ(more.asked[1].text, QStringLiteral("Invalid line 5 (ignored)."));
    EXPECT_EQ(Entries().size(), 3u);

    // Without a title line the first line is line 1.
    WriteFile(QStringLiteral("bad3.csv"), "3/1/2007,1\r\nxx,2\r\n");
    // The car now has entries, so the new-car question takes asked[0] and the message about the
    // line moves to asked[1].
    ScriptedPrompt third({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("bad3.csv"), third));
    ASSERT_EQ(third.asked.size(), 2u);
    EXPECT_EQ(third.asked[1].text, QStringLiteral("Invalid line 2 (ignored)."));
}

TEST_F(LogCsvExchangeTest, NumbersThatDoNotFitTheirFieldMakeTheLineInvalid) {
    // They used to wrap modulo 2^32: 99999999999 was stored as 356,758,732 and -5 as
    // 429,496,725.
    const struct {
        // The columns are date, mileage, cost and fuel. The limit applies to the stored 32-bit
        // number, not to the text: fuel 4294967.295 is 4294967295 thousandths and just fits, while
        // 4294967.296 is one too many. Below zero only a cost is accepted, as a credit, but "-0"
        // counts as zero in mileage too.
        const char* line;
        bool valid;
        uint32_t odometer, cost, fuel;
    } cases[] = {
        {"3/1/2006,99999999999,1,1", false, 0, 0, 0},
        {"3/1/2006,-5,1,1", false, 0, 0, 0},
        {"3/1/2006,1,99999999999,1", false, 0, 0, 0},
        {"3/1/2006,1,--5,1", false, 0, 0, 0},
        {"3/1/2006,1,1,-0.5", false, 0, 0, 0},
        {"3/1/2006,1,1,4294967.296", false, 0, 0, 0},
        {"3/1/2006,429496729.5,42949672.95,4294967.295", true, 4294967295u, 4294967295u, 4294967295u},
        {"3/1/2006,-0,-0.00,0", true, 0, 0, 0},
        {"3/1/2006,,,", true, 0, 0, 0},
        // Numbers that are no plain decimals once read as 1 or 0.
        {"3/1/2006,1e10,1,1", false, 0, 0, 0},
        {"3/1/2006,1,nan,1", false, 0, 0, 0},
        {"3/1/2006,1,1,inf", false, 0, 0, 0},
        {"3/1/2006,1,-inf,1", false, 0, 0, 0},
        {"3/1/2006,1,2.5E2,1", false, 0, 0, 0},
        {"3/1/2006,abc,,", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Deleting and reopening the car empties it for each case. Otherwise an entry from an
        // earlier valid case would bring up the new-car question and upset the counts below.
        ASSERT_TRUE(store->DeleteCurrentCar());
        ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        WriteFile(QStringLiteral("n.csv"), QByteArray("Date\r\n") + c.line + "\r\n");
        ScriptedPrompt prompt;
        EXPECT_TRUE(Import(QStringLiteral("n.csv"), prompt)) << c.line;
        if (!c.valid) {
            ASSERT_EQ(prompt.asked.size(), 1u) << c.line;
            EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Invalid line 2 (ignored).")) << c.line;
            // One bad number rejects the whole line; the fields that could be read are not stored
            // with a zero in its place.
            EXPECT_TRUE(Entries().empty()) << c.line;
            continue;
        }
        EXPECT_TRUE(prompt.asked.empty()) << c.line;
        ASSERT_EQ(Entries().size(), 1u) << c.line;
        EXPECT_EQ(Entries()[0].odometer, c.odometer) << c.line;
        EXPECT_EQ(Entries()[0].cost, c.cost) << c.line;
        EXPECT_EQ(Entries()[0].fuel, c.fuel) << c.line;
    }
}

TEST_F(LogCsvExchangeTest, CancelAtAnInvalidLineKeepsWhatWasImported) {
    WriteFile(QStringLiteral("stop.csv"), "Date\r\n3/1/2006,1\r\n3/2/2006,2\r\nbad,3\r\n3/4/2006,4\r\n");
    // The car is empty, so the scripted Cancel answers the invalid line and not a new-car
    // question.
    ScriptedPrompt prompt({Answer::Cancel});
    // The answer is false although two entries stay. A false result alone therefore doesn't mean
    // that nothing was stored; the second message tells the difference.
    EXPECT_FALSE(Import(QStringLiteral("stop.csv"), prompt));
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Invalid line 4 (ignored)."));
    // The caller is told that part of the file is in, and how much.
    EXPECT_EQ(
        prompt.asked[1].text,
        QStringLiteral("The import was cancelled at line 4; the 2 entries read before it were stored."));
    Reopen(); // what was imported was committed
    ASSERT_EQ(Entries().size(), 2u);
    // This is the entry of 3/2/2006: mileage 2 is stored as 20 tenths.
    EXPECT_EQ(Entries()[1].odometer, 20u);
}

TEST_F(LogCsvExchangeTest, AnEmptyLineEndsTheImportAndSaysWhere) {
    WriteFile(QStringLiteral("gap.csv"), "Date\r\n3/1/2006,1\r\n\r\n3/2/2006,2\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("gap.csv"), prompt));
    EXPECT_EQ(Entries().size(), 1u);
    // The same text serves two files, as the line without a date is the third in both, counting
    // the title line.
    const QString endedAt3 =
        QStringLiteral("Line 3 has no date: the import ended there, and the lines after it were not read.");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, endedAt3);
    EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Warning);
    // So does a line whose date field holds only blanks.
    WriteFile(QStringLiteral("blank.csv"), "Date\r\n3/5/2006,1\r\n  ,7\r\n3/6/2006,2\r\n");
    // One entry is in the car by now, so the question comes before the warning.
    ScriptedPrompt no({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("blank.csv"), no));
    ASSERT_EQ(no.asked.size(), 2u);
    EXPECT_EQ(no.asked[0].text, kNewCarQuestion);
    EXPECT_EQ(no.asked[1].text, endedAt3);
    EXPECT_EQ(Entries().size(), 2u);
    // Empty lines at the very end leave nothing unread: no message.
    WriteFile(QStringLiteral("tail.csv"), "Date\r\n3/7/2006,1\r\n\r\n\r\n,,,\r\n");
    ScriptedPrompt tail({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("tail.csv"), tail));
    EXPECT_EQ(tail.asked.size(), 1u) << "only the question";
    EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(LogCsvExchangeTest, AReadErrorStoresNothing) {
    // The error comes after many lines were read and saved: none of them stays. Past a few
    // thousand lines the store leaves its read-order index out until the commit; the undone
    // import must leave it in the file all the same.
    struct Case {
        int lines;
        qint64 failAfter; // bytes
    };
    // The lines are 12 to 15 bytes long, so the reading fails after about 1,400 lines in the first
    // case and about 6,000 in the second. That puts one case on each side of the size at which the
    // index is left out.
    for (const Case c : {Case{3000, 20000}, Case{7000, 90000}}) {
        QByteArray bytes = "Date\r\n";
        for (int i = 0; i < c.lines; ++i)
            bytes += QStringLiteral("3/1/2006,%1\r\n").arg(i + 1).toLatin1();
        WriteFile(QStringLiteral("big.csv"), bytes);
        // The sample is added in the first round only and stays for the second. It gives the undo
        // something to preserve, and makes the car non-empty so that the scripted answer meets the
        // new-car question.
        if (Entries().empty())
            AddSample();
        const auto before = Entries();
        // "No" has to undo entries added to an existing car; "Yes" also has to remove the car made
        // for the file.
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            CCsvFile::SetReadFailureForTests(c.failAfter);
            ScriptedPrompt prompt({answer});
            const bool imported = Import(QStringLiteral("big.csv"), prompt);
            // The failure is set on the class, not on one file object, so it is switched off
            // before the first check. An ASSERT that left the test early would otherwise carry it
            // into later tests.
            CCsvFile::SetReadFailureForTests(-1);
            EXPECT_FALSE(imported) << c.lines;
            ASSERT_EQ(prompt.asked.size(), 2u);
            EXPECT_EQ(prompt.asked[1].text, QStringLiteral("Could not read the file %1: Input/output error.")
                                                .arg(Path(QStringLiteral("big.csv"))));
            // Reopening makes the comparison use what is in the file, not what the store still
            // holds in memory.
            Reopen();
            EXPECT_EQ(Entries(), before) << c.lines;
            EXPECT_EQ(CarNames(), QStringList{"My Car"});
            // The index is looked up by name in SQLite's own table of contents, past the store, so
            // 1 means that it really exists in the file.
            EXPECT_EQ(
                RawSql(dir.StoreFile(), "SELECT count(*) FROM sqlite_master WHERE name = 'records_order'"),
                QStringLiteral("1"));
        }
    }
}

// Thousands of lines, each of them twice: the second of each is found among the entries
// just imported, and a second import of the file adds nothing.
TEST_F(LogCsvExchangeTest, DuplicatesAreFoundThroughoutALargeImport) {
    QByteArray bytes = "Date\r\n";
    for (int i = 0; i < 5000; ++i) {
        // The mileage i + 1 makes the 5000 lines distinct, and days stop at 28 so that each month
        // has them. For i = 0 the line is "1/1/2006,1,10,5,,note 0,Wash". Dates run through the
        // months again and again, so the file is not in date order.
        const QByteArray line = QStringLiteral("%1/%2/2006,%3,10,5,,note %4,%5\r\n")
                                    .arg(i % 12 + 1)
                                    .arg(i % 28 + 1)
                                    .arg(i + 1)
                                    .arg(i % 7)
                                    .arg(i % 3 ? QStringLiteral("Fuel") : QStringLiteral("Wash"))
                                    .toLatin1();
        bytes += line + line;
    }
    WriteFile(QStringLiteral("twice.csv"), bytes);
    ScriptedPrompt prompt;
    ASSERT_TRUE(Import(QStringLiteral("twice.csv"), prompt));
    Reopen();
    const auto once = Entries();
    EXPECT_EQ(once.size(), 5000u);
    // The store has to return the entries by date and then by mileage, although the file mixed the
    // dates.
    EXPECT_TRUE(std::is_sorted(once.begin(), once.end(), [](const EntryRow& a, const EntryRow& b) {
        return std::tie(a.dateKey, a.odometer) < std::tie(b.dateKey, b.odometer);
    }));
    ScriptedPrompt again({Answer::No});
    ASSERT_TRUE(Import(QStringLiteral("twice.csv"), again));
    EXPECT_EQ(Entries(), once);
    Reopen();
    EXPECT_EQ(Entries(), once);
    // SQLite's check also compares the indexes with their tables, so it would report an index that
    // doesn't match the rows after the two large imports.
    EXPECT_EQ(RawSql(dir.StoreFile(), "PRAGMA integrity_check"), QStringLiteral("ok"));
}

TEST_F(LogCsvExchangeTest, OnlyRegularFilesAreImported) {
    AddSample();
    const auto before = Entries();
    // /dev/zero never ends and holds no line break, so trying to read it as CSV would not finish.
    // The link has an ordinary name and ending, so the check must look at what it points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.csv"))));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("folder.csv")));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"zero.csv", "it is no regular file (a device or a pipe)"},
        {"folder.csv", "Is a directory"},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt;
        EXPECT_FALSE(Import(QString::fromLatin1(c.name), prompt)) << c.name;
        // The car has entries, yet the reason is the only message: the file is refused before the
        // new-car question.
        ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
        EXPECT_EQ(prompt.asked[0].text,
                  QStringLiteral("Could not read the file %1: %2.")
                      .arg(Path(QString::fromLatin1(c.name)), QString::fromLatin1(c.reason)));
    }
    EXPECT_EQ(Entries(), before);
}

TEST_F(LogCsvExchangeTest, AlwaysNewCarAlsoBesideAnEmptyCar) {
    WriteFile(QStringLiteral("Golf.csv"), "Date\r\n3/1/2006,1\r\n");
    ScriptedPrompt prompt;
    // The last argument asks for a new car outright. Without it the open car, being empty, would
    // have received the entry.
    EXPECT_TRUE(ImportFile(*store, Path(QStringLiteral("Golf.csv")), prompt, nullptr, true));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(CarNames(), (QStringList{"My Car", "Golf"}));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf"));
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(LogCsvExchangeTest, CreditUnderACommaLocale) {
    // The locale has to stay in force during the import, because dates, numbers and the field
    // separator are read by its rules. Here "1.234,5" is 12345 tenths, "-12,50" is 1250 with the
    // credit flag, and "40,5" is 40500 thousandths.
    ScopedLocale german(QStringLiteral("de_DE"));
    WriteFile(QStringLiteral("credit.csv"),
              "\"01.03.2006\";\"1.234,5\";\"-12,50\";\"40,5\";\"\";\"\";\"Refund\"\r\n");
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("credit.csv"), prompt));
    const std::vector<EntryRow> expected = {{20060301, 12345, 1250, 40500, CLogEntry::kCredit, "", "Refund"}};
    EXPECT_EQ(Entries(), expected);
}

TEST_F(LogCsvExchangeTest, DuplicatesAreSkippedAgainstTheCarAndWithinTheFile) {
    // In the file's terms this entry has mileage 100, cost 10 and fuel 5. Date, these numbers and
    // the note match the first line below, so its flag and the case of its category don't make it
    // new.
    Add(D(2006, 3, 1), 1000, 5000, 1000, QStringLiteral("Fuel"), QStringLiteral("Note"));
    WriteFile(QStringLiteral("dup.csv"),
              "Date\r\n"
              "3/1/2006,100,10,5,p,Note,FUEL\r\n"  // same entry, other flags and category case
              "3/1/2006,100,10,5,,note,Fuel\r\n"   // the note differs in case: a new entry
              "3/1/2006,100,10,5,,note,Fuel\r\n"); // the line before, again
    ScriptedPrompt prompt({Answer::No});
    EXPECT_TRUE(Import(QStringLiteral("dup.csv"), prompt));
    // The entry from before plus the second line. The third is found to repeat an entry that this
    // same import has just added.
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(LogCsvExchangeTest, UnreadableFilesAndOtherEndings) {
    AddSample();
    const auto before = Entries();
    ScriptedPrompt prompt;
    EXPECT_FALSE(Import(QStringLiteral("missing.csv"), prompt));
    // The missing file is reported before the new-car question, although the car has entries.
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Could not read the file %1: No such file or directory.")
                                        .arg(Path(QStringLiteral("missing.csv"))));
    EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Error);

    // A file of another ending is refused with a message naming the formats tried.
    WriteFile(QStringLiteral("data.txt"), "3/1/2007,1\r\n");
    ScriptedPrompt told;
    EXPECT_FALSE(Import(QStringLiteral("data.txt"), told));
    // The ending is judged before the question too, so the refusal is the only message.
    ASSERT_EQ(told.asked.size(), 1u);
    EXPECT_TRUE(told.asked[0].text.contains(QLatin1String("is in none of the formats Gravelynth reads")));
    ScriptedPrompt quiet;
    // Exporting fails with a plain false here, both for an ending without a format and, below, for
    // a folder that doesn't exist.
    EXPECT_FALSE(ExportFile(*store, Path(QStringLiteral("data.txt"))));
    EXPECT_FALSE(ExportFile(*store, Path(QStringLiteral("no/such/folder/x.csv"))));
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(Entries(), before);
}

TEST_F(LogCsvExchangeTest, DamagedFilesNeverCrashAndCancelStopsThem) {
    AddSample();
    const size_t count = Entries().size();
    QByteArray binary = "Date\r\n";
    // 37 has no factor in common with 256, so the bytes run through all 256 values over and over,
    // with quotes, line breaks and NUL among them.
    for (int i = 0; i < 5000; ++i)
        binary += char((i * 37) % 256);
    // The fields in front of the long note are valid, so a reader that cut the line at its limit
    // would produce an entry from it.
    QByteArray longLine = "3/1/2006,1,1,1,,";
    longLine += QByteArray(30000, 'n');
    // The NUL case passes its length, because a QByteArray built from a plain string would stop at
    // the first NUL.
    const struct {
        const char* what;
        QByteArray bytes;
        int messages; // invalid-line messages; the first is answered with Cancel
        size_t added;
    } cases[] = {
        {"binary noise", binary, 1, 0},
        {"unterminated quote", "Date\r\n\"3/1/2006,1,2\r\nxx\r\n", 1, 0},
        {"separators only", "Date\r\n,,,,,,,,\r\n", 0, 0},
        // Read whole and invalid: no part of it becomes an entry of its own.
        {"a line longer than the limit", "Date\r\n" + longLine + "\r\n", 1, 0},
        {"bare line feeds: read line by line", "Date,Mileage\nxx,1\n", 1, 0},
        {"NUL bytes", QByteArray("Date\r\n\0\0\0,1\r\n", 12), 1, 0},
        {"a date of nonsense", "Date\r\n99/99/9999,1\r\n", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        const auto before = Entries();
        WriteFile(QStringLiteral("damaged.csv"), c.bytes);
        // "No" answers the new-car question, and Cancel is the fallback for what follows, so the
        // import stops at its first invalid line.
        ScriptedPrompt prompt({Answer::No}, Answer::Cancel);
        // Cancelling makes the import answer false, so true is expected only where no invalid line
        // is reported. The line of separators has no date and ends the import quietly.
        EXPECT_EQ(Import(QStringLiteral("damaged.csv"), prompt), c.messages == 0) << c.what;
        int invalid = 0;
        // Only messages about invalid lines are counted, as the new-car question is in the list as
        // well.
        for (const auto& q : prompt.asked)
            invalid += q.text.startsWith(QStringLiteral("Invalid line")) ? 1 : 0;
        EXPECT_EQ(invalid, c.messages) << c.what;
        EXPECT_EQ(Entries().size(), before.size() + c.added) << c.what;
        EXPECT_EQ(CarNames(), QStringList{"My Car"}) << c.what;
    }
    EXPECT_EQ(Entries().size(), count);
}

} // namespace
