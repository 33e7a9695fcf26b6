// carrowind-uninstall: the uninstall step of the Gravelynth package. It makes the calls the
// handheld's installer made (Uninstall_Init, then Uninstall_Exit unless the user cancelled)
// and exits 0 when the uninstallation goes on, 1 when the user cancelled it.
// Usage: carrowind-uninstall [installation-folder]

#include "Carrowind.h"

int main(int argc, char** argv) {
    const char* installDirectory = argc > 1 ? argv[1] : "";
    if (Uninstall_Init(nullptr, installDirectory) == CARROWIND_UNINSTALL_INIT_CANCEL)
        return 1;
    Uninstall_Exit(nullptr);
    return 0;
}
