#pragma once
// The import and export of a whole car as a database file of the Palm edition, run on the car
// store. Messages go through the caller's CPrompt.

#include <QString>

class CCarStore;
class COptions;
class CPrompt;

// Writes the current car (header with reminders, recurring costs, entries) as a Palm
// database; false when the file cannot be written, the car has more records than a Palm
// database can list, or a value does not fit the file (a date outside 1904-2031, a cost of
// more than 28 bits): error names the first reminder, cost or entry that does not fit.
bool ExportPalmCar(CCarStore& store, const QString& path, QString* error = nullptr);
// Creates a new car from a Palm database and makes it the current car; an open car without
// entries is replaced by it. A damaged file is refused with the message "Could not import
// file. The file format is invalid.", a file that cannot be read with its reason, and nothing
// changes; a file of fewer than 2 records
// gives false without a message. options may be null; otherwise its curcar names the new car.
bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);

// "GravelyntDB" and the car name, every character outside "!" to "~" and every colon and
// backslash replaced by "_", cut to 31 characters.
QString PalmDatabaseName(const QString& carName);
