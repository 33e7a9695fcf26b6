// The VFS shim behind FaultyDisk. It wraps the platform's default VFS: every file it opens
// gets io methods that forward to the real file, after counting and, when armed, failing.
// Shared memory (the WAL index) and memory mapping are forwarded untouched: they are not disk
// writes that can run out of room.
#include "common/FaultyDisk.h"

#include <cstring>
#include <sqlite3.h>

namespace {

// The defaults describe a sound disk, so assigning a fresh DiskState both disarms every fault and
// clears the counts.
struct DiskState {
    int writes = 0;
    int reads = 0;
    int failWriteAt = 0; // 0: never
    bool persistent = false;
    int writeError = SQLITE_FULL;
    int failReadAt = 0;
    bool denyWrites = false;
    bool refuseOpens = false;
};
// Shared by all files opened through the shim, so the store's main file and its log draw on the
// same counts.
DiskState g_disk;

// Null until Install has run, which is also how Install knows whether it has work to do.
sqlite3_vfs* g_real = nullptr;
// Static because SQLite keeps the pointer it is registered with.
sqlite3_vfs g_shim;

// SQLite provides the memory for this struct, szOsFile bytes of it. The real file behind it is a
// separate block that Open allocates and Close frees.
struct ShimFile {
    sqlite3_file base; // must come first: SQLite hands this pointer around
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// The answer the n-th write or sync gets: SQLITE_OK, or the armed fault.
int WriteStep() {
    // Counted even when nothing is armed, so that a clean run yields the number of fault points.
    // Writes, truncations and syncs share the count: two writes and a sync make the sync number 3.
    ++g_disk.writes;
    if (g_disk.failWriteAt == 0)
        return SQLITE_OK;
    // With failWriteAt 3, a persistent fault fails steps 3, 4, 5 and so on; otherwise only step 3
    // fails and step 4 goes through.
    if (g_disk.writes == g_disk.failWriteAt || (g_disk.persistent && g_disk.writes > g_disk.failWriteAt))
        return g_disk.writeError;
    return SQLITE_OK;
}

int ReadStep() {
    ++g_disk.reads;
    // Read faults are single ones: the read after the failing one succeeds again.
    return g_disk.failReadAt != 0 && g_disk.reads == g_disk.failReadAt ? SQLITE_IOERR_READ : SQLITE_OK;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    // The result is kept while the block is freed, so the memory goes even when the real close
    // reports an error.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = ReadStep(); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The fault is answered before the real file is touched, so a failed write leaves none of its
    // bytes behind.
    if (const int rc = WriteStep(); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Cutting a file short counts as a write step and can fail like one.
    if (const int rc = WriteStep(); rc != SQLITE_OK)
        return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // The platform's VFS answers every failed sync so, a full disk included.
    if (const int rc = WriteStep(); rc != SQLITE_OK)
        return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // No mapped pages: every read goes through Read, where it can fail.
    *out = nullptr;
    (void)f, (void)offset, (void)amount;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    (void)f, (void)offset, (void)page;
    // Nothing to release, since Fetch never hands out a page.
    return SQLITE_OK;
}

// Filled by position, so the order must stay that of sqlite3_io_methods. Version 3 is the one that
// includes Fetch and Unfetch; the shared memory methods came with version 2.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose after a failed open only if pMethods is set. It stays null until the
    // real file is open, so each failing path below has to free the real file itself.
    shim->base.pMethods = nullptr;
    shim->real = nullptr;
    if (g_disk.refuseOpens)
        return SQLITE_CANTOPEN;
    shim->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!shim->real)
        return SQLITE_NOMEM;
    // Zeroed so that the real VFS starts from a blank file object.
    std::memset(shim->real, 0, size_t(g_real->szOsFile));
    if (g_disk.denyWrites && (flags & SQLITE_OPEN_READWRITE)) {
        // What the platform's VFS does when the file's mode refuses writing: open for reading
        // and say so. A file that does not exist cannot be created.
        if (flags & SQLITE_OPEN_CREATE) {
            int exists = 0;
            g_real->xAccess(g_real, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) {
                sqlite3_free(shim->real);
                shim->real = nullptr;
                return SQLITE_CANTOPEN;
            }
        }
        // An existing file asked for with READWRITE and CREATE is thus opened with READONLY alone,
        // while the flags that tell its kind are kept.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(shim->real);
        shim->real = nullptr;
        return rc;
    }
    // From here on SQLite will call Close, which owns the release of the real file.
    shim->base.pMethods = &kMethods;
    return SQLITE_OK;
}
// This and the forwards below hand g_real, not the shim, to the real functions, which may look
// into their own VFS object. Deleting a file is neither counted nor made to fail.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs*, int micro) {
    return g_real->xSleep(g_real, micro);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    // The one forward that allows for a real VFS without the method; it then answers 0.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

void Install() {
    // A second run would find the shim itself as the default VFS and make it forward to itself
    // without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_shim = sqlite3_vfs{};
    // Version 2 adds xCurrentTimeInt64; the system call methods of version 3 are not offered.
    g_shim.iVersion = 2;
    // Tells SQLite how much memory to set aside for each file it passes to Open.
    g_shim.szOsFile = int(sizeof(ShimFile));
    g_shim.mxPathname = g_real->mxPathname;
    g_shim.zName = "gravelynth-faulty-disk";
    g_shim.xOpen = Open;
    g_shim.xDelete = Delete;
    g_shim.xAccess = Access;
    g_shim.xFullPathname = FullPathname;
    g_shim.xDlOpen = DlOpen;
    g_shim.xDlError = DlError;
    g_shim.xDlSym = DlSym;
    g_shim.xDlClose = DlClose;
    g_shim.xRandomness = Randomness;
    g_shim.xSleep = Sleep;
    g_shim.xCurrentTime = CurrentTime;
    g_shim.xGetLastError = GetLastError;
    g_shim.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes the shim the default, so stores that name no VFS get it too.
    sqlite3_vfs_register(&g_shim, 1);
}

// Under every store of the process from its start, so a store opened before the first
// FaultyDisk is made fails like the others.
const bool g_installed = (Install(), true);

} // namespace

// Starts from a sound disk with counts at zero, whatever an earlier test left armed.
FaultyDisk::FaultyDisk() {
    Install();
    g_disk = DiskState();
}

// The shim stays registered, and files still open keep working through it, now without faults.
FaultyDisk::~FaultyDisk() {
    g_disk = DiskState();
}

void FaultyDisk::FailWritesFrom(int n, Fault fault) {
    // Both counts restart, so a read fault armed earlier stays armed but is counted anew from
    // here.
    g_disk.writes = 0;
    g_disk.reads = 0;
    g_disk.failWriteAt = n;
    g_disk.persistent = fault == Fault::Full;
    g_disk.writeError = fault == Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

// The mirror of FailWritesFrom: an armed write fault stays in force and its count starts over as
// well.
void FaultyDisk::FailReadAt(int n) {
    g_disk.writes = 0;
    g_disk.reads = 0;
    g_disk.failReadAt = n;
}

void FaultyDisk::DenyWrites(bool deny) {
    // Looked at only in Open, so a file that is already open for writing can still be written.
    g_disk.denyWrites = deny;
}

void FaultyDisk::RefuseOpens(bool refuse) {
    g_disk.refuseOpens = refuse;
}

// Leaves the counts alone, so Writes and Reads can still be asked afterwards. The kind of write
// fault also stays set, but has no effect while failWriteAt is 0.
void FaultyDisk::Disarm() {
    g_disk.failWriteAt = 0;
    g_disk.failReadAt = 0;
    g_disk.denyWrites = false;
    g_disk.refuseOpens = false;
}

// After ResetCounts and a clean run this is the highest n at which FailWritesFrom can hit the same
// operation.
int FaultyDisk::Writes() const {
    return g_disk.writes;
}

int FaultyDisk::Reads() const {
    return g_disk.reads;
}

// Armed faults stay armed and count from here again, so a single fault that has already struck can
// strike once more.
void FaultyDisk::ResetCounts() {
    g_disk.writes = 0;
    g_disk.reads = 0;
}
