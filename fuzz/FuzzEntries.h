#pragma once
// The entry points of the fuzz targets: one function per kind of outside input, each taking
// any bytes at all. The libFuzzer targets call them, and the test suite replays every file
// of the committed corpus through the same functions under the sanitizers. A crash, a hang
// or a sanitizer report is the finding; the functions check no results of their own.
//
// Where a target can take an input several ways (a locale, a format), the input's last byte
// picks one, as its value modulo the number of ways, and the bytes before it are the file; an
// empty input takes the first way. The corpus files end in that byte: a digit, "0" for the
// first way ("0" + n picks way n while there are at most twelve).

#include <cstddef>
#include <cstdint>

// The bytes as a log-entry CSV file, imported into an empty car and again into a car that
// holds entries; the car is then exported. Ways: English (US) or German locale, the export
// as CSV ("0", "1") or as a Palm file ("2", "3").
void FuzzLogCsvImport(const uint8_t* data, size_t size);
// The bytes as a recurring-cost file and as a reminder file, each imported; the car is then
// exported. Ways: English (US) or German locale, the export as the two CSV files ("0", "1")
// or as a Palm file ("2", "3").
void FuzzItemCsvImport(const uint8_t* data, size_t size);
// The bytes as a Palm database file, imported as a car whose summary, charts and reminders
// are then computed and which is exported again.
void FuzzPalmImport(const uint8_t* data, size_t size);
// The bytes as each stored and packed form: the header's reminder and recurring-cost list
// blobs, the packed car header, a packed entry and a packed recurring cost.
void FuzzBlobs(const uint8_t* data, size_t size);
// The bytes as the program's private clipboard format, pasted into a car.
void FuzzClipboardBytes(const uint8_t* data, size_t size);
// The bytes as an export of another program, imported into a fresh store. Ways, in the English
// (US) locale and then the same six in the German: recognised by content, read as Fuelly,
// Fuelio, LubeLogger, Spritmonitor, and the import of a ".zip" file.
void FuzzForeignImport(const uint8_t* data, size_t size);
// The bytes as a backup file, unpacked for a restore: a file that passes the checksum (or, with
// its checksum row taken out, the decode check of a backup of an earlier version) must open as
// a store whose every car reads. And the same bytes as a lock file nobody holds, which is stale
// whatever it holds: taking the lock must succeed without reading it. No way byte: every input
// takes both.
void FuzzBackupFile(const uint8_t* data, size_t size);
