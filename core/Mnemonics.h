#pragma once
// CMnemonics: the "&" marks of menu texts. "&File" is shown as "File" with Alt+F as its key,
// "&&" is a literal "&". Menus built from the user's own names (cars, categories) get their
// keys here, from the letters the fixed items of the menu leave free. Pure text functions,
// used by the menu table and by texts printed outside a menu, tested without a window.

#include <QChar>
#include <QString>
#include <QStringList>

class CMnemonics final {
public:
    // The key a text marks, upper case; a null QChar when it marks none.
    static QChar Key(const QString& text);
    // The text as a menu shows it: marks removed, "&&" made "&".
    static QString Plain(const QString& text);
    // A name as a menu text that shows it unchanged: every "&" doubled.
    static QString Escaped(const QString& name);
    // The texts of one menu with a key for each that has none: the first letter or digit that no
    // other item's key takes, the first letters of words before the others. Marked texts keep
    // their keys, and the keys they take count first. A text whose letters are all taken stays
    // without one.
    static QStringList Assigned(const QStringList& texts);
};
