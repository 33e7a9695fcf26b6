#pragma once
// Test helper: a disk that fails on purpose. An SQLite VFS shim, installed as the default under
// every store opened in the test process, counts the writes, syncs and reads of the store's
// files and makes the n-th (and, for a full disk, every later) one fail as a full disk or an I/O
// error would. Counting a dry run of an operation gives its fault points; running it again
// with each point armed proves that every one of them is undone and reported.
// One object at a time; it disarms the disk when it goes.

class FaultyDisk final {
public:
    enum class Fault {
        Full,    // from the n-th write or sync on, as a disk that stays full
        IoError, // the n-th write or sync only
        // A failed write answers SQLITE_FULL (full) or SQLITE_IOERR_WRITE, a failed sync
        // SQLITE_IOERR_FSYNC in both cases, as the platform's VFS does.
    };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // n = 1 is the next write or sync; counts start again from here.
    void FailWritesFrom(int n, Fault fault = Fault::Full);
    // The n-th read from here fails with SQLITE_IOERR_READ (only that one).
    void FailReadAt(int n);
    // Store files opened from here on may be read but not written, as a file of mode 0444 for
    // anyone but root: SQLite opens them read-only.
    void DenyWrites(bool deny);
    // Store files opened from here on cannot be opened at all (SQLITE_CANTOPEN), as when the
    // disk has gone away under a running program; files already open go on working.
    void RefuseOpens(bool refuse);
    void Disarm();

    // Writes and syncs (reads) seen since the disk was made or last armed or reset.
    int Writes() const;
    int Reads() const;
    void ResetCounts();
};
