#include "fuzz/FuzzEntries.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/Statistics.h"
#include "charts/ChartData.h"
#include "charts/ChartSeries.h"
#include "core/BackupFile.h"
#include "core/ByteBuffer.h"
#include "core/CarHeader.h"
#include "core/CarStore.h"
#include "core/DataLocation.h"
#include "core/LogEntry.h"
#include "core/Prompt.h"
#include "core/RecordStore.h"
#include "core/internal/SqliteFile.h"
#include "exchange/foreign/CarExchange.h"
#include "exchange/foreign/ForeignImport.h"
#include "fuzz/FuzzCar.h"
#include "fuzz/FuzzWorkspace.h"
#include "items/ItemCsv.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <QByteArray>
#include <QDir>
#include <QLocale>
#include <iterator>

namespace {

// Answers every question as a user who goes on would: OK to each message, and the answer
// given to the question for a new car.
class GoOnPrompt final : public CPrompt {
public:
    explicit GoOnPrompt(Answer newCar) : m_newCar(newCar) {}
    Answer Ask(const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::YesNoCancel ? m_newCar : Answer::Ok;
    }

private:
    Answer m_newCar;
};

// One input takes one of several ways through its target, picked by its last byte; the bytes
// before it are the file. libFuzzer mutates that byte like any other, so every way is reached,
// and an input replays the way it ran. Taking every way for every input instead would make
// each input cost that many times.
struct Way {
    const uint8_t* data;
    size_t size;
    unsigned way;
};

Way SplitWay(const uint8_t* data, size_t size, unsigned ways) {
    if (size == 0)
        return {data, 0, 0};
    return {data, size - 1, unsigned(data[size - 1]) % ways};
}

// The readers follow the locale's separators; the two families (comma and point, semicolon
// and comma) are both reached, one per input. The separators the program caches are read again
// only when the locale changes: an input that read them anew would leave them behind, which
// libFuzzer takes for a possible leak and runs the input again to see.
void InLocale(unsigned which) {
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    const QLocale& locale = locales[which % std::size(locales)];
    if (QLocale() == locale)
        return;
    QLocale::setDefault(locale);
    ResetLocaleSeparators();
}

// What the main window and the charts compute from a car: every figure walks the entries
// and books the recurring costs, so a value that cannot be booked shows here.
void ComputeEverything(CCarStore& store) {
    CStatistics statistics(&store);
    const CDate first = store.FirstEntryDate();
    const CDate last = store.LastEntryDate();
    statistics.SummaryRows(first, last, QString());
    CChartData data;
    for (int type = 0; type < 7; ++type)
        FillSeries(store, type, data);
    for (int i = 0; i < store.ReminderCount(); ++i)
        store.ReminderAt(i)->IsDue(TodayDate(), 0);
    for (int i = 0; i < store.RecurringCostCount(); ++i)
        store.RecurringCostAt(i)->ListText();
}

CByteBuffer BufferOf(const uint8_t* data, size_t size) {
    CByteBuffer buffer;
    buffer.SetData(data, int32_t(size));
    buffer.categoryName = QStringLiteral("Fuel");
    return buffer;
}

} // namespace

void FuzzLogCsvImport(const uint8_t* data, size_t size) {
    // Ways: the locale (even, odd), and the export (CSV for 0 and 1, Palm for 2 and 3).
    const Way input = SplitWay(data, size, 4);
    CFuzzWorkspace& work = CFuzzWorkspace::Instance();
    const QString path = work.WriteInput(QStringLiteral("fuzz.csv"), input.data, input.size);
    InLocale(input.way % 2);
    CFuzzCar car;
    CCarStore& store = car.Store();
    GoOnPrompt intoNew(CPrompt::Answer::Yes);
    ImportFile(store, path, intoNew, nullptr);
    GoOnPrompt intoCurrent(CPrompt::Answer::No);
    ImportFile(store, path, intoCurrent, nullptr);
    ComputeEverything(store);
    ExportFile(store, work.PathOf(input.way < 2 ? QStringLiteral("out.csv") : QStringLiteral("out.pdb")));
}

void FuzzItemCsvImport(const uint8_t* data, size_t size) {
    // Ways: the locale (even, odd), and the export (both CSV files for 0 and 1, Palm for 2 and 3).
    const Way input = SplitWay(data, size, 4);
    CFuzzWorkspace& work = CFuzzWorkspace::Instance();
    const QString path = work.WriteInput(QStringLiteral("fuzz.csv"), input.data, input.size);
    InLocale(input.way % 2);
    CFuzzCar car;
    CCarStore& store = car.Store();
    GoOnPrompt prompt(CPrompt::Answer::No);
    ImportRecurringCosts(store, path, prompt);
    ImportReminders(store, path, prompt);
    CLogEntry entry;
    entry.SetDate(CDate::FromYmd(2006, 3, 1));
    entry.SetOdometer(123456);
    entry.SetCategory(QStringLiteral("Fuel"));
    // Whatever the file held, the store must still take a plain entry: a refusal is a finding.
    if (!store.SaveEntry(entry))
        qFatal("an entry was refused after an item import: %s", qPrintable(store.LastError()));
    ComputeEverything(store);
    if (input.way < 2) {
        ExportRecurringCosts(store, work.PathOf(QStringLiteral("costs.csv")));
        ExportReminders(store, work.PathOf(QStringLiteral("reminders.csv")));
    } else {
        ExportFile(store, work.PathOf(QStringLiteral("out.pdb")));
    }
}

void FuzzPalmImport(const uint8_t* data, size_t size) {
    CFuzzWorkspace& work = CFuzzWorkspace::Instance();
    const QString path = work.WriteInput(QStringLiteral("fuzz.pdb"), data, size);
    CFuzzCar car;
    CCarStore& store = car.Store();
    GoOnPrompt prompt(CPrompt::Answer::No);
    if (!ImportFile(store, path, prompt, nullptr))
        return;
    ComputeEverything(store);
    ExportFile(store, work.PathOf(QStringLiteral("out.pdb")));
    ExportFile(store, work.PathOf(QStringLiteral("out.csv")));
}

void FuzzBlobs(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CDate first = CDate::FromYmd(1990, 1, 1);
    const CDate last = CDate::FromYmd(2030, 12, 31);

    auto reminders = ParseReminderBlob(bytes);
    for (const auto& reminder : reminders) {
        reminder->ListText();
        reminder->IsDue(last, 0);
    }
    BuildReminderBlob(reminders);
    auto costs = ParseRecurringCostBlob(bytes);
    for (const auto& cost : costs) {
        cost->ListText();
        cost->AmountInSpan(first, last);
        cost->AmountInMonth(last);
    }
    BuildRecurringCostBlob(costs);

    const CByteBuffer buffer = BufferOf(data, size);
    CCarHeader header;
    if (header.Unpack(buffer)) {
        CByteBuffer again;
        header.Pack(again);
    }
    CLogEntry entry;
    if (entry.Unpack(buffer)) {
        CByteBuffer again;
        entry.Pack(again);
    }
    CRecurringCost cost;
    if (CRecurringCost::IsPackedRecurringCost(buffer) && cost.Unpack(buffer)) {
        cost.AmountInSpan(first, last);
        cost.AmountInMonth(first);
        CByteBuffer again;
        cost.Pack(again);
    }
}

void FuzzClipboardBytes(const uint8_t* data, size_t size) {
    CLogEntry entry;
    if (!entry.Unpack(BufferOf(data, size)))
        return;
    // Pasting saves the entry as a new one of the open car.
    CFuzzCar car;
    CCarStore& store = car.Store();
    entry.ClearRecordId();
    if (!store.SaveEntry(entry))
        return;
    CLogEntry back;
    store.FirstEntry(back);
    ComputeEverything(store);
    FormatFixed(back.Cost(), 2, -1);
    FormatFixed(back.Fuel(), 3, -1);
    FormatFixed(back.Odometer(), 1, 1);
    FormatDate(back.Date());
}

void FuzzForeignImport(const uint8_t* data, size_t size) {
    // The ways: each format read as told (Unknown recognises it from the content), and the
    // import of a ".zip" file, each in both locales.
    constexpr ForeignFormat kFormats[] = {ForeignFormat::Unknown, ForeignFormat::Fuelly,
                                          ForeignFormat::Fuelio, ForeignFormat::LubeLogger,
                                          ForeignFormat::Spritmonitor};
    constexpr unsigned kPaths = std::size(kFormats) + 1;
    const Way input = SplitWay(data, size, 2 * kPaths);
    InLocale(input.way / kPaths);
    const unsigned path = input.way % kPaths;
    CFuzzWorkspace& work = CFuzzWorkspace::Instance();
    if (path == std::size(kFormats)) {
        const QString zip = work.WriteInput(QStringLiteral("fuzz.zip"), input.data, input.size);
        CFuzzCar car;
        GoOnPrompt prompt(CPrompt::Answer::Yes);
        ImportFile(car.Store(), zip, prompt, nullptr);
        return;
    }
    const QString file = work.WriteInput(QStringLiteral("fuzz.csv"), input.data, input.size);
    CFuzzCar car;
    CCarStore& store = car.Store();
    GoOnPrompt prompt(CPrompt::Answer::No);
    ForeignImportSettings settings;
    settings.format = kFormats[path];
    settings.units = ForeignUnits::MilesImperialGallons;
    CForeignImport(store, prompt, settings).Import(file);
    ComputeEverything(store);
}

namespace {

// What a restore does with a backup it accepted: opens it as a store and reads every car.
void ReadUnpacked(const QString& backup, const QString& copy) {
    QByteArray settings;
    QString error;
    if (!CBackupFile::Unpack(backup, copy, &settings, &error))
        return;
    CRecordStore records(copy);
    if (!records.IsOpen())
        return;
    CCarStore store(records);
    QStringList names;
    if (!store.CarNames(names))
        return;
    for (const QString& name : names)
        if (store.OpenExistingCar(name))
            ComputeEverything(store);
}

} // namespace

void FuzzBackupFile(const uint8_t* data, size_t size) {
    // Both ways for every input, unlike the other targets: a mutated file almost never passes
    // its checksum, so only the copy without it goes deep, and taking one way per input reached
    // less in the same time.
    CFuzzWorkspace& work = CFuzzWorkspace::Instance();
    const QString backup = work.WriteInput(QStringLiteral("fuzz.gravelynth-backup"), data, size);
    const QString copy = work.PathOf(QStringLiteral("unpacked.sqlite3"));
    ReadUnpacked(backup, copy);
    // As a backup of an earlier version: no checksum, every record decoded instead. A file the
    // deletion leaves as it was (no database, or no checksum row) would read as it just did.
    bool removed = false;
    {
        CSqliteFile file;
        qint64 rows = 0;
        removed = file.Open(backup, CSqliteFile::Mode::Create) &&
                  file.Exec("DELETE FROM meta WHERE key = 'backup_checksum'") &&
                  file.Int("SELECT changes()", &rows) && rows > 0;
    }
    if (removed)
        ReadUnpacked(backup, copy);
    CBackupFile::RemoveStoreFiles(copy);

    const QString folder = work.PathOf(QStringLiteral("lock"));
    QDir().mkpath(folder);
    work.WriteInput(QStringLiteral("lock/gravelynth.lock"), data, size);
    {
        CDataLock lock(folder);
        if (lock.Lock() != CDataLock::Result::Locked)
            qFatal("a stale lock file was not taken over: %s", qPrintable(lock.ErrorString()));
        CDataLock second(folder);
        if (second.Lock() != CDataLock::Result::InUse)
            qFatal("a held lock was not seen as in use");
    }
}
