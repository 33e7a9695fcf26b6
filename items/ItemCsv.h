#pragma once
// The CSV files of a car's recurring costs and reminders: the line of each item kind, its
// title line, and the store operations that export a list or append a file's items to it.
// Free functions rather than members of the item classes, so those stay free of file
// formats. Import appends only: existing items stay and equal items are not detected.

#include <QString>

class CCarStore;
class CFieldFile;
class CPrompt;
class CRecurringCost;
class CReminder;

// Result codes of reading one item line: 0 the item was read, -1 the end of the import
// (no further line, or an empty date), -2 a read error that aborts the import, any
// positive value a line that is skipped.
inline constexpr int kItemCsvRead = 0;
inline constexpr int kItemCsvEnd = -1;
inline constexpr int kItemCsvReadError = -2;
inline constexpr int kItemCsvNoReminderMileage = 103; // the mileage does not fit the field
inline constexpr int kItemCsvNoAmount = 104;          // the amount does not fit the field
inline constexpr int kItemCsvBadDate = 105;
inline constexpr int kItemCsvBadField = 106;
inline constexpr int kItemCsvLineTooLong = 107;

// Reads the next line into the item. A skipped line may leave values in the item; a line
// read with 0 sets every field. An interval below 1 is refused (106): no due date could
// ever be booked from it. A number that does not fit its field skips the line.
int ReadRecurringCostCsv(CFieldFile& file, CRecurringCost& item);
void WriteRecurringCostCsv(CFieldFile& file, const CRecurringCost& item);
void WriteRecurringCostCsvTitle(CFieldFile& file, const QString& currency);
int ReadReminderCsv(CFieldFile& file, CReminder& item);
void WriteReminderCsv(CFieldFile& file, const CReminder& item);
void WriteReminderCsvTitle(CFieldFile& file);

// False, without a message, for a path not ending in ".csv" or a file that cannot be written;
// then error (when given) says why, a full disk included, and an older file stays as it was.
bool ExportRecurringCosts(CCarStore& store, const QString& path, QString* error = nullptr);
bool ExportReminders(CCarStore& store, const QString& path, QString* error = nullptr);
// False for a path not ending in ".csv", and, after a message naming the reason, for a file
// that cannot be opened or read to its end; then no item is added. Skipped lines, and an
// empty date that ends the import before the file's end, are told in one message afterwards.
// The header is saved in every case.
bool ImportRecurringCosts(CCarStore& store, const QString& path, CPrompt& prompt);
bool ImportReminders(CCarStore& store, const QString& path, CPrompt& prompt);
