#include "cli/CommandLine.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/Statistics.h"
#include "calc/TimeSpan.h"
#include "charts/ChartData.h"
#include "charts/ChartSeries.h"
#include "core/CarStore.h"
#include "core/DataLocation.h"
#include "core/Options.h"
#include "core/Prompt.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"
#include "exchange/CarExchange.h"
#include "exchange/ItemCsv.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace {

const QString kProgram = QStringLiteral("gravelynth-cli");

// The log list's value columns, in the order of the option logviewtype.
const QStringList kColumns = {QStringLiteral("cost"),    QStringLiteral("fuel"),
                              QStringLiteral("economy"), QStringLiteral("consumption"),
                              QStringLiteral("price"),   QStringLiteral("distance")};
const QStringList kSpans = {QStringLiteral("all"), QStringLiteral("this-quarter"),
                            QStringLiteral("last-quarter"), QStringLiteral("this-year"),
                            QStringLiteral("last-year")};

bool IsReadOnlyCommand(const QString& command) {
    static const QStringList kReading = {
        "cars", "summary", "log", "chart", "export", "export-recurring", "export-reminders", "reminders"};
    return kReading.contains(command);
}

std::optional<CDate> IsoDate(const QString& text) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        return std::nullopt;
    return CDate::FromQDate(date);
}

// The question and messages of an import, answered from the command line and printed to
// standard error.
class CommandLinePrompt final : public CPrompt {
public:
    CommandLinePrompt(const QString& into, bool stopOnInvalid, std::function<void(const QString&)> print)
        : m_into(into), m_stopOnInvalid(stopOnInvalid), m_print(std::move(print)) {}

    Answer Ask(const QString& text, Buttons buttons, Icon) override {
        switch (buttons) {
        case Buttons::YesNoCancel: // the question for a new car named after the file
            if (m_into == QLatin1String("new"))
                return Answer::Yes;
            if (m_into == QLatin1String("current"))
                return Answer::No;
            needsInto = true;
            return Answer::Cancel;
        case Buttons::OkCancel: // an invalid line
            m_print(text);
            return m_stopOnInvalid ? Answer::Cancel : Answer::Ok;
        case Buttons::Ok:
            m_print(text);
            return Answer::Ok;
        }
        return Answer::Cancel;
    }

    bool needsInto = false;

private:
    QString m_into;
    bool m_stopOnInvalid;
    std::function<void(const QString&)> m_print;
};

} // namespace

struct CCommandLine::Arguments {
    QString dataDir;
    QString car;
    bool hasCar = false;
    QString today;
    QString command;
    QStringList operands; // what follows the command besides options
    QString span;
    QString from;
    QString to;
    QString category;
    bool hasCategory = false;
    QString column;
    QString into;
    bool stopOnInvalid = false;
    bool due = false;
    bool help = false;
    QStringList given; // the command options used, to check them against the command
};

QString CCommandLine::UsageText() {
    return QStringLiteral(
        "gravelynth-cli [--data-dir DIR] [--car NAME] [--today YYYY-MM-DD] COMMAND\n"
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
        "  export FILE\n"
        "  export-recurring FILE | import-recurring FILE | export-reminders FILE | import-reminders FILE\n"
        "  reminders [--due]                      the reminders' list texts; --due: only those due today\n");
}

void CCommandLine::PrintLine(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void CCommandLine::Message(const QString& text) {
    const QByteArray bytes = (kProgram + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_err);
}

int CCommandLine::Usage(const QString& problem) {
    Message(problem);
    const QByteArray usage = (QStringLiteral("usage: ") + UsageText()).toLocal8Bit();
    std::fwrite(usage.constData(), 1, size_t(usage.size()), m_err);
    return kUsageError;
}

int CCommandLine::Fail(const QString& message) {
    Message(message);
    return kFailed;
}

bool CCommandLine::Parse(const QStringList& arguments, Arguments& parsed) {
    const QStringList valued = {"--data-dir", "--car",      "--today",  "--span", "--from",
                                "--to",       "--category", "--column", "--into"};
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (parsed.command.isEmpty())
                parsed.command = arg;
            else
                parsed.operands << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            parsed.help = true;
            continue;
        }
        if (arg == QLatin1String("--stop-on-invalid") || arg == QLatin1String("--due")) {
            (arg == QLatin1String("--due") ? parsed.due : parsed.stopOnInvalid) = true;
            parsed.given << arg;
            continue;
        }
        QString value;
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        if (equals > 0) {
            value = arg.mid(equals + 1);
            arg.truncate(equals);
        }
        if (!valued.contains(arg)) {
            Usage(QStringLiteral("unknown option %1").arg(arg));
            return false;
        }
        if (equals < 0) {
            if (i + 1 >= arguments.size()) {
                Usage(QStringLiteral("%1 needs a value").arg(arg));
                return false;
            }
            value = arguments[++i];
        }
        if (arg == QLatin1String("--data-dir")) {
            // An empty folder name would silently mean the real data.
            if (value.isEmpty()) {
                Usage(QStringLiteral("--data-dir needs a folder"));
                return false;
            }
            parsed.dataDir = value;
        } else if (arg == QLatin1String("--car")) {
            parsed.car = value;
            parsed.hasCar = true;
        } else if (arg == QLatin1String("--today"))
            parsed.today = value;
        else {
            parsed.given << arg;
            if (arg == QLatin1String("--span"))
                parsed.span = value;
            else if (arg == QLatin1String("--from"))
                parsed.from = value;
            else if (arg == QLatin1String("--to"))
                parsed.to = value;
            else if (arg == QLatin1String("--category")) {
                parsed.category = value;
                parsed.hasCategory = true;
            } else if (arg == QLatin1String("--column"))
                parsed.column = value;
            else
                parsed.into = value;
        }
    }
    if (parsed.help)
        return true;
    if (parsed.command.isEmpty()) {
        Usage(QStringLiteral("no command given"));
        return false;
    }

    // Which options and how many operands each command takes.
    struct CommandShape {
        const char* name;
        int operands;
        QStringList options;
    };
    const CommandShape shapes[] = {
        {"cars", 0, {}},
        {"summary", 0, {"--span", "--from", "--to", "--category"}},
        {"log", 0, {"--category", "--column"}},
        {"chart", 1, {}},
        {"import", 1, {"--into", "--stop-on-invalid"}},
        {"export", 1, {}},
        {"export-recurring", 1, {}},
        {"import-recurring", 1, {}},
        {"export-reminders", 1, {}},
        {"import-reminders", 1, {}},
        {"reminders", 0, {"--due"}},
    };
    const CommandShape* shape = nullptr;
    for (const CommandShape& s : shapes)
        if (parsed.command == QLatin1String(s.name))
            shape = &s;
    if (!shape) {
        Usage(QStringLiteral("unknown command %1").arg(parsed.command));
        return false;
    }
    for (const QString& option : parsed.given) {
        if (!shape->options.contains(option)) {
            Usage(QStringLiteral("%1 does not take %2").arg(parsed.command, option));
            return false;
        }
    }
    if (parsed.operands.size() != shape->operands) {
        Usage(shape->operands == 0 ? QStringLiteral("%1 takes no further argument").arg(parsed.command)
                                   : QStringLiteral("%1 needs one argument").arg(parsed.command));
        return false;
    }

    if (!parsed.today.isEmpty() && !IsoDate(parsed.today)) {
        Usage(QStringLiteral("--today needs a date as YYYY-MM-DD"));
        return false;
    }
    if (!parsed.span.isEmpty() && !kSpans.contains(parsed.span)) {
        Usage(QStringLiteral("unknown span %1").arg(parsed.span));
        return false;
    }
    if (!parsed.span.isEmpty() && (!parsed.from.isEmpty() || !parsed.to.isEmpty())) {
        Usage(QStringLiteral("give either --span or --from and --to"));
        return false;
    }
    if (parsed.from.isEmpty() != parsed.to.isEmpty()) {
        Usage(QStringLiteral("--from and --to go together"));
        return false;
    }
    if (!parsed.from.isEmpty() && (!IsoDate(parsed.from) || !IsoDate(parsed.to))) {
        Usage(QStringLiteral("--from and --to need dates as YYYY-MM-DD"));
        return false;
    }
    if (!parsed.column.isEmpty() && !kColumns.contains(parsed.column)) {
        Usage(QStringLiteral("unknown column %1").arg(parsed.column));
        return false;
    }
    if (!parsed.into.isEmpty() && parsed.into != QLatin1String("current") &&
        parsed.into != QLatin1String("new")) {
        Usage(QStringLiteral("--into takes current or new"));
        return false;
    }
    if (parsed.command == QLatin1String("chart")) {
        bool ok = false;
        const int type = parsed.operands[0].toInt(&ok);
        if (!ok || type < 0 || type > 6) {
            Usage(QStringLiteral("the chart type is a number from 0 to 6"));
            return false;
        }
    }
    const bool carFile =
        parsed.command == QLatin1String("import") || parsed.command == QLatin1String("export");
    if (carFile && !HasFileEnding(parsed.operands[0], QStringLiteral(".csv")) &&
        !HasFileEnding(parsed.operands[0], QStringLiteral(".pdb"))) {
        Usage(QStringLiteral("%1: the file name must end in .csv or .pdb").arg(parsed.operands[0]));
        return false;
    }
    if (!carFile && parsed.command.contains(QLatin1Char('-')) &&
        !HasFileEnding(parsed.operands[0], QStringLiteral(".csv"))) {
        Usage(QStringLiteral("%1: the file name must end in .csv").arg(parsed.operands[0]));
        return false;
    }
    if (parsed.command == QLatin1String("import") && parsed.into == QLatin1String("current") &&
        HasFileEnding(parsed.operands[0], QStringLiteral(".pdb"))) {
        Usage(QStringLiteral("a Palm file always becomes a new car; --into current does not apply"));
        return false;
    }
    return true;
}

int CCommandLine::Run(const QStringList& arguments) {
    Arguments args;
    if (!Parse(arguments, args))
        return kUsageError;
    if (args.help) {
        const QByteArray usage = (QStringLiteral("usage: ") + UsageText()).toLocal8Bit();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), m_out);
        return kSuccess;
    }
    if (!args.today.isEmpty())
        SetTodayOverride(*IsoDate(args.today));

    const QString dataDir = args.dataDir.isEmpty() ? DefaultDataDirectory() : args.dataDir;
    if (!args.dataDir.isEmpty())
        SetSettingsFilePath(dataDir + QLatin1Char('/') + QLatin1String(kSettingsFileName));
    // Commands that only read never write: not the folder, not the store, not a new car. They
    // work on a read-only folder and on a full disk.
    const bool readOnly = IsReadOnlyCommand(args.command);
    const QString storeFile = dataDir + QLatin1Char('/') + QLatin1String(kStoreFileName);
    if (readOnly && QFileInfo(storeFile).size() == 0 &&
        QFileInfo(storeFile + QStringLiteral("-wal")).size() == 0) {
        if (args.command == QLatin1String("cars"))
            return kSuccess;
        return Fail(QStringLiteral("there is no car yet in %1").arg(dataDir));
    }
    if (!readOnly && !EnsurePrivateDirectory(dataDir))
        return Fail(QStringLiteral("cannot create the data folder %1").arg(dataDir));
    CDataLock lock(dataDir);
    switch (lock.Lock()) {
    case CDataLock::Result::Locked:
        break;
    case CDataLock::Result::InUse:
        return Fail(QStringLiteral("the data in %1 is in use by a running Gravelynth; close it and try again")
                        .arg(dataDir));
    case CDataLock::Result::Unavailable:
        // Nobody else holds it; reading goes on without, changing does not.
        if (!readOnly)
            return Fail(QStringLiteral("cannot lock the data: %1").arg(lock.ErrorString()));
        break;
    }
    CRecordStore records(storeFile, readOnly ? CRecordStore::Mode::ReadOnly : CRecordStore::Mode::ReadWrite);
    if (!records.IsOpen())
        return Fail(QStringLiteral("cannot open the car data: %1").arg(records.LastError()));

    CCarStore store(records);
    COptions options;
    options.LoadOptions();
    if (args.hasCar) {
        // Opening an unknown name would create a car: a mistyped name must not do that.
        if (!store.IsCarNameTaken(args.car))
            return Fail(QStringLiteral("there is no car named %1").arg(args.car));
        if (!store.OpenExistingCar(args.car))
            return Fail(QStringLiteral("cannot open the car %1: %2").arg(args.car, store.LastError()));
    } else if (readOnly) {
        // The list of cars needs no car of its own.
        if (!store.OpenExistingCar(options.curcar) && args.command != QLatin1String("cars"))
            return Fail(QStringLiteral("cannot open the current car: %1").arg(store.LastError()));
    } else if (!store.OpenCar(options.curcar)) { // as at program start: "My Car" when there is none
        return Fail(QStringLiteral("cannot open the car: %1").arg(store.LastError()));
    }
    const int code = RunCommand(args, store, options);
    if (!readOnly && !store.CloseCar() && code == kSuccess)
        return Fail(QStringLiteral("the categories of the car cannot be kept: %1").arg(store.LastError()));
    return code;
}

int CCommandLine::RunCommand(const Arguments& args, CCarStore& store, COptions& options) {
    const QString& c = args.command;
    if (c == QLatin1String("cars"))
        return Cars(store);
    if (c == QLatin1String("summary"))
        return Summary(args, store);
    if (c == QLatin1String("log"))
        return Log(args, store, options);
    if (c == QLatin1String("chart"))
        return Chart(args, store);
    if (c == QLatin1String("import"))
        return Import(args, store, options);
    if (c == QLatin1String("export"))
        return Export(args, store);
    if (c == QLatin1String("reminders"))
        return Reminders(args, store);
    return ItemFile(args, store);
}

int CCommandLine::Cars(CCarStore& store) {
    QStringList names;
    const bool complete = store.CarNames(names);
    for (const QString& name : names)
        PrintLine(name);
    return complete ? kSuccess : Fail(QStringLiteral("a car cannot be read: %1").arg(store.LastError()));
}

int CCommandLine::Import(const Arguments& args, CCarStore& store, COptions& options) {
    const QString& path = args.operands[0];
    const QString before = store.CurrentCarName();
    CommandLinePrompt prompt(args.into, args.stopOnInvalid, [this, &path](const QString& text) {
        Message(path + QStringLiteral(": ") + text);
    });
    const bool imported = ImportFile(store, path, prompt, &options);
    if (prompt.needsInto)
        return Usage(QStringLiteral("the car %1 has entries: say --into current or --into new").arg(before));
    if (!imported)
        return Fail(QStringLiteral("%1: the import did not complete").arg(path));
    // The car imported into becomes the current car, as in the program after an import.
    if (store.CurrentCarName() != before || HasFileEnding(path, QStringLiteral(".pdb")))
        WriteSettingString(QLatin1String(COptions::kSection), QStringLiteral("curcar"),
                           store.CurrentCarName());
    return kSuccess;
}

int CCommandLine::Export(const Arguments& args, CCarStore& store) {
    if (!ExportFile(store, args.operands[0]))
        return Fail(QStringLiteral("%1: cannot write the file").arg(args.operands[0]));
    return kSuccess;
}

int CCommandLine::ItemFile(const Arguments& args, CCarStore& store) {
    const QString& path = args.operands[0];
    const QString& c = args.command;
    CommandLinePrompt prompt(QString(), false, [this, &path](const QString& text) {
        Message(path + QStringLiteral(": ") + text);
    });
    bool ok = false;
    if (c == QLatin1String("export-recurring"))
        ok = ExportRecurringCosts(store, path);
    else if (c == QLatin1String("export-reminders"))
        ok = ExportReminders(store, path);
    else if (c == QLatin1String("import-recurring"))
        return ImportRecurringCosts(store, path, prompt) ? kSuccess : kFailed;
    else
        return ImportReminders(store, path, prompt) ? kSuccess : kFailed;
    return ok ? kSuccess : Fail(QStringLiteral("%1: cannot write the file").arg(path));
}

int CCommandLine::Reminders(const Arguments& args, CCarStore& store) {
    const CDate today = TodayDate();
    uint32_t odometer = 0;
    CLogEntry last;
    if (store.LastEntryUpTo(today, last))
        odometer = last.Odometer();
    for (int i = 0; i < store.ReminderCount(); ++i) {
        const CReminder* reminder = store.ReminderAt(i);
        if (!args.due || reminder->IsDue(today, odometer))
            PrintLine(reminder->ListText());
    }
    return kSuccess;
}

namespace {

// The span of the main dialog's time span menu for today; "all" follows the log.
void SpanDates(const QString& span, CDate today, CCarStore& store, CDate& start, CDate& end) {
    const std::pair<QString, CTimeSpan> fixed[] = {{QStringLiteral("this-quarter"), CTimeSpan::ThisQuarter},
                                                   {QStringLiteral("last-quarter"), CTimeSpan::LastQuarter},
                                                   {QStringLiteral("this-year"), CTimeSpan::ThisYear},
                                                   {QStringLiteral("last-year"), CTimeSpan::LastYear}};
    for (const auto& [name, kind] : fixed) {
        if (span == name) {
            std::tie(start, end) = FixedSpanDates(kind, today);
            return;
        }
    }
    start = store.FirstEntryDate();
    end = store.LastEntryDate();
}

} // namespace

int CCommandLine::Summary(const Arguments& args, CCarStore& store) {
    if (!store.HasEntries()) {
        // The main dialog shows this text instead of the list.
        Message(QCoreApplication::translate("Gravelynth", "No data. Please enter some items."));
        return kSuccess;
    }
    CDate start;
    CDate end;
    if (!args.from.isEmpty()) {
        start = *IsoDate(args.from);
        end = *IsoDate(args.to);
    } else {
        SpanDates(args.span, TodayDate(), store, start, end);
    }
    CStatistics statistics(&store);
    for (const CSummaryRow& row : statistics.SummaryRows(start, end, args.category))
        PrintLine(row.title + QLatin1Char('\t') + row.value);
    return kSuccess;
}

int CCommandLine::Log(const Arguments& args, CCarStore& store, const COptions& options) {
    int column = args.column.isEmpty() ? options.logviewtype : int(kColumns.indexOf(args.column));
    if (column < 0 || column >= kColumns.size())
        column = 0;
    CStatistics statistics(&store);
    uint32_t previousOdometer = 0;
    CLogEntry e;
    for (bool more = store.FirstEntry(e, args.category); more; more = store.NextEntry(e, args.category)) {
        // The distance to the row before, as the log list computes it.
        const uint32_t distance = previousOdometer == 0 ? 0 : e.Odometer() - previousOdometer;
        previousOdometer = e.Odometer();
        QString value;
        switch (column) {
        case 0:
            value = e.IsCredit() ? FormatNegativeFixed(e.Cost(), 2, -1) : FormatFixed(e.Cost(), 2, -1);
            break;
        case 1:
            value = FormatFixed(e.Fuel(), 3, -1);
            break;
        case 2:
        case 3:
            statistics.EntryConsumption(e.RecordId(), column == 2, &value);
            break;
        case 4:
            if (e.Fuel() != 0 && e.Cost() != 0)
                value = FormatFixed(DivideFixed(e.Cost(), 2, e.Fuel(), 3, 3), 3, -1);
            break;
        default:
            if (distance != 0)
                value = FormatFixed(distance, 1, -1);
            break;
        }
        PrintLine(FormatDate(e.Date()) + QLatin1Char('\t') + FormatFixed(e.Odometer(), 1, 0) +
                  QLatin1Char('\t') + value);
    }
    return kSuccess;
}

int CCommandLine::Chart(const Arguments& args, CCarStore& store) {
    CChartData data;
    FillSeries(store, args.operands[0].toInt(), data);
    // The texts of the chart's tap read-out, which show every decimal.
    for (int i = 0; i < data.PointCount(); ++i) {
        const ChartPoint& point = data.PointAt(i);
        const QString x = data.IsPie() ? QString() : data.XText(point.x, true);
        PrintLine(x + QLatin1Char('\t') + data.YText(point.y, true) + QLatin1Char('\t') + data.LabelAt(i));
    }
    return kSuccess;
}
