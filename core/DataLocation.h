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

// Holds the data directory's lock for its lifetime.
class CDataLock final {
public:
    explicit CDataLock(const QString& dataDirectory);
    // False when another live process holds the lock.
    bool TryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};
