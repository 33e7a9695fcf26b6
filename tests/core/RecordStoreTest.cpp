// Record store: the five behaviours its callers rely on, database management, cursors that
// stay on their record while others write, transactions, durability across reopening and a
// kill in the middle of writing.

#include "core/RecordStore.h"
#include "common/FaultyDisk.h"
#include "common/TempDataDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t kDateKey = MakePropId(1, CePropType::UInt32);
constexpr uint32_t kOdoKey = MakePropId(0, CePropType::UInt32);
constexpr uint32_t kCategory = MakePropId(2, CePropType::Text);
constexpr uint32_t kNote = MakePropId(3, CePropType::Text);
constexpr uint32_t kFlags = MakePropId(4, CePropType::UInt16);
constexpr uint32_t kData = MakePropId(5, CePropType::Blob);
const CeSortOrder kCarOrder{kDateKey, kOdoKey};
constexpr uint32_t kCarType = 0x4D667A56; // the type of the program's car databases

CePropertyList Entry(uint32_t date, uint32_t odo, const QString& category = QString()) {
    CePropertyList props{CeProperty::UInt32(1, date), CeProperty::UInt32(0, odo)};
    if (!category.isNull())
        props.push_back(CeProperty::Text(2, category));
    return props;
}

const CeProperty* Find(const CePropertyList& props, uint32_t id) {
    for (const CeProperty& p : props)
        if (p.id == id)
            return &p;
    return nullptr;
}

uint32_t Number(const CePropertyList& props, uint32_t id) {
    const CeProperty* p = Find(props, id);
    return p ? p->number : 0xDEADBEEF;
}

// Runs one statement through a plain SQLite connection, apart from the store.
QString RawQuery(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!result.isEmpty())
                    result += '|';
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        } else {
            result = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = std::make_unique<CRecordStore>(m_dir.StoreFile());
        ASSERT_TRUE(m_store->IsOpen()) << m_store->LastError().toStdString();
        m_dbId = m_store->CreateDatabase("PendraluxGravelynthCar", kCarType, kCarOrder);
        ASSERT_NE(m_dbId, 0u);
    }

    std::unique_ptr<CDatabaseHandle> Open(bool autoAdvance = true) {
        auto h = m_store->OpenDatabase(m_dbId, kCarOrder, autoAdvance);
        EXPECT_TRUE(h);
        return h;
    }

    void Reopen() {
        m_store.reset();
        m_store = std::make_unique<CRecordStore>(m_dir.StoreFile());
        ASSERT_TRUE(m_store->IsOpen());
    }

    // The (date, odometer) pairs from the cursor to the end.
    static std::vector<std::pair<uint32_t, uint32_t>> Walk(CDatabaseHandle& h) {
        std::vector<std::pair<uint32_t, uint32_t>> keys;
        CePropertyList props;
        while (h.ReadRecord(props))
            keys.emplace_back(Number(props, kDateKey), Number(props, kOdoKey));
        return keys;
    }

    static std::vector<CeOid> WalkIds(CDatabaseHandle& h) {
        std::vector<CeOid> ids;
        CePropertyList props;
        while (CeOid id = h.ReadRecord(props))
            ids.push_back(id);
        return ids;
    }

    TempDataDir m_dir;
    std::unique_ptr<CRecordStore> m_store;
    CeOid m_dbId = 0;
};

// --- the five behaviours ---------------------------------------------------------------------

TEST_F(RecordStoreTest, ReadsComeInOrderOfBothKeysThenId) {
    auto h = Open();
    const std::vector<std::pair<uint32_t, uint32_t>> written{{20240301, 5000}, {0, 0}, {20240101, 900},
                                                             {20240301, 4000}, {0, 1}, {20240101, 900},
                                                             {20231231, 99999}};
    std::vector<CeOid> ids;
    for (auto [date, odo] : written)
        ids.push_back(h->WriteRecord(0, Entry(date, odo)));
    ASSERT_TRUE(std::none_of(ids.begin(), ids.end(), [](CeOid id) { return id == 0; }));

    ASSERT_TRUE(h->SeekBeginning(0));
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {0, 0},          {0, 1},           {20231231, 99999}, {20240101, 900},
        {20240101, 900}, {20240301, 4000}, {20240301, 5000}};
    EXPECT_EQ(Walk(*h), expected);

    // Equal keys keep the order of their ids.
    ASSERT_TRUE(h->SeekBeginning(3));
    CePropertyList props;
    EXPECT_EQ(h->ReadRecord(props), ids[2]);
    EXPECT_EQ(h->ReadRecord(props), ids[5]);
}

TEST_F(RecordStoreTest, RecordWithoutASortKeySortsLast) {
    auto h = Open();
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
    auto advancing = Open(true);
    auto staying = Open(false);
    CePropertyList props;
    ASSERT_TRUE(advancing->SeekBeginning(0));
    ASSERT_TRUE(staying->SeekBeginning(0));
    const CeOid first = advancing->ReadRecord(props);
    const CeOid second = advancing->ReadRecord(props);
    EXPECT_NE(first, second);
    EXPECT_EQ(advancing->ReadRecord(props), 0u);
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(staying->ReadRecord(props), first);
    EXPECT_EQ(staying->ReadRecord(props), first);
}

TEST_F(RecordStoreTest, MovingBackReachesPreviousAndFailsBeforeFirst) {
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
    EXPECT_FALSE(h->SeekCurrent(3));
    EXPECT_TRUE(h->SeekCurrent(2));
    EXPECT_EQ(h->ReadRecord(props), c);

    // After walking off the end with auto-advance, -1 is the last record.
    auto walker = Open(true);
    ASSERT_TRUE(walker->SeekBeginning(0));
    Walk(*walker);
    EXPECT_TRUE(walker->SeekCurrent(-1));
    EXPECT_EQ(walker->ReadRecord(props), c);
}

TEST_F(RecordStoreTest, EqualitySeekWorksOnAnyProperty) {
    auto h = Open(false);
    CePropertyList p1 = Entry(20240105, 100, "Fuel");
    p1.push_back(CeProperty::UInt16(4, 3));
    p1.push_back(CeProperty::Blob(5, QByteArray("\x01\x02", 2)));
    const CeOid late = h->WriteRecord(0, p1);
    const CeOid early = h->WriteRecord(0, Entry(20240101, 50, "fUEL"));
    const CeOid other = h->WriteRecord(0, Entry(20240102, 60, "Maintenance"));
    const CeOid umlaut = h->WriteRecord(0, Entry(20240103, 70, QString::fromUtf8("Ölwechsel")));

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

    const CeOid a = h->WriteRecord(0, Entry(20240101, 1, "TYRES"));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_EQ(h->ReadRecord(props), a);

    ASSERT_TRUE(h->WriteRecord(a, {CeProperty::Text(2, "Fuel")}));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    EXPECT_EQ(h->ReadRecord(props), b);
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "fuel")));
    EXPECT_EQ(h->ReadRecord(props), a);

    ASSERT_TRUE(h->DeleteRecord(b));
    EXPECT_FALSE(h->SeekFirstEqual(CeProperty::Text(2, "tyres")));

    // A record moved before the first holder takes its place.
    const CeOid c = h->WriteRecord(0, Entry(20240301, 3, "Fuel"));
    ASSERT_TRUE(h->WriteRecord(c, {CeProperty::UInt32(1, 20231201)}));
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "FUEL")));
    EXPECT_EQ(h->ReadRecord(props), c);
}

TEST_F(RecordStoreTest, RecordIdsStayValidUntilDeletedAndAreNeverReused) {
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
    const CeOid fresh = h->WriteRecord(0, Entry(1, 1));
    EXPECT_GT(fresh, *std::max_element(ids.begin(), ids.end()));
    EXPECT_FALSE(h->DeleteRecord(ids[4]));
    EXPECT_FALSE(h->WriteRecord(ids[4], Entry(1, 1)));
}

TEST_F(RecordStoreTest, IdsOfADeletedDatabaseAreNotHandedOutAgain) {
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
    props.push_back({kFlags, 0x12345, {}, {}, false}); // only the low 16 bits are kept
    const CeOid id = h->WriteRecord(0, props);
    ASSERT_NE(id, 0u);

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
        h.reset();
        Reopen();
        h = Open(false);
    }
}

TEST_F(RecordStoreTest, TextsAndBlobsSurviveTheFileExactly) {
    const QString empty = "";
    const QString odd = QString::fromUtf8("Ölwechsel \xF0\x9F\x9A\x97 ;\"\n");
    const QByteArray bytes("\x00\xFF\x01", 3); // odd length: the next property must still line up
    CeOid id;
    {
        auto h = Open();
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
    EXPECT_EQ(
        h->WriteRecord(0, {CeProperty::UInt32(0, 1), {MakePropId(7, CePropType(20)), 5, {}, {}, false}}), 0u);
    EXPECT_EQ(h->RecordCount(), 0u);

    const CeOid otherDb = m_store->CreateDatabase("Other", 1, {});
    auto other = m_store->OpenDatabase(otherDb, {}, true);
    const CeOid foreign = other->WriteRecord(0, Entry(1, 1));
    EXPECT_EQ(h->WriteRecord(foreign, Entry(2, 2)), 0u);
    EXPECT_FALSE(h->DeleteRecord(foreign));
    EXPECT_FALSE(h->SeekRecord(foreign));
    EXPECT_EQ(other->RecordCount(), 1u);
}

// --- cursors while writing -------------------------------------------------------------------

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

// --- databases -------------------------------------------------------------------------------

TEST_F(RecordStoreTest, CreateDatabaseRefusesBadNamesAndSortOrders) {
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

TEST_F(RecordStoreTest, OpenFailsWithNotFoundOrUndeclaredSortOrder) {
    uint32_t error = 0;
    EXPECT_FALSE(m_store->OpenDatabase(m_dbId + 100, {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_FALSE(m_store->OpenDatabase(CeOid(0), {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_FALSE(m_store->OpenDatabase("PendraluxGravelynthCa", {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_FALSE(m_store->OpenDatabase("", {}, true, &error));
    EXPECT_EQ(error, kErrorNotFound);
    EXPECT_TRUE(m_store->OpenDatabase("PENDRALUXGRAVELYNTHCAR", {}, true, &error));
    EXPECT_EQ(error, 0u);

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
    const CeOid legacy = m_store->CreateDatabase("Legacy", kCarType, {kOdoKey});
    auto h = m_store->OpenDatabase(legacy, {}, false);
    const CeOid a = h->WriteRecord(0, Entry(20240301, 1));
    const CeOid b = h->WriteRecord(0, Entry(20240101, 2));
    const CeOid c = h->WriteRecord(0, Entry(20240201, 3));
    ASSERT_TRUE(h->SeekRecord(c));

    uint32_t error = 0;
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
    reopened.reset();
    Reopen();
    auto fromFile = m_store->OpenDatabase(legacy, kCarOrder, true);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(WalkIds(*fromFile), (std::vector<CeOid>{b, c, a}));
    CeDatabaseInfo info;
    ASSERT_TRUE(m_store->DatabaseInfo(legacy, &info));
    EXPECT_EQ(info.sortOrder, kCarOrder);

    EXPECT_FALSE(m_store->SetDatabaseSortOrder(legacy, {kNote}));
    EXPECT_FALSE(m_store->SetDatabaseSortOrder(legacy + 100, kCarOrder));
}

TEST_F(RecordStoreTest, DeleteDatabaseRemovesItsRecords) {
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
    EXPECT_NE(again, m_dbId);
    EXPECT_EQ(m_store->OpenDatabase(again, {}, true)->RecordCount(), 0u);
}

TEST_F(RecordStoreTest, DeletingAnOpenDatabaseLeavesItsHandlesEmpty) {
    auto h = Open();
    h->WriteRecord(0, Entry(1, 1));
    ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
    CePropertyList props;
    EXPECT_FALSE(h->SeekBeginning(0));
    EXPECT_EQ(h->ReadRecord(props), 0u);
    EXPECT_EQ(h->WriteRecord(0, Entry(2, 2)), 0u);
    EXPECT_EQ(h->RecordCount(), 0u);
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
    ASSERT_TRUE(m_store->DatabaseInfo(second, &info));
    EXPECT_EQ(info.recordCount, 3u);
}

// --- transactions ----------------------------------------------------------------------------

TEST_F(RecordStoreTest, RollbackRestoresFileAndMemory) {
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
    ASSERT_TRUE(walker->SeekFirstEqual(CeProperty::Text(2, "tyres")));
    m_store->RollbackTransaction();

    CePropertyList props;
    EXPECT_EQ(walker->ReadRecord(props), a) << "the cursor stays on its record";
    ASSERT_TRUE(h->SeekBeginning(0));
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
        m_store->DeleteDatabase(m_dbId);
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "SELECT count(*) FROM records"), "0");
}

TEST_F(RecordStoreTest, RollbackOfDatabaseDeletionBringsHandlesBack) {
    auto h = Open(false);
    const CeOid a = h->WriteRecord(0, Entry(1, 1));
    {
        CStoreTransaction tx(*m_store);
        ASSERT_TRUE(m_store->DeleteDatabase(m_dbId));
        EXPECT_EQ(h->RecordCount(), 0u);
    }
    CePropertyList props;
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(h->ReadRecord(props), a);
    EXPECT_NE(h->WriteRecord(0, Entry(2, 2)), 0u);
}

// --- the file --------------------------------------------------------------------------------

TEST_F(RecordStoreTest, ReopeningTheFileFindsEverything) {
    const CeOid other = m_store->CreateDatabase("Other", 42, {kFlags});
    std::vector<CeOid> carIds;
    CeOid otherRecord;
    {
        auto h = Open();
        for (uint32_t i = 0; i < 50; ++i)
            carIds.push_back(
                h->WriteRecord(0, Entry(20240101 + (i * 7) % 50, i, i % 3 ? "Fuel" : "Maintenance")));
        auto o = m_store->OpenDatabase(other, {}, true);
        otherRecord =
            o->WriteRecord(0, {CeProperty::UInt16(4, 9), CeProperty::Blob(5, QByteArray(1000, 'b'))});
    }
    std::vector<CeOid> before;
    {
        auto h = Open();
        ASSERT_TRUE(h->SeekBeginning(0));
        before = WalkIds(*h);
    }
    Reopen();

    auto collect = [&](uint32_t type) {
        CDatabaseEnumerator e = m_store->FindFirstDatabase(type);
        std::vector<CeOid> ids;
        while (CeOid id = e.Next())
            ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(collect(0), (std::vector<CeOid>{m_dbId, other}));
    CeDatabaseInfo info;
    ASSERT_TRUE(m_store->DatabaseInfo(other, &info));
    EXPECT_EQ(info.name, "Other");
    EXPECT_EQ(info.type, 42u);
    EXPECT_EQ(info.sortOrder, CeSortOrder{kFlags});
    EXPECT_EQ(info.recordCount, 1u);

    auto h = Open();
    ASSERT_TRUE(h->SeekBeginning(0));
    EXPECT_EQ(WalkIds(*h), before);
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "maintenance")));
    CePropertyList props;
    ASSERT_NE(h->ReadRecord(props), 0u);
    EXPECT_EQ(Find(props, kCategory)->text, "Maintenance");
    auto o = m_store->OpenDatabase("other", {kFlags}, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ReadRecord(props), otherRecord);
    EXPECT_EQ(Find(props, kData)->blob, QByteArray(1000, 'b'));
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "PRAGMA journal_mode"), "wal");
}

TEST_F(RecordStoreTest, DamagedPropertyBlobYieldsWhatCanBeRead) {
    CeOid id;
    {
        auto h = Open();
        id = h->WriteRecord(0, {CeProperty::UInt32(1, 5), CeProperty::UInt32(0, 6),
                                CeProperty::Text(2, "Fuel"), CeProperty::Text(3, "a long note")});
    }
    m_store.reset();
    struct Case {
        const char* sql;
        size_t propsLeft;
    } cases[] = {
        // Cut inside the note's characters, inside its length, inside the first id.
        {"UPDATE records SET props = substr(props, 1, length(props) - 3)", 3},
        {"UPDATE records SET props = substr(props, 1, 8 + 8 + 12 + 6)", 3},
        {"UPDATE records SET props = substr(props, 1, 2)", 0},
        // A length far beyond the end.
        {"UPDATE records SET props = substr(props, 1, 20) || x'ffffff7f' || substr(props, 25)", 2},
        // An unknown type.
        {"UPDATE records SET props = substr(props, 1, 8) || x'07000300' || substr(props, 13)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case starts from the intact record.
        {
            CRecordStore store(m_dir.StoreFile());
            auto h = store.OpenDatabase(m_dbId, {}, true);
            h->WriteRecord(id, {CeProperty::UInt32(1, 5), CeProperty::UInt32(0, 6),
                                CeProperty::Text(2, "Fuel"), CeProperty::Text(3, "a long note")});
        }
        ASSERT_EQ(RawQuery(m_dir.StoreFile(), c.sql), "");
        CRecordStore store(m_dir.StoreFile());
        auto h = store.OpenDatabase(m_dbId, {}, true);
        CePropertyList props;
        ASSERT_EQ(h->ReadRecord(props), id);
        EXPECT_EQ(props.size(), c.propsLeft);
        if (c.propsLeft >= 3) {
            EXPECT_EQ(props[2].text, "Fuel");
        }
    }
}

TEST(RecordStoreFile, UnusableFileLeavesAStoreThatFailsCleanly) {
    TempDataDir dir;
    QFile junk(dir.Path() + "/junk.sqlite3");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QFile newer(dir.Path() + "/newer.sqlite3");
    {
        CRecordStore store(newer.fileName());
        ASSERT_TRUE(store.IsOpen());
    }
    ASSERT_EQ(RawQuery(newer.fileName(), "UPDATE meta SET value = 99"), "");

    for (const QString& path :
         {dir.Path() + "/missing/folder/store.sqlite3", junk.fileName(), newer.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        CRecordStore store(path);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_FALSE(store.LastError().isEmpty());
        EXPECT_FALSE(store.FindFirstDatabase(0).IsValid());
        EXPECT_EQ(store.CreateDatabase("Car", 1, {}), 0u);
        uint32_t error = 0;
        EXPECT_FALSE(store.OpenDatabase(CeOid(1), {}, true, &error));
        EXPECT_NE(error, 0u);
        EXPECT_FALSE(store.OpenDatabase("Car", {}, true, &error));
        EXPECT_FALSE(store.SetDatabaseSortOrder(1, {}));
        EXPECT_FALSE(store.DeleteDatabase(1));
        CeDatabaseInfo info;
        EXPECT_FALSE(store.DatabaseInfo(1, &info));
        EXPECT_FALSE(store.BeginTransaction());
        EXPECT_FALSE(store.CommitTransaction());
        store.RollbackTransaction();
    }
    EXPECT_EQ(RawQuery(newer.fileName(), "SELECT value FROM meta"), "99") << "a newer file is left alone";
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RecordStoreFile, AForeignFileIsRefusedBeforeAByteChanges) {
    TempDataDir dir;
    const QString path = dir.StoreFile();
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"another program's tables", "CREATE TABLE cars(name TEXT); INSERT INTO cars VALUES('Golf')"},
        {"a table named meta of its own", "CREATE TABLE meta(key TEXT, value INTEGER)"},
        {"only an index's table", "CREATE TABLE t(x); CREATE INDEX i ON t(x)"},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        sqlite3_close(db);
        const QByteArray before = FileBytes(path);
        {
            CRecordStore store(path);
            EXPECT_FALSE(store.IsOpen()) << c.what;
            EXPECT_TRUE(store.LastError().contains("other data")) << store.LastError().toStdString();
        }
        EXPECT_EQ(FileBytes(path), before) << c.what << ": not even switched to a write-ahead log";
        EXPECT_FALSE(QFile::exists(path + "-wal")) << c.what;
    }
    // An empty file is a new store.
    QFile::remove(path);
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    CRecordStore store(path);
    EXPECT_TRUE(store.IsOpen()) << store.LastError().toStdString();
}

TEST(RecordStoreFile, AFileThatCannotBeWrittenIsRefusedAndLeavesNoLogBehind) {
    TempDataDir dir;
    {
        CRecordStore store(dir.StoreFile());
        ASSERT_NE(store.CreateDatabase("Car", 1, kCarOrder), 0u);
    }
    FaultyDisk disk;
    disk.DenyWrites(true);
    {
        CRecordStore store(dir.StoreFile());
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(store.LastError().contains("read-only")) << store.LastError().toStdString();
        EXPECT_EQ(store.CreateDatabase("Other", 1, kCarOrder), 0u);
    }
    EXPECT_FALSE(QFile::exists(dir.StoreFile() + "-wal"));
    EXPECT_FALSE(QFile::exists(dir.StoreFile() + "-shm"));
    {
        // What only reads works all the same.
        CRecordStore store(dir.StoreFile(), CRecordStore::Mode::ReadOnly);
        ASSERT_TRUE(store.IsOpen()) << store.LastError().toStdString();
        EXPECT_TRUE(store.OpenDatabase("Car", {}, false));
        EXPECT_EQ(store.CreateDatabase("Other", 1, kCarOrder), 0u);
    }
    disk.Disarm();
    CRecordStore store(dir.StoreFile());
    EXPECT_TRUE(store.IsOpen()) << "nothing left behind breaks a later run: "
                                << store.LastError().toStdString();
}

TEST(RecordStoreFile, ReadOnlyOpeningChangesNothing) {
    TempDataDir dir;
    {
        CRecordStore missing(dir.StoreFile(), CRecordStore::Mode::ReadOnly);
        EXPECT_FALSE(missing.IsOpen());
    }
    EXPECT_FALSE(QFile::exists(dir.StoreFile())) << "nothing created";
    {
        CRecordStore store(dir.StoreFile());
        ASSERT_NE(store.CreateDatabase("Car", 1, kCarOrder), 0u);
    }
    const QByteArray before = FileBytes(dir.StoreFile());
    {
        CRecordStore store(dir.StoreFile(), CRecordStore::Mode::ReadOnly);
        ASSERT_TRUE(store.IsOpen()) << store.LastError().toStdString();
        auto db = store.OpenDatabase("Car", {}, false);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->WriteRecord(0, Entry(20060301, 100)), 0u);
        EXPECT_FALSE(store.DeleteDatabase(db->DatabaseId()));
    }
    EXPECT_EQ(FileBytes(dir.StoreFile()), before);
}

TEST(RecordStoreFile, ADatabaseIsReadWholeOrRefused) {
    TempDataDir dir;
    CeOid id = 0;
    {
        CRecordStore store(dir.StoreFile());
        id = store.CreateDatabase("Car", 1, kCarOrder);
        auto db = store.OpenDatabase(id, {}, false);
        CStoreTransaction transaction(store);
        // Enough records, with long notes, for several pages.
        for (uint32_t i = 0; i < 400; ++i) {
            CePropertyList props = Entry(20060101 + i, i);
            props.push_back(CeProperty::Text(3, QString(200, QChar(u'a' + i % 26))));
            ASSERT_NE(db->WriteRecord(0, props), 0u);
        }
        ASSERT_TRUE(transaction.Commit());
    }
    FaultyDisk disk;
    int reads = 0;
    {
        CRecordStore store(dir.StoreFile());
        auto db = store.OpenDatabase(id, {}, false);
        disk.ResetCounts();
        ASSERT_TRUE(db->LoadAll());
        reads = disk.Reads();
    }
    ASSERT_GT(reads, 2);
    for (int at = 1; at <= reads; ++at) {
        CRecordStore store(dir.StoreFile());
        auto db = store.OpenDatabase(id, {}, false);
        disk.FailReadAt(at);
        const bool loaded = db->LoadAll();
        disk.Disarm();
        if (!loaded) {
            EXPECT_FALSE(store.LastError().isEmpty()) << at;
            continue;
        }
        EXPECT_EQ(db->RecordCount(), 400u) << "read " << at << " of " << reads;
    }
}

} // namespace
