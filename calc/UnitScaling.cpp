#include "calc/UnitScaling.h"

#include "calc/FixedPoint.h"
#include "core/CarStore.h"

#include <climits>

namespace {

struct DefaultFactor {
    Unit oldUnit;
    Unit newUnit;
    uint32_t value;
    int digits;
    uint32_t imperialValue; // with imperial gallons
    int imperialDigits;
};

constexpr DefaultFactor kDefaults[] = {
    {Unit::Miles, Unit::Kilometres, 1609, 3, 1609, 3},
    {Unit::Kilometres, Unit::Miles, 62137, 5, 62137, 5},
    {Unit::Gallons, Unit::Litres, 3785, 3, 4546, 3},
    {Unit::Litres, Unit::Gallons, 2642, 4, 21997, 5},
};

// The value ParseTypedFixedDigits would build from the text, worked out in 64 bits so that an
// overflow shows. Same reading rules: thousands separators removed, integer part with
// blanks and sign, then up to ten fraction characters taken as digits.
struct WideDigits {
    int64_t value = 0;
    int digits = 0;
};

WideDigits ParseWide(const QString& text) {
    const LocaleNumberText pieces = SplitLocaleNumber(text);
    const bool negative = pieces.negative;
    const QString& fractionText = pieces.fraction;
    // Once past this bound the factor is unusable anyway; stopping keeps 64 bits from wrapping.
    constexpr int64_t kHuge = int64_t(1) << 50;
    WideDigits result;
    for (const QChar c : pieces.integerDigits) {
        if (result.value < kHuge)
            result.value = result.value * 10 + (c.unicode() - '0');
    }
    if (negative)
        result.value = -result.value;
    for (qsizetype i = 0; i < fractionText.size() && result.digits < 10; ++i) {
        if (result.value > kHuge || result.value < -kHuge)
            break;
        result.value = result.value * 10 + (fractionText.at(i).unicode() - '0');
        ++result.digits;
    }
    return result;
}

} // namespace

QString InitialScaleFactorText() {
    return FormatFixed(100, 2, -1);
}

QString DefaultScaleFactorText(Unit oldUnit, Unit newUnit, bool imperialGallons) {
    const ScaleFactor factor = DefaultScaleFactor(oldUnit, newUnit, imperialGallons);
    // In the user's own form: the same text goes back through the locale parser.
    return factor.valid ? FormatFixed(factor.value, factor.digits, -1) : QString();
}

ScaleFactor DefaultScaleFactor(Unit oldUnit, Unit newUnit, bool imperialGallons) {
    ScaleFactor factor;
    for (const DefaultFactor& d : kDefaults) {
        if (d.oldUnit == oldUnit && d.newUnit == newUnit) {
            factor.value = imperialGallons ? d.imperialValue : d.value;
            factor.digits = imperialGallons ? d.imperialDigits : d.digits;
            factor.valid = true;
        }
    }
    return factor;
}

bool IsScaleEnabled(const QString& factorText) {
    if (factorText.isEmpty() || ParseTypedFixed(factorText, 5) == 100000)
        return false;
    // A factor of 0 would wipe every value of the field, and a negative one has no meaning.
    return ParseScaleFactor(factorText).valid;
}

ScaleFactor ParseScaleFactor(const QString& factorText) {
    ScaleFactor factor;
    WideDigits wide = ParseWide(factorText);
    if (wide.value <= INT32_MAX && wide.value >= 0) {
        const ParsedDigits parsed = ParseTypedFixedDigits(factorText);
        wide.value = parsed.value;
        wide.digits = parsed.digits;
    } else {
        while (wide.value > INT32_MAX && wide.digits > 0) {
            wide.value = (wide.value + 5) / 10;
            --wide.digits;
            factor.rounded = true;
        }
        if (wide.value > INT32_MAX)
            return ScaleFactor();
    }
    if (wide.value <= 0)
        return ScaleFactor();
    factor.value = uint32_t(wide.value);
    factor.digits = wide.digits;
    factor.valid = true;
    return factor;
}

bool ApplyScaleFactor(CCarStore& store, ScaleField field, const QString& factorText) {
    const ScaleFactor factor = ParseScaleFactor(factorText);
    if (!factor.valid)
        return false;
    return store.Scale(field, factor.value, factor.digits);
}
