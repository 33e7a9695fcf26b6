// Calendar conversions of CDate go through QDate's Julian day numbers; the day count is
// the Julian day minus that of the zero date. Date texts follow the locale's short date
// format, read once per run.
#include "calc/Date.h"

#include <QLocale>
#include <array>
#include <limits>
#include <vector>

namespace {

// A fixed "today" for tests and the command line; invalid means the system clock.
CDate g_todayOverride = CDate::Invalid();

// One piece of a date format: a numeric field (d, dd, M, MM, yy, yyyy) or literal text.
struct DateFormatToken {
    char16_t field = 0; // 0 for literal text
    int count = 0;
    QString literal;
};

// What a date format holds besides literal text.
enum class DateFormatKind {
    Numeric,    // numeric day, month and year fields only
    ShortMonth, // numeric day and year and the month's short name (the C locale's "d MMM yyyy")
    Other,      // long month names, weekdays, times: QLocale's own parser handles them
};

// Splits a date format into its pieces, reading quotes as Qt does; a short month name is the
// field 'N'. The pieces are only complete for the first two kinds.
DateFormatKind TokenizeDateFormat(const QString& format, std::vector<DateFormatToken>& tokens) {
    DateFormatKind kind = DateFormatKind::Numeric;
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
            if (u == u'M' && count == 3) {
                kind = DateFormatKind::ShortMonth;
                tokens.push_back({u'N', count, {}});
                continue;
            }
            if (!numeric)
                return DateFormatKind::Other;
            tokens.push_back({u, count, {}});
            continue;
        }
        addLiteral(QString(c));
        ++i;
    }
    return kind;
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
            // Other scripts' digits count too; the plain ones, in every line of a file, without
            // asking Qt for their value.
            const char16_t u = text.at(pos).unicode();
            value = value * 10 + (u <= u'9' ? int(u - u'0') : text.at(pos).digitValue());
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

// A date format with its pieces, split once: every CSV line parses a date.
struct ParsedDateFormat {
    QString format;
    std::vector<DateFormatToken> tokens;
    bool numeric = false;
    // The locale's short month names, when the format has them and the text written in its
    // exact form can be read without QLocale.
    bool shortMonths = false;
    std::array<QString, 12> monthNames;
};

bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Whether a text holding one of the names, written exactly, can only be read as that month:
// every name is there, of letters and dots, and none begins another (Qt's parser takes the
// longest name that matches).
bool AreDistinctMonthNames(const std::array<QString, 12>& names) {
    for (const QString& name : names) {
        if (name.isEmpty())
            return false;
        for (const QChar c : name)
            if (!c.isLetter() && c != u'.')
                return false;
    }
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = 0; b < names.size(); ++b)
            if (a != b && names[b].startsWith(names[a], Qt::CaseInsensitive))
                return false;
    return true;
}

void PrepareDateFormat(ParsedDateFormat& parsed, const QString& format) {
    parsed.format = format;
    const DateFormatKind kind = TokenizeDateFormat(format, parsed.tokens);
    parsed.numeric = kind == DateFormatKind::Numeric;
    parsed.shortMonths = false;
    if (kind != DateFormatKind::ShortMonth)
        return;
    // A day, the month's name and a four-digit year, each once: what Qt makes of two digits of
    // year, of a month given twice or of a missing field is its own affair.
    int days = 0, names = 0, years = 0;
    for (const DateFormatToken& token : parsed.tokens) {
        if (token.field == u'M' || (token.field == u'y' && token.count != 4))
            return;
        days += token.field == u'd';
        names += token.field == u'N';
        years += token.field == u'y';
    }
    if (days != 1 || names != 1 || years != 1)
        return;
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        parsed.monthNames[size_t(month - 1)] = locale.monthName(month, QLocale::ShortFormat);
    parsed.shortMonths = AreDistinctMonthNames(parsed.monthNames);
}

// Reads a date written exactly in a format with the month's short name, as an export writes
// it: the literal text as the format has it, a day of one or two plain digits (two where the
// format says "dd"), the year of four with no leading zero, the month's name as the locale
// spells it. Those are texts QLocale::toDate reads as the same date. Invalid (so that QLocale
// decides) for any other text, and for a day the month lacks.
CDate ParseShortMonthDate(const QString& text, const ParsedDateFormat& parsed) {
    int year = -1, month = -1, day = -1;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    for (const DateFormatToken& token : parsed.tokens) {
        if (token.field == 0) {
            if (QStringView(text).mid(pos, token.literal.size()) != token.literal)
                return CDate::Invalid();
            pos += token.literal.size();
            continue;
        }
        if (token.field == u'N') {
            int found = -1;
            for (int m = 0; m < 12 && found < 0; ++m) {
                const QString& name = parsed.monthNames[size_t(m)];
                if (QStringView(text).mid(pos, name.size()) == name)
                    found = m;
            }
            if (found < 0)
                return CDate::Invalid();
            pos += parsed.monthNames[size_t(found)].size();
            month = found + 1;
            continue;
        }
        const int minDigits = token.field == u'y' ? 4 : token.count;
        const int maxDigits = token.field == u'y' ? 4 : 2;
        int value = 0, digits = 0;
        while (pos < size && digits < maxDigits && IsDigit(text.at(pos))) {
            if (digits == 0 && token.field == u'y' && text.at(pos) == u'0')
                return CDate::Invalid();
            value = value * 10 + (text.at(pos).unicode() - u'0');
            ++digits;
            ++pos;
        }
        if (digits < minDigits || (pos < size && IsDigit(text.at(pos))))
            return CDate::Invalid();
        if (token.field == u'd')
            day = value;
        else
            year = value;
    }
    if (pos != size || year < 0 || month < 0 || day < 0)
        return CDate::Invalid();
    return CDate::FromYmd(year, month, day);
}

CDate ParseDateInFormat(const QString& text, const ParsedDateFormat& parsed) {
    if (parsed.numeric)
        return ParseNumericDate(text, parsed.tokens);
    // QLocale's parser takes dozens of times longer than reading the export's own form.
    if (parsed.shortMonths) {
        const CDate date = ParseShortMonthDate(text, parsed);
        if (date.IsValid())
            return date;
    }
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

CDate CDate::FromYmd(int year, int month, int day) {
    return FromQDate(QDate(year, month, day));
}

CDate CDate::FromQDate(const QDate& date) {
    if (!date.isValid())
        return Invalid();
    const qint64 days = date.toJulianDay() - kZeroDateJulianDay;
    if (days < std::numeric_limits<int32_t>::min() || days > std::numeric_limits<int32_t>::max())
        return Invalid();
    return FromDays(static_cast<int32_t>(days));
}

CDate CDate::FromDateKey(uint32_t key) {
    // Every read of an entry converts its key: done here in a few operations rather than through
    // QDate, with the same days (the Gregorian calendar, years from 1 AD on; a key of year 0 has
    // no day).
    const uint32_t year = key / 10000;
    const uint32_t month = key / 100 % 100;
    const uint32_t day = key % 100;
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return Invalid();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > uint32_t(kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)))
        return Invalid();
    // Days since 1 March of year 0 of a calendar whose years begin in March, so the leap day
    // comes last.
    const uint32_t y = month <= 2 ? year - 1 : year;
    const uint32_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t days = int64_t(y) * 365 + y / 4 - y / 100 + y / 400 + dayOfYear;
    // The zero date, 30 December 1899, is day 693,899 of that count.
    return FromDays(static_cast<int32_t>(days - 693899));
}

int CDate::Year() const {
    return ToQDate().year();
}

int CDate::Month() const {
    return ToQDate().month();
}

int CDate::Day() const {
    return ToQDate().day();
}

QDate CDate::ToQDate() const {
    if (!m_valid)
        return QDate();
    return QDate::fromJulianDay(kZeroDateJulianDay + m_days);
}

uint32_t CDate::DateKey() const {
    if (!m_valid)
        return 0;
    // Every entry written converts its date: the calendar of FromDateKey run backwards, in
    // days since 1 March of year 0, in 400-year cycles of 146,097 days.
    const int64_t z = int64_t(m_days) + 693899;
    const int64_t cycle = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfCycle = z - cycle * 146097;
    const int64_t yearOfCycle =
        (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
    const int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0);
    // Years before 1 AD, or so far ahead that the key would not fit, have no key.
    const int64_t key = year * 10000 + month * 100 + day;
    if (year < 1 || key > int64_t(std::numeric_limits<uint32_t>::max()))
        return 0;
    return static_cast<uint32_t>(key);
}

CDate TodayDate() {
    if (g_todayOverride.IsValid())
        return g_todayOverride;
    return CDate::FromQDate(QDate::currentDate());
}

void SetTodayOverride(CDate date) {
    g_todayOverride = date;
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

CDate ParseDateInFormat(const QString& text, const QString& format) {
    // The same format line after line: split once.
    static thread_local ParsedDateFormat last;
    static thread_local QString lastLocale;
    const QString locale = QLocale().name();
    if (last.format != format || lastLocale != locale || last.tokens.empty()) {
        PrepareDateFormat(last, format);
        lastLocale = locale;
    }
    return ParseDateInFormat(text, last);
}

void ResetDateFormats() {
    g_dateFormats = {};
}
