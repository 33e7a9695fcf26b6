#include "exchange/foreign/CarExchange.h"

#include "core/CarStore.h"
#include "core/Options.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/FilePath.h"
#include "exchange/foreign/ForeignFile.h"
#include "exchange/foreign/ForeignImport.h"
#include "exchange/LogCsvExchange.h"
#include "exchange/PalmCarExchange.h"

bool IsForeignFile(const QString& path) {
    if (HasFileEnding(path, kZipEnding))
        return true;
    if (HasFileEnding(path, kPdbEnding))
        return false;
    // Told by the content, whatever the name: a Fuelio backup saved without its ".zip".
    return CForeignFile::RecogniseFile(path) != ForeignFormat::Unknown;
}

bool ImportForeignFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options) {
    ForeignImportSettings settings;
    if (options) {
        settings.imperialGallons = options->impgal != 0;
        settings.currencies = options->CurrencyTable();
    }
    CForeignImport import(store, prompt, settings);
    if (import.Import(path) != ForeignImportResult::Imported)
        return false;
    if (options)
        options->curcar = store.CurrentCarName();
    prompt.Ask(import.ReportText(), CPrompt::Buttons::Ok, CPrompt::Icon::Information);
    return true;
}

bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options,
                bool alwaysNewCar) {
    if (HasFileEnding(path, kPdbEnding))
        return ImportPalmCar(store, path, prompt, options);
    // Other programs' exports are told from the program's own CSV files by their content.
    if (IsForeignFile(path))
        return ImportForeignFile(store, path, prompt, options);
    if (HasFileEnding(path, kCsvEnding))
        return ImportLogCsv(store, path, prompt, alwaysNewCar, options ? options->CurrencyTable() : nullptr,
                            options && options->impgal != 0);
    // The window offers every file: one of no format read must say so rather than do nothing.
    prompt.Ask(NoImportFormatText(path), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return false;
}

bool ExportFile(CCarStore& store, const QString& path, QString* error) {
    if (HasFileEnding(path, kPdbEnding))
        return ExportPalmCar(store, path, error);
    if (HasFileEnding(path, kCsvEnding))
        return ExportLogCsv(store, path, error);
    return false;
}
