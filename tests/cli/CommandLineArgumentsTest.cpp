// ParseCommandLine: every usage error, and where the values of a usable command line land.
#include "cli/CommandLineArguments.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineArgumentsTest, UsageErrors) {
    const struct {
        QStringList args;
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
        {{"import", "golf.txt"}, "golf.txt: the file name must end in .csv or .pdb"},
        {{"import", "golf.csv", "--into", "other"}, "--into takes current or new"},
        {{"import", "golf.pdb", "--into", "current"},
         "a Palm file always becomes a new car; --into current does not apply"},
        {{"export-reminders", "r.pdb"}, "r.pdb: the file name must end in .csv"},
        {{"--today", "2006-02-30", "cars"}, "--today needs a date as YYYY-MM-DD"},
        {{"--car"}, "--car needs a value"},
        {{"--data-dir", "", "cars"}, "--data-dir needs a folder"},
        {{"--data-dir=", "cars"}, "--data-dir needs a folder"},
        {{"--help", "--fast"}, "unknown option --fast"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).usageError, QLatin1String(c.message))
            << c.args.join(' ').toStdString();
}

TEST(CommandLineArgumentsTest, ValuesLandWhereTheCommandsReadThem) {
    CommandLineArguments a = ParseCommandLine({"--data-dir", "/tmp/x", "--car=Golf", "--today", "2006-05-01",
                                               "import", "--into=new", "--", "-a.CSV"});
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    EXPECT_EQ(a.dataDir, "/tmp/x");
    EXPECT_TRUE(a.hasCar);
    EXPECT_EQ(a.car, "Golf");
    EXPECT_EQ(a.today, "2006-05-01");
    EXPECT_EQ(a.command, CliCommand::Import);
    EXPECT_EQ(a.into, "new");
    EXPECT_EQ(a.file, "-a.CSV") << "after --, a leading dash is a file name; endings ignore case";

    a = ParseCommandLine({"chart", "6"});
    EXPECT_EQ(a.command, CliCommand::Chart);
    EXPECT_EQ(a.chartType, 6);
    EXPECT_FALSE(a.hasCar);

    a = ParseCommandLine({"summary", "--from", "2006-01-01", "--to", "2006-03-31", "--category", "Fuel"});
    EXPECT_TRUE(a.usageError.isEmpty()) << a.usageError.toStdString();
    EXPECT_EQ(a.from, "2006-01-01");
    EXPECT_EQ(a.to, "2006-03-31");
    EXPECT_EQ(a.category, "Fuel");

    a = ParseCommandLine({"-h"});
    EXPECT_TRUE(a.help);
    EXPECT_TRUE(a.usageError.isEmpty()) << "help needs no command";
}

} // namespace
