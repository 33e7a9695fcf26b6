#pragma once
// CMenuTable: the program's menu resources by number, and the few operations every dialog
// needs on menus. A command is a QAction whose data() is its command number; menus built
// at run time (categories from 7000, cars from 8000) use AddCommand the same way. Menus
// returned here belong to the parent passed in.

#include <QKeySequence>
#include <QList>
#include <QString>

class CCarStore;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class CMenuTable final {
public:
    // Menu resources named by the dialogs.
    static constexpr int kMainMenuBar = 130;    // File, View, Options of the main dialog
    static constexpr int kLogColumns = 133;     // value column of the log list
    static constexpr int kLogRowMenu = 135;     // tap-and-hold menu of the log list
    static constexpr int kChartTypes = 137;     // chart types of the charts dialog
    static constexpr int kTimeSpans = 152;      // time span label of the main dialog
    static constexpr int kSummaryRowMenu = 153; // tap-and-hold menu of the summary list
    static constexpr int kRemindersFile = 157;  // File menu of the reminders list
    static constexpr int kRecurringFile = 158;  // File menu of the recurring costs list

    // The first submenu of a menu resource as a popup menu owned by parent; null for an
    // unknown number.
    static QMenu* LoadPopup(int menuId, QWidget* parent);
    // Appends every submenu of a menu resource to the bar; false for an unknown number.
    static bool LoadMenuBar(int menuId, QMenuBar* bar);

    // Appends an item carrying the command number; the menu owns it. text is a menu text: its
    // "&" marks the item's key ("&Edit Cars...").
    static QAction* AddCommand(QMenu* menu, int command, const QString& text);
    // The same for a user's name (a car, a category), shown as it is written, "&" included.
    static QAction* AddNameCommand(QMenu* menu, int command, const QString& name);
    // Gives the items added by AddNameCommand the keys the menu's other items leave free; call
    // it once the menu is complete.
    static void AssignNameMnemonics(QMenu* menu);
    // Appends one command per category of the open car, numbered from firstCommand; categories
    // past lastCommand stay off the menu, since their commands could not be told apart. Answers
    // the category's own spelling of current (letter case ignored), or "" when none matches.
    static QString AddCategoryCommands(QMenu* menu, CCarStore& store, const QString& current,
                                       int firstCommand, int lastCommand);
    // A text button on a menu bar (the "New" of the command bar), placed first; text is a menu
    // text with its key marked.
    static QAction* InsertButtonFirst(QMenuBar* bar, int command, const QString& text);

    // The desktop's keys for a menu bar: Alt alone moves the keyboard to it, on its first item;
    // F10 opens its first menu; Alt with an item's letter opens that item, whatever the style.
    static void OpenWithKeys(QMenuBar* bar);

    // The platform's keys for a standard command; the usual Linux desktop key where the
    // platform has none (a bare display server names no key for Quit, for one).
    static QList<QKeySequence> StandardKeys(QKeySequence::StandardKey standard, QKeyCombination fallback);

    // The command number of an item; 0 for separators, submenus and foreign actions.
    static int CommandOf(const QAction* action);
    // The item with that command anywhere below root (a menu, a menu bar or a dialog with
    // its menus); null when there is none.
    static QAction* FindCommand(const QWidget* root, int command);
    // The text of the item with that command as the menu shows it (without its key's mark), at
    // most 256 characters; "" when absent.
    static QString CommandText(const QMenu* menu, int command);
    // The text of the item at that position as shown (separators count); "" when there is none.
    static QString TextAt(const QMenu* menu, int position);
};
