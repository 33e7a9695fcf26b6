#pragma once
// CInstallerDataLock: the program's data lock, taken by the setup library for the time of
// its deletions so the program cannot start on data that is vanishing, and refused while the
// program (or its command-line tool) runs. The lock file is the one Qt's QLockFile keeps in
// the data folder, in its format (PID, process name, host name, one a line, and an flock on
// the open file), so the program sees a held lock as held. Owned by whoever deletes.

#include <string>

class CInstallerDataLock final {
public:
    explicit CInstallerDataLock(std::string lockFile);
    ~CInstallerDataLock(); // releases the lock when held
    CInstallerDataLock(const CInstallerDataLock&) = delete;
    CInstallerDataLock& operator=(const CInstallerDataLock&) = delete;

    // True when this object holds the lock now. False when a live process holds it, when
    // its holder cannot be told (another host, a file being written) or the file cannot be
    // made. A lock left by a process that has ended is taken over, as the program does.
    bool Acquire();

private:
    bool TryCreate();
    bool RemoveIfStale();

    std::string m_path;
    int m_fd = -1;
};
