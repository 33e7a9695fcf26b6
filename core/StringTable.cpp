/*
 * Looks up the program's texts by number and hands them out translated. The table holds the
 * English source texts, marked but untranslated, because it is built at compile time, before a
 * translator can be installed. LoadStringRes finds the entry by binary search and passes its text
 * through CText::tr, so the language is decided at each call by the translators installed then. Tr
 * does the same for a marked text the caller already holds, without the table.
 */
#include "core/StringTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    int id;
    // The English text is also the key its translation is found by, so rewording it here loses the
    // translation until the catalogue follows.
    const char* text;
};

// Kept in ascending order of id: looked up by binary search.
constexpr StringEntry kStrings[] = {
    {1, QT_TRANSLATE_NOOP("Gravelynth", "My Car")},
    {2, QT_TRANSLATE_NOOP("Gravelynth", "l")},
    {3, QT_TRANSLATE_NOOP("Gravelynth", "gal")},
    {4, QT_TRANSLATE_NOOP("Gravelynth", "km")},
    {5, QT_TRANSLATE_NOOP("Gravelynth", "mi")},
    {32776, QT_TRANSLATE_NOOP("Gravelynth", "&New")},
    {32778, QT_TRANSLATE_NOOP("Gravelynth", "You can only enter an odometer value up to %1 for this date.")},
    {32783, QT_TRANSLATE_NOOP("Gravelynth", "&All Categories")},
    {32785, QT_TRANSLATE_NOOP("Gravelynth", "Mileage")},
    {32786, QT_TRANSLATE_NOOP("Gravelynth", "Fuel (%1)")},
    {32789, QT_TRANSLATE_NOOP("Gravelynth", "Date")},
    {32791, QT_TRANSLATE_NOOP("Gravelynth", "Cost (%1)")},
    {32793, QT_TRANSLATE_NOOP("Gravelynth", "Unfiled")},
    {32795, QT_TRANSLATE_NOOP("Gravelynth", "Could not import file. The file format is invalid.")},
    {32819, QT_TRANSLATE_NOOP("Gravelynth", "Show")},
    {32825, QT_TRANSLATE_NOOP("Gravelynth", "The currently selected record will be removed.")},
    {32829, QT_TRANSLATE_NOOP("Gravelynth", "Note")},
    {32830, QT_TRANSLATE_NOOP("Gravelynth", "Category")},
    {32833, QT_TRANSLATE_NOOP("Gravelynth", "Fuel")},
    {32835, QT_TRANSLATE_NOOP("Gravelynth", "Maintenance")},
    {32836, QT_TRANSLATE_NOOP("Gravelynth", "&Edit Categories...")},
    {32847, QT_TRANSLATE_NOOP("Gravelynth", "No data")},
    {32849, QT_TRANSLATE_NOOP("Gravelynth",
                              "All data for car %1 will be removed.\nThis operation cannot be undone.")},
    {32861, QT_TRANSLATE_NOOP("Gravelynth", "Gravelynth")},
    {32868, QT_TRANSLATE_NOOP("Gravelynth", "Start Date")},
    {32869, QT_TRANSLATE_NOOP("Gravelynth", "End Date")},
    {32870, QT_TRANSLATE_NOOP("Gravelynth", "Interval (months)")},
    {32871, QT_TRANSLATE_NOOP("Gravelynth", "Reminder Type (D=Day, M=Mileage)")},
    {32872, QT_TRANSLATE_NOOP("Gravelynth", "Repeat (days)")},
    {32873, QT_TRANSLATE_NOOP("Gravelynth", "Repeat (mileage)")},
    {32874, QT_TRANSLATE_NOOP("Gravelynth", "Comma Separated (*.csv)|*.csv|")},
    {32875, QT_TRANSLATE_NOOP("Gravelynth", "Gravelynth Palm (*.pdb)|*.pdb|")},
    {32876, QT_TRANSLATE_NOOP("Gravelynth", "The following recurring cost will be removed:\n%1")},
    {32877, QT_TRANSLATE_NOOP("Gravelynth", "The following category will be removed from all records:\n%1")},
    {32878, QT_TRANSLATE_NOOP("Gravelynth", "The folllowing reminder will be removed:\n%1")},
};

// The build fails when an entry is out of order, since the binary search could then miss ids that
// are present. Equal ids would pass, and the first of them would answer.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }));

} // namespace

QString LoadStringRes(int id) {
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const StringEntry& e, int value) { return e.id < value; });
    // The search stops at the first id not below the one asked for: 6 lands on 32776 and is turned
    // down by the comparison, while 40000 reaches the end, which must be tested before it is
    // dereferenced.
    if (it == std::end(kStrings) || it->id != id)
        return QString();
    return CText::tr(it->text);
}

QString Tr(const char* text) {
    return CText::tr(text);
}
