/*
 * Hands a car's import or export to the Palm or the CSV code by the path's ending alone; the
 * file's content is not looked at here, and the chosen function's result goes back unchanged.
 */
#include "exchange/CarExchange.h"

#include "exchange/FilePath.h"
#include "exchange/LogCsvExchange.h"
#include "exchange/PalmCarExchange.h"

bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options,
                bool alwaysNewCar) {
    if (HasFileEnding(path, kPdbEnding))
        return ImportPalmCar(store, path, prompt, options);
    if (HasFileEnding(path, kCsvEnding))
        return ImportLogCsv(store, path, prompt, alwaysNewCar);
    return false;
}

bool ExportFile(CCarStore& store, const QString& path, QString* error) {
    if (HasFileEnding(path, kPdbEnding))
        return ExportPalmCar(store, path, error);
    if (HasFileEnding(path, kCsvEnding))
        return ExportLogCsv(store, path, error);
    // error is left unwritten here.
    return false;
}
