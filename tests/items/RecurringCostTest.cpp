/*
 * Checks how a recurring cost turns its start date, end date and interval in months into booked
 * amounts, and how it survives being stored. The booking tests build costs through Cost and query
 * AmountInSpan or AmountInMonth, including with dates and intervals that could keep a
 * month-by-month walk running. The rest cover the list text and two separate byte forms: the Palm
 * record of Pack and Unpack, and the blob of WriteBlob and ReadBlob. Amounts are whole numbers in
 * hundredths, so 45000 is shown as 450.
 */
#include "items/RecurringCost.h"
#include "core/ByteBuffer.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
CDate D(int y, int m, int d) {
    return CDate::FromYmd(y, m, d);
}

CRecurringCost Cost(CDate start, CDate end, int interval, uint32_t amount) {
    CRecurringCost c;
    c.SetStartDate(start);
    c.SetEndDate(end);
    c.SetInterval(interval);
    c.SetAmount(amount);
    return c;
}
} // namespace

// Due days begin at the start date and step by the interval, and both ends of the queried span
// count. The quarterly cost falls on 1 January, 1 April, 1 July and 1 October, so the year gives 4
// x 10000, while February to June holds just 1 April. A start equal to the end books once; an end
// before the start books nothing.
TEST(RecurringCostBooking, AmountInSpan) {
    const CRecurringCost quarterly = Cost(D(2006, 1, 1), D(2006, 12, 31), 3, 10000);
    const CRecurringCost once = Cost(D(2006, 5, 5), D(2006, 5, 5), 12, 700);
    const CRecurringCost backwards = Cost(D(2006, 5, 5), D(2006, 1, 1), 1, 700);
    struct Case {
        const CRecurringCost* cost;
        CDate first, last;
        uint32_t expected;
    };
    const Case cases[] = {
        {&quarterly, D(2006, 1, 1), D(2006, 12, 31), 40000},
        {&quarterly, D(2006, 2, 1), D(2006, 6, 30), 10000},
        {&quarterly, D(2006, 4, 1), D(2006, 4, 1), 10000},
        {&quarterly, D(2005, 1, 1), D(2005, 12, 31), 0},
        {&quarterly, D(2007, 1, 1), D(2007, 12, 31), 0},
        {&once, D(2000, 1, 1), D(2010, 1, 1), 700},
        {&backwards, D(2000, 1, 1), D(2010, 1, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cost->AmountInSpan(c.first, c.last), c.expected)
            << c.first.ToQDate().toString().toStdString() << " " << c.last.ToQDate().toString().toStdString();
}

// Each due date is stepped from the one before, not from the start: 31 January gives 28 February,
// and that gives 28 March, so day 31 is not regained.
TEST(RecurringCostBooking, MonthEndsOnlyShrink) {
    const CRecurringCost monthly = Cost(D(2006, 1, 31), D(2006, 12, 31), 1, 100);
    EXPECT_EQ(monthly.AmountInMonth(D(2006, 3, 15)), 100u);
    EXPECT_EQ(monthly.AmountInSpan(D(2006, 3, 29), D(2006, 3, 31)), 0u) << "due on the 28th from March on";
    EXPECT_EQ(monthly.AmountInSpan(D(2006, 3, 28), D(2006, 3, 28)), 100u);
}

TEST(RecurringCostBooking, IntervalsFromFilesAlwaysEnd) {
    // Zero, negative and extreme intervals must book the start date once, giving 100; a step of
    // one month up to 2030 would give 289 bookings. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int.
    for (const int interval : {0, -1, -2147483647 - 1, 2147483647}) {
        const CRecurringCost odd = Cost(D(2006, 1, 1), D(2030, 1, 1), interval, 100);
        EXPECT_EQ(odd.AmountInSpan(D(2000, 1, 1), D(2040, 1, 1)), 100u) << interval;
    }
}

TEST(RecurringCostBooking, DatesThatCannotBeWalkedStillEnd) {
    // What a file or a damaged store can hold: dates that name no day, and a date at the end
    // of the calendar, from where no month can be added.
    const CDate calendarEnd = CDate::FromDays(std::numeric_limits<int32_t>::max());
    // The start itself can still be booked here, but one month later lies past the largest day
    // number.
    const CDate nearEnd = calendarEnd.AddDays(-5);
    const struct {
        const char* what;
        CDate start, end;
        uint32_t inSpan;
    } cases[] = {
        {"start date word 0", UnpackPalmDate(0), D(2030, 1, 1), 0},
        {"start 30 February", UnpackPalmDate(PackPalmDate(D(2006, 2, 28)) + 2), D(2030, 1, 1), 0},
        {"end date word 0", D(2006, 1, 1), UnpackPalmDate(0), 0},
        {"both invalid", CDate::Invalid(), CDate::Invalid(), 0},
        {"last days of the calendar", nearEnd, calendarEnd, 100},
    };
    for (const auto& c : cases) {
        const CRecurringCost cost = Cost(c.start, c.end, 1, 100);
        EXPECT_EQ(cost.AmountInSpan(D(1900, 1, 1), calendarEnd), c.inSpan) << c.what;
        EXPECT_EQ(cost.AmountInMonth(D(1899, 12, 30)), 0u) << c.what;
        // An invalid end date books nothing even in the month of a valid start: that case starts
        // on 1 January 2006 and must still give 0.
        EXPECT_EQ(cost.AmountInMonth(D(2006, 1, 15)), 0u) << c.what;
    }
}

TEST(RecurringCostPack, ADateWordNamingNoDayIsRefused) {
    const CRecurringCost good = Cost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990);
    CByteBuffer packed;
    good.Pack(packed);
    const QByteArray bytes = packed.Bytes();
    const QByteArray zero(2, '\0');
    const QByteArray february30("\xCC\x5E", 2); // 2006, month 2, day 30
    const struct {
        const char* what;
        // Byte position in the packed record: the start date word sits at 0, the end date word at
        // 12.
        int offset;
        QByteArray word;
    } cases[] = {
        {"start date 0", 0, zero},
        {"start date 30 February", 0, february30},
        {"end date 0", 12, zero},
        {"end date 30 February", 12, february30},
    };
    for (const auto& c : cases) {
        CByteBuffer spoiled;
        spoiled.SetData(QByteArray(bytes).replace(c.offset, 2, c.word));
        CRecurringCost read;
        EXPECT_FALSE(read.Unpack(spoiled)) << c.what;
    }
    // The unspoiled record must still be read, which shows that the refusals above come from the
    // replaced word alone.
    CRecurringCost read;
    EXPECT_TRUE(read.Unpack(packed));
}

TEST(RecurringCostText, ListTextCutsTheTitle) {
    CRecurringCost c = Cost(D(2006, 1, 1), D(2006, 12, 31), 12, 45000);
    c.SetTitle(QString(40, 'T'));
    EXPECT_EQ(c.ListText(), QString(30, 'T') + " 1/1/2006-12/31/2006:450");
    EXPECT_TRUE(c.MatchesCategory(""));
    c.SetCategory("Insurance");
    EXPECT_TRUE(c.MatchesCategory("insurance"));
    EXPECT_FALSE(c.MatchesCategory("Fuel"));
}

TEST(RecurringCostBlob, RoundTripAndLength) {
    CRecurringCost c = Cost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990);
    c.SetCategory("Taxe");
    c.SetTitle("Tax");
    ASSERT_EQ(c.BlobSize(), 41u);
    // Filled with a non-zero pattern, so a field that WriteBlob leaves out does not pass as a
    // zero.
    QByteArray bytes(int(c.BlobSize()), '\x55');
    c.WriteBlob(reinterpret_cast<uint8_t*>(bytes.data()));
    EXPECT_EQ(bytes.left(4), QByteArray("\x44\x33\x22\x11"));
    CRecurringCost back;
    ASSERT_TRUE(back.ReadBlob(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size())));
    EXPECT_EQ(back.StartDate(), c.StartDate());
    EXPECT_EQ(back.EndDate(), c.EndDate());
    EXPECT_EQ(back.Interval(), 3);
    EXPECT_EQ(back.Amount(), 4990u);
    EXPECT_EQ(back.Category(), "Taxe");
    EXPECT_EQ(back.Title(), "Tax");

    bytes[0] = 0x11;
    EXPECT_FALSE(back.ReadBlob(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size())));
}

TEST(RecurringCostPack, PalmRecordRoundTrip) {
    CRecurringCost c = Cost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990);
    c.SetCategory("Taxes");
    c.SetTitle("Road tax");
    CByteBuffer buffer;
    c.Pack(buffer);
    // 16 fixed bytes, the 8 letters of the title and its terminator. That leaves no room for the
    // category as text, yet it must come back from Unpack.
    EXPECT_EQ(buffer.Length(), 16 + 8 + 1);
    EXPECT_TRUE(CRecurringCost::IsPackedRecurringCost(buffer));
    CRecurringCost back;
    ASSERT_TRUE(back.Unpack(buffer));
    EXPECT_EQ(back.Amount(), 4990u);
    EXPECT_EQ(back.Interval(), 3);
    EXPECT_EQ(back.StartDate(), c.StartDate());
    EXPECT_EQ(back.EndDate(), c.EndDate());
    EXPECT_EQ(back.Title(), "Road tax");
    EXPECT_EQ(back.Category(), "Taxes");

    CByteBuffer cut;
    // Ten bytes end inside the fixed part, before the end date word at 12.
    cut.SetData(buffer.Bytes().left(10));
    EXPECT_FALSE(back.Unpack(cut));
}
