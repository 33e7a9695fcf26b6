#pragma once
// CSnapshotCleaner: removes the snapshots the program keeps beside its data (the folder
// "snapshots" in the data folder), which are full copies of every car and setting, and then
// the folder itself. Only the program's own files go, told by their names: the snapshots
// ("2024-05-01-143005-123-daily.gravelynth-backup"), a snapshot left half-written by a crash
// (".<name>.AbC123.partial") and the journal files SQLite may leave beside either. Anything
// else in the folder is left, and the folder with it. Owned by the caller for one clean-up.

#include <string>
#include <string_view>

class CSnapshotCleaner final {
public:
    static constexpr const char* kFolderName = "snapshots";

    explicit CSnapshotCleaner(const std::string& dataFolder);

    // Removes the program's files from the folder, then the folder when nothing is left in it.
    // True when the folder is gone or never was; false when something stays (a file of another
    // name, or one that could not be removed). A link in place of the folder is not followed.
    bool RemoveAll();

    // Whether a file name is one the program gives its snapshots or their leftovers.
    static bool IsProgramFile(std::string_view name);

private:
    std::string m_folder;
};
