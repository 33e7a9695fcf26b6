#pragma once
// The units a car's log is kept in: distances in kilometres or miles, fuel in litres or
// gallons. Code that picks or converts units names them by this enum; UnitText is the one
// place that turns a unit into the short text the user reads.

#include <QString>

enum class Unit { Kilometres, Miles, Litres, Gallons };

constexpr Unit DistanceUnit(bool km) {
    return km ? Unit::Kilometres : Unit::Miles;
}
constexpr Unit VolumeUnit(bool litres) {
    return litres ? Unit::Litres : Unit::Gallons;
}

// "km", "mi", "l" or "gal" in the user's language.
QString UnitText(Unit unit);
