#pragma once
// The setup library Carrowind: the four calls a package installer makes when it installs or
// removes Gravelynth, and the two settings its caller may make first. Its only work is at
// uninstall, where it asks whether all of the program's data shall go and, on yes, deletes
// every car database of the record store and the snapshots kept beside it. It shares nothing
// with the program but the car database type and name prefix and the snapshots' names, and
// links nothing of it. Plain C, so any installer can load it.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(CARROWIND_BUILDING)
#define CARROWIND_EXPORT __attribute__((visibility("default")))
#else
#define CARROWIND_EXPORT
#endif

// Answers of the installer calls.
enum {
    CARROWIND_INSTALL_INIT_CONTINUE = 0,
    CARROWIND_INSTALL_EXIT_DONE = 0,
    CARROWIND_UNINSTALL_INIT_CONTINUE = 0,
    CARROWIND_UNINSTALL_INIT_CANCEL = 1,
    CARROWIND_UNINSTALL_EXIT_DONE = 0,
};

// Answers of a question handler, numbered like the buttons of the handheld's message box.
enum {
    CARROWIND_ANSWER_CANCEL = 2,
    CARROWIND_ANSWER_YES = 6,
    CARROWIND_ANSWER_NO = 7,
};

// Asks a yes/no/cancel question (UTF-8 title and text) and answers one of CARROWIND_ANSWER_*.
// Any other answer counts as no.
typedef int (*CarrowindQuestionHandler)(const char* title, const char* text);

// The parent window is the installer's (unused on this platform); texts are UTF-8.
CARROWIND_EXPORT int Install_Init(void* parentWindow, int firstCall, int previouslyInstalled,
                                  const char* installDirectory);
CARROWIND_EXPORT int Install_Exit(void* parentWindow, const char* installDirectory, unsigned short failedDirs,
                                  unsigned short failedFiles, unsigned short failedRegKeys,
                                  unsigned short failedRegValues, unsigned short failedShortcuts);
// Asks the question; on yes deletes every car database and the snapshots. 1 when the user
// cancelled, else 0, whatever the deletions did.
CARROWIND_EXPORT int Uninstall_Init(void* parentWindow, const char* installDirectory);
CARROWIND_EXPORT int Uninstall_Exit(void* parentWindow);

// Replaces the question on the controlling terminal; null puts the terminal back.
CARROWIND_EXPORT void Carrowind_SetQuestionHandler(CarrowindQuestionHandler handler);
// The folder of the program's data (the record store file and its lock). Null or "" goes
// back to GRAVELYNTH_DATA_DIR when set, else XDG_DATA_HOME/Pendralux/Gravelynth.
CARROWIND_EXPORT void Carrowind_SetDataDirectory(const char* path);

#ifdef __cplusplus
}
#endif
