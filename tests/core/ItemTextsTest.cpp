// The titles and categories of reminders and recurring costs live only in our own store: they
// keep every character typed, and stores written before that are converted once when opened.
#include "common/LegacyItemBlob.h"
#include "common/ScopedLocale.h"
#include "common/TempDataDir.h"
#include "core/ByteBuffer.h"
#include "core/CarHeader.h"
#include "core/CarStore.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

std::unique_ptr<CReminder> Reminder(const QString& title, const QString& category) {
    auto r = std::make_unique<CReminder>();
    r->SetTitle(title);
    r->SetCategory(category);
    return r;
}

TEST(ItemTexts, KeepEveryCharacterInTheStore) {
    // Whatever the code page of the locale: these are not files for others.
    ScopedLocale polish(QStringLiteral("pl_PL"));
    const QString titles[] = {QStringLiteral("Łódź"), QStringLiteral("Ωμέγα 日本 €"),
                              QStringLiteral("😀 emoji")};
    TempDataDir dir;
    {
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        ASSERT_TRUE(store.OpenCar(QStringLiteral("Car")));
        for (const QString& t : titles) {
            ASSERT_TRUE(store.AddReminder(Reminder(t, t + QStringLiteral(" category"))));
            auto cost = std::make_unique<CRecurringCost>();
            cost->SetTitle(t);
            cost->SetCategory(t);
            ASSERT_TRUE(store.AddRecurringCost(std::move(cost)));
        }
    }
    CRecordStore records(dir.StoreFile());
    CCarStore store(records);
    ASSERT_TRUE(store.OpenCar(QStringLiteral("Car")));
    ASSERT_EQ(store.ReminderCount(), 3);
    ASSERT_EQ(store.RecurringCostCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.ReminderAt(i)->Title(), titles[i]);
        EXPECT_EQ(store.ReminderAt(i)->Category(), titles[i] + QStringLiteral(" category"));
        EXPECT_EQ(store.RecurringCostAt(i)->Title(), titles[i]);
        EXPECT_EQ(store.RecurringCostAt(i)->Category(), titles[i]);
    }
}

bool SetSchemaVersion(const QString& file, int version) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
    const QByteArray sql =
        "UPDATE meta SET value = " + QByteArray::number(version) + " WHERE key = 'schema_version'";
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST(ItemTexts, AnOlderStoreIsConvertedOnce) {
    TempDataDir dir;
    {
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        ASSERT_TRUE(store.OpenCar(QStringLiteral("Car")));
        ASSERT_TRUE(store.AddReminder(Reminder(QStringLiteral("placeholder"), QString())));
        ASSERT_TRUE(store.CloseCar());
        auto db = records.OpenDatabase(QStringLiteral("PendraluxGravelynthCar"), {}, false);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->SeekBeginning(0));
        CePropertyList props;
        const CeOid header = db->ReadRecord(props);
        ASSERT_NE(header, 0u);
        ASSERT_NE(db->WriteRecord(header, {CeProperty::Blob(9, LegacyReminderList())}), 0u);
    }
    ASSERT_TRUE(SetSchemaVersion(dir.StoreFile(), 1));
    for (int open = 0; open < 2; ++open) { // the second opening must not convert again
        CRecordStore records(dir.StoreFile());
        ASSERT_TRUE(records.IsOpen()) << records.LastError().toStdString();
        CCarStore store(records);
        ASSERT_TRUE(store.OpenCar(QStringLiteral("Car")));
        ASSERT_EQ(store.ReminderCount(), 1) << open;
        EXPECT_EQ(store.ReminderAt(0)->Category(), QStringLiteral("Öl")) << open;
        EXPECT_EQ(store.ReminderAt(0)->Title(), QStringLiteral("Café")) << open;
    }
}

// The record store cannot read item blobs: the conversion is handed down from the car store.
// Without it an older store with records must be refused as it stands, never marked as
// converted with its texts still in the old code page.
TEST(ItemTexts, AnOlderStoreIsNotUpgradedWithoutTheConversion) {
    TempDataDir dir;
    {
        CRecordStore records(dir.StoreFile());
        CCarStore store(records);
        ASSERT_TRUE(store.OpenCar(QStringLiteral("Car")));
        ASSERT_TRUE(store.AddReminder(Reminder(QStringLiteral("Oil"), QString())));
    }
    ASSERT_TRUE(SetSchemaVersion(dir.StoreFile(), 1));
    QFile file(dir.StoreFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    CRecordStore::HandDownSchemaRewrite(2, {});
    // Handed down again however this test ends: the tests after it open older stores too.
    const auto handBack = qScopeGuard([] { CCarStore::HandDownSchemaRewrites(); });
    {
        CRecordStore records(dir.StoreFile());
        EXPECT_FALSE(records.IsOpen());
        EXPECT_TRUE(records.LastError().contains(QStringLiteral("upgrade"))) << records.LastError().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // A new store needs no conversion and opens without it.
    TempDataDir other;
    EXPECT_TRUE(CRecordStore(other.StoreFile()).IsOpen());
    CCarStore::HandDownSchemaRewrites();
    CRecordStore records(dir.StoreFile());
    EXPECT_TRUE(records.IsOpen()) << records.LastError().toStdString();
}

TEST(ItemTexts, TheConversionKeepsWhatItCannotRead) {
    const QByteArray legacy = LegacyReminderList();
    const struct {
        const char* what;
        QByteArray blob;
    } cases[] = {
        {"too short for a count", QByteArray("\x01\x00", 2)},
        {"a length past the end", legacy.left(20)},
        {"an item shorter than its numbers", QByteArray("\x01\0\0\0\x03\0\0\0abc", 11)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemListBlobTextsToUtf8(c.blob), c.blob) << c.what;
    const QByteArray converted = ItemListBlobTextsToUtf8(legacy + "tail");
    EXPECT_TRUE(converted.endsWith(QByteArray("\xC3\x96l\0Caf\xC3\xA9\0tail", 14)));
    EXPECT_EQ(GetLittleEndian32(reinterpret_cast<const uint8_t*>(converted.constData()) + 4), 32u + 4u + 6u);
}

} // namespace
