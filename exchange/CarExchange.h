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
// alwaysNewCar: a CSV file goes into a new car without the question, even beside an empty car.
bool ImportFile(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options,
                bool alwaysNewCar = false);
// error, when given, says why an export failed.
bool ExportFile(CCarStore& store, const QString& path, QString* error = nullptr);

// Writes the current car's entries; false, without a message, when the file cannot be written
// (error says why). An older file of that name stays as it was.
bool ExportLogCsv(CCarStore& store, const QString& path, QString* error = nullptr);
// Reads entries into the current car, or, when it has entries and the user answers Yes (or
// alwaysNewCar is set), into a new car named after the file. Entries already present are
// skipped. True when the file was read to its end or to a line without a date (told when data
// followed it); false after Cancel (what was imported before stays, and a message says how
// much that was), and, with a message naming the reason, when the file cannot be opened or
// read to its end, or the store cannot take the data: then nothing of the file is stored.
bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt, bool alwaysNewCar = false);

// Writes the current car (header with reminders, recurring costs, entries) as a Palm
// database; false when the file cannot be written, the car has more records than a Palm
// database can list, or a value does not fit the file (a date outside 1904-2031, a cost of
// more than 28 bits): error names the first reminder, cost or entry that does not fit.
bool ExportPalmCar(CCarStore& store, const QString& path, QString* error = nullptr);
// Creates a new car from a Palm database and makes it the current car; an open car without
// entries is replaced by it. A damaged file is refused with the message "Could not import
// file. The file format is invalid.", a file that cannot be read with its reason, and nothing
// changes; a file of fewer than 2 records gives false without a message.
bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);

// "GravelyntDB" and the car name, every character outside "!" to "~" and every colon and
// backslash replaced by "_", cut to 31 characters.
QString PalmDatabaseName(const QString& carName);
// The file name without folder and without its extension (from the first full stop on,
// unless the name starts with it).
QString CarNameFromFilePath(const QString& path);
