/*
 * Converts between one line of CSV text and one log entry, and writes the column titles. The
 * reader and the writer walk the same seven fields in the same order with the same decimal counts,
 * so a change to one needs the matching change in the other. Nothing is kept between calls: the
 * position lives in the file object, and the caller loops until the result says to stop.
 */
#include "exchange/LogEntryCsv.h"

#include "core/CarHeader.h"
#include "core/LogEntry.h"
#include "core/StringTable.h"
#include "core/Unit.h"
#include "exchange/FieldFile.h"

namespace {

QString WithArgument(int id, const QString& argument) {
    return LoadStringRes(id).arg(argument);
}

} // namespace

// The entry is complete only when Entry is returned; an Invalid line can leave it with just its
// date set.
LogCsvLine ReadLogEntryCsv(CFieldFile& file, CLogEntry& entry) {
    entry.Reset();
    switch (file.ReadLine()) {
    case CFieldFile::kOk:
        break;
    // Invalid rather than End, so the caller can skip this line and go on.
    case CFieldFile::kLineTooLong:
        return LogCsvLine::Invalid;
    case CFieldFile::kReadError:
        return LogCsvLine::ReadError;
    default:
        return LogCsvLine::End;
    }
    CDate date;
    const int dateResult = file.ReadDate(date);
    // Tested before the general failure because it ends the import, whereas a bad date costs only
    // this line.
    if (dateResult == CFieldFile::kEmptyDate)
        return LogCsvLine::EmptyDate;
    if (dateResult != CFieldFile::kOk)
        return LogCsvLine::Invalid;
    entry.SetDate(date);

    // A number that does not fit its field would be stored as another number.
    uint32_t odometer = 0;
    uint32_t cost = 0;
    bool credit = false;
    uint32_t fuel = 0;
    // All three are read into locals first, so a bad fuel figure leaves no odometer or cost behind
    // in the entry.
    if (file.ReadFixed(odometer, 1) != CFieldFile::kOk || file.ReadAmount(cost, credit) != CFieldFile::kOk ||
        file.ReadFixed(fuel, 3) != CFieldFile::kOk)
        return LogCsvLine::Invalid;
    entry.SetOdometer(odometer);
    entry.SetCost(cost);
    entry.SetCredit(credit);
    entry.SetFuel(fuel);

    QString text;
    file.ReadField(text);
    text = text.trimmed();
    // Any other mark, such as "x", sets neither flag and does not make the line Invalid.
    if (text.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0)
        entry.SetPartialRefuel();
    else if (text.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0)
        entry.SetMissingRefuel();

    // The writer drops the carriage returns of a note's CR LF line breaks; putting them back
    // lets an exported entry be recognised as a duplicate when the file comes back.
    file.ReadField(text);
    if (text.contains(QLatin1Char('\n'))) {
        // Existing pairs are reduced first, or "\r\n" would become "\r\r\n": "a\r\nb\nc" turns
        // into "a\nb\nc", then "a\r\nb\r\nc".
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    entry.SetNote(text);
    file.ReadField(text);
    entry.SetCategory(text);
    return LogCsvLine::Entry;
}

void WriteLogEntryCsv(CFieldFile& file, const CLogEntry& entry) {
    file.WriteDate(entry.Date());
    file.WriteFixed(entry.Odometer(), 1, 1);
    file.WriteAmount(entry.Cost(), entry.IsCredit());
    file.WriteFixed(entry.Fuel(), 3, -1);
    // Partial wins if both flags are set. The letters are not translated, so the file reads back
    // in any language.
    file.WriteField(entry.IsPartialRefuel()   ? QStringLiteral("p")
                    : entry.IsMissingRefuel() ? QStringLiteral("m")
                                              : QString());
    file.WriteField(entry.Note());
    file.WriteField(entry.Category());
    file.EndLine();
}

// CLogCsvTitle finds units and currency by column position and in the last parentheses, so both
// must stay as they are here.
void WriteLogEntryCsvTitle(CFieldFile& file, const CCarHeader& header) {
    file.WriteField(LoadStringRes(Str::Date));
    file.WriteField(LoadStringRes(Str::Mileage) + QLatin1String(" (") +
                    UnitText(DistanceUnit(header.IsKm())) + QLatin1Char(')'));
    file.WriteField(WithArgument(Str::CostWithCurrency, header.Currency()));
    file.WriteField(WithArgument(Str::FuelWithUnit, UnitText(VolumeUnit(header.IsLitres()))));
    file.WriteField(CText::tr("Partial/Missing Refuel"));
    file.WriteField(LoadStringRes(Str::Note));
    file.WriteField(LoadStringRes(Str::Category));
    file.EndLine();
}
