#include "exchange/PalmCarExchange.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/ByteBuffer.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/FailedImport.h"
#include "exchange/FileAccess.h"
#include "exchange/PalmDatabase.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kPalmCreator = "VazA";
constexpr const char* kPalmType = "DATA";
constexpr int kPalmNameLength = 31;

void ShowInvalidFormat(CPrompt& prompt) {
    prompt.Ask(LoadStringRes(Str::InvalidFormat), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void ShowError(CPrompt& prompt, const QString& text) {
    prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// What of a car a Palm file cannot hold: dates outside 1904-2031 and costs of more than
// 28 bits would come back as other values. Empty when everything fits.
constexpr uint32_t kPalmCostLimit = 0x0FFFFFFFu;
constexpr uint32_t kPalmFuelLimit = 0x7FFFFFFFu;

bool FitsPalmDate(CDate date) {
    return date.IsValid() && date.Year() >= 1904 && date.Year() <= 2031;
}

QString PalmDateProblem() {
    return CText::tr("its date is outside the years 1904 to 2031");
}

QString PalmMisfit(CCarStore& store) {
    for (int i = 0; i < store.ReminderCount(); ++i) {
        const CReminder* r = store.ReminderAt(i);
        if (r->IsDateBased() && !FitsPalmDate(r->DueDate()))
            return CText::tr("The reminder \"%1\" does not fit a Palm file: %2.").arg(r->Title(), PalmDateProblem());
    }
    for (int i = 0; i < store.RecurringCostCount(); ++i) {
        const CRecurringCost* c = store.RecurringCostAt(i);
        QString problem;
        if (!FitsPalmDate(c->StartDate()) || !FitsPalmDate(c->EndDate()))
            problem = PalmDateProblem();
        else if (c->Amount() > kPalmCostLimit)
            problem = CText::tr("its amount is too large");
        else if (c->Interval() < 0 || c->Interval() > 0xFFFF)
            problem = CText::tr("its interval is too long");
        if (!problem.isEmpty())
            return CText::tr("The recurring cost \"%1\" does not fit a Palm file: %2.").arg(c->Title(), problem);
    }
    CLogEntry entry;
    for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry)) {
        QString problem;
        if (!FitsPalmDate(entry.Date()))
            problem = PalmDateProblem();
        else if (entry.Cost() > kPalmCostLimit)
            problem = CText::tr("its cost is too large");
        else if (entry.Fuel() % 10 != 0 && entry.Fuel() > kPalmFuelLimit)
            problem = CText::tr("its amount of fuel is too large");
        if (!problem.isEmpty())
            return CText::tr("The entry of %1 at %2 does not fit a Palm file: %3.")
                .arg(FormatDate(entry.Date()), FormatFixed(entry.Odometer(), 1, 1), problem);
    }
    return QString();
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

bool ExportPalmCar(CCarStore& store, const QString& path, QString* error) {
    // A value the file cannot hold would come back as another one.
    if (const QString misfit = PalmMisfit(store); !misfit.isEmpty()) {
        SetError(error, misfit);
        return false;
    }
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
    QString reason;
    if (db.Write(path, &reason) == 0)
        return true;
    SetError(error, WriteFailureText(path, reason));
    return false;
}

bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options) {
    CPalmDatabase db;
    QString reason;
    if (db.Read(path, &reason) != 0) {
        if (reason.isEmpty())
            ShowInvalidFormat(prompt);
        else
            ShowError(prompt, ReadFailureText(path, reason));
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
    if (!store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);
    if (!CommitImport(store, transaction, previous, prompt))
        return false;
    if (options)
        options->curcar = name;
    return true;
}
