#pragma once
// The arguments of gravelynth-cli, parsed and checked by a pure function: nothing is read or
// written, so every usage error is known before the data is touched.

#include <QString>
#include <QStringList>

enum class CliCommand {
    None,
    Cars,
    Summary,
    Log,
    Chart,
    Import,
    Export,
    ExportRecurring,
    ImportRecurring,
    ExportReminders,
    ImportReminders,
    Reminders,
    Backup,
    Restore,
    Snapshots,
    Report,
};

struct CommandLineArguments {
    QString usageError; // empty when the arguments are usable
    bool help = false;  // --help or -h: print the usage and do nothing else
    bool version = false; // --version: print the program's version and do nothing else
    QString dataDir;
    QString car;
    bool hasCar = false;
    QString today; // YYYY-MM-DD, checked
    CliCommand command = CliCommand::None;
    QString commandName;
    QString file; // the operand of the commands that take a file (restore: or a snapshot's name)
    int chartType = 0;
    QString span; // one of the span names, or empty
    QString from; // with to: YYYY-MM-DD, checked
    QString to;
    QString category;
    QString column;     // one of LogColumnNames(), or empty
    QString into;       // "current", "new" or empty
    QString importFrom; // with import: one of ForeignFormatNames(), or empty
    QString units;      // with import: one of ForeignUnitNames(), or empty
    QString currency;   // with import: the currency of a car made for the file, or empty
    QString dateOrder;  // with import: one of DateOrderNames(), or empty
    QString kind;       // with import: one of RecordKindNames(), or empty
    bool stopOnInvalid = false;
    bool due = false;
    QString image;    // with chart: the picture to write, .png or .svg
    QString sizeText; // with --image: WIDTHxHEIGHT, checked into imageWidth and imageHeight
    int imageWidth = 640;
    int imageHeight = 480;
};

// The arguments without the program name.
CommandLineArguments ParseCommandLine(const QStringList& arguments);

QString CommandLineUsage();
// The values of --from ("auto" first) and of --units.
const QStringList& ForeignFormatNames();
const QStringList& ForeignUnitNames();
// The values of --date-order and of --kind.
const QStringList& DateOrderNames();
const QStringList& RecordKindNames();
// The log list's value columns, in the order of the option logviewtype.
const QStringList& LogColumnNames();
