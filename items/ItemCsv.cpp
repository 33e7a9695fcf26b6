/*
 * Turns recurring costs and reminders into CSV lines and back, and moves whole lists between such
 * a file and the car store. Both item kinds share one import and one export routine, which receive
 * the line reader or the writing loop as a function. An import holds its items outside the store
 * until the file has been read, then appends them to the header and saves once. The reader, the
 * writer and the title line of an item kind must keep the same column order.
 */
#include "items/ItemCsv.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/FileAccess.h"
#include "exchange/FilePath.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <QStringList>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Distances are written in whole units and kept in tenths: a count that does not fit the
// 32-bit field in tenths, or a negative one, is no distance.
bool TenthsFromUnits(int32_t units, uint32_t& tenths) {
    // The product is formed in 64 bits, since in 32 bits it would wrap before the comparison.
    // 429496729 units pass as 4294967290 tenths; 429496730 would need 4294967300 and are refused.
    if (units < 0 || uint64_t(units) * 10 > std::numeric_limits<uint32_t>::max())
        return false;
    tenths = uint32_t(units) * 10;
    return true;
}

// Meant for a result other than kOk, which the callers rule out first: kOk would come out as a bad
// date.
int DateResult(int readResult) {
    return readResult == CFieldFile::kEmptyDate ? kItemCsvEnd : kItemCsvBadDate;
}

// Any result not listed ends the import, so a line reader cannot loop on a state it does not know.
int LineResult(int readLine) {
    switch (readLine) {
    case CFieldFile::kOk:
        return kItemCsvRead;
    case CFieldFile::kLineTooLong:
        return kItemCsvLineTooLong;
    case CFieldFile::kReadError:
        return kItemCsvReadError;
    default:
        return kItemCsvEnd;
    }
}

// Both item kinds end their line with the item's note (its title) and its category.
template <typename Item> int ReadItemTexts(CFieldFile& file, Item& item) {
    // The results of both ReadField calls are left aside, so a line is not skipped on account of
    // its texts.
    QString text;
    file.ReadField(text);
    item.SetTitle(text);
    file.ReadField(text);
    item.SetCategory(text);
    return kItemCsvRead;
}

// Title before category, as ReadItemTexts takes them. EndLine belongs here because these are the
// last columns of both item kinds.
template <typename Item> void WriteItemTexts(CFieldFile& file, const Item& item) {
    file.WriteField(item.Title());
    file.WriteField(item.Category());
    file.EndLine();
}

void WriteItemTextsTitle(CFieldFile& file) {
    file.WriteField(LoadStringRes(Str::Note));
    file.WriteField(LoadStringRes(Str::Category));
    file.EndLine();
}

constexpr int kReportedSkips = 20;

// The default branch serves kItemCsvBadField, which the two readers return for different columns;
// only there does the item kind change the wording.
QString SkipReason(int code, bool reminders) {
    switch (code) {
    case kItemCsvNoReminderMileage:
        return CText::tr("the mileage is no number that fits");
    case kItemCsvNoAmount:
        return CText::tr("the cost is no number that fits");
    case kItemCsvBadDate:
        return CText::tr("the date is not valid");
    case kItemCsvLineTooLong:
        return CText::tr("the line is too long");
    default:
        return reminders ? CText::tr("the reminder type is not D, M or DM, or a number does not fit")
                         : CText::tr("the interval is no whole number of months from 1");
    }
}

// One message after the import for every line it did not take: the lines skipped, with why,
// and an empty date that ended the import while data followed.
QString ImportReport(const std::vector<std::pair<int, int>>& skipped, int endedAtLine, bool reminders) {
    QStringList lines;
    for (size_t i = 0; i < skipped.size() && i < size_t(kReportedSkips); ++i)
        lines << CText::tr("Line %1 was skipped: %2.")
                     .arg(skipped[i].first)
                     .arg(SkipReason(skipped[i].second, reminders));
    if (skipped.size() > size_t(kReportedSkips))
        lines << CText::tr("%n more lines were skipped.", nullptr, int(skipped.size() - size_t(kReportedSkips)));
    // Line numbers passed here are positive when the import ended early; 0 stands for an import
    // that reached the end of the data.
    if (endedAtLine > 0)
        lines << CText::tr("Line %1 has no date: the import ended there, and the lines after it were not read.")
                     .arg(endedAtLine);
    return lines.join(QLatin1Char('\n'));
}

// The read function fills an item and returns a kItemCsv code; append takes ownership of each
// finished item. The reminders flag only selects the wording of the report. The result is true
// once the file was read to its end and the header saved, even when lines were skipped.
template <typename Item, typename ReadFn, typename AppendFn>
bool ImportItems(CCarStore& store, const QString& path, CPrompt& prompt, bool reminders, ReadFn read,
                 AppendFn append) {
    bool result = false;
    if (HasFileEnding(path, kCsvEnding)) {
        CCsvFile file;
        if (file.OpenRead(path) != CFieldFile::kOk) {
            prompt.Ask(ReadFailureText(path, file.ErrorText()), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        } else {
            // Items are kept aside until the whole file was read: a read error adds none.
            std::vector<std::unique_ptr<Item>> items;
            std::vector<std::pair<int, int>> skipped; // line number, code
            auto item = std::make_unique<Item>();
            // The first line is the title line, which never reads as an item; a file without
            // one loses its first line only when that line cannot be read either.
            int code = read(file, *item);
            // The first code is replaced without entering the skipped list, so the title line is
            // not reported. With "Start date" in the date column the first read gives
            // kItemCsvBadDate and the second takes the first data line. A read error is kept, as
            // it must abort the import.
            if (code != kItemCsvRead && code != kItemCsvReadError)
                code = read(file, *item);
            // Both negative codes leave the loop, kItemCsvEnd and kItemCsvReadError; they are told
            // apart below.
            while (code >= 0) {
                if (code == kItemCsvRead) {
                    items.push_back(std::move(item));
                    item = std::make_unique<Item>();
                } else {
                    // The line number must be noted before the next read moves the file on.
                    skipped.emplace_back(file.LineNumber(), code);
                }
                code = read(file, *item);
            }
            // Taken before DataFollows works on the file, so that the report names the line where
            // the import stopped.
            const int endLine = file.LineNumber();
            if (code == kItemCsvReadError) {
                prompt.Ask(ReadFailureText(path, file.ErrorText()), CPrompt::Buttons::Ok,
                           CPrompt::Icon::Error);
            } else {
                const bool endedEarly = DataFollows(file, 7);
                // Asked after DataFollows, so a read error met while looking for further data also
                // drops the items instead of storing part of a file.
                if (file.ErrorText().isEmpty()) {
                    // The first change to the header in this function; every failure above leaves
                    // the list as it was.
                    for (auto& taken : items)
                        append(std::move(taken));
                    result = true;
                    if (!skipped.empty() || endedEarly)
                        prompt.Ask(ImportReport(skipped, endedEarly ? endLine : 0, reminders),
                                   CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
                } else {
                    prompt.Ask(ReadFailureText(path, file.ErrorText()), CPrompt::Buttons::Ok,
                               CPrompt::Icon::Error);
                }
            }
            file.Close();
        }
    }
    // Items that cannot be stored leave the header as the file holds it.
    if (!store.SaveHeader()) {
        // A failed save overrides a successful read: the caller gets false although the items were
        // taken from the file.
        prompt.Ask(CText::tr("The data cannot be stored.\n%1").arg(store.LastError()), CPrompt::Buttons::Ok,
                   CPrompt::Icon::Error);
        return false;
    }
    return result;
}

} // namespace

// Takes the columns in the order start date, end date, interval, cost, title, category and returns
// at the first one that does not fit, so the item may then be partly filled.
int ReadRecurringCostCsv(CFieldFile& file, CRecurringCost& item) {
    if (const int line = LineResult(file.ReadLine()); line != kItemCsvRead)
        return line;
    CDate date;
    int r = file.ReadDate(date);
    if (r != CFieldFile::kOk)
        return DateResult(r);
    item.SetStartDate(date);
    // An empty end date goes through DateResult as well and ends the import just as an empty start
    // date does; a malformed one only skips the line.
    r = file.ReadDate(date);
    if (r != CFieldFile::kOk)
        return DateResult(r);
    item.SetEndDate(date);
    int32_t interval = 0;
    // Refuses text, 0 and negative numbers alike. AmountInSpan steps from one due date to the next
    // by this number of months.
    if (file.ReadInt(interval) != CFieldFile::kOk || interval < 1)
        return kItemCsvBadField;
    item.SetInterval(interval);
    uint32_t amount = 0;
    bool negative = false;
    // A credit sign is dropped: the amount is its magnitude.
    if (file.ReadAmount(amount, negative) != CFieldFile::kOk)
        return kItemCsvNoAmount;
    item.SetAmount(amount);
    return ReadItemTexts(file, item);
}

// The column order is the one ReadRecurringCostCsv expects. The amount goes out without a negative
// sign because the item holds only a magnitude.
void WriteRecurringCostCsv(CFieldFile& file, const CRecurringCost& item) {
    file.WriteDate(item.StartDate());
    file.WriteDate(item.EndDate());
    file.WriteInt(item.Interval());
    file.WriteAmount(item.Amount(), false);
    WriteItemTexts(file, item);
}

// The currency appears in the title line only; the data lines carry bare amounts, and the import
// does not compare currencies.
void WriteRecurringCostCsvTitle(CFieldFile& file, const QString& currency) {
    file.WriteField(LoadStringRes(Str::StartDate));
    file.WriteField(LoadStringRes(Str::EndDate));
    file.WriteField(LoadStringRes(Str::IntervalMonths));
    file.WriteField(LoadStringRes(Str::CostWithCurrency).arg(currency));
    WriteItemTextsTitle(file);
}

// Columns are type, due date, due mileage, repeat days, repeat mileage, title and category. The
// number columns are required for every type, so a reminder by date also needs a mileage that can
// be read.
int ReadReminderCsv(CFieldFile& file, CReminder& item) {
    if (const int line = LineResult(file.ReadLine()); line != kItemCsvRead)
        return line;
    QString text;
    file.ReadField(text);
    // Makes the type tolerant of blanks and letter case: " dm " is read as DM.
    text = text.trimmed().toUpper();
    // Only noted here, because the date column has to be read before an unknown type may skip the
    // line.
    bool unknownType = false;
    if (text == QLatin1String("D"))
        item.SetType(CReminder::kByDate);
    else if (text == QLatin1String("M"))
        item.SetType(CReminder::kByMileage);
    else if (text == QLatin1String("DM") || text == QLatin1String("MD"))
        item.SetType(CReminder::kByDateOrMileage);
    else
        unknownType = true;
    CDate date;
    const int r = file.ReadDate(date);
    // An empty due date ends the import before the type is judged, so an empty line ends it
    // here too, as it does in every other file of the program.
    if (unknownType)
        return r == CFieldFile::kEmptyDate ? kItemCsvEnd : kItemCsvBadField;
    if (r == CFieldFile::kEmptyDate)
        return kItemCsvEnd;
    // IsDateBased answers from the type set above. An unreadable date skips a D or DM line but not
    // an M line, as a reminder by mileage alone falls due without looking at its date.
    if (r == CFieldFile::kOk)
        item.SetDueDate(date);
    else if (item.IsDateBased())
        return kItemCsvBadDate;
    int32_t value = 0;
    uint32_t tenths = 0;
    // Mileage is whole units in the file and tenths in the item: 12345 becomes 123450.
    if (file.ReadInt(value) != CFieldFile::kOk || !TenthsFromUnits(value, tenths))
        return kItemCsvNoReminderMileage;
    item.SetDueOdometer(tenths);
    if (file.ReadInt(value) != CFieldFile::kOk)
        return kItemCsvBadField;
    item.SetRepeatDays(value);
    // Reports the general field code, not the mileage code, so the message for the due mileage
    // stays distinct from that for the repeat columns.
    if (file.ReadInt(value) != CFieldFile::kOk || !TenthsFromUnits(value, tenths))
        return kItemCsvBadField;
    item.SetRepeatMileage(tenths);
    return ReadItemTexts(file, item);
}

// The type letters must be ones ReadReminderCsv accepts; it also takes MD, which is not written
// here.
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
    // The division drops the tenths: 123456 is written as 12345 and comes back as 123450. Even the
    // largest 32-bit count gives 429496729, which fits the signed field.
    file.WriteInt(int32_t(item.DueOdometer() / 10));
    file.WriteInt(item.RepeatDays());
    file.WriteInt(int32_t(item.RepeatMileage() / 10));
    WriteItemTexts(file, item);
}

void WriteReminderCsvTitle(CFieldFile& file) {
    file.WriteField(LoadStringRes(Str::ReminderType));
    file.WriteField(LoadStringRes(Str::Date));
    file.WriteField(LoadStringRes(Str::Mileage));
    file.WriteField(LoadStringRes(Str::RepeatDays));
    file.WriteField(LoadStringRes(Str::RepeatMileage));
    WriteItemTextsTitle(file);
}

namespace {

// A path with another ending returns false before the error text is touched, so the caller finds
// it unchanged.
template <typename WriteFn> bool ExportItems(const QString& path, QString* error, WriteFn write) {
    if (!HasFileEnding(path, kCsvEnding))
        return false;
    CCsvFile file;
    if (file.OpenWrite(path) == CFieldFile::kOk) {
        write(file);
        // The write function returns nothing, so success is decided by the result of Close. A
        // failed open and a failed close both go on to the error text below.
        if (file.Close() == CFieldFile::kOk)
            return true;
    }
    if (error)
        *error = WriteFailureText(path, file.ErrorText());
    return false;
}

} // namespace

// The title line comes first, since an import treats the first line as the title.
bool ExportRecurringCosts(CCarStore& store, const QString& path, QString* error) {
    return ExportItems(path, error, [&store](CCsvFile& file) {
        WriteRecurringCostCsvTitle(file, store.Currency());
        for (int i = 0; i < store.RecurringCostCount(); ++i)
            WriteRecurringCostCsv(file, *store.RecurringCostAt(i));
    });
}

bool ExportReminders(CCarStore& store, const QString& path, QString* error) {
    return ExportItems(path, error, [&store](CCsvFile& file) {
        WriteReminderCsvTitle(file);
        for (int i = 0; i < store.ReminderCount(); ++i)
            WriteReminderCsv(file, *store.ReminderAt(i));
    });
}

bool ImportRecurringCosts(CCarStore& store, const QString& path, CPrompt& prompt) {
    return ImportItems<CRecurringCost>(store, path, prompt, false, ReadRecurringCostCsv,
                                       [&store](std::unique_ptr<CRecurringCost> item) {
                                           // Appends to the header directly, which leaves the
                                           // saving to the single SaveHeader at the end of
                                           // ImportItems.
                                           store.Header().AppendRecurringCost(std::move(item));
                                       });
}

bool ImportReminders(CCarStore& store, const QString& path, CPrompt& prompt) {
    return ImportItems<CReminder>(
        store, path, prompt, true, ReadReminderCsv,
        [&store](std::unique_ptr<CReminder> item) { store.Header().AppendReminder(std::move(item)); });
}
