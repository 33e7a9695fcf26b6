#pragma once
// CDate: a calendar day as the program keeps it, a count of days since 30 December 1899
// (the zero date) plus a valid flag. Always midnight; a plain value, passed by value.
// "Today" comes from one process-wide clock that tests can fix. Beside it the month
// arithmetic and the date's text in the user's short date format, both ways.

#include <QDate>
#include <QString>
#include <cstdint>

class CDate final {
public:
    // The zero date, 30 December 1899, valid.
    constexpr CDate() = default;
    static constexpr CDate FromDays(int32_t days) { return CDate(days, true); }
    static constexpr CDate Invalid() { return CDate(0, false); }
    // Invalid when the day does not exist (31 February, month 0, day 0).
    static CDate FromYmd(int year, int month, int day);
    static CDate FromQDate(const QDate& date);
    // The key of car records: year * 10000 + month * 100 + day; 0 gives an invalid date.
    static CDate FromDateKey(uint32_t key);

    constexpr bool IsValid() const { return m_valid; }
    constexpr int32_t Days() const { return m_days; }
    int Year() const;
    int Month() const;
    int Day() const;
    QDate ToQDate() const;
    // 0 for an invalid date.
    uint32_t DateKey() const;
    CDate AddDays(int32_t days) const { return CDate(m_days + days, m_valid); }

    // Order and equality look at the day count only, as the original compared raw values.
    friend constexpr bool operator==(CDate a, CDate b) { return a.m_days == b.m_days; }
    friend constexpr auto operator<=>(CDate a, CDate b) { return a.m_days <=> b.m_days; }

private:
    constexpr CDate(int32_t days, bool valid) : m_days(days), m_valid(valid) {}
    int32_t m_days = 0; // days since 30 December 1899
    bool m_valid = true;
};

// Julian day number of the zero date, 30 December 1899.
inline constexpr qint64 kZeroDateJulianDay = 2415019;

// Today's local date; the fixed date when one was set (tests, the command line's --today).
CDate TodayDate();
// Fixes "today" for the whole process; an invalid date returns to the system clock.
void SetTodayOverride(CDate date);

// Changes the date in place by months >= 0, lowering the day until it is valid.
void AddMonths(CDate& date, int months);
// The date in the user's short date format, year widened to four digits; "" when invalid.
QString FormatDate(CDate date);
// Reads a date typed or written in FormatDate's form, or in the locale's own short form
// (two-digit years go to 1950-2049). Invalid when the text is no existing date.
CDate ParseDate(const QString& text);
// Reads a date in that format under the user's locale: what QLocale::toDate reads (two-digit
// years of a format with month names go to 1950-2049), and a numeric format as ParseDate
// reads it. Tests compare the fast readers with QLocale through it.
CDate ParseDateInFormat(const QString& text, const QString& format);
// The short date format of the user's locale with a two-digit year widened to four.
QString ShortDateFormat();
// Forgets the short date formats read from QLocale() (ResetLocaleSeparators calls it).
void ResetDateFormats();
