#pragma once
// Where the car data and the settings live, and the lock that keeps a second running
// instance (the program or the command-line tool) away from the same data.

#include <QLockFile>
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
// (flock), which the system lets go when its process ends: a lock file that no running process
// holds is stale, whatever it contains (a power cut may leave it empty), and is taken over.
class CDataLock final {
public:
    enum class Result {
        Locked,      // held by this object
        InUse,       // a running process holds it
        Unavailable, // it cannot be taken at all (read-only folder, full disk, ...): ErrorString says why
    };

    explicit CDataLock(const QString& dataDirectory);
    Result Lock();
    // True when Lock answers Locked.
    bool TryLock() { return Lock() == Result::Locked; }
    // Why the last Lock answered Unavailable.
    QString ErrorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
};
