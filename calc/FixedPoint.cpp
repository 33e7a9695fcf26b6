// Fixed-point arithmetic and the locale texts of numbers. Every step on a quantity is
// integer arithmetic on its decimal digits: a double would turn 0.155 into 0.15499... and
// round it the wrong way.
#include "calc/FixedPoint.h"

#include "calc/CodePage.h"
#include "calc/Date.h"

#include <QLocale>

namespace {

LocaleSeparatorTexts g_separators;

// Blanks as the C library's isspace knows them; the leading integer of a typed number
// may start with them.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// The parts of a typed number before the fraction digits are added: the leading integer
// (its magnitude, wrapping like 32-bit arithmetic) with its sign, and the text after the
// decimal separator.
struct NumberText {
    uint32_t magnitude = 0;
    bool negative = false;
    QString fraction;
};

NumberText SplitNumberText(const QString& text) {
    const LocaleNumberText pieces = SplitLocaleNumber(text);
    NumberText result;
    result.negative = pieces.negative;
    result.fraction = pieces.fraction;
    for (const QChar c : pieces.integerDigits)
        result.magnitude = result.magnitude * 10u + uint32_t(c.unicode() - u'0');
    return result;
}

// Fraction characters count as digits without a check, as typed text always held digits
// there; a stray character only gives an odd value, never a fault.
uint32_t AppendDigit(uint32_t magnitude, QChar c) {
    return magnitude * 10u + static_cast<uint32_t>(int(c.unicode()) - int(u'0'));
}

int32_t ApplySign(uint32_t magnitude, bool negative) {
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

// Adds one to a text of decimal digits, growing it by a digit when the carry runs out.
void IncrementDigits(QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

} // namespace

uint32_t DivideFixed(uint32_t value, int valueDecimals, uint32_t divisor, int divisorDecimals,
                     int resultDecimals) {
    if (value == 0 || divisor == 0)
        return 0;
    int decimals = valueDecimals - divisorDecimals;
    // Scale the value up to nine digits so the quotient keeps its precision; the
    // surplus digits are rounded away below.
    while (value < 100000000u) {
        value *= 10u;
        ++decimals;
    }
    uint32_t q = value / divisor;
    // Each surplus digit is rounded on its own, so 14.49 gives 15. Once q is 0 it stays
    // 0, which keeps absurd decimal counts from spinning.
    for (int i = decimals; i > resultDecimals && q != 0; --i)
        q = static_cast<uint32_t>((uint64_t(q) + 5u) / 10u);
    // Too large a result keeps its low 32 bits, as a 32-bit product would.
    for (int i = decimals; i < resultDecimals && q != 0; ++i)
        q *= 10u;
    return q;
}

uint32_t MultiplyFixed(uint32_t a, uint32_t b, int droppedDigits) {
    uint64_t product = uint64_t(a) * b;
    for (int i = 0; i < droppedDigits && product != 0; ++i) {
        const uint64_t remainder = product % 10u;
        product /= 10u;
        // The rounding carry stays in the low word; only the low word is the result.
        if (remainder >= 5u)
            product = (product & 0xFFFFFFFF00000000ull) | uint32_t(uint32_t(product) + 1u);
    }
    return static_cast<uint32_t>(product);
}

uint64_t DivideFixedWide(uint64_t value, int valueDecimals, uint64_t divisor, int divisorDecimals,
                         int resultDecimals) {
    if (value == 0 || divisor == 0)
        return 0;
    int decimals = valueDecimals - divisorDecimals;
    // The same nine digits of precision as DivideFixed, so both agree within 32 bits.
    while (value < 100000000u) {
        value *= 10u;
        ++decimals;
    }
    uint64_t q = value / divisor;
    for (int i = decimals; i > resultDecimals && q != 0; --i)
        q = q / 10u + (q % 10u >= 5u ? 1u : 0u);
    for (int i = decimals; i < resultDecimals && q != 0; ++i)
        q = q > UINT64_MAX / 10u ? UINT64_MAX : q * 10u;
    return q;
}

uint64_t MultiplyFixedWide(uint32_t a, uint32_t b, int droppedDigits) {
    uint64_t product = uint64_t(a) * b;
    // Rounding up a 64-bit product of two 32-bit values never carries out of 64 bits.
    for (int i = 0; i < droppedDigits && product != 0; ++i)
        product = product / 10u + (product % 10u >= 5u ? 1u : 0u);
    return product;
}

QString FormatFixed(uint64_t value, int decimals, int shownDigits) {
    if (decimals < 0)
        decimals = 0;
    if (shownDigits < 0)
        shownDigits = decimals;

    QString digits = QString::number(value);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    QString integer = digits.left(digits.size() - decimals);
    QString fraction = digits.right(decimals);

    if (shownDigits < fraction.size()) {
        const bool roundUp = fraction.at(shownDigits) >= u'5';
        fraction.truncate(shownDigits);
        if (roundUp) {
            QString all = integer + fraction;
            IncrementDigits(all);
            integer = all.left(all.size() - shownDigits);
            fraction = all.right(shownDigits);
        }
    } else {
        fraction += QString(shownDigits - fraction.size(), u'0');
    }

    const LocaleSeparatorTexts& separators = LocaleSeparators();
    QString text;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text += separators.thousands;
        text += integer.at(i);
    }
    if (shownDigits > 0)
        text += separators.decimal + fraction;
    return text;
}

QString FormatNegativeFixed(uint64_t value, int decimals, int shownDigits) {
    return QStringLiteral("-") + FormatFixed(value, decimals, shownDigits);
}

int32_t ParseTypedFixed(const QString& text, int decimals) {
    const NumberText number = SplitNumberText(text);
    uint32_t magnitude = number.magnitude;
    qsizetype next = 0;
    for (int i = 0; i < decimals; ++i) {
        if (next < number.fraction.size())
            magnitude = AppendDigit(magnitude, number.fraction.at(next++));
        else
            magnitude *= 10u;
    }
    return ApplySign(magnitude, number.negative);
}

ParsedDigits ParseTypedFixedDigits(const QString& text) {
    const NumberText number = SplitNumberText(text);
    uint32_t magnitude = number.magnitude;
    ParsedDigits result;
    while (result.digits < number.fraction.size() && result.digits < 10)
        magnitude = AppendDigit(magnitude, number.fraction.at(result.digits++));
    result.value = ApplySign(magnitude, number.negative);
    return result;
}

LocaleNumberText SplitLocaleNumber(const QString& text) {
    const LocaleSeparatorTexts& separators = LocaleSeparators();
    QString plain = text;
    if (!separators.thousands.isEmpty())
        plain.remove(separators.thousands.at(0));
    QStringView integerText = plain;
    LocaleNumberText result;
    if (!separators.decimal.isEmpty()) {
        const qsizetype at = plain.indexOf(separators.decimal.at(0));
        if (at >= 0) {
            integerText = QStringView(plain).left(at);
            result.fraction = plain.mid(at + 1);
        }
    }
    qsizetype i = 0;
    while (i < integerText.size() && IsBlank(integerText.at(i)))
        ++i;
    if (i < integerText.size() && (integerText.at(i) == u'-' || integerText.at(i) == u'+')) {
        result.negative = integerText.at(i) == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    while (i < integerText.size() && integerText.at(i) >= u'0' && integerText.at(i) <= u'9')
        ++i;
    result.integerDigits = integerText.mid(digitsStart, i - digitsStart).toString();
    return result;
}

const LocaleSeparatorTexts& LocaleSeparators() {
    if (g_separators.decimal.isEmpty()) {
        const QLocale locale;
        g_separators.decimal = locale.decimalPoint();
        g_separators.thousands = locale.groupSeparator();
    }
    return g_separators;
}

void ResetLocaleSeparators() {
    g_separators = {};
    ResetDateFormats();
    ResetAnsiCodePage();
}
