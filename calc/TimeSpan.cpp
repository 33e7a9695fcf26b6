/*
 * Works out a span's first and last day from the year and month of today; last quarter alone
 * leaves the switch for the code below it.
 */
#include "calc/TimeSpan.h"

std::pair<CDate, CDate> FixedSpanDates(CTimeSpan span, CDate today) {
    const int year = today.Year();
    const int month = today.Month();
    switch (span) {
    case CTimeSpan::ThisQuarter:
        // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7.
        return {CDate::FromYmd(year, (month - 1) / 3 * 3 + 1, 1), today};
    case CTimeSpan::ThisYear:
        return {CDate::FromYmd(year, 1, 1), today};
    case CTimeSpan::LastYear:
        return {CDate::FromYmd(year - 1, 1, 1), CDate::FromYmd(year - 1, 12, 31)};
    case CTimeSpan::LastQuarter:
        break;
    }
    // January to March fall back to December of the year before; May gives 4 / 3 * 3 = 3, March.
    const int endYear = month <= 3 ? year - 1 : year;
    const int endMonth = month <= 3 ? 12 : (month - 1) / 3 * 3;
    CDate end;
    // Counts down to the first valid date, so a quarter ending in June stops at 30.
    for (int day = 31; day > 0; --day) {
        end = CDate::FromYmd(endYear, endMonth, day);
        if (end.IsValid())
            break;
    }
    return {CDate::FromYmd(endYear, endMonth - 2, 1), end};
}
