// A transaction that inserts more records than the file held leaves the read-order index out
// and builds it as it commits: what is read, committed, rolled back or reopened must be the
// same as with the index kept up to date through every insert.
#include "RecordStoreFixture.h"
#include "common/SqlFile.h"

#include <algorithm>
#include <random>

namespace {

// Past the point where the store asks whether leaving the index out pays.
constexpr uint32_t kBulk = 5000;

// The index as a fresh store's schema step makes it.
const char* const kIndexSql = "SELECT sql FROM sqlite_master WHERE name = 'records_order'";
const QString kIndexText = QStringLiteral("CREATE INDEX records_order ON records(db, key1, key2, key3, id)");

// Dates in a shuffled order, so that the read order is the index's work and not the ids'.
std::vector<uint32_t> ShuffledDates(uint32_t count) {
    std::vector<uint32_t> dates(count);
    for (uint32_t i = 0; i < count; ++i)
        dates[i] = 20000101 + i;
    std::shuffle(dates.begin(), dates.end(), std::mt19937(7));
    return dates;
}

std::vector<std::pair<uint32_t, uint32_t>> Sorted(const std::vector<uint32_t>& dates) {
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    for (uint32_t d : dates)
        keys.emplace_back(d, d % 1000);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class RecordStoreBulkTest : public RecordStoreTest {
protected:
    // Inserts one record per date; true when every write landed.
    bool InsertAll(CDatabaseHandle& h, const std::vector<uint32_t>& dates) {
        for (uint32_t d : dates)
            if (h.WriteRecord(0, Entry(d, d % 1000, QStringLiteral("Fuel"))) == 0)
                return false;
        return true;
    }
};

TEST_F(RecordStoreBulkTest, ABulkInsertCommitsTheSameIndexAndReadOrder) {
    const std::vector<uint32_t> dates = ShuffledDates(kBulk);
    auto h = Open();
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(InsertAll(*h, dates));
    EXPECT_TRUE(m_store->IsOrderIndexDeferred());
    // Reads inside the transaction come from the copy in memory, in order all the same.
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), Sorted(dates));
    ASSERT_TRUE(m_store->CommitTransaction()) << m_store->LastError().toStdString();
    EXPECT_FALSE(m_store->IsOrderIndexDeferred());
    h.reset();
    Reopen();
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), kIndexSql), kIndexText);
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    // The file's own read order, as a fresh start loads it.
    EXPECT_EQ(
        RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records INDEXED BY records_order WHERE db > 0"),
        QString::number(kBulk));
    h = Open();
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), Sorted(dates));
}

TEST_F(RecordStoreBulkTest, ARolledBackBulkInsertLeavesTheFileAsItWas) {
    auto h = Open();
    ASSERT_NE(h->WriteRecord(0, Entry(19990101, 1)), 0u);
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(InsertAll(*h, ShuffledDates(kBulk)));
    ASSERT_TRUE(m_store->IsOrderIndexDeferred());
    m_store->RollbackTransaction();
    EXPECT_FALSE(m_store->IsOrderIndexDeferred());
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), (std::vector<std::pair<uint32_t, uint32_t>>{{19990101, 1}}));
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), kIndexSql), kIndexText);
    // The next write, of its own, finds the index where it was.
    ASSERT_NE(h->WriteRecord(0, Entry(19980101, 2)), 0u);
    h.reset();
    Reopen();
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    h = Open();
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), (std::vector<std::pair<uint32_t, uint32_t>>{{19980101, 2}, {19990101, 1}}));
}

TEST_F(RecordStoreBulkTest, TheIndexStaysWhereTheStoreHeldMoreThanTheTransactionAdds) {
    const std::vector<uint32_t> first = ShuffledDates(kBulk);
    auto h = Open();
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(InsertAll(*h, first));
    ASSERT_TRUE(m_store->CommitTransaction());
    // Fewer records than the store holds: kept current through each insert.
    std::vector<uint32_t> second;
    for (uint32_t i = 0; i < kBulk - 100; ++i)
        second.push_back(30000101 + i);
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(InsertAll(*h, second));
    EXPECT_FALSE(m_store->IsOrderIndexDeferred());
    ASSERT_TRUE(m_store->CommitTransaction());
    // Nor does an insert nested in a savepoint drop it: the savepoint's rollback would bring
    // it back under the transaction.
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(m_store->BeginTransaction());
    std::vector<uint32_t> third;
    for (uint32_t i = 0; i < 3 * kBulk; ++i)
        third.push_back(40000101 + i);
    ASSERT_TRUE(InsertAll(*h, third));
    EXPECT_FALSE(m_store->IsOrderIndexDeferred());
    m_store->RollbackTransaction();
    ASSERT_TRUE(m_store->CommitTransaction());
    h.reset();
    Reopen();
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), kIndexSql), kIndexText);
    h = Open();
    ASSERT_TRUE(h->SeekBeginning(0));
    std::vector<uint32_t> all = first;
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_EQ(Walk(*h), Sorted(all));
}

TEST_F(RecordStoreBulkTest, ASavepointUndoneAfterTheIndexWentKeepsTheRestOfTheBulk) {
    const std::vector<uint32_t> dates = ShuffledDates(kBulk);
    auto h = Open();
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_TRUE(InsertAll(*h, dates));
    ASSERT_TRUE(m_store->IsOrderIndexDeferred());
    ASSERT_TRUE(m_store->BeginTransaction());
    ASSERT_NE(h->WriteRecord(0, Entry(10000101, 5)), 0u);
    m_store->RollbackTransaction();
    ASSERT_TRUE(m_store->CommitTransaction()) << m_store->LastError().toStdString();
    h.reset();
    Reopen();
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), kIndexSql), kIndexText);
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    h = Open();
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(Walk(*h), Sorted(dates));
}

// A row the file refuses (a trigger stands in for a full disk or a damaged page) fails the
// bulk insert wherever it lies: among the first rows, written one by one; among the gathered
// rows, written many to a statement, which fails a later write; or among the last, which only
// the commit writes. The transaction is lost whole, memory shows the file as it was, and the
// store takes the next write.
TEST_F(RecordStoreBulkTest, ARowTheFileRefusesLosesTheWholeBulkInsert) {
    for (const uint32_t refused : {100u, 4500u, kBulk - 2}) {
        SCOPED_TRACE(refused);
        m_store.reset();
        ASSERT_TRUE(
            Sql(m_dir.StoreFile(), "DROP TRIGGER IF EXISTS refuse; DELETE FROM records WHERE db > 0;"));
        const QByteArray trigger =
            "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.key2 = " + QByteArray::number(refused) +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_TRUE(Sql(m_dir.StoreFile(), trigger.constData()));
        Reopen();
        auto h = Open();
        ASSERT_NE(h->WriteRecord(0, Entry(19990101, 900000)), 0u);
        ASSERT_TRUE(m_store->BeginTransaction());
        bool written = true;
        for (uint32_t i = 0; i < kBulk && written; ++i)
            written = h->WriteRecord(0, Entry(20000101 + i, i)) != 0;
        const bool committed = written && m_store->CommitTransaction();
        EXPECT_FALSE(committed);
        EXPECT_NE(m_store->LastError().indexOf(QStringLiteral("refused")), -1)
            << m_store->LastError().toStdString();
        if (!written) // a commit that failed has ended the transaction already
            m_store->RollbackTransaction();
        ASSERT_TRUE(h->SeekBeginning(0));
        EXPECT_EQ(Walk(*h), (std::vector<std::pair<uint32_t, uint32_t>>{{19990101, 900000}}));
        ASSERT_NE(h->WriteRecord(0, Entry(19980101, 1)), 0u) << m_store->LastError().toStdString();
        h.reset();
        Reopen();
        EXPECT_EQ(RawQuery(m_dir.StoreFile(), kIndexSql), kIndexText);
        h = Open();
        ASSERT_TRUE(h->SeekBeginning(0));
        EXPECT_EQ(Walk(*h), (std::vector<std::pair<uint32_t, uint32_t>>{{19980101, 1}, {19990101, 900000}}));
    }
}

} // namespace
