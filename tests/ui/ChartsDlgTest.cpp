// CChartsDlg driven by control and command numbers and keys: the chart-type label and its
// menu, the zoom buttons and their state, the arrow keys, the kept chart type, the title,
// and the main window's "Charts..." opening it.
#include "UiTestSupport.h"

#include "charts/dialogs/ChartCanvas.h"
#include "charts/dialogs/ChartsDlg.h"
#include "core/Options.h"
#include "ui/DropDownLabel.h"
#include "ui/MainDlg.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

namespace {

// Opens a CChartsDlg on a temporary store and drives it by control numbers, command numbers and
// arrow keys, then reads the outcome from the type label, the canvas and the zoom actions. The
// chart type travels through the shared options: the dialog takes it from there when it opens and
// writes a menu choice back. A test therefore sets options.chartviewtype before it calls Open().
// The static zoom, layout and command lookups are also checked on their own, and the last test
// reaches the dialog through the main window.
class ChartsDlgTest : public StoreFixture {
protected:
    // The dialog works on this object itself, so a test sees a menu choice here at once. As a
    // fixture member it outlives the dialogs the tests create.
    COptions options;

    // The third entry has a category of its own, which gives the pie types two slices; with a
    // single category they would have nothing to show.
    void AddEntries() {
        EXPECT_TRUE(store->OpenCar("Golf"));
        Add(D(2024, 1, 10), 100000, 40000, 7000);
        Add(D(2024, 2, 10), 105000, 40000, 7100);
        Add(D(2024, 3, 10), 111000, 45000, 7200, "Maintenance");
        Add(D(2024, 4, 10), 116000, 42000, 7300);
    }
    // Opens a car only if the test has not done so, which keeps the one from AddEntries. The
    // caller owns the dialog and must drop it before the fixture's store goes.
    std::unique_ptr<CChartsDlg> Open() {
        if (!store->IsCarOpen())
            EXPECT_TRUE(store->OpenCar(QString()));
        auto dialog = std::make_unique<CChartsDlg>(*store, options);
        dialog->resize(240, 320);
        dialog->show();
        // Lets the pending show and resize events arrive, so that sizes and scroll ranges are
        // settled before a test reads them.
        QApplication::processEvents();
        return dialog;
    }
    static CDropDownLabel* Label(const CChartsDlg& d) {
        return ControlOf<CDropDownLabel>(&d, CChartsDlg::kTypeLabel);
    }
    static CChartCanvas* Canvas(const CChartsDlg& d) {
        return ControlOf<CChartCanvas>(&d, CChartsDlg::kCanvas);
    }
    // A command that has no action in the dialog counts as disabled.
    static bool Enabled(const CChartsDlg& d, int command) {
        QAction* action = CMenuTable::FindCommand(&d, command);
        return action && action->isEnabled();
    }
};

TEST_F(ChartsDlgTest, OpensWithTheKeptChartType) {
    AddEntries();
    struct Case {
        int type;
        const char* label;
        bool zoomIn, zoomOut;
    };
    // Zoom starts at 1, so zooming out is off in every row. Zooming in is off for the pies, 5 and
    // 6, but on for the unknown type 9.
    const Case cases[] = {
        {0, "Fuel Economy", true, false},
        {1, "Fuel Consumption", true, false},
        {2, "Monthly Cost", true, false},
        {3, "Monthly Mileage", true, false},
        {4, "Fuel Price", true, false},
        {5, "Cost Per Category", false, false},
        {6, "Mileage Per Category", false, false},
        {9, "", true, false},
    };
    for (const Case& c : cases) {
        // Has to come before Open(), which picks the type up. The last round leaves 9 here, and
        // the check after the loop opens the dialog with it.
        options.chartviewtype = c.type;
        auto dialog = Open();
        EXPECT_EQ(dialog->TemplateId(), 143);
        EXPECT_EQ(Label(*dialog)->Value(), c.label) << c.type;
        EXPECT_EQ(Label(*dialog)->Prompt(), "Show");
        EXPECT_FALSE(Label(*dialog)->IsLeftAligned());
        ASSERT_NE(Canvas(*dialog), nullptr);
        EXPECT_EQ(Canvas(*dialog)->GetZoom(), 1);
        EXPECT_EQ(Canvas(*dialog)->Data().ChartType(), c.type);
        EXPECT_EQ(Enabled(*dialog, CChartsDlg::kZoomIn), c.zoomIn) << c.type;
        EXPECT_EQ(Enabled(*dialog, CChartsDlg::kZoomOut), c.zoomOut) << c.type;
        EXPECT_EQ(dialog->windowTitle(), "Golf") << "the top bar names the car";
    }
    // A type outside the menu has no points: "No data".
    EXPECT_EQ(Canvas(*Open())->Data().PointCount(), 0);
}

TEST_F(ChartsDlgTest, LayoutAndCommandBar) {
    AddEntries();
    auto dialog = Open();
    const CChartsDlg::Layout layout = CChartsDlg::LayoutFor(QSize(240, 300));
    EXPECT_EQ(layout.typeLabel, QRect(0, 0, 240, 22));
    EXPECT_EQ(layout.canvas, QRect(0, 22, 240, 278));
    // The label keeps its 22 pixels even in a client 10 high; the canvas height stops at 0 instead
    // of becoming -12.
    EXPECT_EQ(CChartsDlg::LayoutFor(QSize(100, 10)).canvas, QRect(0, 22, 100, 0));

    auto* bar = dialog->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->actions().size(), 2);
    EXPECT_EQ(CMenuTable::CommandOf(bar->actions().at(0)), 1079);
    EXPECT_EQ(CMenuTable::CommandOf(bar->actions().at(1)), 1080);
    for (int i : {0, 1})
        EXPECT_FALSE(bar->actions().at(i)->icon().isNull()) << "a picture; its text gives key and tooltip";
    EXPECT_EQ(bar->actions().at(0)->toolTip(), "Zoom In");
    EXPECT_EQ(bar->actions().at(1)->toolTip(), "Zoom Out");

    // The canvas fills the client below the label, and follows a resize.
    dialog->resize(300, 400);
    QApplication::processEvents();
    // The expected places are computed from the client's real size, not from 300 by 400, because
    // the dialog need not give all its height to the client.
    const QWidget* client = Canvas(*dialog)->parentWidget();
    EXPECT_EQ(Canvas(*dialog)->geometry(), CChartsDlg::LayoutFor(client->size()).canvas);
    EXPECT_EQ(Label(*dialog)->geometry(), CChartsDlg::LayoutFor(client->size()).typeLabel);
    EXPECT_EQ(Canvas(*dialog)->windowTitle(), "Chart");
}

TEST_F(ChartsDlgTest, ZoomButtonsFollowTypeAndZoom) {
    struct Case {
        int type, zoom;
        bool zoomIn, zoomOut;
    };
    // Types 5 and 6 have both buttons off at any zoom. Otherwise zooming in needs a zoom below 10
    // and zooming out one above 1: type 4 at 10 can only go out, type -1 at 1 only in.
    const Case cases[] = {
        {0, 1, true, false},  {0, 2, true, true},   {3, 9, true, true},    {4, 10, false, true},
        {5, 1, false, false}, {6, 2, false, false}, {5, 10, false, false}, {-1, 1, true, false},
    };
    for (const Case& c : cases) {
        const auto state = CChartsDlg::ZoomButtonsFor(c.type, c.zoom);
        EXPECT_EQ(state.zoomIn, c.zoomIn) << c.type << " " << c.zoom;
        EXPECT_EQ(state.zoomOut, c.zoomOut) << c.type << " " << c.zoom;
    }
}

TEST_F(ChartsDlgTest, ZoomByButtonsAndKeys) {
    AddEntries();
    options.chartviewtype = 1;
    auto dialog = Open();
    CChartCanvas* canvas = Canvas(*dialog);
    ASSERT_TRUE(TriggerCommand(dialog.get(), CChartsDlg::kZoomIn));
    EXPECT_EQ(canvas->GetZoom(), 2);
    EXPECT_TRUE(Enabled(*dialog, CChartsDlg::kZoomOut));
    ASSERT_TRUE(TriggerCommand(dialog.get(), CChartsDlg::kZoomOut));
    EXPECT_EQ(canvas->GetZoom(), 1);
    EXPECT_FALSE(TriggerCommand(dialog.get(), CChartsDlg::kZoomOut)) << "disabled at zoom 1";

    // Down ten times stops at 10.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(dialog.get(), Qt::Key_Down);
    // From zoom 1, nine presses reach 10 and the tenth changes nothing.
    EXPECT_EQ(canvas->GetZoom(), 10);
    EXPECT_FALSE(Enabled(*dialog, CChartsDlg::kZoomIn));
    EXPECT_TRUE(Enabled(*dialog, CChartsDlg::kZoomOut));
    QTest::keyClick(dialog.get(), Qt::Key_Up);
    EXPECT_EQ(canvas->GetZoom(), 9);
    EXPECT_TRUE(Enabled(*dialog, CChartsDlg::kZoomIn));

    // Right and Left scroll by a window's width.
    QApplication::processEvents();
    // At zoom 9 the chart is nine windows wide, so the bar can move by eight widths and two steps
    // to the right do not meet its end.
    QScrollBar* bar = canvas->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    EXPECT_EQ(bar->value(), 2 * canvas->viewport()->width());
    QTest::keyClick(dialog.get(), Qt::Key_Left);
    EXPECT_EQ(bar->value(), canvas->viewport()->width());
    // The first of these two steps reaches 0, the second has to stay there.
    QTest::keyClick(dialog.get(), Qt::Key_Left);
    QTest::keyClick(dialog.get(), Qt::Key_Left);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(dialog->isVisible()) << "the arrow keys end nothing";
}

// The arrow keys change the canvas zoom without asking whether the zoom actions are enabled.
TEST_F(ChartsDlgTest, KeysZoomAPieAlthoughItsButtonsAreOff) {
    AddEntries();
    options.chartviewtype = 5;
    auto dialog = Open();
    CChartCanvas* canvas = Canvas(*dialog);
    EXPECT_FALSE(Enabled(*dialog, CChartsDlg::kZoomIn));
    QTest::keyClick(dialog.get(), Qt::Key_Down);
    EXPECT_EQ(canvas->GetZoom(), 2);
    QApplication::processEvents();
    EXPECT_GT(canvas->horizontalScrollBar()->maximum(), 0) << "the view became scrollable";
    // Still off at zoom 2, since the type decides before the zoom does.
    EXPECT_FALSE(Enabled(*dialog, CChartsDlg::kZoomIn));
    EXPECT_FALSE(Enabled(*dialog, CChartsDlg::kZoomOut));
    // The pie area is now wider than high: the disc moves to the left.
    const ChartBox plot = canvas->PlotRect();
    // Zoom 2 makes the area about 480 wide, while the whole dialog is only 320 high.
    EXPECT_GT(plot.Width(), plot.Height());
    QTest::keyClick(dialog.get(), Qt::Key_Up);
    EXPECT_EQ(canvas->GetZoom(), 1);
}

TEST_F(ChartsDlgTest, ChartTypeFromTheLabelsMenu) {
    AddEntries();
    options.chartviewtype = 0;
    auto dialog = Open();
    EXPECT_EQ(MenuTexts(Label(*dialog)->Menu()),
              (QStringList{"Fuel Economy", "Fuel Consumption", "Monthly Cost", "Monthly Mileage",
                           "Fuel Price", "Cost Per Category", "Mileage Per Category"}));
    // Raises the zoom to 3, so that the first menu choice below has something to reset.
    QTest::keyClick(dialog.get(), Qt::Key_Down);
    QTest::keyClick(dialog.get(), Qt::Key_Down);
    ASSERT_EQ(Canvas(*dialog)->GetZoom(), 3);

    // The index is the chart type. The numbers do not rise evenly, 32845 even stands before 32844,
    // so a type cannot be worked out from a command by subtraction.
    const int commands[] = {32835, 32840, 32842, 32845, 32844, 32859, 32863};
    // Counting down makes each choice a real change: the dialog opened with type 0 and the first
    // choice is 6.
    for (int type = 6; type >= 0; --type) {
        ASSERT_TRUE(TriggerCommand(Label(*dialog)->Menu(), commands[type])) << type;
        EXPECT_EQ(options.chartviewtype, type);
        EXPECT_EQ(Canvas(*dialog)->Data().ChartType(), type);
        EXPECT_EQ(Canvas(*dialog)->GetZoom(), 1) << "a new type starts unzoomed";
        EXPECT_EQ(Label(*dialog)->Value(), MenuTexts(Label(*dialog)->Menu()).at(type));
        EXPECT_EQ(CChartsDlg::TypeOfCommand(commands[type]), type);
        EXPECT_EQ(CChartsDlg::CommandOfType(type), commands[type]);
        const bool pie = type >= 5;
        EXPECT_EQ(Enabled(*dialog, CChartsDlg::kZoomIn), !pie);
    }
    // What the lookups give when they find nothing: -1 for a command that is no chart type, 0 for
    // the type just past the last one.
    EXPECT_EQ(CChartsDlg::TypeOfCommand(1079), -1);
    EXPECT_EQ(CChartsDlg::CommandOfType(7), 0);
}

TEST_F(ChartsDlgTest, ClosingGivesTheProgramsTitleBack) {
    AddEntries();
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Golf");
    options.chartviewtype = 0;
    // Chooses type 2. The choice reaches the options at once, so leaving through reject() does not
    // undo it.
    TriggerCommand(Label(*dialog)->Menu(), 32842);
    dialog->reject();
    EXPECT_EQ(dialog->windowTitle(), "Gravelynth");
    // Qt's own reject() would leave 0 as the result; this dialog ends with 2.
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(options.chartviewtype, 2) << "kept for the next time";
}

TEST_F(ChartsDlgTest, MainWindowOpensIt) {
    AddEntries();
    options.chartviewtype = 3;
    CMainDlg main(*store, options);
    // Answers at once without a window, so a due reminder cannot hold up the test.
    main.SetDueReminderShower([](int) { return 2; });
    QAction* charts = CMenuTable::FindCommand(&main, CMainDlg::kCharts);
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isEnabled());
    QString seenLabel;
    // Must be queued before OnCommand, which returns only after the dialog has ended. The timer
    // fires inside the dialog's own event loop, reads the label and closes it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CChartsDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seenLabel = Label(*dialog)->Value();
        dialog->reject();
    });
    main.OnCommand(CMainDlg::kCharts);
    // Stays empty if the timer met no charts dialog, so this also proves that the command opened
    // one, with the kept type 3.
    EXPECT_EQ(seenLabel, "Monthly Mileage");
    EXPECT_EQ(main.windowTitle(), "Gravelynth");
}

} // namespace
