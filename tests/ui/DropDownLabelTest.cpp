// CDropDownLabel: geometry of text and arrow, painting, the pressed frame, the prompt while
// the menu is open, and where the menu appears.
#include "UiTestSupport.h"

#include "ui/DropDownLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Presses the mouse on a drop-down label and reads its painted pixels back. Its text and its arrow
// react differently: a press on the text draws a frame and waits for the release, a press on the
// arrow opens the menu at once. While the menu is open the prompt covers the value, and a chosen
// command is only signalled, so the owner has to set the new value. After a change of alignment or
// text, the tests paint before they ask where the arrow lies.
class DropDownLabelTest : public ::testing::Test {
protected:
    QWidget window;
    CDropDownLabel* label = nullptr;
    QMenu* menu = nullptr;

    void SetUp() override {
        window.setGeometry(100, 100, 480, 200);
        label = new CDropDownLabel(&window, QRect(0, 22, 240, 22), 8499);
        label->SetPrompt("Show Time Span");
        menu = CMenuTable::LoadPopup(CMenuTable::kTimeSpans, &window);
        label->SetMenu(menu);
        // Takes the text of the command from the attached menu, here "All Entries", so SetMenu has
        // to come first.
        label->SetValueFromMenu(32856);
        window.show();
        Paint();
    }
    // Some tests end with the menu still open; it must not be found by the next test's
    // OpenPopup().
    void TearDown() override { ClosePopups(); }

    QImage Paint() { return label->grab().toImage(); }
    int Width(const QString& text) {
        return QFontMetrics(CDropDownLabel::LabelFont()).horizontalAdvance(text);
    }
    // Ink and Face are read from the label's own palette, so the pixel checks hold under any
    // theme.
    QColor Ink() { return label->palette().color(QPalette::ButtonText); }
    QColor Face() { return label->palette().color(QPalette::Button); }
};

} // namespace

TEST_F(DropDownLabelTest, CreatedVisibleWithNumberAndPlace) {
    EXPECT_EQ(label->objectName(), "8499");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->geometry(), QRect(0, 22, 240, 22));
    EXPECT_EQ(label->Value(), "All Entries");
    EXPECT_EQ(label->DisplayedText(), "All Entries");
}

TEST_F(DropDownLabelTest, FontIsBoldAndSixteenPixelsHigh) {
    const QFont font = CDropDownLabel::LabelFont();
    EXPECT_TRUE(font.bold());
    // A range, because the real height depends on the fonts installed.
    EXPECT_LE(QFontMetrics(font).height(), 16);
    EXPECT_GE(QFontMetrics(font).height(), 13);
}

TEST_F(DropDownLabelTest, TextAndArrowPositions) {
    struct Case {
        bool left;
        QString value;
    };
    for (const Case& c : {Case{true, "All Entries"}, Case{false, "All Entries"}, Case{false, "Last Quarter"},
                          Case{true, ""}, Case{false, ""}}) {
        label->SetLeftAligned(c.left);
        label->SetValue(c.value);
        const QImage image = Paint();
        const int tw = Width(c.value);
        EXPECT_EQ(label->TextWidth(), tw);
        // Right-aligned, the content is pushed against the right edge. With a text 80 wide the
        // offset is 240 - 14 - 80 - 2 - 1 = 143, the arrow starts at 143 + 2 + 80 + 3 = 228, and
        // 228 + 11 = 239. An empty text gives an offset of 223.
        const int offset = c.left ? 0 : 240 - 14 - tw - 2 - 1;
        EXPECT_EQ(label->ContentOffset(), offset) << c.value.toStdString();
        EXPECT_EQ(label->TextArea(), QRect(offset, 0, 2 + tw, 22));
        const int x0 = offset + 2 + tw + 3;
        EXPECT_EQ(label->ArrowLeft(), x0);
        if (!c.left) {
            EXPECT_EQ(x0 + 14 - 3, 240 - 1) << "the arrow area ends one pixel before the right edge";
        }
        // Rows of 7, 5, 3 and 1 pixels below the vertical centre; nothing beside them.
        const qreal ratio = image.devicePixelRatio();
        auto pixel = [&](int x, int y) { return image.pixelColor(QPoint(x, y) * ratio); };
        // Row i runs from x0 + i to x0 + 6 - i: seven pixels at y = 11, down to the single pixel
        // x0 + 3 at y = 14. The pixels just outside both ends must be ground.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pixel(x0 + i, 11 + i), Ink()) << "row " << i;
            EXPECT_EQ(pixel(x0 + 6 - i, 11 + i), Ink()) << "row " << i;
            EXPECT_EQ(pixel(x0 + i - 1, 11 + i), Face()) << "row " << i;
            EXPECT_EQ(pixel(x0 + 7 - i, 11 + i), Face()) << "row " << i;
        }
        EXPECT_EQ(pixel(x0 + 3, 10), Face()) << "the centre row is the triangle's top";
        EXPECT_EQ(pixel(x0 + 3, 15), Face());
    }
}

TEST_F(DropDownLabelTest, TooWideATextGivesUpItsEndAndKeepsTheArrow) {
    // At the handheld's width the labels are 120 pixels wide, less than some prompts need.
    label->setGeometry(0, 22, 120, 22);
    const QString text = "Mileage Per Category";
    // If the font made this text fit, the test would prove nothing.
    ASSERT_GT(Width(text), 120);
    for (const bool left : {true, false}) {
        label->SetLeftAligned(left);
        label->SetValue(text);
        const QImage image = Paint();
        EXPECT_EQ(label->DisplayedText(), text) << "only the painting is shortened";
        EXPECT_GT(label->TextWidth(), 0);
        EXPECT_GE(label->ContentOffset(), 0) << "left: " << left;
        const int x0 = label->ArrowLeft();
        EXPECT_LE(x0 + 14 - 3, 120 - 1) << "left: " << left;
        const qreal ratio = image.devicePixelRatio();
        // Both ends of the arrow's widest row are painted, so the shortened text has not pushed it
        // out or cut it off.
        EXPECT_EQ(image.pixelColor(QPoint(x0, 11) * ratio), Ink()) << "left: " << left;
        EXPECT_EQ(image.pixelColor(QPoint(x0 + 6, 11) * ratio), Ink()) << "left: " << left;
    }
}

TEST_F(DropDownLabelTest, PressOnTextShowsFrameAndReleaseOpensMenu) {
    const QPoint onText(5, 11);
    QTest::mousePress(label, Qt::LeftButton, {}, onText);
    EXPECT_TRUE(label->IsPressed());
    EXPECT_EQ(OpenPopup(), nullptr) << "the menu waits for the release";
    const QImage image = Paint();
    // The frame's right column, with the text starting at the left. For a text 80 wide it is 96,
    // while the arrow covers 85 to 91, so the frame goes round text and arrow together.
    const int b = 14 + label->TextWidth() + 2;
    const qreal r = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(0, 0) * r), Ink());
    EXPECT_EQ(image.pixelColor(QPoint(b, 0) * r), Ink());
    EXPECT_EQ(image.pixelColor(QPoint(b, 21) * r), Ink());
    EXPECT_EQ(image.pixelColor(QPoint(b, 10) * r), Ink());
    EXPECT_EQ(image.pixelColor(QPoint(b + 1, 10) * r), Face());

    QTest::mouseRelease(label, Qt::LeftButton, {}, onText);
    EXPECT_FALSE(label->IsPressed());
    EXPECT_EQ(OpenPopup(), menu);
    EXPECT_TRUE(label->IsMenuOpen());
    EXPECT_EQ(label->DisplayedText(), "Show Time Span");
    menu->close();
    EXPECT_FALSE(label->IsMenuOpen());
    EXPECT_EQ(label->DisplayedText(), "All Entries");
}

TEST_F(DropDownLabelTest, ReleaseOffTheTextOnlyRemovesTheFrame) {
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 11));
    // y = 40 is below the label, which is 22 high.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_FALSE(label->IsPressed());
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(label->IsMenuOpen());
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(QPoint(0, 10) * image.devicePixelRatio()), Face()) << "frame gone";
}

TEST_F(DropDownLabelTest, PressOnArrowOpensAtOnceWithoutFrame) {
    // Three pixels in from its left end is the middle of the seven pixel arrow.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
    EXPECT_FALSE(label->IsPressed());
    EXPECT_EQ(OpenPopup(), menu);
    EXPECT_EQ(label->DisplayedText(), "Show Time Span");
}

TEST_F(DropDownLabelTest, ValueSetWhileOpenShowsAfterClosing) {
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
    // The value is stored while the prompt covers it; a new prompt shows at once.
    label->SetValue("This Year");
    EXPECT_EQ(label->DisplayedText(), "Show Time Span");
    label->SetPrompt("Pick");
    EXPECT_EQ(label->DisplayedText(), "Pick");
    menu->close();
    EXPECT_EQ(label->DisplayedText(), "This Year");
}

TEST_F(DropDownLabelTest, MenuCommandsGoToTheOwnerAndLeaveTheValue) {
    QSignalSpy commands(label, &CDropDownLabel::Command);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
    ASSERT_EQ(OpenPopup(), menu);
    // Triggers the action directly, without a click in the menu.
    CMenuTable::FindCommand(menu, 32866)->trigger();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 32866);
    EXPECT_EQ(label->Value(), "All Entries") << "the owner sets the value";
    label->SetValueFromMenu(32866);
    EXPECT_EQ(label->Value(), "This Year");
}

TEST_F(DropDownLabelTest, MenuPlacement) {
    // Left-aligned: the menu's left edge at the content offset, its top at the label's bottom.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
    ASSERT_EQ(OpenPopup(), menu);
    EXPECT_EQ(menu->geometry().topLeft(), label->mapToGlobal(QPoint(0, 22)));
    menu->close();

    // Right-aligned: the menu ends at the label's last pixel column.
    label->SetLeftAligned(false);
    // The arrow has moved with the alignment, so the label is painted before its new place is used
    // for the press.
    Paint();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
    ASSERT_EQ(OpenPopup(), menu);
    // Adds x and width because QRect::right() would give one less.
    EXPECT_EQ(menu->geometry().x() + menu->geometry().width(), label->mapToGlobal(QPoint(239, 0)).x());
    EXPECT_EQ(menu->geometry().y(), label->mapToGlobal(QPoint(0, 22)).y());
}

TEST_F(DropDownLabelTest, WithoutMenuTheTapChangesNothing) {
    // Gets neither menu nor prompt, so the checks below see what the constructor sets.
    CDropDownLabel bare(&window, QRect(0, 0, 240, 22), 7999);
    bare.grab();
    QTest::mousePress(&bare, Qt::LeftButton, {}, QPoint(200, 11));
    EXPECT_FALSE(bare.IsMenuOpen());
    EXPECT_EQ(bare.DisplayedText(), "Name") << "the initial value";
    EXPECT_EQ(bare.Prompt(), "Sort By");
}

TEST_F(DropDownLabelTest, AttachingAnotherMenuDestroysTheOldOne) {
    QPointer<QMenu> old = menu;
    label->SetMenu(CMenuTable::LoadPopup(CMenuTable::kChartTypes, &window));
    // Carries out a pending deleteLater(), which would otherwise wait for the event loop. The
    // fixture's menu pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // The number belongs to the chart types, so finding its text shows that the new menu is the
    // one in use.
    label->SetValueFromMenu(32840);
    EXPECT_EQ(label->Value(), "Fuel Consumption");
}
