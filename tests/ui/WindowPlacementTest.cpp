// CWindowPlacement: where the main window opens for what the last run kept, on the screens of
// this run; the values in the settings file; and the round trip through a whole start and end.
#include "UiTestSupport.h"

#include "core/Options.h"
#include "ui/LogbookApp.h"
#include "ui/MainDlg.h"
#include "ui/WindowPlacement.h"

#include <QScreen>

// Place gets plain rectangles, so no window or real screen takes part. Centring halves what is
// left over: 480 x 640 on 1920 x 1050 gives (1920 - 480) / 2 = 720 and (1050 - 640) / 2 = 205. A
// left edge at -500 leaves 100 pixels of a 600 wide window on the screen and is kept; at -560 only
// 40 remain, so the window is centred. Sizes one pixel under the minimum, 219 and 159, bring the
// standard size.
TEST(WindowPlacement, PlaceForWhatWasSaved) {
    const QSize minimum(220, 160);
    const QSize standard(480, 640);
    const QRect primary(0, 0, 1920, 1050);  // less a panel at the bottom
    const QRect second(1920, 0, 1280, 1024); // to the right of it
    const QList<QRect> both{primary, second};
    const QList<QRect> one{primary};
    const struct {
        const char* what;
        QRect saved;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {"nothing saved: centred", QRect(), one, QRect(720, 205, 480, 640)},
        {"on the primary screen", QRect(100, 80, 600, 700), one, QRect(100, 80, 600, 700)},
        {"on the second screen", QRect(2200, 100, 600, 700), both, QRect(2200, 100, 600, 700)},
        {"its screen unplugged: centred, size kept", QRect(2200, 100, 600, 700), one,
         QRect(660, 175, 600, 700)},
        {"left part off the screen, title bar reachable", QRect(-500, 100, 600, 700), one,
         QRect(-500, 100, 600, 700)},
        {"only 40 pixels of the title bar on the screen", QRect(-560, 100, 600, 700), one,
         QRect(660, 175, 600, 700)},
        {"title bar above the screen", QRect(100, -400, 600, 700), one, QRect(660, 175, 600, 700)},
        {"inside at the very top, no title bar", QRect(100, 0, 600, 700), one, QRect(100, 0, 600, 700)},
        {"below the bottom", QRect(100, 1200, 600, 700), one, QRect(660, 175, 600, 700)},
        {"too narrow: the standard size where it was", QRect(100, 80, 219, 700), one,
         QRect(100, 80, 480, 640)},
        {"too low: the standard size where it was", QRect(100, 80, 600, 159), one, QRect(100, 80, 480, 640)},
        {"the minimum itself is fine", QRect(100, 80, 220, 160), one, QRect(100, 80, 220, 160)},
        {"from a larger monitor, off this one: cut to the screen", QRect(3000, 50, 2500, 1400), one,
         QRect(0, 0, 1920, 1050)},
        {"no screens known: as saved", QRect(5000, 5000, 600, 700), {}, QRect(5000, 5000, 600, 700)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindowPlacement::Place(c.saved, minimum, standard, c.screens), c.placed) << c.what;
}

using WindowSettings = StoreFixture;

TEST_F(WindowSettings, ValuesInTheSettingsFile) {
    // An invalid rectangle is how Read reports that there is no usable geometry, both here and for
    // the damaged values below.
    EXPECT_FALSE(CWindowPlacement::Read().geometry.isValid()) << "nothing kept yet";

    CWindowPlacement::Saved saved;
    // A negative left edge is a legal position, as on a screen to the left of the primary one, so
    // it must come back unchanged.
    saved.geometry = QRect(-1200, 35, 640, 700);
    saved.maximized = true;
    ASSERT_TRUE(CWindowPlacement::Write(saved));
    EXPECT_EQ(CWindowPlacement::Read().geometry, saved.geometry);
    EXPECT_TRUE(CWindowPlacement::Read().maximized);
    // Reading the value by its name ties the test to the file format: a renamed key would fail
    // here even if Write and Read still agreed.
    EXPECT_EQ(ReadSettingInt("Window", "width", 0), 640);

    const struct {
        const char* name;
        int value;
    } damaged[] = {{"width", 0}, {"height", -3}, {"x", 1 << 30}, {"y", -(1 << 30)}};
    for (const auto& d : damaged) {
        // Good values are written again in each round, so exactly one value is damaged when Read
        // is checked.
        ASSERT_TRUE(CWindowPlacement::Write(saved));
        ASSERT_TRUE(WriteSettingInt("Window", d.name, d.value));
        EXPECT_FALSE(CWindowPlacement::Read().geometry.isValid()) << d.name << " = " << d.value;
    }
}

namespace {

// A restart is played by two CLogbookApp objects, one after the other, on the same store, options
// and settings file.
class WindowMemory : public StoreFixture {
protected:
    COptions options;
    // Test positions are offsets from this area, so they do not depend on the size of the screen
    // the platform reports.
    QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

TEST_F(WindowMemory, SizeAndPositionSurviveARestart) {
    const QRect moved(Screen().left() + 30, Screen().top() + 40, 400, 500);
    {
        // The inner block destroys the first run's app before the second one is built on the same
        // store.
        CLogbookApp app(*store, options);
        CMainDlg& dialog = app.Start();
        EXPECT_EQ(dialog.size(), CMainDlg::kStandardSize) << "the first run";
        dialog.show();
        dialog.setGeometry(moved);
        QApplication::processEvents();
        app.Finish();
    }
    CLogbookApp app(*store, options);
    CMainDlg& dialog = app.Start();
    EXPECT_EQ(dialog.geometry(), moved);
    app.Finish();
}

TEST_F(WindowMemory, OffScreenPositionOpensCentredAndATinySizeIsIgnored) {
    CWindowPlacement::Saved saved;
    // The left edge lies 500 pixels past the right end of the screen and the size is tiny, so
    // neither position nor size can be used.
    saved.geometry = QRect(Screen().right() + 500, Screen().top() + 10, 100, 90);
    ASSERT_TRUE(CWindowPlacement::Write(saved));
    CLogbookApp app(*store, options);
    CMainDlg& dialog = app.Start();
    EXPECT_EQ(dialog.size(), CMainDlg::kStandardSize);
    EXPECT_EQ(dialog.geometry().center(), Screen().center());
    app.Finish();
}

TEST_F(WindowMemory, MaximisedWindowKeepsItsNormalSizeForLater) {
    const QRect normal(Screen().left() + 20, Screen().top() + 30, 420, 520);
    {
        CLogbookApp app(*store, options);
        CMainDlg& dialog = app.Start();
        // The normal geometry is set before maximising, because it is what must be kept instead of
        // the maximised one.
        dialog.setGeometry(normal);
        dialog.show();
        dialog.showMaximized();
        QApplication::processEvents();
        app.Finish();
    }
    EXPECT_TRUE(CWindowPlacement::Read().maximized);
    EXPECT_EQ(CWindowPlacement::Read().geometry, normal);
    CLogbookApp app(*store, options);
    CMainDlg& dialog = app.Start();
    // The window state is a set of flags, so the one bit is tested rather than the whole value.
    EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
    app.Finish();
}
