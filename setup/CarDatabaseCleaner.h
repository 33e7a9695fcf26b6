#pragma once
// CCarDatabaseCleaner: deletes the car databases straight from the program's record store
// file, through SQLite alone, so the setup library needs nothing of the program. It knows
// the file layout of schema versions 1 and 2 (a table of databases and a table of their
// records) and leaves a file of any other version alone. Owned by the caller for one clean-up.

#include <cstdint>
#include <set>
#include <string>

struct sqlite3;

class CCarDatabaseCleaner final {
public:
    static constexpr uint32_t kCarDatabaseType = 0x4D667A56;
    static constexpr const char* kDatabasePrefix = "PendraluxGravelynth";
    // Versions 1 and 2 share the tables; 2 only changed the texts inside the car headers' blobs.
    static constexpr int kOldestKnownSchemaVersion = 1;
    static constexpr int kKnownSchemaVersion = 2;

    explicit CCarDatabaseCleaner(std::string storeFile);
    ~CCarDatabaseCleaner();
    CCarDatabaseCleaner(const CCarDatabaseCleaner&) = delete;
    CCarDatabaseCleaner& operator=(const CCarDatabaseCleaner&) = delete;

    // Opens the existing file (never creates one); false when it is missing, is no store or
    // has a schema version outside the known ones.
    bool Open();
    // Deletes, one pass at a time, the first database of the car type whose name begins with
    // the prefix, until a pass finds none. Answers how many were deleted.
    int DeleteAllCars();

private:
    // The id of the first car database not passed over, 0 when there is none left.
    int64_t FindCarDatabase();
    // Its records and its row in one transaction; false (and nothing deleted) on failure.
    bool DeleteDatabase(int64_t id);
    bool Exec(const char* sql);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::set<int64_t> m_passedOver; // found but not deletable
};
