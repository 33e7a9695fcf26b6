/*
 * Carries a window's geometry and maximised flag between the settings store and the live widget.
 * On the way in, Restore reads them, lists the available screen areas and lets Place choose the
 * rectangle to apply. On the way out, Of takes them from the widget and ValuesOf turns them into
 * settings, which Save writes at once and SettingValues hands to the caller. An invalid geometry
 * means "nothing kept" throughout: Restore then uses the standard size, and Save and SettingValues
 * store nothing.
 */
#include "ui/WindowPlacement.h"

#include "core/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kMaximized = QStringLiteral("maximized");

// No screen is this big; a larger value is a damaged file, not a place.
constexpr int kLargestCoordinate = 1 << 20;

QString Section() {
    return QLatin1String(CWindowPlacement::kSection);
}
} // namespace

bool CWindowPlacement::CanBeGrabbed(const QRect& window, const QList<QRect>& screens) {
    // The title bar stands above the inside; a desktop without one puts the inside at the top.
    const QRect grip(window.left(), window.top() - kGripHeight, window.width(), 2 * kGripHeight);
    // Each screen is tested alone, so parts of the strip on two screens do not add up.
    for (const QRect& screen : screens) {
        const QRect shown = grip.intersected(screen);
        // With the window's top at 0 on a screen starting at 0, 16 of the strip's 32 rows show and
        // it passes; at -1 only 15 show and it fails. A window narrower than kGripWidth must show
        // its whole width.
        if (shown.width() >= std::min(kGripWidth, window.width()) && shown.height() >= kGripHeight)
            return true;
    }
    return false;
}

QRect CWindowPlacement::Place(const QRect& saved, const QSize& minimum, const QSize& standard,
                              const QList<QRect>& screens) {
    const bool sizeUsable =
        saved.isValid() && saved.width() >= minimum.width() && saved.height() >= minimum.height();
    QRect placed(saved.isValid() ? saved.topLeft() : QPoint(0, 0), sizeUsable ? saved.size() : standard);
    if (screens.isEmpty())
        return placed;
    // The test uses the size the window will really get, which may be the standard one.
    if (saved.isValid() && CanBeGrabbed(placed, screens))
        return placed;
    const QRect screen = screens.front();
    // A size kept from a larger monitor than this one is cut to it.
    if (sizeUsable)
        placed.setSize(placed.size().boundedTo(screen.size()).expandedTo(minimum));
    // Centring comes after the resize, because setSize keeps the top-left corner and would shift
    // the centre.
    placed.moveCenter(screen.center());
    return placed;
}

CWindowPlacement::Saved CWindowPlacement::Read() {
    Saved saved;
    // Zero and negative positions are real ones, so a missing coordinate falls back to a value
    // just outside the accepted range.
    const int x = ReadSettingInt(Section(), kX, kLargestCoordinate + 1);
    const int y = ReadSettingInt(Section(), kY, kLargestCoordinate + 1);
    const int width = ReadSettingInt(Section(), kWidth, 0);
    const int height = ReadSettingInt(Section(), kHeight, 0);
    saved.maximized = ReadSettingInt(Section(), kMaximized, 0) != 0;
    const auto inRange = [](int v) { return v >= -kLargestCoordinate && v <= kLargestCoordinate; };
    if (inRange(x) && inRange(y) && width > 0 && height > 0 && width <= kLargestCoordinate &&
        height <= kLargestCoordinate)
        saved.geometry = QRect(x, y, width, height);
    return saved;
}

std::vector<SettingValue> CWindowPlacement::ValuesOf(const Saved& saved) {
    return {{Section(), kX, saved.geometry.x()},
            {Section(), kY, saved.geometry.y()},
            {Section(), kWidth, saved.geometry.width()},
            {Section(), kHeight, saved.geometry.height()},
            {Section(), kMaximized, saved.maximized ? 1 : 0}};
}

bool CWindowPlacement::Write(const Saved& saved) {
    return WriteSettings(ValuesOf(saved));
}

void CWindowPlacement::Restore(QWidget& window, const QSize& standard) {
    const Saved saved = Read();
    // The first run: the window manager knows best where a new window goes.
    if (!saved.geometry.isValid()) {
        window.resize(standard);
        return;
    }
    // The primary screen goes first because Place centres on the front entry.
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    // The normal geometry is set before maximising, so that the window has it to return to.
    window.setGeometry(Place(saved.geometry, window.minimumSize(), standard, screens));
    if (saved.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

CWindowPlacement::Saved CWindowPlacement::Of(const QWidget& window) {
    Saved saved;
    const bool normal =
        !(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // While maximised, minimised or full screen, geometry() is not the size to reopen with.
    saved.geometry = normal ? window.geometry() : window.normalGeometry();
    saved.maximized = (window.windowState() & Qt::WindowMaximized) != 0;
    return saved;
}

std::vector<SettingValue> CWindowPlacement::SettingValues(const QWidget& window) {
    const Saved saved = Of(window);
    return saved.geometry.isValid() ? ValuesOf(saved) : std::vector<SettingValue>();
}

bool CWindowPlacement::Save(const QWidget& window) {
    const Saved saved = Of(window);
    if (!saved.geometry.isValid())
        return false;
    return Write(saved);
}
