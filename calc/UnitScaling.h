#pragma once
// The rules of rescaling a car's log after its currency, distance unit or fuel unit
// changed: the factor proposed for a pair of units, when the scale dialog lets the user
// scale, and how a typed factor reaches the car store's scaling operations. Free functions
// without state; the settings dialog and the scale dialog use them.

#include "core/CarStore.h"
#include "core/Unit.h"

#include <QString>
#include <cstdint>

// A typed factor: value with `digits` fraction digits (0 to 10), ready for MultiplyFixed.
struct ScaleFactor {
    uint32_t value = 0;
    int digits = 0;
    bool valid = false;   // false for an empty, zero or negative factor
    bool rounded = false; // trailing fraction digits were dropped so the value fits 31 bits
};

// The factor text the scale dialog starts with: 1 with two decimals, in the user's locale.
QString InitialScaleFactorText();

// The proposed factor for a change from oldUnit to newUnit, in the user's locale; "" when
// the pair has no default (the same unit, or a distance against a volume).
QString DefaultScaleFactorText(Unit oldUnit, Unit newUnit, bool imperialGallons);

// The proposed factor of a change from oldUnit to newUnit as a value and its digits; not
// valid when the pair has none. Importers convert a file's units with the same factors.
ScaleFactor DefaultScaleFactor(Unit oldUnit, Unit newUnit, bool imperialGallons);

// "Scale" is offered only for a factor that is typed and is not 1.
bool IsScaleEnabled(const QString& factorText);

// Reads the typed factor as ParseTypedFixedDigits does. A factor whose typed digits would not
// fit 31 bits loses trailing fraction digits (rounded) instead of wrapping; one whose
// integer part alone does not fit is not valid.
ScaleFactor ParseScaleFactor(const QString& factorText);

// Multiplies the chosen field of every entry of the open car by the typed factor. False
// (and nothing changed) for a factor that is not valid or when the store's scaling fails.
bool ApplyScaleFactor(CCarStore& store, ScaleField field, const QString& factorText);
