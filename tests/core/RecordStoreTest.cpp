// Record store: the five behaviours its callers rely on, and writing records.

#include "RecordStoreFixture.h"

#include <algorithm>
#include <map>

namespace {

// --- the five behaviours ---------------------------------------------------------------------

TEST_F(RecordStoreTest, ReadsComeInOrderOfBothKeysThenId) {
    auto h = Open();
    // The pair (20240101, 900) is written twice, at indexes 2 and 5, to show how ties are settled.
    // Dates and odometers are mixed so that neither the writing order nor the odometer alone gives
    // the expected order.
    const std::vector<std::pair<uint32_t, uint32_t>> written{{20240301, 5000}, {0, 0}, {20240101, 900},
                                                             {20240301, 4000}, {0, 1}, {20240101, 900},
                                                             {20231231, 99999}};
    std::vector<CeOid> ids;
    for (auto [date, odo] : written)
        ids.push_back(h->WriteRecord(0, Entry(date, odo)));
    // WriteRecord returns 0 when it fails, so a zero here would make the later id comparisons
    // meaningless.
    ASSERT_TRUE(std::none_of(ids.begin(), ids.end(), [](CeOid id) { return id == 0; }));

    ASSERT_TRUE(h->SeekBeginning(0));
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {0, 0},          {0, 1},           {20231231, 99999}, {20240101, 900},
        {20240101, 900}, {20240301, 4000}, {20240301, 5000}};
    EXPECT_EQ(Walk(*h), expected);

    // Equal keys keep the order of their ids.
    ASSERT_TRUE(h->SeekBeginning(3));
    // Three records sort before the twins: (0, 0), (0, 1) and (20231231, 99999). Position 3 is
    // therefore the first twin, and auto-advance brings the next read to the second.
    CePropertyList props;
    EXPECT_EQ(h->ReadRecord(props), ids[2]);
    EXPECT_EQ(h->ReadRecord(props), ids[5]);
}

TEST_F(RecordStoreTest, RecordWithoutASortKeySortsLast) {
    auto h = Open();
    // Written first and with the smaller odometer, so neither its id nor its second key can be
    // what puts it last. In the walk its absent date shows as 0xDEADBEEF.
    h->WriteRecord(0, {CeProperty::UInt32(0, 5)}); // no date key
    h->WriteRecord(0, Entry(20240101, 7));
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), (std::vector<std::pair<uint32_t, uint32_t>>{{20240101, 7}, {0xDEADBEEF, 5}}));
}

TEST_F(RecordStoreTest, ReadAdvancesOnlyWithAutoAdvance) {
    {
        auto h = Open();
        h->WriteRecord(0, Entry(1, 1));
        h->WriteRecord(0, Entry(2, 2));
    }
    // Each handle has its own cursor on the same database, so reading through one does not move
    // the other.
    auto advancing = Open(true);
    auto staying = Open(false);
    CePropertyList props;
    ASSERT_TRUE(advancing->SeekBeginning(0));
    ASSERT_TRUE(staying->SeekBeginning(0));
    const CeOid first = advancing->ReadRecord(props);
    const CeOid second = advancing->ReadRecord(props);
    EXPECT_NE(first, second);
    // Both records have been read, so this read finds the cursor past the end. It returns 0 and
    // also empties the list, so no values of the second record are left in it.
    EXPECT_EQ(advancing->ReadRecord(props), 0u);
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(staying->ReadRecord(props), first);
    EXPECT_EQ(staying->ReadRecord(props), first);
}

TEST_F(RecordStoreTest, MovingBackReachesPreviousAndFailsBeforeFirst) {
    // Without auto-advance a read leaves the cursor alone, so each read below shows exactly where
    // the last move ended.
    auto h = Open(false);
    const CeOid a = h->WriteRecord(0, Entry(1, 1));
    const CeOid b = h->WriteRecord(0, Entry(2, 2));
    const CeOid c = h->WriteRecord(0, Entry(3, 3));
    CePropertyList props;

    ASSERT_TRUE(h->SeekRecord(c));
    EXPECT_TRUE(h->SeekCurrent(-1));
    EXPECT_EQ(h->ReadRecord(props), b);
    EXPECT_TRUE(h->SeekCurrent(-1));
    EXPECT_EQ(h->ReadRecord(props), a);
    EXPECT_FALSE(h->SeekCurrent(-1));
    EXPECT_EQ(h->ReadRecord(props), a) << "a failed move leaves the cursor where it was";
    // The cursor is on a, position 0 of three. Three steps would reach position 3, past the last
    // record, so the move is refused whole and not cut short at c. Two steps then reach c, which
    // also shows that the refused move changed nothing.
    EXPECT_FALSE(h->SeekCurrent(3));
    EXPECT_TRUE(h->SeekCurrent(2));
    EXPECT_EQ(h->ReadRecord(props), c);

    // After walking off the end with auto-advance, -1 is the last record.
    auto walker = Open(true);
    ASSERT_TRUE(walker->SeekBeginning(0));
    // The pairs are not needed; the walk is only there to leave the cursor one past the last
    // record.
    Walk(*walker);
    EXPECT_TRUE(walker->SeekCurrent(-1));
    EXPECT_EQ(walker->ReadRecord(props), c);
}

TEST_F(RecordStoreTest, EqualitySeekWorksOnAnyProperty) {
    auto h = Open(false);
    // This record is written first but has the latest date. A seek for its category must still
    // land on the record of 20240101, because the first match is meant in sort order and not in
    // writing order.
    CePropertyList p1 = Entry(20240105, 100, "Fuel");
    p1.push_back(CeProperty::UInt16(4, 3));
    p1.push_back(CeProperty::Blob(5, QByteArray("\x01\x02", 2)));
    const CeOid late = h->WriteRecord(0, p1);
    const CeOid early = h->WriteRecord(0, Entry(20240101, 50, "fUEL"));
    const CeOid other = h->WriteRecord(0, Entry(20240102, 60, "Maintenance"));
    const CeOid umlaut = h->WriteRecord(0, Entry(20240103, 70, QString::fromUtf8("Ölwechsel")));

    // Text matches as a whole value: "Fue" does not find "Fuel", and the one-byte blob does not
    // find the two-byte one. Ignoring case has to work beyond ASCII too, hence the umlaut. The
    // type is part of a property's id, so number 3 stored as UInt16 is not found as UInt32.
    struct Case {
        CeProperty value;
        CeOid expected; // 0: not found
    } cases[] = {
        {CeProperty::Text(2, "FUEL"), early}, // first in sort order, letter case ignored
        {CeProperty::Text(2, "maintenance"), other},
        {CeProperty::Text(2, QString::fromUtf8("ölWECHSEL")), umlaut},
        {CeProperty::Text(2, "Fue"), 0},
        {CeProperty::Text(3, "Fuel"), 0}, // same text in another property
        {CeProperty::UInt32(0, 60), other},
        {CeProperty::UInt32(0, 61), 0},
        {CeProperty::UInt16(4, 3), late},
        {CeProperty::UInt32(4, 3), 0}, // same number, other type: another property
        {CeProperty::Blob(5, QByteArray("\x01\x02", 2)), late},
        {CeProperty::Blob(5, QByteArray("\x01", 1)), 0},
    };
    CePropertyList props;
    for (const Case& c : cases) {
        // Every case starts from the same known record, so a failed seek can be told from one that
        // moved the cursor.
        ASSERT_TRUE(h->SeekRecord(other));
        EXPECT_EQ(h->SeekFirstEqual(c.value), c.expected != 0)
            << c.value.id << " " << c.value.text.toStdString();
        EXPECT_EQ(h->ReadRecord(props), c.expected ? c.expected : other) << "a failed seek keeps the cursor";
    }
}

TEST_F(RecordStoreTest, EqualitySeekFollowsWrites) {
    auto h = Open(false);
    const CeOid b = h->WriteRecord(0, Entry(20240102, 2, "Tyres"));
    CePropertyList props;
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_EQ(h->ReadRecord(props), b);

    // The new record is dated a day before b, so it becomes the first holder although it was
    // written later. A first match remembered from the seek above would now be wrong.
    const CeOid a = h->WriteRecord(0, Entry(20240101, 1, "TYRES"));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_EQ(h->ReadRecord(props), a);

    // Only the category is given, and the date stays, so a keeps its place in the order. It stops
    // being a holder of "tyres", which leaves b as the first, and becomes the first holder of
    // "fuel".
    ASSERT_TRUE(h->WriteRecord(a, {CeProperty::Text(2, "Fuel")}));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_EQ(h->ReadRecord(props), b);
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "fuel")));
    EXPECT_EQ(h->ReadRecord(props), a);

    // b was the last record with this text, so the seek must now fail and not land on a deleted
    // record.
    ASSERT_TRUE(h->DeleteRecord(b));
    EXPECT_FALSE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));

    // A record moved before the first holder takes its place.
    const CeOid c = h->WriteRecord(0, Entry(20240301, 3, "Fuel"));
    // The write changes only the sort key, from 20240301 to 20231201. That moves c ahead of a,
    // dated 20240101, while its category stays "Fuel", so the first match changes without any text
    // being written.
    ASSERT_TRUE(h->WriteRecord(c, {CeProperty::UInt32(1, 20231201)}));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "FUEL")));
    EXPECT_EQ(h->ReadRecord(props), c);
}

TEST_F(RecordStoreTest, DistinctTextsComeOnceInTheOrderOfTheirFirstRecord) {
    {
        auto h = Open(false);
        // Written out of date order, so the first record in read order is not the first written.
        h->WriteRecord(0, Entry(20240105, 5, "Fuel"));
        h->WriteRecord(0, Entry(20240101, 1, "Skipped"));
        h->WriteRecord(0, Entry(20240102, 2, "fuel")); // another spelling is another value
        h->WriteRecord(0, Entry(20240103, 3));         // without the property
        h->WriteRecord(0, Entry(20240104, 4, "Tolls"));
        h->WriteRecord(0, Entry(20240106, 6, "Fuel"));
        h->WriteRecord(0, Entry(20240107, 7, ""));
        h->WriteRecord(0, Entry(20240108, 8, "fuel"));
    }
    Reopen(); // read from the file, not from what the writes left in memory
    auto h = Open(false);
    // Parks the cursor on the third record in date order, the one with odometer 3, so that the
    // read after DistinctTexts can show it has not moved.
    ASSERT_TRUE(h->SeekBeginning(2));
    std::vector<QString> values;
    // The 1 is the position to start from, which leaves out "Skipped" at position 0. From there
    // the dates give fuel, no category, Tolls, Fuel, Fuel, "" and fuel. Repeats and the record
    // without the property drop out, but the empty text counts as a value. Unlike the equality
    // seek, this comparison respects letter case.
    ASSERT_TRUE(h->DistinctTexts(kCategory, 1, values));
    EXPECT_EQ(values, (std::vector<QString>{"fuel", "Tolls", "Fuel", ""}));
    CePropertyList props;
    h->ReadRecord(props);
    EXPECT_EQ(Number(props, kOdoKey), 3u) << "the cursor stays where it was";

    // No record has a note. That is a success with no values, and the four texts from the call
    // before must be gone from the vector.
    ASSERT_TRUE(h->DistinctTexts(kNote, 0, values));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(h->DistinctTexts(kOdoKey, 0, values)) << "not a text";
}

// Ids in read order make few ascending runs (entries typed in late, placeholders written last)
// or none at all; every record must be found by its id either way.
TEST_F(RecordStoreTest, EveryRecordIsFoundByIdWhateverTheOrderOfIds) {
    struct Case {
        const char* name;
        std::vector<uint32_t> dates; // in the order written
    };
    // 7919 leaves 119 when divided by 300, and 119 shares no factor with 300, so the 300 keys are
    // all different. Each step goes up by 119 or down by 181: 20000101, 20000220, 20000339,
    // 20000158. They only need to sort, not to be real dates.
    std::vector<uint32_t> shuffled;
    for (uint32_t i = 0; i < 300; ++i)
        shuffled.push_back(20000101 + (i * 7919) % 300);
    // The 200 rising dates are written first, then five that all sort before them. In read order
    // the last five records written come first, followed by the other 200.
    std::vector<uint32_t> fewRuns;
    for (uint32_t i = 0; i < 200; ++i)
        fewRuns.push_back(20010101 + i);
    for (uint32_t i = 0; i < 5; ++i)
        fewRuns.push_back(20000101 + i * 3); // late entries, all before the others
    const Case cases[] = {{"in order", {20240101, 20240102, 20240103}},
                          {"a few late entries", fewRuns},
                          {"no order at all", shuffled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CeOid db = m_store->CreateDatabase(QString("Ids %1").arg(c.name), kCarType, kCarOrder);
        ASSERT_NE(db, 0u);
        // The odometer is the index of the write, so it identifies a record independently of its
        // id and shows that a seek found the right contents.
        std::vector<std::pair<CeOid, uint32_t>> written;
        {
            auto h = m_store->OpenDatabase(db, kCarOrder, false);
            for (size_t i = 0; i < c.dates.size(); ++i)
                written.emplace_back(h->WriteRecord(0, Entry(c.dates[i], uint32_t(i))), uint32_t(i));
        }
        Reopen();
        auto h = m_store->OpenDatabase(db, kCarOrder, false);
        ASSERT_TRUE(h->LoadAll());
        CePropertyList props;
        for (const auto& [id, odo] : written) {
            ASSERT_TRUE(h->SeekRecord(id)) << id;
            ASSERT_EQ(h->ReadRecord(props), id);
            ASSERT_EQ(Number(props, kOdoKey), odo);
        }
    }
}

TEST_F(RecordStoreTest, RecordIdsStayValidUntilDeletedAndAreNeverReused) {
    // Dates fall as i rises, from 20240110 down to 20240101, so read order is the reverse of
    // writing order. The two deletions take the record written last, which is first in read order,
    // and one from the middle.
    std::vector<CeOid> ids;
    {
        auto h = Open();
        for (uint32_t i = 0; i < 10; ++i)
            ids.push_back(h->WriteRecord(0, Entry(20240101 + 9 - i, i)));
        ASSERT_TRUE(h->DeleteRecord(ids[9]));
        ASSERT_TRUE(h->DeleteRecord(ids[4]));
    }
    Reopen();
    auto h = Open(false);
    CePropertyList props;
    for (uint32_t i = 0; i < 10; ++i) {
        const bool deleted = i == 4 || i == 9;
        ASSERT_EQ(h->SeekRecord(ids[i]), !deleted) << i;
        if (!deleted) {
            EXPECT_EQ(h->ReadRecord(props), ids[i]);
            EXPECT_EQ(Number(props, kOdoKey), i);
        }
    }
    // The record written last is among the deleted ones, so an id taken as the highest remaining
    // plus one would repeat it. The new id must be above every id handed out before, deleted or
    // not.
    const CeOid fresh = h->WriteRecord(0, Entry(1, 1));
    EXPECT_GT(fresh, *std::max_element(ids.begin(), ids.end()));
    // A deleted id is refused by both calls; writing to it does not bring the record back.
    EXPECT_FALSE(h->DeleteRecord(ids[4]));
    EXPECT_FALSE(h->WriteRecord(ids[4], Entry(1, 1)));
}

TEST_F(RecordStoreTest, IdsOfADeletedDatabaseAreNotHandedOutAgain) {
    // Ends as the id of the last record written. The whole database is then deleted and the file
    // reopened, so the limit must outlive both the records and the store object.
    CeOid highest = 0;
    {
        auto h = Open();
        for (uint32_t i = 0; i < 5; ++i)
            highest = h->WriteRecord(0, Entry(20240101, i));
    }
    ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
    Reopen();
    const CeOid other = m_store->CreateDatabase("Other", 7, {});
    auto h = m_store->OpenDatabase(other, {}, true);
    EXPECT_GT(h->WriteRecord(0, Entry(1, 1)), highest);
}

// --- writing ---------------------------------------------------------------------------------

TEST_F(RecordStoreTest, WriteMergesAndRemovesProperties) {
    auto h = Open(false);
    CePropertyList props = Entry(20240101, 10, "Fuel");
    props.push_back(CeProperty::Text(3, "note"));
    // Built by hand to give a 16-bit property a number that is too large: 0x12345 is stored as
    // 0x2345.
    props.push_back({kFlags, 0x12345, {}, {}, false}); // only the low 16 bits are kept
    const CeOid id = h->WriteRecord(0, props);
    ASSERT_NE(id, 0u);

    // One write replaces a text, removes a property, adds a blob and removes a property the record
    // never had, which is not an error. Five properties less the note plus the blob make five
    // again, and the id stays the same.
    ASSERT_EQ(h->WriteRecord(id, {CeProperty::Text(2, "Parking"), CeProperty::Remove(kNote),
                                  CeProperty::Blob(5, QByteArray("abc")),
                                  CeProperty::Remove(MakePropId(9, CePropType::UInt32))}),
              id);
    for (int pass = 0; pass < 2; ++pass) { // in memory, then from the file
        SCOPED_TRACE(pass);
        ASSERT_TRUE(h->SeekRecord(id));
        CePropertyList read;
        ASSERT_EQ(h->ReadRecord(read), id);
        ASSERT_EQ(read.size(), 5u);
        // Kept properties stay in place, new ones are appended.
        EXPECT_EQ(read[0].id, kDateKey);
        EXPECT_EQ(read[1].id, kOdoKey);
        EXPECT_EQ(read[2].id, kCategory);
        EXPECT_EQ(read[2].text, "Parking");
        EXPECT_EQ(read[3].id, kFlags);
        EXPECT_EQ(read[3].number, 0x2345u);
        EXPECT_EQ(read[4].id, kData);
        EXPECT_EQ(read[4].blob, QByteArray("abc"));
        EXPECT_FALSE(Find(read, kNote));
        // The handle belongs to the store that Reopen destroys, so it has to go first.
        h.reset();
        Reopen();
        h = Open(false);
    }
}

TEST_F(RecordStoreTest, TextsAndBlobsSurviveTheFileExactly) {
    const QString empty = "";
    // Mixes a two-byte and a four-byte UTF-8 character with a quote, a semicolon and a line break,
    // to show that none of them is altered or ends the text early.
    const QString odd = QString::fromUtf8("Ölwechsel \xF0\x9F\x9A\x97 ;\"\n");
    const QByteArray bytes("\x00\xFF\x01", 3); // odd length: the next property must still line up
    CeOid id;
    {
        auto h = Open();
        // The blob comes first so that all the others are stored after its three bytes. The
        // numbers are the largest their types hold, and the reads below expect the properties in
        // the order given here.
        id = h->WriteRecord(0,
                            {CeProperty::Blob(5, bytes), CeProperty::Text(2, odd), CeProperty::Text(3, empty),
                             CeProperty::UInt16(4, 65535), CeProperty::UInt32(0, 0xFFFFFFFF)});
    }
    Reopen();
    auto h = Open();
    ASSERT_TRUE(h->SeekRecord(id));
    CePropertyList read;
    ASSERT_EQ(h->ReadRecord(read), id);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].blob, bytes);
    EXPECT_EQ(read[1].text, odd);
    EXPECT_TRUE(read[2].text.isEmpty());
    EXPECT_EQ(read[3].number, 65535u);
    EXPECT_EQ(read[4].number, 0xFFFFFFFFu);
}

TEST_F(RecordStoreTest, WriteRefusesUnknownTypesAndForeignRecords) {
    auto h = Open();
    // The first property is valid and only the second has an unknown type. The write is refused as
    // a whole, so no record holding just the valid part may remain.
    EXPECT_EQ(
        h->WriteRecord(0, {CeProperty::UInt32(0, 1), {MakePropId(7, CePropType(20)), 5, {}, {}, false}}), 0u);
    EXPECT_EQ(h->RecordCount(), 0u);

    const CeOid otherDb = m_store->CreateDatabase("Other", 1, {});
    auto other = m_store->OpenDatabase(otherDb, {}, true);
    // This id belongs to a real record, but in another database. A handle must refuse it for
    // writing, deleting and seeking, and the count at the end shows that the record is still
    // there.
    const CeOid foreign = other->WriteRecord(0, Entry(1, 1));
    EXPECT_EQ(h->WriteRecord(foreign, Entry(2, 2)), 0u);
    EXPECT_FALSE(h->DeleteRecord(foreign));
    EXPECT_FALSE(h->SeekRecord(foreign));
    EXPECT_EQ(other->RecordCount(), 1u);
}

} // namespace
