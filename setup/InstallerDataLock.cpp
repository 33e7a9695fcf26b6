#include "InstallerDataLock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::string HostName() {
    struct utsname u;
    return uname(&u) == 0 ? std::string(u.nodename) : std::string();
}

// QLockFile compares this with the name of the process behind the PID to tell a live
// holder from a reused PID.
std::string ProcessName() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, size_t(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() &&
        path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        path.resize(path.size() - kDeleted.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// QLockFile's native locks: flock for local processes, a POSIX record lock for network file
// systems. Either one held elsewhere means the file is in use.
bool SetNativeLocks(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == -1)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file
    return fcntl(fd, F_SETLK, &lock) != -1;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool ReadSmallFile(const std::string& path, std::string& contents) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    contents.clear();
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0 || contents.size() > 64 * 1024)
            break;
        contents.append(buffer, size_t(n));
    }
    close(fd);
    return true;
}

std::string_view NextLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

} // namespace

CInstallerDataLock::CInstallerDataLock(std::string lockFile) : m_path(std::move(lockFile)) {}

CInstallerDataLock::~CInstallerDataLock() {
    if (m_fd < 0)
        return;
    // Removed while still locked, so nobody can take over a file that is about to go.
    unlink(m_path.c_str());
    close(m_fd);
}

bool CInstallerDataLock::Acquire() {
    if (m_fd >= 0)
        return true;
    if (TryCreate())
        return true;
    // Only one take-over: a lock that comes back at once belongs to someone who just started.
    return errno == EEXIST && RemoveIfStale() && TryCreate();
}

bool CInstallerDataLock::TryCreate() {
    const int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string contents = std::to_string(getpid()) + '\n' + ProcessName() + '\n' + HostName() + '\n';
    if (!SetNativeLocks(fd) || !WriteAll(fd, contents)) {
        unlink(m_path.c_str());
        close(fd);
        errno = EIO;
        return false;
    }
    fdatasync(fd);
    m_fd = fd;
    return true;
}

bool CInstallerDataLock::RemoveIfStale() {
    std::string contents;
    if (!ReadSmallFile(m_path, contents))
        return false;
    std::string_view rest = contents;
    const std::string pidText(NextLine(rest));
    NextLine(rest); // the holder's process name: a reused PID is still counted as live
    const std::string_view host = NextLine(rest);
    char* end = nullptr;
    errno = 0;
    const long long pid = std::strtoll(pidText.c_str(), &end, 10);
    // An empty or garbled file is one being written right now; a PID of another host cannot
    // be checked from here.
    if (pidText.empty() || *end != '\0' || errno != 0 || pid <= 0 || pid > INT_MAX)
        return false;
    if (!host.empty() && host != HostName())
        return false;
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return false;

    const int fd = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // gone already
    const bool removed = SetNativeLocks(fd) && unlink(m_path.c_str()) == 0;
    close(fd);
    return removed;
}
