/*
 * Checks when a reminder falls due, how confirming it sets the next due point, and how it is shown
 * and stored. The type decides which of the two due values counts: the date, the odometer, or
 * whichever is reached first. IsDue, Reschedule and ListText all follow it, and a type outside the
 * three known kinds is not due, does not move and has no list text. Odometer values are in tenths,
 * so 450000 stands for 45,000.
 */
#include "items/Reminder.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
CDate D(int y, int m, int d) {
    return CDate::FromYmd(y, m, d);
}
} // namespace

// Reaching the due value is enough: 450000 at 450000 is due, 449999 is not. The mileage cases show
// that a date 100 days past is ignored, and the combined kind needs just one of its two values
// reached. The unknown type 7 stays not due although both its date and its odometer have passed.
TEST(ReminderDue, ByDateAndByOdometer) {
    const CDate today = D(2006, 5, 3);
    struct Case {
        int type;
        CDate due;
        uint32_t dueOdometer;
        uint32_t odometer;
        bool expected;
    };
    const Case cases[] = {
        {CReminder::kByDate, today, 0, 0, true},
        {CReminder::kByDate, today.AddDays(1), 0, 0, false},
        {CReminder::kByMileage, today.AddDays(-100), 450000, 450000, true},
        {CReminder::kByMileage, today.AddDays(-100), 450000, 449999, false},
        {CReminder::kByMileage, today, 0, 0, true},
        {CReminder::kByMileage, today, 10, 0, false},
        {CReminder::kByDateOrMileage, today.AddDays(5), 100, 100, true},
        {CReminder::kByDateOrMileage, today, 100, 0, true},
        {CReminder::kByDateOrMileage, today.AddDays(5), 100, 99, false},
        {7, today.AddDays(-5), 0, 100, false},
    };
    for (const Case& c : cases) {
        CReminder r;
        r.SetType(c.type);
        r.SetDueDate(c.due);
        r.SetDueOdometer(c.dueOdometer);
        EXPECT_EQ(r.IsDue(today, c.odometer), c.expected)
            << c.type << " " << c.dueOdometer << " " << c.odometer;
    }
}

// The new due point is the confirmation plus the repeat, whatever the old due point was. A repeat
// is a plain count of days, so 29 February 2008 plus 365 gives 28 February 2009.
TEST(ReminderReschedule, CountsFromTheConfirmation) {
    CReminder byDate;
    byDate.SetRepeatDays(365);
    byDate.Reschedule(D(2006, 5, 3), 0);
    EXPECT_EQ(byDate.DueDate(), D(2007, 5, 3));
    byDate.Reschedule(D(2008, 2, 29), 0);
    EXPECT_EQ(byDate.DueDate(), D(2009, 2, 28));
    // 365 days from 3 May run into the next year's 2 May when a 29 February lies between.
    byDate.Reschedule(D(2007, 5, 3), 0);
    EXPECT_EQ(byDate.DueDate(), D(2008, 5, 2));

    CReminder both;
    both.SetType(CReminder::kByDateOrMileage);
    both.SetRepeatMileage(150000);
    both.Reschedule(D(2006, 5, 3), 420000);
    // No repeat days were set, so the date lands on the confirmation day itself. The reminder is
    // therefore due again at once by date, although odometer 0 is far below 570000.
    EXPECT_EQ(both.DueDate(), D(2006, 5, 3));
    EXPECT_EQ(both.DueOdometer(), 570000u);
    EXPECT_TRUE(both.IsDue(D(2006, 5, 3), 0));
}

TEST(ReminderReschedule, MovesOnlyTheKindsItIsDueBy) {
    struct Case {
        int type;
        CDate dueDate;
        uint32_t dueOdometer;
    };
    // Confirmed on 3 May 2006 at 42,000.0 with 30 days and 5,000.0 to go; the reminder was
    // due on 1 January 2006 at 40,000.0.
    const Case cases[] = {
        {CReminder::kByMileage, D(2006, 1, 1), 470000},
        {CReminder::kByDate, D(2006, 6, 2), 400000},
        {CReminder::kByDateOrMileage, D(2006, 6, 2), 470000},
        {7, D(2006, 1, 1), 400000},
    };
    // Both repeats are set in each case, so the type alone decides what moves. Mileage gives
    // 420000 + 50000 = 470000; counting from the old 400000 would give 450000.
    for (const Case& c : cases) {
        CReminder r;
        r.SetType(c.type);
        r.SetDueDate(D(2006, 1, 1));
        r.SetDueOdometer(400000);
        r.SetRepeatDays(30);
        r.SetRepeatMileage(50000);
        r.Reschedule(D(2006, 5, 3), 420000);
        EXPECT_EQ(r.DueDate(), c.dueDate) << c.type;
        EXPECT_EQ(r.DueOdometer(), c.dueOdometer) << c.type;
    }
}

TEST(ReminderKind, SetKind) {
    CReminder r;
    r.SetKind(true, true);
    EXPECT_EQ(r.Type(), CReminder::kByDateOrMileage);
    r.SetKind(false, true);
    EXPECT_EQ(r.Type(), CReminder::kByMileage);
    // Asking for neither kind right after mileage must still read as mileage, so the type remains
    // one of the known three.
    r.SetKind(false, false);
    EXPECT_EQ(r.Type(), CReminder::kByMileage);
    r.SetKind(true, false);
    EXPECT_EQ(r.Type(), CReminder::kByDate);
}

TEST(ReminderText, ListAndDueTexts) {
    CReminder r;
    r.SetDueDate(D(2006, 5, 3));
    // 45,000.4 in tenths; the texts drop the last digit and show 45,000.
    r.SetDueOdometer(450004);
    r.SetTitle("Oil change" + QString(30, '!'));
    // The title has 40 characters. The list text keeps the first 30, while DueText carries the
    // whole title.
    const QString cut = r.Title().left(30);
    r.SetType(CReminder::kByMileage);
    EXPECT_EQ(r.ListText(), "45,000 " + cut);
    r.SetType(CReminder::kByDate);
    EXPECT_EQ(r.ListText(), "5/3/2006 " + cut);
    r.SetType(CReminder::kByDateOrMileage);
    EXPECT_EQ(r.ListText(), "5/3/2006/45,000 " + cut);
    EXPECT_EQ(r.DueText(), "5/3/2006\r\n45,000\r\n" + r.Title());
    r.SetType(5);
    EXPECT_EQ(r.ListText(), "");
}

TEST(ReminderBlob, PaddedLengthAndRoundTrip) {
    CReminder r;
    r.SetTitle("Oil");
    EXPECT_EQ(r.BlobSize(), 40u);
    r.SetCategory("Maintenance");
    r.SetType(CReminder::kByDateOrMileage);
    r.SetRepeatDays(30);
    r.SetRepeatMileage(10000);
    r.SetDueOdometer(5);
    r.SetDueDate(D(2006, 1, 2));
    // The non-zero fill makes the check of the last byte meaningful: a padding byte that WriteBlob
    // skipped would still read 0x55.
    QByteArray bytes(int(r.BlobSize()), '\x55');
    r.WriteBlob(reinterpret_cast<uint8_t*>(bytes.data()));
    EXPECT_EQ(bytes.left(4), QByteArray("\x11\x22\x33\x44"));
    EXPECT_EQ(bytes.back(), '\0') << "fill bytes are zero";
    CReminder back;
    ASSERT_TRUE(back.ReadBlob(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size())));
    EXPECT_EQ(back.Type(), CReminder::kByDateOrMileage);
    EXPECT_EQ(back.RepeatDays(), 30);
    EXPECT_EQ(back.RepeatMileage(), 10000u);
    EXPECT_EQ(back.DueOdometer(), 5u);
    EXPECT_EQ(back.DueDate(), D(2006, 1, 2));
    EXPECT_EQ(back.Category(), "Maintenance");
    EXPECT_EQ(back.Title(), "Oil");
    // The bytes are good but the stated length of 20 is too short, as even a reminder with just
    // the title Oil takes 40.
    EXPECT_FALSE(back.ReadBlob(reinterpret_cast<const uint8_t*>(bytes.constData()), 20));
}
