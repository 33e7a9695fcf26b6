// Calendar conversions of CDate go through QDate's Julian day numbers; the day count is
// the Julian day minus that of the zero date.
#include "calc/Date.h"

#include <limits>

namespace {

// A fixed "today" for tests and the command line; invalid means the system clock.
CDate g_todayOverride = CDate::Invalid();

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
