// CStripedListCtrl and CMenuListCtrl: stripe colours, stripes below the last row, the
// report-list operations the dialogs use, one-click activation and tap-and-hold.
#include "UiTestSupport.h"

#include "ui/MenuListCtrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

TEST(StripedListCtrl, ColourPairsFollowTheHighlight) {
    // The first two highlights have stripe pairs of their own. The last row differs from the first
    // by one step of blue (190 instead of 191) and gets the pair of the third, so the match is
    // exact and near misses share one general pair.
    const struct {
        QColor highlight;
        QColor even;
        QColor odd;
    } cases[] = {
        {QColor(178, 180, 191), QColor(243, 243, 245), QColor(227, 227, 232)},
        {QColor(147, 160, 112), QColor(244, 253, 244), QColor(223, 247, 223)},
        {QColor(48, 140, 198), QColor(243, 249, 253), QColor(208, 232, 251)},
        {QColor(178, 180, 190), QColor(243, 249, 253), QColor(208, 232, 251)},
    };
    for (const auto& c : cases) {
        const auto [even, odd] = CStripedListCtrl::StripeColors(c.highlight);
        EXPECT_EQ(even, c.even) << c.highlight.name().toStdString();
        EXPECT_EQ(odd, c.odd) << c.highlight.name().toStdString();
    }
}

namespace {

// Tests work on a list of 300 by 400 pixels in a shown window, with two columns without headings.
// Rows are added by Fill; a test that skips it looks at an empty list.
class ListTest : public ::testing::Test {
protected:
    QWidget window;
    CMenuListCtrl* list = nullptr;

    void SetUp() override {
        window.resize(300, 400);
        // The window is the parent and deletes the list, so the pointer needs no cleanup.
        list = new CMenuListCtrl(&window);
        list->setObjectName("1000");
        list->setGeometry(0, 0, 300, 400);
        list->InsertColumn(0, QString(), Qt::AlignLeft);
        list->InsertColumn(1, QString(), Qt::AlignRight);
        window.show();
    }
    // A failed ASSERT can leave a menu open; closing it here keeps OpenPopup in the next test from
    // finding it.
    void TearDown() override { ClosePopups(); }

    // Texts and data are derived from the row number, so a row can be recognised after others have
    // moved: row 2 holds "Title 2", "Value 2" and 102.
    void Fill(int rows) {
        for (int i = 0; i < rows; ++i) {
            const int row = list->InsertItem(i, QString("Title %1").arg(i));
            list->SetItemText(row, 1, QString("Value %1").arg(i));
            list->SetItemData(row, 100 + i);
        }
    }
    int RowHeight() { return list->RowRect(0).height(); }
    QPoint RowCentre(int row) { return list->RowRect(row).center(); }
    // The colour at the right edge of the viewport, where no text is drawn.
    QColor StripeAt(const QImage& image, int y) {
        // A grabbed image is in device pixels while widget positions are not. In a viewport 300
        // wide at a ratio of 2, the point (298, y) is read at (596, 2y).
        return image.pixelColor(QPoint(list->viewport()->width() - 2, y) * image.devicePixelRatio());
    }
};

} // namespace

TEST_F(ListTest, StripesContinueBelowTheLastRow) {
    Fill(5);
    const QImage image = list->viewport()->grab().toImage();
    const int h = RowHeight();
    ASSERT_GT(h, 0);
    // Rows 0 to 4 exist; 5 to 8 are bare background that has to carry on the same alternation.
    // Sampling at half the row height keeps clear of the row edges.
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(StripeAt(image, row * h + h / 2), row % 2 == 0 ? list->EvenColor() : list->OddColor())
            << "row " << row;
}

TEST_F(ListTest, EmptyListShowsOnlyTheEvenColour) {
    const QImage image = list->viewport()->grab().toImage();
    // Steps of 7 pixels are narrower than a text row, so a stripe in the empty area would be hit.
    for (int y = 1; y < 300; y += 7)
        EXPECT_EQ(StripeAt(image, y), list->EvenColor()) << y;
}

TEST_F(ListTest, ColoursFollowTheCurrentHighlight) {
    Fill(2);
    QPalette p = list->palette();
    p.setColor(QPalette::Highlight, QColor(147, 160, 112));
    // The list already exists and has rows, so this checks that the stripe colours follow a later
    // palette change and are not fixed at construction.
    list->setPalette(p);
    const QImage image = list->viewport()->grab().toImage();
    const int h = RowHeight();
    EXPECT_EQ(StripeAt(image, h / 2), QColor(244, 253, 244));
    EXPECT_EQ(StripeAt(image, h + h / 2), QColor(223, 247, 223));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(ListTest, ReportListOperations) {
    Fill(3);
    EXPECT_EQ(list->ItemCount(), 3);
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_TRUE(list->header()->isHidden()) << "no headings, no header";
    EXPECT_EQ(list->ItemText(1, 1), "Value 1");
    EXPECT_EQ(list->ItemData(2), 102u);
    EXPECT_EQ(list->ItemAlignment(0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(list->InsertItem(0, "First"), 0);
    EXPECT_EQ(list->ItemText(1, 0), "Title 0");
    // Four rows at this point, so the out-of-range position 99 becomes row 4. The return value is
    // the row really used, which Fill relies on when it sets the other column.
    EXPECT_EQ(list->InsertItem(99, "Last"), 4) << "past the end appends";
    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_FALSE(list->DeleteItem(10));
    EXPECT_EQ(list->SelectedRow(), -1);
    list->SetSelectedRow(2);
    EXPECT_EQ(list->SelectedRow(), 2);
    list->SetSelectedRow(-1);
    EXPECT_EQ(list->SelectedRow(), -1);
    // The last pixel line of the list lies well below its four remaining rows, so no row is hit.
    EXPECT_EQ(list->RowAt(QPoint(5, 399)), -1);
    EXPECT_EQ(list->RowAt(RowCentre(1)), 1);
    EXPECT_FALSE(list->HasMoreRowsThanPage());
    list->DeleteAllItems();
    EXPECT_EQ(list->ItemCount(), 0);

    list->DeleteAllColumns();
    list->InsertColumn(0, "Date");
    list->InsertColumn(1, "Mileage", Qt::AlignRight);
    // Inserting at 1 moves "Mileage" to column 2. Columns that have headings also bring the header
    // into view, which stayed hidden for the fixture's empty ones.
    list->InsertColumn(1, "Cost", Qt::AlignRight);
    EXPECT_FALSE(list->header()->isHidden());
    EXPECT_EQ(list->ColumnHeading(1), "Cost");
    EXPECT_EQ(list->ColumnHeading(2), "Mileage");
    EXPECT_GT(list->ContentWidth(2), 0);
}

TEST_F(ListTest, OneClickActivation) {
    Fill(3);
    QSignalSpy activated(list, &CStripedListCtrl::RowActivated);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(activated.count(), 0) << "a click only selects unless one-click is on";
    list->SetOneClickActivation(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(2));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    // Return activates the current row, here row 2 after the click, and brings the count from one
    // to two.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 2);
}

TEST_F(ListTest, RightClickOnARowSelectsItAndShowsTheMenu) {
    Fill(4);
    list->SetMenuId(CMenuTable::kSummaryRowMenu);
    QSignalSpy commands(list, &CMenuListCtrl::Command);
    QSignalSpy aboutToShow(list, &CMenuListCtrl::MenuAboutToShow);
    EXPECT_EQ(list->TappedRow(), -1) << "no gesture yet";

    const QPoint at = RowCentre(2);
    // QTest's mouse clicks do not create a context menu event, so it is built by hand, with the
    // point given both in viewport and in global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(list->TappedRow(), 2);
    EXPECT_EQ(list->SelectedRow(), 2);
    QMenu* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(aboutToShow.count(), 1);
    EXPECT_EQ(MenuTexts(menu), QStringList{"Copy"});
    EXPECT_EQ(menu->geometry().topLeft(), list->viewport()->mapToGlobal(at));
    // The menu is open without blocking the test, so its item can be triggered directly; the list
    // passes the choice on as a Command signal with the command number.
    CMenuTable::FindCommand(menu, 32816)->trigger();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 32816);
}

TEST_F(ListTest, GestureBelowTheLastRowShowsNoMenu) {
    Fill(2);
    list->SetMenuId(CMenuTable::kSummaryRowMenu);
    list->SetSelectedRow(0);
    // Two rows end far above y 300, so this point is on the empty part of the list. Row 0 stays
    // selected to show that the gesture goes by the point and not by the selection.
    const QPoint below(20, 300);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_TRUE(event.isAccepted()) << "the list shows no menu of its own either";
    EXPECT_EQ(list->TappedRow(), -1);
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(ListTest, PressAndHoldActsAsTapAndHoldWithoutActivating) {
    Fill(3);
    list->SetMenuId(CMenuTable::kSummaryRowMenu);
    list->SetOneClickActivation(true);
    QSignalSpy activated(list, &CStripedListCtrl::RowActivated);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    // The button stays down while the wait runs the event loop, which gives the list time to take
    // the press for a hold. Five seconds is just the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr; }, 5000));
    EXPECT_EQ(list->TappedRow(), 1);
    ClosePopups();
    // The release comes after the menu is closed, so it reaches the list. One-click is on, and a
    // release that ended a plain click would activate row 1; after a hold it must not.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(activated.count(), 0);
}
