// CDigitButton and CDigitRow: taps, Space, the arrow keys, Enter left to the dialog's OK,
// typing a whole number into a row, Tab stopping once per row, and reading and writing a row.
#include "UiTestSupport.h"

#include "ui/DigitButton.h"
#include "ui/DigitRow.h"
#include "ui/PlainDialog.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <QTest>

namespace {

// Drives a row of four digit buttons in a dialog with real clicks and keys. A tap raises the
// button's own digit, while typed digits are gathered by CDigitRow into one number, which comes
// out of its Typed signal and is written back over the whole row by the handler connected in
// SetUp. The line edit after the row and the default OK button are there to show where Tab and
// Enter go. Further tests build rows of other lengths without the dialog.
class DigitButtonTest : public ::testing::Test {
protected:
    CPlainDialog dialog{0, nullptr};
    QPushButton* ok = nullptr;
    QList<CDigitButton*> row;
    CDigitRow* digitRow = nullptr; // 4 digits, 1 of them a decimal
    QLineEdit* after = nullptr;    // the next control along Tab

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            row << new CDigitButton(&dialog, 1002 + i);
            row.back()->setGeometry(10 + i * 20, 10, 20, 20);
        }
        digitRow = new CDigitRow(&dialog, row, 1);
        // The owner shows what was typed.
        QObject::connect(digitRow, &CDigitRow::Typed, &dialog,
                         [this](uint32_t value) { CDigitButton::WriteRow(row, value); });
        after = new QLineEdit(&dialog);
        after->setGeometry(100, 10, 40, 20);
        ok = new QPushButton("OK", &dialog);
        ok->setGeometry(10, 40, 60, 20);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        // Focus and key tests need an active window; without one, hasFocus() stays false.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
    }
    QString Digits() const {
        QString s;
        for (const CDigitButton* b : row)
            s += b->text();
        return s;
    }
};

} // namespace

TEST_F(DigitButtonTest, CarriesItsNumberAndStartsAtZero) {
    EXPECT_EQ(ControlOf<CDigitButton>(&dialog, 1004), row[2]);
    EXPECT_EQ(Digits(), "0000");
}

// The wrap from 9 to 0 carries nothing: the digit to the left is still 0 afterwards.
TEST_F(DigitButtonTest, TapRaisesTheDigitAndNineWrapsToZero) {
    row[1]->SetDigit(8);
    QTest::mouseClick(row[1], Qt::LeftButton);
    EXPECT_EQ(row[1]->Digit(), 9);
    QTest::mouseClick(row[1], Qt::LeftButton);
    EXPECT_EQ(row[1]->Digit(), 0);
    EXPECT_EQ(Digits(), "0000");
}

TEST_F(DigitButtonTest, TapAndSpaceTakeTheFocusAndEnterReachesOk) {
    QTest::mouseClick(row[2], Qt::LeftButton);
    EXPECT_TRUE(row[2]->hasFocus());
    // Push buttons in a QDialog normally become the default when focused. A digit must not, or
    // Enter would tap it instead of reaching OK.
    EXPECT_FALSE(row[2]->isDefault());
    EXPECT_TRUE(ok->isDefault());
    QTest::keyClick(row[2], Qt::Key_Space);
    EXPECT_EQ(row[2]->Digit(), 2) << "Space taps the focused digit";
    QTest::keyClick(row[2], Qt::Key_Return);
    EXPECT_EQ(row[2]->Digit(), 2) << "Enter is no tap";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The row has one decimal, so 42 is the value 420 and shows as 0420. The point then opens the
// decimal and 5 makes it 425. Two Backspaces take away the 5 and the point, leaving 42 again.
TEST_F(DigitButtonTest, DigitsTypeTheWholeRowRightAligned) {
    row[0]->setFocus();
    QTest::keyClicks(row[0], "42");
    EXPECT_EQ(Digits(), "0420");
    EXPECT_TRUE(row[0]->hasFocus()) << "the focus stays; the row takes the number";
    QTest::keyClicks(row[0], ".5");
    EXPECT_EQ(Digits(), "0425");
    // Created after the accepted keys, so the count is that of the 7 alone.
    QSignalSpy refused(digitRow, &CDigitRow::Refused);
    QTest::keyClick(row[0], Qt::Key_7);
    EXPECT_EQ(refused.count(), 1) << "one decimal only: the key is refused";
    EXPECT_EQ(Digits(), "0425");
    QTest::keyClick(row[0], Qt::Key_Backspace);
    QTest::keyClick(row[0], Qt::Key_Backspace);
    EXPECT_EQ(Digits(), "0420");
    // A command key is no digit.
    QTest::keyClick(row[0], Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(Digits(), "0420");
}

// "12" shows as 0120. After the focus has left, "3" gives 0030, not 0123. The tap then ends that
// number too, although the focus stays within the row, and "9" replaces all four digits with 0090.
TEST_F(DigitButtonTest, LeavingTheRowEndsTheNumberAndATapToo) {
    QSignalSpy finished(digitRow, &CDigitRow::Finished);
    row[1]->setFocus();
    QTest::keyClicks(row[1], "12");
    after->setFocus();
    EXPECT_EQ(finished.count(), 1);
    row[1]->setFocus();
    QTest::keyClicks(row[1], "3");
    EXPECT_EQ(Digits(), "0030") << "typing again starts a new number";
    QTest::mouseClick(row[3], Qt::LeftButton);
    EXPECT_EQ(finished.count(), 2);
    QTest::keyClicks(row[3], "9");
    EXPECT_EQ(Digits(), "0090");
}

TEST_F(DigitButtonTest, LeftAndRightMoveWithinTheRowAndTabLeavesIt) {
    row[0]->setFocus();
    QTest::keyClick(row[0], Qt::Key_Left);
    EXPECT_TRUE(row[0]->hasFocus()) << "no wrap";
    QTest::keyClick(row[0], Qt::Key_Right);
    EXPECT_TRUE(row[1]->hasFocus());
    row[2]->hide();
    QTest::keyClick(row[1], Qt::Key_Right);
    EXPECT_TRUE(row[3]->hasFocus()) << "a hidden digit is passed over";
    // Tab stops once in the row, at the digit that had the focus last.
    QTest::keyClick(row[3], Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(row[3]->hasFocus());
    EXPECT_EQ(digitRow->TabStop(), row[3]);
    // Exactly one button may accept Tab; with a second one, Tab would stop twice in the row. The
    // arrow keys move this stop along with the focus.
    for (const CDigitButton* b : row)
        EXPECT_EQ(bool(b->focusPolicy() & Qt::TabFocus), b == row[3]) << b->objectName().toStdString();
}

TEST(DigitButtonRow, TabStopStartsAtTheUnitsDigit) {
    QWidget parent;
    QList<CDigitButton*> buttons;
    for (int i = 0; i < 7; ++i)
        buttons << new CDigitButton(&parent, 1002 + i);
    CDigitRow odometer(&parent, buttons, 1);
    // Seven digits with one decimal: index 6 is the decimal and 5 the units. No button has had the
    // focus yet, so this is the starting stop.
    EXPECT_EQ(odometer.TabStop(), buttons[5]);
}

TEST_F(DigitButtonTest, ArrowKeysStepOnlyWhenSwitchedOn) {
    row[1]->setFocus();
    QTest::keyClick(row[1], Qt::Key_Up);
    EXPECT_EQ(row[1]->Digit(), 0) << "off by default";

    row[1]->SetArrowKeys(true);
    row[1]->setFocus();
    struct Case {
        int start;
        Qt::Key key;
        int digit;
    } cases[] = {{0, Qt::Key_Up, 1}, {9, Qt::Key_Up, 0}, {0, Qt::Key_Down, 9}, {5, Qt::Key_Down, 4}};
    for (const Case& c : cases) {
        row[1]->SetDigit(c.start);
        QTest::keyClick(row[1], c.key);
        EXPECT_EQ(row[1]->Digit(), c.digit) << c.start;
        EXPECT_TRUE(row[1]->hasFocus());
    }
}

TEST_F(DigitButtonTest, SetterDecidesAndIsToldTapsAndArrows) {
    std::vector<std::pair<int, int>> calls; // button number, digit
    for (CDigitButton* b : row)
        b->SetDigitSetter([&calls](CDigitButton& button, int digit) {
            calls.emplace_back(button.objectName().toInt(), digit);
            button.SetDigit(digit == 3 ? 7 : digit);
        });
    row[0]->SetArrowKeys(true);
    QTest::mouseClick(row[0], Qt::LeftButton);
    QTest::keyClick(row[0], Qt::Key_Up);
    // The tap on 0 offers 1, and Up then offers 2.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1002, 1}, {1002, 2}}));
    QTest::keyClick(row[0], Qt::Key_Up);
    EXPECT_EQ(row[0]->Digit(), 7) << "the setter's choice is what shows";
}

// Six buttons hold the value modulo 1000000, so 1234567 shows as 234567 and 1000000 as 0. Higher
// digits are dropped without a sign.
TEST(DigitButtonRow, WriteKeepsTheLowestDigitsAndReadGivesThemBack) {
    QWidget parent;
    QList<CDigitButton*> row;
    for (int i = 0; i < 6; ++i)
        row << new CDigitButton(&parent, 1022 + i);
    struct Case {
        uint32_t value;
        uint32_t shown;
    } cases[] = {{0, 0},       {40000, 40000},    {999999, 999999},
                 {1000000, 0}, {1234567, 234567}, {4294967295u, 967295}};
    for (const Case& c : cases) {
        CDigitButton::WriteRow(row, c.value);
        EXPECT_EQ(CDigitButton::ReadRow(row), c.shown) << c.value;
    }
    // Unused places show 0 rather than a blank: 40 fills the row as 000040.
    CDigitButton::WriteRow(row, 40);
    EXPECT_EQ(row[4]->text(), "4");
    EXPECT_EQ(row[5]->text(), "0");
    EXPECT_EQ(row[0]->text(), "0");
}
