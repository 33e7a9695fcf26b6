// Record store: the checkpoint of a store in memory, which the fuzz targets put back after
// every input instead of making a store anew.

#include "RecordStoreFixture.h"

#include <functional>

namespace {

const QString kMemory = QStringLiteral(":memory:");

// Every database of the store with its records, as one text to compare.
QString Contents(CRecordStore& store) {
    QString text;
    CDatabaseEnumerator all = store.FindFirstDatabase(0);
    for (CeOid db = all.Next(); db != 0; db = all.Next()) {
        CeDatabaseInfo info;
        if (!store.DatabaseInfo(db, &info))
            return QStringLiteral("unreadable");
        text += QStringLiteral("[%1 %2 %3]").arg(db).arg(info.name).arg(info.type);
        auto h = store.OpenDatabase(db, {}, true);
        if (!h || !h->SeekBeginning(0))
            continue;
        CePropertyList props;
        for (CeOid id = h->ReadRecord(props); id != 0; id = h->ReadRecord(props))
            text +=
                QStringLiteral(" %1:%2/%3").arg(id).arg(Number(props, kDateKey)).arg(Number(props, kOdoKey));
    }
    return text;
}

TEST(StoreCheckpointTest, RestoreBringsBackTheRowsAndTheIdsToHandOut) {
    CRecordStore store(kMemory);
    ASSERT_TRUE(store.IsOpen());
    const CeOid car = store.CreateDatabase("Car", kCarType, kCarOrder);
    CeOid kept = 0;
    {
        auto h = store.OpenDatabase(car, {}, true);
        kept = h->WriteRecord(0, Entry(20240101, 100));
        ASSERT_NE(kept, 0u);
    }
    ASSERT_TRUE(store.KeepCheckpoint()) << store.LastError().toStdString();
    const QString before = Contents(store);

    // What one job does: new databases and records, records changed and deleted, a database
    // deleted. The ids it is handed must be handed out again after the restore, so a job
    // repeated from the checkpoint does the same.
    auto job = [&] {
        std::vector<CeOid> ids;
        ids.push_back(store.CreateDatabase("Second", kCarType, kCarOrder));
        {
            auto h = store.OpenDatabase(car, {}, true);
            ids.push_back(h->WriteRecord(0, Entry(20240202, 200)));
            EXPECT_NE(h->WriteRecord(kept, Entry(20250101, 999)), 0u);
            EXPECT_TRUE(h->DeleteRecord(ids.back()));
            ids.push_back(h->WriteRecord(0, Entry(20240303, 300)));
        }
        EXPECT_TRUE(store.DeleteDatabase(ids.front()));
        ids.push_back(store.CreateDatabase("Third", kCarType, kCarOrder));
        return ids;
    };
    const std::vector<CeOid> first = job();
    EXPECT_NE(Contents(store), before);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(store.RestoreCheckpoint()) << store.LastError().toStdString();
        EXPECT_EQ(Contents(store), before);
        EXPECT_EQ(job(), first);
    }
}

// A restore after a job that left no row changed puts nothing back; one whose writes were
// rolled back, or that only read, must still leave the ids of the checkpoint to hand out.
TEST(StoreCheckpointTest, AJobThatLeftNothingWrittenHandsOutTheSameIds) {
    CRecordStore store(kMemory);
    const CeOid car = store.CreateDatabase("Car", kCarType, kCarOrder);
    ASSERT_TRUE(store.KeepCheckpoint());
    const QString before = Contents(store);
    auto write = [&] { return store.OpenDatabase(car, {}, true)->WriteRecord(0, Entry(20240101, 1)); };
    const CeOid first = write();
    ASSERT_NE(first, 0u);

    const std::function<void()> jobs[] = {
        [] {},
        [&] { EXPECT_EQ(Contents(store), before); },
        [&] {
            CStoreTransaction tx(store);
            EXPECT_NE(write(), 0u);
            EXPECT_NE(store.CreateDatabase("Gone", kCarType, kCarOrder), 0u);
            tx.Rollback();
        },
    };
    for (const auto& job : jobs) {
        ASSERT_TRUE(store.RestoreCheckpoint()) << store.LastError().toStdString();
        job();
        ASSERT_TRUE(store.RestoreCheckpoint()) << store.LastError().toStdString();
        EXPECT_EQ(Contents(store), before);
        EXPECT_EQ(write(), first);
    }
}

TEST(StoreCheckpointTest, KeepingAgainReplacesTheEarlierCheckpoint) {
    CRecordStore store(kMemory);
    ASSERT_TRUE(store.KeepCheckpoint());
    ASSERT_NE(store.CreateDatabase("Car", kCarType, kCarOrder), 0u);
    ASSERT_TRUE(store.KeepCheckpoint());
    const QString withCar = Contents(store);
    ASSERT_NE(store.CreateDatabase("Other", kCarType, kCarOrder), 0u);
    ASSERT_TRUE(store.RestoreCheckpoint());
    EXPECT_EQ(Contents(store), withCar);
}

TEST(StoreCheckpointTest, RefusedOnAFileAndWithoutACheckpoint) {
    TempDataDir dir;
    CRecordStore onFile(dir.StoreFile());
    ASSERT_TRUE(onFile.IsOpen());
    EXPECT_FALSE(onFile.KeepCheckpoint());
    EXPECT_FALSE(onFile.LastError().isEmpty());
    EXPECT_FALSE(onFile.RestoreCheckpoint());

    CRecordStore inMemory(kMemory);
    ASSERT_NE(inMemory.CreateDatabase("Car", kCarType, kCarOrder), 0u);
    EXPECT_FALSE(inMemory.RestoreCheckpoint());
    EXPECT_FALSE(inMemory.LastError().isEmpty());
    EXPECT_TRUE(inMemory.OpenDatabase("Car", {}, true));
}

// An open handle's copy or an open transaction would no longer match the rows: refused, and
// what they wrote stays.
TEST(StoreCheckpointTest, RefusedWhileADatabaseOrATransactionIsOpen) {
    CRecordStore store(kMemory);
    const CeOid car = store.CreateDatabase("Car", kCarType, kCarOrder);
    ASSERT_TRUE(store.KeepCheckpoint());
    {
        auto h = store.OpenDatabase(car, {}, true);
        ASSERT_NE(h->WriteRecord(0, Entry(20240101, 1)), 0u);
        EXPECT_FALSE(store.KeepCheckpoint());
        EXPECT_FALSE(store.RestoreCheckpoint());
        EXPECT_EQ(h->RecordCount(), 1u);
    }
    {
        CStoreTransaction tx(store);
        ASSERT_NE(store.CreateDatabase("Inside", kCarType, kCarOrder), 0u);
        EXPECT_FALSE(store.KeepCheckpoint());
        EXPECT_FALSE(store.RestoreCheckpoint());
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_TRUE(store.OpenDatabase("Inside", {}, true));
    // Once both are closed the checkpoint still holds the state it was kept in.
    ASSERT_TRUE(store.RestoreCheckpoint());
    EXPECT_FALSE(store.OpenDatabase("Inside", {}, true));
    EXPECT_EQ(store.OpenDatabase(car, {}, true)->RecordCount(), 0u);
}

} // namespace
