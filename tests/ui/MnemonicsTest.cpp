// Menus from the keyboard: every menu title and item of every window has its Alt key, one per
// key within its menu, in English and in German; the keys of names are assigned around the
// fixed ones; Alt, F10 and Alt with a letter reach the menu bar.
#include "UiTestSupport.h"

#include "charts/dialogs/ChartsDlg.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Translation.h"
#include "items/dialogs/RecurringCostsDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/FileDialog.h"
#include "ui/LogListDlg.h"
#include "ui/MainDlg.h"
#include "core/Mnemonics.h"

#include <QMenuBar>
#include <QTest>
#include <memory>

// A single "&" marks the character after it, and "&&" is a literal ampersand. In "&&&Fuel" the
// first two give the "&" that is shown and the third marks F. Keys come back in upper case, so
// "Re&minders..." gives M. A lone "&" at the end marks nothing and is dropped from the shown text.
TEST(Mnemonics, KeysAndShownTexts) {
    const struct {
        const char* text;
        QChar key;
        const char* plain;
    } cases[] = {
        {"&File", 'F', "File"},
        {"Re&minders...", 'M', "Reminders..."},
        {"Oil && Tyres", QChar(), "Oil & Tyres"},
        {"Oil && &Tyres", 'T', "Oil & Tyres"},
        {"&&&Fuel", 'F', "&Fuel"},
        {"Trailing &", QChar(), "Trailing "},
        {"&Über...", QChar(0xDC), "Über..."},
        {"", QChar(), ""},
    };
    for (const auto& c : cases) {
        // The table holds UTF-8, which has to be decoded, or the Ü would count as two characters.
        EXPECT_EQ(CMnemonics::Key(QString::fromUtf8(c.text)), c.key) << c.text;
        EXPECT_EQ(CMnemonics::Plain(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain)) << c.text;
    }
    // Names typed by the user go through Escaped, so that their own "&" is shown and does not
    // become a key mark.
    EXPECT_EQ(CMnemonics::Escaped("Fiat & Co"), "Fiat && Co");
    EXPECT_EQ(CMnemonics::Plain(CMnemonics::Escaped("A && B &")), "A && B &")
        << "a name comes back as written";
}

// Items without a mark are served in order. Extras finds E held by the fixed "&Edit
// Categories...", though that comes last, and takes x. My Bike finds M taken and goes on to its
// next word, B. Mini has no other word and takes i. Empty texts and "--" come back unchanged.
TEST(Mnemonics, NamesTakeTheLettersTheFixedItemsLeave) {
    const struct {
        QStringList texts;
        QStringList assigned;
    } cases[] = {
        // Fixed keys count first, wherever they stand; then word starts, then any letter.
        {{"&All Categories", "Fuel", "Maintenance", "Tax", "Extras", "&Edit Categories..."},
         {"&All Categories", "&Fuel", "&Maintenance", "&Tax", "E&xtras", "&Edit Categories..."}},
        {{"My Car", "My Bike", "Mini"}, {"&My Car", "My &Bike", "M&ini"}},
        {{"Fiat && Co", "Ford"}, {"&Fiat && Co", "F&ord"}},
        {{"2CV", "2 CV"}, {"&2CV", "2 &CV"}},
        // No letter left: the item stays without a key rather than take another's.
        {{"&ab", "a&b", "ab"}, {"&ab", "a&b", "ab"}},
        {{"", "--", "x"}, {"", "--", "&x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMnemonics::Assigned(c.texts), c.assigned) << c.texts.join('|').toStdString();
}

namespace {

// What is wrong with the keys of one menu or bar: items without a key, and keys taken twice.
QStringList KeyFaults(const QList<QAction*>& actions, const QString& where) {
    QStringList faults;
    // Remembers which text took a key first, so that a clash can name both items.
    QMap<QChar, QString> owners;
    for (const QAction* action : actions) {
        // Separators and invisible items cannot be chosen, so they need no key and block none.
        if (action->isSeparator() || !action->isVisible())
            continue;
        // An action that opens a submenu is known by the menu's title, so the mark is looked for
        // there.
        const QString text = action->menu() ? action->menu()->title() : action->text();
        const QChar key = CMnemonics::Key(text);
        if (key.isNull())
            faults << where + ": no key in \"" + text + "\"";
        else if (owners.contains(key))
            faults << where + ": " + key + " in \"" + owners.value(key) + "\" and \"" + text + "\"";
        else
            owners.insert(key, text);
    }
    return faults;
}

QStringList WindowKeyFaults(const QWidget& window) {
    const QString name = window.metaObject()->className();
    QStringList faults;
    const auto bars = window.findChildren<QMenuBar*>();
    // A missing bar counts as a fault, or a window with nothing to check would look faultless.
    if (bars.isEmpty())
        faults << name + ": no menu bar";
    for (const QMenuBar* bar : bars)
        faults << KeyFaults(bar->actions(), name + " bar");
    // The search goes down through all children, so it also finds menus owned by controls inside
    // the window.
    for (const QMenu* menu : window.findChildren<QMenu*>())
        faults << KeyFaults(menu->actions(), name + " " + CMnemonics::Plain(menu->title()));
    return faults;
}

class MenuKeys : public StoreFixture {
protected:
    COptions options;

    // The translation applies to the whole application; left installed, it would turn the tests
    // that follow German.
    void TearDown() override {
        CTranslation::Remove();
        StoreFixture::TearDown();
    }
    // Cars and categories whose names compete for keys with each other and the fixed items.
    void AddCarsAndCategories() {
        // An empty name opens the default car, which comes first in the menu as My Car.
        ASSERT_TRUE(store->OpenCar(QString()));
        ASSERT_TRUE(store->AddCar("Family Estate"));
        ASSERT_TRUE(store->AddCar("Fiat & Co"));
        ASSERT_TRUE(store->AddCar("Eagle"));
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on with
        // the cars and categories made so far.
        for (const char* name : {"Tyres", "Tax", "Extras", "Oil & Filter"})
            ASSERT_TRUE(store->AddCategory(name));
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        Add(D(2024, 3, 10), 110000, 0, 9000, "Maintenance");
    }
    // Each call builds the windows anew, so their texts come in the language installed at that
    // moment. Each stands in its own block and is gone before the next is made.
    QStringList EveryWindowsKeyFaults() {
        QStringList faults;
        {
            CMainDlg dialog(*store, options);
            dialog.SetDueReminderShower([](int) { return 2; });
            faults << WindowKeyFaults(dialog);
        }
        {
            CLogListDlg dialog(*store, options);
            faults << WindowKeyFaults(dialog);
        }
        {
            CChartsDlg dialog(*store, options);
            faults << WindowKeyFaults(dialog);
        }
        {
            CRemindersDlg dialog(nullptr, *store);
            faults << WindowKeyFaults(dialog);
        }
        {
            CRecurringCostsDlg dialog(nullptr, *store);
            faults << WindowKeyFaults(dialog);
        }
        // The menus of a held row, made when they open.
        QWidget owner;
        for (const int id : {CMenuTable::kSummaryRowMenu, CMenuTable::kLogRowMenu}) {
            QMenu* menu = CMenuTable::LoadPopup(id, &owner);
            // A menu that cannot be loaded is reported as a fault, and its actions are not
            // touched.
            if (!menu)
                faults << QString("no menu %1").arg(id);
            else
                faults << KeyFaults(menu->actions(), QString("row menu %1").arg(id));
        }
        return faults;
    }
};

} // namespace

TEST_F(MenuKeys, EveryMenuOfEveryWindowHasItsKeysInEnglishAndGerman) {
    AddCarsAndCategories();
    // Comparing with an empty list, not just counting, makes a failure print each fault with its
    // window and menu.
    EXPECT_EQ(EveryWindowsKeyFaults(), QStringList());
    // The language is installed between the two calls, as windows already built are not part of
    // the check.
    ASSERT_TRUE(CTranslation::Install(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(EveryWindowsKeyFaults(), QStringList()) << "German";
}

TEST_F(MenuKeys, NamesKeepTheirSpellingWhileTheirItemsGetKeys) {
    AddCarsAndCategories();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    auto* cars = ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCarLabel);
    QStringList texts;
    for (const QAction* action : cars->Menu()->actions())
        texts << action->text();
    // "&Edit Cars..." holds E and My Car takes M. Family Estate gets F, so Fiat & Co goes on to
    // the C of its last word, with its own ampersand doubled. Eagle finds E taken and gets a. The
    // empty text is the separator.
    EXPECT_EQ(texts,
              (QStringList{"&My Car", "&Family Estate", "Fiat && &Co", "E&agle", "", "&Edit Cars..."}));

    // Choosing by key: the name chosen is the car's own, "&" and all.
    TriggerCommand(&dialog, CMenuTable::CommandOf(cars->Menu()->actions().at(2)));
    // The item's text was "Fiat && &Co"; the car has to be opened by its stored name, without
    // doubling or mark.
    EXPECT_EQ(store->CurrentCarName(), "Fiat & Co");
    EXPECT_EQ(cars->Value(), "Fiat & Co");

    auto* categories = ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCategoryLabel);
    EXPECT_EQ(categories->Value(), "All Categories") << "the label shows no mark";
}

TEST_F(MenuKeys, AltWithALetterOpensItsMenuAndItsItems) {
    ASSERT_TRUE(store->OpenCar(QString()));
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    dialog.show();
    dialog.activateWindow();
    // Shortcuts work only in the active window, and without one there is no focused widget to send
    // the key to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);

    QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
    QMenu* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CMnemonics::Plain(menu->title()), "File");
    // R is "Restore All Data...", which asks for a file first.
    QStringList chosen;
    // The chooser takes the place of the file dialog, so the command cannot wait for a user. It
    // notes the call and gives back no file name.
    CFileDialog::SetChooser([&](const CFileDialog::Request&) {
        chosen << "asked";
        return QString();
    });
    // Inside an open menu the letter works alone, without Alt.
    QTest::keyClick(menu, Qt::Key_R);
    QApplication::processEvents();
    // The chooser is shared by the whole program and refers to the local list, so it has to go
    // before the test ends.
    CFileDialog::SetChooser(nullptr);
    EXPECT_EQ(chosen, QStringList{"asked"});
}

TEST_F(MenuKeys, AltAloneTakesTheKeyboardToTheBarAndF10OpensItsFirstMenu) {
    ASSERT_TRUE(store->OpenCar(QString()));
    // With entries the summary list is shown; hidden, it could not take the focus set below.
    Add(D(2024, 1, 10), 100000);
    Add(D(2024, 2, 10), 105000, 40000, 6000);
    // A fresh window for each key: the offscreen platform gives none back its activation once a
    // popup has closed.
    for (const Qt::Key key : {Qt::Key_Alt, Qt::Key_F10}) {
        CMainDlg dialog(*store, options);
        dialog.SetDueReminderShower([](int) { return 2; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* bar = dialog.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QWidget* focus = ControlOf<QWidget>(&dialog, CMainDlg::kSummaryList);
        focus->setFocus();
        QMenu* menu = nullptr;
        if (key == Qt::Key_Alt) {
            // The bar reacts to Alt pressed and released with no other key between, so the two
            // halves are sent separately.
            QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
            EXPECT_TRUE(bar->hasFocus());
            // The assertion keeps the next line from reading the text of a null action.
            ASSERT_NE(bar->activeAction(), nullptr);
            EXPECT_EQ(bar->activeAction()->text(), "&New");
            // The arrows walk the bar; Down opens the menu reached.
            QTest::keyClick(bar, Qt::Key_Right);
            // New is a plain command without a menu; the first step right reaches File and this
            // second one View.
            QTest::keyClick(bar, Qt::Key_Right);
            QTest::keyClick(bar, Qt::Key_Down);
            menu = OpenPopup();
        } else {
            QTest::keyClick(focus, Qt::Key_F10);
            menu = OpenPopup();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(CMnemonics::Plain(menu->title()), "File");
            // F10 has already opened File, so one step is enough here. It closes that menu and
            // opens the next, which is why the popup is fetched again.
            QTest::keyClick(menu, Qt::Key_Right);
            menu = OpenPopup();
        }
        ASSERT_NE(menu, nullptr) << key;
        EXPECT_EQ(CMnemonics::Plain(menu->title()), "View") << key;
        // The popup is closed while its window still exists, since the dialog is destroyed at the
        // end of this pass.
        ClosePopups();
    }
}
