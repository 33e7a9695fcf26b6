#pragma once
// Fixed-point arithmetic and the texts of numbers: every quantity is an unsigned 32-bit
// integer with a fixed count of implied decimals (odometer 1, fuel 3, cost 2, price 3, ...).
// All arithmetic is integer arithmetic; a computed 0 means "no value".

#include <QString>
#include <cstdint>

// value / divisor with the result in resultDecimals, each dropped digit rounded half up
// on its own. 0 when value or divisor is 0.
uint32_t DivideFixed(uint32_t value, int valueDecimals, uint32_t divisor, int divisorDecimals,
                     int resultDecimals);
// a * b with droppedDigits decimal digits removed, each rounded on its own; the low 32 bits.
uint32_t MultiplyFixed(uint32_t a, uint32_t b, int droppedDigits);

// DivideFixed for sums that may need more than 32 bits: the same steps and the same results
// within 32 bits, the whole quotient beyond (saturated at the largest value, never wrapped).
uint64_t DivideFixedWide(uint64_t value, int valueDecimals, uint64_t divisor, int divisorDecimals,
                         int resultDecimals);
// MultiplyFixed with the whole product: every dropped digit rounded on its own, nothing cut.
uint64_t MultiplyFixedWide(uint32_t a, uint32_t b, int droppedDigits);

// Locale text of value / 10^decimals with shownDigits after the separator (-1: decimals),
// grouped by thousands, rounded half up. Sums beyond 32 bits are printed whole.
QString FormatFixed(uint64_t value, int decimals, int shownDigits);
// "-" followed by FormatFixed of the magnitude.
QString FormatNegativeFixed(uint64_t value, int decimals, int shownDigits);

// What the user typed into a field, read leniently and never refused: the number at the
// start of the text as SplitLocaleNumber cuts it (the locale's separators), whatever follows
// it ignored, text that is no number 0. Extra fraction digits are truncated, a leading "-"
// negates the fraction too ("-1.5" is -15 with one decimal), digits beyond 32 bits wrap
// around. Callers check the text first where that matters; files and other programs'
// exports have parsers of their own that refuse what this one takes.
int32_t ParseTypedFixed(const QString& text, int decimals);
// The same typed text with as many decimals as it has (at most 10), counted.
struct ParsedDigits {
    int32_t value = 0;
    int digits = 0; // fraction digits taken, 0 to 10
};
ParsedDigits ParseTypedFixedDigits(const QString& text);

// A typed number cut into its pieces with the user's separators: every thousands separator
// removed, blanks and an optional sign skipped, then the leading run of digits before the
// decimal separator and whatever text follows the separator (unchecked). Each parser of
// typed numbers accumulates the digits with its own overflow rule.
struct LocaleNumberText {
    bool negative = false;
    QString integerDigits;
    QString fraction;
};
LocaleNumberText SplitLocaleNumber(const QString& text);

// The separators of the user's locale, read once per run.
struct LocaleSeparatorTexts {
    QString decimal;
    QString thousands;
};
const LocaleSeparatorTexts& LocaleSeparators();
// Forgets the cached separators, the short date formats (ResetDateFormats) and the code page
// so the next call reads QLocale() again (tests only).
void ResetLocaleSeparators();
