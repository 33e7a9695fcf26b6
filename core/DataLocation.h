#pragma once
// Where the car data and the settings live, and the lock that keeps a second running
// instance (the program or the command-line tool) away from the same data.

#include <QString>
#include <memory>

// The data directory: XDG_DATA_HOME/Pendralux/Gravelynth (AppDataLocation) unless given.
QString DefaultDataDirectory();
// The settings file: XDG_CONFIG_HOME/Pendralux/Gravelynth/Gravelynth.conf unless given.
QString DefaultSettingsFile();
inline constexpr const char* kStoreFileName = "gravelynth.sqlite3";
inline constexpr const char* kSettingsFileName = "Gravelynth.conf";

// Creates the directory (mode 0700) when missing; false when it cannot be made.
bool EnsurePrivateDirectory(const QString& path);

// Holds the data directory's lock for its lifetime. The lock is the lock file's native lock
// (flock, and a POSIX record lock for network file systems, as QLockFile takes them), which the
// system lets go when its process ends: a lock file that no running process holds is stale,
// whatever it is (empty, damaged, unreadable, a link), and is replaced by a regular file of
// our own. Taking it never blocks and never reads the file: a FIFO or a device in its place is
// refused with a message, not opened for reading.
class CDataLock final {
public:
    enum class Result {
        Locked,      // held by this object
        InUse,       // a running process holds it
        Unavailable, // it cannot be taken at all (read-only folder, full disk, ...): ErrorString says why
    };

    explicit CDataLock(const QString& dataDirectory);
    ~CDataLock();
    CDataLock(const CDataLock&) = delete;
    CDataLock& operator=(const CDataLock&) = delete;

    Result Lock();
    // True when Lock answers Locked.
    bool TryLock() { return Lock() == Result::Locked; }
    // Why the last Lock answered Unavailable.
    QString ErrorString() const { return m_error; }

private:
    Result Unavailable(const QString& why);
    // One try at opening, locking and marking the file; Unavailable with m_error, or InUse.
    // *again: the file was replaced under us and the caller should try once more.
    Result TryOnce(bool* again);

    QString m_path;
    QString m_error;
    int m_fd = -1;
};
