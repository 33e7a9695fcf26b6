/*
 * Builds a data folder for the setup tests and looks at what is left in it afterwards. The
 * constructor points the library at the folder, the Add functions and WriteSettings fill it
 * through the program's own classes, and Execute, RecordCount and FileBytes go to the files
 * directly. Each function opens the store for itself and closes it on return, so no connection is
 * held between calls. A failed ASSERT leaves just the helper it stands in; the calling test runs
 * on.
 */
#include "setup/CarDataFixture.h"

#include "Carrowind.h"
#include "calc/Date.h"
#include "core/CarStore.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    // Copied before the variable is changed, since the pointer from getenv may not outlive setenv
    // or unsetenv. An unset variable leaves m_old empty, which the destructor tells apart from one
    // set to an empty text.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

CarDataFixture::CarDataFixture(const QString& folder) : m_folder(folder.isEmpty() ? m_temp.Path() : folder) {
    QDir().mkpath(m_folder);
    Carrowind_SetDataDirectory(QFile::encodeName(m_folder).constData());
}

// Runs before the members are destroyed, so the library is turned away from the folder while
// m_temp still exists. The question handler is set by the tests themselves and is cleared here so
// it does not reach the next one.
CarDataFixture::~CarDataFixture() {
    Carrowind_SetDataDirectory(nullptr);
    Carrowind_SetQuestionHandler(nullptr);
}

void CarDataFixture::AddCars(const QStringList& carNames) {
    CRecordStore records(StoreFile());
    ASSERT_TRUE(records.IsOpen());
    CCarStore cars(records);
    for (const QString& name : carNames) {
        // SaveEntry is given no car, so the car must be created first for the entries below to
        // land in it.
        ASSERT_TRUE(cars.CreateCar(name));
        for (int day = 1; day <= 2; ++day) {
            CLogEntry e;
            e.SetDate(CDate::FromYmd(2024, 3, day));
            e.SetOdometer(10000 + day);
            e.SetFuel(40000);
            e.SetCost(6000);
            e.SetCategory("Fuel");
            ASSERT_TRUE(cars.SaveEntry(e));
        }
    }
}

void CarDataFixture::AddDatabase(const QString& name, uint32_t type) {
    CRecordStore records(StoreFile());
    const CeOid id = records.CreateDatabase(name, type, {});
    ASSERT_NE(id, 0u);
    auto db = records.OpenDatabase(id, {}, true);
    ASSERT_TRUE(db);
    ASSERT_NE(db->WriteRecord(0, {CeProperty::Text(1, "kept")}), 0u);
}

void CarDataFixture::WriteSettings() {
    // The write functions take no path and use the one set here.
    SetSettingsFilePath(SettingsFile());
    ASSERT_TRUE(WriteSettingString("Options", "curcar", "Van"));
    ASSERT_TRUE(WriteSettingInt("Options", "inputcat", 3));
    SetSettingsFilePath(QString());
}

void CarDataFixture::Execute(const char* sql) {
    sqlite3* db = nullptr;
    // Opened without the create flag, so the store file must already exist, for example from
    // AddCars.
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(StoreFile()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    char* error = nullptr;
    // Checked with EXPECT below, so the message is freed and the file closed even when the SQL
    // fails.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

QStringList CarDataFixture::DatabaseNames() const {
    QStringList names;
    CRecordStore records(StoreFile());
    CDatabaseEnumerator all = records.FindFirstDatabase(0);
    for (CeOid id = all.Next(); id != 0; id = all.Next()) {
        CeDatabaseInfo info;
        if (records.DatabaseInfo(id, &info))
            names << info.name;
    }
    return names;
}

int CarDataFixture::RecordCount() const {
    sqlite3* db = nullptr;
    // Stays -1 when the store cannot be opened or queried, which keeps a missing file apart from a
    // store with 0 records.
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(StoreFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            count = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return count;
}

QByteArray CarDataFixture::FileBytes(const QString& path) const {
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
