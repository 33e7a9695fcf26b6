#pragma once
// The import and export of a car's log entries as CSV text, run on the car store. Questions and
// messages go through the caller's CPrompt.

#include <QString>

class CCarStore;
class CPrompt;

// Writes the current car's entries; false, without a message, when the file cannot be written.
bool ExportLogCsv(CCarStore& store, const QString& path);
// Reads entries into the current car, or, when it has entries and the user answers Yes, into
// a new car named after the file. Entries already present are skipped. True when the file
// was read to its end; false after Cancel (what was imported before stays) or when the file
// cannot be opened.
bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt);
