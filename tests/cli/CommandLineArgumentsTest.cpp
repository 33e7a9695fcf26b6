// ParseCommandLine: every usage error, and where the values of a usable command line land.
#include "cli/CommandLineArguments.h"

#include <gtest/gtest.h>

namespace {

// Hands argument lists to ParseCommandLine within the test process and looks at the struct it
// returns, so no child process runs and no data file has to be made. The first test walks a table
// of refused command lines and compares the message in usageError. The second reads the fields
// filled in from accepted ones. An empty usageError is what marks a command line as usable, so the
// second test checks it next to the values.
TEST(CommandLineArgumentsTest, UsageErrors) {
    const struct {
        // The arguments as the shell would have split them, without the program name. An empty
        // string in a list stands for an argument given as "", which is not the same as one left
        // out.
        QStringList args;
        // Compared as the whole text, not as a part of it: a choice added to a message such as
        // "--kind takes service|repair|upgrade" has to be added to its row here too.
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"drive"}, "unknown command drive"},
        {{"cars", "--fast"}, "unknown option --fast"},
        {{"cars", "extra"}, "cars takes no further argument"},
        {{"cars", "--due"}, "cars does not take --due"},
        {{"summary", "--span", "weekly"}, "unknown span weekly"},
        {{"summary", "--span", "all", "--from", "2006-01-01", "--to", "2006-02-01"},
         "give either --span or --from and --to"},
        {{"summary", "--from", "2006-01-01"}, "--from and --to go together"},
        {{"summary", "--from", "2006-01-01", "--to", "1.2.2006"}, "--from and --to need dates as YYYY-MM-DD"},
        {{"log", "--column", "speed"}, "unknown column speed"},
        {{"chart", "7"}, "the chart type is a number from 0 to 6"},
        {{"chart", "one"}, "the chart type is a number from 0 to 6"},
        {{"chart"}, "chart needs one argument"},
        {{"import"}, "import needs one argument"},
        {{"export", "golf.txt"}, "golf.txt: the file name must end in .csv or .pdb"},
        {{"import", "golf.csv", "--into", "other"}, "--into takes current or new"},
        {{"import", "golf.pdb", "--into", "current"},
         "a Palm file always becomes a new car; --into current does not apply"},
        {{"export-reminders", "r.pdb"}, "r.pdb: the file name must end in .csv"},
        {{"import", "x.csv", "--from", "carbook"}, "--from takes auto|fuelly|fuelio|lubelogger|spritmonitor"},
        {{"import", "x.csv", "--from", "auto", "--units", "km"},
         "--units takes km-l|mi-gal|mi-impgal|mi-l|km-gal"},
        {{"import", "x.pdb", "--from", "auto"},
         "a Palm file is no other program's export; --from does not apply"},
        // An import is told by its content (a Fuelio zip needs no --from): no ending is refused here.
        {{"import", "backup.zip", "--date-order", "dym"}, "--date-order takes dmy|mdy|ymd"},
        {{"import", "x.csv", "--kind", "tax"}, "--kind takes service|repair|upgrade"},
        {{"import", "x.csv", "--currency", "EURO"},
         "--currency takes a currency of up to 3 characters, such as EUR"},
        {{"export", "x.csv", "--kind", "repair"}, "export does not take --kind"},
        {{"summary", "--units", "km-l"}, "summary does not take --units"},
        {{"--today", "2006-02-30", "cars"}, "--today needs a date as YYYY-MM-DD"},
        {{"--car"}, "--car needs a value"},
        // An empty value would pass for an option not given: the real today, all entries.
        {{"--today", "", "cars"}, "--today needs a date as YYYY-MM-DD"},
        {{"--today=", "reminders", "--due"}, "--today needs a date as YYYY-MM-DD"},
        {{"summary", "--span", ""}, "--span needs a value"},
        {{"summary", "--from=", "--to="}, "--from needs a value"},
        {{"log", "--column", ""}, "--column needs a value"},
        {{"import", "x.csv", "--into="}, "--into needs a value"},
        {{"import", "x.csv", "--units", ""}, "--units needs a value"},
        {{"--data-dir", "", "cars"}, "--data-dir needs a folder"},
        {{"--data-dir=", "cars"}, "--data-dir needs a folder"},
        {{"--help", "--fast"}, "unknown option --fast"},
        {{"backup"}, "backup needs one argument"},
        {{"backup", ""}, "backup needs a file name"},
        {{"restore", "a", "b"}, "restore needs one argument"},
        {{"snapshots", "all"}, "snapshots takes no further argument"},
        {{"--car", "Golf", "restore", "x.gravelynth-backup"},
         "restore is about every car; --car does not apply"},
        {{"backup", "x", "--due"}, "backup does not take --due"},
    };
    // A failing row does not end the loop, so one run shows all rows that differ. The joined
    // arguments tell which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).usageError, QLatin1String(c.message))
            << c.args.join(' ').toStdString();
}

TEST(CommandLineArgumentsTest, ValuesLandWhereTheCommandsReadThem) {
    // Mixes both spellings of an option, "--car=Golf" and "--today 2006-05-01", and puts options
    // before and after the command.
    CommandLineArguments a = ParseCommandLine({"--data-dir", "/tmp/x", "--car=Golf", "--today", "2006-05-01",
                                               "import", "--into=new", "--", "-a.CSV"});
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    EXPECT_EQ(a.dataDir, "/tmp/x");
    // hasCar is a flag beside the name, so that a --car given can be told from none.
    EXPECT_TRUE(a.hasCar);
    EXPECT_EQ(a.car, "Golf");
    EXPECT_EQ(a.today, "2006-05-01");
    EXPECT_EQ(a.command, CliCommand::Import);
    EXPECT_EQ(a.into, "new");
    EXPECT_EQ(a.file, "-a.CSV") << "after --, a leading dash is a file name; endings ignore case";

    // 6 is the upper end of the range; 7 is refused in the table above.
    a = ParseCommandLine({"chart", "6"});
    EXPECT_EQ(a.command, CliCommand::Chart);
    EXPECT_EQ(a.chartType, 6);
    // The result is a new struct for each call: the --car of the first command line does not
    // linger.
    EXPECT_FALSE(a.hasCar);

    a = ParseCommandLine({"summary", "--from", "2006-01-01", "--to", "2006-03-31", "--category", "Fuel"});
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    // For summary the dates stay text in the YYYY-MM-DD form in which they were typed.
    EXPECT_EQ(a.from, "2006-01-01");
    EXPECT_EQ(a.to, "2006-03-31");
    EXPECT_EQ(a.category, "Fuel");

    // A backup is any file name, a restore also a snapshot's name.
    a = ParseCommandLine({"backup", "weekly.bak"});
    // The ending .bak is accepted here, while export refuses golf.txt for its ending.
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    EXPECT_EQ(a.command, CliCommand::Backup);
    EXPECT_EQ(a.file, "weekly.bak");
    a = ParseCommandLine({"restore", "2024-05-01-080000-000-daily.gravelynth-backup"});
    EXPECT_EQ(a.command, CliCommand::Restore);
    EXPECT_EQ(a.file, "2024-05-01-080000-000-daily.gravelynth-backup");

    a = ParseCommandLine({"import", "backup.zip", "--from", "fuelio", "--units=mi-gal", "--into", "current"});
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    EXPECT_EQ(a.importFrom, "fuelio") << "for import, --from names a program, not a date";
    // The same option fills importFrom or from, depending on the command; the field for the date
    // must stay empty on an import.
    EXPECT_TRUE(a.from.isEmpty());
    EXPECT_EQ(a.units, "mi-gal");
    EXPECT_EQ(a.file, "backup.zip");

    a = ParseCommandLine({"-h"});
    EXPECT_TRUE(a.help);
    // Help leaves usageError empty although no command is given, which without -h is the error "no
    // command given".
    EXPECT_TRUE(a.usageError.isEmpty()) << "help needs no command";
}

} // namespace
