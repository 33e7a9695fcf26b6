#pragma once
// The import and export of a car's data, run on the car store: log entries as CSV text and
// whole cars as Palm database files. The file ending (".csv" or ".pdb", letter case
// ignored) chooses the format. Questions and messages go through the caller's CPrompt;
// nothing here opens a window.

#include <QString>

class CCarStore;
class COptions;
class CPrompt;

// Palm import and export when the path ends in ".pdb", CSV when it ends in ".csv"; any other
// ending gives false without a message. options may be null; a Palm import sets its curcar.
bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);
bool ExportFile(CCarStore& store, const QString& path);

// Writes the current car's entries; false, without a message, when the file cannot be written.
bool ExportLogCsv(CCarStore& store, const QString& path);
// Reads entries into the current car, or, when it has entries and the user answers Yes, into
// a new car named after the file. Entries already present are skipped. True when the file
// was read to its end; false after Cancel (what was imported before stays) or when the file
// cannot be opened.
bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt);

// Writes the current car (header with reminders, recurring costs, entries) as a Palm
// database; false when the file cannot be written or the car has more records than a Palm
// database can list.
bool ExportPalmCar(CCarStore& store, const QString& path);
// Creates a new car from a Palm database and makes it the current car; an open car without
// entries is replaced by it. A damaged file is refused with the message "Could not import
// file. The file format is invalid." and nothing changes; a file of fewer than 2 records
// gives false without a message.
bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);

// "GravelyntDB" and the car name, every character outside "!" to "~" and every colon and
// backslash replaced by "_", cut to 31 characters.
QString PalmDatabaseName(const QString& carName);
// The file name without folder and without its extension (from the first full stop on,
// unless the name starts with it).
QString CarNameFromFilePath(const QString& path);
