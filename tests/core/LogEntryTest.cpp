/*
 * Checks how a log entry becomes a packed byte record or a property list, and what is read back
 * from each. The packing tests send SampleEntry through Pack and read the bytes with Unpack; the
 * property tests use ToProperties and FromProperties. The packed form is a 16-byte head, then the
 * note and a closing zero, while the category travels beside the bytes in categoryName. One test
 * opens a real store to write over a deleted record.
 */
#include "core/LogEntry.h"
#include "core/ByteBuffer.h"

#include "common/QtPrinters.h"
#include "common/TempStore.h"

#include <gtest/gtest.h>

namespace {
CLogEntry SampleEntry() {
    CLogEntry e;
    e.SetDate(CDate::FromYmd(2006, 3, 1));
    e.SetOdometer(123456);
    e.SetCost(4990);
    e.SetFuel(45670);
    e.SetCategory("Fuel");
    e.SetNote("first line\r\nsecond line");
    e.SetPartialRefuel();
    return e;
}
} // namespace

TEST(LogEntryPack, FuelFormsAndRoundTrip) {
    struct Case {
        uint32_t fuel;
        uint32_t packed;
    };
    // A fuel amount divisible by ten is packed as a tenth of itself: 45670 becomes 4567. 45678
    // would lose its last digit that way, so it is packed whole, with the top bit set to tell the
    // two forms apart.
    for (const Case c : {Case{45670, 4567}, Case{45678, 45678u | 0x80000000u}, Case{0, 0}}) {
        CLogEntry e = SampleEntry();
        e.SetFuel(c.fuel);
        CByteBuffer buffer;
        ASSERT_TRUE(e.Pack(buffer));
        EXPECT_EQ(GetBigEndian32(buffer.Data() + 12), c.packed);
        CLogEntry back;
        ASSERT_TRUE(back.Unpack(buffer));
        EXPECT_EQ(back.Fuel(), c.fuel);
    }
}

TEST(LogEntryPack, NoteLineBreaksAndFields) {
    const CLogEntry e = SampleEntry();
    CByteBuffer buffer;
    e.Pack(buffer);
    // The note has 10 + 2 + 11 = 23 characters, but its line break is packed as one byte: 22, plus
    // the closing zero, after the head. Unpack restores the CR LF pair.
    EXPECT_EQ(buffer.Length(), 16 + 22 + 1);
    EXPECT_EQ(GetBigEndian16(buffer.Data()), 0xCC61);
    EXPECT_EQ(GetBigEndian16(buffer.Data() + 2), 0x4000);
    EXPECT_EQ(buffer.categoryName, "Fuel");
    CLogEntry back;
    ASSERT_TRUE(back.Unpack(buffer));
    EXPECT_EQ(back.Note(), e.Note());
    EXPECT_EQ(back.Category(), "Fuel");
    EXPECT_EQ(back.Date(), e.Date());
    EXPECT_EQ(back.Odometer(), e.Odometer());
    EXPECT_TRUE(back.IsPartialRefuel());
    CByteBuffer again;
    back.Pack(again);
    EXPECT_EQ(again.Bytes(), buffer.Bytes());
}

TEST(LogEntryPack, CostKeepsOnlyTwentyEightBits) {
    CLogEntry e = SampleEntry();
    // Bit 28 lies just above the field and is lost on the way: 0x1FFFFFFF comes back as
    // 0x0FFFFFFF.
    e.SetCost(0x1FFFFFFF);
    CByteBuffer buffer;
    e.Pack(buffer);
    CLogEntry back;
    back.Unpack(buffer);
    EXPECT_EQ(back.Cost(), 0x0FFFFFFFu);
}

TEST(LogEntryUnpack, RefusesShortAndNonEntryRecords) {
    CByteBuffer buffer;
    SampleEntry().Pack(buffer);
    QByteArray bytes = buffer.Bytes();
    // Byte 2 is the high half of the flag word at offset 2, so this sets 0x8000 beside the 0x4000
    // of the partial mark.
    bytes[2] = char(bytes[2] | 0x80);
    CByteBuffer recurring;
    recurring.SetData(bytes);
    CLogEntry e;
    e.SetNote("kept?");
    EXPECT_FALSE(e.Unpack(recurring));
    // The fields before the mark are read; the rest stays reset.
    EXPECT_EQ(e.Date(), CDate::FromYmd(2006, 3, 1));
    EXPECT_TRUE(e.IsPartialRefuel());
    EXPECT_EQ(e.Odometer(), 123456u);
    EXPECT_EQ(e.Cost(), 4990u);
    EXPECT_EQ(e.Fuel(), 0u);
    EXPECT_EQ(e.Note(), "");
    EXPECT_EQ(e.Category(), "");

    // Length 16 is a whole head with no note byte after it, not even the closing zero, and is
    // refused too.
    for (int length : {0, 1, 15, 16}) {
        CByteBuffer shortOne;
        shortOne.SetData(buffer.Bytes().left(length));
        EXPECT_FALSE(e.Unpack(shortOne)) << length;
    }
}

TEST(LogEntryUnpack, NoteWithoutTerminatingZeroStopsAtTheEnd) {
    CByteBuffer buffer;
    SampleEntry().Pack(buffer);
    CByteBuffer cut;
    cut.SetData(buffer.Bytes().left(16 + 5)); // "first", no zero
    CLogEntry e;
    ASSERT_TRUE(e.Unpack(cut));
    EXPECT_EQ(e.Note(), "first");
}

TEST(LogEntryRecord, PropertiesAndPlaceholder) {
    CLogEntry e = SampleEntry();
    e.SetCredit(true);
    CLogEntry back;
    back.FromProperties(7, e.ToProperties());
    EXPECT_EQ(back.RecordId(), 7u);
    EXPECT_EQ(back.Date(), e.Date());
    EXPECT_EQ(back.Flags(), CLogEntry::kPartial | CLogEntry::kCredit);
    EXPECT_EQ(back.Note(), e.Note());

    e.MarkPlaceholder();
    const CePropertyList props = e.ToProperties();
    EXPECT_EQ(props[0].number, 1u);
    EXPECT_EQ(props[1].number, 0u);
    EXPECT_EQ(props[4].number & CLogEntry::kPlaceholder, CLogEntry::kPlaceholder);
}

TEST(LogEntryRecord, MissingPropertiesLeaveDefaults) {
    CLogEntry e;
    e.SetDate(CDate::FromYmd(2006, 3, 1));
    e.SetCategory("Fuel");
    e.FromProperties(3, {CeProperty::UInt32(0, 5)});
    EXPECT_EQ(e.Category(), "");
    EXPECT_TRUE(e.Date().IsValid()) << "no date key: the zero date";
    EXPECT_EQ(e.Date(), CDate());
    e.FromProperties(3, {CeProperty::UInt32(1, 0)});
    EXPECT_FALSE(e.Date().IsValid()) << "a date key of 0";
}

// Renaming and removing categories and writing placeholders rely on the answer alone.
TEST(LogEntryRecord, AWriteOverARecordThatIsGoneFails) {
    TempStore t;
    ASSERT_TRUE(t.store->OpenCar("Golf"));
    CLogEntry e = SampleEntry();
    ASSERT_TRUE(t.store->SaveEntry(e));
    ASSERT_TRUE(t.store->DeleteEntry(e.RecordId()));
    auto db = t.records->OpenDatabase(t.store->DatabaseId(), CeSortOrder(), false);
    ASSERT_TRUE(db);
    // DeleteEntry was given only the id, so the entry still carries it and WriteRecord aims at the
    // deleted record. The failure also resets the id to 0.
    e.SetCategory("Tyres");
    EXPECT_FALSE(e.WriteRecord(*db));
    EXPECT_EQ(e.RecordId(), 0u);
}

TEST(LogEntryMarks, PartialAndMissingExcludeEachOther) {
    CLogEntry e;
    e.SetPartialRefuel();
    e.SetMissingRefuel();
    EXPECT_FALSE(e.IsPartialRefuel());
    EXPECT_TRUE(e.IsMissingRefuel());
    e.SetPartialRefuel();
    EXPECT_FALSE(e.IsMissingRefuel());
    EXPECT_TRUE(e.MatchesCategory(""));
    e.SetCategory("Fuel");
    // Names are compared whole and without regard to case, so a mere prefix does not match.
    EXPECT_TRUE(e.MatchesCategory("fUEL"));
    EXPECT_FALSE(e.MatchesCategory("Fue"));
}
