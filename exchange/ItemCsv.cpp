/*
 * Carries recurring costs and reminders between the store and CSV files, one item per line.
 * Reader, writer and title line of an item kind share one column order, so a change to one needs
 * the same change in the other two. Both imports run through ImportItems, which calls the line
 * reader until it answers a negative code, hands each item read to the store's header and then
 * saves the header once. Both exports write the title line, then the items in store order, and
 * take their result from closing the file.
 */
#include "exchange/ItemCsv.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/FilePath.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <memory>

namespace {

// Distances are written in whole units; read values of any size and sign are kept as the
// 32-bit pattern the multiplication gives, without signed overflow.
uint32_t TenthsFromUnits(int32_t units) {
    // Widened to 64 bits before multiplying, then cut to 32: 12345 gives 123450, and -1 gives -10,
    // kept as 4294967286.
    return uint32_t(int64_t(units) * 10);
}

// Only for a date read that did not succeed. An empty date, as a blank line has, ends the whole
// import, while an unreadable one costs just its own line.
int DateResult(int readResult) {
    return readResult == CFieldFile::kEmptyDate ? kItemCsvEnd : kItemCsvBadDate;
}

// The result says whether the file could be opened and the header saved, not whether any item was
// found: a file with only a title line gives true.
template <typename Item, typename ReadFn, typename AppendFn>
bool ImportItems(CCarStore& store, const QString& path, CPrompt& prompt, ReadFn read, AppendFn append) {
    bool result = false;
    if (HasFileEnding(path, kCsvEnding)) {
        CCsvFile file;
        if (file.OpenRead(path) != CFieldFile::kOk) {
            prompt.Ask(LoadStringRes(Str::InvalidFormat), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        } else {
            auto item = std::make_unique<Item>();
            // The first line is the title line, which never reads as an item; a file without
            // one loses its first line only when that line cannot be read either.
            int code = read(file, *item);
            // Any code but 0 moves on to the second line, even an end code, so a blank first line
            // does not stop the import. A first line that does read as an item is kept and
            // appended by the loop below.
            if (code != kItemCsvRead)
                code = read(file, *item);
            // Only the end code is negative; the codes for bad lines are above 0, so the loop
            // passes over such a line and reads on.
            while (code >= 0) {
                if (code == kItemCsvRead) {
                    append(std::move(item));
                    // The append took ownership of the last item, so the next line needs a new
                    // object to read into.
                    item = std::make_unique<Item>();
                }
                code = read(file, *item);
            }
            file.Close();
            result = true;
        }
    }
    // Items that cannot be stored leave the header as the file holds it.
    if (!store.SaveHeader()) {
        prompt.Ask(Tr("The data cannot be stored.\n%1").arg(store.LastError()), CPrompt::Buttons::Ok,
                   CPrompt::Icon::Error);
        // Overrides a successful read: items appended in memory but not stored do not count as
        // imported.
        return false;
    }
    return result;
}

} // namespace

// Reads start date, end date, interval, amount, title and category, in the order
// WriteRecurringCostCsv writes them. An empty end date ends the import just as an empty start date
// does.
int ReadRecurringCostCsv(CFieldFile& file, CRecurringCost& item) {
    if (file.ReadLine() != CFieldFile::kOk)
        return kItemCsvEnd;
    CDate date;
    int r = file.ReadDate(date);
    if (r != CFieldFile::kOk)
        return DateResult(r);
    item.SetStartDate(date);
    r = file.ReadDate(date);
    if (r != CFieldFile::kOk)
        return DateResult(r);
    item.SetEndDate(date);
    int32_t interval = 0;
    file.ReadInt(interval);
    // Refused before amount and texts are read; the rest of the line is dropped, as the next call
    // starts with ReadLine.
    if (interval < 1)
        return kItemCsvBadField;
    item.SetInterval(interval);
    uint32_t amount = 0;
    bool negative = false;
    file.ReadAmount(amount, negative); // a credit sign is dropped: the amount is its magnitude
    item.SetAmount(amount);
    QString text;
    file.ReadField(text);
    item.SetTitle(text);
    file.ReadField(text);
    item.SetCategory(text);
    return kItemCsvRead;
}

void WriteRecurringCostCsv(CFieldFile& file, const CRecurringCost& item) {
    file.WriteDate(item.StartDate());
    file.WriteDate(item.EndDate());
    file.WriteInt(item.Interval());
    // Written without a credit sign, to match the reader, which keeps only the magnitude.
    file.WriteAmount(item.Amount(), false);
    file.WriteField(item.Title());
    file.WriteField(item.Category());
    file.EndLine();
}

void WriteRecurringCostCsvTitle(CFieldFile& file, const QString& currency) {
    file.WriteField(LoadStringRes(Str::StartDate));
    file.WriteField(LoadStringRes(Str::EndDate));
    file.WriteField(LoadStringRes(Str::IntervalMonths));
    file.WriteField(LoadStringRes(Str::CostWithCurrency).replace(QLatin1String("%s"), currency));
    file.WriteField(LoadStringRes(Str::Note));
    file.WriteField(LoadStringRes(Str::Category));
    file.EndLine();
}

int ReadReminderCsv(CFieldFile& file, CReminder& item) {
    if (file.ReadLine() != CFieldFile::kOk)
        return kItemCsvEnd;
    QString text;
    file.ReadField(text);
    // Makes hand-edited types such as " dm " acceptable.
    text = text.trimmed().toUpper();
    bool unknownType = false;
    if (text == QLatin1String("D"))
        item.SetType(CReminder::kByDate);
    else if (text == QLatin1String("M"))
        item.SetType(CReminder::kByMileage);
    else if (text == QLatin1String("DM") || text == QLatin1String("MD"))
        item.SetType(CReminder::kByDateOrMileage);
    else
        unknownType = true;
    // The date is read even after an unknown type, since it decides between ending the import and
    // skipping the line.
    CDate date;
    const int r = file.ReadDate(date);
    // An empty due date ends the import before the type is judged, so an empty line ends it
    // here too, as it does in every other file of the program.
    if (unknownType)
        return r == CFieldFile::kEmptyDate ? kItemCsvEnd : kItemCsvBadField;
    if (r == CFieldFile::kEmptyDate)
        return kItemCsvEnd;
    // An unreadable date is fatal only where the date matters; a reminder by mileage alone is
    // still read. IsDateBased answers from the type, so the type must be set before this point.
    if (r == CFieldFile::kOk)
        item.SetDueDate(date);
    else if (item.IsDateBased())
        return kItemCsvBadDate;
    int32_t value = 0;
    file.ReadInt(value);
    // The file holds whole distance units and the item holds tenths: 15000 is stored as 150000.
    // The repeat distance below is treated the same way, while the days between them are taken as
    // they are.
    item.SetDueOdometer(TenthsFromUnits(value));
    file.ReadInt(value);
    item.SetRepeatDays(value);
    file.ReadInt(value);
    item.SetRepeatMileage(TenthsFromUnits(value));
    file.ReadField(text);
    item.SetTitle(text);
    file.ReadField(text);
    item.SetCategory(text);
    return kItemCsvRead;
}

void WriteReminderCsv(CFieldFile& file, const CReminder& item) {
    switch (item.Type()) {
    case CReminder::kByMileage:
        file.WriteField(QStringLiteral("M"));
        break;
    case CReminder::kByDate:
        file.WriteField(QStringLiteral("D"));
        break;
    case CReminder::kByDateOrMileage:
        file.WriteField(QStringLiteral("DM"));
        break;
    default:
        // An unknown type still takes its column, so the fields after it stay in place; the
        // line is skipped on import.
        file.WriteField(QString());
        break;
    }
    file.WriteDate(item.DueDate());
    // Integer division drops the tenth: 123456 is written as 12345 and comes back as 123450.
    file.WriteInt(int32_t(item.DueOdometer() / 10));
    file.WriteInt(item.RepeatDays());
    file.WriteInt(int32_t(item.RepeatMileage() / 10));
    file.WriteField(item.Title());
    file.WriteField(item.Category());
    file.EndLine();
}

// These titles must not read as a reminder: ImportItems relies on the first line being refused to
// step over it.
void WriteReminderCsvTitle(CFieldFile& file) {
    file.WriteField(LoadStringRes(Str::ReminderType));
    file.WriteField(LoadStringRes(Str::Date));
    file.WriteField(LoadStringRes(Str::Mileage));
    file.WriteField(LoadStringRes(Str::RepeatDays));
    file.WriteField(LoadStringRes(Str::RepeatMileage));
    file.WriteField(LoadStringRes(Str::Note));
    file.WriteField(LoadStringRes(Str::Category));
    file.EndLine();
}

bool ExportRecurringCosts(CCarStore& store, const QString& path) {
    if (!HasFileEnding(path, kCsvEnding))
        return false;
    CCsvFile file;
    if (file.OpenWrite(path) != CFieldFile::kOk)
        return false;
    WriteRecurringCostCsvTitle(file, store.Currency());
    for (int i = 0; i < store.RecurringCostCount(); ++i)
        WriteRecurringCostCsv(file, *store.RecurringCostAt(i));
    // The single writes are not checked; the result of Close stands for the whole file. An empty
    // list still gives a file with its title line.
    return file.Close() == CFieldFile::kOk;
}

bool ExportReminders(CCarStore& store, const QString& path) {
    if (!HasFileEnding(path, kCsvEnding))
        return false;
    CCsvFile file;
    if (file.OpenWrite(path) != CFieldFile::kOk)
        return false;
    WriteReminderCsvTitle(file);
    for (int i = 0; i < store.ReminderCount(); ++i)
        WriteReminderCsv(file, *store.ReminderAt(i));
    return file.Close() == CFieldFile::kOk;
}

bool ImportRecurringCosts(CCarStore& store, const QString& path, CPrompt& prompt) {
    return ImportItems<CRecurringCost>(store, path, prompt, ReadRecurringCostCsv,
                                       [&store](std::unique_ptr<CRecurringCost> item) {
                                           // Ownership passes to the header, which ImportItems
                                           // saves once after the last line, not after each item.
                                           store.Header().AppendRecurringCost(std::move(item));
                                       });
}

bool ImportReminders(CCarStore& store, const QString& path, CPrompt& prompt) {
    return ImportItems<CReminder>(
        store, path, prompt, ReadReminderCsv,
        [&store](std::unique_ptr<CReminder> item) { store.Header().AppendReminder(std::move(item)); });
}
