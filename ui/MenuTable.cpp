#include "ui/MenuTable.h"

#include "core/CarStore.h"
#include "core/StringTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

struct MenuItem {
    int command; // 0: separator
    const char* text;
};

struct Popup {
    const char* title;
    std::vector<MenuItem> items;
};

struct MenuResource {
    int id;
    std::vector<Popup> popups;
};

constexpr MenuItem kSeparator{0, nullptr};

const std::vector<MenuResource>& Resources() {
    static const std::vector<MenuResource> resources = {
        {CMenuTable::kMainMenuBar,
         {{QT_TRANSLATE_NOOP("Gravelynth", "File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "Export...")},
            {32895, QT_TRANSLATE_NOOP("Gravelynth", "Report...")},
            kSeparator,
            {32890, QT_TRANSLATE_NOOP("Gravelynth", "Back Up All Data...")},
            {32891, QT_TRANSLATE_NOOP("Gravelynth", "Restore All Data...")}}},
          {QT_TRANSLATE_NOOP("Gravelynth", "View"),
           {{32782, QT_TRANSLATE_NOOP("Gravelynth", "Log...")},
            {32784, QT_TRANSLATE_NOOP("Gravelynth", "Charts...")},
            kSeparator,
            {32832, QT_TRANSLATE_NOOP("Gravelynth", "Recurring Costs...")},
            {32834, QT_TRANSLATE_NOOP("Gravelynth", "Reminders...")}}},
          {QT_TRANSLATE_NOOP("Gravelynth", "Options"),
           {{32773, QT_TRANSLATE_NOOP("Gravelynth", "About...")},
            kSeparator,
            {32807, QT_TRANSLATE_NOOP("Gravelynth", "Settings...")},
            {32848, QT_TRANSLATE_NOOP("Gravelynth", "Currencies...")},
            kSeparator,
            {32857, QT_TRANSLATE_NOOP("Gravelynth", "Enter Credit...")}}}}},
        // Items in the order of the option logviewtype, 0 to 5.
        {CMenuTable::kLogColumns,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Show"),
           {{32792, QT_TRANSLATE_NOOP("Gravelynth", "Cost")},
            {32794, QT_TRANSLATE_NOOP("Gravelynth", "Fuel")},
            {32803, QT_TRANSLATE_NOOP("Gravelynth", "Economy")},
            {32805, QT_TRANSLATE_NOOP("Gravelynth", "Consumption")},
            {32858, QT_TRANSLATE_NOOP("Gravelynth", "Fuel Price")},
            {32862, QT_TRANSLATE_NOOP("Gravelynth", "Distance")}}}}},
        {CMenuTable::kLogRowMenu,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Entry"),
           {{32822, QT_TRANSLATE_NOOP("Gravelynth", "Cut")},
            {32816, QT_TRANSLATE_NOOP("Gravelynth", "Copy")},
            {32820, QT_TRANSLATE_NOOP("Gravelynth", "Paste")},
            kSeparator,
            {32818, QT_TRANSLATE_NOOP("Gravelynth", "Remove")}}}}},
        // Items in the order of the option chartviewtype, 0 to 6.
        {CMenuTable::kChartTypes,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Show"),
           {{32835, QT_TRANSLATE_NOOP("Gravelynth", "Fuel Economy")},
            {32840, QT_TRANSLATE_NOOP("Gravelynth", "Fuel Consumption")},
            {32842, QT_TRANSLATE_NOOP("Gravelynth", "Monthly Cost")},
            {32845, QT_TRANSLATE_NOOP("Gravelynth", "Monthly Mileage")},
            {32844, QT_TRANSLATE_NOOP("Gravelynth", "Fuel Price")},
            {32859, QT_TRANSLATE_NOOP("Gravelynth", "Cost Per Category")},
            {32863, QT_TRANSLATE_NOOP("Gravelynth", "Mileage Per Category")}}}}},
        {CMenuTable::kTimeSpans,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Time Span"),
           {{32856, QT_TRANSLATE_NOOP("Gravelynth", "All Entries")},
            {32860, QT_TRANSLATE_NOOP("Gravelynth", "This Quarter")},
            {32864, QT_TRANSLATE_NOOP("Gravelynth", "Last Quarter")},
            {32866, QT_TRANSLATE_NOOP("Gravelynth", "This Year")},
            {32868, QT_TRANSLATE_NOOP("Gravelynth", "Last Year")}}}}},
        {CMenuTable::kSummaryRowMenu,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Summary"), {{32816, QT_TRANSLATE_NOOP("Gravelynth", "Copy")}}}}},
        {CMenuTable::kRemindersFile,
         {{QT_TRANSLATE_NOOP("Gravelynth", "File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "Export...")}}}}},
        {CMenuTable::kRecurringFile,
         {{QT_TRANSLATE_NOOP("Gravelynth", "File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "Export...")}}}}},
    };
    return resources;
}

const MenuResource* FindResource(int menuId) {
    for (const MenuResource& r : Resources())
        if (r.id == menuId)
            return &r;
    return nullptr;
}

void FillPopup(QMenu* menu, const Popup& popup) {
    for (const MenuItem& item : popup.items) {
        if (item.command == 0)
            menu->addSeparator();
        else
            CMenuTable::AddCommand(menu, item.command, Tr(item.text));
    }
}

} // namespace

QMenu* CMenuTable::LoadPopup(int menuId, QWidget* parent) {
    const MenuResource* resource = FindResource(menuId);
    if (!resource || resource->popups.empty())
        return nullptr;
    auto* menu = new QMenu(Tr(resource->popups.front().title), parent);
    FillPopup(menu, resource->popups.front());
    return menu;
}

bool CMenuTable::LoadMenuBar(int menuId, QMenuBar* bar) {
    const MenuResource* resource = FindResource(menuId);
    if (!resource)
        return false;
    for (const Popup& popup : resource->popups) {
        // Parented to the bar so that triggered() of an item also reaches the bar.
        auto* menu = new QMenu(Tr(popup.title), bar);
        FillPopup(menu, popup);
        bar->addMenu(menu);
    }
    return true;
}

// Names of cars and categories may hold "&", which a menu would take as a mnemonic mark.
static QString EscapeMnemonics(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
static QString UnescapeMnemonics(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

QAction* CMenuTable::AddCommand(QMenu* menu, int command, const QString& text) {
    QAction* action = menu->addAction(EscapeMnemonics(text));
    action->setData(command);
    return action;
}

QString CMenuTable::AddCategoryCommands(QMenu* menu, CCarStore& store, const QString& current,
                                        int firstCommand, int lastCommand) {
    QString found;
    int command = firstCommand;
    for (QString name = store.FirstCategory(); !name.isEmpty(); name = store.NextCategory()) {
        if (command <= lastCommand)
            AddCommand(menu, command++, name);
        if (found.isEmpty() && name.compare(current, Qt::CaseInsensitive) == 0)
            found = name;
    }
    return found;
}

QAction* CMenuTable::InsertButtonFirst(QMenuBar* bar, int command, const QString& text) {
    auto* action = new QAction(EscapeMnemonics(text), bar);
    action->setData(command);
    const QList<QAction*> existing = bar->actions();
    bar->insertAction(existing.isEmpty() ? nullptr : existing.front(), action);
    return action;
}

QList<QKeySequence> CMenuTable::StandardKeys(QKeySequence::StandardKey standard, QKeyCombination fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    if (keys.isEmpty())
        keys.append(QKeySequence(fallback));
    return keys;
}

int CMenuTable::CommandOf(const QAction* action) {
    if (!action || action->isSeparator() || action->menu())
        return 0;
    bool ok = false;
    const int command = action->data().toInt(&ok);
    return ok ? command : 0;
}

QAction* CMenuTable::FindCommand(const QWidget* root, int command) {
    if (!root || command == 0)
        return nullptr;
    for (QAction* action : root->actions())
        if (CommandOf(action) == command)
            return action;
    for (QAction* action : root->findChildren<QAction*>())
        if (CommandOf(action) == command)
            return action;
    // Menus keep actions that another object owns (a menu bar's menus own theirs).
    for (QMenu* menu : root->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (CommandOf(action) == command)
                return action;
    return nullptr;
}

QString CMenuTable::CommandText(const QMenu* menu, int command) {
    if (!menu)
        return QString();
    for (QAction* action : menu->actions())
        if (CommandOf(action) == command)
            return UnescapeMnemonics(action->text()).left(256);
    return QString();
}

QString CMenuTable::TextAt(const QMenu* menu, int position) {
    if (!menu)
        return QString();
    const QList<QAction*> actions = menu->actions();
    if (position < 0 || position >= actions.size())
        return QString();
    return UnescapeMnemonics(actions.at(position)->text()).left(256);
}
