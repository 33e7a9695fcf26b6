// Pictures of the main window, the input dialog, the log list and a chart with its read-out as
// a desktop user may see them: under a dark theme, and in German. Run only when
// GRAVELYNTH_SCREENSHOTS names a folder.
#include "DarkPalette.h"
#include "ScreenshotFixture.h"

#include "charts/dialogs/ChartCanvas.h"
#include "charts/dialogs/ChartsDlg.h"
#include "common/ScopedLocale.h"
#include "core/Translation.h"
#include "items/RecurringCost.h"
#include "items/dialogs/RecurringCostDlg.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDlg.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "ui/AboutDlg.h"
#include "ui/CarsDlg.h"
#include "ui/SettingsDlg.h"
#include "ui/DigitButton.h"
#include "ui/InputDlg.h"
#include "ui/LogListDlg.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace {

// Fills the store with a year of entries, then opens the windows one after another and saves a
// picture of each state. The dialogs share the fixture's store and options, and an option is set
// just before the dialog that reads it is built. Palette and translation are put in place before
// any window exists.
class DesktopScreenshots : public ScreenshotFixture {
protected:
    // Palette and translation belong to the whole application and would leak into later tests.
    // This also runs when an ASSERT has ended the test early.
    void TearDown() override {
        QApplication::setPalette(QApplication::style()->standardPalette());
        CTranslation::Remove();
        ScreenshotFixture::TearDown();
    }

    void ShootEveryWindow(const QString& prefix) {
        AddYear();
        {
            CMainDlg dialog(*store, options);
            // Returns at once, so no reminder window opens from this hook while the main window is
            // shot.
            dialog.SetDueReminderShower([](int) { return 2; });
            Shoot(dialog, QSize(480, 640), prefix + "-main");
            auto* list = ControlOf<CMenuListCtrl>(&dialog, CMainDlg::kSummaryList);
            list->SetSelectedRow(2);
            Shoot(dialog, QSize(480, 640), prefix + "-main-selected");
        }
        {
            options.inputcat = "Fuel";
            CInputDlg dialog(*store, options);
            dialog.show();
            // The dialog must be up and its events handled before a digit can take the focus that
            // the typed keys are sent to.
            QApplication::processEvents();
            ControlOf<CDigitButton>(&dialog, 1014)->setFocus();
            for (const char* c = "00007339"; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
            Shoot(dialog, QSize(480, 640), prefix + "-input");
        }
        {
            options.logviewtype = CLogView::Consumption;
            CLogListDlg dialog(*store, options);
            Shoot(dialog, QSize(480, 640), prefix + "-loglist");
        }
        for (const int type : {1, 5}) {
            options.chartviewtype = type;
            CChartsDlg dialog(*store, options);
            Shoot(dialog, QSize(480, 640), prefix + QString("-chart-%1").arg(type));
            // Clicked after the first picture, so that one shows the chart without its read-out. A
            // scroll area gets its mouse events through the viewport, hence the target.
            QTest::mouseClick(dialog.Canvas()->viewport(), Qt::LeftButton, {},
                              type == 1 ? QPoint(200, 300) : QPoint(260, 200));
            Shoot(dialog, QSize(480, 640), prefix + QString("-chart-%1-readout").arg(type));
        }
    }
};

} // namespace

TEST_F(DesktopScreenshots, DarkTheme) {
    QApplication::setPalette(DarkFusionPalette());
    ShootEveryWindow("dark");
}

TEST_F(DesktopScreenshots, German) {
    ScopedLocale german("de_DE");
    // Stops here if the translation can't be installed, rather than saving untranslated pictures
    // under German names.
    ASSERT_TRUE(CTranslation::Install(QLocale(QStringLiteral("de_DE"))));
    ShootEveryWindow("de");
    // The dialogs whose German labels run longest.
    CSettingsDlg settings(*store, options);
    // A fixed small size shows whether long labels still fit; the dialogs shot at sizeHint() get
    // the room their own layout asks for.
    Shoot(settings, QSize(240, 320), "de-settings-240x320");
    CCarsDlg cars(*store, options);
    Shoot(cars, QSize(240, 320), "de-cars-240x320");
    CRecurringCost cost;
    CRecurringCostDlg costDlg(nullptr, *store, cost);
    Shoot(costDlg, costDlg.sizeHint(), "de-recurring-cost");
    CReminder reminder;
    CReminderDlg reminderDlg(nullptr, *store, reminder);
    Shoot(reminderDlg, reminderDlg.sizeHint(), "de-reminder");
    CReminderDueDlg due(reminder, *store, options);
    Shoot(due, QSize(320, 260), "de-reminder-due");
    CAboutDlg about;
    Shoot(about, about.sizeHint(), "de-about");
}
