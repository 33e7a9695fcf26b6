/*
 * Parses the numbers, amounts and dates of foreign exports without regard to the system's locale:
 * the caller passes the decimal mark, the grouping mark and the day order. Numbers become scaled
 * integers, and ParseMoney strips the signs around an amount before handing the digits to
 * ParseForeignExportNumber. The date functions all rest on SplitDate, which checks only the shape;
 * NumericDateOrder and IsAmbiguousNumericDate help settle the order that ParseNumericDate needs.
 */
#include "exchange/foreign/ForeignValues.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

// 64 bits wide, so that sums can run past the 32-bit limit and be noticed.
constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The three numbers of a numeric date, with the count of digits of the first.
struct DateParts {
    // Stays false on each early return of SplitDate; the numbers mean something only when it is
    // true.
    bool ok = false;
    int first = 0;
    int second = 0;
    int third = 0;
    qsizetype firstDigits = 0;
};

DateParts SplitDate(QStringView text) {
    DateParts parts;
    text = text.trimmed();
    // A time after the date (LubeLogger and Fuelio may add one) is not part of the day.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0)
        text = text.left(blank);
    // An ISO time is cut off as well: "2024-03-05T10:20" leaves "2024-03-05".
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t > 0)
        text = text.left(t);
    int values[3] = {0, 0, 0};
    qsizetype digits[3] = {0, 0, 0};
    int index = 0;
    QChar separator;
    for (const QChar c : text) {
        if (IsDigit(c)) {
            // At most four digits a part, which also keeps the int from overflowing.
            if (digits[index] >= 4)
                return parts;
            values[index] = values[index] * 10 + (c.unicode() - u'0');
            ++digits[index];
        } else if (c == u'/' || c == u'.' || c == u'-') {
            // Refuses a third separator, which would move the index past the arrays, an empty part
            // as in "5//2024", and mixed separators as in "5/3-2024".
            if (index == 2 || digits[index] == 0 || (!separator.isNull() && c != separator))
                return parts;
            separator = c;
            ++index;
        } else {
            return parts;
        }
    }
    if (index != 2 || digits[2] == 0)
        return parts;
    // No calendar check is made here: "45/13/2024" splits as well.
    parts = {true, values[0], values[1], values[2], digits[0]};
    return parts;
}

} // namespace

ForeignNumber ParseForeignExportNumber(QStringView text, QChar decimal, QChar thousands, int decimals) {
    ForeignNumber number;
    text = text.trimmed();
    if (text.isEmpty())
        return number;
    // From here on each early return reports Invalid; only text that passes all the checks below
    // changes it.
    number.read = NumberRead::Invalid;
    qsizetype i = 0;
    if (text.at(0) == u'-' || text.at(0) == u'+') {
        number.negative = text.at(0) == u'-';
        ++i;
    }
    uint64_t value = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int fractionDigits = 0;
    int roundDigit = -1; // the first digit beyond the decimals asked for
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsDigit(c)) {
            anyDigit = true;
            const int digit = c.unicode() - u'0';
            if (!inFraction) {
                // A long run of digits sticks at this cap instead of wrapping around. The cap lies
                // above kLimit, so such a number still ends as TooLarge.
                value = std::min<uint64_t>(value * 10 + digit, kLimit * 10 + 9);
            } else if (fractionDigits < decimals) {
                value = std::min<uint64_t>(value * 10 + digit, kLimit * 10 + 9);
                ++fractionDigits;
            } else if (roundDigit < 0) {
                // Only this digit decides the rounding; later ones are checked to be digits and
                // dropped.
                roundDigit = digit;
            }
        } else if (c == decimal && !inFraction) {
            inFraction = true;
        } else if (!thousands.isNull() && c == thousands && !inFraction && anyDigit) {
            // A grouping mark counts only after a digit and before the decimal mark; elsewhere it
            // makes the number invalid.
            continue;
        } else {
            return number;
        }
    }
    if (!anyDigit)
        return number;
    // Scales up when the text has fewer decimals than asked for: "12.5" with three decimals goes
    // from 125 to 12500.
    for (; fractionDigits < decimals; ++fractionDigits)
        value = std::min<uint64_t>(value * 10, kLimit * 10 + 9);
    // Rounds the magnitude half up: "12.345" with two decimals gives 1235. It has to come before
    // the limit check, since rounding can push a value over it.
    if (roundDigit >= 5)
        ++value;
    if (value > kLimit) {
        number.read = NumberRead::TooLarge;
        return number;
    }
    number.value = uint32_t(value);
    // A zero carries no sign, so "-0.00" is not negative.
    number.negative = number.negative && value != 0;
    number.read = NumberRead::Ok;
    return number;
}

ForeignNumber ParseMoney(QStringView text, QChar decimal, QChar thousands) {
    text = text.trimmed();
    if (text.isEmpty())
        return ForeignNumber{};
    // The number is the run from the first digit to the last; around it stand the currency
    // sign, a minus or the parentheses of a negative amount.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && !IsDigit(text.at(first)))
        ++first;
    while (last >= first && !IsDigit(text.at(last)))
        --last;
    if (first > last)
        return ForeignNumber{NumberRead::Invalid, false, 0};
    // Takes the decimal mark back into the run, so that ".50" reads as 50 hundredths and not as
    // 5000.
    if (first > 0 && text.at(first - 1) == decimal)
        --first;
    bool negative = false;
    // Looks on both sides of the run, so "-5.00", "5.00-" and "(5.00)" are all negative.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i >= first && i <= last)
            continue;
        const QChar c = text.at(i);
        if (c == u'-' || c == u'(')
            negative = true;
    }
    QString number;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == u'\'')
            continue; // grouping blanks and apostrophes of some locales
        number += c;
    }
    ForeignNumber result = ParseForeignExportNumber(number, decimal, thousands, 2);
    // The sign was cut away with the text around the digits, so it is put back here.
    if (result.read == NumberRead::Ok && negative && result.value != 0)
        result.negative = true;
    return result;
}

QString MoneySymbol(QStringView text) {
    QString symbol;
    for (const QChar c : text) {
        if (IsDigit(c) || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'(' || c == u')' ||
            c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == u'\'')
            continue;
        // What is left after digits, marks, signs and blanks: "12,50 kr" gives "kr".
        symbol += c;
    }
    return symbol;
}

CDate ParseIsoDate(QStringView text) {
    const DateParts parts = SplitDate(text);
    // Four leading digits in a date that split mean a separator at index 4, so at(4) is within the
    // text. Dots and slashes are refused here.
    if (!parts.ok || parts.firstDigits != 4 || text.trimmed().at(4) != u'-')
        return CDate::Invalid();
    return CDate::FromYmd(parts.first, parts.second, parts.third);
}

CDate ParseNumericDate(QStringView text, bool dayFirst) {
    const DateParts parts = SplitDate(text);
    if (!parts.ok)
        return CDate::Invalid();
    // A year in front settles the order, so dayFirst is ignored.
    if (parts.firstDigits == 4)
        return CDate::FromYmd(parts.first, parts.second, parts.third);
    int year = parts.third;
    // 49 becomes 2049 and 50 becomes 1950.
    if (year < 100) // two-digit years as the program's own date parser takes them
        year += year < 50 ? 2000 : 1900;
    return dayFirst ? CDate::FromYmd(year, parts.second, parts.first)
                    : CDate::FromYmd(year, parts.first, parts.second);
}

// 1 means day first, -1 month first, 0 that this date does not tell: "25/3/2024" gives 1,
// "3/25/2024" gives -1, "5/3/2024" gives 0.
int NumericDateOrder(QStringView text) {
    const DateParts parts = SplitDate(text);
    if (!parts.ok || parts.firstDigits == 4)
        return 0;
    if (parts.first > 12 && parts.second <= 12)
        return 1;
    if (parts.second > 12 && parts.first <= 12)
        return -1;
    return 0;
}

bool IsAmbiguousNumericDate(QStringView text) {
    const DateParts parts = SplitDate(text);
    // Equal parts such as "5/5/2024" name the same day in both orders, so they leave nothing to
    // ask.
    return parts.ok && parts.firstDigits != 4 && parts.first <= 12 && parts.second <= 12 &&
           parts.first != parts.second;
}

QString NoteLine(const QString& label, const QString& value) {
    const QString trimmed = value.trimmed();
    // A blank value drops the label too, and JoinNote then leaves out the empty part.
    return trimmed.isEmpty() ? QString() : label + QStringLiteral(": ") + trimmed;
}

QString JoinNote(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(QStringLiteral("\r\n"));
}
