// The installer's four calls and the library's two settings. Only Uninstall_Init does any
// work: it asks, and on yes deletes every car database of the program's record store and the
// snapshots kept beside it.

#include "Carrowind.h"

#include "CarDatabaseCleaner.h"
#include "InstallerDataLock.h"
#include "Question.h"
#include "SnapshotCleaner.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// The installer calls from one thread, one call at a time.
CarrowindQuestionHandler g_questionHandler = nullptr;
std::string g_dataDirectory;

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// The program's data folder: XDG_DATA_HOME/Pendralux/Gravelynth.
std::string DataDirectory() {
    if (!g_dataDirectory.empty())
        return g_dataDirectory;
    const char* given = std::getenv("GRAVELYNTH_DATA_DIR");
    if (given != nullptr && *given != '\0')
        return given;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored by the base directory rules.
    std::string base = dataHome != nullptr && dataHome[0] == '/' ? std::string(dataHome) : std::string();
    if (base.empty()) {
        const std::string home = HomeDirectory();
        if (home.empty())
            return {};
        base = home + "/.local/share";
    }
    return base + "/Pendralux/Gravelynth";
}

void DeleteAllCarData() {
    const std::string folder = DataDirectory();
    if (folder.empty())
        return;
    // While the program (or its command-line tool) runs, it keeps the cars in memory and
    // would write them back: deleting under it would lose nothing and achieve nothing but a
    // damaged state. Then nothing is deleted, as if the answer had been No; the installer
    // reports no errors, so neither does this. The lock stays held until the last deletion,
    // so the program cannot start in the middle of it.
    CInstallerDataLock lock(folder + "/gravelynth.lock");
    if (!lock.Acquire())
        return;
    CCarDatabaseCleaner cleaner(folder + "/gravelynth.sqlite3");
    if (cleaner.Open())
        cleaner.DeleteAllCars();
    // The snapshots are whole copies of the cars: with them left, nothing would be removed.
    // They go even when the store itself was left alone (another version, or none at all).
    // What cannot be removed stays, unreported, like a car that cannot be deleted.
    CSnapshotCleaner snapshots(folder);
    snapshots.RemoveAll();
}

} // namespace

extern "C" {

int Install_Init(void*, int, int, const char*) {
    return CARROWIND_INSTALL_INIT_CONTINUE;
}

int Install_Exit(void*, const char*, unsigned short, unsigned short, unsigned short, unsigned short,
                 unsigned short) {
    return CARROWIND_INSTALL_EXIT_DONE;
}

int Uninstall_Init(void*, const char*) {
    try {
        const CUninstallQuestion question = UninstallQuestionFor(UserLanguageId());
        const int answer = g_questionHandler != nullptr ? g_questionHandler(question.title, question.text)
                                                        : AskOnTerminal(question.title, question.text);
        if (answer == CARROWIND_ANSWER_CANCEL)
            return CARROWIND_UNINSTALL_INIT_CANCEL;
        // Only an explicit yes deletes; every other answer keeps the data.
        if (answer == CARROWIND_ANSWER_YES)
            DeleteAllCarData();
    } catch (...) {
        // Nothing may leave a C interface; the installer hears of no errors.
    }
    return CARROWIND_UNINSTALL_INIT_CONTINUE;
}

int Uninstall_Exit(void*) {
    return CARROWIND_UNINSTALL_EXIT_DONE;
}

void Carrowind_SetQuestionHandler(CarrowindQuestionHandler handler) {
    g_questionHandler = handler;
}

void Carrowind_SetDataDirectory(const char* path) {
    g_dataDirectory = path != nullptr ? path : "";
}

} // extern "C"
