#pragma once
// The numbered texts that the import and export operations show or write (column titles,
// messages, the Palm category "Unfiled"), by their string numbers. They go through
// QCoreApplication::translate with the context of the program's string table, so a
// translation file replaces them together with the program's other texts.

#include <QString>

namespace ExchangeStr {
inline constexpr int Mileage = 32785;
inline constexpr int FuelWithUnit = 32786; // "Fuel (%s)"
inline constexpr int Date = 32789;
inline constexpr int CostWithCurrency = 32791; // "Cost (%s)"
inline constexpr int Unfiled = 32793;
inline constexpr int InvalidFormat = 32795;
inline constexpr int Note = 32829;
inline constexpr int Category = 32830;
inline constexpr int StartDate = 32868;
inline constexpr int EndDate = 32869;
inline constexpr int IntervalMonths = 32870;
inline constexpr int ReminderType = 32871;
inline constexpr int RepeatDays = 32872;
inline constexpr int RepeatMileage = 32873;
} // namespace ExchangeStr

// The text of string id, translated; "" for a number not listed here.
QString ExchangeString(int id);
