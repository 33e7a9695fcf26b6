// The checkpoint of a store in memory: a copy of its tables in a second in-memory database
// attached to the same connection, and the way back to it. Putting the rows back changes no
// table's definition, so every statement the connection prepared stays prepared; a new
// connection would have to make the schema and prepare them all again, which costs more than
// the short jobs the fuzz targets run between two restores.

#include "core/internal/RecordStoreImpl.h"

#include <iterator>
#include <sqlite3.h>

namespace {

// Every table of the store, sqlite_sequence included: it holds the next database id.
constexpr const char* kKeepSql[] = {
    "CREATE TABLE checkpoint.meta AS SELECT * FROM main.meta",
    "CREATE TABLE checkpoint.databases AS SELECT * FROM main.databases",
    "CREATE TABLE checkpoint.records AS SELECT * FROM main.records",
    "CREATE TABLE checkpoint.sequence AS SELECT * FROM main.sqlite_sequence",
};
constexpr const char* kDropSql =
    "DROP TABLE IF EXISTS checkpoint.meta; DROP TABLE IF EXISTS checkpoint.databases;"
    "DROP TABLE IF EXISTS checkpoint.records; DROP TABLE IF EXISTS checkpoint.sequence";
// A delete without a condition empties a table in one step, however many rows it holds.
constexpr const char* kRestoreSql[] = {
    "DELETE FROM main.records",
    "DELETE FROM main.databases",
    "DELETE FROM main.meta",
    "INSERT INTO main.meta SELECT * FROM checkpoint.meta",
    "INSERT INTO main.databases SELECT * FROM checkpoint.databases",
    "INSERT INTO main.records SELECT * FROM checkpoint.records",
    // Last: inserting the databases' ids has written a row of its own there.
    "DELETE FROM main.sqlite_sequence",
    "INSERT INTO main.sqlite_sequence SELECT * FROM checkpoint.sequence",
};

bool Attached(CStoreConnection& d) {
    CStoreQuery q(d, "SELECT count(*) FROM pragma_database_list WHERE name = 'checkpoint'");
    return q.Next() && q.Int(0) > 0;
}

} // namespace

bool CRecordStore::Impl::CanUseCheckpoint() {
    if (!CanWrite() || !inMemory) {
        lastError = QStringLiteral("only a store in memory can keep a checkpoint");
        return false;
    }
    if (txDepth > 0) {
        lastError = QStringLiteral("a checkpoint cannot be kept or restored inside a transaction");
        return false;
    }
    for (const auto& [id, cache] : caches) {
        if (!cache.expired()) {
            lastError = QStringLiteral("a checkpoint cannot be kept or restored while a database is open");
            return false;
        }
    }
    return true;
}

bool CRecordStore::Impl::KeepCheckpoint() {
    if (!CanUseCheckpoint())
        return false;
    // A second in-memory database of the connection's own; it goes with the connection.
    if (!checkpointAttached && !Attached(*this) && !Exec("ATTACH DATABASE ':memory:' AS checkpoint"))
        return false;
    checkpointAttached = true;
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = Exec(kDropSql);
    for (const char* sql : kKeepSql)
        ok = ok && Exec(sql);
    if (ok && Exec("COMMIT")) {
        changesAtCheckpoint = sqlite3_total_changes64(db);
        return true;
    }
    return AbandonPlainTransaction();
}

bool CRecordStore::Impl::RestoreCheckpoint() {
    if (!CanUseCheckpoint())
        return false;
    if (!checkpointAttached) {
        lastError = QStringLiteral("the store keeps no checkpoint");
        return false;
    }
    // Every row written counts, also one rolled back since, so an equal count means the rows
    // are still those of the checkpoint (after a job whose input was refused at once).
    if (sqlite3_total_changes64(db) != changesAtCheckpoint) {
        if (!PutCheckpointBack())
            return false;
        changesAtCheckpoint = sqlite3_total_changes64(db);
    }
    caches.clear();
    // Read again from what the rows now hold.
    highestRecordId = -1;
    return true;
}

bool CRecordStore::Impl::PutCheckpointBack() {
    // Prepared once like the store's own statements, since a restore runs once per job.
    bool ok = CStoreQuery(*this, "BEGIN IMMEDIATE").Run();
    if (!ok)
        return false;
    for (auto it = std::begin(kRestoreSql); ok && it != std::end(kRestoreSql); ++it)
        ok = CStoreQuery(*this, *it).Run();
    if (ok)
        ok = CStoreQuery(*this, "COMMIT").Run();
    if (!ok)
        return AbandonPlainTransaction();
    return true;
}
