// gravelynth-cli end to end: the built program runs as a child process on a temporary data
// directory, and its output, messages, exit status and the data it leaves are checked.
#include "CliRunner.h"

#include "core/CarStore.h"
#include "core/DataLocation.h"
#include "core/Version.h"

#include <QDir>
#include <QSettings>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs gravelynth-cli once per call of Run and judges it from outside: exit status, both output
// streams, and the files in the temporary folder. A test usually writes an input file, imports it,
// and lets later runs show what was stored; the data directory lasts through the test, so each run
// builds on those before it. Exit status 0 means done, 1 a failure while working, 2 a command line
// that must be changed or completed. CommandLineFiguresTest adds a fixed German log whose figures
// can be worked out by hand.
class CommandLineTest : public CCliFixture {
protected:
    // lang sets every locale category; messages, when given, the language of the texts alone.
    CliResult Run(QStringList args, const QString& lang = QStringLiteral("en_US.UTF-8"),
                  bool withDataDir = true, const QString& outputFile = QString(),
                  const QString& messages = QString()) {
        // The folder is put in front first and the option then in front of it, so {"cars"} becomes
        // {"--data-dir", folder, "cars"}. The reverse order would leave the folder before its
        // option.
        if (withDataDir)
            args.prepend(DataDir()), args.prepend(QStringLiteral("--data-dir"));
        CliEnvironment how;
        how.lang = lang;
        how.messages = messages;
        // Set for every run, so that one without --data-dir also keeps its data below the
        // temporary folder and not in the home of whoever runs the tests.
        how.xdgHome = m_dir.path();
        how.outputFile = outputFile;
        how.diskFull = m_diskFull;
        return RunCli(args, how);
    }

    // The bytes come back unchanged, with no text mode, because callers compare line ends and
    // Windows-1252 characters. A file that cannot be opened fails the test and gives an empty
    // array.
    QByteArray Read(const QString& name) {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    bool m_diskFull = false; // Run starts the tool on a full disk
};

// Serves as input and as expected output: it is written just as the tool exports under en_US, with
// all titles, quotes, thousands commas, fixed decimals and CRLF. A change to the export format
// therefore has to be made here too. The second entry is a refund without fuel, so a negative cost
// takes part in every round trip.
const QByteArray kGolf =
    "\"Date\",\"Mileage (mi)\",\"Cost ($)\",\"Fuel (gal)\",\"Partial/Missing "
    "Refuel\",\"Note\",\"Category\"\r\n"
    "\"3/1/2006\",\"12,345.6\",\"59.90\",\"45.670\",\"\",\"\",\"Fuel\"\r\n"
    "\"3/15/2006\",\"12,400.0\",\"-12.50\",\"0.000\",\"\",\"refund\",\"Maintenance\"\r\n";

// The table of usage errors runs in-process (CommandLineArgumentsTest); this is what the
// program makes of one.
TEST_F(CommandLineTest, AUsageErrorPrintsTheUsageAndTouchesNoData) {
    // Run passes --data-dir as usual, so the check for a missing folder below means something: the
    // path was known and still not used.
    const CliResult r = Run({QStringLiteral("summary"), QStringLiteral("--span"), QStringLiteral("weekly")});
    EXPECT_EQ(r.code, 2);
    // The message comes first and the usage after it, both on the error stream; the output stream
    // stays empty for scripts that read it.
    EXPECT_TRUE(r.err.startsWith(QLatin1String("gravelynth-cli: unknown span weekly\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("usage: gravelynth-cli [--data-dir DIR]")));
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(DataDir())) << "a usage error touches no data";

    // Help that was asked for is a result: the same usage text goes to the output stream with
    // status 0.
    const CliResult help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(QLatin1String("usage: gravelynth-cli")));
    EXPECT_TRUE(help.out.contains(QLatin1String("  reminders [--due]")));
    EXPECT_FALSE(QFile::exists(DataDir())) << "--help touches no data";

    const CliResult version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    // The expected number comes from FormatVersion, so a new version needs no change here.
    EXPECT_EQ(version.out, QStringLiteral("gravelynth-cli %1\n").arg(FormatVersion()));
    EXPECT_FALSE(QFile::exists(DataDir())) << "--version touches no data";
}

TEST_F(CommandLineTest, AnEmptyDataDirectoryGetsMyCar) {
    // Commands that only read create nothing, not even the folder.
    CliResult r = Run({QStringLiteral("cars")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    // cars can answer with an empty list and status 0, but log needs a car to show and so fails
    // when there is none.
    r = Run({QStringLiteral("log")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("there is no car yet"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(DataDir()));

    Write(QStringLiteral("Golf.csv"), kGolf);
    // The first import makes the folder, the store and the car. The entries go into My Car; the
    // file name Golf gives no car its name here.
    r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\n"));
    EXPECT_TRUE(QFile::exists(DataDir() + QStringLiteral("/gravelynth.sqlite3")));
    // The folder must be open to its owner alone, which is mode 0700: all three owner bits set,
    // and none for group or others.
    const QFile::Permissions permissions = QFile::permissions(DataDir());
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::WriteOther | QFile::ExeOther));

    // The cars command would not need a current car, yet a --car that matches nothing is still an
    // error and not ignored.
    const CliResult unknown = Run({QStringLiteral("--car"), QStringLiteral("Polo"), QStringLiteral("cars")});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("there is no car named Polo")));
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\n")) << "no car was created";
}

TEST_F(CommandLineTest, WithoutDataDirTheProgramsOwnLocationsAreUsed) {
    // Golf.csv is not written in this test, so the import must fail. The store is there all the
    // same, because it is made before the file is read, and that shows where the program's own
    // location is.
    const CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))},
                            QStringLiteral("en_US.UTF-8"), false);
    EXPECT_EQ(r.code, 1) << "the file does not exist";
    EXPECT_TRUE(r.err.contains(QLatin1String(": No such file or directory."))) << r.err.toStdString();
    EXPECT_TRUE(
        QFile::exists(m_dir.filePath(QStringLiteral("xdg-data/Pendralux/Gravelynth/gravelynth.sqlite3"))));
}

TEST_F(CommandLineTest, ImportAsksForIntoOnlyWhenTheCarHasEntries) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    // No --into is needed as long as the car has no entries: there is nothing the new ones could
    // be mixed with.
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());

    r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))});
    // Status 2, as for a usage error: the command line lacks an answer that only the user can
    // give, and nothing has been imported.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QLatin1String("the car My Car has entries: say --into current or --into new")))
        << r.err.toStdString();

    // Imports the same two entries into the car that already has them. Without the check for
    // duplicates the export below would hold four.
    r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
             QStringLiteral("current")});
    EXPECT_EQ(r.code, 0);
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("back.csv"))}).code, 0);
    EXPECT_EQ(Read(QStringLiteral("back.csv")), kGolf) << "duplicates were skipped";

    // The new car takes its name from the file, Golf.csv giving Golf. The option stands before the
    // file name this time.
    r = Run({QStringLiteral("import"), QStringLiteral("--into=new"), File(QStringLiteral("Golf.csv"))});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\nGolf\n"));
    // The new car is the current car now: commands without --car use it.
    QSettings settings(DataDir() + QStringLiteral("/Gravelynth.conf"), QSettings::IniFormat);
    // Both cars now hold equal entries, so an export alone could not tell which one is current;
    // the stored name can.
    EXPECT_EQ(settings.value(QStringLiteral("Options/curcar")).toString(), QStringLiteral("Golf"));
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("golf2.csv"))}).code, 0);
    EXPECT_EQ(Read(QStringLiteral("golf2.csv")), kGolf);
}

TEST_F(CommandLineTest, InvalidLinesAreReportedAndCanStopTheImport) {
    Write(QStringLiteral("bad.csv"), "Date\r\n3/1/2006,1\r\nnot a date,2\r\n3/3/2006,3\r\n");
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("bad.csv"))});
    EXPECT_EQ(r.code, 0);
    // The whole error stream is compared: one line for the one bad line, and status 0, since the
    // other two entries were stored.
    EXPECT_EQ(r.err, File(QStringLiteral("bad.csv")).prepend(QStringLiteral("gravelynth-cli: ")) +
                         QStringLiteral(": Invalid line 3 (ignored).\n"));

    Write(QStringLiteral("stop.csv"), "Date\r\n3/4/2006,1\r\nnot a date,2\r\n3/5/2006,3\r\n");
    // The car has two entries by now, so --into is needed; without it the command would end with
    // status 2 before reaching the bad line.
    r = Run({QStringLiteral("import"), QStringLiteral("--stop-on-invalid"), QStringLiteral("--into"),
             QStringLiteral("current"), File(QStringLiteral("stop.csv"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("Invalid line 3 (ignored)."))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(
        QLatin1String("The import was cancelled at line 3; the 1 entry read before it was stored.")))
        << r.err.toStdString();
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("all.csv"))}).code, 0);
    // Four line ends: the title, the entries of 3/1 and 3/3 from the first file, and 3/4 from the
    // second. The entry of 3/5 comes after the stop and must be missing.
    EXPECT_EQ(Read(QStringLiteral("all.csv")).count("\r\n"), 1 + 3)
        << "title, two entries, and the one before the stop";
}

TEST_F(CommandLineTest, OtherProgramsExportsAreImportedWithTheirReport) {
    Write(QStringLiteral("fuelups.csv"),
          "car_name,model,mpg,odometer,miles,gallons,price,city_percentage,fuelup_date,date_added,tags,notes,"
          "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
          "\"Outback\",\"\",27.4,61523.0,301.2,10.993,3.459,40,2024-03-04,,\"\",\"\",0,0,,,\"\"\n"
          "\"Outback\",\"\",0,61200.0,0,1O.0,3.459,40,2024-02-04,,\"\",\"\",0,0,,,\"\"\n");
    // Recognised from the content, without --from.
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("fuelups.csv"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // This report goes to the output stream, unlike the remarks on invalid lines of the program's
    // own CSV files, which go to the error stream.
    EXPECT_EQ(r.out, QStringLiteral("Imported from Fuelly into \"Outback\".\n"
                                    "Added: 1 refuel, 0 other costs, 0 recurring costs, 0 reminders.\n"
                                    "Skipped as already present: 0.\n"
                                    "Refused lines: 1\n"
                                    "Line 3: \"1O.0\" in the column \"gallons\" is no number\n"));
    // The car is named after the car_name column. It stands beside the My Car that a new data
    // folder gets, and does not replace it.
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\nOutback\n"));
    // One line can only come from Outback with its one refuel, as My Car has no entries.
    EXPECT_EQ(
        Run({QStringLiteral("log"), QStringLiteral("--column"), QStringLiteral("fuel")}).out.count('\n'), 1)
        << "the imported car became the current one";
    // --stop-on-invalid: a refused line imports nothing.
    r = Run({QStringLiteral("import"), File(QStringLiteral("fuelups.csv")), QStringLiteral("--from"),
             QStringLiteral("fuelly"), QStringLiteral("--stop-on-invalid")});
    // Stricter than for the program's own files, where the entries read before the stop are kept:
    // here the import is all or nothing.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("has lines that cannot be read; nothing was imported.")))
        << r.err.toStdString();

    // A file that does not say its units needs --units.
    Write(QStringLiteral("golf.txt"),
          "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags\n"
          "3/4/2024,48211,11.482,39.71,29.63,True,False,Costco,highway\n");
    // Its dates read both ways (3/4/2024 and no sign that tells): --date-order first.
    r = Run({QStringLiteral("import"), File(QStringLiteral("golf.txt")), QStringLiteral("--from"),
             QStringLiteral("auto")});
    // The date order is asked for before the units. Both are missing, but one run names only one
    // of them.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QLatin1String("say --date-order dmy|mdy|ymd"))) << r.err.toStdString();
    r = Run({QStringLiteral("import"), File(QStringLiteral("golf.txt")), QStringLiteral("--from"),
             QStringLiteral("auto"), QStringLiteral("--date-order"), QStringLiteral("mdy")});
    // With the order settled the same file gets one step further, to the question of units.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(
        QLatin1String("does not say its units: say --units km-l, mi-gal, mi-impgal, mi-l, km-gal")))
        << r.err.toStdString();
    // Both answers are given together now, and the program is named outright instead of being left
    // to auto.
    r = Run({QStringLiteral("import"), File(QStringLiteral("golf.txt")), QStringLiteral("--from"),
             QStringLiteral("lubelogger"), QStringLiteral("--units"), QStringLiteral("mi-gal"),
             QStringLiteral("--date-order"), QStringLiteral("mdy")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // No column of this file names a car, so the name comes from golf.txt. The two refused
    // attempts left no car behind.
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\nOutback\ngolf\n"));

    // What the file holds and no car can is named in the report.
    Write(QStringLiteral("vehicle-3-sync.csv"),
          "\"## Vehicle\"\n\"Name\",\"DistUnit\",\"FuelUnit\"\n\"Van\",\"1\",\"0\"\n"
          "\"## Log\"\n\"Data\",\"Odo (mi)\",\"Fuel (litres)\",\"Price (optional)\"\n"
          "\"2024-03-04\",\"1000.0\",\"40.00\",\"70.00\"\n"
          "\"## TripLog\"\n\"Start\"\n\"a\"\n");
    r = Run({QStringLiteral("import"), File(QStringLiteral("vehicle-3-sync.csv"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Imported from Fuelio into \"Van\".\n"
                                    "Added: 1 refuel, 0 other costs, 0 recurring costs, 0 reminders.\n"
                                    "Skipped as already present: 0.\n"
                                    "Remarks: 1\n"
                                    "Line 7: the section \"## TripLog\" is not imported (lines in it: 1)\n"));
}

TEST_F(CommandLineTest, PalmFilesRoundTripAndDamagedOnesAreRefused) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("golf.pdb"))}).code, 0);
    QByteArray pdb = Read(QStringLiteral("golf.pdb"));
    // The database name at the head of the file carries the car's name, with an underscore for the
    // space in My Car.
    EXPECT_TRUE(pdb.startsWith("GravelyntDBMy_Car\0"));

    // Half a file still begins with a good header, so the damage shows only further in. The list
    // of cars below proves that no partly filled car stays behind.
    Write(QStringLiteral("bad.pdb"), pdb.left(pdb.size() / 2));
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("bad.pdb"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("Could not import file. The file format is invalid.")))
        << r.err.toStdString();
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\n"));

    // A Palm file becomes a new car without any --into, even though My Car has entries. Its name
    // is taken already, so the new one gets a number: My Car 1.
    r = Run({QStringLiteral("import"), File(QStringLiteral("golf.pdb"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\nMy Car 1\n"));
    // The name is given in small letters on purpose: --car finds a car whatever the case.
    ASSERT_EQ(Run({QStringLiteral("--car"), QStringLiteral("my car 1"), QStringLiteral("export"),
                   File(QStringLiteral("copy.csv"))})
                  .code,
              0);
    // From CSV to Palm file and back, dates, amounts and notes come through without loss.
    EXPECT_EQ(Read(QStringLiteral("copy.csv")), kGolf);
}

TEST_F(CommandLineTest, RecurringCostsAndReminders) {
    Write(QStringLiteral("costs.csv"),
          "\"Start Date\"\r\n\"1/1/2006\",\"1/1/2007\",\"3\",\"49.90\",\"Insurance\",\"\"\r\n");
    // The title line of the input names one column only, while the rows have six fields; the
    // export writes all six titles.
    ASSERT_EQ(Run({QStringLiteral("import-recurring"), File(QStringLiteral("costs.csv"))}).code, 0);
    ASSERT_EQ(Run({QStringLiteral("export-recurring"), File(QStringLiteral("costs2.csv"))}).code, 0);
    EXPECT_EQ(
        Read(QStringLiteral("costs2.csv")),
        QByteArray("\"Start Date\",\"End Date\",\"Interval (months)\",\"Cost ($)\",\"Note\",\"Category\"\r\n"
                   "\"1/1/2006\",\"1/1/2007\",\"3\",\"49.90\",\"Insurance\",\"\"\r\n"));

    // D goes by the date, M by the odometer, DM by both. The line "Never read" has an empty date
    // and does not turn up in the list below, while the M line of the second file, with a date
    // filled in, does.
    Write(QStringLiteral("rem.csv"), "Type\r\nD,6/1/2006,0,0,0,Inspection,\r\nM,,1000,0,0,Never read,\r\n");
    Write(QStringLiteral("rem2.csv"), "Type\r\nM,1/1/2000,1000,0,0,Oil,\r\nDM,7/1/2006,99999,0,0,Tyres,\r\n");
    ASSERT_EQ(Run({QStringLiteral("import-reminders"), File(QStringLiteral("rem.csv"))}).code, 0);
    ASSERT_EQ(Run({QStringLiteral("import-reminders"), File(QStringLiteral("rem2.csv"))}).code, 0);
    CliResult r = Run({QStringLiteral("reminders")});
    EXPECT_EQ(r.code, 0);
    // The text before the name shows the kind: a date, an odometer reading, or both with a slash.
    // The date 1/1/2000 of the Oil line is not shown, as an M reminder has no use for it.
    EXPECT_EQ(r.out, QStringLiteral("6/1/2006 Inspection\n1,000 Oil\n7/1/2006/99,999 Tyres\n"));
    // No entries: the odometer is 0, so only the dates decide.
    r = Run({QStringLiteral("--today"), QStringLiteral("2006-06-01"), QStringLiteral("reminders"),
             QStringLiteral("--due")});
    // A reminder is due on its very day. Oil waits for 1,000 and Tyres for July 1 or 99,999, so
    // neither is listed.
    EXPECT_EQ(r.out, QStringLiteral("6/1/2006 Inspection\n"));
    // One entry at 1000.0 moves the odometer exactly to the Oil reminder's mark, and reaching the
    // mark is enough.
    Write(QStringLiteral("odo.csv"), "Date\r\n5/1/2006,1000.0\r\n");
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("odo.csv"))}).code, 0);
    r = Run({QStringLiteral("--today"), QStringLiteral("2006-05-31"), QStringLiteral("reminders"),
             QStringLiteral("--due")});
    // One day before June 1 the Inspection is not due, so here the odometer alone decides.
    EXPECT_EQ(r.out, QStringLiteral("1,000 Oil\n"));
    r = Run({QStringLiteral("--today"), QStringLiteral("2006-07-01"), QStringLiteral("reminders"),
             QStringLiteral("--due")});
    // Tyres is due by its date although the odometer is at 1,000 and far from 99,999: for DM
    // either condition will do.
    EXPECT_EQ(r.out, QStringLiteral("6/1/2006 Inspection\n1,000 Oil\n7/1/2006/99,999 Tyres\n"));

    r = Run({QStringLiteral("import-reminders"), File(QStringLiteral("missing.csv"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String(": No such file or directory.")));
}

TEST_F(CommandLineTest, TextsFollowTheLocale) {
    // The German form has semicolons between fields, a decimal comma and a dot for thousands:
    // "1.234,5" is 1234.5. Read in the US way the fields would not even be split.
    Write(QStringLiteral("de.csv"), "Datum\r\n01.03.2006;1.234,5;-12,50;40,5;p;Notiz;Tanken\r\n");
    const QString german = QStringLiteral("de_DE.UTF-8");
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("de.csv"))}, german).code, 0);
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("de2.csv"))}, german).code, 0);
    // The car was created under de_DE: kilometres, litres and the euro (0x80 in Windows-1252);
    // the column titles are German too.
    EXPECT_EQ(Read(QStringLiteral("de2.csv")),
              QByteArray("\"Datum\";\"Kilometerstand (km)\";\"Kosten (\x80)\";\"Kraftstoff (l)\";"
                         "\"Teilbetankung/Fehlende Betankung\";\"Notiz\";\"Kategorie\"\r\n"
                         "\"01.03.2006\";\"1.234,5\";\"-12,50\";\"40,500\";\"p\";\"Notiz\";\"Tanken\"\r\n"));
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("us.csv"))}).code, 0);
    // Only the notation follows the locale of the run. The amount 40.500 is the same number as
    // before, so nothing was converted, and the category stays "Tanken", as it is the user's own
    // text.
    EXPECT_TRUE(
        Read(QStringLiteral("us.csv"))
            .endsWith("\"3/1/2006\",\"1,234.5\",\"-12.50\",\"40.500\",\"p\",\"Notiz\",\"Tanken\"\r\n"));
}

// The language of the messages follows LC_ALL, else LC_MESSAGES, else LANG; a language without a
// catalogue gets the English texts.
TEST_F(CommandLineTest, MessagesInTheUsersLanguage) {
    // A usage error makes a good probe: it gives two translated texts, the message and the usage,
    // and needs no data.
    const QStringList badSpan{QStringLiteral("summary"), QStringLiteral("--span"), QStringLiteral("weekly")};
    const struct {
        const char* lang;
        const char* messages; // "": LC_ALL = lang
        // The beginning of the error stream, with the line end included so that nothing may follow
        // the message on its line.
        const char* first;
        const char* usage;
    } cases[] = {
        {"de_DE.UTF-8", "", "gravelynth-cli: unbekannter Zeitraum weekly\n",
         "Aufruf: gravelynth-cli [--data-dir ORDNER]"},
        {"de_AT.UTF-8", "", "gravelynth-cli: unbekannter Zeitraum weekly\n", "Aufruf: gravelynth-cli"},
        {"en_US.UTF-8", "de_DE.UTF-8", "gravelynth-cli: unbekannter Zeitraum weekly\n", "Aufruf: "},
        {"de_DE.UTF-8", "en_GB.UTF-8", "gravelynth-cli: unknown span weekly\n",
         "usage: gravelynth-cli [--data-dir DIR]"},
        {"fr_FR.UTF-8", "", "gravelynth-cli: unknown span weekly\n", "usage: "},
        {"C", "", "gravelynth-cli: unknown span weekly\n", "usage: "},
    };
    // de_AT has to fall back on the German texts, and the two mixed rows show that the language of
    // the messages wins over the general locale in both directions.
    for (const auto& c : cases) {
        const CliResult r =
            Run(badSpan, QString::fromLatin1(c.lang), true, QString(), QString::fromLatin1(c.messages));
        // The status does not depend on the language; scripts can rely on it where they cannot
        // rely on the text.
        EXPECT_EQ(r.code, 2) << c.lang << " " << c.messages;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.first)))
            << c.lang << " " << c.messages << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.usage))) << c.lang << " " << c.messages;
    }
}

// A start entry at 10,000.0 km, full refuels of 40 l at 10,500.0 and 45 l at 11,100.0, and a
// credit of another category; under de_DE, so the car shows consumption in l/100km and the
// texts are German.
class CommandLineFiguresTest : public CommandLineTest {
protected:
    // The import is the first run on the folder, and its locale decides the units of the car made
    // by it. A failure here is fatal, and GoogleTest then skips the test body.
    void SetUp() override {
        // The first entry has neither cost nor fuel: it only gives the distance of the first
        // refuel a point to start from.
        Write(QStringLiteral("log.csv"),
              "Datum\r\n01.03.2006;10000,0;0;0;;;Fuel\r\n10.03.2006;10500,0;50,00;40;;;Fuel\r\n"
              "20.03.2006;11100,0;60,00;45;;;Fuel\r\n25.03.2006;11150,0;-5,00;0;;;Wash\r\n");
        ASSERT_EQ(German({QStringLiteral("import"), File(QStringLiteral("log.csv"))}).code, 0);
    }
    // Runs every command under the locale the car was made with, so that expected texts need one
    // notation only.
    CliResult German(const QStringList& args) { return Run(args, QStringLiteral("de_DE.UTF-8")); }
};

TEST_F(CommandLineFiguresTest, Summary) {
    // By hand: the last refuel gives 45 l on 600 km, 7.50; the average is 85 l on 1,100 km, 7.73.
    // Costs are 50 + 60 - 5 = 105. From March 1 to 25 are 24 days, a month counts as 30 days and a
    // year as 365: 105 / 24 * 30 = 131, and 1,150 / 24 * 365 = 17,490 km. The next refuel is the
    // last odometer plus the range, 11,100 + 599.
    CliResult r = German({QStringLiteral("summary")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Akt. Verbrauch\t7,50 l/100km\n"
                                    "Ø Verbrauch\t7,73 l/100km\n"
                                    "Gesamtkosten\t€ 105\n"
                                    "Monatliche Kosten\t€ 131\n"
                                    "Kosten pro km\t€ 0,091\n"
                                    "Gesamtstrecke\t1.150 km\n"
                                    "Strecke pro Monat\t1.438 km\n"
                                    "Strecke pro Jahr\t17.490 km\n"
                                    "Reichweite\t599 km\n"
                                    "Letztes Tanken\t20.03.2006\n"
                                    "Kilometerstand letztes Tanken\t11.100\n"
                                    "Nächstes Tanken ca.\t11.699\n"
                                    "Zeitraum\t01.03.2006 - 25.03.2006\n"));

    // The category is given in capitals and still finds Wash. The distance is 11,150 - 10,500 =
    // 650 km, and it is spread over the ten days of the span asked for, not the days between
    // entries: 650 / 10 * 30 = 1,950 km a month.
    r = German({QStringLiteral("summary"), QStringLiteral("--category"), QStringLiteral("WASH"),
                QStringLiteral("--from"), QStringLiteral("2006-03-21"), QStringLiteral("--to"),
                QStringLiteral("2006-03-31")});
    // The entry right after the first is read whatever its category: the distance of the
    // credit runs from 10,500.0, and no refuel of the span closes an interval.
    EXPECT_EQ(r.out, QStringLiteral(
                         "Gesamtstrecke\t650 km\nStrecke pro Monat\t1.950 km\nStrecke pro Jahr\t23.725 km\n"
                         "Letztes Tanken\t01.03.2006\nKilometerstand letztes Tanken\t10.000\n"
                         "Zeitraum\t21.03.2006 - 31.03.2006\n"));

    // In May, the last quarter is January to March; this year's span starts in January.
    const QString lastQuarter =
        German({QStringLiteral("--today"), QStringLiteral("2006-05-10"), QStringLiteral("summary"),
                QStringLiteral("--span"), QStringLiteral("last-quarter")})
            .out;
    // Only the last line is compared, as it shows the span that the word was turned into. --today
    // pins the day; with the real one the quarter would move on.
    EXPECT_TRUE(lastQuarter.endsWith(QStringLiteral("Zeitraum\t01.01.2006 - 31.03.2006\n")))
        << lastQuarter.toStdString();
    const QString thisQuarter = German({QStringLiteral("--today"), QStringLiteral("2006-05-10"),
                                        QStringLiteral("summary"), QStringLiteral("--span=this-quarter")})
                                    .out;
    // April to June has no entries. The car itself is not empty, so the answer is a row of the
    // list, on the output stream, with an empty value after the tab.
    EXPECT_EQ(thisQuarter, QStringLiteral("Keine Daten\t\n"));
    const QString lastYear =
        German({QStringLiteral("--today"), QStringLiteral("2007-02-01"), QStringLiteral("summary"),
                QStringLiteral("--span"), QStringLiteral("last-year")})
            .out;
    // The span covers the whole calendar year, up to December 31, and not just the days that have
    // entries.
    EXPECT_TRUE(lastYear.endsWith(QStringLiteral("Zeitraum\t01.01.2006 - 31.12.2006\n")))
        << lastYear.toStdString();

    // An empty car shows no list, as the main dialog does.
    r = German({QStringLiteral("--car"), QStringLiteral("Empty"), QStringLiteral("summary")});
    EXPECT_EQ(r.code, 1) << "no such car";
    // A file of the title alone makes a car without entries. It becomes the current car, so the
    // summary below needs no --car.
    Write(QStringLiteral("none.csv"), "Datum\r\n");
    ASSERT_EQ(German({QStringLiteral("import"), QStringLiteral("--into"), QStringLiteral("new"),
                      File(QStringLiteral("none.csv"))})
                  .code,
              0);
    r = German({QStringLiteral("summary")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
    // The hint goes to the error stream and the status is 0: an empty car is no failure, and
    // whoever reads the output gets nothing to misread.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Keine Daten. Bitte geben Sie einige Einträge ein.")));
}

TEST_F(CommandLineFiguresTest, LogColumns) {
    const struct {
        const char* column;
        // One text for each of the four entries, in order of date. Empty means the column has no
        // value there, which differs from a zero: the first entry costs "0,00" but has no price.
        const char* values[4];
    } cases[] = {
        {"cost", {"0,00", "50,00", "60,00", "-5,00"}}, {"fuel", {"0,000", "40,000", "45,000", "0,000"}},
        {"economy", {"", "12,5", "13,3", ""}},         {"consumption", {"", "8,00", "7,50", ""}},
        {"price", {"", "1,250", "1,333", ""}},         {"distance", {"", "500,0", "600,0", "50,0"}},
    };
    // The two columns that each line begins with, whatever --column asks for. The odometer is
    // shown here without its decimal.
    const char* dates[4] = {"01.03.2006\t10.000\t", "10.03.2006\t10.500\t", "20.03.2006\t11.100\t",
                            "25.03.2006\t11.150\t"};
    // For the refuel at 10,500: 500 km / 40 l is 12.5, 40 l on 500 km is 8.00, and 50 / 40 is a
    // price of 1.250. The credit has no fuel, so only its cost, its zero fuel and its 50 km are
    // shown.
    for (const auto& c : cases) {
        QString expected;
        for (int i = 0; i < 4; ++i)
            expected += QLatin1String(dates[i]) + QLatin1String(c.values[i]) + QLatin1Char('\n');
        const CliResult r =
            German({QStringLiteral("log"), QStringLiteral("--column"), QLatin1String(c.column)});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, expected) << c.column;
    }
    // The category filter: the distance runs from the row before in the list.
    EXPECT_EQ(German({QStringLiteral("log"), QStringLiteral("--category"), QStringLiteral("fuel"),
                      QStringLiteral("--column"), QStringLiteral("distance")})
                  .out,
              QStringLiteral("01.03.2006\t10.000\t\n10.03.2006\t10.500\t500,0\n20.03.2006\t11.100\t600,0\n"));
    // Without --column, the log list's own choice.
    QSettings(DataDir() + QStringLiteral("/Gravelynth.conf"), QSettings::IniFormat)
        .setValue(QStringLiteral("Options/logviewtype"), 3);
    // The value 3 stands for the consumption column, as the 7,50 at 11,100 shows. The settings
    // object above lives for one statement only, so its value is in the file before the tool
    // starts.
    EXPECT_TRUE(German({QStringLiteral("log")}).out.contains(QLatin1String("11.100\t7,50\n")));
}

TEST_F(CommandLineFiguresTest, Charts) {
    // x text TAB y text TAB label, one line a point; the pies have no x.
    const struct {
        int type;
        // What the chart prints, to the last tab. A line ending in a tab has an empty label, and a
        // line beginning with one has no x.
        const char* out;
    } cases[] = {
        {0, "10.500,0\t12,5\t\n11.100,0\t13,3\t\n"},     // economy, km/l
        {1, "10.500,0\t8,00\t\n11.100,0\t7,50\t\n"},     // consumption, l/100km
        {2, "3/2006\t115,00\t\n"},                       // monthly cost: the credit counts like a cost
        {3, "3/2006\t1.150,0\t\n"},                      // monthly mileage
        {4, "10.03.2006\t1,25\t\n20.03.2006\t1,33\t\n"}, // fuel price
        {5, "\t110,00\tFuel\n"},                         // cost per category: the refund is no cost
        {6, "\t1.100,0\tFuel\n\t50,0\tWash\n"},          // mileage per category
    };
    // The start entry gives no point in charts 0 and 1, having no interval behind it. The sums
    // differ on purpose: chart 2 shows 50 + 60 + 5 = 115, chart 5 leaves the credit out and shows
    // 110. In chart 6 a stretch belongs to the entry that ends it, so the last 50 km go to Wash.
    for (const auto& c : cases) {
        const CliResult r = German({QStringLiteral("chart"), QString::number(c.type)});
        EXPECT_EQ(r.code, 0) << c.type;
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.type;
    }
}

TEST_F(CommandLineTest, RefusesToRunWhileTheProgramHoldsTheData) {
    // A file of the title line alone makes the data folder and an empty car.
    Write(QStringLiteral("Title.csv"), kGolf.left(kGolf.indexOf("\r\n") + 2));
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Title.csv"))}).code, 0);
    Write(QStringLiteral("Golf.csv"), kGolf);
    {
        // The test process holds the lock while the tool runs as a child, as the program would
        // with its window open. The block ends before the export, which frees the lock again.
        CDataLock lock(DataDir());
        ASSERT_TRUE(lock.TryLock());
        // The car is empty, so this import needs no --into and would go through but for the lock.
        const CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("is in use by a running Gravelynth")))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("empty.csv"))}).code, 0);
    // One line end is the title line alone.
    EXPECT_EQ(Read(QStringLiteral("empty.csv")).count("\r\n"), 1) << "nothing was imported while locked";
}

TEST_F(CommandLineTest, ExportFailures) {
    Write(QStringLiteral("Title.csv"), kGolf.left(kGolf.indexOf("\r\n") + 2));
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Title.csv"))}).code, 0);
    // The folder does not exist, and the export must not make it.
    CliResult r = Run({QStringLiteral("export"), File(QStringLiteral("no/folder/x.csv"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("Could not write the file"))) << r.err.toStdString();
    r = Run({QStringLiteral("export-recurring"), File(QStringLiteral("no/folder/x.csv"))});
    EXPECT_EQ(r.code, 1);
    // The reason is the system's own words.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("gravelynth-cli: Could not write the file ") +
                                 File(QStringLiteral("no/folder/x.csv")) + QStringLiteral(": ")))
        << r.err.toStdString();
    // The words between the file name and the full stop are left open, as they belong to the
    // system.
    EXPECT_TRUE(r.err.endsWith(QStringLiteral(".\n"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsAFailure) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    // Something must be stored first: a command with nothing to print would have no write that can
    // fail.
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    for (const QStringList& args :
         {QStringList{"cars"}, QStringList{"log"}, QStringList{"summary"}, QStringList{"--help"}}) {
        // /dev/full opens like any file but refuses each write as if the disk were full. Short
        // output waits in a buffer, so the failure may show only when the stream is flushed, after
        // the command has done its work. The error stream is not redirected and still carries the
        // reason.
        const CliResult r = Run(args, QStringLiteral("en_US.UTF-8"), true, QStringLiteral("/dev/full"));
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("cannot write the output"))) << r.err.toStdString();
    }
}

TEST_F(CommandLineTest, ReadingCommandsNeverCreateTheCurrentCar) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    {
        // The block makes the settings object write its file when it goes out of scope, before the
        // first command reads it.
        QSettings settings(DataDir() + QStringLiteral("/Gravelynth.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Options/curcar"), QStringLiteral("Ghost"));
    }
    // With a current car that does not exist, each of these has to name it and stop. Falling back
    // on My Car would show figures of the wrong car.
    for (const QStringList& args : {QStringList{"log"}, QStringList{"summary"}, QStringList{"reminders"},
                                    QStringList{"export", File(QStringLiteral("ghost.csv"))}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("Ghost"))) << r.err.toStdString();
    }
    // The export stops before it opens its target, so no empty file is left.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("ghost.csv"))));
    // cars lists what is stored and needs no current car, so it succeeds with the same settings.
    const CliResult cars = Run({QStringLiteral("cars")});
    EXPECT_EQ(cars.code, 0);
    EXPECT_EQ(cars.out, QStringLiteral("My Car\n")) << "no Ghost was made";
}

TEST_F(CommandLineTest, TheLockNamesItsRealCauseAndAStaleOneIsTakenOver) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    const QString lockFile = DataDir() + QStringLiteral("/gravelynth.lock");
    {
        // What a power cut leaves: an empty lock file that nobody holds.
        QFile empty(lockFile);
        // Opening for writing is enough to make the file; nothing is put into it.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // The car has entries, so --into is given to keep the question of the target out of the way.
    // The duplicates are skipped and the data stays as it was.
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
                       QStringLiteral("current")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();

    QFile::remove(lockFile);
    // A folder cannot be opened as a lock file, whoever runs the tool, which makes this a
    // dependable way to have locking fail.
    ASSERT_TRUE(QDir().mkdir(lockFile));
    r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
             QStringLiteral("current")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is a folder"))) << r.err.toStdString();
    // Blaming a running program would send the user looking for a window that is not there.
    EXPECT_FALSE(r.err.contains(QLatin1String("running Gravelynth"))) << r.err.toStdString();
    // Reading needs no lock that nobody else holds.
    r = Run({QStringLiteral("log")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // One line for each of the two entries in Golf.csv: the import with the empty lock file added
    // none.
    EXPECT_EQ(r.out.count('\n'), 2);
}

// A FIFO in the lock's place hung every command; a dangling link locked the user out.
TEST_F(CommandLineTest, ALockFileThatIsAFifoIsRefusedAndADanglingLinkIsTakenOver) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    const QString lockFile = DataDir() + QStringLiteral("/gravelynth.lock");
    // Opening a FIFO normally waits until the other end is opened too, which nobody does here. The
    // tool has to find out what kind of file it is without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
                       QStringLiteral("current")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is not a regular file"))) << r.err.toStdString();
    ASSERT_TRUE(QFile::remove(lockFile));
    // The link points to a file that does not exist: the name is taken, yet there is nothing
    // behind it to open.
    ASSERT_TRUE(QFile::link(DataDir() + QStringLiteral("/gone"), lockFile));
    r = Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
             QStringLiteral("current")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("unknown error"))) << r.err.toStdString();
}

// A regular file given as the data folder holds no cars, and saying nothing hid the mistake.
TEST_F(CommandLineTest, ADataFolderThatIsAFileIsRefused) {
    Write(QStringLiteral("plain"), "not a folder");
    // Two of these would otherwise answer a missing folder with an empty list and status 0, so
    // they need the check as much as the others.
    for (const char* command : {"cars", "snapshots", "log", "backup"}) {
        QStringList args = {QStringLiteral("--data-dir"), File(QStringLiteral("plain")),
                            QLatin1String(command)};
        // backup needs its file argument; without it the run would end as a usage error with
        // status 2 and never look at the folder.
        if (QLatin1String(command) == QLatin1String("backup"))
            args << File(QStringLiteral("out.gravelynth-backup"));
        // The arguments already have their own --data-dir, so Run must not put the usual one in
        // front.
        const CliResult r = Run(args, QStringLiteral("en_US.UTF-8"), false);
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(r.err.contains(QLatin1String("is not a folder")))
            << command << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << command;
    }
}

// A store of a newer version was refused by import only; reading it was just as wrong.
TEST_F(CommandLineTest, AStoreOfANewerVersionIsRefusedByEveryCommand) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    const QString store = DataDir() + QStringLiteral("/gravelynth.sqlite3");
    {
        // The store is changed directly through SQLite, since the tool has no command that would
        // write another version number.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        // Version 3 is one that the tool does not know yet. When the program itself gets to that
        // number, this one has to go up as well.
        ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 3 WHERE key = 'schema_version'", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        // Closed before the commands run, so that the changed number is in the store and no
        // connection of the test can get in their way.
        sqlite3_close(db);
    }
    const QList<QStringList> commands = {
        {QStringLiteral("log")},
        {QStringLiteral("summary")},
        {QStringLiteral("cars")},
        {QStringLiteral("export"), File(QStringLiteral("out.csv"))},
        {QStringLiteral("backup"), File(QStringLiteral("out.gravelynth-backup"))},
        {QStringLiteral("import"), File(QStringLiteral("Golf.csv")), QStringLiteral("--into"),
         QStringLiteral("current")},
    };
    // Reading, exporting and changing commands are all refused with the same reason, ahead of any
    // work of their own.
    for (const QStringList& args : commands) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("made by a newer version"))) << r.err.toStdString();
    }
    // The refusal comes before the target files are opened, so neither is left behind, empty or
    // otherwise.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("out.csv"))));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("out.gravelynth-backup"))));
}

TEST_F(CommandLineTest, OnAFullDiskChangesFailWithTheReasonAndEverythingStays) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    ASSERT_EQ(Run({QStringLiteral("export"), File(QStringLiteral("backup.csv"))}).code, 0);
    // Keeps the good export as the measure for later: the tool will be told to write over this
    // very file on the full disk.
    const QByteArray backup = Read(QStringLiteral("backup.csv"));
    const CliResult log = Run({QStringLiteral("log")});
    ASSERT_EQ(log.code, 0);

    // From here on each Run starts the tool on a full disk, until the flag is cleared; the test
    // process itself can still write.
    m_diskFull = true;
    // Golf.csv is no file of recurring costs, which does not matter here: the command fails at the
    // lock before the content counts.
    for (const QStringList& args : {QStringList{"import", File(QStringLiteral("Golf.csv")), "--into", "new"},
                                    QStringList{"import-recurring", File(QStringLiteral("Golf.csv"))}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        // The lock file is the first thing a change writes; the system's reason is given.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("gravelynth-cli: cannot lock the data: ")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("cannot be written: "))) << r.err.toStdString();
    }
    // Reading goes on, and an export does not replace the older file with a cut one.
    EXPECT_EQ(Run({QStringLiteral("log")}).out, log.out);
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\n"));
    // The target already exists. Were it cut to nothing before the first write failed, the user
    // would lose the older export as well.
    const CliResult exported = Run({QStringLiteral("export"), File(QStringLiteral("backup.csv"))});
    EXPECT_EQ(exported.code, 1);
    EXPECT_TRUE(exported.err.contains(QLatin1String("Could not write the file")))
        << exported.err.toStdString();
    EXPECT_EQ(Read(QStringLiteral("backup.csv")), backup);

    m_diskFull = false;
    // The same output once there is room again: the failed changes left nothing behind, not even
    // the new car.
    EXPECT_EQ(Run({QStringLiteral("log")}).out, log.out);
    EXPECT_EQ(Run({QStringLiteral("cars")}).out, QStringLiteral("My Car\n"));
}

// Both import routes, the program's own files and other programs' exports, make the car
// imported into the current one; a settings file that cannot take it fails the command.
TEST_F(CommandLineTest, AnImportWhoseCarCannotBecomeCurrentSaysSo) {
    Write(QStringLiteral("Golf.csv"), kGolf);
    Write(QStringLiteral("fuelups.csv"),
          "car_name,model,mpg,odometer,miles,gallons,price,city_percentage,fuelup_date,date_added,tags,notes,"
          "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
          "\"Outback\",\"\",27.4,61523.0,301.2,10.993,3.459,40,2024-03-04,,\"\",\"\",0,0,,,\"\"\n");
    ASSERT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("Golf.csv"))}).code, 0);
    // A folder where the settings file should be: nothing can be written to it.
    const QString settings = DataDir() + QStringLiteral("/Gravelynth.conf");
    // The first import made this file. It has to go before a folder can take its name.
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkdir(settings));
    const struct {
        const char* file;
        const char* car;
        // The rows build on each other: the second list still has the Golf of the first row, so
        // their order matters.
        const char* cars; // afterwards
    } cases[] = {
        {"Golf.csv", "Golf", "My Car\nGolf\n"},
        {"fuelups.csv", "Outback", "My Car\nGolf\nOutback\n"},
    };
    for (const auto& c : cases) {
        // --into new makes both files end in a car that has to become the current one, which is
        // the step that fails.
        const CliResult r = Run({QStringLiteral("import"), File(QLatin1String(c.file)),
                                 QStringLiteral("--into"), QStringLiteral("new")});
        // The status is 1 although the data is stored. The message has to say so, or the user
        // would import the file a second time.
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("the data was imported into the car %1, but the settings file")
                               .arg(QLatin1String(c.car))))
            << r.err.toStdString();
        // The new car is there with its name, which proves that the import was not undone when the
        // settings could not be written.
        EXPECT_EQ(Run({QStringLiteral("cars")}).out, QLatin1String(c.cars)) << c.file;
    }
}

} // namespace
