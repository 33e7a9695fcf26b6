#pragma once
// The import and export of a whole car as a database file of the Palm edition, run on the car
// store. Messages go through the caller's CPrompt.

#include <QString>

class CCarStore;
class COptions;
class CPrompt;

// Writes the current car (header with reminders, recurring costs, entries) as a Palm
// database; false when the file cannot be written or the car has more records than a Palm
// database can list.
bool ExportPalmCar(CCarStore& store, const QString& path);
// Creates a new car from a Palm database and makes it the current car; an open car without
// entries is replaced by it. A damaged file is refused with the message "Could not import
// file. The file format is invalid." and nothing changes; a file of fewer than 2 records
// gives false without a message. options may be null; otherwise its curcar names the new car.
bool ImportPalmCar(CCarStore& store, const QString& path, CPrompt& prompt, COptions* options);

// "GravelyntDB" and the car name, every character outside "!" to "~" and every colon and
// backslash replaced by "_", cut to 31 characters.
QString PalmDatabaseName(const QString& carName);
