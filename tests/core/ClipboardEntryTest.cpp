// CClipboardEntry: an entry travels whole through the private clipboard format, and bytes
// that packing could not have written are refused.
#include "core/ClipboardEntry.h"

#include "common/MakeEntry.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Odometer, fuel, cost, flags and record id are all set to non-default values, so a field lost in
// packing shows up as a difference.
CLogEntry Sample() {
    CLogEntry e = MakeEntry(CDate::FromYmd(2024, 3, 20), 112000, 45678, 2099, QStringLiteral("Fuel"),
                            QStringLiteral("first\r\nsecond"));
    e.SetMissingRefuel();
    e.SetCredit(true);
    e.SetRecordId(77);
    return e;
}

} // namespace

TEST(ClipboardEntry, AnEntryComesBackWithoutCategoryOrRecordId) {
    const QByteArray bytes = CClipboardEntry::Pack(Sample());
    ASSERT_FALSE(bytes.isEmpty());
    CLogEntry back;
    ASSERT_TRUE(CClipboardEntry::Unpack(bytes, back));
    EXPECT_EQ(back.Date(), CDate::FromYmd(2024, 3, 20));
    EXPECT_EQ(back.Odometer(), 112000u);
    EXPECT_EQ(back.Fuel(), 45678u);
    EXPECT_EQ(back.Cost(), 2099u);
    EXPECT_TRUE(back.IsMissingRefuel());
    EXPECT_TRUE(back.IsCredit());
    EXPECT_EQ(back.Note(), "first\r\nsecond");
    EXPECT_EQ(back.Category(), "");
    // The sample had id 77; zero shows that a pasted entry does not claim the identity of the
    // stored record.
    EXPECT_EQ(back.RecordId(), 0u);
}

TEST(ClipboardEntry, BytesPackingCouldNotHaveWrittenAreRefused) {
    const QByteArray good = CClipboardEntry::Pack(Sample());
    // Works on a fresh copy of the good bytes, so each such case differs from a valid entry in one
    // byte only.
    const auto changed = [&](int at, uchar value) {
        QByteArray bytes = good;
        bytes[at] = char(value);
        return bytes;
    };
    // The fixed fields take 16 bytes, so offset 18 falls inside the note. The length 26 for the
    // HTML text counts the literal's own terminating zero after 25 characters, so that case cannot
    // be refused merely for lacking a final zero.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"fixed fields only", good.left(16)},
        {"note without its zero", good.left(good.size() - 1)},
        {"bytes after the note's zero", good + QByteArray("junk", 4)},
        {"a zero inside the note", changed(18, 0)},
        {"a recurring cost", changed(2, uchar(good[2]) | 0x80)},
        {"unused flag bits", changed(3, 0x01)},
        {"partial and missing at once", changed(2, 0x60)},
        {"a date word naming no day", changed(1, 0)},
        {"text of another program", QByteArray("<html>not an entry</html>", 26)},
    };
    for (const auto& c : cases) {
        // Starts from a filled entry: an odometer going from 112000 to 0 proves that Unpack clears
        // its output on failure.
        CLogEntry entry = Sample();
        EXPECT_FALSE(CClipboardEntry::Unpack(c.bytes, entry)) << c.name;
        EXPECT_EQ(entry.Odometer(), 0u) << c.name << ": nothing half-read stays";
    }
}
