#include "SnapshotCleaner.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kEnding = ".gravelynth-backup";
constexpr std::string_view kPartialEnding = ".partial";

bool IsDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ConsumeSuffix(std::string_view& name, std::string_view suffix) {
    if (name.size() < suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return false;
    name.remove_suffix(suffix.size());
    return true;
}

// "yyyy-MM-dd-HHmmss-zzz-" followed by why the snapshot was taken, then the ending: the moment
// in UTC, as the program names them.
bool IsSnapshotName(std::string_view name) {
    if (!ConsumeSuffix(name, kEnding) ||
        !(ConsumeSuffix(name, "-daily") || ConsumeSuffix(name, "-before-restore")))
        return false;
    constexpr std::string_view kStamp = "0000-00-00-000000-000";
    if (name.size() != kStamp.size())
        return false;
    for (size_t i = 0; i < kStamp.size(); ++i)
        if ((kStamp[i] == '-') != (name[i] == '-'))
            return false;
    return IsDigits(name.substr(0, 4)) && IsDigits(name.substr(5, 2)) && IsDigits(name.substr(8, 2)) &&
           IsDigits(name.substr(11, 6)) && IsDigits(name.substr(18, 3));
}

// The hidden file a snapshot is written to before it takes its name: "." + name + "." + six
// letters or digits + ".partial".
bool IsPartialName(std::string_view name) {
    constexpr size_t kRandomLength = 6;
    if (name.empty() || name.front() != '.' || !ConsumeSuffix(name, kPartialEnding) ||
        name.size() < kRandomLength + 2)
        return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    for (const char c : random)
        if (!IsLetterOrDigit(c))
            return false;
    name.remove_suffix(kRandomLength);
    return ConsumeSuffix(name, ".") && IsSnapshotName(name.substr(1));
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

CSnapshotCleaner::CSnapshotCleaner(const std::string& dataFolder)
    : m_folder(dataFolder + '/' + kFolderName) {}

bool CSnapshotCleaner::IsProgramFile(std::string_view name) {
    // SQLite's journal files beside a file it was writing when the program ended.
    for (const std::string_view journal : {"-journal", "-wal", "-shm"})
        if (ConsumeSuffix(name, journal))
            break;
    return IsSnapshotName(name) || IsPartialName(name);
}

bool CSnapshotCleaner::RemoveAll() {
    struct stat folder {};
    if (lstat(m_folder.c_str(), &folder) != 0)
        return errno == ENOENT;
    // A link would lead the removal into a folder the program never made.
    if (!S_ISDIR(folder.st_mode))
        return false;
    const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        close(fd);
        return false;
    }
    // The names first: removing while reading may make the listing skip or repeat names.
    std::vector<std::string> ours;
    for (const dirent* entry = readdir(dir.get()); entry != nullptr; entry = readdir(dir.get())) {
        struct stat file {};
        if (IsProgramFile(entry->d_name) && fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(file.st_mode))
            ours.emplace_back(entry->d_name);
    }
    // A file that cannot be removed is passed over; the folder then stays, which is all it does.
    for (const std::string& name : ours)
        unlinkat(fd, name.c_str(), 0);
    dir.reset();
    return rmdir(m_folder.c_str()) == 0;
}
