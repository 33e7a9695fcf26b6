#pragma once
// CCategoryChoice: the category label of the main window and of the log list with its menu:
// "All Categories", then one command for each of the car's categories. The choice is kept in
// the option curcat; a category the car no longer has falls back to all categories. Made by
// its window, which owns the label and the menu and borrows the car store and the options.

#include <QString>

class CCarStore;
class CDropDownLabel;
class COptions;
class QMenu;

class CCategoryChoice final {
public:
    struct Commands {
        int all;   // "All Categories"
        int first; // the first category; the car's categories go up to last, the rest stay off
        int last;
        bool lineUnderAll = false; // a separator between "All Categories" and the categories
    };
    CCategoryChoice(CDropDownLabel* label, QMenu* menu, CCarStore& store, COptions& options,
                    const Commands& commands);

    // Fills the menu from the car's categories and shows the chosen one on the label; what the
    // window adds below the categories it adds afterwards, and then assigns the keys again
    // (CMenuTable::AssignNameMnemonics).
    void Rebuild();
    // Takes a command of the menu; true when it chose a category or all of them.
    bool Choose(int command);

    // "All Categories" as the label shows it.
    static QString AllCategories();

private:
    CDropDownLabel* m_label;
    QMenu* m_menu;
    CCarStore& m_store;
    COptions& m_options;
    Commands m_commands;
};
