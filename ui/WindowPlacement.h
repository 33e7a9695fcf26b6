#pragma once
// CWindowPlacement: the main window opens where the user left it. Its normal size and
// position (and whether it was maximised) are kept in the section "Window" of the settings
// store with the options (after a dialog and at shutdown) and read at start. What is read
// back is checked against the screens of this start, since monitors come and go between runs: a window whose
// title bar would lie off every screen opens centred, and a size below the window's minimum is not used.

#include "core/SettingsStore.h"

#include <QList>
#include <QRect>
#include <vector>

class QWidget;

class CWindowPlacement final {
public:
    static constexpr const char* kSection = "Window";

    struct Saved {
        QRect geometry; // the window's inside, in screen coordinates; invalid when none was kept
        bool maximized = false;
    };

    // Where a window of that minimum and standard size opens for what was saved: as saved
    // while its top edge is on a screen, else centred on the primary screen (and cut to it);
    // the standard size where the saved one is below the minimum or none was saved. screens are
    // the available areas of the screens, the primary one first; none known leaves the
    // position as saved. Pure: the tests feed it made-up screens.
    static QRect Place(const QRect& saved, const QSize& minimum, const QSize& standard,
                       const QList<QRect>& screens);

    // The settings store's copy; an invalid geometry when any value is missing or absurd.
    static Saved Read();
    // False when the settings file could not be written.
    static bool Write(const Saved& saved);

    // Read, placed on this run's screens and applied, before the window is shown. With
    // nothing saved the window gets the standard size and the window manager places it.
    static void Restore(QWidget& window, const QSize& standard);
    // The window's normal geometry (also while maximised or minimised), written.
    static bool Save(const QWidget& window);
    // The values Save writes, for a write together with the options; none while the window
    // has no geometry.
    static std::vector<SettingValue> SettingValues(const QWidget& window);

private:
    // How much of the window's top edge (title bar and the top of the inside) must be on a
    // screen for the user to get hold of it.
    static constexpr int kGripWidth = 64;
    static constexpr int kGripHeight = 16;

    static bool CanBeGrabbed(const QRect& window, const QList<QRect>& screens);
    static Saved Of(const QWidget& window);
    static std::vector<SettingValue> ValuesOf(const Saved& saved);
};
