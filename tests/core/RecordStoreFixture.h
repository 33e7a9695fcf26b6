/*
 * Gives each record store test an open store that holds one empty database, plus free helpers that
 * build property lists and pick values out of them. SetUp must succeed first, since Open uses the
 * database id it stores. A test then writes and seeks through a handle, and the walking helpers
 * read on from its cursor until a read returns 0. Reopen swaps the store for a new one on the same
 * file, so later reads depend on what was saved.
 */
#pragma once
// The record store tests' fixture: one car-like database with (date, odometer) keys in a fresh
// file, and short ways to build, find and walk records, and to look at the file with plain SQL.

#include "core/RecordStore.h"
#include "common/TempDataDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

constexpr uint32_t kDateKey = MakePropId(1, CePropType::UInt32);
constexpr uint32_t kOdoKey = MakePropId(0, CePropType::UInt32);
constexpr uint32_t kCategory = MakePropId(2, CePropType::Text);
constexpr uint32_t kNote = MakePropId(3, CePropType::Text);
constexpr uint32_t kFlags = MakePropId(4, CePropType::UInt16);
constexpr uint32_t kData = MakePropId(5, CePropType::Blob);
const CeSortOrder kCarOrder{kDateKey, kOdoKey};
constexpr uint32_t kCarType = 0x4D667A56; // the type of the program's car databases

// A null category leaves the property out, while "" is not null and writes an empty text.
inline CePropertyList Entry(uint32_t date, uint32_t odo, const QString& category = QString()) {
    CePropertyList props{CeProperty::UInt32(1, date), CeProperty::UInt32(0, odo)};
    if (!category.isNull())
        props.push_back(CeProperty::Text(2, category));
    return props;
}

// The pointer leads into the given list, so it ends with the list or its next change.
inline const CeProperty* Find(const CePropertyList& props, uint32_t id) {
    for (const CeProperty& p : props)
        if (p.id == id)
            return &p;
    return nullptr;
}

// A missing property gives 0xDEADBEEF, which keeps it apart from a stored 0.
inline uint32_t Number(const CePropertyList& props, uint32_t id) {
    const CeProperty* p = Find(props, id);
    return p ? p->number : 0xDEADBEEF;
}

// Runs one statement through a plain SQLite connection, apart from the store.
inline QString RawQuery(const QString& file, const char* sql) {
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
    // SQLite can hand back a handle even when opening fails, so the close is outside the branch.
    // The statement is finalized before it, as an open one would keep the connection busy.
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

    // The old store goes before the new one opens the file. Callers drop their handles first;
    // m_dbId stays valid.
    void Reopen() {
        m_store.reset();
        m_store = std::make_unique<CRecordStore>(m_dir.StoreFile());
        ASSERT_TRUE(m_store->IsOpen());
    }

    // The (date, odometer) pairs from the cursor to the end.
    static std::vector<std::pair<uint32_t, uint32_t>> Walk(CDatabaseHandle& h) {
        // Needs a handle with auto-advance: on a staying cursor the loop would read the same
        // record forever.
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

    // Declared before m_store, so the store is destroyed before its directory.
    TempDataDir m_dir;
    std::unique_ptr<CRecordStore> m_store;
    CeOid m_dbId = 0;
};
