// CDate, the clock of "today" and the date routines: month arithmetic, the short date
// text and its parser.
#include "calc/Date.h"
#include "common/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

// Holds three plain numbers with no check, so a table can also name days that do not exist, such
// as 30 February. An empty {} gives year 0.
struct Ymd {
    int year;
    int month;
    int day;
};

// Goes both ways: year, month and day to the day count, then the count back to the three parts. 1
// January 1900 is day 2, and 31 days of January plus 28 of February make 1 March day 61, so 1900
// must not count as a leap year. The day before the zero date is -1, so counts are signed.
TEST(CDateTest, CountsDaysFromTheZeroDate) {
    const struct {
        Ymd date;
        int32_t days;
    } cases[] = {
        {{1899, 12, 30}, 0}, {{1899, 12, 29}, -1},  {{1900, 1, 1}, 2},
        {{1900, 3, 1}, 61},  {{2000, 1, 1}, 36526}, {{2024, 2, 29}, 45351},
    };
    for (const auto& c : cases) {
        const CDate date = CDate::FromYmd(c.date.year, c.date.month, c.date.day);
        // Ends the test at once, because the day count of a date that failed to build would only
        // add a misleading second failure.
        ASSERT_TRUE(date.IsValid()) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(date.Days(), c.days);
        const CDate back = CDate::FromDays(c.days);
        EXPECT_EQ(back.Year(), c.date.year);
        EXPECT_EQ(back.Month(), c.date.month);
        EXPECT_EQ(back.Day(), c.date.day);
    }
    // Ties the constant to Qt's own calendar, since conversions to and from QDate depend on the
    // two agreeing.
    EXPECT_EQ(QDate(1899, 12, 30).toJulianDay(), kZeroDateJulianDay);
    // A default CDate is the zero date and valid. It cannot serve as "no date"; that is what
    // Invalid() is for.
    EXPECT_EQ(CDate().Days(), 0);
    EXPECT_TRUE(CDate().IsValid());
}

TEST(CDateTest, NonexistentDaysAreInvalid) {
    // The February rows take a common year, a leap year one day too far, and 2100, which divides
    // by 100 but not by 400. The rest step just outside the range of days or months. FromYmd must
    // refuse them and not roll over into the next month.
    const Ymd cases[] = {{2023, 2, 29}, {2024, 2, 30}, {2100, 2, 29}, {2023, 4, 31},
                         {2024, 0, 1},  {2024, 13, 1}, {2024, 1, 0},  {2024, 1, 32}};
    for (const Ymd& c : cases)
        EXPECT_FALSE(CDate::FromYmd(c.year, c.month, c.day).IsValid())
            << c.year << "-" << c.month << "-" << c.day;
    // The counterpart of 2100: 2000 divides by 400, so it does have a 29 February.
    EXPECT_TRUE(CDate::FromYmd(2000, 2, 29).IsValid());
    // "No date" must survive the crossing in both directions: a null QDate becomes an invalid
    // CDate, and an invalid CDate becomes a null QDate.
    EXPECT_FALSE(CDate::FromQDate(QDate()).IsValid());
    EXPECT_FALSE(CDate::Invalid().ToQDate().isValid());
}

// A key is year * 10000 + month * 100 + day, so 29 February 2024 is 20240000 + 200 + 29 =
// 20240229. Keys therefore sort in calendar order.
TEST(CDateTest, DateKeys) {
    const CDate leapDay = CDate::FromDateKey(20240229);
    ASSERT_TRUE(leapDay.IsValid());
    EXPECT_EQ(leapDay, CDate::FromYmd(2024, 2, 29));
    EXPECT_EQ(leapDay.DateKey(), 20240229u);
    EXPECT_EQ(CDate::FromYmd(1999, 12, 31).DateKey(), 19991231u);
    // The zero date has an ordinary key although its day count is 0, which leaves key 0 free to
    // mean an invalid date.
    EXPECT_EQ(CDate::FromYmd(1899, 12, 30).DateKey(), 18991230u);

    // In order: the key of no date, a leap day in a common year, month 13, day 0, month 0, and a
    // bare 99, which splits into year 0, month 0 and day 99.
    const uint32_t invalidKeys[] = {0, 20230229, 20241301, 20240100, 20240001, 99};
    for (uint32_t key : invalidKeys)
        EXPECT_FALSE(CDate::FromDateKey(key).IsValid()) << key;
    EXPECT_EQ(CDate::Invalid().DateKey(), 0u);
}

// Keys are converted by arithmetic of their own: every day, and every impossible day, of years
// around the leap-year rules must come out as the calendar has it.
TEST(CDateTest, DateKeysAgreeWithTheCalendar) {
    // The highest year keeps the key arithmetic below inside 32 bits: even month 13, day 32 of
    // 429495 gives 4294951332, under the limit of 4294967295.
    const int years[] = {0,    1,    2,    3,    4,    99,   100,  399,  400,   1582,  1899,
                         1900, 1999, 2000, 2023, 2024, 2100, 2400, 9999, 10000, 429495};
    for (int year : years) {
        // Months and days run one past both ends of their ranges. Both stay below 100, so no two
        // combinations share a key and a failure message names exactly one of them.
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const uint32_t key = uint32_t(year) * 10000 + uint32_t(month) * 100 + uint32_t(day);
                const CDate fromKey = CDate::FromDateKey(key);
                const CDate fromCalendar = CDate::FromYmd(year, month, day);
                ASSERT_EQ(fromKey.IsValid(), fromCalendar.IsValid()) << key;
                // Only valid dates are compared further: an invalid one answers key 0, so it could
                // not give back the key it was made from.
                if (fromKey.IsValid()) {
                    ASSERT_EQ(fromKey.Days(), fromCalendar.Days()) << key;
                    ASSERT_EQ(fromKey.DateKey(), key);
                }
            }
        }
    }
}

TEST(CDateTest, KeysOfDaysAgreeWithTheCalendar) {
    // Around year 1, the Gregorian reform, today, and where keys stop fitting 32 bits.
    const int32_t starts[] = {-693700, -200000, 0, 45000, 156176000};
    for (int32_t start : starts) {
        // 1500 days are a little more than the 1461 of four years with one leap day, so a run
        // passes through every month length.
        for (int32_t days = start; days < start + 1500; ++days) {
            const CDate date = CDate::FromDays(days);
            const QDate calendar = date.ToQDate();
            // Worked out in 64 bits so that a key too large can be recognised before it is cut.
            // Dates before year 1 and dates whose key exceeds 32 bits both have to answer 0, the
            // key of an invalid date.
            const qint64 expected = calendar.year() < 1 ? 0
                                                        : qint64(calendar.year()) * 10000 +
                                                              calendar.month() * 100 + calendar.day();
            ASSERT_EQ(qint64(date.DateKey()), expected > qint64(UINT32_MAX) ? 0 : expected) << days;
        }
    }
}

TEST(CDateTest, OrderFollowsTheDayCount) {
    // The later date has the smaller day number, so comparing the parts in the wrong order would
    // fail here.
    EXPECT_LT(CDate::FromYmd(2024, 1, 31), CDate::FromYmd(2024, 2, 1));
    EXPECT_EQ(CDate::FromYmd(2024, 1, 31).AddDays(1), CDate::FromYmd(2024, 2, 1));
    EXPECT_EQ(CDate::FromYmd(2024, 3, 1).AddDays(-1), CDate::FromYmd(2024, 2, 29));
}

// The override is kept outside the test, so it has to be cleared before the end; otherwise later
// code asking for today would still get 1 March 2006.
TEST(TodayDateTest, OverrideFixesTodayUntilCleared) {
    const CDate fixed = CDate::FromYmd(2006, 3, 1);
    SetTodayOverride(fixed);
    EXPECT_EQ(TodayDate(), fixed);
    // An invalid date is the signal to clear the override, so TodayDate() must go back to the
    // system clock and not return the invalid date.
    SetTodayOverride(CDate::Invalid());
    const CDate today = TodayDate();
    EXPECT_TRUE(today.IsValid());
    EXPECT_EQ(today.ToQDate(), QDate::currentDate());
}

// The day is lowered only when the target month is too short: 31 October 2023 plus 4 months gives
// 29 February 2024. It is not raised to a month's end either: 30 June plus 18 months stays on the
// 30th of December. Negative counts cross years as well: January 2024 minus 13 months is December
// 2022.
TEST(AddMonthsTest, LowersTheDayUntilItExists) {
    const struct {
        Ymd from;
        int months;
        Ymd to;
    } cases[] = {
        {{2023, 10, 31}, 4, {2024, 2, 29}},  {{2022, 10, 31}, 4, {2023, 2, 28}},
        {{2023, 3, 15}, 12, {2024, 3, 15}},  {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 1, 31}, 1, {2024, 2, 29}},   {{2024, 3, 31}, 1, {2024, 4, 30}},
        {{2023, 12, 15}, 1, {2024, 1, 15}},  {{2023, 12, 15}, 13, {2025, 1, 15}},
        {{2023, 11, 30}, 0, {2023, 11, 30}}, {{2023, 1, 15}, 24, {2025, 1, 15}},
        {{2023, 6, 30}, 18, {2024, 12, 30}}, {{2024, 2, 29}, 12, {2025, 2, 28}},
        {{2024, 3, 31}, -1, {2024, 2, 29}},  {{2024, 1, 15}, -13, {2022, 12, 15}},
    };
    for (const auto& c : cases) {
        CDate date = CDate::FromYmd(c.from.year, c.from.month, c.from.day);
        AddMonths(date, c.months);
        EXPECT_EQ(date, CDate::FromYmd(c.to.year, c.to.month, c.to.day))
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.months << " gave "
            << date.ToQDate().toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(date.IsValid());
    }
    // An invalid date passes through unchanged in kind, so callers may add months before they
    // check.
    CDate invalid = CDate::Invalid();
    AddMonths(invalid, 1);
    EXPECT_FALSE(invalid.IsValid());
}

TEST(ShortDateFormatTest, TwoDigitYearsAreWidened) {
    const struct {
        const char* locale;
        const char* format;
    } cases[] = {
        {"en_US", "M/d/yyyy"},    {"de_DE", "dd.MM.yyyy"},     {"en_GB", "dd/MM/yyyy"},
        {"ko_KR", "yyyy. M. d."}, {"bg_BG", "d.MM.yyyy 'г'."}, {"ja_JP", "yyyy/MM/dd"},
    };
    for (const auto& c : cases) {
        // Made inside the loop, so that one row's locale has ended before the next begins.
        ScopedLocale locale(c.locale);
        EXPECT_EQ(ShortDateFormat(), QString::fromUtf8(c.format)) << c.locale;
    }
}

// The first two checks set no locale and count on US English being the default, where the month
// comes first. German puts the day first and pads both to two digits.
TEST(FormatDateTest, ShortDateWithFourDigitYear) {
    const CDate date = CDate::FromYmd(2006, 3, 1);
    EXPECT_EQ(FormatDate(date), "3/1/2006");
    // No date is shown as empty text, which ParseDate in turn reads as invalid.
    EXPECT_EQ(FormatDate(CDate::Invalid()), "");
    ScopedLocale german("de_DE");
    EXPECT_EQ(FormatDate(date), "01.03.2006");
}

// A row with {} expects a refusal. Year 0 can carry that meaning because QDate has no year 0.
struct ParseDateCase {
    const char* text;
    Ymd expected; // year 0: invalid
};

// Reads the whole table under one locale. Failures do not stop the loop, so a single run reports
// every row that went wrong.
void ExpectParsedDates(const char* localeName, const ParseDateCase* begin, const ParseDateCase* end) {
    ScopedLocale locale(localeName);
    for (const ParseDateCase* c = begin; c != end; ++c) {
        const CDate parsed = ParseDate(QString::fromUtf8(c->text));
        if (c->expected.year == 0) {
            EXPECT_FALSE(parsed.IsValid()) << localeName << " \"" << c->text << "\" gave "
                                           << parsed.ToQDate().toString(Qt::ISODate).toStdString();
        } else {
            EXPECT_EQ(parsed.ToQDate(), QDate(c->expected.year, c->expected.month, c->expected.day))
                << localeName << " \"" << c->text << "\"";
        }
    }
}

// Two-digit years turn at 50: 49 is read as 2049 and 50 as 1950. Years of three or five digits,
// leftover characters, a missing year and another locale's separator are refused, while blanks
// around the text are ignored. A day the month lacks is invalid here and not lowered as AddMonths
// does.
TEST(ParseDateTest, EnglishUnitedStates) {
    const ParseDateCase cases[] = {
        {"3/1/2006", {2006, 3, 1}},
        {"03/01/2006", {2006, 3, 1}},
        {"  3/1/2006 ", {2006, 3, 1}},
        {"12/31/1999", {1999, 12, 31}},
        {"3/1/06", {2006, 3, 1}}, // the locale's own form, not 1906
        {"3/1/49", {2049, 3, 1}},
        {"3/1/50", {1950, 3, 1}},
        {"3/1/99", {1999, 3, 1}},
        {"2/29/00", {2000, 2, 29}}, // exists in 2000, not in 1900
        {"2/29/2024", {2024, 2, 29}},
        {"2/31/2006", {}},
        {"2/29/2023", {}},
        {"13/1/2006", {}},
        {"3/1/206", {}},
        {"3/1/20060", {}},
        {"3/1/2006x", {}},
        {"3/1", {}},
        {"3.1.2006", {}},
        {"", {}},
        {"   ", {}},
        {"Date", {}},
    };
    ExpectParsedDates("en_US", std::begin(cases), std::end(cases));
}

// The day comes first, so "01.03.2006" is 1 March, with or without leading zeros. The US form has
// to fail, or the same text could be read as two different dates.
TEST(ParseDateTest, German) {
    const ParseDateCase cases[] = {
        {"01.03.2006", {2006, 3, 1}},
        {"1.3.2006", {2006, 3, 1}},
        {"01.03.06", {2006, 3, 1}},
        {"1.3.06", {2006, 3, 1}},
        {"31.12.49", {2049, 12, 31}},
        {"31.02.2006", {}},
        {"3/1/2006", {}},
        {"01.03.", {}},
        {"", {}},
    };
    ExpectParsedDates("de_DE", std::begin(cases), std::end(cases));
}

TEST(ParseDateTest, FormatsWithBlanksAndQuotedText) {
    // The blanks in the Korean format are optional in the text: "2006.3.1." reads like "2006. 3.
    // 1.".
    const ParseDateCase korean[] = {
        {"2006. 3. 1.", {2006, 3, 1}}, {"06. 3. 1.", {2006, 3, 1}}, {"2006.3.1.", {2006, 3, 1}}};
    ExpectParsedDates("ko_KR", std::begin(korean), std::end(korean));
    // The quoted letter in the Bulgarian format stands in the text without its quotes, after years
    // of either length.
    const ParseDateCase bulgarian[] = {{"1.03.2006 г.", {2006, 3, 1}}, {"1.03.06 г.", {2006, 3, 1}}};
    ExpectParsedDates("bg_BG", std::begin(bulgarian), std::end(bulgarian));
}

// Four-digit years make this possible. Written with two digits, 1906, 1949 and 2050 would come
// back as 2006, 2049 and 1950.
TEST(ParseDateTest, FormatDateRoundTrips) {
    const Ymd dates[] = {{2006, 3, 1},  {1906, 3, 1},  {1949, 12, 31}, {2050, 1, 1},
                         {2024, 2, 29}, {1999, 11, 9}, {2000, 2, 29},  {1900, 1, 1}};
    // Among these are locales that put the year first and, with ar_EG and fa_IR, locales with
    // digits of their own, so the parser must accept whatever digits FormatDate writes.
    for (const char* name : {"en_US", "de_DE", "en_GB", "ko_KR", "hu_HU", "bg_BG", "ar_EG", "fa_IR", "C"}) {
        ScopedLocale locale(name);
        for (const Ymd& d : dates) {
            const CDate date = CDate::FromYmd(d.year, d.month, d.day);
            const QString text = FormatDate(date);
            EXPECT_EQ(ParseDate(text), date) << name << " \"" << text.toStdString() << "\"";
        }
    }
}

// Formats with the month's short name are read without QLocale when the text has the exact
// form an export writes; every text must read as QLocale::toDate reads it, the ones the fast
// reader leaves to QLocale included: other letter case, long names, days the month lacks,
// leap days, stray blanks and digits.
TEST(ParseDateTest, ShortMonthNamesReadAsQLocaleReadsThem) {
    struct Locale {
        const char* name;
        const char* format;
    };
    const Locale locales[] = {{"C", "d MMM yyyy"},      {"en_US", "d MMM yyyy"},  {"de_DE", "d. MMM yyyy"},
                              {"fr_FR", "dd MMM yyyy"}, {"en_GB", "dd-MMM-yyyy"}, {"ru_RU", "d MMM yyyy"},
                              {"es_ES", "d MMM yyyy"},  {"C", "MMM d, yyyy"}};
    // Only the year and the day are used below; the month comes from the outer loop. {2006, 4, 31}
    // thus tries day 31 in all twelve months, and {2024, 2, 29} tries day 29 in all of them.
    const Ymd days[] = {{1990, 1, 1},  {2024, 2, 29}, {2023, 2, 29},  {1900, 2, 29},
                        {2000, 2, 29}, {2006, 4, 31}, {2006, 12, 31}, {2006, 6, 0},
                        {2006, 6, 32}, {999, 3, 1},   {1000, 3, 1},   {9999, 12, 31}};
    for (const Locale& l : locales) {
        ScopedLocale scoped(QString::fromLatin1(l.name));
        // Must follow the scoped locale, because a default-built QLocale copies the default in
        // force at that moment.
        const QLocale locale;
        const QString format = QString::fromLatin1(l.format);
        QStringList texts;
        for (int month = 1; month <= 12; ++month) {
            const QString name = locale.monthName(month, QLocale::ShortFormat);
            for (const Ymd& d : days) {
                // Fills the format by plain replacement, so the order matters: "dd" goes before
                // "d", or one day would be written twice.
                auto text = [&](const QString& day, const QString& monthName, const QString& year) {
                    QString t = format;
                    t.replace(QStringLiteral("yyyy"), year);
                    // A placeholder holds the month's place until the day is in. A name such as
                    // "dec" would otherwise have its own "d" replaced by the day number.
                    t.replace(QStringLiteral("MMM"), QStringLiteral("\x01"));
                    t.replace(QStringLiteral("dd"), day.size() < 2 ? QLatin1Char('0') + day : day);
                    t.replace(QLatin1Char('d'), day);
                    t.replace(QStringLiteral("\x01"), monthName);
                    return t;
                };
                const QString day = QString::number(d.day);
                const QString year = QString::number(d.year);
                // Thirteen texts for a day and month, most of them one step away from the export's
                // form. For 1 January 1990 in the C locale they include "01 Jan 1990", "1 jan
                // 1990", "1 Janx 1990", "1 Jan 19900" and "11 Jan 1990".
                texts << text(day, name, year) << text(QLatin1Char('0') + day, name, year)
                      << text(day, name.toLower(), year) << text(day, name.toUpper(), year)
                      << text(day, locale.monthName(month, QLocale::LongFormat), year)
                      << text(day, name + QLatin1Char('x'), year) << text(day, name, QLatin1Char('0') + year)
                      << text(day, name, year + QLatin1Char('0')) << text(day, name, year.left(2))
                      << text(day + day, name, year) << text(day, name, year) + QLatin1Char(' ')
                      << text(day, name, QLatin1Char(' ') + year) << text(day, name.left(2), year);
            }
        }
        texts << QString() << QStringLiteral(" ") << QStringLiteral("Date") << QStringLiteral("1 2 3");
        for (const QString& text : texts) {
            // The expected value comes from Qt itself, so no table of results is needed. Where Qt
            // refuses a text, both sides are invalid, and two invalid dates have to compare equal.
            const CDate expected = CDate::FromQDate(locale.toDate(text, format));
            EXPECT_EQ(ParseDateInFormat(text, format), expected)
                << l.name << " " << l.format << " \"" << text.toStdString() << "\"";
        }
    }
}

// The export's own form in the C locale ("1 Jan 1990") goes through the fast reader.
TEST(ParseDateTest, TheCLocalesMonthNames) {
    // A well-formed text for a day the month lacks is refused, as is an unknown month name or a
    // missing year. Blanks around the text are dropped here too.
    const ParseDateCase cases[] = {
        {"1 Jan 1990", {1990, 1, 1}},
        {"29 Feb 2024", {2024, 2, 29}},
        {"31 Dec 2089", {2089, 12, 31}},
        {"  7 Jul 2006 ", {2006, 7, 7}},
        {"29 Feb 2023", {}},
        {"31 Apr 2006", {}},
        {"1 Foo 1990", {}},
        {"1 Jan", {}},
        {"", {}},
    };
    ExpectParsedDates("C", std::begin(cases), std::end(cases));
}

} // namespace
