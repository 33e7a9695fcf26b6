/*
 * Keeps the program's fixed menus as one table of command numbers and texts, and builds Qt menus
 * from it on request. LoadPopup and LoadMenuBar look a resource up by number and hand its popups
 * to FillPopup, which creates each item through AddCommand. The command number travels in the
 * action's data(), where CommandOf reads it back; FindCommand and CommandText search by it. Items
 * named by the user go in through AddNameCommand, and AssignNameMnemonics must follow once the
 * menu is complete, because it needs the texts of all the items to hand out keys.
 */
#include "ui/MenuTable.h"

#include "core/CarStore.h"
#include "core/StringTable.h"
#include "ui/MenuBarStyle.h"
#include "core/Mnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

// The text stays a plain literal: QT_TRANSLATE_NOOP marks it for the translation tools and leaves
// it unchanged, and FillPopup passes it through Tr() when the menu is built.
struct MenuItem {
    int command; // 0: separator
    const char* text;
};

struct Popup {
    const char* title;
    std::vector<MenuItem> items;
};

// A menu bar uses all of its popups, while a popup menu uses just the first.
struct MenuResource {
    int id;
    std::vector<Popup> popups;
};

// The null text is never read, because FillPopup tests the command for 0 before it touches the
// text.
constexpr MenuItem kSeparator{0, nullptr};

// Built on the first call and kept until the program ends, so pointers into it stay valid. A
// command number is unique within one resource but not across the table: 32816 is Copy in both the
// log's and the summary's row menu. Where an item's place stands for an option value, take the
// place and not the number: among the chart types, 32845 comes before 32844.
const std::vector<MenuResource>& Resources() {
    static const std::vector<MenuResource> resources = {
        {CMenuTable::kMainMenuBar,
         {{QT_TRANSLATE_NOOP("Gravelynth", "&File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "&Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "&Export...")},
            {32895, QT_TRANSLATE_NOOP("Gravelynth", "Re&port...")},
            kSeparator,
            {32890, QT_TRANSLATE_NOOP("Gravelynth", "&Back Up All Data...")},
            {32891, QT_TRANSLATE_NOOP("Gravelynth", "&Restore All Data...")}}},
          {QT_TRANSLATE_NOOP("Gravelynth", "&View"),
           {{32782, QT_TRANSLATE_NOOP("Gravelynth", "&Log...")},
            {32784, QT_TRANSLATE_NOOP("Gravelynth", "&Charts...")},
            kSeparator,
            {32832, QT_TRANSLATE_NOOP("Gravelynth", "&Recurring Costs...")},
            {32834, QT_TRANSLATE_NOOP("Gravelynth", "Re&minders...")}}},
          {QT_TRANSLATE_NOOP("Gravelynth", "&Options"),
           {{32773, QT_TRANSLATE_NOOP("Gravelynth", "&About...")},
            kSeparator,
            {32807, QT_TRANSLATE_NOOP("Gravelynth", "&Settings...")},
            {32848, QT_TRANSLATE_NOOP("Gravelynth", "&Currencies...")},
            kSeparator,
            {32857, QT_TRANSLATE_NOOP("Gravelynth", "&Enter Credit...")}}}}},
        // Items in the order of the option logviewtype, 0 to 5.
        {CMenuTable::kLogColumns,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Show"),
           {{32792, QT_TRANSLATE_NOOP("Gravelynth", "&Cost")},
            {32794, QT_TRANSLATE_NOOP("Gravelynth", "&Fuel")},
            {32803, QT_TRANSLATE_NOOP("Gravelynth", "&Economy")},
            {32805, QT_TRANSLATE_NOOP("Gravelynth", "C&onsumption")},
            {32858, QT_TRANSLATE_NOOP("Gravelynth", "Fuel &Price")},
            {32862, QT_TRANSLATE_NOOP("Gravelynth", "&Distance")}}}}},
        {CMenuTable::kLogRowMenu,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Entry"),
           {{32822, QT_TRANSLATE_NOOP("Gravelynth", "Cu&t")},
            {32816, QT_TRANSLATE_NOOP("Gravelynth", "&Copy")},
            {32820, QT_TRANSLATE_NOOP("Gravelynth", "&Paste")},
            kSeparator,
            {32818, QT_TRANSLATE_NOOP("Gravelynth", "&Remove")}}}}},
        // Items in the order of the option chartviewtype, 0 to 6.
        {CMenuTable::kChartTypes,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Show"),
           {{32835, QT_TRANSLATE_NOOP("Gravelynth", "Fuel &Economy")},
            {32840, QT_TRANSLATE_NOOP("Gravelynth", "Fuel &Consumption")},
            {32842, QT_TRANSLATE_NOOP("Gravelynth", "&Monthly Cost")},
            {32845, QT_TRANSLATE_NOOP("Gravelynth", "Monthly Mi&leage")},
            {32844, QT_TRANSLATE_NOOP("Gravelynth", "Fuel &Price")},
            {32859, QT_TRANSLATE_NOOP("Gravelynth", "C&ost Per Category")},
            {32863, QT_TRANSLATE_NOOP("Gravelynth", "M&ileage Per Category")}}}}},
        {CMenuTable::kTimeSpans,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Time Span"),
           {{32856, QT_TRANSLATE_NOOP("Gravelynth", "&All Entries")},
            {32860, QT_TRANSLATE_NOOP("Gravelynth", "This &Quarter")},
            {32864, QT_TRANSLATE_NOOP("Gravelynth", "&Last Quarter")},
            {32866, QT_TRANSLATE_NOOP("Gravelynth", "&This Year")},
            {32868, QT_TRANSLATE_NOOP("Gravelynth", "Last &Year")}}}}},
        {CMenuTable::kSummaryRowMenu,
         {{QT_TRANSLATE_NOOP("Gravelynth", "Summary"), {{32816, QT_TRANSLATE_NOOP("Gravelynth", "&Copy")}}}}},
        {CMenuTable::kRemindersFile,
         {{QT_TRANSLATE_NOOP("Gravelynth", "&File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "&Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "&Export...")}}}}},
        {CMenuTable::kRecurringFile,
         {{QT_TRANSLATE_NOOP("Gravelynth", "&File"),
           {{32798, QT_TRANSLATE_NOOP("Gravelynth", "&Import...")},
            {32809, QT_TRANSLATE_NOOP("Gravelynth", "&Export...")}}}}},
    };
    return resources;
}

// The answer points into the static table, so the caller must not delete it; null means that no
// resource has this number.
const MenuResource* FindResource(int menuId) {
    for (const MenuResource& r : Resources())
        if (r.id == menuId)
            return &r;
    return nullptr;
}

// Appends to whatever the menu already holds, in table order.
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
    // The lookup comes before the menu is created, so an unknown number leaves no stray object
    // with the parent.
    const MenuResource* resource = FindResource(menuId);
    if (!resource || resource->popups.empty())
        return nullptr;
    // Further popups of the resource are ignored: kMainMenuBar loaded this way would give just its
    // File menu. With a null parent the caller has to delete the menu.
    auto* menu = new QMenu(Tr(resource->popups.front().title), parent);
    FillPopup(menu, resource->popups.front());
    return menu;
}

bool CMenuTable::LoadMenuBar(int menuId, QMenuBar* bar) {
    // An unknown number leaves the bar untouched. Menus already on the bar stay, so a second call
    // with the same number would add a second set.
    const MenuResource* resource = FindResource(menuId);
    if (!resource)
        return false;
    for (const Popup& popup : resource->popups) {
        // Parented to the bar so that triggered() of an item also reaches the bar.
        auto* menu = new QMenu(Tr(popup.title), bar);
        FillPopup(menu, popup);
        // addMenu() does not take ownership of the menu; the bar deletes it because it is the
        // menu's parent.
        bar->addMenu(menu);
    }
    return true;
}

namespace {
// Set on the items that show a user's name: their keys are assigned, never written.
constexpr const char* kNameProperty = "gravelynthName";
} // namespace

QAction* CMenuTable::AddCommand(QMenu* menu, int command, const QString& text) {
    QAction* action = menu->addAction(text);
    // The number must not be 0, since CommandOf answers 0 for an item without a command.
    action->setData(command);
    return action;
}

QAction* CMenuTable::AddNameCommand(QMenu* menu, int command, const QString& name) {
    // Names of cars and categories may hold "&", which a menu would take as a mark.
    const QString text = CMnemonics::Escaped(name);
    QAction* action = AddCommand(menu, command, text);
    // A second copy of the escaped name is kept here because AssignNameMnemonics overwrites the
    // visible text. The property also tells these items from the fixed ones.
    action->setProperty(kNameProperty, text);
    return action;
}

void CMenuTable::AssignNameMnemonics(QMenu* menu) {
    // From the names as they came each time, so that a menu rebuilt in parts, or twice, gives
    // the fixed items their own keys first.
    const QList<QAction*> actions = menu->actions();
    QStringList texts;
    // Each action puts in exactly one text, a separator an empty one, so that the index in texts
    // stays equal to the index in actions.
    for (const QAction* action : actions) {
        const QVariant name = action->property(kNameProperty);
        texts << (name.isValid() ? name.toString() : action->isSeparator() ? QString() : action->text());
    }
    const QStringList assigned = CMnemonics::Assigned(texts);
    // Item i takes text i, which relies on Assigned() answering one text per input in the same
    // order. Fixed items are skipped and keep the text they were given.
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions.at(i)->property(kNameProperty).isValid())
            actions.at(i)->setText(assigned.at(i));
}

// Walks the store's categories with its First/Next calls until an empty name ends the list. An
// empty current therefore matches nothing and gives "". The keys are not assigned here; the caller
// does that once the menu is complete.
QString CMenuTable::AddCategoryCommands(QMenu* menu, CCarStore& store, const QString& current,
                                        int firstCommand, int lastCommand) {
    QString found;
    int command = firstCommand;
    for (QString name = store.FirstCategory(); !name.isEmpty(); name = store.NextCategory()) {
        // The loop goes on after the numbers run out, so that current is still found. With 7000 to
        // 7001 and three categories, the first two become 7000 and 7001, command ends at 7002, and
        // the third is compared but not added.
        if (command <= lastCommand)
            AddNameCommand(menu, command++, name);
        // The first match wins; later categories that differ just in letter case do not replace
        // it.
        if (found.isEmpty() && name.compare(current, Qt::CaseInsensitive) == 0)
            found = name;
    }
    return found;
}

// The action has no submenu, so it acts as a button on the bar. The bar owns it.
QAction* CMenuTable::InsertButtonFirst(QMenuBar* bar, int command, const QString& text) {
    auto* action = new QAction(text, bar);
    action->setData(command);
    const QList<QAction*> existing = bar->actions();
    // With a null "before" action, insertAction() appends, which on an empty bar is also the first
    // place. A second button added this way lands in front of the first.
    bar->insertAction(existing.isEmpty() ? nullptr : existing.front(), action);
    return action;
}

void CMenuTable::OpenWithKeys(QMenuBar* bar) {
    auto* style = new CMenuBarStyle;
    // setStyle() does not take ownership, so the style is made a child of the bar and goes away
    // with it.
    style->setParent(bar);
    bar->setStyle(style);
    // The key is attached to the bar's parent as it is now, so the bar needs its parent before
    // this call. Without one, the bar itself carries the key. The action holds no command number,
    // so CommandOf answers 0 for it.
    QWidget* window = bar->parentWidget() ? bar->parentWidget() : bar;
    auto* f10 = new QAction(bar);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    // F10 opens the bar's first menu, as on the GNOME desktop; the arrows go on from there.
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        // Plain buttons such as those from InsertButtonFirst have no menu and are passed over, as
        // are hidden and disabled entries.
        for (QAction* action : bar->actions())
            if (action->menu() && action->isVisible() && action->isEnabled()) {
                bar->setActiveAction(action);
                return;
            }
    });
    window->addAction(f10);
}

// The list is never empty. The fallback is used just when the platform names no key at all; it is
// not added to keys the platform has.
QList<QKeySequence> CMenuTable::StandardKeys(QKeySequence::StandardKey standard, QKeyCombination fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    if (keys.isEmpty())
        keys.append(QKeySequence(fallback));
    return keys;
}

int CMenuTable::CommandOf(const QAction* action) {
    if (!action || action->isSeparator() || action->menu())
        return 0;
    // data() that holds no number, as on an action made elsewhere without one, makes toInt() fail
    // and counts as no command.
    bool ok = false;
    const int command = action->data().toInt(&ok);
    return ok ? command : 0;
}

// Searches in three steps and answers the first match: root's own items, then actions owned by
// objects below root, then the items of the menus below root. The same number can occur in several
// menus, so pass the narrowest root that holds the wanted item. Command 0 is refused at once,
// because separators and submenus answer 0 too and would match.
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

// Looks at the menu's own items and does not go down into submenus.
QString CMenuTable::CommandText(const QMenu* menu, int command) {
    if (!menu)
        return QString();
    for (QAction* action : menu->actions())
        if (CommandOf(action) == command)
            return CMnemonics::Plain(action->text()).left(256);
    return QString();
}

QString CMenuTable::TextAt(const QMenu* menu, int position) {
    if (!menu)
        return QString();
    const QList<QAction*> actions = menu->actions();
    // The range is checked first because QList::at() requires a valid index.
    if (position < 0 || position >= actions.size())
        return QString();
    return CMnemonics::Plain(actions.at(position)->text()).left(256);
}
