// CDigitButton: taps, digit keys moving along the chain, the arrow keys, the default button,
// and reading and writing a row of digits.
#include "UiTestSupport.h"

#include "ui/DigitButton.h"
#include "ui/PlainDialog.h"

#include <QTest>

namespace {

class DigitButtonTest : public ::testing::Test {
protected:
    CPlainDialog dialog{0, nullptr};
    QPushButton* ok = nullptr;
    QList<CDigitButton*> row;

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            row << new CDigitButton(&dialog, 1002 + i);
            row.back()->setGeometry(10 + i * 20, 10, 20, 20);
        }
        CDigitButton::ChainInOrder(row);
        ok = new QPushButton("OK", &dialog);
        ok->setGeometry(10, 40, 60, 20);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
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

TEST_F(DigitButtonTest, TapRaisesTheDigitAndNineWrapsToZero) {
    row[1]->SetDigit(8);
    QTest::mouseClick(row[1], Qt::LeftButton);
    EXPECT_EQ(row[1]->Digit(), 9);
    QTest::mouseClick(row[1], Qt::LeftButton);
    EXPECT_EQ(row[1]->Digit(), 0);
    EXPECT_EQ(Digits(), "0000");
}

TEST_F(DigitButtonTest, TapTakesFocusAndDefaultSoEnterTapsAgain) {
    QTest::mouseClick(row[2], Qt::LeftButton);
    EXPECT_TRUE(row[2]->hasFocus());
    EXPECT_TRUE(row[2]->isDefault());
    EXPECT_FALSE(ok->isDefault());
    QTest::keyClick(row[2], Qt::Key_Return);
    EXPECT_EQ(row[2]->Digit(), 2);
    EXPECT_TRUE(dialog.isVisible()) << "Enter must not reach OK";
    // The digit stays the dialog's default while the focus is elsewhere.
    ok->setFocus();
    row[0]->setFocus();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(row[2]->Digit(), 3);
}

TEST_F(DigitButtonTest, DigitKeySetsAndMovesOnAlongTheChain) {
    row[0]->setFocus();
    for (const char* key : {"7", "3", "0", "5", "9"})
        QTest::keyClicks(QApplication::focusWidget(), key);
    // After the last button the chain starts again at the first.
    EXPECT_EQ(Digits(), "9305");
    EXPECT_TRUE(row[1]->hasFocus());
    EXPECT_TRUE(row[1]->isDefault());
}

TEST_F(DigitButtonTest, KeysPassOverHiddenAndDisabledButtons) {
    row[1]->hide();
    row[2]->setEnabled(false);
    row[0]->setFocus();
    QTest::keyClick(row[0], Qt::Key_4);
    EXPECT_TRUE(row[3]->hasFocus());
    QTest::keyClick(row[3], Qt::Key_6);
    EXPECT_TRUE(row[0]->hasFocus());
    EXPECT_EQ(Digits(), "4006");
}

TEST_F(DigitButtonTest, ButtonWithoutNextKeepsTheFocus) {
    row[3]->SetNextButton(nullptr);
    row[3]->setFocus();
    QTest::keyClick(row[3], Qt::Key_8);
    EXPECT_EQ(row[3]->Digit(), 8);
    EXPECT_TRUE(row[3]->hasFocus());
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

TEST_F(DigitButtonTest, CommandKeysAreNotDigits) {
    row[0]->setFocus();
    QTest::keyClick(row[0], Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(row[0]->Digit(), 0);
    EXPECT_TRUE(row[0]->hasFocus());
}

TEST_F(DigitButtonTest, SetterDecidesAndIsToldTapsKeysAndArrows) {
    std::vector<std::pair<int, int>> calls; // button number, digit
    for (CDigitButton* b : row)
        b->SetDigitSetter([&calls](CDigitButton& button, int digit) {
            calls.emplace_back(button.objectName().toInt(), digit);
            button.SetDigit(digit == 3 ? 7 : digit);
        });
    row[0]->SetArrowKeys(true);
    QTest::mouseClick(row[0], Qt::LeftButton);
    QTest::keyClick(row[0], Qt::Key_Up);
    QTest::keyClick(row[0], Qt::Key_2);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1002, 1}, {1002, 2}, {1002, 2}}));
    QTest::keyClick(row[1], Qt::Key_3);
    EXPECT_EQ(row[1]->Digit(), 7) << "the setter's choice is what shows";
}

TEST(DigitRow, WriteKeepsTheLowestDigitsAndReadGivesThemBack) {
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
    CDigitButton::WriteRow(row, 40);
    EXPECT_EQ(row[4]->text(), "4");
    EXPECT_EQ(row[5]->text(), "0");
    EXPECT_EQ(row[0]->text(), "0");
}
