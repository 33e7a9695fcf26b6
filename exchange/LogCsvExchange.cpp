#include "exchange/LogCsvExchange.h"

#include "calc/CurrencyTable.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "core/Unit.h"
#include "exchange/CsvFile.h"
#include "exchange/CurrencyMatch.h"
#include "exchange/FailedImport.h"
#include "exchange/FieldFile.h"
#include "exchange/FileAccess.h"
#include "exchange/FilePath.h"
#include "exchange/LogCsvTitle.h"
#include "exchange/LogEntryCsv.h"
#include "exchange/UnitConversion.h"

#include <QFileInfo>
#include <optional>

namespace {

void ShowError(CPrompt& prompt, const QString& text) {
    prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The file's first line as fields.
QStringList FirstLineFields(CCsvFile& file) {
    QStringList fields;
    if (file.ReadLine() != CFieldFile::kOk)
        return fields;
    for (int i = 0; i < 16 && (i == 0 || !file.RestOfLine().isEmpty()); ++i) {
        QString field;
        file.ReadField(field);
        fields << field;
    }
    return fields;
}

// Whether the file is a log CSV file of ours: its title line, or an entry on one of its first
// two lines (a file without title). An empty file counts as ours: it adds nothing.
bool IsOwnLogCsv(const QString& path, const CLogCsvTitle& title) {
    if (title.IsTitle())
        return true;
    CCsvFile probe;
    if (probe.OpenRead(path) != CFieldFile::kOk)
        return true; // the import itself says why it cannot be read
    CLogEntry entry;
    const LogCsvLine first = ReadLogEntryCsv(probe, entry);
    if (first != LogCsvLine::Invalid)
        return true;
    const LogCsvLine second = ReadLogEntryCsv(probe, entry);
    return second == LogCsvLine::Entry;
}

// How the file's figures become the car's: distances and fuel by the unit factors, costs by
// the currency table. Nothing converted when the title names the car's own units.
struct TitleConversion {
    CUnitConversion units;
    QString currency; // "" when the costs are in the car's currency
    bool Any() const { return units.ConvertsAnything() || !currency.isEmpty(); }
};

TitleConversion ConversionFor(const CLogCsvTitle& title, CCarStore& store, bool imperialGallons) {
    TitleConversion conversion;
    const bool carKm = store.Header().IsKm();
    const bool carLitres = store.Header().IsLitres();
    const bool km = title.Km().value_or(carKm);
    const bool litres = title.Litres().value_or(carLitres);
    if (km != carKm || litres != carLitres)
        conversion.units =
            CUnitConversion(CUnitConversion::Combine(km, litres            ? ForeignVolume::Litres
                                                         : imperialGallons ? ForeignVolume::ImperialGallons
                                                                           : ForeignVolume::UsGallons),
                            carKm, carLitres, imperialGallons);
    if (!title.Currency().isEmpty() && !IsSameCurrency(title.Currency(), store.Currency()))
        conversion.currency = title.Currency();
    return conversion;
}

// The currency table's name for the file's currency; "" when the table lacks it.
QString TableCurrency(const CCurrencyTable* table, const QString& currency) {
    for (int i = 0; table && i < table->Count(); ++i)
        if (IsSameCurrency(table->GetAt(i).name, currency))
            return table->GetAt(i).name;
    return QString();
}

} // namespace

bool ExportLogCsv(CCarStore& store, const QString& path, QString* error) {
    CCsvFile file;
    if (file.OpenWrite(path) == CFieldFile::kOk) {
        // A character the code page cannot hold would be written as "?": then the whole file is
        // UTF-8 with a byte-order mark, which the import reads.
        bool fits = CCsvFile::FitsCodePage(store.Currency());
        CLogEntry entry;
        for (bool more = store.FirstEntry(entry); more && fits; more = store.NextEntry(entry))
            fits = CCsvFile::FitsCodePage(entry.Note()) && CCsvFile::FitsCodePage(entry.Category());
        if (!fits)
            file.WriteUtf8WithMark();
        WriteLogEntryCsvTitle(file, store.Header());
        for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry))
            WriteLogEntryCsv(file, entry);
        if (file.Close() == CFieldFile::kOk)
            return true;
    }
    SetError(error, WriteFailureText(path, file.ErrorText()));
    return false;
}

bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt, bool alwaysNewCar,
                  const CCurrencyTable* currencies, bool imperialGallons) {
    CCsvFile file;
    if (file.OpenRead(path) != CFieldFile::kOk) {
        ShowError(prompt, ReadFailureText(path, file.ErrorText()));
        return false;
    }
    std::optional<CLogCsvTitle> title;
    {
        CCsvFile probe;
        if (probe.OpenRead(path) == CFieldFile::kOk)
            title.emplace(FirstLineFields(probe));
        else
            title.emplace(QStringList());
    }
    // A file no reader knows must not pass for imported with every line "ignored".
    if (!IsOwnLogCsv(path, *title)) {
        ShowError(prompt, NoImportFormatText(path));
        return false;
    }
    CPrompt::Answer answer = alwaysNewCar ? CPrompt::Answer::Yes : CPrompt::Answer::No;
    if (!alwaysNewCar && store.HasEntries()) {
        answer = prompt.Ask(
            CText::tr("Do you want to create a new car for the data?\n(\"No\" will import for current car)"),
            CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        if (answer == CPrompt::Answer::Cancel)
            return false;
    }
    // One transaction for the whole file: a commit per entry would dominate the import.
    // What was imported before a Cancel is committed all the same.
    const QString previous = store.CurrentCarName();
    CStoreTransaction transaction(store.RecordStore());
    // Nothing of the file is kept, and a car made for it goes with it.
    const auto abandon = [&](const QString& message) {
        return AbandonImport(store, transaction, previous, prompt, message);
    };
    if (answer == CPrompt::Answer::Yes) {
        const QString name =
            store.FreeCarName(CarNameFromFilePath(path), CCarStore::CarNameClash::NumberUpToNine);
        if (name.isEmpty())
            return false; // the file's name and its nine numbered forms are taken
        if (!store.AddCar(name) || !store.OpenExistingCar(name))
            return FailImport(store, transaction, previous, prompt);
        // A car made for the file keeps its figures in the file's units and currency.
        CCarHeader& header = store.Header();
        const bool km = title->Km().value_or(header.IsKm());
        const bool litres = title->Litres().value_or(header.IsLitres());
        header.SetUnits(&km, &litres, nullptr);
        header.SetDisplayUnits(&km, &litres);
        if (!title->Currency().isEmpty())
            header.SetCurrency(title->Currency());
        if (!store.SaveHeader())
            return FailImport(store, transaction, previous, prompt);
    }
    // Figures in other units than the car's are converted, never mixed in silently.
    const TitleConversion conversion = ConversionFor(*title, store, imperialGallons);
    QString tableCurrency;
    if (conversion.Any()) {
        if (!conversion.currency.isEmpty()) {
            tableCurrency = TableCurrency(currencies, conversion.currency);
            if (tableCurrency.isEmpty())
                return abandon(
                    CText::tr("The costs of the file %1 are in \"%2\", which is not the currency of "
                              "the car \"%3\" (\"%4\") and is not in the currency table. Add \"%2\" "
                              "with its factor under Currencies and import again.")
                        .arg(QFileInfo(path).fileName(), conversion.currency, store.CurrentCarName(),
                             store.Currency()));
        }
        const CLogCsvTitle carTitle(
            {LoadStringRes(Str::Date),
             QStringLiteral("Mileage (%1)").arg(UnitText(DistanceUnit(store.Header().IsKm()))),
             QStringLiteral("Cost (%1)").arg(store.Currency()),
             QStringLiteral("Fuel (%1)").arg(UnitText(VolumeUnit(store.Header().IsLitres())))});
        if (prompt.Ask(
                CText::tr("The file %1 gives its figures in %2; the car \"%3\" keeps them in %4.\nThey "
                          "are converted into the car's units and currency.")
                    .arg(QFileInfo(path).fileName(), title->UnitsText(), store.CurrentCarName(),
                         carTitle.UnitsText()),
                CPrompt::Buttons::OkCancel, CPrompt::Icon::Question) == CPrompt::Answer::Cancel)
            return abandon(CText::tr("Nothing was imported."));
    }
    // False when a figure does not fit the car's units.
    const auto convert = [&](CLogEntry& e) {
        if (!conversion.Any())
            return true;
        const std::optional<uint32_t> odometer = conversion.units.Distance(e.Odometer());
        const std::optional<uint32_t> fuel = conversion.units.Volume(e.Fuel());
        bool clamped = false;
        const uint32_t cost =
            tableCurrency.isEmpty() ? e.Cost() : currencies->ToHome(e.Cost(), tableCurrency, &clamped);
        if (!odometer || !fuel || clamped)
            return false;
        e.SetOdometer(*odometer);
        e.SetFuel(*fuel);
        e.SetCost(cost);
        return true;
    };

    CLogEntry entry;
    LogCsvLine line = ReadLogEntryCsv(file, entry);
    if (line == LogCsvLine::Invalid) // the title line, or a first line that cannot be read
        line = ReadLogEntryCsv(file, entry);
    bool result = true;
    int stored = 0;
    for (; line == LogCsvLine::Entry || line == LogCsvLine::Invalid; line = ReadLogEntryCsv(file, entry)) {
        if (line == LogCsvLine::Invalid) {
            // Numbered as the file's lines, the title line included.
            const QString text = CText::tr("Invalid line %1 (ignored).").arg(file.LineNumber());
            if (prompt.Ask(text, CPrompt::Buttons::OkCancel, CPrompt::Icon::Error) ==
                CPrompt::Answer::Cancel) {
                result = false;
                break;
            }
        } else if (!convert(entry)) {
            return abandon(
                CText::tr("Line %1: the figures are too large in the units of the car; nothing was "
                          "imported.")
                    .arg(file.LineNumber()));
        } else if (!store.FindDuplicate(entry)) {
            if (!store.SaveEntry(entry))
                return FailImport(store, transaction, previous, prompt);
            ++stored;
        }
    }
    // Part of a file is no import: after a read error nothing of it is kept.
    if (line == LogCsvLine::ReadError)
        return abandon(ReadFailureText(path, file.ErrorText()));
    if (line == LogCsvLine::EmptyDate) {
        const int endLine = file.LineNumber();
        const bool dataFollows = DataFollows(file, 7);
        if (!file.ErrorText().isEmpty())
            return abandon(ReadFailureText(path, file.ErrorText()));
        if (dataFollows)
            prompt.Ask(
                CText::tr(
                    "Line %1 has no date: the import ended there, and the lines after it were not read.")
                    .arg(endLine),
                CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    }
    if (result && !store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);
    if (!CommitImport(store, transaction, previous, prompt))
        return false;
    if (!result)
        prompt.Ask(
            CText::tr("The import was cancelled at line %1; the %n entries read before it were stored.",
                      nullptr, int(stored))
                .arg(file.LineNumber()),
            CPrompt::Buttons::Ok, CPrompt::Icon::Information);
    return result;
}
