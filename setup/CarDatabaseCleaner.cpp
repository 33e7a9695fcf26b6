#include "CarDatabaseCleaner.h"

#include <cstring>
#include <sqlite3.h>

namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }
    sqlite3_stmt* Get() const { return m_stmt; }
    bool Bind(int index, int64_t value) {
        return m_stmt != nullptr && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
    }
    bool Bind(int index, const char* text) {
        return m_stmt != nullptr && sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_STATIC) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt != nullptr ? sqlite3_step(m_stmt) : SQLITE_ERROR; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool HasPrefix(const unsigned char* name, const char* prefix) {
    // The prefix is ASCII, so comparing the UTF-8 bytes compares the characters. Letter case
    // counts: the program writes the prefix exactly so, and a near miss is not ours to delete.
    return name != nullptr &&
           std::strncmp(reinterpret_cast<const char*>(name), prefix, std::strlen(prefix)) == 0;
}

} // namespace

CCarDatabaseCleaner::CCarDatabaseCleaner(std::string storeFile) : m_path(std::move(storeFile)) {}

CCarDatabaseCleaner::~CCarDatabaseCleaner() {
    sqlite3_close(m_db);
}

bool CCarDatabaseCleaner::Open() {
    if (m_db != nullptr)
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    // A reader of the program's command-line tool may hold the file for a moment.
    sqlite3_busy_timeout(m_db, 2000);
    // The program's own durability: a deletion is on disk before the next one starts.
    Exec("PRAGMA synchronous=FULL");

    bool known;
    {
        Statement q(m_db, "SELECT value FROM meta WHERE key = ?");
        q.Bind(1, "schema_version");
        known = q.Step() == SQLITE_ROW && sqlite3_column_type(q.Get(), 0) == SQLITE_INTEGER &&
                sqlite3_column_int64(q.Get(), 0) >= kOldestKnownSchemaVersion &&
                sqlite3_column_int64(q.Get(), 0) <= kKnownSchemaVersion;
    }
    // Another layout (or no store at all) may keep its cars anywhere: touch nothing in it.
    if (!known) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

int CCarDatabaseCleaner::DeleteAllCars() {
    if (m_db == nullptr)
        return 0;
    // A database that is found but cannot be deleted would be found first again by every
    // later pass; it is passed over from then on. Each pass deletes one database or passes
    // one over, so the clean-up ends after at most twice as many passes as there are cars.
    int deleted = 0;
    for (;;) {
        const int64_t id = FindCarDatabase();
        if (id == 0)
            break;
        if (DeleteDatabase(id))
            ++deleted;
        else
            m_passedOver.insert(id);
    }
    return deleted;
}

int64_t CCarDatabaseCleaner::FindCarDatabase() {
    Statement q(m_db, "SELECT id, name FROM databases WHERE type = ? ORDER BY id");
    q.Bind(1, int64_t(kCarDatabaseType));
    // An enumeration that fails ends the clean-up, like one that finds nothing.
    while (q.Step() == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(q.Get(), 0);
        if (id != 0 && m_passedOver.count(id) == 0 &&
            HasPrefix(sqlite3_column_text(q.Get(), 1), kDatabasePrefix))
            return id;
    }
    return 0;
}

bool CCarDatabaseCleaner::DeleteDatabase(int64_t id) {
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok;
    {
        Statement records(m_db, "DELETE FROM records WHERE db = ?");
        ok = records.Bind(1, id) && records.Step() == SQLITE_DONE;
    }
    if (ok) {
        // The type again: the row is deleted only if it still is the car it was found as.
        Statement row(m_db, "DELETE FROM databases WHERE id = ? AND type = ?");
        ok = row.Bind(1, id) && row.Bind(2, int64_t(kCarDatabaseType)) && row.Step() == SQLITE_DONE &&
             sqlite3_changes(m_db) == 1;
    }
    if (ok && Exec("COMMIT"))
        return true;
    Exec("ROLLBACK");
    return false;
}

bool CCarDatabaseCleaner::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
