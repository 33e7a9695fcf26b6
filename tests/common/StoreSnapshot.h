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
    QStringList records;
    friend bool operator==(const StoreSnapshot&, const StoreSnapshot&) = default;
};

std::ostream& operator<<(std::ostream& out, const StoreSnapshot& s);

StoreSnapshot TakeSnapshot(CCarStore& store);
