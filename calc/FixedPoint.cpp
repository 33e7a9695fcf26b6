// Fixed-point arithmetic and the locale texts of numbers. Every step on a quantity is
// integer arithmetic on its decimal digits: a double would turn 0.155 into 0.15499... and
// round it the wrong way.
#include "calc/FixedPoint.h"

#include "calc/CodePage.h"
#include "calc/Date.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>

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

    // The digits shown, integer part then fraction, in one buffer on the stack: the log list
    // formats a figure for each of its rows.
    QVarLengthArray<char16_t, 64> digits;
    {
        char16_t reversed[20];
        int count = 0;
        do {
            reversed[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = count; i <= decimals; ++i)
            digits.append(u'0');
        while (count > 0)
            digits.append(reversed[--count]);
    }
    qsizetype integerSize = digits.size() - decimals;
    if (shownDigits < decimals) {
        const bool roundUp = digits[integerSize + shownDigits] >= u'5';
        digits.resize(integerSize + shownDigits);
        if (roundUp) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits[i] == u'9'; --i)
                digits[i] = u'0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.cbegin(), u'1');
                ++integerSize;
            }
        }
    } else {
        for (int i = decimals; i < shownDigits; ++i)
            digits.append(u'0');
    }

    const LocaleSeparatorTexts& separators = LocaleSeparators();
    const qsizetype groups = (integerSize - 1) / 3;
    const qsizetype size = integerSize + groups * separators.thousands.size() +
                           (shownDigits > 0 ? separators.decimal.size() + shownDigits : 0);
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    auto put = [&out](const QString& part) {
        std::copy(part.constBegin(), part.constEnd(), out);
        out += part.size();
    };
    for (qsizetype i = 0; i < integerSize; ++i) {
        if (i > 0 && (integerSize - i) % 3 == 0)
            put(separators.thousands);
        *out++ = QChar(digits[i]);
    }
    if (shownDigits > 0) {
        put(separators.decimal);
        for (qsizetype i = integerSize; i < digits.size(); ++i)
            *out++ = QChar(digits[i]);
    }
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
