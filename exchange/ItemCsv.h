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

// Result codes of reading one item line: 0 the item was read, -1 the end of the import,
// any other value a line that is skipped.
inline constexpr int kItemCsvRead = 0;
inline constexpr int kItemCsvEnd = -1;
inline constexpr int kItemCsvNoReminderMileage = 103;
inline constexpr int kItemCsvNoAmount = 104;
inline constexpr int kItemCsvBadDate = 105;
inline constexpr int kItemCsvBadField = 106;

// Reads the next line into the item. A skipped line may leave values in the item; a line
// read with 0 sets every field. An interval below 1 is refused (106): no due date could
// ever be booked from it.
int ReadRecurringCostCsv(CFieldFile& file, CRecurringCost& item);
void WriteRecurringCostCsv(CFieldFile& file, const CRecurringCost& item);
void WriteRecurringCostCsvTitle(CFieldFile& file, const QString& currency);
int ReadReminderCsv(CFieldFile& file, CReminder& item);
void WriteReminderCsv(CFieldFile& file, const CReminder& item);
void WriteReminderCsvTitle(CFieldFile& file);

// False, without a message, for a path not ending in ".csv" or a file that cannot be written.
bool ExportRecurringCosts(CCarStore& store, const QString& path);
bool ExportReminders(CCarStore& store, const QString& path);
// False for a path not ending in ".csv", and, after the message "Could not import file. The
// file format is invalid.", for a file that cannot be opened. The header is saved in every case.
bool ImportRecurringCosts(CCarStore& store, const QString& path, CPrompt& prompt);
bool ImportReminders(CCarStore& store, const QString& path, CPrompt& prompt);
