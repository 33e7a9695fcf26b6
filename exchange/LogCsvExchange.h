#pragma once
// The import and export of a car's log entries as CSV text, run on the car store. Questions and
// messages go through the caller's CPrompt.

#include <QString>

class CCarStore;
class CCurrencyTable;
class CPrompt;

// Writes the current car's entries; false, without a message, when the file cannot be written
// (error says why). An older file of that name stays as it was.
bool ExportLogCsv(CCarStore& store, const QString& path, QString* error = nullptr);
// Reads entries into the current car, or, when it has entries and the user answers Yes (or
// alwaysNewCar is set), into a new car named after the file. Entries already present are
// skipped. True when the file was read to its end or to a line without a date (told when data
// followed it); false after Cancel (what was imported before stays, and a message says how
// much that was), and, with a message naming the reason, when the file cannot be opened or
// read to its end, or the store cannot take the data: then nothing of the file is stored.
// A file that is none of ours (neither our title line nor an entry on its first lines) is
// refused with a message naming the formats tried. When the title names units or a currency
// other than the car's, the figures are converted (the currency through `currencies`, may be
// null) after an OK/Cancel question; Cancel, or a currency the table lacks, imports nothing.
// A car made for the file takes the title's units and currency. imperialGallons: the gallons
// of file and car are imperial ones.
bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt, bool alwaysNewCar = false,
                  const CCurrencyTable* currencies = nullptr, bool imperialGallons = false);
