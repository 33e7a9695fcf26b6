#include "exchange/CarExchange.h"

#include "exchange/FilePath.h"
#include "exchange/LogCsvExchange.h"
#include "exchange/PalmCarExchange.h"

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
