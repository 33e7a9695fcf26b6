#include "exchange/CarExchange.h"

#include "core/ByteBuffer.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/ItemCsv.h"
#include "exchange/LogEntryCsv.h"
#include "exchange/PalmDatabase.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace {

const QString kCsvEnding = QStringLiteral(".csv");
const QString kPdbEnding = QStringLiteral(".pdb");
constexpr const char* kPalmCreator = "VazA";
constexpr const char* kPalmType = "DATA";
constexpr int kPalmNameLength = 31;

void ShowInvalidFormat(CPrompt& prompt) {
    prompt.Ask(LoadStringRes(Str::InvalidFormat), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

// A write the store refused undoes the whole import: the car that was open before is open
// again, as it was, and the user hears why.
bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt) {
    const QString reason = store.LastError();
    transaction.Rollback();
    if (!store.OpenExistingCar(previous) && !previous.isEmpty())
        (void)store.OpenCar(QString());
    prompt.Ask(Tr("The data cannot be stored. Nothing was imported.\n%1").arg(reason), CPrompt::Buttons::Ok,
               CPrompt::Icon::Error);
    return false;
}

// A Palm file's records after record 0, unpacked before anything is written, so that a
// damaged record refuses the whole file instead of leaving half a car behind.
struct PalmCarRecords {
    std::vector<std::unique_ptr<CRecurringCost>> costs;
    std::vector<CLogEntry> entries;
    std::vector<bool> isCost; // record order, so costs and entries are added as they came
};

// The header record must hold every reminder it announces; a shorter one is cut off.
bool HoldsAllReminders(const CByteBuffer& header) {
    if (header.Length() < CCarHeader::kPackedHeaderSize)
        return false;
    const int count = GetBigEndian16(header.Data() + CCarHeader::kPackedHeaderSize - 2);
    return header.Length() >= CCarHeader::kPackedHeaderSize + CCarHeader::kPackedReminderSize * count;
}

bool UnpackPalmRecords(const CPalmDatabase& db, PalmCarRecords& out) {
    for (int i = 1; i < db.ItemCount(); ++i) {
        const CByteBuffer record = db.GetItem(i);
        if (record.Length() < 4) // not even the flags word that tells the two kinds apart
            return false;
        if (CRecurringCost::IsPackedRecurringCost(record)) {
            auto cost = std::make_unique<CRecurringCost>();
            if (!cost->Unpack(record))
                return false;
            out.costs.push_back(std::move(cost));
            out.isCost.push_back(true);
        } else {
            CLogEntry entry;
            // An entry without a valid date would sort among the header and placeholder
            // records of the car database.
            if (!entry.Unpack(record) || !entry.Date().IsValid())
                return false;
            out.entries.push_back(std::move(entry));
            out.isCost.push_back(false);
        }
    }
    return true;
}

} // namespace

QString PalmDatabaseName(const QString& carName) {
    QString name = QStringLiteral("GravelyntDB") + carName;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u < u'!' || u > u'~' || u == u':' || u == u'\\')
            c = QLatin1Char('_');
    }
    return name.left(kPalmNameLength);
}

QString CarNameFromFilePath(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options) {
    if (HasFileEnding(path, kPdbEnding))
        return ImportPalmCar(store, path, prompt, options);
    if (HasFileEnding(path, kCsvEnding))
        return ImportLogCsv(store, path, prompt);
    return false;
}

bool ExportFile(CCarStore& store, const QString& path) {
    if (HasFileEnding(path, kPdbEnding))
        return ExportPalmCar(store, path);
    if (HasFileEnding(path, kCsvEnding))
        return ExportLogCsv(store, path);
    return false;
}

bool ExportLogCsv(CCarStore& store, const QString& path) {
    CCsvFile file;
    if (file.OpenWrite(path) != CFieldFile::kOk)
        return false;
    WriteLogEntryCsvTitle(file, store.Header());
    CLogEntry entry;
    for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry))
        WriteLogEntryCsv(file, entry);
    return file.Close() == CFieldFile::kOk;
}

bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt) {
    CCsvFile file;
    if (file.OpenRead(path) != CFieldFile::kOk) {
        ShowInvalidFormat(prompt);
        return false;
    }
    CPrompt::Answer answer = CPrompt::Answer::No;
    if (store.HasEntries()) {
        answer = prompt.Ask(
            QCoreApplication::translate(
                "Gravelynth",
                "Do you want to create a new car for the data?\n(\"No\" will import for current car)"),
            CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        if (answer == CPrompt::Answer::Cancel)
            return false;
    }
    // One transaction for the whole file: a commit per entry would dominate the import.
    // What was imported before a Cancel is committed all the same.
    const QString previous = store.CurrentCarName();
    CStoreTransaction transaction(store.RecordStore());
    if (answer == CPrompt::Answer::Yes) {
        const QString name =
            store.FreeCarName(CarNameFromFilePath(path), CCarStore::CarNameClash::NumberUpToNine);
        if (name.isEmpty())
            return false; // the file's name and its nine numbered forms are taken
        if (!store.AddCar(name) || !store.OpenExistingCar(name))
            return FailImport(store, transaction, previous, prompt);
    }

    CLogEntry entry;
    LogCsvLine line = ReadLogEntryCsv(file, entry);
    if (line != LogCsvLine::Entry) // the title line, or a first line that cannot be read
        line = ReadLogEntryCsv(file, entry);
    bool result = true;
    for (int number = 1; line != LogCsvLine::End; ++number) {
        if (line == LogCsvLine::Invalid) {
            const QString text = QCoreApplication::translate("Gravelynth", "Invalid line %d (ignored).")
                                     .replace(QLatin1String("%d"), QString::number(number));
            if (prompt.Ask(text, CPrompt::Buttons::OkCancel, CPrompt::Icon::Error) ==
                CPrompt::Answer::Cancel) {
                result = false;
                break;
            }
        } else if (!store.FindDuplicate(entry) && !store.SaveEntry(entry)) {
            return FailImport(store, transaction, previous, prompt);
        }
        line = ReadLogEntryCsv(file, entry);
    }
    if (result && !store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);
    if (!transaction.Commit())
        return FailImport(store, transaction, previous, prompt);
    return result;
}

bool ExportPalmCar(CCarStore& store, const QString& path) {
    CPalmDatabase db(PalmDatabaseName(store.CurrentCarName()), kPalmCreator, kPalmType, false);
    CByteBuffer buffer;
    store.Header().Pack(buffer);
    db.AddItem(buffer);
    for (int i = 0; i < store.RecurringCostCount(); ++i) {
        CByteBuffer costRecord;
        store.RecurringCostAt(i)->Pack(costRecord);
        db.AddItem(costRecord);
    }
    CLogEntry entry;
    for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry)) {
        CByteBuffer entryRecord;
        entry.Pack(entryRecord);
        db.AddItem(entryRecord);
    }
    return db.Write(path) == 0;
}

bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options) {
    CPalmDatabase db;
    if (db.Read(path) != 0) {
        ShowInvalidFormat(prompt);
        return false;
    }
    if (db.ItemCount() < 2)
        return false;
    CCarHeader header;
    PalmCarRecords records;
    const CByteBuffer headerRecord = db.GetItem(0);
    if (!header.Unpack(headerRecord) || !HoldsAllReminders(headerRecord) || !UnpackPalmRecords(db, records)) {
        ShowInvalidFormat(prompt);
        return false;
    }

    const QString previous = store.CurrentCarName();
    CStoreTransaction transaction(store.RecordStore());
    // The empty car that is replaced comes back with a rollback.
    if (store.IsCarOpen() && !store.HasEntries() && !store.DeleteCurrentCar())
        return FailImport(store, transaction, previous, prompt);
    // Car names stay unique: opening by name would otherwise find the older car.
    const QString base = header.CarName().isEmpty() ? LoadStringRes(Str::MyCar) : header.CarName();
    const QString name = store.FreeCarName(base, CCarStore::CarNameClash::Number);
    if (name.isEmpty() || !store.CreateCar(name))
        return FailImport(store, transaction, previous, prompt);
    store.Header().CopyFrom(header);
    store.Header().SetCarName(name);
    if (!store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);

    size_t cost = 0;
    size_t entry = 0;
    for (bool isCost : records.isCost) {
        const bool saved = isCost ? store.AddRecurringCost(std::move(records.costs[cost++]))
                                  : store.SaveEntry(records.entries[entry++]);
        if (!saved)
            return FailImport(store, transaction, previous, prompt);
    }
    if (!store.SaveHeader() || !transaction.Commit())
        return FailImport(store, transaction, previous, prompt);
    if (options)
        options->curcar = name;
    return true;
}
