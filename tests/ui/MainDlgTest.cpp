// CMainDlg driven by control and command numbers: labels and their menus, spans, the list
// or the no-data text, Copy, layout, options saved when minimised, due reminders at start.
#include "MainDlgFixture.h"

#include "calc/Statistics.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "ui/Clipboard.h"
#include "ui/DropDownLabel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using MainDlgTest = CMainDlgFixture;

// The car exists but has no entry. List and no-data text take turns, so each state is checked on
// both controls, and the name of the opened car has to reach the options.
TEST_F(MainDlgTest, EmptyCarShowsNoDataText) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Gravelynth");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "My Car");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), "All Categories");
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "All Entries");
    auto* noData = ControlOf<QLabel>(dialog.get(), CMainDlg::kNoDataText);
    ASSERT_NE(noData, nullptr);
    // The window is never shown here, so isVisible() would be false for each child; isHidden()
    // tells whether the control itself was switched off.
    EXPECT_FALSE(noData->isHidden());
    EXPECT_EQ(noData->text(), "No data. Please enter some items.");
    EXPECT_TRUE(List(*dialog)->isHidden());
    EXPECT_EQ(options.curcar, "My Car");
    EXPECT_TRUE(dialog->IsAllEntries());
}

TEST_F(MainDlgTest, FirstEntryOfANewCarReplacesTheNoDataText) {
    auto dialog = Open();
    ASSERT_TRUE(List(*dialog)->isHidden());
    // The entry goes straight into the store, behind the window's back; the window takes it in
    // only when the command below recomputes the span.
    Add(D(2024, 3, 5), 100000, 0, 2500, "Maintenance");
    // What "New" does after its dialog: categories, span to all entries, refresh.
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kAllEntries));
    EXPECT_FALSE(List(*dialog)->isHidden());
    EXPECT_TRUE(ControlOf<QLabel>(dialog.get(), CMainDlg::kNoDataText)->isHidden());
    EXPECT_EQ(dialog->SpanStart().DateKey(), 20240305u);
    EXPECT_EQ(dialog->SpanEnd().DateKey(), 20240305u);
    // Costs are stored in hundredths: 2500 shows as $ 25.
    EXPECT_EQ(Value(*dialog, "Total Cost"), "$ 25");
    EXPECT_EQ(Value(*dialog, "Date Range"), "<absent>") << "start equals end";
}

// The figures hang together: the last refuel at 11,100 plus a driving range of 599 gives the next
// refuel at 11,699.
TEST_F(MainDlgTest, WorkedExampleRows) {
    AddWorkedExample();
    auto dialog = Open();
    ASSERT_FALSE(List(*dialog)->isHidden());
    EXPECT_TRUE(ControlOf<QLabel>(dialog.get(), CMainDlg::kNoDataText)->isHidden());
    EXPECT_EQ(Value(*dialog, "Cur Consumption"), "7.50 l/100km");
    EXPECT_EQ(Value(*dialog, "Avg Consumption"), "7.73 l/100km");
    EXPECT_EQ(Value(*dialog, "Total mileage"), "1,100 km");
    EXPECT_EQ(Value(*dialog, "Driving Range"), "599 km");
    EXPECT_EQ(Value(*dialog, "Last Refuel Odometer"), "11,100");
    EXPECT_EQ(Value(*dialog, "Est Next Refuel"), "11,699");
    EXPECT_EQ(Value(*dialog, "Date Range"), "1/10/2024 - 3/10/2024");

    // Every row the statistics give for the span, in their order.
    CStatistics statistics(store.get());
    // The dates are the first and last of the example and the empty category stands for all, which
    // is what a new window shows.
    const auto expected = statistics.SummaryRows(D(2024, 1, 10), D(2024, 3, 10), QString());
    const auto rows = Rows(*dialog);
    // Equal sizes are asserted first, because the loop indexes both vectors with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].title);
        EXPECT_EQ(rows[i].second, expected[i].value);
    }
    const CMenuListCtrl* list = List(*dialog);
    EXPECT_TRUE(list->header()->isHidden());
    // The alignment also carries vertical bits, so only the horizontal part is compared.
    EXPECT_EQ(list->ItemAlignment(0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// The arguments are list width, value width and scroll bar width. Values keep their full width and
// names get the rest less 2 pixels: 480 - 2 - 120 = 358, or 342 with a bar of 16.
TEST_F(MainDlgTest, ColumnWidthRule) {
    EXPECT_EQ(CMainDlg::ColumnWidths(480, 120, 0), std::make_pair(358, 120));
    EXPECT_EQ(CMainDlg::ColumnWidths(480, 120, 16), std::make_pair(342, 120));
    // Here 100 - 2 - 16 - 120 is -38, and the name column stops at 0 instead of going negative.
    EXPECT_EQ(CMainDlg::ColumnWidths(100, 120, 16), std::make_pair(0, 120));

    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    const CMenuListCtrl* list = List(*dialog);
    // The value column may be wider than its longest text but not narrower, or values would be
    // cut.
    EXPECT_GE(list->ColumnWidth(1), list->ContentWidth(1));
    EXPECT_EQ(list->ColumnWidth(0) + list->ColumnWidth(1), list->width() - 2);

    // A list too short for its rows leaves room for the scroll bar.
    dialog->resize(480, 160);
    QApplication::processEvents();
    // Without more rows than fit there is no scroll bar, and the width expected below would be
    // wrong.
    ASSERT_TRUE(list->HasMoreRowsThanPage());
    // The bar's width comes from the list's own style, since it differs between platforms.
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    EXPECT_EQ(list->ColumnWidth(0) + list->ColumnWidth(1), list->width() - 2 - bar);
}

// LayoutFor is plain arithmetic on the client size, so it is checked without a window. Two label
// rows of 22 leave the list 616 - 44 = 572. An odd width of 241 gives two halves of 120 with one
// pixel left over at the right, and a height of 30 gives a list of height 0, not -14.
TEST_F(MainDlgTest, LayoutRectangles) {
    const struct {
        QSize client;
        QRect car, category, span, list;
    } cases[] = {
        {{480, 616}, {0, 0, 480, 22}, {0, 22, 240, 22}, {240, 22, 240, 22}, {0, 44, 480, 572}},
        {{800, 577}, {0, 0, 800, 22}, {0, 22, 400, 22}, {400, 22, 400, 22}, {0, 44, 800, 533}},
        {{241, 100}, {0, 0, 241, 22}, {0, 22, 120, 22}, {120, 22, 120, 22}, {0, 44, 241, 56}},
        {{10, 30}, {0, 0, 10, 22}, {0, 22, 5, 22}, {5, 22, 5, 22}, {0, 44, 10, 0}},
    };
    for (const auto& c : cases) {
        const CMainDlg::Layout layout = CMainDlg::LayoutFor(c.client);
        EXPECT_EQ(layout.carLabel, c.car);
        EXPECT_EQ(layout.categoryLabel, c.category);
        EXPECT_EQ(layout.spanLabel, c.span);
        EXPECT_EQ(layout.summaryList, c.list);
    }

    // Wider than the column: the column in the middle; labels as tall as their font asks.
    const struct {
        QSize client;
        CMainDlg::Sizes sizes;
        QRect car, category, span, list;
    } bounded[] = {
        {{1280, 976},
         {22, 504},
         {388, 0, 504, 22},
         {388, 22, 252, 22},
         {640, 22, 252, 22},
         {388, 44, 504, 932}},
        {{504, 600}, {22, 504}, {0, 0, 504, 22}, {0, 22, 252, 22}, {252, 22, 252, 22}, {0, 44, 504, 556}},
        {{480, 600}, {30, 504}, {0, 0, 480, 30}, {0, 30, 240, 30}, {240, 30, 240, 30}, {0, 60, 480, 540}},
    };
    // Sizes holds the label height, then the greatest width. At 1280 the column starts at (1280 -
    // 504) / 2 = 388 and the span label at 388 + 252 = 640. At 504 and below nothing is left to
    // centre, so x is 0. Labels of 30 push the list down to 60 and leave it 540 of 600.
    for (const auto& c : bounded) {
        const CMainDlg::Layout layout = CMainDlg::LayoutFor(c.client, c.sizes);
        EXPECT_EQ(layout.carLabel, c.car) << c.client.width();
        EXPECT_EQ(layout.categoryLabel, c.category) << c.client.width();
        EXPECT_EQ(layout.spanLabel, c.span) << c.client.width();
        EXPECT_EQ(layout.summaryList, c.list) << c.client.width();
    }
    const CMainDlg::Sizes sizes =
        CMainDlg::SizesFor(QFontMetrics(CDropDownLabel::LabelFont()), QFontMetrics(QFont()));
    EXPECT_EQ(sizes.labelHeight, 22) << "the handheld's 16-pixel label font";
    EXPECT_GE(sizes.widest, CMainDlg::kStandardSize.width()) << "the standard window is never cut";
    // The limit is 72 average characters but at least 480: a font averaging 7 pixels gives the 504
    // used in the table above.
    EXPECT_EQ(sizes.widest, std::max(480, 72 * QFontMetrics(QFont()).averageCharWidth()));
}

// Past the greatest width the extra room goes to the margins, so a name and its value do not drift
// apart.
TEST_F(MainDlgTest, NamesAndValuesStayCloseInALargeWindow) {
    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    // The limit depends on the font, so it is worked out from the list's own metrics instead of a
    // fixed number.
    const CMainDlg::Sizes sizes =
        CMainDlg::SizesFor(QFontMetrics(CDropDownLabel::LabelFont()), List(*dialog)->fontMetrics());
    for (const QSize size : {QSize(1280, 1000), QSize(1920, 1200)}) {
        dialog->resize(size);
        // Pending resize and layout events have to be handled before the geometry is read.
        QApplication::processEvents();
        const CMenuListCtrl* list = List(*dialog);
        EXPECT_EQ(list->width(), sizes.widest) << size.width();
        EXPECT_EQ(list->x(), (size.width() - sizes.widest) / 2) << "in the middle";
        // Both sides use QRect::right(), so its habit of lying one pixel inside the edge cancels
        // out.
        EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->geometry().right(), list->geometry().right())
            << "the span label ends over the values";
        EXPECT_EQ(list->ColumnWidth(0) + list->ColumnWidth(1), list->width() - 2);
    }
}

TEST_F(MainDlgTest, EverySizeChangeLaysOutTheControls) {
    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    // The sizes go up and then down, so controls have to shrink with the window as well as grow.
    for (const QSize size : {QSize(480, 640), QSize(800, 600), QSize(300, 400)}) {
        dialog->resize(size);
        QApplication::processEvents();
        // The labels sit on a client widget below the menu bar, so their rectangles count from its
        // corner, not from the window's.
        const QWidget* client = Label(*dialog, CMainDlg::kCarLabel)->parentWidget();
        // The expected layout starts from the client's real size, because the height of the menu
        // bar depends on style and font.
        const CMainDlg::Layout layout = CMainDlg::LayoutFor(
            client->size(), CMainDlg::SizesFor(QFontMetrics(CDropDownLabel::LabelFont()), List(*dialog)->fontMetrics()));
        EXPECT_EQ(client->width(), size.width());
        // QRect::bottom() is y + height - 1, so a client that reaches the window's lower edge ends
        // at height - 1.
        EXPECT_EQ(client->geometry().bottom(), size.height() - 1)
            << "the client fills the window below the bar";
        EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->geometry(), layout.carLabel);
        EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->geometry(), layout.categoryLabel);
        EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->geometry(), layout.spanLabel);
        EXPECT_EQ(List(*dialog)->geometry(), layout.summaryList);
    }
}

TEST_F(MainDlgTest, CommandBarAndMenus) {
    Add(D(2024, 1, 10), 100000);
    EXPECT_TRUE(store->AddCar("Second"));
    auto dialog = Open();
    auto* bar = dialog->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().front()->text(), "&New");
    EXPECT_EQ(CMenuTable::CommandOf(bar->actions().front()), 32777);

    // Every dialog is built: every command is there and enabled.
    for (int command : {32777, 32857, 32773, 32782, 32784, 32798, 32807, 32809, 32832, 32834, 32848,
                        32856, 32860, 32864, 32866, 32868, 7000,  7001,  7100,  8000,  8001,  8002}) {
        // The assertion stops the test at a missing command, before the next line would use the
        // null pointer.
        ASSERT_NE(CMenuTable::FindCommand(dialog.get(), command), nullptr) << command;
        EXPECT_TRUE(CMenuTable::FindCommand(dialog.get(), command)->isEnabled()) << command;
    }

    // MenuTexts writes a separator as "-" and gives the texts without their key marks.
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kCategoryLabel)->Menu()),
              (QStringList{"All Categories", "-", "Fuel", "Maintenance", "-", "Edit Categories..."}));
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kCarLabel)->Menu()),
              (QStringList{"My Car", "Second", "-", "Edit Cars..."}));
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kSpanLabel)->Menu()),
              (QStringList{"All Entries", "This Quarter", "Last Quarter", "This Year", "Last Year"}));
    // The span label takes the right half, over the values, so it is the one not aligned to the
    // left.
    EXPECT_FALSE(Label(*dialog, CMainDlg::kSpanLabel)->IsLeftAligned());
    EXPECT_TRUE(Label(*dialog, CMainDlg::kCarLabel)->IsLeftAligned());
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Prompt(), "Select Car");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Prompt(), "Show Category");
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Prompt(), "Show Time Span");
}

// The "last" spans cover a whole past period, while the "this" spans stop at today. On 14 February
// 2024 the running quarter is the first, so the last one lies in the previous year: 1 October to
// 31 December 2023. On 1 January, This Quarter is a single day.
TEST_F(MainDlgTest, FixedSpansFromToday) {
    const struct {
        int command;
        CDate today, start, end;
    } cases[] = {
        {CMainDlg::kLastQuarter, D(2024, 2, 14), D(2023, 10, 1), D(2023, 12, 31)},
        {CMainDlg::kLastQuarter, D(2024, 5, 20), D(2024, 1, 1), D(2024, 3, 31)},
        {CMainDlg::kLastQuarter, D(2024, 8, 1), D(2024, 4, 1), D(2024, 6, 30)},
        {CMainDlg::kLastQuarter, D(2024, 12, 31), D(2024, 7, 1), D(2024, 9, 30)},
        {CMainDlg::kThisQuarter, D(2024, 5, 20), D(2024, 4, 1), D(2024, 5, 20)},
        {CMainDlg::kThisQuarter, D(2024, 1, 1), D(2024, 1, 1), D(2024, 1, 1)},
        {CMainDlg::kThisYear, D(2024, 5, 20), D(2024, 1, 1), D(2024, 5, 20)},
        {CMainDlg::kLastYear, D(2024, 5, 20), D(2023, 1, 1), D(2023, 12, 31)},
    };
    for (const auto& c : cases) {
        const auto [start, end] = CMainDlg::FixedSpan(c.command, c.today);
        // Commands and dates repeat in the table, so the message gives both to identify the case
        // that failed.
        EXPECT_EQ(start.DateKey(), c.start.DateKey()) << c.command << " " << c.today.DateKey();
        EXPECT_EQ(end.DateKey(), c.end.DateKey()) << c.command << " " << c.today.DateKey();
    }
}

// One window stays open while the day changes, which shows that the span is worked out from today
// at each command and not kept from when the window was built.
TEST_F(MainDlgTest, LastQuarterThroughTheMenuInFebruaryAndMay) {
    Add(D(2023, 11, 5), 100000, 0, 1000);
    Add(D(2024, 2, 3), 105000, 40000, 6000);
    auto dialog = Open();
    const struct {
        CDate today, start, end;
    } cases[] = {{D(2024, 2, 14), D(2023, 10, 1), D(2023, 12, 31)},
                 {D(2024, 5, 20), D(2024, 1, 1), D(2024, 3, 31)}};
    for (const auto& c : cases) {
        // The day has to be set before the command, which reads it to find the quarter.
        SetTodayOverride(c.today);
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kLastQuarter));
        EXPECT_EQ(dialog->SpanStart().DateKey(), c.start.DateKey());
        EXPECT_EQ(dialog->SpanEnd().DateKey(), c.end.DateKey());
        EXPECT_FALSE(dialog->IsAllEntries());
        EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "Last Quarter");
    }
    // In February only the November cost lies in the last quarter.
    SetTodayOverride(D(2024, 2, 14));
    // The loop ended in May, so the command has to run again for February's span. That ends on 31
    // December 2023: the 1000 of 5 November counts as $ 10 and the 6000 of 3 February stays out.
    TriggerCommand(dialog.get(), CMainDlg::kLastQuarter);
    EXPECT_EQ(Value(*dialog, "Total Cost"), "$ 10");
}

TEST_F(MainDlgTest, SpanCommandsSetLabelAndRecompute) {
    AddWorkedExample();
    auto dialog = Open();
    SetTodayOverride(D(2024, 6, 15));
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kThisYear));
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "This Year");
    EXPECT_EQ(dialog->SpanStart().DateKey(), 20240101u);
    // The span runs up to today, although the last entry is from 10 March.
    EXPECT_EQ(dialog->SpanEnd().DateKey(), 20240615u);
    // The row gives the bounds of the chosen span, not the dates of the entries found in it.
    EXPECT_EQ(Value(*dialog, "Date Range"), "1/1/2024 - 6/15/2024");

    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kLastYear));
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "Last Year");
    // A span without entries still leaves one row, so the row count tells it from a list of real
    // figures.
    EXPECT_EQ(Rows(*dialog).size(), 1u) << "nothing in 2023";

    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kAllEntries));
    EXPECT_TRUE(dialog->IsAllEntries());
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "All Entries");
    // All Entries takes its bounds from the first and last entry again, whatever span was chosen
    // before.
    EXPECT_EQ(dialog->SpanStart().DateKey(), 20240110u);
    EXPECT_EQ(dialog->SpanEnd().DateKey(), 20240310u);
}

TEST_F(MainDlgTest, CategoryChoiceKeepsAFixedSpanAndRecomputesAllEntries) {
    AddWorkedExample();
    auto dialog = Open();
    SetTodayOverride(D(2024, 6, 15));

    // While "This Year" is chosen, a new entry elsewhere does not move the span.
    TriggerCommand(dialog.get(), CMainDlg::kThisYear);
    // The entry is added to the store only; the category command that follows makes the window
    // read it.
    Add(D(2024, 4, 1), 112000, 0, 2500, "Maintenance");
    ASSERT_TRUE(TriggerCommand(dialog.get(), 7002)); // Maintenance
    EXPECT_EQ(options.curcat, "Maintenance");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), "Maintenance");
    // The bounds are those set by the command above: choosing a category recomputes the figures
    // but not a fixed span.
    EXPECT_EQ(dialog->SpanStart().DateKey(), 20240101u);
    EXPECT_EQ(dialog->SpanEnd().DateKey(), 20240615u);
    // Only the new 2500 falls under Maintenance, so the total shows the filter at work.
    EXPECT_EQ(Value(*dialog, "Total Cost"), "$ 25");

    // While "All Entries" is chosen, the span follows the entries again.
    TriggerCommand(dialog.get(), CMainDlg::kAllEntries);
    Add(D(2024, 5, 2), 113000, 0, 1000, "Maintenance");
    ASSERT_TRUE(TriggerCommand(dialog.get(), 7001)); // Fuel
    EXPECT_EQ(options.curcat, "Fuel");
    EXPECT_TRUE(dialog->IsAllEntries());
    // The span ignores the category: Fuel is chosen, yet the Maintenance entry of 2 May sets the
    // end.
    EXPECT_EQ(dialog->SpanEnd().DateKey(), 20240502u) << "last entry of any category";

    ASSERT_TRUE(TriggerCommand(dialog.get(), 7000));
    // All Categories is kept as an empty name, not as the text of the label.
    EXPECT_EQ(options.curcat, "");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), "All Categories");
}

// The stored category is looked up when the window is built. An unknown name is cleared, while one
// that differs only in case is found: "fUEL" shows as Fuel and keeps its spelling in the options.
TEST_F(MainDlgTest, RemovedCategoryFallsBackToAllCategories) {
    AddWorkedExample();
    const struct {
        QString curcat;
        QString label;
        QString after;
    } cases[] = {{"Gone", "All Categories", ""}, {"fUEL", "Fuel", "fUEL"}, {"", "All Categories", ""}};
    for (const auto& c : cases) {
        // The option has to be set before Open, and each case gets a new window, because this
        // lookup belongs to the start.
        options.curcat = c.curcat;
        auto dialog = Open();
        EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), c.label) << c.curcat.toStdString();
        EXPECT_EQ(options.curcat, c.after) << c.curcat.toStdString();
    }
}

TEST_F(MainDlgTest, SwitchingCars) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2024, 1, 10), 100000);
    Add(D(2024, 2, 10), 105000, 40000, 6000, "Fuel");
    // Polo has no entries, so switching to it has to swap the list for the no-data text.
    EXPECT_TRUE(store->AddCar("Polo"));
    auto dialog = Open("Golf");
    SetTodayOverride(D(2024, 6, 15));
    // A fixed span is chosen first; otherwise the return to All Entries after the switch could not
    // be seen.
    TriggerCommand(dialog.get(), CMainDlg::kThisYear);
    ASSERT_FALSE(List(*dialog)->isHidden());

    ASSERT_TRUE(TriggerCommand(dialog.get(), 8002));
    EXPECT_EQ(store->CurrentCarName(), "Polo");
    EXPECT_EQ(options.curcar, "Polo");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "Polo");
    EXPECT_TRUE(dialog->IsAllEntries());
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "All Entries");
    EXPECT_TRUE(List(*dialog)->isHidden());
    EXPECT_FALSE(ControlOf<QLabel>(dialog.get(), CMainDlg::kNoDataText)->isHidden());

    ASSERT_TRUE(TriggerCommand(dialog.get(), 8001));
    EXPECT_EQ(store->CurrentCarName(), "Golf");
    // Golf's entries count again at once, because the span was reset and is not left over from the
    // empty car.
    EXPECT_FALSE(List(*dialog)->isHidden());
}

TEST_F(MainDlgTest, CopyPutsTheTappedValueOnTheClipboard) {
    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    // A known text goes in first, so the test cannot pass on something already on the clipboard.
    CClipboard::SetText("before");
    TapAndHold(*dialog, 1);
    ASSERT_NE(OpenPopup(), nullptr);
    // Copy belongs to the menu of the held row, so it is triggered on the open popup and not on
    // the window.
    ASSERT_TRUE(TriggerCommand(OpenPopup(), CMainDlg::kCopy));
    EXPECT_EQ(CClipboard::Text(), "7.73 l/100km");
}

TEST_F(MainDlgTest, CopyOfTheNoDataRowIsEmpty) {
    Add(D(2024, 1, 10), 100000);
    auto dialog = Open();
    dialog->show();
    // A single entry gives no figures yet: the list is shown, but with one row that has a title
    // and no value.
    ASSERT_EQ(Rows(*dialog).size(), 1u);
    EXPECT_EQ(Rows(*dialog)[0].first, "No data");
    // The expected result is empty, so without this text a Copy that did nothing would pass as
    // well.
    CClipboard::SetText("before");
    TapAndHold(*dialog, 0);
    ASSERT_TRUE(TriggerCommand(OpenPopup(), CMainDlg::kCopy));
    EXPECT_EQ(CClipboard::Text(), "");
}

TEST_F(MainDlgTest, OptionsAreSavedWhenMinimised) {
    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    // The field is changed directly, and the check below shows that this alone writes nothing to
    // the settings.
    options.curcat = "Fuel";
    EXPECT_EQ(ReadSettingString("Options", "curcat", "unset"), "unset");
    dialog->setWindowState(Qt::WindowMinimized);
    // The save hangs on the window's state change, which has to be delivered before the settings
    // are read.
    QApplication::processEvents();
    EXPECT_EQ(ReadSettingString("Options", "curcat", "unset"), "Fuel");
    EXPECT_EQ(ReadSettingString("Options", "curcar", "unset"), "My Car");
}

TEST_F(MainDlgTest, DueRemindersOfAllCarsAreShownOnceTheWindowIsUp) {
    SetTodayOverride(D(2024, 6, 15));
    EXPECT_TRUE(store->OpenCar("Golf"));
    AddDueReminder(*store);
    EXPECT_TRUE(store->AddCar("Polo"));

    // The car with the due reminder is not the one shown, so the check has to go through the other
    // cars too.
    auto dialog = Open("Polo");
    std::vector<std::pair<QString, QString>> shown;
    // The shower notes which car the store has open at the moment of the call: Golf, though the
    // window shows Polo.
    dialog->SetDueReminderShower([&](int position) {
        shown.emplace_back(store->CurrentCarName(), store->ReminderAt(position)->Title());
        return 2;
    });
    EXPECT_TRUE(shown.empty()) << "not before the window shows";
    dialog->show();
    // The check runs from the event loop after show(), so the test has to wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 5000));
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{{"Golf", "Oil change"}}));
    EXPECT_EQ(store->CurrentCarName(), "Polo") << "the current car is open again";
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "Polo");
}

TEST_F(MainDlgTest, AnEntryLoggedFromADueReminderAtStartIsInTheSummary) {
    // "Log Entry..." of the due dialog stores an entry dated today, after the last one the
    // window shows; the span then covers it, as after "New".
    SetTodayOverride(D(2024, 6, 15));
    AddWorkedExample();
    AddDueReminder(*store);
    auto dialog = Open();
    // The span ends at the example's last entry before the window is up, so a later end can only
    // come from the logged entry.
    ASSERT_EQ(dialog->SpanEnd(), D(2024, 3, 10));
    bool logged = false;
    dialog->SetDueReminderShower([&](int) {
        // The reminder stays due, so the shower may be called again; the flag keeps a second entry
        // out of the total.
        if (!logged) {
            Add(D(2024, 6, 15), 120000, 0, 5000, "Maintenance");
            logged = true;
        }
        return 2;
    });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged; }, 5000));
    // The flag turns true inside the shower, before the window has refreshed, so the remaining
    // events run before the span is read.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->IsAllEntries());
    EXPECT_EQ(dialog->SpanEnd(), D(2024, 6, 15));
    EXPECT_EQ(Value(*dialog, "Date Range"), "1/10/2024 - 6/15/2024");
    // The new 5000 adds $ 50 to the $ 130 of the example.
    EXPECT_EQ(Value(*dialog, "Total Cost"), "$ 180");
}

TEST_F(MainDlgTest, AboutOpensModally) {
    auto dialog = Open();
    dialog->show();
    QString seen;
    // The timer is set before the command, because the command does not return while the About box
    // is open. It fires inside the box's own event loop and closes it there.
    QTimer::singleShot(0, [&] {
        QWidget* about = QApplication::activeModalWidget();
        // With no modal window the title stays empty, and the comparison at the end fails instead
        // of the test crashing.
        if (about) {
            seen = about->windowTitle();
            about->close();
        }
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kAbout));
    EXPECT_EQ(seen, "About Gravelyne");
}

TEST_F(MainDlgTest, ADueReminderShowsTheReminderDueDialog) {
    SetTodayOverride(D(2024, 6, 15));
    EXPECT_TRUE(store->OpenCar("Golf"));
    AddDueReminder(*store);

    EXPECT_TRUE(store->OpenCar("Golf"));
    CMainDlg dialog(*store, options);
    QStringList texts;
    // It is not known when the dialog comes up after show(), so a repeating timer looks for it
    // every 5 ms.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast gives null for no window and for other dialogs alike, so only a reminder dialog
        // is read and answered.
        if (auto* due = qobject_cast<CReminderDueDlg*>(QApplication::activeModalWidget())) {
            texts << ControlOf<QPlainTextEdit>(due, CReminderDueDlg::kDueText)->toPlainText();
            ControlOf<QPushButton>(due, CReminderDueDlg::kRemindAgain)->click();
        }
    });
    closer.start(5);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 5000));
    // The list holds one text, so the dialog came up once; the due date and the title stand on
    // separate lines.
    EXPECT_EQ(texts, QStringList{"6/1/2024\nOil change"});
    EXPECT_EQ(store->ReminderCount(), 1) << "\"Remind Again\" leaves it for the next check";
}
