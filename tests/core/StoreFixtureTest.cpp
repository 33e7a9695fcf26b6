// A store file as the program wrote it before the in-memory copy became compact (schema
// version 2): two cars, one of them with entries, recurring costs and a reminder, made with
// gravelynth-cli import, import-recurring and import-reminders. Whatever the program keeps in
// memory, that file must open and read as it did.
#include "common/TempDataDir.h"
#include "core/CarStore.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The numbers are compared as the plain integers the entry's getters give, without any formatting,
// so a wrong scale or a lost digit shows directly.
struct ExpectedEntry {
    CDate date;
    uint32_t odometer;
    uint32_t cost;
    uint32_t fuel;
    uint16_t flags;
    QString note;
    QString category;
};

// Hands out a writable copy in the test's own folder, so that the tests which change the store
// leave the fixture itself as it was. A copy that fails is reported here, and the path comes back
// all the same.
QString CopyOfFixture(const TempDataDir& dir) {
    const QString copy = dir.StoreFile();
    // QFile::copy does not overwrite. The test over both modes calls this twice with one folder,
    // so the second call would fail on the copy left by the first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(QStringLiteral(GRAVELYNTH_TEST_FIXTURES "/store-schema2.sqlite3"), copy));
    // QFile::copy takes over the permissions of its source. From a read-only source tree the copy
    // would be read-only as well, and the read-write cases could not change it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// Checks every kind of record of the car golf. A failed ASSERT leaves only this helper, and the
// calling test goes on with its next line.
void ExpectGolf(CCarStore& store) {
    ASSERT_TRUE(store.OpenExistingCar(QStringLiteral("golf"))) << store.LastError().toStdString();
    const ExpectedEntry expected[] = {
        {CDate::FromYmd(2006, 3, 1), 123456, 5990, 45670, 0, QString(), QStringLiteral("Fuel")},
        {CDate::FromYmd(2006, 3, 15), 124000, 1250, 0, CLogEntry::kCredit,
         QStringLiteral("Oil \"5W30\"\r\nand filter"), QStringLiteral("Maintenance")},
        {CDate::FromYmd(2006, 4, 2), 124510, 4000, 30123, CLogEntry::kPartial, QString(),
         QStringLiteral("Fuel")},
        {CDate::FromYmd(2006, 4, 20), 125000, 5000, 40000, CLogEntry::kMissing, QStringLiteral("Tank, full"),
         QStringLiteral("Fuel")},
    };
    size_t i = 0;
    CLogEntry e;
    // The index advances together with NextEntry, so after the loop it is the number of entries
    // read. The check against the array size comes first, as a surplus entry would otherwise read
    // past the expected rows; too few entries show in the comparison after the loop.
    for (bool more = store.FirstEntry(e); more; more = store.NextEntry(e), ++i) {
        ASSERT_LT(i, std::size(expected));
        const ExpectedEntry& x = expected[i];
        EXPECT_EQ(e.Date(), x.date) << i;
        EXPECT_EQ(e.Odometer(), x.odometer) << i;
        EXPECT_EQ(e.Cost(), x.cost) << i;
        EXPECT_EQ(e.Fuel(), x.fuel) << i;
        EXPECT_EQ(e.Flags(), x.flags) << i;
        EXPECT_EQ(e.Note(), x.note) << i;
        EXPECT_EQ(e.Category(), x.category) << i;
    }
    EXPECT_EQ(i, std::size(expected));
    // The lookups read the same records by id and by date.
    CLogEntry last;
    // 19 April lies between the entries of 2 and 20 April, so the earlier one, with odometer
    // 124510, must be found.
    ASSERT_TRUE(store.LastEntryUpTo(CDate::FromYmd(2006, 4, 19), last));
    EXPECT_EQ(last.Odometer(), 124510u);
    CLogEntry before;
    // The entry before 2 April is the one of 15 March, with odometer 124000.
    ASSERT_TRUE(store.PreviousEntry(last.RecordId(), before));
    EXPECT_EQ(before.Odometer(), 124000u);
    // The entry was just read from the store, so looking for its like must find one.
    EXPECT_TRUE(store.FindDuplicate(before));

    // An ASSERT, because the lines below go through the pointers for index 0 and 1.
    ASSERT_EQ(store.RecurringCostCount(), 2);
    EXPECT_EQ(store.RecurringCostAt(0)->StartDate(), CDate::FromYmd(2006, 1, 1));
    EXPECT_EQ(store.RecurringCostAt(0)->Interval(), 3);
    EXPECT_EQ(store.RecurringCostAt(0)->Amount(), 10000u);
    EXPECT_EQ(store.RecurringCostAt(1)->Category(), QStringLiteral("Fees"));
    ASSERT_EQ(store.ReminderCount(), 1);
    EXPECT_EQ(store.ReminderAt(0)->DueDate(), CDate::FromYmd(2006, 6, 1));
}

} // namespace

TEST(StoreFixture, FileOfSchemaTwoReadsAsWritten) {
    TempDataDir dir;
    // Each mode gets a fresh copy. The store of one round is destroyed at the end of the loop
    // body, before the next round removes its file.
    for (const CRecordStore::Mode mode : {CRecordStore::Mode::ReadOnly, CRecordStore::Mode::ReadWrite}) {
        SCOPED_TRACE(mode == CRecordStore::Mode::ReadOnly ? "read-only" : "read-write");
        CRecordStore records(CopyOfFixture(dir), mode);
        ASSERT_TRUE(records.IsOpen()) << records.LastError().toStdString();
        CCarStore store(records);
        QStringList names;
        ASSERT_TRUE(store.CarNames(names));
        // Compared as a list, so the order counts too: "My Car" comes before "golf".
        EXPECT_EQ(names, (QStringList{QStringLiteral("My Car"), QStringLiteral("golf")}));
        ExpectGolf(store);
        // The second car is opened while golf is still the current one, without a CloseCar between
        // them.
        ASSERT_TRUE(store.OpenExistingCar(QStringLiteral("My Car")));
        EXPECT_FALSE(store.HasEntries());
        if (mode == CRecordStore::Mode::ReadWrite)
            EXPECT_TRUE(store.CloseCar());
    }
}

// Changes one old entry and adds a new one, then reads both back through a second store on the
// same file, so that the answers come from what was written and not from the first store's memory.
TEST(StoreFixture, FileOfSchemaTwoTakesChanges) {
    TempDataDir dir;
    const QString path = CopyOfFixture(dir);
    {
        CRecordStore records(path);
        CCarStore store(records);
        ASSERT_TRUE(store.OpenExistingCar(QStringLiteral("golf")));
        CLogEntry e;
        // The date limit is inclusive: the entry of 1 March itself is found, which is the first of
        // the car.
        ASSERT_TRUE(store.LastEntryUpTo(CDate::FromYmd(2006, 3, 1), e));
        // This entry had no note in the fixture, so its record grows.
        e.SetNote(QStringLiteral("a note long enough to move the record's bytes elsewhere in memory"));
        ASSERT_TRUE(store.SaveEntry(e));
        CLogEntry added;
        added.SetDate(CDate::FromYmd(2006, 5, 1));
        added.SetOdometer(126000);
        added.SetFuel(41000);
        added.SetCategory(QStringLiteral("Fuel"));
        ASSERT_TRUE(store.SaveEntry(added));
        ASSERT_TRUE(store.CloseCar());
    }
    // The block above has ended, and with it the writing store; this one starts from the file
    // alone.
    CRecordStore records(path, CRecordStore::Mode::ReadOnly);
    CCarStore store(records);
    ASSERT_TRUE(store.OpenExistingCar(QStringLiteral("golf")));
    CLogEntry first;
    ASSERT_TRUE(store.FirstEntry(first));
    EXPECT_EQ(first.Note(),
              QStringLiteral("a note long enough to move the record's bytes elsewhere in memory"));
    // Four entries of the fixture and the added one; the changed entry must not count twice.
    EXPECT_EQ(store.EntryCount(), 5u);
    EXPECT_EQ(store.LastEntryDate(), CDate::FromYmd(2006, 5, 1));
}
