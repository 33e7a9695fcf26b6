/*
 * Measures the contrast of two colours from their luminance and searches for a text colour that
 * reaches a wanted ratio. The search mixes the preferred colour towards black or white and
 * measures each candidate anew. The overload for one background passes it twice to the one for
 * two.
 */
#include "ui/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(double channel) {
    // The weighted sum in RelativeLuminance holds for linear light, so the sRGB curve is undone
    // for each channel first.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkColour(const QColor& colour) {
    return ContrastRatio(colour, Qt::white) > ContrastRatio(colour, Qt::black);
}

QColor ReadableTextColour(const QColor& preferred, const QColor& background, double minimum) {
    return ReadableTextColour(preferred, background, background, minimum);
}

QColor ReadableTextColour(const QColor& preferred, const QColor& background1, const QColor& background2,
                          double minimum) {
    // The lower ratio decides, so a colour passes only if it is readable on both backgrounds.
    auto worst = [&](const QColor& text) {
        return std::min(ContrastRatio(text, background1), ContrastRatio(text, background2));
    };
    if (worst(preferred) >= minimum)
        return preferred;
    const QColor end = worst(Qt::black) >= worst(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    // The loop tries fractions 0.05 to 0.95. The pure end colour comes after it, unmeasured
    // against the minimum, which one dark and one light background can put out of reach.
    constexpr int kSteps = 20;
    for (int step = 1; step < kSteps; ++step) {
        const QColor candidate = MixColours(preferred, end, double(step) / kSteps);
        if (worst(candidate) >= minimum)
            return candidate;
    }
    return end;
}

QColor MixColours(const QColor& from, const QColor& to, double fraction) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    // Rounds to the nearest step: halfway from 10 to 13 is 11.5 and becomes 12. Alpha is not
    // carried over.
    auto mix = [fraction](int x, int y) { return int(std::lround(x + (y - x) * fraction)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}
