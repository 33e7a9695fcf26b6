/*
 * Turns the argument list of gravelynth-cli into a CommandLineArguments, or into the text of the
 * first usage error. ParseCommandLine first lets ReadArguments sort the arguments into fields,
 * operands and the list of command options used, without regard to the command. CheckArguments
 * then looks the command up in a table of shapes and checks options, operand count and values
 * against it. Both steps answer an empty text for success, which ends up as an empty usageError.
 * The lists of allowed names at the end serve the checks and, for some options, the wording of the
 * messages.
 */
#include "cli/CommandLineArguments.h"

#include "core/StringTable.h"
#include "exchange/FilePath.h"

#include <QDate>

namespace {

// The match is exact, including case. The usage text spells these names out by hand, for summary
// and for report, so a new span has to be added there as well.
const QStringList kSpans = {QStringLiteral("all"), QStringLiteral("this-quarter"),
                            QStringLiteral("last-quarter"), QStringLiteral("this-year"),
                            QStringLiteral("last-year")};

// Which options and how many operands each command takes.
struct CommandShape {
    // The word as typed on the command line.
    const char* name;
    CliCommand command;
    // The exact count, not a minimum. CheckArguments reads operands[0] only and its message says
    // "one argument", so a command with two operands needs changes there too.
    int operands;
    // Only options that belong to particular commands. --data-dir, --car and --today never reach
    // the list checked against this one, so they are not named here.
    QStringList options;
};

// An exact search through the table; null means the command is unknown, and the caller must test
// for it.
const CommandShape* FindShape(const QString& name) {
    // Static because the caller keeps a pointer into the table after this function has returned.
    static const CommandShape shapes[] = {
        {"cars", CliCommand::Cars, 0, {}},
        {"summary", CliCommand::Summary, 0, {"--span", "--from", "--to", "--category"}},
        {"log", CliCommand::Log, 0, {"--category", "--column"}},
        {"chart", CliCommand::Chart, 1, {"--image", "--size"}},
        {"import",
         CliCommand::Import,
         1,
         {"--into", "--stop-on-invalid", "--from", "--units", "--currency", "--date-order", "--kind"}},
        {"export", CliCommand::Export, 1, {}},
        {"export-recurring", CliCommand::ExportRecurring, 1, {}},
        {"import-recurring", CliCommand::ImportRecurring, 1, {}},
        {"export-reminders", CliCommand::ExportReminders, 1, {}},
        {"import-reminders", CliCommand::ImportReminders, 1, {}},
        {"reminders", CliCommand::Reminders, 0, {"--due"}},
        {"backup", CliCommand::Backup, 1, {}},
        {"restore", CliCommand::Restore, 1, {}},
        {"snapshots", CliCommand::Snapshots, 0, {}},
        {"report", CliCommand::Report, 1, {"--span", "--from", "--to", "--category"}},
    };
    for (const CommandShape& s : shapes)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// Qt's ISO parser can accept text after the date, so the length is checked as well:
// 2024-05-01T10:00 is refused here. A day that does not exist, such as 2024-02-30, fails
// isValid().
bool IsIsoDate(const QString& text) {
    return text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid();
}

// Reads the options and operands; the first problem found, or an empty text.
QString ReadArguments(const QStringList& arguments, CommandLineArguments& parsed, QStringList& operands,
                      QStringList& given) {
    // A name added here also needs its own branch in the chain below, because the last else stores
    // whatever is left as --into.
    const QStringList valued = {"--data-dir", "--car",        "--today",  "--span",  "--from",
                                "--to",       "--category",   "--column", "--into",  "--units",
                                "--image",    "--size",       "--currency", "--date-order", "--kind"};
    // Set by "--", after which everything is a command name or an operand. That is how a file
    // whose name starts with a dash can be given: export -- -cars.csv.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A copy, since an argument of the form --name=value is cut down to its name below.
        QString arg = arguments[i];
        // A lone "-" counts as an operand, not as an option.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (parsed.commandName.isEmpty())
                parsed.commandName = arg;
            else
                operands << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Reading goes on after --help and --version, so a bad option later in the line is still
        // reported as a usage error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            parsed.help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            parsed.version = true;
            continue;
        }
        // The two options without a value, compared whole before any "=" is looked for. So --due=1
        // does not match here and ends below as the unknown option --due.
        if (arg == QLatin1String("--stop-on-invalid") || arg == QLatin1String("--due")) {
            (arg == QLatin1String("--due") ? parsed.due : parsed.stopOnInvalid) = true;
            given << arg;
            continue;
        }
        QString value;
        // Only the first "=" separates: --category=a=b gives the name --category and the value
        // a=b.
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        if (equals > 0) {
            value = arg.mid(equals + 1);
            arg.truncate(equals);
        }
        // Tested after the cut at "=", so the message names the option without its value.
        if (!valued.contains(arg))
            return CText::tr("unknown option %1").arg(arg);
        // Without "=" the next argument is the value, whatever it looks like: --category --due
        // asks for a category called --due. An "=" with nothing after it gives an empty value
        // instead, which the branches below judge.
        if (equals < 0) {
            if (i + 1 >= arguments.size())
                return CText::tr("%1 needs a value").arg(arg);
            // Moves the loop past the value, which would otherwise be read again as a command, an
            // operand or an option.
            value = arguments[++i];
        }
        if (arg == QLatin1String("--data-dir")) {
            // An empty folder name would silently mean the real data.
            if (value.isEmpty())
                return CText::tr("--data-dir needs a folder");
            parsed.dataDir = value;
        } else if (arg == QLatin1String("--car")) {
            parsed.car = value;
            // Kept apart from the name so that --car with an empty name still counts as given.
            parsed.hasCar = true;
        } else if (arg == QLatin1String("--today")) {
            // An empty date would silently mean the real today.
            if (value.isEmpty())
                return CText::tr("--today needs a date as YYYY-MM-DD");
            parsed.today = value;
        } else {
            // An empty value would pass for an option not given; only a category may be "".
            if (value.isEmpty() && arg != QLatin1String("--category"))
                return CText::tr("%1 needs a value").arg(arg);
            // Remembered for the check against the command's shape. An option given twice is
            // listed twice, and its last value wins.
            given << arg;
            if (arg == QLatin1String("--span"))
                parsed.span = value;
            else if (arg == QLatin1String("--from"))
                parsed.from = value; // a date for summary, a program for import; checked by command
            else if (arg == QLatin1String("--to"))
                parsed.to = value;
            else if (arg == QLatin1String("--category"))
                parsed.category = value;
            else if (arg == QLatin1String("--column"))
                parsed.column = value;
            else if (arg == QLatin1String("--units"))
                parsed.units = value;
            else if (arg == QLatin1String("--image"))
                parsed.image = value;
            else if (arg == QLatin1String("--size"))
                parsed.sizeText = value;
            else if (arg == QLatin1String("--currency"))
                parsed.currency = value;
            else if (arg == QLatin1String("--date-order"))
                parsed.dateOrder = value;
            else if (arg == QLatin1String("--kind"))
                parsed.kind = value;
            else
                parsed.into = value;
        }
    }
    return QString();
}

// chart --image FILE.png|FILE.svg [--size WxH].
QString CheckChartImage(CommandLineArguments& parsed) {
    // Without a picture a size would have no effect, so it is refused instead of being ignored.
    if (parsed.image.isEmpty())
        return parsed.sizeText.isEmpty() ? QString() : CText::tr("--size goes with --image");
    if (!HasFileEnding(parsed.image, QLatin1String(".png")) &&
        !HasFileEnding(parsed.image, QLatin1String(".svg")))
        return CText::tr("%1: the picture's name must end in .png or .svg").arg(parsed.image);
    // The width and height keep their defaults, 640 and 480.
    if (parsed.sizeText.isEmpty())
        return QString();
    // Exactly two parts are needed, around a small x: 800x600 gives 800 and 600. With 800x600x2 or
    // 800X600 both flags stay false and the size is refused below.
    const QStringList parts = parsed.sizeText.split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&wide) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&high) : 0;
    // Below this nothing of a chart can be told; above it the picture takes gigabytes.
    constexpr int kSmallest = 16;
    constexpr int kLargest = 10000;
    // Both limits are allowed values: 16x10000 passes, 15x600 does not.
    if (!wide || !high || width < kSmallest || height < kSmallest || width > kLargest || height > kLargest)
        return CText::tr("--size takes WIDTHxHEIGHT, each from %1 to %2").arg(kSmallest).arg(kLargest);
    parsed.imageWidth = width;
    parsed.imageHeight = height;
    return QString();
}

// Checks the command against its shape and the values against what they may be.
QString CheckArguments(CommandLineArguments& parsed, const QStringList& operands, const QStringList& given) {
    if (parsed.commandName.isEmpty())
        return CText::tr("no command given");
    const CommandShape* shape = FindShape(parsed.commandName);
    if (!shape)
        return CText::tr("unknown command %1").arg(parsed.commandName);
    // Set before the checks below, several of which depend on the command.
    parsed.command = shape->command;
    // Once this loop has passed, an option's field can only be filled for a command that takes it,
    // so the value checks below need not ask which command it is.
    for (const QString& option : given)
        if (!shape->options.contains(option))
            return CText::tr("%1 does not take %2").arg(parsed.commandName, option);
    // From here on operands[0] exists for each command whose shape asks for an operand.
    if (operands.size() != shape->operands)
        return shape->operands == 0 ? CText::tr("%1 takes no further argument").arg(parsed.commandName)
                                    : CText::tr("%1 needs one argument").arg(parsed.commandName);

    // For import, --from names the program whose export the file is; elsewhere it is a date.
    if (parsed.command == CliCommand::Import) {
        // The name has to leave the from field before the date checks: import trip.csv --from
        // fuelly would otherwise be told that --from and --to go together.
        parsed.importFrom = parsed.from;
        parsed.from.clear();
    }
    if (!parsed.today.isEmpty() && !IsIsoDate(parsed.today))
        return CText::tr("--today needs a date as YYYY-MM-DD");
    if (!parsed.span.isEmpty() && !kSpans.contains(parsed.span))
        return CText::tr("unknown span %1").arg(parsed.span);
    if (!parsed.span.isEmpty() && (!parsed.from.isEmpty() || !parsed.to.isEmpty()))
        return CText::tr("give either --span or --from and --to");
    // True when exactly one of the two is given.
    if (parsed.from.isEmpty() != parsed.to.isEmpty())
        return CText::tr("--from and --to go together");
    // Testing from alone is enough, as the check above has made sure that to is given whenever
    // from is.
    if (!parsed.from.isEmpty() && (!IsIsoDate(parsed.from) || !IsIsoDate(parsed.to)))
        return CText::tr("--from and --to need dates as YYYY-MM-DD");
    if (!parsed.column.isEmpty() && !LogColumnNames().contains(parsed.column))
        return CText::tr("unknown column %1").arg(parsed.column);
    if (!parsed.into.isEmpty() && parsed.into != QLatin1String("current") &&
        parsed.into != QLatin1String("new"))
        return CText::tr("--into takes current or new");

    // The message is built from the same list as the check, so a new format name appears in both.
    if (!parsed.importFrom.isEmpty() && !ForeignFormatNames().contains(parsed.importFrom))
        return CText::tr("--from takes %1").arg(ForeignFormatNames().join(QLatin1Char('|')));
    if (!parsed.units.isEmpty() && !ForeignUnitNames().contains(parsed.units))
        return CText::tr("--units takes %1").arg(ForeignUnitNames().join(QLatin1Char('|')));
    if (!parsed.dateOrder.isEmpty() && !DateOrderNames().contains(parsed.dateOrder))
        return CText::tr("--date-order takes %1").arg(DateOrderNames().join(QLatin1Char('|')));
    if (!parsed.kind.isEmpty() && !RecordKindNames().contains(parsed.kind))
        return CText::tr("--kind takes %1").arg(RecordKindNames().join(QLatin1Char('|')));
    // The first half catches a value of nothing but spaces. The length counts surrounding spaces
    // too, so " EUR" with its leading space has 4 characters and is refused.
    if (parsed.currency.trimmed().isEmpty() != parsed.currency.isEmpty() || parsed.currency.size() > 3)
        return CText::tr("--currency takes a currency of up to 3 characters, such as EUR");

    // Chart leaves here because its operand is a number; the file name rules below would refuse
    // it.
    if (parsed.command == CliCommand::Chart) {
        bool ok = false;
        // toInt answers 0 for text that is no number, and 0 is a valid chart type, so only ok
        // tells them apart.
        parsed.chartType = operands[0].toInt(&ok);
        if (!ok || parsed.chartType < 0 || parsed.chartType > 6)
            return CText::tr("the chart type is a number from 0 to 6");
        return CheckChartImage(parsed);
    }
    const bool allData = parsed.command == CliCommand::Backup || parsed.command == CliCommand::Restore ||
                         parsed.command == CliCommand::Snapshots;
    // Asks hasCar and not the name, so even an empty --car is refused.
    if (allData && parsed.hasCar)
        return CText::tr("%1 is about every car; --car does not apply").arg(parsed.commandName);
    // Must come before operands[0] is read, since the list is empty for these commands.
    if (shape->operands == 0)
        return QString();
    parsed.file = operands[0];
    // Backup and restore take a name with any ending; restore may also be given a snapshot's name.
    if (allData)
        return parsed.file.isEmpty() ? CText::tr("%1 needs a file name").arg(parsed.commandName) : QString();
    const bool carFile = parsed.command == CliCommand::Import || parsed.command == CliCommand::Export;
    // Returns before the ending rules, so a foreign export may have any name except one with the
    // Palm ending.
    if (parsed.command == CliCommand::Import && !parsed.importFrom.isEmpty()) {
        // Another program's export: its content tells, whatever the file is called.
        if (HasFileEnding(parsed.file, kPdbEnding))
            return CText::tr("a Palm file is no other program's export; --from does not apply");
        return QString();
    }
    if (parsed.command == CliCommand::Report)
        return HasFileEnding(parsed.file, QLatin1String(".pdf"))
                   ? QString()
                   : CText::tr("%1: the report's name must end in .pdf").arg(parsed.file);
    // An import is told by its content too (a Fuelio backup, with or without its ".zip").
    if (parsed.command == CliCommand::Export && !HasFileEnding(parsed.file, kCsvEnding) &&
        !HasFileEnding(parsed.file, kPdbEnding))
        return CText::tr("%1: the file name must end in .csv or .pdb").arg(parsed.file);
    // What is left for this rule are the recurring and reminder files, imported or exported, which
    // exist as CSV only.
    if (!carFile && !HasFileEnding(parsed.file, kCsvEnding))
        return CText::tr("%1: the file name must end in .csv").arg(parsed.file);
    if (parsed.command == CliCommand::Import && parsed.into == QLatin1String("current") &&
        HasFileEnding(parsed.file, kPdbEnding))
        return CText::tr("a Palm file always becomes a new car; --into current does not apply");
    return QString();
}

} // namespace

CommandLineArguments ParseCommandLine(const QStringList& arguments) {
    CommandLineArguments parsed;
    QStringList operands;
    QStringList given; // the command options used, to check them against the command
    parsed.usageError = ReadArguments(arguments, parsed, operands, given);
    // With --help or --version the command is not checked, because gravelynth-cli --help on its
    // own would fail with "no command given". When usageError is set, the other fields may be only
    // partly filled or unchecked.
    if (parsed.usageError.isEmpty() && !parsed.help && !parsed.version)
        parsed.usageError = CheckArguments(parsed, operands, given);
    return parsed;
}

// Written by hand, not built from the shapes: a new command, option, value or limit has to be
// entered here as well.
QString CommandLineUsage() {
    // The pictures and the report have a text of their own, so the commands' texts translate apart.
    return CText::tr(
        "gravelynth-cli [--data-dir DIR] [--car NAME] [--today YYYY-MM-DD] COMMAND\n"
        "gravelynth-cli --help | --version\n"
        "  cars                                   the car names, one a line\n"
        "  summary [--span all|this-quarter|last-quarter|this-year|last-year | --from YYYY-MM-DD --to "
        "YYYY-MM-DD] [--category NAME]\n"
        "                                         the summary rows, title TAB value, exactly as the main "
        "list shows "
        "them\n"
        "  log [--category NAME] [--column cost|fuel|economy|consumption|price|distance]\n"
        "                                         date TAB mileage TAB value, as the log list shows them\n"
        "  chart TYPE                             the points of chart TYPE (0-6): x text TAB y text TAB "
        "label\n"
        "  import FILE [--into current|new] [--stop-on-invalid]\n"
        "  import FILE --from auto|fuelly|fuelio|lubelogger|spritmonitor\n"
        "         [--units km-l|mi-gal|mi-impgal|mi-l|km-gal] [--into current|new] [--stop-on-invalid]\n"
        "         [--currency CUR] [--date-order dmy|mdy|ymd] [--kind service|repair|upgrade]\n"
        "                                         another program's export (CSV, or Fuelio's zip); new: the\n"
        "                                         car named after the vehicle; --units where the file has "
        "none;\n"
        "                                         --currency for a car made for the file (else the file's\n"
        "                                         most common); --date-order where the file's dates read\n"
        "                                         both ways; --kind for LubeLogger records of unsaid kind\n"
        "  export FILE\n"
        "  export-recurring FILE | import-recurring FILE | export-reminders FILE | import-reminders FILE\n"
        "  reminders [--due]                      the reminders' list texts; --due: only those due today\n"
        "  backup FILE                            every car, entry, setting and currency in one file; works\n"
        "                                         while Gravelynth runs\n"
        "  restore FILE|SNAPSHOT                  replaces all data by a backup's or a snapshot's; the data\n"
        "                                         it replaces is kept as a snapshot first\n"
        "  snapshots                              the snapshots, oldest first: name TAB time taken\n") +
           CText::tr(
               "  chart TYPE --image FILE.png|FILE.svg [--size WIDTHxHEIGHT]\n"
               "                                         the chart as a picture (640x480 unless --size "
               "says)\n"
               "  report FILE.pdf [--span all|this-quarter|last-quarter|this-year|last-year | --from "
               "YYYY-MM-DD --to YYYY-MM-DD] [--category NAME]\n"
               "                                         the vehicle report of the car: summary, charts,\n"
               "                                         recurring costs, reminders and the log of the "
               "span, as a PDF\n");
}

// Like the lists below, it is built at the first call and lives until the program ends, so callers
// may keep the reference.
const QStringList& DateOrderNames() {
    static const QStringList names = {QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ymd")};
    return names;
}

const QStringList& RecordKindNames() {
    static const QStringList names = {QStringLiteral("service"), QStringLiteral("repair"),
                                      QStringLiteral("upgrade")};
    return names;
}

const QStringList& ForeignFormatNames() {
    static const QStringList names = {QStringLiteral("auto"), QStringLiteral("fuelly"),
                                      QStringLiteral("fuelio"), QStringLiteral("lubelogger"),
                                      QStringLiteral("spritmonitor")};
    return names;
}

const QStringList& ForeignUnitNames() {
    static const QStringList names = {QStringLiteral("km-l"), QStringLiteral("mi-gal"),
                                      QStringLiteral("mi-impgal"), QStringLiteral("mi-l"),
                                      QStringLiteral("km-gal")};
    return names;
}

// The message for an unknown column repeats only the name that was given, so unlike the lists
// above this one is not shown to the user there.
const QStringList& LogColumnNames() {
    static const QStringList names = {QStringLiteral("cost"),    QStringLiteral("fuel"),
                                      QStringLiteral("economy"), QStringLiteral("consumption"),
                                      QStringLiteral("price"),   QStringLiteral("distance")};
    return names;
}
