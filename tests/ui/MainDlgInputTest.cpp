// The main window's "New" and "Enter Credit...": the input dialog, the views refreshed on
// OK and left alone on Cancel, the due check of the current car after a new entry, and
// "Start with input".
#include "MainDlgFixture.h"
#include "WhenModal.h"

#include "core/Options.h"
#include "ui/DigitButton.h"
#include "ui/DropDownLabel.h"
#include "ui/InputDlg.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// Tests arm a reply with WithInput and only then trigger the command, because the command stays
// inside the modal input dialog until that reply has pressed OK or Cancel. Checks on the store,
// the options and the main window come after the command has returned.
class MainDlgInputTest : public StoreFixture {
protected:
    // One object serves the test and the dialogs: tests set fields before Open and read back what
    // the dialogs wrote, such as inputcat.
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        // New dates its entry with this pinned day, so spans can be compared with 15 June 2024
        // whenever the tests run.
        SetTodayOverride(D(2024, 6, 15));
        EXPECT_TRUE(store->OpenCar(QString()));
    }
    // Builds the window without showing it, so the due check at start does not run by itself. The
    // pointer is captured, so the vector has to outlive the dialog.
    std::unique_ptr<CMainDlg> Open(std::vector<int>* dueShown = nullptr) {
        auto dialog = std::make_unique<CMainDlg>(*store, options);
        dialog->SetDueReminderShower([dueShown](int position) {
            if (dueShown)
                dueShown->push_back(position);
            return 2;
        });
        return dialog;
    }
    // Runs f on the input dialog once it is up, then ends it with the button of that number.
    static void WithInput(std::function<void(CInputDlg&)> f, int button = CPlainDialog::kOk) {
        // The lambda runs after WithInput has returned, inside the modal loop, so it holds copies
        // of f and button rather than references.
        WhenModal<CInputDlg>([f, button](CInputDlg& input) {
            // Without an active window QApplication::focusWidget() is null and TypeCost has
            // nothing to send its keys to.
            QApplication::setActiveWindow(&input);
            f(input);
            QTest::mouseClick(ControlOf<QPushButton>(&input, button), Qt::LeftButton);
        });
    }
    // The digits fill the cost from its first place, in the smallest unit: "00002000" is read back
    // as a Cost() of 2000.
    static void TypeCost(CInputDlg& input, const char* digits) {
        ControlOf<CDigitButton>(&input, CInputDlg::kFirstCostDigit)->setFocus();
        // The focused widget is asked for again at each key, since the focus moves from digit to
        // digit during typing.
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
};

} // namespace

TEST_F(MainDlgInputTest, NewStoresAnEntryAndShowsTheListOverAllEntries) {
    auto dialog = Open();
    // The list has to start hidden, or finding it shown after New would prove nothing.
    ASSERT_TRUE(ControlOf(dialog.get(), CMainDlg::kSummaryList)->isHidden());
    WithInput([](CInputDlg& input) {
        EXPECT_TRUE(input.IsFirstEntryMode());
        ControlOf<CDigitButton>(&input, 1003)->click();
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kNew));
    EXPECT_TRUE(store->HasEntries());
    EXPECT_FALSE(ControlOf(dialog.get(), CMainDlg::kSummaryList)->isHidden());
    // The only entry is dated today, so the span over all entries starts and ends on the same day.
    EXPECT_EQ(dialog->SpanStart(), D(2024, 6, 15));
    EXPECT_EQ(dialog->SpanEnd(), D(2024, 6, 15));
}

TEST_F(MainDlgInputTest, NewCategoryReachesTheCategoryMenu) {
    Add(D(2024, 6, 1), 100000);
    auto dialog = Open();
    WithInput([](CInputDlg& input) {
        ControlOf<QComboBox>(&input, CInputDlg::kCategory)->setEditText("Tolls");
        TypeCost(input, "00000450");
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kNew));
    // The menu is fetched after the command, so the test sees the one the window holds once its
    // categories were refreshed.
    EXPECT_TRUE(MenuTexts(ControlOf<CDropDownLabel>(dialog.get(), CMainDlg::kCategoryLabel)->Menu())
                    .contains("Tolls"));
    EXPECT_EQ(options.inputcat, "Tolls");
}

TEST_F(MainDlgInputTest, CancelLeavesEverythingAsItWas) {
    Add(D(2024, 6, 1), 100000);
    auto dialog = Open();
    // New goes back to all entries after OK. With This Year chosen first, a refresh after Cancel
    // would show in IsAllEntries().
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kThisYear));
    WithInput([](CInputDlg& input) { TypeCost(input, "00000450"); }, CPlainDialog::kCancel);
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kNew));
    EXPECT_EQ(store->EntryCount(), 1u);
    EXPECT_FALSE(dialog->IsAllEntries());
}

TEST_F(MainDlgInputTest, EnterCreditOpensACreditEntry) {
    Add(D(2024, 6, 1), 100000);
    std::vector<int> due;
    // The reminder is due, so the empty list at the end shows that the check was not run, not that
    // it had nothing to find.
    AddDueReminder(*store);
    auto dialog = Open(&due);
    WithInput([](CInputDlg& input) {
        EXPECT_FALSE(ControlOf(&input, CInputDlg::kCreditSign)->isHidden());
        TypeCost(input, "00002000");
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kEnterCredit));
    CLogEntry e;
    // The stored entry of 1 June is older, so the last entry up to today is the credit just made.
    ASSERT_TRUE(store->LastEntryUpTo(D(2024, 6, 15), e));
    EXPECT_TRUE(e.IsCredit());
    // The amount stays positive; IsCredit() alone tells a credit from a cost.
    EXPECT_EQ(e.Cost(), 2000u);
    EXPECT_TRUE(due.empty()) << "only a new entry runs the due check";
}

TEST_F(MainDlgInputTest, NewRunsTheDueCheckOfTheCurrentCar) {
    Add(D(2024, 6, 1), 100000);
    AddDueReminder(*store);
    std::vector<int> due;
    auto dialog = Open(&due);
    WithInput([](CInputDlg&) {}, CPlainDialog::kCancel);
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kNew));
    EXPECT_TRUE(due.empty()) << "not after Cancel";
    WithInput([](CInputDlg& input) { TypeCost(input, "00000450"); });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kNew));
    // Position 0 is the car's only reminder, and one element means that it was shown once for the
    // two commands.
    EXPECT_EQ(due, std::vector<int>{0});
}

TEST_F(MainDlgInputTest, StartWithInputOpensTheInputDialog) {
    Add(D(2024, 6, 1), 100000);
    options.startwithinput = 1;
    auto dialog = Open();
    bool opened = false;
    // The reply is armed before show(), because the input dialog opens from the event loop soon
    // after, without a command from the test.
    WithInput([&opened](CInputDlg&) { opened = true; }, CPlainDialog::kCancel);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
}
