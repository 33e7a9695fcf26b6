/*
 * Keeps a menu, a label and the option curcat in step. Rebuild works from the option to the menu
 * and the label, Choose from a picked command back to the option and the label. Choose takes the
 * name from the menu's own text, so Rebuild must have filled the menu first.
 */
#include "ui/CategoryChoice.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/DropDownLabel.h"
#include "ui/MenuTable.h"
#include "core/Mnemonics.h"

#include <QMenu>

CCategoryChoice::CCategoryChoice(CDropDownLabel* label, QMenu* menu, CCarStore& store, COptions& options,
                                 const Commands& commands)
    : m_label(label), m_menu(menu), m_store(store), m_options(options), m_commands(commands) {}

QString CCategoryChoice::AllCategories() {
    return CMnemonics::Plain(LoadStringRes(Str::AllCategories));
}

void CCategoryChoice::Rebuild() {
    m_menu->clear();
    CMenuTable::AddCommand(m_menu, m_commands.all, LoadStringRes(Str::AllCategories));
    if (m_commands.lineUnderAll)
        m_menu->addSeparator();
    const QString current =
        CMenuTable::AddCategoryCommands(m_menu, m_store, m_options.curcat, m_commands.first, m_commands.last);
    CMenuTable::AssignNameMnemonics(m_menu);
    if (current.isEmpty()) {
        m_label->SetValue(AllCategories());
        // Clearing the option too keeps it from naming a category that the label does not show.
        m_options.curcat.clear();
    } else {
        m_label->SetValue(current);
    }
}

bool CCategoryChoice::Choose(int command) {
    if (command == m_commands.all) {
        m_options.curcat.clear();
        m_label->SetValue(AllCategories());
        return true;
    }
    if (command < m_commands.first || command > m_commands.last)
        return false;
    // A number within the range may have no menu item; its empty text leaves the option and the
    // label untouched.
    const QString name = CMenuTable::CommandText(m_menu, command);
    if (name.isEmpty())
        return false;
    m_options.curcat = name;
    m_label->SetValue(name);
    return true;
}
