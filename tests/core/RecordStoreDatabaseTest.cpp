// Record store: creating, enumerating and deleting databases, and transactions.

#include "RecordStoreFixture.h"

#include <algorithm>
#include <map>

namespace {

// --- databases -------------------------------------------------------------------------------

TEST_F(RecordStoreTest, CreateDatabaseRefusesBadNamesAndSortOrders) {
    // The rows run in turn against one store and created databases stay, so each accepted row
    // needs a name of its own. The limits are tested from both sides: 31 characters pass and 32
    // fail, three sort keys pass and four fail.
    const QString longest(31, 'x');
    struct Case {
        QString name;
        CeSortOrder order;
        bool created;
    } cases[] = {
        {"", {}, false},
        {longest, {}, true},
        {longest + "y", {}, false},
        {"pendraluxgravelynthCAR", {}, false}, // taken, letter case ignored
        {"Three keys", {kDateKey, kOdoKey, kFlags}, true},
        {"Four keys", {kDateKey, kOdoKey, kFlags, MakePropId(6, CePropType::UInt32)}, false},
        {"Text key", {kCategory}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_store->CreateDatabase(c.name, 7, c.order) != 0, c.created) << c.name.toStdString();
}

// Two kinds of failure are kept apart: a database that does not exist, and one that exists but is
// asked for in an order it does not declare.
TEST_F(RecordStoreTest, OpenFailsWithNotFoundOrUndeclaredSortOrder) {
    uint32_t error = 0;
    EXPECT_FALSE(m_store->OpenDatabase(m_dbId + 100, {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_FALSE(m_store->OpenDatabase(CeOid(0), {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    // One letter short of the real name, so a lookup that accepted a prefix would be caught.
    EXPECT_FALSE(m_store->OpenDatabase("PendraluxGravelynthCa", {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_FALSE(m_store->OpenDatabase("", {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    // The variable still holds the previous failure, so the zero below shows that success clears
    // it.
    EXPECT_TRUE(m_store->OpenDatabase("PENDRALUXGRAVELYNTHCAR", {}, true, &error));
    EXPECT_EQ(error, 0u);

    // The order must match the declared one as a whole. Swapped keys, the date alone and another
    // key are refused, whether the database is named by id or by name.
    for (const CeSortOrder& wrong :
         {CeSortOrder{kOdoKey, kDateKey}, CeSortOrder{kDateKey}, CeSortOrder{kFlags}}) {
        error = 0;
        EXPECT_FALSE(m_store->OpenDatabase(m_dbId, wrong, true, &error));
        EXPECT_EQ(error, kErrorInvalidParameter);
        EXPECT_FALSE(m_store->OpenDatabase("PendraluxGravelynthCar", wrong, true, &error));
        EXPECT_EQ(error, kErrorInvalidParameter);
    }
}

TEST_F(RecordStoreTest, SetSortOrderReplacesTheDeclaredOrderAndResorts) {
    // Sorted by odometer at first, the records stand as a, b, c. By date they become b (January),
    // c (February), a (March), so the two orders cannot be mistaken for each other.
    const CeOid legacy = m_store->CreateDatabase("Legacy", kCarType, {kOdoKey});
    auto h = m_store->OpenDatabase(legacy, {}, false);
    const CeOid a = h->WriteRecord(0, Entry(20240301, 1));
    const CeOid b = h->WriteRecord(0, Entry(20240101, 2));
    const CeOid c = h->WriteRecord(0, Entry(20240201, 3));
    ASSERT_TRUE(h->SeekRecord(c));

    uint32_t error = 0;
    // The new order is refused until it has been declared, which shows that the later success
    // comes from SetDatabaseSortOrder.
    EXPECT_FALSE(m_store->OpenDatabase(legacy, kCarOrder, true, &error));
    ASSERT_EQ(error, kErrorInvalidParameter);
    ASSERT_TRUE(m_store->SetDatabaseSortOrder(legacy, kCarOrder));
    auto reopened = m_store->OpenDatabase(legacy, kCarOrder, true, &error);
    ASSERT_TRUE(reopened);

    EXPECT_EQ(WalkIds(*reopened), (std::vector<CeOid>{b, c, a}));
    CePropertyList props;
    EXPECT_EQ(h->ReadRecord(props), c) << "the open handle stays on its record";
    EXPECT_TRUE(h->SeekCurrent(-1));
    EXPECT_EQ(h->ReadRecord(props), b);

    // The key columns were rewritten too: a fresh store reads the new order from the file.
    h.reset();
    // Both handles are released before Reopen replaces the store they came from.
    reopened.reset();
    Reopen();
    auto fromFile = m_store->OpenDatabase(legacy, kCarOrder, true);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(WalkIds(*fromFile), (std::vector<CeOid>{b, c, a}));
    CeDatabaseInfo info;
    ASSERT_TRUE(m_store->DatabaseInfo(legacy, &info));
    EXPECT_EQ(info.sortOrder, kCarOrder);

    // An unsuitable key and an unknown id are both answered with false.
    EXPECT_FALSE(m_store->SetDatabaseSortOrder(legacy, {kNote}));
    EXPECT_FALSE(m_store->SetDatabaseSortOrder(legacy + 100, kCarOrder));
}

TEST_F(RecordStoreTest, DeleteDatabaseRemovesItsRecords) {
    // A second database with the same keys shows that deletion goes by owner: six records are
    // written, and the three of this one must remain.
    const CeOid keep = m_store->CreateDatabase("Keep", kCarType, kCarOrder);
    {
        auto h = Open();
        auto k = m_store->OpenDatabase(keep, {}, true);
        for (uint32_t i = 0; i < 3; ++i) {
            h->WriteRecord(0, Entry(i, i));
            k->WriteRecord(0, Entry(i, i));
        }
    }
    ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
    // Deleting twice is a plain failure, not a repeated success.
    EXPECT_FALSE(m_store->DeleteDatabase(m_dbId));
    uint32_t error = 0;
    EXPECT_FALSE(m_store->OpenDatabase(m_dbId, {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    CeDatabaseInfo info;
    EXPECT_FALSE(m_store->DatabaseInfo(m_dbId, &info));
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "3");

    // The name is free again and the new database starts empty.
    const CeOid again = m_store->CreateDatabase("PendraluxGravelynthCar", kCarType, kCarOrder);
    ASSERT_NE(again, 0u);
    // The id must differ although the name is the same, so an id kept from the deleted database
    // cannot reach the new one.
    EXPECT_NE(again, m_dbId);
    EXPECT_EQ(m_store->OpenDatabase(again, {}, true)->RecordCount(), 0u);
}

// A handle may outlive its database. It then acts as an empty one: seeks fail, and reads and
// writes answer 0.
TEST_F(RecordStoreTest, DeletingAnOpenDatabaseLeavesItsHandlesEmpty) {
    auto h = Open();
    h->WriteRecord(0, Entry(1, 1));
    ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
    CePropertyList props;
    EXPECT_FALSE(h->SeekBeginning(0));
    EXPECT_EQ(h->ReadRecord(props), 0u);
    EXPECT_EQ(h->WriteRecord(0, Entry(2, 2)), 0u);
    EXPECT_EQ(h->RecordCount(), 0u);
    // Confirms that the refused write above left no record behind without a database.
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "0");
}

TEST_F(RecordStoreTest, EnumerationAndInfo) {
    const CeOid other = m_store->CreateDatabase("Other", 42, {});
    const CeOid second = m_store->CreateDatabase("Second car", kCarType, kCarOrder);
    {
        auto h = m_store->OpenDatabase(second, {}, true);
        h->WriteRecord(0, Entry(1, 1));
        h->WriteRecord(0, Entry(2, 2));
    }
    // Next answers 0 at the end, which stops the loop. Type 0 selects databases of every type, and
    // a type nobody uses still gives a valid enumerator, just an empty one.
    auto collect = [&](uint32_t type) {
        CDatabaseEnumerator e = m_store->FindFirstDatabase(type);
        EXPECT_TRUE(e.IsValid());
        std::vector<CeOid> ids;
        while (CeOid id = e.Next())
            ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(collect(kCarType), (std::vector<CeOid>{m_dbId, second}));
    EXPECT_EQ(collect(42), (std::vector<CeOid>{other}));
    EXPECT_EQ(collect(0), (std::vector<CeOid>{m_dbId, other, second}));
    EXPECT_TRUE(collect(7).empty());

    // A snapshot: deleting during the enumeration does not disturb it.
    CDatabaseEnumerator e = m_store->FindFirstDatabase(0);
    EXPECT_EQ(e.Next(), m_dbId);
    ASSERT_TRUE(m_store->DeleteDatabase(other));
    // The deleted database is still handed out, so code that opens what it enumerates must expect
    // an open to fail.
    EXPECT_EQ(e.Next(), other);
    EXPECT_EQ(e.Next(), second);
    EXPECT_EQ(e.Next(), 0u);

    CeDatabaseInfo info;
    ASSERT_TRUE(m_store->DatabaseInfo(second, &info));
    EXPECT_EQ(info.name, "Second car");
    EXPECT_EQ(info.type, kCarType);
    EXPECT_EQ(info.sortOrder, kCarOrder);
    EXPECT_EQ(info.recordCount, 2u);
    auto h = m_store->OpenDatabase(second, {}, true);
    h->WriteRecord(0, Entry(3, 3));
    // Asked again after a write through an open handle: the count has to follow it from 2 to 3.
    ASSERT_TRUE(m_store->DatabaseInfo(second, &info));
    EXPECT_EQ(info.recordCount, 3u);
}

// --- transactions ----------------------------------------------------------------------------

TEST_F(RecordStoreTest, RollbackRestoresFileAndMemory) {
    // The transaction changes each kind of state once: a moves from date 10 to 30, b goes, c
    // arrives at date 5 and a database is created. Every one of these must be undone in the file
    // and in what the open handles see.
    auto h = Open();
    const CeOid a = h->WriteRecord(0, Entry(10, 1, "Fuel"));
    const CeOid b = h->WriteRecord(0, Entry(20, 2, "Fuel"));
    auto walker = Open(false);
    ASSERT_TRUE(walker->SeekRecord(b));

    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(h->WriteRecord(a, {CeProperty::UInt32(1, 30), CeProperty::Text(2, "Tyres")}));
    ASSERT_TRUE(h->DeleteRecord(b));
    const CeOid c = h->WriteRecord(0, Entry(5, 5));
    ASSERT_TRUE(c);
    const CeOid created = m_store->CreateDatabase("Temp", 1, {});
    ASSERT_TRUE(created);
    // Searches by the uncommitted text, so the lookup has seen "Tyres" before the rollback. The
    // same search must fail afterwards.
    ASSERT_TRUE(walker->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    m_store->RollbackTransaction();

    CePropertyList props;
    EXPECT_EQ(walker->ReadRecord(props), a) << "the cursor stays on its record";
    ASSERT_TRUE(h->SeekBeginning(0));
    // Order is restored with the values: a is back at 10, before b at 20.
    EXPECT_EQ(WalkIds(*h), (std::vector<CeOid>{a, b}));
    ASSERT_TRUE(h->SeekRecord(a));
    h->ReadRecord(props);
    EXPECT_EQ(Number(props, kDateKey), 10u);
    EXPECT_EQ(Find(props, kCategory)->text, "Fuel");
    EXPECT_FALSE(h->SeekRecord(c));
    EXPECT_FALSE(walker->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_FALSE(m_store->OpenDatabase(created, {}, true));
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "2");
}

// Inner levels can be undone on their own, but only the outermost commit publishes anything.
TEST_F(RecordStoreTest, NestedTransactionsCommitOnlyAtTheOutermost) {
    auto h = Open();
    ASSERT_TRUE(m_store->BeginTransaction());
    const CeOid a = h->WriteRecord(0, Entry(1, 1));
    ASSERT_TRUE(m_store->BeginTransaction());
    const CeOid b = h->WriteRecord(0, Entry(2, 2));
    ASSERT_TRUE(m_store->CommitTransaction());
    // Not yet in the file for anyone else.
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "0");
    {
        // Leaving the scope without Commit rolls back. Of three records written, the first two
        // remain, b included because its own level was committed.
        CStoreTransaction inner(*m_store);
        h->WriteRecord(0, Entry(3, 3));
    } // rolled back: undoes only the inner part
    EXPECT_EQ(h->RecordCount(), 2u);
    ASSERT_TRUE(m_store->CommitTransaction());
    EXPECT_FALSE(m_store->CommitTransaction()) << "nothing left to commit";
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "2");

    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(WalkIds(*h), (std::vector<CeOid>{a, b}));
    {
        CStoreTransaction tx(*m_store);
        // Deleting a whole database obeys the transaction too, and here the commit lets it
        // through.
        m_store->DeleteDatabase(m_dbId);
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "0");
}

TEST_F(RecordStoreTest, RollbackOfDatabaseDeletionBringsHandlesBack) {
    auto h = Open(false);
    const CeOid a = h->WriteRecord(0, Entry(1, 1));
    {
        // No Commit follows, so the end of this scope undoes the deletion.
        CStoreTransaction tx(*m_store);
        ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
        EXPECT_EQ(h->RecordCount(), 0u);
    }
    CePropertyList props;
    // The same handle object works again after the rollback, for reading and for writing, without
    // being opened anew.
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(h->ReadRecord(props), a);
    EXPECT_NE(h->WriteRecord(0, Entry(2, 2)), 0u);
}

} // namespace
