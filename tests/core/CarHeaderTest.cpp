/*
 * Exercises the car header in its three forms: the object with its units, currency, recurring
 * costs and reminders, the property list of a store record, and the packed big-endian record.
 * Headers are mostly written out and read into a second object, so what survives is judged from
 * the stored form alone. Damaged input is cut or altered byte by byte at known offsets, which ties
 * these tests to the exact layouts.
 */
#include "core/CarHeader.h"
#include "common/ScopedLocale.h"
#include "core/ByteBuffer.h"

#include <gtest/gtest.h>

TEST(CarHeaderDefaults, FollowTheUsersLanguage) {
    struct Case {
        const char* locale;
        bool metric;
        uint16_t flags;
        const char* currency;
    };
    // The currency does not decide the units: de_DE and fr_FR share the euro but differ in all
    // three unit flags (0 against 7).
    const Case cases[] = {
        {"de_DE", true, 0, "€"},
        {"de_CH", true, 0, "CHF"},
        {"fr_FR", false, 7, "€"},
        {"en_US", false, 7, "$"},
    };
    for (const Case& c : cases) {
        // The locale has to be in place before the header is constructed, because the constructor
        // picks the defaults.
        ScopedLocale locale(c.locale);
        CCarHeader h;
        EXPECT_EQ(h.IsKm(), c.metric) << c.locale;
        EXPECT_EQ(h.IsConsumption(), c.metric) << c.locale;
        EXPECT_EQ(h.Flags(), c.flags) << c.locale;
        EXPECT_EQ(h.Currency(), QString::fromUtf8(c.currency)) << c.locale;
    }
}

TEST(CarHeaderFlags, DisplayUnitsDifferingFromTheUnits) {
    CCarHeader h;
    const bool yes = true, no = false;
    h.SetUnits(&yes, &no, &yes);
    h.SetDisplayUnits(&no, &no);
    // Bit 2 comes from the second unit being off. Bit 8 says that the distance is displayed
    // differently from its unit; the second display setting matches its unit, so it adds no bit.
    EXPECT_EQ(h.Flags(), 2 | 8);
    CCarHeader back;
    back.SetFlags(h.Flags());
    bool km = false, litres = true;
    back.GetDisplayUnits(&km, &litres);
    EXPECT_FALSE(km);
    EXPECT_FALSE(litres);
    EXPECT_TRUE(back.IsKm());
}

TEST(CarHeaderRecord, EmptyListsRemoveTheirProperties) {
    CCarHeader h;
    h.SetCarName("Golf");
    // The two lists are the last of the eight properties. An empty one is still sent, marked for
    // removal, so that a list stored earlier disappears from the record.
    CePropertyList props = h.ToProperties();
    ASSERT_EQ(props.size(), 8u);
    EXPECT_TRUE(props[6].remove);
    EXPECT_TRUE(props[7].remove);

    h.AppendRecurringCost(std::make_unique<CRecurringCost>());
    h.AppendReminder(std::make_unique<CReminder>());
    props = h.ToProperties();
    EXPECT_FALSE(props[6].remove);
    CCarHeader back;
    back.FromProperties(1, props);
    EXPECT_EQ(back.CarName(), "Golf");
    EXPECT_EQ(back.ReminderCount(), 1);
    EXPECT_EQ(back.RecurringCostCount(), 1);
}

TEST(CarHeaderRecord, MissingCurrencyReadsAsTheLocales) {
    CCarHeader h;
    h.FromProperties(1, {CeProperty::Text(7, "Golf")});
    // The header was filled from a record with just the car name, so the currency falls back to
    // the locale's default.
    EXPECT_EQ(h.Currency(), "$");
}

TEST(ListBlob, ItemLengthsAndDamagedBlobs) {
    std::vector<std::unique_ptr<CRecurringCost>> costs;
    costs.push_back(std::make_unique<CRecurringCost>());
    costs[0]->SetCategory("Taxe");
    costs[0]->SetTitle("Tax");
    const QByteArray blob = BuildRecurringCostBlob(costs);
    // Four bytes of item count, four bytes of item length, then the 41 bytes of the single item.
    ASSERT_EQ(blob.size(), 4 + 4 + 41);

    // Cut blobs, a count larger than the items, and a length past the end read nothing beyond.
    for (int cut = 0; cut < blob.size(); ++cut)
        EXPECT_TRUE(ParseRecurringCostBlob(blob.left(cut)).empty()) << cut;
    QByteArray bigCount = blob;
    // The count is little-endian, so its low byte now claims 127 items; reading stops after the
    // one that is there.
    bigCount[0] = char(0x7F);
    EXPECT_EQ(ParseRecurringCostBlob(bigCount).size(), 1u);
    QByteArray negative = blob;
    // Byte 3 carries the sign bit of the count, which turns negative and has to read as an empty
    // list.
    negative[3] = char(0x80);
    EXPECT_TRUE(ParseRecurringCostBlob(negative).empty());

    // An item with a wrong magic is dropped, the next one still read.
    std::vector<std::unique_ptr<CReminder>> reminders;
    reminders.push_back(std::make_unique<CReminder>());
    reminders.push_back(std::make_unique<CReminder>());
    reminders[1]->SetTitle("Oil");
    QByteArray two = BuildReminderBlob(reminders);
    // Byte 8 is the first byte of the first item, after the count and that item's length. The
    // length stays intact, so the reader can still step over the item to the next one.
    two[8] = 0;
    const auto parsed = ParseReminderBlob(two);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0]->Title(), "Oil");
}

TEST(CarHeaderPack, LayoutAndRoundTrip) {
    CCarHeader h;
    h.SetCarName("A very long car name beyond twenty");
    h.SetCurrency("EURO");
    auto r = std::make_unique<CReminder>();
    r->SetType(CReminder::kByDateOrMileage);
    r->SetDueDate(CDate::FromYmd(2007, 5, 3));
    r->SetDueOdometer(123456);
    r->SetRepeatDays(365);
    r->SetRepeatMileage(150000);
    r->SetTitle(QString(50, 'x'));
    h.AppendReminder(std::move(r));

    CByteBuffer buffer;
    ASSERT_TRUE(h.Pack(buffer));
    // A header of 44 bytes and 58 bytes for the one reminder.
    ASSERT_EQ(buffer.Length(), 44 + 58);
    const uint8_t* b = buffer.Data();
    EXPECT_EQ(GetBigEndian32(b), 0xFEFEFEFEu);
    EXPECT_EQ(GetBigEndian16(b + 4), 0xC000);
    // The currency is written twice, each time as three characters and a zero, so "EURO" loses its
    // last letter.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b + 6), 4), QByteArray("EUR\0", 4));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b + 10), 4), QByteArray("EUR\0", 4));
    EXPECT_EQ(b[40], 0) << "car name keeps its terminating zero";
    EXPECT_EQ(b[44], 0xE0);
    // Odometers are packed in tens: 123456 is stored as 12345 and comes back as 123450. The repeat
    // distance of 150000 is a multiple of ten and survives unchanged.
    EXPECT_EQ(GetBigEndian32(b + 44 + 4), 12345u);
    EXPECT_EQ(b[44 + 56], 0) << "reminder text keeps its terminating zero";

    CCarHeader back;
    ASSERT_TRUE(back.Unpack(buffer));
    EXPECT_EQ(back.CarName(), "A very long car name");
    EXPECT_EQ(back.Currency(), "EUR");
    ASSERT_EQ(back.ReminderCount(), 1);
    EXPECT_EQ(back.ReminderAt(0)->Type(), CReminder::kByDateOrMileage);
    EXPECT_EQ(back.ReminderAt(0)->DueOdometer(), 123450u);
    EXPECT_EQ(back.ReminderAt(0)->RepeatMileage(), 150000u);
    EXPECT_EQ(back.ReminderAt(0)->RepeatDays(), 365);
    // Forty of the fifty characters fit in front of the zero at offset 56 of the reminder.
    EXPECT_EQ(back.ReminderAt(0)->Title(), QString(40, 'x'));
}

TEST(CarHeaderPack, RefusesWrongMarkAndShortRecords) {
    CCarHeader h;
    CByteBuffer buffer;
    h.Pack(buffer);
    QByteArray bytes = buffer.Bytes();
    bytes[0] = 0;
    CByteBuffer wrong;
    wrong.SetData(bytes);
    EXPECT_FALSE(h.Unpack(wrong));
    CByteBuffer cut;
    // Thirty bytes end inside the 44-byte header.
    cut.SetData(buffer.Bytes().left(30));
    EXPECT_FALSE(h.Unpack(cut));

    // A reminder count larger than the record holds reads only the reminders present.
    QByteArray counted = buffer.Bytes();
    // Byte 43 is the last of the header and belongs to the reminder count; no reminder bytes
    // follow it here.
    counted[43] = 9;
    CByteBuffer more;
    more.SetData(counted);
    ASSERT_TRUE(h.Unpack(more));
    EXPECT_EQ(h.ReminderCount(), 0);
}

TEST(CarHeaderCopy, TakesItemsButKeepsDisplayUnits) {
    CCarHeader source;
    source.SetCarName("Golf");
    source.AppendRecurringCost(std::make_unique<CRecurringCost>());
    const bool no = false;
    source.SetUnits(&no, &no, &no);
    CCarHeader target;
    const bool yes = true;
    target.SetDisplayUnits(&yes, &yes);
    // The distance unit is taken from the source, while the display setting made on the target
    // before the copy stays, even though the two now differ.
    target.CopyFrom(source);
    EXPECT_EQ(target.CarName(), "Golf");
    EXPECT_EQ(target.RecurringCostCount(), 1);
    EXPECT_FALSE(target.IsKm());
    bool km = false;
    target.GetDisplayUnits(&km, nullptr);
    EXPECT_TRUE(km);
    // Different pointers show that the items are cloned, so each header owns its own.
    EXPECT_NE(target.RecurringCostAt(0), source.RecurringCostAt(0));
}
