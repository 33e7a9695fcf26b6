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
    if (key == 0)
        return Invalid();
    return FromYmd(static_cast<int>(key / 10000), static_cast<int>(key / 100 % 100),
                   static_cast<int>(key % 100));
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
    const QDate date = ToQDate();
    if (!date.isValid())
        return 0;
    // Years before 1 AD, or so far ahead that the key would not fit, have no key.
    const qint64 key = qint64(date.year()) * 10000 + date.month() * 100 + date.day();
    if (date.year() < 1 || key > std::numeric_limits<uint32_t>::max())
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
