#pragma once
// The log-entry line of the CSV file: seven fields (date, mileage, cost, fuel, refuel mark,
// note, category) and the title line above them. Free functions rather than members of
// CLogEntry, so the entry class stays free of file formats.

#include <QString>

class CCarHeader;
class CFieldFile;
class CLogEntry;

enum class LogCsvLine {
    End,       // no further line
    EmptyDate, // a line whose date field is empty: the import ends there
    Invalid,   // no existing date, a number that does not fit its field, or an over-long line
    Entry,     // the entry was read
    ReadError, // the file could not be read on: the import must not pass for complete
};

// Reads the next line into the entry, which is reset first.
LogCsvLine ReadLogEntryCsv(CFieldFile& file, CLogEntry& entry);
// Writes the entry's seven fields and ends the line.
void WriteLogEntryCsv(CFieldFile& file, const CLogEntry& entry);
// Writes the seven column titles in the car's units and currency and ends the line.
void WriteLogEntryCsvTitle(CFieldFile& file, const CCarHeader& header);
