#pragma once
// The import and export of a car's data by file: the file ending (".csv" or ".pdb", letter case
// ignored) chooses between the log's CSV text (LogCsvExchange.h) and the Palm database of a
// whole car (PalmCarExchange.h). Questions and messages go through the caller's CPrompt;
// nothing here opens a window.

#include <QString>

class CCarStore;
class COptions;
class CPrompt;

// Palm import and export when the path ends in ".pdb", CSV when it ends in ".csv"; any other
// ending gives false without a message. options may be null; a Palm import sets its curcar.
// alwaysNewCar: a CSV file goes into a new car without the question, even beside an empty car.
bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options,
                bool alwaysNewCar = false);
// error, when given, says why an export failed.
bool ExportFile(CCarStore& store, const QString& path, QString* error = nullptr);
