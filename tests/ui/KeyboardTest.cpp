// The program without a mouse: the desktop's shortcuts reach their commands in the main window
// and the log list, Tab walks each window's controls in reading order, and the drop-down
// labels open their menus from the keyboard.
#include "UiTestSupport.h"
#include "WhenModal.h"

#include "charts/dialogs/ChartsDlg.h"
#include "core/Options.h"
#include "items/RecurringCost.h"
#include "items/dialogs/RecurringCostDlg.h"
#include "items/dialogs/RecurringCostsDlg.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDlg.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/AboutDlg.h"
#include "ui/CarsDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/Clipboard.h"
#include "ui/CurrenciesDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/InputDlg.h"
#include "ui/LogListDlg.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"
#include "ui/SettingsDlg.h"

#include <QTest>
#include <functional>

namespace {

// The class of the next modal dialog another window opens, which is then cancelled.
class OpenedDialog {
public:
    // The key press that opens a dialog does not return until that dialog closes, so the dialog
    // has to be dealt with from inside its own event loop. A timer does this: it looks for the
    // active modal dialog, passes over the opener and dialogs not yet visible, notes the class
    // name and rejects the dialog, which lets the key press return. className stays empty when
    // nothing opened, and holds the last name if several dialogs came up.
    explicit OpenedDialog(const QWidget* opener) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, opener] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == opener || !dialog->isVisible())
                return;
            className = dialog->metaObject()->className();
            dialog->reject();
        });
        m_timer.start(5);
    }
    QString className;

private:
    // As a member the timer dies with the object, and its connection with it, so the captured this
    // is not used afterwards.
    QTimer m_timer;
};

class KeyboardTest : public StoreFixture {
protected:
    COptions options;

    // Odometer values are in tenths, fuel in thousandths and cost in hundredths: the last entry
    // stands at 11100.0 with 45 units of fuel for 70.00.
    void AddEntries() {
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        Add(D(2024, 3, 10), 111000, 45000, 7000);
    }
    // Shortcuts are delivered to the active window, so tests call this before they send one. A
    // failed ASSERT leaves this helper but not the calling test, which goes on and fails at its
    // own checks.
    static void ShowActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Controls in the order Tab visits them from the first, once round.
    static std::vector<QWidget*> TabChain(QWidget& window) {
        // Sends real Tab presses and follows the focus, so the window must be active and the
        // starting control focused beforehand. Without a focused control the result is empty.
        std::vector<QWidget*> chain;
        QWidget* first = QApplication::focusWidget();
        if (!first)
            return chain;
        QWidget* current = first;
        // The walk ends when the focus is back at the start, is lost or leaves the window. The
        // limit of 100 stops a walk that circles among later controls without coming back to the
        // first.
        do {
            chain.push_back(current);
            QTest::keyClick(current, Qt::Key_Tab);
            current = QApplication::focusWidget();
        } while (current && current != first && chain.size() < 100 && window.isAncestorOf(current));
        return chain;
    }
};

} // namespace

TEST_F(KeyboardTest, MainWindowShortcutsOpenTheirDialogs) {
    ASSERT_TRUE(store->OpenCar(QString()));
    AddEntries();
    // The names are compared with what the dialog's meta-object reports, so they must match the
    // C++ class names exactly.
    const struct {
        QKeyCombination key;
        const char* dialog;
    } cases[] = {
        {Qt::CTRL | Qt::Key_N, "CInputDlg"},
        {QKeyCombination(Qt::Key_F1), "CAboutDlg"},
        {Qt::CTRL | Qt::Key_L, "CLogListDlg"},
        {Qt::CTRL | Qt::Key_G, "CChartsDlg"},
    };
    CMainDlg dialog(*store, options);
    // Set before the window is shown: the function answers 2 at once and opens nothing, so no
    // reminder window can take the focus or wait for input.
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    for (const auto& c : cases) {
        ShowActive(dialog); // the dialog closed before may have left no window active
        // A new watcher for each key, so a name left by the previous dialog cannot make a dead
        // shortcut pass.
        OpenedDialog opened(&dialog);
        QTest::keyClick(&dialog, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(opened.className, c.dialog) << QKeySequence(c.key).toString().toStdString();
    }
    // The keys show beside their menu items.
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, CMainDlg::kLog)->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, CMainDlg::kAbout)->shortcut(), QKeySequence("F1"));
}

TEST_F(KeyboardTest, MainWindowCopiesTheSelectedValueAndQuits) {
    ASSERT_TRUE(store->OpenCar(QString()));
    AddEntries();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    auto* list = ControlOf<CMenuListCtrl>(&dialog, CMainDlg::kSummaryList);
    // A known text on the clipboard tells "nothing copied" apart from "an empty text copied",
    // which a cleared clipboard could not.
    CClipboard::SetText("before");
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CClipboard::Text(), "before") << "no row selected, nothing copied";
    // With row 1 selected the copy is the text of its column 1, the value without its title.
    list->SetSelectedRow(1);
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CClipboard::Text(), list->ItemText(1, 1));

    QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), CPlainDialog::kCancel);
}

TEST_F(KeyboardTest, LogListKeysActOnTheSelectedRow) {
    ASSERT_TRUE(store->OpenCar(QString()));
    AddEntries();
    CLogListDlg dialog(*store, options);
    int inputs = 0;
    // Takes the place of the modal input dialog: New calls this function, which counts the call
    // and answers Cancel, so the three entries stay as they are. The cast makes the lambda return
    // int rather than the enumerator's type.
    dialog.SetInputOpener([&inputs](CeOid) {
        ++inputs;
        return int(CPlainDialog::kCancel);
    });
    ShowActive(dialog);
    auto* list = ControlOf<CMenuListCtrl>(&dialog, CLogListDlg::kEntryList);

    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(inputs, 1) << "Ctrl+N is New";

    list->SetSelectedRow(0);
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(CClipboard::HasEntry());
    QTest::keyClick(&dialog, Qt::Key_V, Qt::ControlModifier);
    // Three entries plus the pasted copy of row 0.
    EXPECT_EQ(list->ItemCount(), 4);
    {
        // Has to exist before the Delete key is sent, because the message box holds up that call
        // until it is answered. It is gone again before Ctrl+X below, so a cut that asked a
        // question would leave the test waiting.
        MessageBoxCloser ok(QMessageBox::Ok);
        list->SetSelectedRow(3);
        QTest::keyClick(&dialog, Qt::Key_Delete);
        EXPECT_EQ(ok.texts, QStringList{"The currently selected record will be removed."});
    }
    EXPECT_EQ(list->ItemCount(), 3);
    ShowActive(dialog); // after the message box
    list->SetSelectedRow(2);
    QTest::keyClick(&dialog, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_TRUE(CClipboard::HasEntry());
}

TEST_F(KeyboardTest, TabWalksTheMainWindowAndALabelOpensItsMenu) {
    ASSERT_TRUE(store->OpenCar(QString()));
    AddEntries();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    // Fixes where the walk begins; the expected list is this label first, then the controls in the
    // order Tab reaches them.
    ControlOf<QWidget>(&dialog, CMainDlg::kCarLabel)->setFocus();
    std::vector<QString> names;
    for (QWidget* w : TabChain(dialog))
        names.push_back(w->objectName());
    // The object names are the control numbers written as text. The fourth Tab brings the focus
    // back to 7999, which ends the walk and leaves four names.
    EXPECT_EQ(names, (std::vector<QString>{"7999", "6999", "8499", "1000"}));

    auto* span = ControlOf<CDropDownLabel>(&dialog, CMainDlg::kSpanLabel);
    span->setFocus();
    QTest::keyClick(span, Qt::Key_Space);
    QMenu* menu = OpenPopup();
    ASSERT_EQ(menu, span->Menu());
    // While its menu is open the label displays its prompt; the chosen value shows up in Value()
    // after the menu has closed.
    EXPECT_EQ(span->DisplayedText(), "Show Time Span");
    ASSERT_NE(menu->activeAction(), nullptr) << "the keyboard goes on in the menu";
    EXPECT_EQ(menu->activeAction()->text(), "&All Entries") << "from the current choice";
    // The highlight starts on "All Entries", the current choice, so a single Down reaches "This
    // Quarter" and Return takes it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // Lets events posted while the menu closed run before the label and the window are read.
    QApplication::processEvents();
    EXPECT_EQ(span->Value(), "This Quarter");
    EXPECT_FALSE(dialog.IsAllEntries());
}

namespace {

// The controls Tab stops at, in the order of the window's focus chain.
std::vector<QWidget*> FocusChain(QWidget& window) {
    // Reads the chain from Qt without sending keys, so unlike TabChain it needs neither an active
    // window nor a focused control. The window must be shown, though, since hidden controls are
    // passed over.
    std::vector<QWidget*> chain;
    // Qt links the focus chain into a ring, so the loop ends on coming back to the window. Labels
    // and other widgets without the Tab policy are in the ring too and have to be filtered out, as
    // have disabled controls.
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.push_back(w);
    return chain;
}

QString Describe(QWidget& window, QWidget* w) {
    const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    return QStringLiteral("%1 \"%2\" at (%3,%4)")
        .arg(w->metaObject()->className(), w->objectName())
        .arg(r.x())
        .arg(r.y());
}

// Where the next control is neither below the last one nor to its right on the same line.
QStringList OutOfReadingOrder(QWidget& window) {
    // Compares neighbours in the focus chain and answers one line of text for each pair that goes
    // backwards; an empty list means the order is right. Positions are mapped to the window first,
    // because controls in different containers have different coordinate origins.
    const std::vector<QWidget*> chain = FocusChain(window);
    QStringList wrong;
    for (size_t i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapTo(&window, QPoint(0, 0)), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(&window, QPoint(0, 0)), chain[i]->size());
        // Below means the top edge lies at or under the middle of the last control. After a
        // control at y 0 with height 22, whose centre is at y 10, one starting at y 12 counts as
        // the next line and may lie anywhere across the window.
        const bool below = b.top() >= a.center().y();
        // Same line means that the two overlap in height, so controls set a few pixels apart still
        // share a line. After a control at (100,0) with height 22, one at (200,4) is in order and
        // one at (20,4) is not.
        const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
        if (!below && !(sameLine && b.left() >= a.left()))
            wrong << Describe(window, chain[i - 1]) + " -> " + Describe(window, chain[i]);
    }
    return wrong;
}

} // namespace

// The input dialog is left out: Tab goes from number to number first, the way a refuel is
// typed (KeyboardTest.RefuelTypedFromCtrlNToEnter, InputDlgTest.TabGoesRowByRow...).
TEST_F(KeyboardTest, TabFollowsTheReadingOrderInEveryDialog) {
    ASSERT_TRUE(store->OpenCar(QString()));
    AddEntries();
    // The factories below capture these by reference, and some dialogs are built on them, so they
    // are declared first and outlive each dialog.
    CRecurringCost cost;
    CReminder reminder;
    // Gives the reminders window a row to show; the store has none otherwise.
    ASSERT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
    // Factories instead of ready windows: a dialog is built when its turn comes and destroyed
    // before the next one is made.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } dialogs[] = {
        {"main", [&] { return std::make_unique<CMainDlg>(*store, options); }},
        {"log list", [&] { return std::make_unique<CLogListDlg>(*store, options); }},
        {"charts", [&] { return std::make_unique<CChartsDlg>(*store, options); }},
        {"settings", [&] { return std::make_unique<CSettingsDlg>(*store, options); }},
        {"cars", [&] { return std::make_unique<CCarsDlg>(*store, options); }},
        {"categories", [&] { return std::make_unique<CCategoriesDlg>(*store); }},
        {"currencies", [&] { return std::make_unique<CCurrenciesDlg>(nullptr, *store, options); }},
        {"recurring costs", [&] { return std::make_unique<CRecurringCostsDlg>(nullptr, *store); }},
        {"recurring cost", [&] { return std::make_unique<CRecurringCostDlg>(nullptr, *store, cost); }},
        {"reminders", [&] { return std::make_unique<CRemindersDlg>(nullptr, *store); }},
        {"reminder", [&] { return std::make_unique<CReminderDlg>(nullptr, *store, reminder); }},
        {"reminder due", [&] { return std::make_unique<CReminderDueDlg>(reminder, *store, options); }},
        {"about", [&] { return std::make_unique<CAboutDlg>(nullptr); }},
    };
    for (const auto& d : dialogs) {
        std::unique_ptr<QWidget> dialog = d.make();
        // The main window alone needs this, and it needs it before show().
        if (auto* main = qobject_cast<CMainDlg*>(dialog.get()))
            main->SetDueReminderShower([](int) { return 2; });
        dialog->show();
        // Lets the pending show and layout events run, so that the positions compared below are
        // the final ones.
        QApplication::processEvents();
        // An empty chain has no pairs to compare and would pass the order check without testing
        // anything.
        EXPECT_FALSE(FocusChain(*dialog).empty()) << d.name << ": nothing to reach by Tab";
        const QStringList wrong = OutOfReadingOrder(*dialog);
        EXPECT_TRUE(wrong.isEmpty()) << d.name << ":\n  " << wrong.join("\n  ").toStdString();
        dialog->hide();
    }
}

namespace {

// Sends keys as a keyboard would: each to the control that has the focus in the window.
// "\t" is Tab, "\n" Enter.
void TypeKeys(QWidget& window, const char* keys) {
    // The focus is asked for again at each key, because a Tab or the control itself may have moved
    // it since the last one. If no control has the focus, the window gets the key.
    for (const char* k = keys; *k; ++k) {
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        if (*k == '\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else if (*k == '\n')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, *k);
    }
}

} // namespace

TEST_F(KeyboardTest, RefuelTypedFromCtrlNToEnter) {
    // The new entry is dated by today's date, so it is fixed here; the date looked for below
    // depends on it.
    SetTodayOverride(D(2024, 3, 10));
    ASSERT_TRUE(store->OpenCar(QString()));
    Add(D(2024, 2, 1), 104000, 40000, 6000);
    Add(D(2024, 3, 1), 108000, 45000, 7000);
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    bool typed = false;
    // Registered before Ctrl+N is pressed, because that key press does not return until the input
    // dialog has closed.
    WhenModal<CInputDlg>([&typed](CInputDlg& input) {
        QApplication::setActiveWindow(&input);
        typed = true;
        // Odometer, Tab over the distance to the cost, Tab to the fuel, Enter.
        TypeKeys(input, "10850\t\t65.40\t42.5\n");
        if (input.isVisible())
            input.reject(); // so a failure does not hang the test
    });
    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    // Without this a dialog that failed to open would show up as wrong numbers read from the entry
    // of March 1.
    ASSERT_TRUE(typed);
    CLogEntry e;
    ASSERT_TRUE(store->LastEntryUpTo(D(2024, 3, 10), e));
    EXPECT_EQ(e.Date(), D(2024, 3, 10));
    // The typed text comes back in stored units: 10850 becomes 108500 tenths, 65.40 becomes 6540
    // hundredths and 42.5 becomes 42500 thousandths.
    EXPECT_EQ(e.Odometer(), 108500u);
    EXPECT_EQ(e.Cost(), 6540u);
    EXPECT_EQ(e.Fuel(), 42500u);
}

TEST_F(KeyboardTest, FirstEntryTypedWithADecimal) {
    SetTodayOverride(D(2024, 3, 10));
    ASSERT_TRUE(store->OpenCar(QString()));
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    bool firstEntry = false;
    WhenModal<CInputDlg>([&firstEntry](CInputDlg& input) {
        QApplication::setActiveWindow(&input);
        // The store has a car but no entries, which puts the input dialog into its first-entry
        // mode. It is read here because the dialog exists only while this function runs.
        firstEntry = input.IsFirstEntryMode();
        // No Tab is needed: the digits land in the odometer field, which has the focus when the
        // dialog opens, and Enter stores the entry.
        TypeKeys(input, "8400.5\n");
        if (input.isVisible())
            input.reject();
    });
    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(firstEntry);
    CLogEntry e;
    ASSERT_TRUE(store->LastEntryUpTo(D(2024, 3, 10), e));
    // 8400.5 in tenths; a parser that stopped at the decimal point would give 84000.
    EXPECT_EQ(e.Odometer(), 84005u);
}
