#pragma once
// CUnitConversion: how odometer readings and fuel amounts of a file in one set of units
// become those of a car in another, with the factors the program proposes when a car's unit
// is changed (mi/km 1.609 and 0.62137; gal/l 3.785 and 0.2642, imperial 4.546 and 0.21997).
// US and imperial gallons convert through litres. A value, made per car imported into.

#include "core/Unit.h"

#include <cstdint>
#include <optional>
#include <vector>

// Distance and volume units of a file; Unknown where the file does not say them.
enum class ForeignUnits {
    Unknown,
    KmLitres,
    MilesUsGallons,
    MilesImperialGallons,
    MilesLitres,
    KmUsGallons,
    KmImperialGallons
};

// The volume part of the units.
enum class ForeignVolume { Litres, UsGallons, ImperialGallons };

class CUnitConversion final {
public:
    // Converts nothing.
    CUnitConversion() = default;
    // carImperial: the car's gallons are imperial ones (the user's option).
    CUnitConversion(ForeignUnits file, bool carKm, bool carLitres, bool carImperial);

    // The converted value; nothing when it does not fit 32 bits.
    std::optional<uint32_t> Distance(uint32_t tenths) const { return Apply(m_distance, tenths); }
    std::optional<uint32_t> Volume(uint32_t thousandths) const { return Apply(m_volume, thousandths); }
    bool ConvertsAnything() const { return !m_distance.empty() || !m_volume.empty(); }

    // The units of a car that takes a file's units as they are.
    static bool IsKm(ForeignUnits units);
    static bool IsLitres(ForeignUnits units) { return Volume(units) == ForeignVolume::Litres; }
    // The parts of units (known ones: Unknown reads as miles and litres), and the units made of them.
    static ForeignVolume Volume(ForeignUnits units);
    static ForeignUnits Combine(bool km, ForeignVolume volume);

private:
    struct Step {
        uint32_t value;
        int digits;
    };
    static std::optional<uint32_t> Apply(const std::vector<Step>& steps, uint32_t value);
    void AddVolumeStep(Unit from, Unit to, bool imperial);

    std::vector<Step> m_distance;
    std::vector<Step> m_volume;
};
