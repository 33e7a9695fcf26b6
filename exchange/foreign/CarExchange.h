#pragma once
// The import and export of a car's data by file: the file ending (".csv" or ".pdb", letter case
// ignored) chooses between the log's CSV text (LogCsvExchange.h) and the Palm database of a
// whole car (PalmCarExchange.h). Questions and messages go through the caller's CPrompt;
// nothing here opens a window.

#include <QString>

class CCarStore;
class COptions;
class CPrompt;

// Palm import and export when the path ends in ".pdb", CSV when it ends in ".csv"; a ".zip"
// file, or a ".csv" file whose content is another program's export, goes to the import of
// those (ImportForeignFile), as does a file of any name whose content is one; any other file is
// refused with a message naming the formats tried. options may be
// null; a Palm import and another program's export set its curcar.
// alwaysNewCar: a CSV file goes into a new car without the question, even beside an empty car.
bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options,
                bool alwaysNewCar = false);
// Whether the import of other programs' exports takes the file: a zip archive, or a CSV file
// of Fuelly, Fuelio, LubeLogger or Spritmonitor.
bool IsForeignFile(const QString& path);
// Imports another program's export, asking for what the file does not say, and shows the
// report of what was added. The user's gallons and currencies come from options (may be null).
bool ImportForeignFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);
// error, when given, says why an export failed.
bool ExportFile(CCarStore& store, const QString& path, QString* error = nullptr);
