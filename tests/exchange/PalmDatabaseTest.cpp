// CPalmDatabase: the layout it writes, the category table, the round trip, and a table of
// damaged files that Read must refuse without reading past its bytes.
#include "exchange/PalmDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Resource type, resource id and attributes keep their defaults. The category travels as a name,
// and the database turns it into a slot number.
CByteBuffer Record(const QByteArray& data, const QString& category = QString()) {
    CByteBuffer buffer;
    buffer.SetData(data);
    buffer.categoryName = category;
    return buffer;
}

// Reads big-endian. Each byte passes through uint8_t first, because a signed char such as 0xFE
// would otherwise sign-extend and set all the higher bits. The caller must ensure that at + 3 lies
// inside the array.
uint32_t U32(const QByteArray& bytes, qsizetype at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}
uint16_t U16(const QByteArray& bytes, qsizetype at) {
    return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
}
// Overwrites four existing bytes, highest first, and leaves the size alone, so a damaged variant
// differs from the valid file only where intended. The value 106 becomes 00 00 00 6A.
void SetU32(QByteArray& bytes, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (24 - 8 * i));
}
void SetU16(QByteArray& bytes, qsizetype at, uint16_t v) {
    bytes[at] = char(v >> 8);
    bytes[at + 1] = char(v);
}
// Labels are 16 bytes each, after a two-byte field, so slot 1 starts at byte 18. Passing
// constData() makes the conversion stop at the first zero byte, which drops the padding.
QString Label(const QByteArray& appInfo, int slot) {
    return QString::fromLatin1(appInfo.mid(2 + 16 * slot, 16).constData());
}
// The ids are one byte per slot and follow the 16 * 16 = 256 label bytes; the id of slot 1 is at
// byte 259.
uint8_t LabelId(const QByteArray& appInfo, int slot) {
    return uint8_t(appInfo[2 + 256 + slot]);
}

TEST(PalmDatabaseTest, WithoutCategoriesThereIsNoApplicationInfoBlock) {
    CPalmDatabase db(QStringLiteral("GravelyntDBGolf"), "VazA", "DATA", false);
    db.AddItem(Record("first"));
    db.AddItem(Record("second!"));
    // An empty record still needs its own entry in the list, although it adds no data.
    db.AddItem(Record(""));
    const QByteArray bytes = db.ToBytes();
    const int n = 3;
    EXPECT_EQ(QByteArray(bytes.constData()), QByteArray("GravelyntDBGolf"));
    // The name field is 32 bytes: 15 characters here, then 17 zeros up to the next field.
    EXPECT_EQ(bytes.mid(15, 17), QByteArray(17, '\0'));
    EXPECT_EQ(U16(bytes, 32), 8) << "backup flag";
    EXPECT_EQ(U16(bytes, 34), 0);
    EXPECT_EQ(U32(bytes, 48), 0u);
    EXPECT_EQ(U32(bytes, 52), 0u) << "no application-info block";
    EXPECT_EQ(U32(bytes, 56), 0u);
    EXPECT_EQ(bytes.mid(60, 4), QByteArray("DATA"));
    EXPECT_EQ(bytes.mid(64, 4), QByteArray("VazA"));
    EXPECT_EQ(U32(bytes, 68), 0u);
    EXPECT_EQ(U32(bytes, 72), 0u);
    EXPECT_EQ(U16(bytes, 76), n);
    // The data starts after the 78-byte header, three entries of 8 bytes and a gap of 2, at 104.
    // The next offsets add the lengths 5 and 7, giving 109 and 116. The last equals the file size,
    // because that record is empty.
    EXPECT_EQ(U32(bytes, 78), uint32_t(80 + 8 * n));
    EXPECT_EQ(U32(bytes, 86), uint32_t(80 + 8 * n + 5));
    EXPECT_EQ(U32(bytes, 94), uint32_t(80 + 8 * n + 12));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(U32(bytes, 78 + 8 * i + 4), 0u) << "attributes and unique id of record " << i;
    EXPECT_EQ(bytes.mid(78 + 8 * n, 2), QByteArray(2, '\0')) << "gap";
    // Taking everything to the end also proves that nothing is written between or after the
    // records.
    EXPECT_EQ(bytes.mid(80 + 8 * n), QByteArray("firstsecond!"));
    // The three dates are now, in seconds since 1904.
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch() + CPalmDatabase::kPalmEpochOffset);
    // The subtraction is unsigned, so a date later than now would wrap to a huge number and fail,
    // just as one more than five seconds old does.
    for (int at : {36, 40, 44})
        EXPECT_LE(now - U32(bytes, at), 5u);
}

TEST(PalmDatabaseTest, CategoriesGetLabelsAndUniqueIds) {
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    db.AddItem(Record("a", QStringLiteral("Fuel")));
    db.AddItem(Record("b", QStringLiteral("Maintenance")));
    db.AddItem(Record("c"));
    // Differs from the first category only in case and must reuse its slot, which the expected
    // slot numbers 1, 2, 0, 1 below confirm.
    db.AddItem(Record("d", QStringLiteral("fuel")));
    ASSERT_TRUE(db.HasAppInfo());
    const QByteArray info = db.AppInfo();
    // 2 bytes, 256 of labels, 16 of ids and 2 at the end make 276.
    ASSERT_EQ(info.size(), 276);
    EXPECT_EQ(Label(info, 0), QStringLiteral("Unfiled"));
    EXPECT_EQ(LabelId(info, 0), 0);
    EXPECT_EQ(Label(info, 1), QStringLiteral("Fuel"));
    // Slot 0 keeps id 0, and the other slots count up from 128, so slot n has id 127 + n.
    EXPECT_EQ(LabelId(info, 1), 128);
    EXPECT_EQ(Label(info, 2), QStringLiteral("Maintenance"));
    EXPECT_EQ(LabelId(info, 2), 129);
    EXPECT_EQ(Label(info, 3), QString());
    EXPECT_EQ(info.right(2), QByteArray(2, '\0'));

    const QByteArray bytes = db.ToBytes();
    EXPECT_EQ(U32(bytes, 52), uint32_t(80 + 8 * 4)) << "the block follows the gap";
    const uint8_t expected[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(uint8_t(bytes[78 + 8 * i + 4]), expected[i]) << i;
    // With a block present the records move back by its size: 80 + 32 = 112 for the block, 388 for
    // the first record.
    EXPECT_EQ(U32(bytes, 78), uint32_t(80 + 8 * 4 + 276));
    EXPECT_EQ(bytes.mid(80 + 8 * 4, 276), info);
    EXPECT_EQ(bytes.right(4), QByteArray("abcd"));
}

TEST(PalmDatabaseTest, FullCategoryTableLeavesFurtherCategoriesUnfiled) {
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    // These 15 names and "Unfiled" in slot 0 use up all 16 slots.
    for (int i = 1; i <= 15; ++i)
        db.AddItem(Record("r", QStringLiteral("Category %1").arg(i)));
    db.AddItem(Record("r", QStringLiteral("Sixteenth")));
    // A full table must still be searched: a known name gets its old slot 7, and only a new one
    // falls back to 0.
    db.AddItem(Record("r", QStringLiteral("Category 7")));
    EXPECT_EQ(db.GetItem(14).attributes, 15);
    EXPECT_EQ(db.GetItem(15).attributes, 0);
    EXPECT_EQ(db.GetItem(16).attributes, 7);
    EXPECT_EQ(LabelId(db.AppInfo(), 15), 142);
}

TEST(PalmDatabaseTest, LongCategoryNamesShareTheirLabel) {
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    // A label holds 15 characters and a closing zero, so names have to be compared in their
    // shortened form. Compared in full, each of the 20 records would claim a new slot, and the
    // last would find the table full and get 0.
    for (int i = 0; i < 20; ++i)
        db.AddItem(Record("r", QStringLiteral("A very long category name")));
    EXPECT_EQ(Label(db.AppInfo(), 1), QStringLiteral("A very long cat"));
    EXPECT_EQ(Label(db.AppInfo(), 2), QString());
    EXPECT_EQ(db.GetItem(19).attributes, 1);
}

TEST(PalmDatabaseTest, ReadGivesBackWhatWriteWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.pdb"));
    CPalmDatabase db(QStringLiteral("GravelyntDBÖl"), "VazA", "DATA", false);
    db.AddItem(Record(QByteArray("\xFE\xFE\xFE\xFE header", 11)));
    db.AddItem(Record("fuel entry", QStringLiteral("Fuel")));
    // Without data, this record survives the round trip only through its list entry, which carries
    // both its offset and its category.
    db.AddItem(Record("", QStringLiteral("Maintenance")));
    db.AddItem(Record("last one", QStringLiteral("Maintenance")));
    ASSERT_EQ(db.Write(path), 0);

    CPalmDatabase back;
    ASSERT_EQ(back.Read(path), 0);
    EXPECT_EQ(back.Name(), QStringLiteral("GravelyntDBÖl"));
    EXPECT_EQ(back.Type(), QByteArray("DATA"));
    EXPECT_EQ(back.Creator(), QByteArray("VazA"));
    EXPECT_FALSE(back.IsResourceDatabase());
    ASSERT_EQ(back.ItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.GetItem(i).Bytes(), db.GetItem(i).Bytes()) << i;
        EXPECT_EQ(back.GetItem(i).attributes, db.GetItem(i).attributes) << i;
    }
    // Record 0 had no category: it sits in label 0, "Unfiled".
    EXPECT_EQ(back.GetItem(0).categoryName, QStringLiteral("Unfiled"));
    EXPECT_EQ(back.GetItem(1).categoryName, QStringLiteral("Fuel"));
    EXPECT_EQ(back.GetItem(2).categoryName, QStringLiteral("Maintenance"));
    EXPECT_EQ(back.GetItem(3).categoryName, QStringLiteral("Maintenance"));

    // Without a block, names stay empty.
    CPalmDatabase plain(QStringLiteral("p"), "VazA", "DATA", false);
    plain.AddItem(Record("one"));
    ASSERT_EQ(plain.Write(path), 0);
    // The same object is read into again. The count must be 1 rather than 5, and the earlier
    // category names must be gone.
    ASSERT_EQ(back.Read(path), 0);
    ASSERT_EQ(back.ItemCount(), 1);
    EXPECT_EQ(back.GetItem(0).categoryName, QString());
    EXPECT_EQ(back.GetItem(0).Bytes(), QByteArray("one"));
}

TEST(PalmDatabaseTest, ResourceDatabases) {
    CPalmDatabase db(QStringLiteral("res"), "crea", "type", true);
    CByteBuffer r = Record("code");
    r.resourceType = 0x636F6465;
    r.resourceId = 1;
    db.AddItem(r);
    db.AddItem(Record("more"));
    const QByteArray bytes = db.ToBytes();
    // The resource flag 1 is added to the backup flag 8.
    EXPECT_EQ(U16(bytes, 32), 9);
    EXPECT_EQ(U32(bytes, 78), 0x636F6465u);
    EXPECT_EQ(U16(bytes, 82), 1);
    // Resource entries take 10 bytes: type, a 16-bit id, then the offset. The second entry starts
    // at 88, so its offset is at 94.
    EXPECT_EQ(U32(bytes, 84), uint32_t(80 + 10 * 2));
    EXPECT_EQ(U32(bytes, 94), uint32_t(80 + 10 * 2 + 4));

    CPalmDatabase back;
    ASSERT_EQ(back.ReadBytes(bytes), 0);
    EXPECT_TRUE(back.IsResourceDatabase());
    ASSERT_EQ(back.ItemCount(), 2);
    EXPECT_EQ(back.GetItem(0).resourceType, 0x636F6465u);
    EXPECT_EQ(back.GetItem(0).resourceId, 1);
    EXPECT_EQ(back.GetItem(1).Bytes(), QByteArray("more"));
}

TEST(PalmDatabaseTest, AcceptsFilesWithoutGapAndShortBlocks) {
    // Writers other than ours may leave out the gap, or keep a shorter block: the records
    // are still found, and category names come from what the block holds.
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    db.AddItem(Record("abc", QStringLiteral("Fuel")));
    QByteArray bytes = db.ToBytes();
    // The gap is bytes 86 and 87 and the block starts at 88. Leaving the gap out puts the 20 block
    // bytes at 86 to 105 and the record at 106.
    QByteArray noGap = bytes.left(86) + bytes.mid(88, 20); // header, list, 20 bytes of the block
    noGap += "abc";
    SetU32(noGap, 78, 86 + 20);
    CPalmDatabase back;
    ASSERT_EQ(back.ReadBytes(noGap), 0);
    ASSERT_EQ(back.ItemCount(), 1);
    EXPECT_EQ(back.GetItem(0).Bytes(), QByteArray("abc"));
    // The block has no stored length; it ends where the first record starts. Counted from 88,
    // where the gap would have ended, 106 - 88 leaves 18 bytes, exactly the point where label 1
    // would begin.
    EXPECT_EQ(back.AppInfo().size(), 18);
    EXPECT_EQ(back.GetItem(0).categoryName, QString()) << "label 1 lies beyond the short block";
}

// A valid file of three records and a category block, and its damaged variants.
QByteArray ValidFile() {
    // The records are 10, 12 and 4 bytes long and start at 380, 390 and 402, so the file has 406
    // bytes. The damaged variants are built on these positions.
    CPalmDatabase db(QStringLiteral("GravelyntDBGolf"), "VazA", "DATA", false);
    db.AddItem(Record("\xFE\xFE\xFE\xFEheader"));
    db.AddItem(Record("first record", QStringLiteral("Fuel")));
    db.AddItem(Record("last"));
    return db.ToBytes();
}

TEST(PalmDatabaseTest, DamagedFilesAreRefused) {
    const QByteArray valid = ValidFile();
    const qsizetype list = 78;
    const qsizetype firstData = 80 + 3 * 8 + 276;
    const struct {
        const char* what;
        // The variants are built by functions, so each starts from an untouched copy of the valid
        // file.
        std::function<QByteArray()> make;
    } cases[] = {
        {"empty file", [] { return QByteArray(); }},
        {"shorter than the header", [&] { return valid.left(77); }},
        {"header only, records announced", [&] { return valid.left(78); }},
        {"more records than the file holds",
         [&] {
             QByteArray b = valid;
             SetU16(b, 76, 0xFFFF);
             return b;
         }},
        {"record list cut off", [&] { return valid.left(list + 8 * 2 + 3); }},
        {"offsets out of order",
         [&] {
             // Record 1 would start at 402 and record 2 at 390, which gives record 1 a negative
             // length.
             QByteArray b = valid;
             const uint32_t second = U32(b, list + 8);
             SetU32(b, list + 8, U32(b, list + 16));
             SetU32(b, list + 16, second);
             return b;
         }},
        {"offset past the end",
         [&] {
             // One past the size is the smallest bad offset; the size itself is legal for an empty
             // last record.
             QByteArray b = valid;
             SetU32(b, list + 16, uint32_t(b.size() + 1));
             return b;
         }},
        {"offset far past the end",
         [&] {
             // As a signed 32-bit number this would be -16 and would slip through a plain "greater
             // than the size" check.
             QByteArray b = valid;
             SetU32(b, list + 16, 0xFFFFFFF0u);
             return b;
         }},
        {"first record inside the record list",
         [&] {
             QByteArray b = valid;
             SetU32(b, list, 80);
             return b;
         }},
        {"first record inside the header",
         [&] {
             QByteArray b = valid;
             SetU32(b, list, 10);
             return b;
         }},
        {"application-info block over 100,000 bytes",
         [&] {
             // All offsets move by 100001 - 276, so they still match the data and the block size
             // is the only thing wrong.
             QByteArray b = valid.left(list + 3 * 8 + 2) + QByteArray(100001, 'i') + valid.mid(firstData);
             for (int i = 0; i < 3; ++i)
                 SetU32(b, list + 8 * i, U32(valid, list + 8 * i) - 276 + 100001);
             return b;
         }},
        {"last record over 100,000 bytes", [&] { return valid + QByteArray(100000, 'x'); }},
        {"no records, block over 100,000 bytes",
         [&] {
             // With no records the list ends at 78 and a block would start at 80, so the file end
             // gives it 100001 bytes. Measured from the offset 104 still in the header, it would
             // be only 99977.
             QByteArray b = valid.left(78) + QByteArray(100003, '\0');
             SetU16(b, 76, 0);
             return b;
         }},
    };
    for (const auto& c : cases) {
        CPalmDatabase db;
        EXPECT_EQ(db.ReadBytes(c.make()), -1) << c.what;
        // A refused file must leave no half-read records behind.
        EXPECT_EQ(db.ItemCount(), 0) << c.what;
    }

    // The limits themselves are allowed.
    CPalmDatabase db;
    // The last record already has 4 bytes, so this brings it to exactly 100000.
    EXPECT_EQ(db.ReadBytes(valid + QByteArray(100000 - 4, 'x')), 0);
    EXPECT_EQ(db.GetItem(2).Length(), 100000);
    QByteArray equalOffsets = valid;
    SetU32(equalOffsets, list + 8, U32(valid, list)); // an empty record 0
    ASSERT_EQ(db.ReadBytes(equalOffsets), 0);
    EXPECT_EQ(db.GetItem(0).Length(), 0);
}

TEST(PalmDatabaseTest, NoCutOrFlippedByteReadsOutOfBounds) {
    // Under the address sanitizer, any read past the bytes would stop the test.
    const QByteArray valid = ValidFile();
    for (qsizetype length = 0; length <= valid.size(); ++length) {
        CPalmDatabase db;
        const QByteArray cut = QByteArray(valid.constData(), length); // a copy of exactly that size
        // A cut inside the last record leaves every offset within the file, so success is possible
        // here; what counts is that no record claims more than the bytes given.
        const int result = db.ReadBytes(cut);
        if (result == 0) {
            for (int i = 0; i < db.ItemCount(); ++i)
                EXPECT_LE(db.GetItem(i).Length(), length);
        }
    }
    // The fixed seed makes every run try the same 2000 files, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = valid;
        for (int flips = 0; flips < 4; ++flips)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        CPalmDatabase db;
        // The result is ignored on purpose, since a changed data byte leaves a valid file.
        db.ReadBytes(damaged);
    }
}

TEST(PalmDatabaseTest, FileErrors) {
    QTemporaryDir dir;
    CPalmDatabase db;
    EXPECT_EQ(db.Read(dir.filePath(QStringLiteral("missing.pdb"))), -1);
    EXPECT_EQ(db.Write(dir.filePath(QStringLiteral("no/folder/x.pdb"))), -1);

    // A database of more records than the 16-bit count can list is not written.
    CPalmDatabase big(QStringLiteral("big"), "VazA", "DATA", false);
    // One more than 65535, the highest count the 16-bit field can hold.
    for (int i = 0; i < 65536; ++i)
        big.AddItem(Record("r"));
    EXPECT_EQ(big.Write(dir.filePath(QStringLiteral("big.pdb"))), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("big.pdb"))));
}

} // namespace
