/*
 * Builds, once per pair of file and car, the list of factors that distances and volumes must pass
 * through, and applies it to fixed-point integers. The constructor fills the two lists; an empty
 * list means the units agree, and Apply then returns the value unchanged.
 */
#include "exchange/UnitConversion.h"

#include "calc/FixedPoint.h"
#include "calc/UnitScaling.h"

#include <limits>

CUnitConversion::CUnitConversion(ForeignUnits file, bool carKm, bool carLitres, bool carImperial) {
    const bool fileKm = IsKm(file);
    const bool fileLitres = IsLitres(file);
    const bool fileImperial = Volume(file) == ForeignVolume::ImperialGallons;
    if (fileKm != carKm) {
        const ScaleFactor f = DefaultScaleFactor(DistanceUnit(fileKm), DistanceUnit(carKm), false);
        m_distance.push_back({f.value, f.digits});
    }
    if (fileLitres && !carLitres) {
        AddVolumeStep(Unit::Litres, Unit::Gallons, carImperial);
    } else if (!fileLitres && carLitres) {
        AddVolumeStep(Unit::Gallons, Unit::Litres, fileImperial);
    } else if (!fileLitres && !carLitres && fileImperial != carImperial) {
        // From US to imperial gallons takes two steps, the first with the file's kind of gallon
        // and the second with the car's: 10000 thousandths become 37850 of a litre, then about
        // 8326.
        AddVolumeStep(Unit::Gallons, Unit::Litres, fileImperial);
        AddVolumeStep(Unit::Litres, Unit::Gallons, carImperial);
    }
}

bool CUnitConversion::IsKm(ForeignUnits units) {
    return units == ForeignUnits::KmLitres || units == ForeignUnits::KmUsGallons ||
           units == ForeignUnits::KmImperialGallons;
}

// The cases name each unit instead of using a default, so a compiler that checks switches can
// point out a newly added one.
ForeignVolume CUnitConversion::Volume(ForeignUnits units) {
    switch (units) {
    case ForeignUnits::MilesUsGallons:
    case ForeignUnits::KmUsGallons:
        return ForeignVolume::UsGallons;
    case ForeignUnits::MilesImperialGallons:
    case ForeignUnits::KmImperialGallons:
        return ForeignVolume::ImperialGallons;
    case ForeignUnits::Unknown:
    case ForeignUnits::KmLitres:
    case ForeignUnits::MilesLitres:
        break;
    }
    return ForeignVolume::Litres;
}

ForeignUnits CUnitConversion::Combine(bool km, ForeignVolume volume) {
    switch (volume) {
    case ForeignVolume::UsGallons:
        return km ? ForeignUnits::KmUsGallons : ForeignUnits::MilesUsGallons;
    case ForeignVolume::ImperialGallons:
        return km ? ForeignUnits::KmImperialGallons : ForeignUnits::MilesImperialGallons;
    case ForeignVolume::Litres:
        break;
    }
    return km ? ForeignUnits::KmLitres : ForeignUnits::MilesLitres;
}

void CUnitConversion::AddVolumeStep(Unit from, Unit to, bool imperial) {
    const ScaleFactor f = DefaultScaleFactor(from, to, imperial);
    m_volume.push_back({f.value, f.digits});
}

// A step multiplies by value and divides by ten to the power of digits: 10000 with 3785 and 3
// gives 37850.
std::optional<uint32_t> CUnitConversion::Apply(const std::vector<Step>& steps, uint32_t value) {
    for (const Step& step : steps) {
        // The 64-bit product of two 32-bit numbers cannot overflow. This estimate rounds down, so
        // the comparison also rejects the maximum itself, leaving room for a result rounded up by
        // one.
        uint64_t bound = uint64_t(value) * step.value;
        for (int i = 0; i < step.digits; ++i)
            bound /= 10;
        if (bound >= std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        value = MultiplyFixed(value, step.value, step.digits);
    }
    return value;
}
