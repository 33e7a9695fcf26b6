// CBigInputDlg: the keypad layout in portrait and landscape, the separator key's jumps
// through the date, backspace, OK walking the fields, the refused date, and a real keyboard.
#include "UiTestSupport.h"

#include "calc/Date.h"
#include "common/ScopedLocale.h"
#include "ui/BigInputDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the dialog through its real controls: the fixture opens it with known values, then tests
// click keypad buttons or send key events and read back the text line, the selection and the
// stored values. Leaving a field by OK, Enter or the list turns its text into a stored value, and
// the next field's text is then formatted from its own. Values are whole numbers in the smallest
// unit shown, so most checks pair a text with its scaled integer. Tests without the fixture call
// the static helpers for jumps, digit limits and geometry directly, with no window. Fixture tests
// must call Open before any other helper, since the dialog does not exist until then.
class BigInputDlgTest : public ::testing::Test {
protected:
    std::unique_ptr<CBigInputDlg> dialog;

    // Mileage counts tenths, fuel thousandths and cost hundredths, so the defaults appear as
    // 12,000.0, 0.000 and 49.90. The values go in before the window is shown, and the window is
    // activated and its events handled before returning, because the focus checks depend on an
    // active window.
    void Open(CDate date = D(2024, 12, 15), uint32_t mileage = 120000, uint32_t fuel = 0,
              uint32_t cost = 4990) {
        dialog = std::make_unique<CBigInputDlg>();
        dialog->SetDate(date);
        dialog->SetMileage(mileage);
        dialog->SetFuel(fuel);
        dialog->SetCost(cost);
        dialog->resize(240, 320);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
    }
    QLineEdit* Text() const { return ControlOf<QLineEdit>(dialog.get(), CBigInputDlg::kText); }
    QComboBox* List() const { return ControlOf<QComboBox>(dialog.get(), CBigInputDlg::kFieldList); }
    void Key(int number) {
        QTest::mouseClick(ControlOf<QAbstractButton>(dialog.get(), number), Qt::LeftButton);
    }
    // Digit keys have consecutive control numbers, so digit 7 is kFirstKey + 7.
    void Digit(int digit) { Key(CBigInputDlg::kFirstKey + digit); }
    void Ok() { Key(CPlainDialog::kOk); }
    QString Selected() const { return Text()->selectedText(); }
};

} // namespace

TEST_F(BigInputDlgTest, OpensOnTheDateWithItsFirstPartSelected) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Big Input");
    EXPECT_EQ(List()->currentText(), "Date:");
    EXPECT_EQ(Text()->text(), "12/15/2024");
    EXPECT_EQ(Selected(), "12");
    EXPECT_TRUE(Text()->hasFocus());
    EXPECT_EQ(ControlOf<QPushButton>(dialog.get(), CBigInputDlg::kSeparatorKey)->text(), "/");
    QStringList items;
    for (int i = 0; i < List()->count(); ++i)
        items << List()->itemText(i);
    EXPECT_EQ(items, QStringList({"Date:", "Mileage:", "Fuel:", "Price:"}));
}

TEST_F(BigInputDlgTest, SeparatorKeyJumpsThroughTheDate) {
    Open();
    // The 2 replaces the selected "12" and the 0 follows it, giving "20/15/2024". An impossible
    // month is accepted here, as the text is only read as a date when the field is left.
    Digit(2);
    Digit(0);
    Key(CBigInputDlg::kSeparatorKey);
    EXPECT_EQ(Text()->text(), "20/15/2024");
    EXPECT_EQ(Selected(), "15");
    Key(CBigInputDlg::kSeparatorKey);
    EXPECT_EQ(Selected(), "2024");
    // After the second separator the key types one more.
    Text()->deselect();
    // With the cursor behind the year no separator lies ahead, so the key has nothing to jump to
    // and types its own character.
    Text()->end(false);
    Key(CBigInputDlg::kSeparatorKey);
    EXPECT_EQ(Text()->text(), "20/15/2024/");
    // Clicking keypad buttons must leave OK as the default button and the focus in the text line,
    // otherwise Enter and further typing would go astray.
    EXPECT_TRUE(ControlOf<QPushButton>(dialog.get(), CPlainDialog::kOk)->isDefault());
    EXPECT_TRUE(Text()->hasFocus());
}

TEST_F(BigInputDlgTest, SeparatorAfterAShortenedFirstPartSelectsTheSecond) {
    Open();
    // The text is now one character shorter, so the jump has to be found from the separators in
    // the current text and not from fixed positions.
    Digit(5);
    Key(CBigInputDlg::kSeparatorKey);
    EXPECT_EQ(Text()->text(), "5/15/2024");
    EXPECT_EQ(Selected(), "15");
}

// The jump looks for the next separator at or after the given end and selects the part behind it:
// from 2 in "12/15/2024" the separator at 2 gives start 3, length 2. A text with fewer than two
// separators asks for an insert even when one lies ahead, as "12/15" from 1 shows. Empty parts are
// valid targets, so "//" gives length 0.
TEST(BigInputJump, Table) {
    const struct {
        const char* text;
        int end;
        bool insert;
        int start, length;
    } cases[] = {
        {"12/15/2024", 0, false, 3, 2}, {"12/15/2024", 2, false, 3, 2}, {"12/15/2024", 3, false, 6, 4},
        {"12/15/2024", 5, false, 6, 4}, {"12/15/2024", 6, true, 0, 0},  {"1215", 2, true, 0, 0},
        {"12/15", 1, true, 0, 0},       {"//", 0, false, 1, 0},
    };
    for (const auto& c : cases) {
        const auto jump = CBigInputDlg::SeparatorJump(c.text, c.end, "/");
        EXPECT_EQ(jump.insert, c.insert) << c.text << " " << c.end;
        if (!c.insert) {
            EXPECT_EQ(jump.start, c.start) << c.text << " " << c.end;
            EXPECT_EQ(jump.length, c.length) << c.text << " " << c.end;
        }
    }
    // Separators longer than one character, as some locales write dates.
    const auto jump = CBigInputDlg::SeparatorJump("15. 12. 2024", 1, ". ");
    EXPECT_FALSE(jump.insert);
    EXPECT_EQ(jump.start, 4);
    EXPECT_EQ(jump.length, 2);
}

// The separator is whatever stands between the parts, including a trailing space as in "d. M.
// yyyy". A format with nothing between them falls back to "/".
TEST(BigInputJump, DateSeparatorOfAFormat) {
    const std::pair<const char*, const char*> cases[] = {
        {"M/d/yyyy", "/"}, {"dd.MM.yyyy", "."}, {"yyyy-MM-dd", "-"}, {"d. M. yyyy", ". "}, {"ddMMyyyy", "/"}};
    for (const auto& [format, separator] : cases)
        EXPECT_EQ(CBigInputDlg::DateSeparatorOf(format), separator) << format;
}

TEST_F(BigInputDlgTest, OkWalksTheFieldsAndReadsWhatWasTyped) {
    Open(D(2024, 12, 15), 120000, 0, 4990);
    Ok();
    EXPECT_EQ(List()->currentText(), "Mileage:");
    EXPECT_EQ(Text()->text(), "12,000.0");
    EXPECT_EQ(Selected(), "12,000.0") << "the first key replaces it";
    EXPECT_EQ(ControlOf<QPushButton>(dialog.get(), CBigInputDlg::kSeparatorKey)->text(), ".");
    Text()->setText("12,345.6");
    Ok();
    EXPECT_EQ(dialog->Mileage(), 123456u);
    EXPECT_EQ(List()->currentText(), "Fuel:");
    EXPECT_EQ(Text()->text(), "0.000");
    // The 4 replaces the selected "0.000". In a number field the separator key types the decimal
    // separator, so the text becomes "40.5" and is read as 40500 thousandths.
    for (int digit : {4, 0})
        Digit(digit);
    Key(CBigInputDlg::kSeparatorKey);
    Digit(5);
    EXPECT_EQ(Text()->text(), "40.5");
    Ok();
    EXPECT_EQ(dialog->Fuel(), 40500u);
    EXPECT_EQ(List()->currentText(), "Price:");
    EXPECT_EQ(Text()->text(), "49.90");
    EXPECT_TRUE(dialog->isVisible());
    // Price is the last field, so this OK closes the dialog where the earlier ones moved on.
    Ok();
    EXPECT_EQ(dialog->result(), CPlainDialog::kOk);
    EXPECT_EQ(dialog->Cost(), 4990u);
    EXPECT_EQ(dialog->Date(), D(2024, 12, 15));
}

TEST_F(BigInputDlgTest, EnterOnTheKeyboardIsOk) {
    Open();
    // Only the selected month is replaced, so "12/15/2024" becomes "3/15/2024".
    QTest::keyClicks(Text(), "3");
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(dialog->Date(), D(2024, 3, 15));
    EXPECT_EQ(List()->currentText(), "Mileage:");
    QTest::keyClicks(Text(), "250.5");
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(dialog->Mileage(), 2505u);
}

TEST_F(BigInputDlgTest, CtrlEnterEndsWithWhatWasTyped) {
    Open();
    QTest::keyClick(Text(), Qt::Key_Return);
    QTest::keyClicks(Text(), "12345.6");
    // Control with Enter stores the current field and closes at once, skipping fuel and price.
    QTest::keyClick(Text(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog->result(), CPlainDialog::kOk);
    EXPECT_EQ(dialog->Mileage(), 123456u);
    EXPECT_EQ(dialog->Cost(), 4990u) << "the fields not reached keep their values";
}

TEST_F(BigInputDlgTest, NumbersGetNoMoreDigitsThanTheirRow) {
    Open();
    QTest::keyClick(Text(), Qt::Key_Return); // on to the mileage: 6 digits, 1 decimal
    QTest::keyClicks(Text(), "1234567.89");
    EXPECT_EQ(Text()->text(), "123456.8") << "the seventh digit and the second decimal are refused";
    EXPECT_EQ(Text()->toolTip(), "No more digits fit here");
    Text()->selectAll();
    Digit(0);
    // Six of the seven nines fit behind the zero. The result, 999999 with no decimal, is stored as
    // 9999990 tenths.
    for (int i = 0; i < 7; ++i)
        Digit(9);
    EXPECT_EQ(Text()->text(), "0999999") << "a leading zero takes no place; a keypad key is refused too";
    QTest::keyClick(Text(), Qt::Key_Return);
    // Fuel: 3 digits, 3 decimals.
    QTest::keyClicks(Text(), "45.1234");
    EXPECT_EQ(Text()->text(), "45.123");
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(dialog->Fuel(), 45123u);
    EXPECT_EQ(dialog->Mileage(), 9999990u);
}

TEST_F(BigInputDlgTest, PointIsADecimalSeparatorInEveryLocale) {
    // Set before Open so that the dialog builds its texts under this locale.
    ScopedLocale german("de_DE");
    Open();
    QTest::keyClick(Text(), Qt::Key_Return);
    // The typed point arrives as a comma, so the text stays readable in this locale and gives
    // 84005 tenths.
    QTest::keyClicks(Text(), "8400.5");
    EXPECT_EQ(Text()->text(), "8400,5");
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(dialog->Mileage(), 84005u);
}

// The limits are six whole digits and one decimal. Leading zeros, grouping commas and surrounding
// spaces take no place, while a second decimal separator or a letter does not fit. Empty text
// fits, so a field can be cleared.
TEST(BigInputDlgFits, RowFitTable) {
    const struct {
        const char* text;
        bool fits;
    } cases[] = {{"", true},          {"123456", true},     {"1234567", false}, {"0001234", true},
                 {"123,456.7", true}, {"123456.78", false}, {"12.3.4", false},  {"12a", false},
                 {".5", true},        {" 12 ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CBigInputDlg::FitsRow(c.text, 6, 1, ".", ","), c.fits) << c.text;
}

TEST(BigInputDlgLayout, ALargeWindowKeepsTheKeypadCompact) {
    // The panel is capped at 800 each way, centred across the window and kept at its top: (1280 -
    // 800) / 2 = 240. A window smaller than the cap is filled completely.
    const QRect panel = CBigInputDlg::PanelFor(QSize(1280, 1000), 800);
    EXPECT_EQ(panel, QRect(240, 0, 800, 800));
    EXPECT_EQ(CBigInputDlg::PanelFor(QSize(480, 640), 800), QRect(0, 0, 480, 640));
    // A taller top line moves the keys down and keeps them inside.
    const auto l = CBigInputDlg::LayoutFor(QSize(480, 640), 100, 34);
    EXPECT_EQ(l.text.height(), 34);
    EXPECT_GE(l.keys[7].top(), l.text.bottom() + 5);
    EXPECT_LE(l.ok.bottom(), 640);
}

TEST_F(BigInputDlgTest, UnreadableDateGoesOnWithTheOldOneButRefusesAListChange) {
    Open();
    Text()->setText("13/45/2024");
    List()->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // sends it by hand.
    emit List()->activated(2);
    EXPECT_EQ(dialog->CurrentField(), CBigInputDlg::kDateField);
    EXPECT_EQ(List()->currentText(), "Date:");
    EXPECT_EQ(Text()->text(), "13/45/2024") << "left for correcting";
    // OK behaves differently from the list: it drops the unreadable text, keeps the earlier date
    // and moves on.
    Ok();
    EXPECT_EQ(dialog->Date(), D(2024, 12, 15));
    EXPECT_EQ(List()->currentText(), "Mileage:");
}

TEST_F(BigInputDlgTest, ListChoosesAnyField) {
    Open();
    Digit(1);
    // Choosing from the list stores the field being left first, so "1/15/2024" is read before the
    // price appears.
    List()->setCurrentIndex(3);
    emit List()->activated(3);
    EXPECT_EQ(dialog->Date(), D(2024, 1, 15));
    EXPECT_EQ(Text()->text(), "49.90");
    // Number texts are never refused; text without digits reads as 0.
    Text()->setText("abc");
    List()->setCurrentIndex(1);
    emit List()->activated(1);
    EXPECT_EQ(dialog->Cost(), 0u);
    EXPECT_EQ(Text()->text(), "12,000.0");
}

TEST_F(BigInputDlgTest, Backspace) {
    Open();
    Ok();
    Key(CBigInputDlg::kBackspace); // the whole text is selected
    EXPECT_EQ(Text()->text(), "");
    Text()->setText("123");
    Key(CBigInputDlg::kBackspace);
    EXPECT_EQ(Text()->text(), "12");
    // With nothing before the cursor the key does nothing, and it adds no undo step either: the
    // single undo below goes straight back to "123".
    Text()->setCursorPosition(0);
    Key(CBigInputDlg::kBackspace);
    EXPECT_EQ(Text()->text(), "12");
    Text()->undo();
    EXPECT_EQ(Text()->text(), "123") << "undoable";
}

TEST_F(BigInputDlgTest, GermanSeparators) {
    ScopedLocale german("de_DE");
    Open();
    EXPECT_EQ(Text()->text(), "15.12.2024");
    EXPECT_EQ(Selected(), "15");
    Ok();
    EXPECT_EQ(ControlOf<QPushButton>(dialog.get(), CBigInputDlg::kSeparatorKey)->text(), ",");
    EXPECT_EQ(Text()->text(), "12.000,0");
}

TEST_F(BigInputDlgTest, CancelEnds) {
    Open();
    QTest::mouseClick(ControlOf<QPushButton>(dialog.get(), CPlainDialog::kCancel), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), CPlainDialog::kCancel);
}

TEST(BigInputLayout, Portrait) {
    // Gaps and margins are 5. The text line gets what the list and backspace leave: 211 - 5 - 90 =
    // 116. Key columns are 73 + 5 apart and rows 51 + 5, and the 0 key spans two columns, 2 * 73 +
    // 5 = 151.
    const auto l = CBigInputDlg::LayoutFor(QSize(240, 320), 80);
    EXPECT_EQ(l.fieldList, QRect(5, 5, 80, 24));
    EXPECT_EQ(l.backspace, QRect(211, 5, 24, 24));
    EXPECT_EQ(l.text, QRect(90, 5, 116, 24));
    // a = 73, r = 51.
    EXPECT_EQ(l.keys[7], QRect(5, 34, 73, 51));
    EXPECT_EQ(l.keys[8], QRect(83, 34, 73, 51));
    EXPECT_EQ(l.keys[9], QRect(161, 34, 73, 51));
    EXPECT_EQ(l.keys[4], QRect(5, 90, 73, 51));
    EXPECT_EQ(l.keys[3], QRect(161, 146, 73, 51));
    EXPECT_EQ(l.keys[0], QRect(5, 202, 151, 51));
    EXPECT_EQ(l.separator, QRect(161, 202, 73, 51));
    EXPECT_EQ(l.ok, QRect(5, 258, 112, 51));
    EXPECT_EQ(l.cancel, QRect(122, 258, 112, 51));
}

TEST(BigInputLayout, Landscape) {
    // OK and Cancel move to a fourth column at 200, which takes the remaining width, 320 - 5 - 200
    // = 115. That leaves four rows where portrait has five. OK spans the last two, 2 * 45 + 5 =
    // 95.
    const auto l = CBigInputDlg::LayoutFor(QSize(320, 240), 80);
    // a = 60, r = 45: rows at 34, 84, 134 and 184.
    EXPECT_EQ(l.keys[7], QRect(5, 34, 60, 45));
    EXPECT_EQ(l.keys[9], QRect(135, 34, 60, 45));
    EXPECT_EQ(l.keys[1], QRect(5, 134, 60, 45));
    EXPECT_EQ(l.keys[0], QRect(5, 184, 125, 45));
    EXPECT_EQ(l.separator, QRect(135, 184, 60, 45));
    EXPECT_EQ(l.cancel, QRect(200, 84, 115, 45));
    EXPECT_EQ(l.ok, QRect(200, 134, 115, 95));
    // A square counts as landscape.
    EXPECT_EQ(CBigInputDlg::LayoutFor(QSize(300, 300), 80).ok.height(), 2 * ((300 - 59) / 4) + 5);
}
