#pragma once
// Test helper: for one scope every write of this process that would put a byte into a file
// fails, as on a full disk (the file size limit set to 0, its signal ignored). Pipes and
// terminals are not files, so the test's own output still goes out.

#include <csignal>
#include <sys/resource.h>

class ScopedDiskFull final {
public:
    ScopedDiskFull() {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit full = m_old;
        full.rlim_cur = 0;
        m_active = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~ScopedDiskFull() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedDiskFull(const ScopedDiskFull&) = delete;
    ScopedDiskFull& operator=(const ScopedDiskFull&) = delete;
    bool IsActive() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};
