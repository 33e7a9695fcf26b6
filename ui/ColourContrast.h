#pragma once
// Contrast of text against its background as the accessibility guidelines (WCAG 2) measure
// it, and the choice of a readable text colour. Every colour the program picks for itself
// (striped rows, chart read-outs, highlighted labels) goes through these, so a dark desktop
// theme cannot leave black text on a dark ground.

#include <QColor>

// The ratio that body text must reach against its background (WCAG 2, level AA).
inline constexpr double kMinimumTextContrast = 4.5;

// Relative luminance of a colour in sRGB, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white; symmetric.
double ContrastRatio(const QColor& a, const QColor& b);
// True when white text reads better on it than black text.
bool IsDarkColour(const QColor& colour);
// preferred when it reaches the minimum against every background given; otherwise preferred
// moved towards black or white (whichever stands out more from the backgrounds) just far
// enough to reach it, so a theme's tint survives. Against a single colour black or white
// always reaches 4.58.
QColor ReadableTextColour(const QColor& preferred, const QColor& background,
                          double minimum = kMinimumTextContrast);
QColor ReadableTextColour(const QColor& preferred, const QColor& background1, const QColor& background2,
                          double minimum = kMinimumTextContrast);
// The colour a fraction of the way from one colour to another (0: from, 1: to).
QColor MixColours(const QColor& from, const QColor& to, double fraction);
