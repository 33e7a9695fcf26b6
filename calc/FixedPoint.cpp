// Fixed-point arithmetic and the locale texts of numbers and dates. Every step on a
// quantity is integer arithmetic on its decimal digits: a double would turn 0.155 into
// 0.15499... and round it the wrong way.
#include "calc/FixedPoint.h"

#include "calc/CodePage.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <vector>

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

// One piece of a date format: a numeric field (d, dd, M, MM, yy, yyyy) or literal text.
struct DateFormatToken {
    char16_t field = 0; // 0 for literal text
    int count = 0;
    QString literal;
};

// Splits a numeric date format into its pieces, reading quotes as Qt does. False when
// the format holds anything but numeric day, month and year fields (names of months or
// weekdays, times), which QLocale's own parser then handles.
bool TokenizeDateFormat(const QString& format, std::vector<DateFormatToken>& tokens) {
    tokens.clear();
    auto addLiteral = [&tokens](const QString& text) {
        if (tokens.empty() || tokens.back().field != 0)
            tokens.push_back({});
        tokens.back().literal += text;
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                addLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            ++i;
            while (i < format.size()) {
                if (format.at(i) == u'\'') {
                    if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                        quoted += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += format.at(i++);
            }
            addLiteral(quoted);
            continue;
        }
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
            int count = 0;
            while (i < format.size() && format.at(i) == c) {
                ++i;
                ++count;
            }
            const bool numeric =
                ((u == u'd' || u == u'M') && count <= 2) || (u == u'y' && (count == 2 || count == 4));
            if (!numeric)
                return false;
            tokens.push_back({u, count, {}});
            continue;
        }
        addLiteral(QString(c));
        ++i;
    }
    return true;
}

// Reads text in a numeric date format. Day and month take one or two digits whatever
// the format says (users type "1.3." as often as "01.03."); the year takes exactly the
// format's count of digits, so a two-digit year never passes for the year 6 and a
// four-digit year never for a two-digit one. A blank in the format matches any run of
// blanks, none included.
CDate ParseNumericDate(const QString& text, const std::vector<DateFormatToken>& tokens) {
    int year = -1, month = -1, day = -1;
    qsizetype pos = 0;
    for (const DateFormatToken& token : tokens) {
        if (token.field == 0) {
            for (const QChar c : token.literal) {
                if (c.isSpace()) {
                    while (pos < text.size() && text.at(pos).isSpace())
                        ++pos;
                } else if (pos < text.size() && text.at(pos) == c) {
                    ++pos;
                } else {
                    return CDate::Invalid();
                }
            }
            continue;
        }
        const int maxDigits = token.field == u'y' ? token.count : 2;
        int value = 0, digits = 0;
        while (pos < text.size() && digits < maxDigits && text.at(pos).isDigit()) {
            value = value * 10 + text.at(pos).digitValue();
            ++digits;
            ++pos;
        }
        if (digits == 0 || (token.field == u'y' && digits != token.count))
            return CDate::Invalid();
        if (token.field == u'd')
            day = value;
        else if (token.field == u'M')
            month = value;
        else
            year = token.count == 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
    }
    if (pos != text.size() || year < 0 || month < 0 || day < 0)
        return CDate::Invalid();
    return CDate::FromYmd(year, month, day);
}

// A date format with its numeric pieces, split once: every CSV line parses a date.
struct ParsedDateFormat {
    QString format;
    std::vector<DateFormatToken> tokens;
    bool numeric = false;
};

void PrepareDateFormat(ParsedDateFormat& parsed, const QString& format) {
    parsed.format = format;
    parsed.numeric = TokenizeDateFormat(format, parsed.tokens);
}

CDate ParseDateInFormat(const QString& text, const ParsedDateFormat& parsed) {
    if (parsed.numeric)
        return ParseNumericDate(text, parsed.tokens);
    const QString& format = parsed.format;
    QDate date = QLocale().toDate(text, format);
    // QLocale reads a two-digit year into the 1900s.
    if (date.isValid() && date.year() < 1950 && !format.contains(QStringLiteral("yyyy")))
        date = date.addYears(100);
    return CDate::FromQDate(date);
}

// Replaces every unquoted run of exactly two 'y' by four.
QString WidenYear(const QString& format) {
    QString result;
    bool quoted = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == u'y')
                ++end;
            result += end - i == 2 ? QStringLiteral("yyyy") : format.mid(i, end - i);
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

// The locale's short date format as the user's locale has it and widened to four-digit
// years; read once per run, like the separators.
struct DateFormatCache {
    bool filled = false;
    ParsedDateFormat widened;
    ParsedDateFormat own;
};
DateFormatCache g_dateFormats;

const DateFormatCache& DateFormats() {
    if (!g_dateFormats.filled) {
        const QString own = QLocale().dateFormat(QLocale::ShortFormat);
        PrepareDateFormat(g_dateFormats.own, own);
        PrepareDateFormat(g_dateFormats.widened, WidenYear(own));
        g_dateFormats.filled = true;
    }
    return g_dateFormats;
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

int32_t ParseFixed(const QString& text, int decimals) {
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

ParsedDigits ParseFixedDigits(const QString& text) {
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
    g_dateFormats = {};
    ResetAnsiCodePage();
}

void AddMonths(CDate& date, int months) {
    if (!date.IsValid())
        return;
    // Counting in months from year 0 folds any overflow of the month into the year.
    const int64_t total = int64_t(date.Year()) * 12 + (date.Month() - 1) + months;
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return;
    for (int day = date.Day(); day >= 1; --day) {
        const CDate moved = CDate::FromYmd(static_cast<int>(year), month, day);
        if (moved.IsValid()) {
            date = moved;
            return;
        }
    }
}

QString ShortDateFormat() {
    return DateFormats().widened.format;
}

QString FormatDate(CDate date) {
    if (!date.IsValid())
        return QString();
    return QLocale().toString(date.ToQDate(), ShortDateFormat());
}

CDate ParseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return CDate::Invalid();
    const DateFormatCache& formats = DateFormats();
    const CDate date = ParseDateInFormat(trimmed, formats.widened);
    if (date.IsValid())
        return date;
    if (formats.own.format == formats.widened.format)
        return CDate::Invalid();
    return ParseDateInFormat(trimmed, formats.own);
}

QString FormatVersion() {
#if defined(GRAVELYNTH_VERSION_MAJOR) && defined(GRAVELYNTH_VERSION_MINOR) &&                                \
    defined(GRAVELYNTH_VERSION_PATCH)
    return QStringLiteral("%1.%2.%3")
        .arg(GRAVELYNTH_VERSION_MAJOR)
        .arg(GRAVELYNTH_VERSION_MINOR)
        .arg(GRAVELYNTH_VERSION_PATCH);
#else
    return QString();
#endif
}
