#pragma once
// Internal to the record store: not part of its API. Include core/RecordStore.h instead.
//
// CRecordStore::Impl: the store's state behind its API, on top of the SQLite connection: the
// in-memory copies that handles share (one per open database, gone with its last handle), how
// they are loaded and brought back after an undo, and where new record ids come from.
//
// Ids are never handed out twice, even after a delete. The databases table uses AUTOINCREMENT.
// Records get their ids from the store: one above the highest id in the file, in meta
// ("highest_record_id", raised whenever records are deleted) and handed out in this run.
// AUTOINCREMENT's extra write per insert cost a third of a bulk import.

#include "core/RecordStore.h"
#include "core/internal/DatabaseCache.h"
#include "core/internal/StoreConnection.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct CRecordStore::Impl final : CStoreConnection {
    std::unordered_map<CeOid, std::weak_ptr<CDatabaseCache>> caches;
    int64_t highestRecordId = -1; // highest record id ever handed out; -1 until read from the file

    ~Impl() override { Close(); }

    // The id for the next new record: above every id in the file, every id a deleted record
    // had (kept in meta), and every id handed out in this run. 0 when none is left.
    int64_t NextRecordId();
    // Remember the ids of records about to be deleted, so they are never handed out again;
    // false (lastError set) when that could not be written.
    bool RetireRecordId(CeOid recordId);
    bool RetireDatabaseRecordIds(CeOid dbId);

    // The database's records in read order, in their stored form: one pass of one statement.
    // keyCount: how many sort keys the database's order has.
    bool LoadRecords(CeOid dbId, size_t keyCount, CRecordSet& out);
    // The same, decoded.
    bool LoadDecoded(CeOid dbId, std::vector<CeStoredRecord>& out);
    // Only the first record, so reading a car's header does not load the car.
    bool FetchFirst(CDatabaseCache& cache);
    bool EnsureLoaded(CDatabaseCache& cache);
    void ReloadCaches() override;
    // False when there is no database of that id; null pointers are not read.
    bool ReadDatabaseRow(CeOid dbId, QString* name, uint32_t* type, CeSortOrder* order);
    // The in-memory copy some handle still holds, or null.
    std::shared_ptr<CDatabaseCache> LiveCache(CeOid dbId);

    // A store in memory only: its rows copied aside, and put back (StoreCheckpoint.cpp).
    bool KeepCheckpoint();
    bool RestoreCheckpoint();

private:
    // Whether a checkpoint may be kept or restored now; lastError says why not.
    bool CanUseCheckpoint();
    // The rows of the checkpoint back in the store's tables, in one transaction.
    bool PutCheckpointBack();
    // The checkpoint's database is attached: asked once, not before every restore.
    bool checkpointAttached = false;
    // The connection's count of rows written, as it was when the store last matched the
    // checkpoint: a restore with nothing written since has nothing to put back.
    int64_t changesAtCheckpoint = -1;
    bool RetireRecordIds(const char* sql, int64_t value);
};
