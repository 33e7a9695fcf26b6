/*
 * Maps a unit to its string number and returns that text translated.
 */
#include "core/Unit.h"

#include "core/StringTable.h"

QString UnitText(Unit unit) {
    switch (unit) {
    case Unit::Kilometres:
        return LoadStringRes(Str::Kilometres);
    case Unit::Miles:
        return LoadStringRes(Str::Miles);
    case Unit::Litres:
        return LoadStringRes(Str::Litres);
    // Shares the final return, which also serves a value outside the enum.
    case Unit::Gallons:
        break;
    }
    return LoadStringRes(Str::Gallons);
}
