// The program without a mouse: the desktop's shortcuts reach their commands in the main window
// and the log list, Tab walks each window's controls in reading order, and the drop-down
// labels open their menus from the keyboard.
#include "UiTestSupport.h"

#include "core/Options.h"
#include "ui/Clipboard.h"
#include "ui/DropDownLabel.h"
#include "ui/LogListDlg.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"

#include <QTest>

namespace {

// The class of the next modal dialog another window opens, which is then cancelled.
class OpenedDialog {
public:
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
    QTimer m_timer;
};

class KeyboardTest : public StoreFixture {
protected:
    COptions options;

    void AddEntries() {
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        Add(D(2024, 3, 10), 111000, 45000, 7000);
    }
    static void ShowActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Controls in the order Tab visits them from the first, once round.
    static std::vector<QWidget*> TabChain(QWidget& window) {
        std::vector<QWidget*> chain;
        QWidget* first = QApplication::focusWidget();
        if (!first)
            return chain;
        QWidget* current = first;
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
    store->OpenCar(QString());
    AddEntries();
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
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    for (const auto& c : cases) {
        OpenedDialog opened(&dialog);
        QTest::keyClick(&dialog, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(opened.className, c.dialog) << QKeySequence(c.key).toString().toStdString();
    }
    // The keys show beside their menu items.
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, CMainDlg::kLog)->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, CMainDlg::kAbout)->shortcut(), QKeySequence("F1"));
}

TEST_F(KeyboardTest, MainWindowCopiesTheSelectedValueAndQuits) {
    store->OpenCar(QString());
    AddEntries();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    auto* list = ControlOf<CMenuListCtrl>(&dialog, CMainDlg::kSummaryList);
    CClipboard::SetText("before");
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CClipboard::Text(), "before") << "no row selected, nothing copied";
    list->SetSelectedRow(1);
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CClipboard::Text(), list->ItemText(1, 1));

    QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), CPlainDialog::kCancel);
}

TEST_F(KeyboardTest, LogListKeysActOnTheSelectedRow) {
    store->OpenCar(QString());
    AddEntries();
    CLogListDlg dialog(*store, options);
    int inputs = 0;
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
    EXPECT_EQ(list->ItemCount(), 4);
    {
        MessageBoxCloser ok(QMessageBox::Ok);
        list->SetSelectedRow(3);
        QTest::keyClick(&dialog, Qt::Key_Delete);
        EXPECT_EQ(ok.texts, QStringList{"The currently selected record will be removed."});
    }
    EXPECT_EQ(list->ItemCount(), 3);
    list->SetSelectedRow(2);
    QTest::keyClick(&dialog, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_TRUE(CClipboard::HasEntry());
}

TEST_F(KeyboardTest, TabWalksTheMainWindowAndALabelOpensItsMenu) {
    store->OpenCar(QString());
    AddEntries();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    ShowActive(dialog);
    ControlOf<QWidget>(&dialog, CMainDlg::kCarLabel)->setFocus();
    std::vector<QString> names;
    for (QWidget* w : TabChain(dialog))
        names.push_back(w->objectName());
    EXPECT_EQ(names, (std::vector<QString>{"7999", "6999", "8499", "1000"}));

    auto* span = ControlOf<CDropDownLabel>(&dialog, CMainDlg::kSpanLabel);
    span->setFocus();
    QTest::keyClick(span, Qt::Key_Space);
    QMenu* menu = OpenPopup();
    ASSERT_EQ(menu, span->Menu());
    EXPECT_EQ(span->DisplayedText(), "Show Time Span");
    ASSERT_NE(menu->activeAction(), nullptr) << "the keyboard goes on in the menu";
    EXPECT_EQ(menu->activeAction()->text(), "All Entries") << "from the current choice";
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(span->Value(), "This Quarter");
    EXPECT_FALSE(dialog.IsAllEntries());
}
