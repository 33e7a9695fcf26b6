// Record store: the file — reopening, damaged records, and files that are unusable, foreign,
// read-only or unreadable.

#include "RecordStoreFixture.h"
#include "common/FaultyDisk.h"

#include <QFile>
#include <functional>

namespace {

// Compares what one store object showed with what a fresh one loads from the file: databases,
// their order and type, record order and property values.
TEST_F(RecordStoreTest, ReopeningTheFileFindsEverything) {
    const CeOid other = m_store->CreateDatabase("Other", 42, {kFlags});
    std::vector<CeOid> carIds;
    CeOid otherRecord;
    {
        auto h = Open();
        // 7 and 50 share no factor, so the 50 keys are all different but arrive out of order: i =
        // 7 gives 49 and i = 8 gives 6. The order found later therefore comes from sorting, not
        // from the order of writing.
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
        // Taken from the first store, so the comparison after Reopen sets the order in memory
        // against the order loaded from the file.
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
    // Lower case on purpose: searching text, and opening "other" below, must ignore letter case in
    // a freshly loaded store as well.
    ASSERT_TRUE(h->SeekFirstEqual(CeProperty::Text(2, "maintenance")));
    CePropertyList props;
    ASSERT_NE(h->ReadRecord(props), 0u);
    EXPECT_EQ(Find(props, kCategory)->text, "Maintenance");
    auto o = m_store->OpenDatabase("other", {kFlags}, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ReadRecord(props), otherRecord);
    EXPECT_EQ(Find(props, kData)->blob, QByteArray(1000, 'b'));
    // SQLite records write-ahead logging in the file itself, so a separate connection can see it.
    EXPECT_EQ(RawQuery(m_dir.StoreFile(), "PRAGMA journal_mode"), "wal");
}

// The reader keeps the whole properties in front of the damage and stops there. The record itself
// stays in the database.
TEST_F(RecordStoreTest, DamagedPropertyBlobYieldsWhatCanBeRead) {
    CeOid id;
    {
        auto h = Open();
        id = h->WriteRecord(0, {CeProperty::UInt32(1, 5), CeProperty::UInt32(0, 6),
                                CeProperty::Text(2, "Fuel"), CeProperty::Text(3, "a long note")});
    }
    // The file is edited behind the store's back, so no store may be open with the record in
    // memory.
    m_store.reset();
    // The offsets follow the stored layout: a number takes 8 bytes, id and value; a text has a
    // 4-byte id, a 4-byte length and its characters. The two numbers fill bytes 1 to 16 and "Fuel"
    // bytes 17 to 28, with its length in bytes 21 to 24. Cutting after 34 bytes thus leaves the
    // note's id and half its length.
    struct Case {
        const char* sql;
        // Counts the properties that end before the damage. After an unknown type even intact ones
        // are lost, since the reader cannot tell where the next begins.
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
            // Passing the existing id sets all four properties again, which mends the damage of
            // the case before.
            h->WriteRecord(id, {CeProperty::UInt32(1, 5), CeProperty::UInt32(0, 6),
                                CeProperty::Text(2, "Fuel"), CeProperty::Text(3, "a long note")});
        }
        ASSERT_EQ(RawQuery(m_dir.StoreFile(), c.sql), "");
        CRecordStore store(m_dir.StoreFile());
        auto h = store.OpenDatabase(m_dbId, {}, true);
        CePropertyList props;
        // Even with no readable property the record answers with its id; 0 would mean the end of
        // the database.
        ASSERT_EQ(h->ReadRecord(props), id);
        EXPECT_EQ(props.size(), c.propsLeft);
        if (c.propsLeft >= 3) {
            EXPECT_EQ(props[2].text, "Fuel");
        }
    }
}

// Three reasons for failing to open are tried: a folder that does not exist, bytes that are no
// SQLite file and a version number that is too high. After each, every call must still return its
// failure value.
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
    // Runs after the store's scope has ended, on a file that is valid in everything but its
    // version.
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
        // A caller that asks for the reason must get one even when there is no open file to look
        // in.
        EXPECT_NE(error, 0u);
        EXPECT_FALSE(store.OpenDatabase("Car", {}, true, &error));
        EXPECT_FALSE(store.SetDatabaseSortOrder(1, {}));
        EXPECT_FALSE(store.DeleteDatabase(1));
        CeDatabaseInfo info;
        EXPECT_FALSE(store.DatabaseInfo(1, &info));
        EXPECT_FALSE(store.BeginTransaction());
        EXPECT_FALSE(store.CommitTransaction());
        // Returns nothing to check; the test is that calling it without a transaction or an open
        // file does no harm.
        store.RollbackTransaction();
    }
    EXPECT_EQ(RawQuery(newer.fileName(), "SELECT value FROM meta"), "99") << "a newer file is left alone";
}

// A file that cannot be opened gives the same result as an empty one, so comparing two results
// says something only while the file exists. A log beside the file is not included.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cases come ever closer to a real store, up to the right table names and version number. None
// of these signs may be enough on its own; the columns have to fit as well.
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
        {"a meta table claiming our version", "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER); "
                                              "INSERT INTO meta VALUES('schema_version', 2)"},
        {"our tables' names with other columns", "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER); "
                                                 "INSERT INTO meta VALUES('schema_version', 2);"
                                                 "CREATE TABLE databases(id INTEGER PRIMARY KEY, title "
                                                 "TEXT); CREATE TABLE records(id INTEGER PRIMARY KEY)"},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        sqlite3_close(db);
        // Read after the connection that built the file has closed, so any later difference comes
        // from the store.
        const QByteArray before = FileBytes(path);
        {
            CRecordStore store(path);
            EXPECT_FALSE(store.IsOpen()) << c.what;
            EXPECT_TRUE(store.LastError().contains("other data")) << store.LastError().toStdString();
            EXPECT_TRUE(store.IsUnusableFile()) << c.what;
        }
        {
            // Reading only is no excuse for accepting a foreign file.
            CRecordStore store(path, CRecordStore::Mode::ReadOnly);
            EXPECT_FALSE(store.IsOpen()) << c.what;
        }
        EXPECT_EQ(FileBytes(path), before) << c.what << ": not even switched to a write-ahead log";
        // FileBytes sees the main file alone, so a log started beside it needs its own check.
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

// What a file holds decides how it is refused: damage is called damage (and only damage), a
// newer version is refused by reading as by writing, each before a byte changes.
TEST(RecordStoreFile, DamageAndNewerVersionsAreToldApart) {
    TempDataDir dir;
    const QString path = dir.StoreFile();
    // Builds an intact store for each case. The log and shared-memory files go with the main file,
    // because a leftover log must not be applied to the new one.
    auto make = [&]() {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        CRecordStore store(path);
        const CeOid id = store.CreateDatabase("Car", 1, {});
        auto db = store.OpenDatabase(id, {}, false);
        // Enough text to spread over many pages, so that overwriting the first page leaves most of
        // the file intact.
        for (uint32_t i = 0; i < 300; ++i)
            db->WriteRecord(
                0, {CeProperty::UInt32(1, i), CeProperty::Text(3, QString(300, QChar(u'a' + i % 26)))});
    };
    const struct {
        const char* what;
        // A function rather than SQL text, because one case writes raw bytes and the others run a
        // statement.
        std::function<void()> change;
        CRecordStore::Mode mode;
        const char* says;
    } cases[] = {
        {"the schema page overwritten",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // SQLite's file header takes the first 100 bytes. Leaving it whole means the file
             // still passes for a database, and the damage shows only when the schema is read.
             file.seek(100);
             file.write(QByteArray(200, '\x5A'));
         },
         CRecordStore::Mode::ReadWrite, "damaged"},
        {"a newer version, read",
         [&] { RawQuery(path, "UPDATE meta SET value = 3 WHERE key = 'schema_version'"); },
         CRecordStore::Mode::ReadOnly, "made by a newer version of Gravelynth"},
        {"a newer version, written",
         [&] { RawQuery(path, "UPDATE meta SET value = 3 WHERE key = 'schema_version'"); },
         CRecordStore::Mode::ReadWrite, "made by a newer version of Gravelynth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        c.change();
        // Taken after the change, so the comparison at the end covers only what opening the store
        // did.
        const QByteArray before = FileBytes(path);
        {
            CRecordStore store(path, c.mode);
            EXPECT_FALSE(store.IsOpen());
            EXPECT_TRUE(store.IsUnusableFile());
            EXPECT_TRUE(store.LastError().contains(QLatin1String(c.says))) << store.LastError().toStdString();
            // The kinds must not blur: neither damage nor a newer version may be reported as
            // somebody else's file.
            EXPECT_FALSE(store.LastError().contains(QLatin1String("other data")))
                << store.LastError().toStdString();
        }
        EXPECT_EQ(FileBytes(path), before);
    }
}

// A store that cannot write is refused at opening, instead of opening and then failing at the
// first write.
TEST(RecordStoreFile, AFileThatCannotBeWrittenIsRefusedAndLeavesNoLogBehind) {
    TempDataDir dir;
    {
        CRecordStore store(dir.StoreFile());
        ASSERT_NE(store.CreateDatabase("Car", 1, kCarOrder), 0u);
    }
    FaultyDisk disk;
    // Switched on only now, because the store above had to be created on a working disk.
    disk.DenyWrites(true);
    {
        CRecordStore store(dir.StoreFile());
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(store.LastError().contains("read-only")) << store.LastError().toStdString();
        EXPECT_EQ(store.CreateDatabase("Other", 1, kCarOrder), 0u);
    }
    // Checked once the refused store is gone, so this covers its opening and its clean-up.
    EXPECT_FALSE(QFile::exists(dir.StoreFile() + "-wal"));
    EXPECT_FALSE(QFile::exists(dir.StoreFile() + "-shm"));
    {
        // What only reads works all the same.
        CRecordStore store(dir.StoreFile(), CRecordStore::Mode::ReadOnly);
        ASSERT_TRUE(store.IsOpen()) << store.LastError().toStdString();
        EXPECT_TRUE(store.OpenDatabase("Car", {}, false));
        // Reading works in this mode, but changes are still refused.
        EXPECT_EQ(store.CreateDatabase("Other", 1, kCarOrder), 0u);
    }
    // From here the disk accepts writes again, so a failure below could only come from something
    // the refused attempts left.
    disk.Disarm();
    CRecordStore store(dir.StoreFile());
    EXPECT_TRUE(store.IsOpen()) << "nothing left behind breaks a later run: "
                                << store.LastError().toStdString();
}

// Covers both ways a reader could alter the disk: creating a missing file, and changing one that
// exists.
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
        // The database opens normally; refusal comes with the change itself, as 0 from a write and
        // false from a delete.
        EXPECT_EQ(db->WriteRecord(0, Entry(20060301, 100)), 0u);
        EXPECT_FALSE(store.DeleteDatabase(db->DatabaseId()));
    }
    EXPECT_EQ(FileBytes(dir.StoreFile()), before);
}

// Fails each read of a load in turn. The load must either report failure or hold all 400 records;
// a partial result passed off as success is what this guards against.
TEST(RecordStoreFile, ADatabaseIsReadWholeOrRefused) {
    TempDataDir dir;
    CeOid id = 0;
    {
        CRecordStore store(dir.StoreFile());
        id = store.CreateDatabase("Car", 1, kCarOrder);
        auto db = store.OpenDatabase(id, {}, false);
        // One transaction around all 400 writes spares a commit for each of them.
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
        // Counting starts after opening, so the total covers only what LoadAll reads.
        disk.ResetCounts();
        ASSERT_TRUE(db->LoadAll());
        reads = disk.Reads();
    }
    // With fewer reads the loop would hardly reach the middle of a load, where a partial result
    // could arise.
    ASSERT_GT(reads, 2);
    for (int at = 1; at <= reads; ++at) {
        // A fresh store each time, since records already in memory would spare the read that is
        // meant to fail.
        CRecordStore store(dir.StoreFile());
        auto db = store.OpenDatabase(id, {}, false);
        disk.FailReadAt(at);
        const bool loaded = db->LoadAll();
        // Disarmed before anything else, so the fault cannot strike the checks or the closing of
        // the store.
        disk.Disarm();
        if (!loaded) {
            EXPECT_FALSE(store.LastError().isEmpty()) << at;
            // A read that failed once is no damage.
            EXPECT_FALSE(store.LastError().contains(QLatin1String("malformed")))
                << at << ": " << store.LastError().toStdString();
            continue;
        }
        // A fault may go by without making the load fail; then nothing may be missing.
        EXPECT_EQ(db->RecordCount(), 400u) << "read " << at << " of " << reads;
    }
}

// One read that fails while the store is opened and a database read: a read error, said as one,
// never damage or a foreign file (which a restore would put aside).
TEST(RecordStoreFile, AReadThatFailsOnceIsNoDamage) {
    TempDataDir dir;
    CeOid id = 0;
    {
        CRecordStore store(dir.StoreFile());
        id = store.CreateDatabase("Car", 1, {});
        auto db = store.OpenDatabase(id, {}, false);
        for (uint32_t i = 0; i < 200; ++i)
            ASSERT_NE(db->WriteRecord(0, {CeProperty::UInt32(1, i), CeProperty::Text(3, QString(100, 'x'))}),
                      0u);
    }
    FaultyDisk disk;
    for (const CRecordStore::Mode mode : {CRecordStore::Mode::ReadWrite, CRecordStore::Mode::ReadOnly}) {
        // Unlike the test above, the count includes opening the store, as the fault is to strike
        // there too. Each mode gets its own count because it may read differently.
        disk.ResetCounts();
        {
            CRecordStore store(dir.StoreFile(), mode);
            auto db = store.OpenDatabase(id, {}, false);
            ASSERT_TRUE(db && db->LoadAll());
        }
        const int reads = disk.Reads();
        ASSERT_GT(reads, 2);
        int failed = 0;
        for (int at = 1; at <= reads; ++at) {
            // Armed before the store is constructed, so that at = 1 hits the very first read of
            // opening.
            disk.FailReadAt(at);
            CRecordStore store(dir.StoreFile(), mode);
            bool read = store.IsOpen();
            if (read) {
                auto db = store.OpenDatabase(id, {}, false);
                // The open itself may fail under the fault and return nothing, hence the test
                // before LoadAll.
                read = db && db->LoadAll();
            }
            disk.Disarm();
            // Runs that succeed despite the fault are left out; this test judges only how a
            // failure is described.
            if (read)
                continue;
            ++failed;
            const std::string error = store.LastError().toStdString();
            // The answer must separate a passing read error from a bad file, because only the
            // second justifies replacing the file.
            EXPECT_FALSE(store.IsUnusableFile()) << "read " << at << ": " << error;
            for (const char* wrong : {"malformed", "damaged", "other data"})
                EXPECT_EQ(error.find(wrong), std::string::npos) << "read " << at << ": " << error;
        }
        // Without at least one failed run per mode the checks above would not have run at all.
        EXPECT_GT(failed, 0);
    }
}

} // namespace
