/*
 * Takes one command from its arguments to an exit code: it parses them, opens the data folder,
 * opens a car where one is needed and runs the command. Run settles what must happen before a car
 * is open, with backup and the snapshot list branching off before the data is opened and restore
 * before a car is; RunCommand does the rest. Results go to m_out and messages to m_err, so piped
 * output stays free of messages. Questions that an import asks are answered by CommandLinePrompt
 * from the arguments.
 */
#include "cli/CommandLine.h"

#include "calc/Date.h"
#include "calc/LogView.h"
#include "calc/Statistics.h"
#include "calc/TimeSpan.h"
#include "charts/ChartData.h"
#include "charts/ChartSeries.h"
#include "cli/CommandLineArguments.h"
#include "core/BackupFile.h"
#include "core/CarStore.h"
#include "core/DataBackup.h"
#include "core/Options.h"
#include "core/ProgramData.h"
#include "core/Prompt.h"
#include "core/SettingsStore.h"
#include "core/SnapshotFolder.h"
#include "core/StringTable.h"
#include "core/Version.h"
#include "exchange/foreign/CarExchange.h"
#include "exchange/ChartImageFile.h"
#include "exchange/FilePath.h"
#include "exchange/foreign/ForeignFile.h"
#include "exchange/foreign/ForeignImport.h"
#include "items/ItemCsv.h"
#include "exchange/VehicleReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <functional>

namespace {

const QString kProgram = QStringLiteral("gravelynth-cli");

// Commands that only read: they never write, not the folder, not the store, not a new car.
bool IsReadOnlyCommand(CliCommand command) {
    // The answer decides the access to the data folder, how the car is opened and whether it is
    // closed with a write. An export or a backup writes its own target file but still counts as
    // reading. There is no default label, so a compiler can warn about a new command that is not
    // placed here; until then it counts as writing.
    switch (command) {
    case CliCommand::Cars:
    case CliCommand::Summary:
    case CliCommand::Log:
    case CliCommand::Chart:
    case CliCommand::Export:
    case CliCommand::ExportRecurring:
    case CliCommand::ExportReminders:
    case CliCommand::Reminders:
    case CliCommand::Backup:
    case CliCommand::Snapshots:
    case CliCommand::Report:
        return true;
    case CliCommand::None:
    case CliCommand::Import:
    case CliCommand::ImportRecurring:
    case CliCommand::ImportReminders:
    case CliCommand::Restore:
        break;
    }
    return false;
}

// For dates the parser has checked.
CDate IsoDate(const QString& text) {
    return CDate::FromQDate(QDate::fromString(text, Qt::ISODate));
}

// The question and messages of an import, answered from the command line and printed to
// standard error.
class CommandLinePrompt final : public CPrompt {
public:
    CommandLinePrompt(const QString& into, bool stopOnInvalid, std::function<void(const QString&)> print)
        : m_into(into), m_stopOnInvalid(stopOnInvalid), m_print(std::move(print)) {}

    // Answers at once by the set of buttons. YesNoCancel is decided by m_into: "new" gives Yes,
    // "current" gives No, and anything else gives Cancel and sets needsInto. An invalid line is
    // printed in both cases; m_stopOnInvalid decides only between Cancel and Ok.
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

    // Tells the caller that the Cancel came from a missing choice of car and not from an invalid
    // line, so that it can ask for the option.
    bool needsInto = false;

private:
    QString m_into;
    bool m_stopOnInvalid;
    std::function<void(const QString&)> m_print;
};

} // namespace

void CCommandLine::PrintLine(const QString& line) {
    // The newline is added here, so callers pass the bare line. The text goes out in the system's
    // local encoding.
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void CCommandLine::Message(const QString& text) {
    const QByteArray bytes = (kProgram + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_err);
}

// Prints the problem and then the usage text to m_err, and returns the exit code so that callers
// can write "return Usage(...)". Fail works the same way with the message alone and kFailed.
int CCommandLine::Usage(const QString& problem) {
    Message(problem);
    const QByteArray usage = (CText::tr("usage: ") + CommandLineUsage()).toLocal8Bit();
    std::fwrite(usage.constData(), 1, size_t(usage.size()), m_err);
    return kUsageError;
}

int CCommandLine::Fail(const QString& message) {
    Message(message);
    return kFailed;
}

int CCommandLine::Run(const QStringList& arguments) {
    const CommandLineArguments args = ParseCommandLine(arguments);
    // Wrong usage, help and version are all answered before the data folder is looked at, so they
    // work without one.
    if (!args.usageError.isEmpty())
        return Usage(args.usageError);
    // Help that was asked for is a result and goes to m_out; after a usage error the same text
    // goes to m_err.
    if (args.help) {
        const QByteArray usage = (CText::tr("usage: ") + CommandLineUsage()).toLocal8Bit();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), m_out);
        return kSuccess;
    }
    if (args.version) {
        const QByteArray version = (QStringLiteral("gravelynth-cli ") + FormatVersion() + QLatin1Char('\n')).toUtf8();
        std::fwrite(version.constData(), 1, size_t(version.size()), m_out);
        return kSuccess;
    }
    // Must come before the commands run, because Reminders, Summary and Report take their day from
    // TodayDate.
    if (!args.today.isEmpty())
        SetTodayOverride(IsoDate(args.today));

    // Commands that only read work on a read-only folder and on a full disk.
    const bool readOnly = IsReadOnlyCommand(args.command);
    CProgramData data(args.dataDir,
                      readOnly ? CProgramData::Access::ReadOnly : CProgramData::Access::ReadWrite);
    // A file in the folder's place holds no cars, but "no cars" would hide the mistake.
    if (const QFileInfo folder(data.DataDirectory()); folder.exists() && !folder.isDir())
        return Fail(CText::tr("the data folder %1 is not a folder").arg(data.DataDirectory()));
    // These two work from the folder and file names alone. Running before Open, they are not
    // turned away by a data folder in use or a store that cannot be opened.
    if (args.command == CliCommand::Backup)
        return Backup(args, data);
    if (args.command == CliCommand::Snapshots)
        return Snapshots(data);
    // Only the status Open goes on below the switch; each other status returns from inside it.
    switch (data.Open()) {
    case CProgramData::Status::Open:
        break;
    case CProgramData::Status::NoCars:
        // For the list of cars, no cars is a valid answer with nothing to print; for the other
        // commands it is a failure.
        if (args.command == CliCommand::Cars)
            return kSuccess;
        return Fail(CText::tr("there is no car yet in %1").arg(data.DataDirectory()));
    case CProgramData::Status::NoDataFolder:
        return Fail(CText::tr("cannot create the data folder %1").arg(data.DataDirectory()));
    case CProgramData::Status::InUse:
        return Fail(CText::tr("the data in %1 is in use by a running Gravelynth; close it and try again")
                        .arg(data.DataDirectory()));
    case CProgramData::Status::LockFailed:
        return Fail(CText::tr("cannot lock the data: %1").arg(data.LockError()));
    case CProgramData::Status::StoreFailed:
        // A restore is what a damaged store needs: it goes aside, kept, and the backup comes in.
        if (args.command == CliCommand::Restore && data.IsStoreUnusable())
            return RestoreOverUnusable(args, data);
        return Fail(CText::tr("cannot open the car data: %1").arg(data.StoreError()));
    }
    // A restore replaces the data, so it runs before a car is opened from it.
    if (args.command == CliCommand::Restore)
        return Restore(args, data);
    CCarStore& store = data.Store();
    COptions& options = data.Options();
    // The car named in the arguments comes first, then the current car of the options. Both the
    // named car and the current car of a reading command go through OpenExistingCar, so a missing
    // one is an error; only the last branch, for writing commands, may make a car.
    if (args.hasCar) {
        // Opening an unknown name would create a car: a mistyped name must not do that.
        if (!store.IsCarNameTaken(args.car))
            return Fail(CText::tr("there is no car named %1").arg(args.car));
        if (!store.OpenExistingCar(args.car))
            return Fail(CText::tr("cannot open the car %1: %2").arg(args.car, store.LastError()));
    } else if (args.command == CliCommand::Cars) {
        // The list of cars needs no car of its own: no entry of any car is read.
    } else if (readOnly) {
        if (!store.OpenExistingCar(options.curcar))
            return Fail(CText::tr("cannot open the current car: %1").arg(store.LastError()));
    } else if (!store.OpenCar(options.curcar)) { // as at program start: "My Car" when there is none
        return Fail(CText::tr("cannot open the car: %1").arg(store.LastError()));
    }
    const int code = RunCommand(args, store, options);
    // The order of the conditions matters: a writing command closes its car even when it failed,
    // because CloseCar is called before the code is tested. A failed close changes the exit code
    // only after a success, so the command's own failure is kept.
    if (!readOnly && !store.CloseCar() && code == kSuccess)
        return Fail(CText::tr("the categories of the car cannot be kept: %1").arg(store.LastError()));
    return code;
}

// Expects an open car, except for the list of cars. The cases that leave the switch by break end
// in kUsageError.
int CCommandLine::RunCommand(const CommandLineArguments& args, CCarStore& store, COptions& options) {
    switch (args.command) {
    case CliCommand::None:
        break;
    case CliCommand::Cars:
        return Cars(store);
    case CliCommand::Summary:
        return Summary(args, store);
    case CliCommand::Log:
        return Log(args, store, options);
    case CliCommand::Chart:
        return Chart(args, store);
    case CliCommand::Import:
        return Import(args, store, options);
    case CliCommand::Export: {
        QString error;
        // Written takes the error by reference and reads it in its body, after ExportFile has
        // filled it, whatever order the arguments are evaluated in. Passed by value, the text
        // could be copied while still empty.
        return Written(ExportFile(store, args.file, &error), args.file, error);
    }
    case CliCommand::ExportRecurring: {
        QString error;
        return Written(ExportRecurringCosts(store, args.file, &error), args.file, error);
    }
    case CliCommand::ExportReminders: {
        QString error;
        return Written(ExportReminders(store, args.file, &error), args.file, error);
    }
    case CliCommand::ImportRecurring:
    case CliCommand::ImportReminders: {
        // With no choice of car and false for stopping, each invalid line is printed behind the
        // file's name and answered with Ok; a question about a new car would be cancelled.
        CommandLinePrompt prompt(QString(), false, [this, &args](const QString& text) {
            Message(args.file + QStringLiteral(": ") + text);
        });
        const bool imported = args.command == CliCommand::ImportRecurring
                                  ? ImportRecurringCosts(store, args.file, prompt)
                                  : ImportReminders(store, args.file, prompt);
        return imported ? kSuccess : kFailed;
    }
    case CliCommand::Reminders:
        return Reminders(args, store);
    case CliCommand::Report:
        return Report(args, store);
    case CliCommand::Backup:
    case CliCommand::Restore:
    case CliCommand::Snapshots:
        break; // handled before a car is opened
    }
    return kUsageError;
}

// Turns the result of a file writer into an exit code. The writer's own error text is preferred;
// the general one, with the path, fills in when the writer left none.
int CCommandLine::Written(bool written, const QString& path, const QString& error) {
    if (written)
        return kSuccess;
    return Fail(error.isEmpty() ? CText::tr("%1: cannot write the file").arg(path) : error);
}

int CCommandLine::Cars(CCarStore& store) {
    QStringList names;
    // The names that could be read are printed even when the list is incomplete; the exit code and
    // the message then tell that a car is missing from it.
    const bool complete = store.CarNames(names);
    for (const QString& name : names)
        PrintLine(name);
    return complete ? kSuccess : Fail(CText::tr("a car cannot be read: %1").arg(store.LastError()));
}

namespace {

// The array runs parallel to ForeignFormatNames: the index of the name picks the value, so both
// must keep the same order and length. A name that is not in the list gives Unknown, and so does
// the first name in it.
ForeignFormat FormatNamed(const QString& name) {
    const ForeignFormat formats[] = {ForeignFormat::Unknown, ForeignFormat::Fuelly, ForeignFormat::Fuelio,
                                     ForeignFormat::LubeLogger, ForeignFormat::Spritmonitor};
    const qsizetype i = ForeignFormatNames().indexOf(name);
    return i < 0 ? ForeignFormat::Unknown : formats[i];
}

// Works like FormatNamed, but here index 0 is already a real choice, kilometres and litres;
// Unknown comes only from a name that is not in the list.
ForeignUnits UnitsNamed(const QString& name) {
    const ForeignUnits units[] = {ForeignUnits::KmLitres, ForeignUnits::MilesUsGallons,
                                  ForeignUnits::MilesImperialGallons, ForeignUnits::MilesLitres,
                                  ForeignUnits::KmUsGallons};
    const qsizetype i = ForeignUnitNames().indexOf(name);
    return i < 0 ? ForeignUnits::Unknown : units[i];
}

} // namespace

// Translates the words of the command line into import settings, runs the import and turns its
// result into an exit code. What the import still has to know comes back as one of the "Needs"
// results, each answered with a usage error that names the option to add.
int CCommandLine::ImportForeign(const CommandLineArguments& args, CCarStore& store, COptions& options) {
    const QString& path = args.file;
    ForeignImportSettings settings;
    settings.format = FormatNamed(args.importFrom);
    settings.units = UnitsNamed(args.units);
    settings.askUnits = false;
    // Only the word "current" chooses the current car. With "new" or no word at all the target is
    // OwnCar, so this import, unlike the one in Import, does not insist on --into.
    settings.target = args.into == QLatin1String("current") ? ForeignTarget::Current : ForeignTarget::OwnCar;
    settings.imperialGallons = options.impgal != 0;
    settings.currencies = options.CurrencyTable();
    settings.refuseOnInvalid = args.stopOnInvalid;
    settings.currency = args.currency;
    const qsizetype order = DateOrderNames().indexOf(args.dateOrder);
    const ForeignDateOrder orders[] = {ForeignDateOrder::DayMonthYear, ForeignDateOrder::MonthDayYear,
                                       ForeignDateOrder::YearMonthDay};
    // A missing or unknown word has index -1 and leaves the default of the settings in place. The
    // orders array must keep the order of DateOrderNames.
    if (order >= 0)
        settings.read.dateOrder = orders[order];
    const qsizetype kind = RecordKindNames().indexOf(args.kind);
    // Index 0 is a service, 1 a repair and 2 an upgrade. The setting holds a text in the user's
    // language, not the word from the command line; with -1 it stays as it was.
    if (kind >= 0)
        settings.read.recordKind = kind == 0   ? CText::tr("Service")
                                   : kind == 1 ? CText::tr("Repair")
                                               : CText::tr("Upgrade");
    CommandLinePrompt prompt(args.into, args.stopOnInvalid, [this, &path](const QString& text) {
        Message(path + QStringLiteral(": ") + text);
    });
    CForeignImport import(store, prompt, settings);
    // Only Imported goes on to the report and the current car; the other results return here.
    switch (import.Import(path)) {
    case ForeignImportResult::Imported:
        break;
    case ForeignImportResult::NeedsUnits:
        return Usage(CText::tr("%1 does not say its units: say --units %2")
                         .arg(path, ForeignUnitNames().join(QStringLiteral(", "))));
    case ForeignImportResult::NeedsDateOrder:
        return Usage(CText::tr("%1: its dates read both day first and month first: say --date-order %2")
                         .arg(path, DateOrderNames().join(QLatin1Char('|'))));
    case ForeignImportResult::NeedsKind:
        return Usage(CText::tr("%1 does not say whether its records are services, repairs or upgrades: say "
                               "--kind %2")
                         .arg(path, RecordKindNames().join(QLatin1Char('|'))));
    case ForeignImportResult::Cancelled:
    case ForeignImportResult::Failed:
        return Fail(CText::tr("%1: the import did not complete").arg(path));
    }
    for (const QString& line : import.ReportText().split(QLatin1Char('\n')))
        PrintLine(line);
    // The settings already naming the car need no write, and so cannot fail one.
    if (store.CurrentCarName() == options.curcar)
        return kSuccess;
    return MakeImportedCarCurrent(path, store, options);
}

int CCommandLine::Import(const CommandLineArguments& args, CCarStore& store, COptions& options) {
    const QString& path = args.file;
    // Tested before the file's ending, so a named source format or a file recognised as foreign is
    // accepted whatever its name ends in.
    if (!args.importFrom.isEmpty() || IsForeignFile(path))
        return ImportForeign(args, store, options);
    if (!HasFileEnding(path, kCsvEnding) && !HasFileEnding(path, kPdbEnding))
        return Fail(NoImportFormatText(path));
    // Kept from before the import, which may leave another car open; the comparison below shows
    // whether it did.
    const QString before = store.CurrentCarName();
    CommandLinePrompt prompt(args.into, args.stopOnInvalid, [this, &path](const QString& text) {
        Message(path + QStringLiteral(": ") + text);
    });
    const bool imported = ImportFile(store, path, prompt, &options, args.into == QLatin1String("new"));
    // Tested before the result, because the prompt's Cancel ends the import too; the other way
    // round the user would see only a general failure and not learn which option is missing.
    if (prompt.needsInto)
        return Usage(CText::tr("the car %1 has entries: say --into current or --into new").arg(before));
    if (!imported)
        return Fail(CText::tr("%1: the import did not complete").arg(path));
    // Entries read from a CSV file into the same car leave the settings alone. A new car, or a
    // file with kPdbEnding even when the name is unchanged, has the current car written to the
    // settings.
    if (store.CurrentCarName() != before || HasFileEnding(path, kPdbEnding))
        return MakeImportedCarCurrent(path, store, options);
    return kSuccess;
}

// Runs when the data is already in the store, so a failure here concerns the settings file alone.
// The message says that the import itself stands; its %2 appears twice and one argument fills
// both.
int CCommandLine::MakeImportedCarCurrent(const QString& path, const CCarStore& store, COptions& options) {
    if (!options.SaveCurrentCar(store.CurrentCarName()))
        return Fail(CText::tr("%1: the data was imported into the car %2, but the settings file %3 cannot be "
                              "written, so %2 is not the current car")
                        .arg(path, store.CurrentCarName(), SettingsFilePath()));
    return kSuccess;
}

int CCommandLine::Reminders(const CommandLineArguments& args, CCarStore& store) {
    const CDate today = TodayDate();
    uint32_t odometer = 0;
    CLogEntry last;
    // The odometer comes from the last entry dated up to today, so entries with later dates do not
    // make a reminder due. Without such an entry it stays 0.
    if (store.LastEntryUpTo(today, last))
        odometer = last.Odometer();
    for (int i = 0; i < store.ReminderCount(); ++i) {
        const CReminder* reminder = store.ReminderAt(i);
        // Without the due option the test stops at its first half and each reminder is listed;
        // with it, IsDue decides from the day and the odometer.
        if (!args.due || reminder->IsDue(today, odometer))
            PrintLine(reminder->ListText());
    }
    return kSuccess;
}

int CCommandLine::Backup(const CommandLineArguments& args, const CProgramData& data) {
    // Works from the paths of the store and settings files, because Run calls this before the data
    // is opened.
    QString error;
    if (!CBackupFile::Write(data.StoreFile(), data.SettingsFile(), args.file, &error))
        return Fail(error);
    return kSuccess;
}

int CCommandLine::Snapshots(const CProgramData& data) {
    // One line per snapshot: the name, a tab and the time in the local time zone. That name can be
    // given to a restore, where BackupPath looks it up.
    for (const CSnapshotFolder::Snapshot& s : CSnapshotFolder(data.DataDirectory()).List())
        PrintLine(s.name + QLatin1Char('\t') +
                  s.takenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return kSuccess;
}

namespace {

// A bare name that a snapshot has is that snapshot; anything else is a path.
QString BackupPath(const QString& file, const CProgramData& data) {
    // A slash anywhere makes the text a path, so "./name" reaches a file in the working directory
    // even when a snapshot is called "name". A bare name without a snapshot is also used as a
    // path.
    if (!file.contains(QLatin1Char('/'))) {
        const QString snapshot = CSnapshotFolder(data.DataDirectory()).PathOf(file);
        if (!snapshot.isEmpty())
            return snapshot;
    }
    return file;
}

} // namespace

// The normal restore, with the store open. The data it replaces becomes a snapshot, whose name is
// printed so that a later restore can bring it back.
int CCommandLine::Restore(const CommandLineArguments& args, CProgramData& data) {
    CDataBackup backup(data.Store(), data.Options());
    if (!backup.Restore(BackupPath(args.file, data)))
        return Fail(backup.LastError());
    // A remark accompanies a restore that worked: it goes to m_err and does not change the exit
    // code.
    if (!backup.Remark().isEmpty())
        Message(backup.Remark());
    Outcome(CText::tr("the data it replaced is kept as the snapshot %1").arg(backup.KeptSnapshot()));
    return kSuccess;
}

// Restores when the present store cannot be opened. The steps must keep their order: check the
// backup, move the old store aside, open a new one, restore into it. From the move on, each
// message names the place of the old store, so the user can find it even when a later step fails.
int CCommandLine::RestoreOverUnusable(const CommandLineArguments& args, CProgramData& data) {
    // Copied now, because the second Open below can replace the error; the messages need the old
    // reason and the new one side by side.
    const QString reason = data.StoreError();
    const QString path = BackupPath(args.file, data);
    QString error;
    // Nothing is moved for a backup that would not be restored.
    if (!CDataBackup::Check(path, data.DataDirectory(), &error))
        return Fail(error);
    QString aside;
    if (!data.PutStoreAside(QDateTime::currentDateTimeUtc(), &aside, &error))
        return Fail(CText::tr("cannot open the car data: %1; it cannot be kept aside either, so nothing was "
                              "restored: %2")
                        .arg(reason, error));
    // With the old store out of the way this makes a new one. CDataBackup needs the store and
    // options of an opened data object, so no other status will do.
    if (data.Open() != CProgramData::Status::Open)
        return Fail(CText::tr("the car data could not be opened (%1) and was moved to %2, but a new store "
                              "cannot be made: %3; nothing was restored")
                        .arg(reason, aside, data.StoreError()));
    CDataBackup backup(data.Store(), data.Options());
    if (!backup.Restore(path))
        return Fail(CText::tr("%1; the car data that could not be opened (%2) is kept as %3")
                        .arg(backup.LastError(), reason, aside));
    if (!backup.Remark().isEmpty())
        Message(backup.Remark());
    Outcome(CText::tr("the car data could not be opened (%1) and is kept as %2; the backup was restored")
                .arg(reason, aside));
    return kSuccess;
}

// Keeps the line in m_outcomes as well as printing it. The two restores report their success
// through here, while ordinary results use PrintLine alone.
void CCommandLine::Outcome(const QString& line) {
    m_outcomes.append(line);
    PrintLine(line);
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
            // Both dates come from today alone and do not depend on the log's entries; tie sets
            // the two output references at once.
            std::tie(start, end) = FixedSpanDates(kind, today);
            return;
        }
    }
    // Reached by "all" and by a name that is not in the table. Summary has already made sure that
    // the log has entries, so there is a first and a last date.
    start = store.FirstEntryDate();
    end = store.LastEntryDate();
}

} // namespace

int CCommandLine::Summary(const CommandLineArguments& args, CCarStore& store) {
    // An empty log is no failure: the text goes to m_err, m_out stays empty and the exit code is
    // success.
    if (!store.HasEntries()) {
        // The main dialog shows this text instead of the list.
        Message(CText::tr("No data. Please enter some items."));
        return kSuccess;
    }
    CDate start;
    CDate end;
    // A given start date wins over the named span, and the end date is then read with it, so the
    // two belong together.
    if (!args.from.isEmpty()) {
        start = IsoDate(args.from);
        end = IsoDate(args.to);
    } else {
        SpanDates(args.span, TodayDate(), store, start, end);
    }
    CStatistics statistics(&store);
    for (const CSummaryRow& row : statistics.SummaryRows(start, end, args.category))
        PrintLine(row.title + QLatin1Char('\t') + row.value);
    return kSuccess;
}

int CCommandLine::Log(const CommandLineArguments& args, CCarStore& store, const COptions& options) {
    // Without a column the view type stored in the options is used; a name becomes its index in
    // LogColumnNames, which must therefore follow the numbers of the view types. An unknown name
    // gives -1, and a number that IsViewType refuses becomes Cost.
    int column = args.column.isEmpty() ? options.logviewtype : int(LogColumnNames().indexOf(args.column));
    if (!CLogView::IsViewType(column))
        column = CLogView::Cost;
    // The very texts the log list shows.
    CLogView view(column);
    view.Fill(store, args.category);
    // Each row becomes one line with the three columns of the view, separated by tabs.
    for (int row = 0; row < view.RowCount(); ++row)
        PrintLine(view.Text(row, 0) + QLatin1Char('\t') + view.Text(row, 1) + QLatin1Char('\t') +
                  view.Text(row, 2));
    return kSuccess;
}

int CCommandLine::Chart(const CommandLineArguments& args, CCarStore& store) {
    // The series is filled into local data for the type in the arguments, so the type stored for
    // the charts dialog is neither read nor changed.
    CChartData data;
    FillSeries(store, args.chartType, data);
    if (!args.image.isEmpty()) {
        QString error;
        // There is no window here to give a size, zoom or scroll, so the view is made from the
        // width and height in the arguments.
        const ChartView view = CChartImageFile::PaperView(QSize(args.imageWidth, args.imageHeight));
        return Written(CChartImageFile::Write(data, view, args.image, &error), args.image, error);
    }
    // The texts of the chart's tap read-out, which show every decimal.
    for (int i = 0; i < data.PointCount(); ++i) {
        const ChartPoint& point = data.PointAt(i);
        // A slice has no x value. Its field stays empty but keeps its tab, so lines of pies and of
        // line charts both have three fields: x, y and label.
        const QString x = data.IsPie() ? QString() : data.XText(point.x, true);
        PrintLine(x + QLatin1Char('\t') + data.YText(point.y, true) + QLatin1Char('\t') + data.LabelAt(i));
    }
    return kSuccess;
}

int CCommandLine::Report(const CommandLineArguments& args, CCarStore& store) {
    // The value for a span that the table below does not name, so "all" and an empty text both
    // report on all entries.
    ReportSpan span = ReportSpan::AllEntries;
    const std::pair<const char*, ReportSpan> spans[] = {{"this-quarter", ReportSpan::ThisQuarter},
                                                        {"last-quarter", ReportSpan::LastQuarter},
                                                        {"this-year", ReportSpan::ThisYear},
                                                        {"last-year", ReportSpan::LastYear}};
    for (const auto& [name, kind] : spans)
        if (args.span == QLatin1String(name))
            span = kind;
    // Comes after the named spans on purpose: a given start date makes the span Custom whatever
    // name was found.
    if (!args.from.isEmpty())
        span = ReportSpan::Custom;
    const ReportRequest request = CVehicleReport::MakeRequest(store, span, TodayDate(), IsoDate(args.from),
                                                              IsoDate(args.to), args.category);
    QString error;
    // Only Written counts as success; any other result becomes a failure, with the text in error
    // or else the general message of Written.
    const bool written =
        CVehicleReport::WritePdf(store, request, args.file, &error) == CVehicleReport::Result::Written;
    return Written(written, args.file, error);
}
