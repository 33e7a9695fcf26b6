#pragma once
// Test helper: what a car store shows of its data, comparable as a whole: the cars, the open
// car's header settings and item lists, its category list and every record (placeholders
// too). Taken before an operation that fails and again afterwards, from memory and from a
// fresh start on the file, it proves that nothing of the operation is left anywhere.

#include <QString>
#include <QStringList>
#include <ostream>

class CCarStore;

struct StoreSnapshot {
    QStringList cars;
    QString openCar;
    QString currency;
    QStringList costs;
    QStringList reminders;
    QStringList categories;
    QStringList placeholders; // the records that keep unused categories alive
    QStringList entries;
    friend bool operator==(const StoreSnapshot&, const StoreSnapshot&) = default;
};

// The snapshot without what only keeps unused categories alive: the placeholders and the
// category list made from them.
StoreSnapshot WithoutPlaceholders(StoreSnapshot s);

std::ostream& operator<<(std::ostream& out, const StoreSnapshot& s);

StoreSnapshot TakeSnapshot(CCarStore& store);
