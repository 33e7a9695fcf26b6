// The platform layer: menu resources and commands, file dialog filters, the clipboard,
// message boxes, timers, end codes of modal dialogs, the top-bar title and the wait cursor.
#include "UiTestSupport.h"

#include "ui/Clipboard.h"
#include "ui/FileDialog.h"
#include "ui/MessagePrompt.h"
#include "ui/PlainDialog.h"
#include "ui/TopBar.h"
#include "ui/WaitCursor.h"
#include "ui/WindowTimer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Checks the wrappers around Qt that the dialogs build on, one small group of tests for each,
// without the application's main window. Anything modal is ended by a zero timer set before the
// blocking call, and the file dialog is replaced by a scripted chooser. The chooser, the
// environment, the clipboard and the override cursor belong to the whole process, so a test that
// sets a chooser or changes the environment puts it back at its end for the tests that follow.
TEST(MenuTable, MainMenuBarHoldsEveryCommandInOrder) {
    QWidget owner;
    QMenuBar bar(&owner);
    ASSERT_TRUE(CMenuTable::LoadMenuBar(CMenuTable::kMainMenuBar, &bar));
    // Puts a plain command in front of the three menus, which is why menu i is found at top[i + 1]
    // below.
    CMenuTable::InsertButtonFirst(&bar, 32777, "&New");
    const QList<QAction*> top = bar.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), "&New");
    EXPECT_EQ(CMenuTable::CommandOf(top[0]), 32777);
    struct Expected {
        const char* title;
        // Texts and commands go by the same positions: a separator is "-" in one list and 0 in the
        // other.
        QStringList texts;
        std::vector<int> commands;
    };
    const Expected expected[] = {
        {"File",
         {"Import...", "Export...", "Report...", "-", "Back Up All Data...", "Restore All Data..."},
         {32798, 32809, 32895, 0, 32890, 32891}},
        {"View",
         {"Log...", "Charts...", "-", "Recurring Costs...", "Reminders..."},
         {32782, 32784, 0, 32832, 32834}},
        {"Options",
         {"About...", "-", "Settings...", "Currencies...", "-", "Enter Credit..."},
         {32773, 0, 32807, 32848, 0, 32857}},
    };
    for (int i = 0; i < 3; ++i) {
        QMenu* menu = top[i + 1]->menu();
        // Stops here if the action has no menu, since the menu is used in the next lines.
        ASSERT_NE(menu, nullptr);
        // Plain takes the mnemonic mark out, so the expected titles are written without an
        // ampersand.
        EXPECT_EQ(CMnemonics::Plain(menu->title()), expected[i].title);
        EXPECT_EQ(MenuTexts(menu), expected[i].texts) << expected[i].title;
        std::vector<int> commands;
        for (QAction* a : menu->actions())
            commands.push_back(CMenuTable::CommandOf(a));
        EXPECT_EQ(commands, expected[i].commands) << expected[i].title;
    }
}

TEST(MenuTable, PopupsByNumber) {
    QWidget owner;
    QMenu* spans = CMenuTable::LoadPopup(CMenuTable::kTimeSpans, &owner);
    ASSERT_NE(spans, nullptr);
    EXPECT_EQ(MenuTexts(spans),
              (QStringList{"All Entries", "This Quarter", "Last Quarter", "This Year", "Last Year"}));
    EXPECT_EQ(CMenuTable::CommandText(spans, 32864), "Last Quarter");
    // A number that is not in this popup gives an empty text and no failure.
    EXPECT_EQ(CMenuTable::CommandText(spans, 32816), "");
    // Five items, so positions 0 to 4 are valid; 5 and -1 lie just outside and give an empty text.
    EXPECT_EQ(CMenuTable::TextAt(spans, 4), "Last Year");
    EXPECT_EQ(CMenuTable::TextAt(spans, 5), "");
    EXPECT_EQ(CMenuTable::TextAt(spans, -1), "");

    QMenu* rows = CMenuTable::LoadPopup(CMenuTable::kLogRowMenu, &owner);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(MenuTexts(rows), (QStringList{"Cut", "Copy", "Paste", "-", "Remove"}));
    QMenu* charts = CMenuTable::LoadPopup(CMenuTable::kChartTypes, &owner);
    ASSERT_NE(charts, nullptr);
    // The position in this popup doubles as the stored chart type, so moving an item would change
    // what a saved setting means.
    EXPECT_EQ(CMenuTable::TextAt(charts, 1), "Fuel Consumption") << "position = chartviewtype";

    // An unknown number gives null for a popup and false for a menu bar, so callers have to check
    // the result.
    EXPECT_EQ(CMenuTable::LoadPopup(999, &owner), nullptr);
    QMenuBar bar;
    EXPECT_FALSE(CMenuTable::LoadMenuBar(999, &bar));
}

TEST(MenuTable, RunTimeItemsKeepAmpersandsAndAreFoundByCommand) {
    QWidget dialog;
    auto* menu = new QMenu(&dialog);
    // Here the ampersand marks the key. AddNameCommand below takes its text literally and doubles
    // the ampersand, as Qt would otherwise read "& " as a key mark.
    CMenuTable::AddCommand(menu, 7000, "&All Categories");
    menu->addSeparator();
    CMenuTable::AddNameCommand(menu, 7001, "Oil & Tyres");
    EXPECT_EQ(menu->actions().at(2)->text(), "Oil && Tyres") << "shown as written";
    EXPECT_EQ(CMenuTable::CommandText(menu, 7001), "Oil & Tyres");
    // Adds a key mark to the name and leaves the doubled ampersand alone: "Oil && Tyres" becomes
    // "&Oil && Tyres". CommandText undoes both and returns "Oil & Tyres".
    CMenuTable::AssignNameMnemonics(menu);
    EXPECT_EQ(menu->actions().at(2)->text(), "&Oil && Tyres");
    EXPECT_EQ(CMenuTable::CommandText(menu, 7001), "Oil & Tyres") << "a name, without its key";
    EXPECT_EQ(CMenuTable::CommandOf(menu->actions().at(1)), 0) << "separator";
    // The search starts at the dialog and reaches the menu because the menu is its child.
    ASSERT_NE(CMenuTable::FindCommand(&dialog, 7001), nullptr);
    // The command number is kept in the action's data.
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, 7001)->data().toInt(), 7001);
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, 7002), nullptr);

    int received = 0;
    // Triggering the action must arrive as the menu's own signal, with the number still readable
    // from the action.
    QObject::connect(menu, &QMenu::triggered, [&](QAction* a) { received = CMenuTable::CommandOf(a); });
    CMenuTable::FindCommand(&dialog, 7001)->trigger();
    EXPECT_EQ(received, 7001);
}

TEST(FileDialog, FilterTextsBecomeQtFilters) {
    // The text holds pairs of name and pattern split by "|" and closed by "||". A name that
    // already shows its pattern is kept as it is, while "Text files" with "*.txt;*.text" becomes
    // "Text files (*.txt *.text)": the pattern is appended and semicolons turn into blanks. A text
    // without a full pair gives no filter.
    const struct {
        QString text;
        QStringList filters;
    } cases[] = {
        {"Comma Separated (*.csv)|*.csv|Gravelynth Palm (*.pdb)|*.pdb||",
         {"Comma Separated (*.csv)", "Gravelynth Palm (*.pdb)"}},
        {"Comma Separated (*.csv)|*.csv||", {"Comma Separated (*.csv)"}},
        {"Text files|*.txt;*.text||", {"Text files (*.txt *.text)"}},
        {"", {}},
        {"|", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileDialog::QtFilters(c.text), c.filters) << c.text.toStdString();
    EXPECT_EQ(CFileDialog::LogFileFilter(), "Comma Separated (*.csv)|*.csv|Gravelynth Palm (*.pdb)|*.pdb||");
}

TEST(FileDialog, ScriptedChooserSeesTheRequest) {
    TempStore settings; // a chosen file's folder is remembered in the settings
    CFileDialog::Request seen;
    // Takes the place of the real dialog. An empty answer stands for Cancel, so opening is
    // cancelled and saving gets a path.
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        seen = r;
        return r.save ? QString("/tmp/out.csv") : QString();
    });
    EXPECT_EQ(CFileDialog::OpenFileName(nullptr, "Comma Separated (*.csv)|*.csv||"), "");
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(CFileDialog::SaveFileName(nullptr, "Comma Separated (*.csv)|*.csv||", "csv", "My Car.csv"),
              "/tmp/out.csv");
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.defaultExtension, "csv");
    EXPECT_EQ(seen.proposedName, "My Car.csv");
    // The request carries the filters already in Qt's form, not the text that was passed in.
    EXPECT_EQ(seen.filters, QStringList{"Comma Separated (*.csv)"});
    // The chooser refers to a local variable of this test, so it must be removed before the test
    // returns.
    CFileDialog::SetChooser({});
}

TEST(FileDialog, ImportAndExportOpenWhereTheLastFileWas) {
    TempStore settings;
    QTemporaryDir first;
    QTemporaryDir second;
    QStringList folders;
    QString answer;
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        // Noted before the answer is given, so each entry is the folder the dialog would have
        // opened in, not the one chosen in it.
        folders << r.folder;
        return answer;
    });
    const QString filter = "Comma Separated (*.csv)|*.csv||";
    // Set before each call, because the chooser reads answer when it runs.
    answer = first.filePath("out.csv");
    CFileDialog::SaveFileName(nullptr, filter, "csv", "My Car.csv");
    answer = QString(); // cancelled: remembers nothing
    CFileDialog::OpenFileName(nullptr, filter);
    answer = second.filePath("in.csv");
    CFileDialog::OpenFileName(nullptr, filter);
    // A dialog given its own folder (restore, backup) opens there and leaves the last one be.
    CFileDialog::OpenFileName(nullptr, filter, first.path());
    CFileDialog::SaveFileName(nullptr, filter, "csv", "x.csv");
    CFileDialog::SetChooser({});
    // One folder per call. Nothing is remembered at first; the save in first is remembered, and
    // the cancelled open keeps it. The third call still opens in first and then chooses second.
    // The fourth is given first itself and leaves second remembered, as the fifth shows.
    EXPECT_EQ(folders, (QStringList{"", first.path(), first.path(), first.path(), second.path()}));
    EXPECT_EQ(CFileDialog::LastFolder(), second.path());

    // Gone since: the documents folder again.
    second.remove();
    EXPECT_EQ(CFileDialog::LastFolder(), "");
}

TEST(FileDialog, StartsInTheFolderGivenElseDocumentsElseHome) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Qt looks up the documents folder through a file in the configuration folder, so this too
    // must point into the temporary home; otherwise the user's own setting could decide the
    // result.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const QString documents = home.filePath("Documents");
    const QString backups = home.filePath("backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    // The cases without documents must come first: the folder is created at the first case that
    // wants it and stays for the rest.
    const struct {
        const char* what;
        QString folder;
        bool documentsThere;
        QString start;
    } cases[] = {
        {"a folder that is there", backups, false, backups},
        {"none, without documents", "", false, home.path()},
        {"one that is gone, without documents", home.filePath("gone"), false, home.path()},
        {"none", "", true, documents},
        {"one that is gone", home.filePath("gone"), true, documents},
    };
    for (const auto& c : cases) {
        if (c.documentsThere) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        EXPECT_EQ(CFileDialog::StartFolder(c.folder), c.start) << c.what;
    }
    qputenv("HOME", oldHome);
    // A null value means the variable was not set at all, which differs from set but empty; it is
    // then removed again instead of being set to nothing.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(Clipboard, TextAndPrivateEntryTravelWhole) {
    EXPECT_EQ(CClipboard::PrivateMimeType(), "application/x-PendraluxGravelynth");
    // The length is given because the bytes start with a zero: without it the text would end there
    // and the array would be empty. The 9 counts five escaped bytes and the four letters of
    // "rest".
    const QByteArray packed("\x00\x01\xfe\xff\x00rest", 9);
    CClipboard::SetTextAndEntry("1/2/2024\t10,500\t50.00", packed);
    EXPECT_EQ(CClipboard::Text(), "1/2/2024\t10,500\t50.00");
    // Text and entry are on the clipboard together; neither pushes the other out.
    ASSERT_TRUE(CClipboard::HasEntry());
    EXPECT_EQ(CClipboard::Entry(), packed);

    CClipboard::SetText("7.50 l/100km");
    EXPECT_EQ(CClipboard::Text(), "7.50 l/100km");
    EXPECT_FALSE(CClipboard::HasEntry()) << "setting text empties the clipboard first";
    EXPECT_TRUE(CClipboard::Entry().isEmpty());
}

namespace {
// Runs the prompt and, once its box is up, records what it shows and clicks a button.
struct BoxSeen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays empty if no box was seen, so the comparison with the expected buttons fails.
    QMessageBox::StandardButtons buttons;
    QString text;
    QString title;
};

CPrompt::Answer AskAndClick(CPrompt::Buttons buttons, CPrompt::Icon icon, QMessageBox::StandardButton click,
                            BoxSeen* seen) {
    // Set before Ask, since Ask blocks until the box is closed. The timer fires inside the box's
    // own event loop, when the box is the active modal widget. The pointer seen is still valid
    // then, because Ask has not returned.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->text = box->text();
        seen->title = box->windowTitle();
        // There is no button for NoButton, so that case rejects the box, which has the same effect
        // as closing its frame.
        if (QAbstractButton* b = box->button(click))
            b->click();
        else
            box->reject();
    });
    CMessagePrompt prompt;
    return prompt.Ask("Delete it?", buttons, icon);
}
} // namespace

TEST(MessagePrompt, ButtonsIconsAndAnswers) {
    using B = CPrompt::Buttons;
    using I = CPrompt::Icon;
    using A = CPrompt::Answer;
    const struct {
        B buttons;
        I icon;
        QMessageBox::StandardButton click;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
        A answer;
    } cases[] = {
        {B::Ok, I::Error, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical, A::Ok},
        {B::OkCancel, I::Warning, QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Warning, A::Ok},
        {B::OkCancel, I::Warning, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Warning, A::Cancel},
        {B::YesNoCancel, I::Question, QMessageBox::Yes,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, A::Yes},
        {B::YesNoCancel, I::Question, QMessageBox::No,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, A::No},
        {B::YesNoCancel, I::Question, QMessageBox::Cancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, A::Cancel},
        // Closing the box by its frame is the safe answer.
        {B::OkCancel, I::None, QMessageBox::NoButton, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::NoIcon, A::Cancel},
    };
    for (const auto& c : cases) {
        // New for each case, so nothing seen in an earlier box can satisfy a later check.
        BoxSeen seen;
        EXPECT_EQ(AskAndClick(c.buttons, c.icon, c.click, &seen), c.answer);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.text, "Delete it?");
        EXPECT_EQ(seen.title, "Gravelynth");
    }
}

TEST(WindowTimer, FiresByNumberUntilKilled) {
    CWindowTimer timer;
    std::vector<int> fired;
    QObject::connect(&timer, &CWindowTimer::Timer, [&](int id) {
        fired.push_back(id);
        // Stopping a timer from inside its own signal must work; the third firing ends it.
        if (fired.size() == 3)
            timer.KillTimer(id);
    });
    timer.SetTimer(5, 1);
    EXPECT_TRUE(timer.IsActive(5));
    // Waits at most 5000 ms, but returns as soon as the third firing has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() >= 3; }, 5000));
    EXPECT_FALSE(timer.IsActive(5));
    // Long compared with the interval of 1, so a timer that was not really stopped would add a
    // fourth entry.
    QTest::qWait(20);
    EXPECT_EQ(fired, (std::vector<int>{5, 5, 5}));
}

TEST(PlainDialog, EndCodes) {
    // accept and done give their own codes whatever the close code is: 1 and 3 with a close code
    // of 2. The close button gives the close code, shown with 2 and with 1. Escape gives 2, where
    // a plain QDialog would give 0.
    const struct {
        const char* what;
        int closeCode;
        std::function<void(CPlainDialog&)> end;
        int expected;
    } cases[] = {
        {"OK", 2, [](CPlainDialog& d) { d.accept(); }, 1},
        {"Escape", 2, [](CPlainDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {"close button", 2, [](CPlainDialog& d) { d.close(); }, 2},
        {"close button giving OK", 1, [](CPlainDialog& d) { d.close(); }, 1},
        {"removed entry", 2, [](CPlainDialog& d) { d.done(3); }, 3},
    };
    for (const auto& c : cases) {
        CPlainDialog dialog(159, nullptr);
        dialog.SetCloseCode(c.closeCode);
        // Queued before exec, which blocks; it runs once the dialog has its event loop.
        QTimer::singleShot(0, [&] { c.end(dialog); });
        EXPECT_EQ(dialog.exec(), c.expected) << c.what;
    }
}

TEST(PlainDialog, ControlsByNumber) {
    CPlainDialog dialog(140, nullptr);
    auto* label = new QLabel(&dialog);
    CPlainDialog::SetControlNumber(label, 1061);
    EXPECT_EQ(dialog.Control(1061), label);
    // A number that no control has gives null.
    EXPECT_EQ(dialog.Control(1092), nullptr);
    EXPECT_EQ(dialog.TemplateId(), 140);
}

TEST(TopBar, TitleIsTheWindowsTitle) {
    QWidget window;
    auto* child = new QLabel(&window);
    // Called on a child, yet the title lands on the window that holds it, and is read back the
    // same way.
    CTopBar::SetTitle(child, "My Car");
    EXPECT_EQ(window.windowTitle(), "My Car");
    EXPECT_EQ(CTopBar::Title(child), "My Car");
}

TEST(WaitCursor, ShownWhileAliveAndNests) {
    // Must hold before the test starts, or the last check could not tell whether outer was taken
    // back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { CWaitCursor inner; }
        // The inner object may take back only its own cursor; the outer one still counts, as Qt
        // keeps override cursors on a stack.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
