#pragma once
// The program's texts by the numbers of its string resources. Every text, numbered or literal,
// goes through CText::tr (context "Gravelynth") so a translation file can replace it, and takes
// its arguments as %1, %2 ... through QString::arg: a translation may reorder them.

#include <QCoreApplication>
#include <QString>

// A literal text of the program: CText::tr("Save"), or CText::tr("%n entries", nullptr, n)
// where the text depends on a count, CText::tr("Could not write the file %1: %2.").arg(path,
// reason) with arguments (one .arg with all of them, so that an argument's own "%2" stays).
// lupdate files these under the context "Gravelynth"; a literal handed to Tr below would be
// translated at run time but never reach the catalogue.
class CText final {
    Q_DECLARE_TR_FUNCTIONS(Gravelynth)
};

// The text of string id, translated; "" for an unknown id.
QString LoadStringRes(int id);

// A text marked elsewhere with QT_TRANSLATE_NOOP("Gravelynth", ...) (a table of menu items,
// say), translated in the same context as the numbered ones. Literals go through CText::tr.
QString Tr(const char* text);

// Numbers of the strings the model and the dialogs use.
namespace Str {
inline constexpr int MyCar = 1;
inline constexpr int Litres = 2;
inline constexpr int Gallons = 3;
inline constexpr int Kilometres = 4;
inline constexpr int Miles = 5;
inline constexpr int New = 32776;          // menu texts: "&" marks the key ("&New")
inline constexpr int OdometerUpTo = 32778; // "... up to %1 for this date."
inline constexpr int AllCategories = 32783;
inline constexpr int Mileage = 32785;
inline constexpr int FuelWithUnit = 32786; // "Fuel (%1)"
inline constexpr int Date = 32789;
inline constexpr int CostWithCurrency = 32791; // "Cost (%1)"
inline constexpr int Unfiled = 32793;
inline constexpr int InvalidFormat = 32795;
inline constexpr int Show = 32819;
inline constexpr int RemoveRecord = 32825;
inline constexpr int Note = 32829;
inline constexpr int Category = 32830;
inline constexpr int Fuel = 32833;
inline constexpr int Maintenance = 32835;
inline constexpr int EditCategories = 32836;
inline constexpr int NoData = 32847;
inline constexpr int RemoveCarQuestion = 32849; // "All data for car %1 will be removed..."
inline constexpr int ProgramName = 32861;
inline constexpr int StartDate = 32868;
inline constexpr int EndDate = 32869;
inline constexpr int IntervalMonths = 32870;
inline constexpr int ReminderType = 32871;
inline constexpr int RepeatDays = 32872;
inline constexpr int RepeatMileage = 32873;
inline constexpr int CsvFilter = 32874;
inline constexpr int PalmFilter = 32875;
inline constexpr int RemoveRecurringCost = 32876;    // "...removed:\n%1"
inline constexpr int RemoveCategoryQuestion = 32877; // "...removed from all records:\n%1"
inline constexpr int RemoveReminder = 32878;         // "...removed:\n%1"
} // namespace Str
