#include "core/StringTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Kept in ascending order of id: looked up by binary search.
constexpr StringEntry kStrings[] = {
    {1, QT_TRANSLATE_NOOP("Gravelynth", "My Car")},
    {2, QT_TRANSLATE_NOOP("Gravelynth", "l")},
    {3, QT_TRANSLATE_NOOP("Gravelynth", "gal")},
    {4, QT_TRANSLATE_NOOP("Gravelynth", "km")},
    {5, QT_TRANSLATE_NOOP("Gravelynth", "mi")},
    {32833, QT_TRANSLATE_NOOP("Gravelynth", "Fuel")},
    {32835, QT_TRANSLATE_NOOP("Gravelynth", "Maintenance")},
    {32847, QT_TRANSLATE_NOOP("Gravelynth", "No data")},
    {32861, QT_TRANSLATE_NOOP("Gravelynth", "Gravelynth")},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }));

} // namespace

QString LoadStringRes(int id) {
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const StringEntry& e, int value) { return e.id < value; });
    if (it == std::end(kStrings) || it->id != id)
        return QString();
    return QCoreApplication::translate("Gravelynth", it->text);
}
