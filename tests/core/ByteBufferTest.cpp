/*
 * Pins down the byte formats behind packed records: 16-bit dates, big-endian numbers, the category
 * block and Windows-1252 text. Expected bytes are spelled out next to the round trips, so a
 * mistake made the same way in both directions still shows. The category tests share one zeroed
 * block that successive Assign calls fill, so the order of the calls decides which slot a name
 * gets.
 */
#include "core/ByteBuffer.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

TEST(PalmDate, PacksAndUnpacksKnownValues) {
    struct Case {
        int year, month, day;
        uint16_t packed;
    };
    // The year since 1904 starts at bit 9, the month at bit 5 and the day at bit 0. For 1 March
    // 2006 that gives 102 * 512 + 3 * 32 + 1 = 52321, which is 0xCC61.
    const Case cases[] = {
        {2006, 3, 1, 0xCC61},
        {1904, 1, 1, 0x0021},
        {2031, 12, 31, uint16_t((127 << 9) | (12 << 5) | 31)},
    };
    for (const Case& c : cases) {
        const CDate date = CDate::FromYmd(c.year, c.month, c.day);
        EXPECT_EQ(PackPalmDate(date), c.packed) << c.year;
        const CDate back = UnpackPalmDate(c.packed);
        ASSERT_TRUE(back.IsValid());
        EXPECT_EQ(back, date);
    }
}

TEST(PalmDate, InvalidValuesGiveInvalidDates) {
    // Month and day 0, then 30 February 2004, then month 13, which fits its four bits but is no
    // month.
    for (const uint16_t value :
         {uint16_t(0), uint16_t((100 << 9) | (2 << 5) | 30), uint16_t((100 << 9) | (13 << 5) | 1)})
        EXPECT_FALSE(UnpackPalmDate(value).IsValid()) << value;
}

// 2032 is 128 years after 1904; shifted by nine bits, that one bit falls out of the 16-bit value.
TEST(PalmDate, YearsOutsideTheRangeWrap) {
    // Only 1904-2031 survive: 2032 comes back as 1904.
    EXPECT_EQ(UnpackPalmDate(PackPalmDate(CDate::FromYmd(2032, 5, 6))), CDate::FromYmd(1904, 5, 6));
}

TEST(BigEndian, FieldsRoundTrip) {
    std::array<uint8_t, 6> bytes{};
    uint8_t* cursor = bytes.data();
    // The Put calls advance the cursor past what they wrote, two bytes and then four.
    PutBigEndian16(cursor, 0x1234);
    PutBigEndian32(cursor, 0xA1B2C3D4);
    EXPECT_EQ(cursor, bytes.data() + 6);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(GetBigEndian16(bytes.data()), 0x1234);
    EXPECT_EQ(GetBigEndian32(bytes.data() + 2), 0xA1B2C3D4u);
    EXPECT_EQ(SwapBytes32(0x11223344), 0x44332211u);
}

class CategoryBlockTest : public ::testing::Test {
protected:
    std::array<uint8_t, CByteBuffer::kCategoryBlockSize> block{};
    // Stores the name in the shared block, or finds it there, and returns the attributes, whose
    // low four bits now hold the slot's index.
    uint8_t Assign(const QString& name, uint8_t attributes = 0) {
        CByteBuffer buffer;
        buffer.attributes = attributes;
        buffer.categoryName = name;
        buffer.AssignCategoryInBlock(block.data());
        return buffer.attributes;
    }
};

TEST_F(CategoryBlockTest, SlotsAndUniqueIds) {
    EXPECT_EQ(Assign("Fuel"), 0);
    // Sixteen names of 16 bytes follow the first two bytes, so the unique ids start at 2 + 16 * 16
    // = 258.
    EXPECT_EQ(block[258], 128);
    EXPECT_EQ(Assign("Maintenance"), 1);
    EXPECT_EQ(block[259], 129);
    EXPECT_EQ(Assign("fuel", 0x31), 0x30) << "found again with case ignored, upper bits kept";
    CByteBuffer reader;
    reader.attributes = 1;
    reader.CategoryNameFromBlock(block.data());
    EXPECT_EQ(reader.categoryName, "Maintenance");
}

TEST_F(CategoryBlockTest, LongNamesAreCutToFifteenBytes) {
    Assign("A category name longer than fifteen");
    EXPECT_EQ(block[2 + 15], 0);
    CByteBuffer reader;
    reader.CategoryNameFromBlock(block.data());
    EXPECT_EQ(reader.categoryName, "A category name");
}

TEST_F(CategoryBlockTest, SeventeenthNameKeepsTheOldIndex) {
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(Assign(QString("Cat%1").arg(i)), i);
    // With the sixteen slots taken, the attributes come back unchanged instead of pointing at
    // another name.
    EXPECT_EQ(Assign("Another", 0x05), 0x05);
}

TEST(ByteBufferCopy, DuplicatesBytesAndKeepsEmptyEmpty) {
    CByteBuffer a;
    const uint8_t bytes[] = {1, 2, 3};
    a.SetData(bytes, 3);
    CByteBuffer b = a;
    // Shortening the source afterwards shows that the copy has its own length and bytes.
    a.SetData(bytes, 1);
    EXPECT_EQ(b.Length(), 3);
    CByteBuffer empty;
    empty.SetData(bytes, 0);
    CByteBuffer copy = empty;
    EXPECT_FALSE(copy.HasData());
}

TEST(AnsiText, Windows1252BothWaysAndQuestionMarks) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Öl €")), QByteArray("\xD6l \x80"));
    EXPECT_EQ(FromAnsi("\xD6l \x80", 4), QString::fromUtf8("Öl €"));
    // The last character is a surrogate pair in UTF-16, yet it gives one question mark, not two.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u0416b\U0001F697")), QByteArray("a?b?"));
    const uint8_t noZero[] = {'a', 'b', 'c'};
    // Without a terminating zero the given maximum of 2 ends the text.
    EXPECT_EQ(FromAnsiZ(noZero, 2), "ab");
}
