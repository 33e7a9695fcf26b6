// Record store: cursors that stay on their record while other handles write.

#include "RecordStoreFixture.h"

#include <algorithm>
#include <map>

namespace {

TEST_F(RecordStoreTest, CursorsOfAllHandlesStayOnTheirRecord) {
    auto writer = Open(false);
    std::vector<CeOid> ids;
    for (uint32_t i = 1; i <= 5; ++i)
        ids.push_back(writer->WriteRecord(0, Entry(i * 10, i)));
    auto reader = Open(false);
    CePropertyList props;
    auto at = [&](CDatabaseHandle& h) {
        CePropertyList p;
        return h.ReadRecord(p);
    };

    ASSERT_TRUE(reader->SeekRecord(ids[2])); // date 30
    ASSERT_TRUE(writer->SeekRecord(ids[3])); // date 40

    writer->WriteRecord(0, Entry(5, 0)); // before both
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_EQ(at(*writer), ids[3]);

    writer->WriteRecord(0, Entry(35, 0)); // between them
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_EQ(at(*writer), ids[3]);

    ASSERT_TRUE(writer->DeleteRecord(ids[0])); // before both
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_EQ(at(*writer), ids[3]);

    // Moving a record with the cursor on it: the cursor goes with it; a cursor on the record
    // the moved one lands before stays on its own record.
    auto third = Open(false);
    ASSERT_TRUE(third->SeekRecord(ids[4])); // date 50
    ASSERT_TRUE(writer->WriteRecord(ids[2], {CeProperty::UInt32(1, 45)}));
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_EQ(at(*third), ids[4]);
    // And backwards, over a cursor.
    ASSERT_TRUE(writer->WriteRecord(ids[4], {CeProperty::UInt32(1, 1)}));
    EXPECT_EQ(at(*third), ids[4]);
    EXPECT_EQ(at(*reader), ids[2]);
    ASSERT_TRUE(writer->WriteRecord(ids[4], {CeProperty::UInt32(1, 50)}));
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_TRUE(reader->SeekCurrent(-1));
    EXPECT_EQ(at(*reader), ids[3]);
    EXPECT_EQ(at(*writer), ids[3]);

    // Deleting the record under a cursor leaves it on the one that followed.
    ASSERT_TRUE(writer->DeleteRecord(ids[3]));
    EXPECT_EQ(at(*reader), ids[2]);
    EXPECT_EQ(at(*writer), ids[2]);

    // Deleting the last record under a cursor leaves it at the end.
    ASSERT_TRUE(reader->SeekRecord(ids[4]));
    ASSERT_TRUE(writer->DeleteRecord(ids[4]));
    EXPECT_EQ(at(*reader), 0u);
    EXPECT_TRUE(reader->SeekCurrent(-1));
    EXPECT_EQ(at(*reader), ids[2]);
}

TEST_F(RecordStoreTest, WalkingWhileRewritingVisitsEachRecordOnce) {
    auto h = Open();
    std::vector<CeOid> ids;
    for (uint32_t i = 0; i < 20; ++i)
        ids.push_back(h->WriteRecord(0, Entry(20240101 + i, i * 100, "Fuel")));
    auto lookup = Open(false);

    // Rewrite each record just read (same keys) and insert/delete elsewhere through another handle.
    ASSERT_TRUE(h->SeekBeginning(0));
    std::vector<CeOid> seen;
    CePropertyList props;
    while (CeOid id = h->ReadRecord(props)) {
        seen.push_back(id);
        ASSERT_EQ(h->WriteRecord(id, {CeProperty::Text(3, "seen")}), id);
        if (seen.size() == 5) {
            ASSERT_TRUE(lookup->DeleteRecord(ids[2]));  // behind the walker
            ASSERT_TRUE(lookup->DeleteRecord(ids[10])); // ahead of it
            lookup->WriteRecord(0, Entry(1, 1));        // behind
        }
    }
    std::vector<CeOid> expected = ids;
    expected.erase(expected.begin() + 10);
    EXPECT_EQ(seen, expected);
}

TEST_F(RecordStoreTest, FirstRecordReadWithoutLoadingStaysConsistentWithLaterWrites) {
    CeOid header;
    {
        auto h = Open();
        header = h->WriteRecord(0, Entry(0, 0, "header"));
        for (uint32_t i = 1; i <= 3; ++i)
            h->WriteRecord(0, Entry(20240100 + i, i));
    }
    Reopen();
    // Open, read the first record only: what a car name lookup does.
    auto first = m_store->OpenDatabase("pendraluxgravelynthcar", {}, true);
    ASSERT_TRUE(first);
    CePropertyList props;
    ASSERT_EQ(first->ReadRecord(props), header);
    EXPECT_EQ(Find(props, kCategory)->text, "header");
    EXPECT_EQ(first->RecordCount(), 4u);

    // Another handle writes a record with the header's keys; the first handle, which has read
    // one record, goes on with the record it was on.
    auto writer = Open();
    const CeOid early = writer->WriteRecord(0, Entry(0, 0));
    ASSERT_LT(header, early);
    ASSERT_NE(first->ReadRecord(props), 0u);
    EXPECT_EQ(Number(props, kDateKey), 20240101u) << "the new record went in before the cursor's record";
    EXPECT_EQ(Walk(*first).size(), 2u);

    // Equal keys order by id, so the new record follows the header.
    auto seeker = m_store->OpenDatabase(m_dbId, {}, true);
    ASSERT_TRUE(seeker->SeekBeginning(0));
    EXPECT_EQ(seeker->ReadRecord(props), header);
    EXPECT_EQ(seeker->ReadRecord(props), early);
}

TEST_F(RecordStoreTest, SeekSortKeysAtLeast) {
    auto h = Open(false);
    std::map<std::pair<uint32_t, uint32_t>, CeOid> ids;
    for (auto [date, odo] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0, 0}, {0, 1}, {20240101, 50}, {20240101, 70}, {20240203, 10}})
        ids[{date, odo}] = h->WriteRecord(0, Entry(date, odo));

    struct Case {
        std::vector<uint32_t> keys;
        std::pair<uint32_t, uint32_t> expected; // {1, 1}: none
    } cases[] = {
        {{}, {0, 0}},
        {{0}, {0, 0}},
        {{0, 1}, {0, 1}},
        {{0, 2}, {20240101, 50}},
        {{1}, {20240101, 50}},
        {{20240101}, {20240101, 50}},
        {{20240101, 50}, {20240101, 50}},
        {{20240101, 51}, {20240101, 70}},
        {{20240101, 71}, {20240203, 10}},
        {{20240203, 10, 99}, {20240203, 10}}, // keys beyond the order are ignored
        {{20240203, 11}, {1, 1}},
        {{0xFFFFFFFF}, {1, 1}},
    };
    const std::pair<uint32_t, uint32_t> none{1, 1}, start{0, 1};
    CePropertyList props;
    for (const Case& c : cases) {
        ASSERT_TRUE(h->SeekBeginning(1));
        const bool found = c.expected != none;
        EXPECT_EQ(h->SeekSortKeysAtLeast(c.keys), found) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(h->ReadRecord(props), found ? ids[c.expected] : ids[start])
            << ::testing::PrintToString(c.keys);
    }
}

} // namespace

// Rewritten and deleted records leave their old bytes behind in memory until there are as
// many of them as of live ones; then the copy packs itself. Reads, seeks and cursors must not
// notice, and what memory answers must be what the file holds.
TEST_F(RecordStoreTest, CopyStaysRightWhileRewritesPileUp) {
    auto h = Open();
    auto other = Open(false);
    std::vector<CeOid> ids;
    for (uint32_t i = 0; i < 60; ++i)
        ids.push_back(h->WriteRecord(0, Entry(20240101 + i, i * 10, i % 2 ? "Fuel" : "Tolls")));
    ASSERT_TRUE(other->SeekRecord(ids[30]));
    ASSERT_TRUE(other->SeekFirstEqual(CeProperty::Text(2, "fuel"))); // builds the equality index
    CePropertyList first;
    EXPECT_EQ(other->ReadRecord(first), ids[1]);
    ASSERT_TRUE(other->SeekRecord(ids[30]));
    // Each round writes more than 64 KiB of new bytes and leaves the old ones behind.
    for (int round = 0; round < 6; ++round) {
        const QByteArray blob(1500 + round, char('a' + round));
        for (uint32_t i = 0; i < 60 - uint32_t(round); ++i)
            ASSERT_EQ(
                h->WriteRecord(ids[i], {CeProperty::Blob(5, blob), CeProperty::UInt32(0, i * 10 + round)}),
                ids[i]);
        ASSERT_TRUE(h->DeleteRecord(ids[59 - round]));
    }
    CePropertyList props;
    ASSERT_EQ(other->ReadRecord(props), ids[30]);
    EXPECT_EQ(Number(props, kOdoKey), 305u);
    ASSERT_TRUE(other->SeekFirstEqual(CeProperty::Text(2, "TOLLS")));
    EXPECT_EQ(other->ReadRecord(props), ids[0]);

    auto expectAll = [&](CDatabaseHandle& handle) {
        ASSERT_TRUE(handle.SeekBeginning(0));
        uint32_t i = 0;
        while (CeOid id = handle.ReadRecord(props)) {
            ASSERT_EQ(id, ids[i]);
            EXPECT_EQ(Number(props, kOdoKey), i * 10 + 5);
            const CeProperty* data = Find(props, kData);
            ASSERT_TRUE(data);
            EXPECT_EQ(data->blob, QByteArray(1505, 'f'));
            EXPECT_EQ(Find(props, kCategory)->text, i % 2 ? "Fuel" : "Tolls");
            ++i;
        }
        EXPECT_EQ(i, 54u);
    };
    expectAll(*h);
    h.reset();
    other.reset();
    Reopen();
    auto again = Open();
    expectAll(*again);
}
