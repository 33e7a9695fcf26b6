/*
 * Finds a free name for an imported car by listing the store's names once and trying numbered
 * variants against that list.
 */
#include "exchange/ImportedCarName.h"

#include "core/CarStore.h"

#include <QCoreApplication>
#include <vector>

QString NumberedCarName(const QString& name, int number) {
    return QCoreApplication::translate("Gravelynth", "%s %d")
        .replace(QLatin1String("%s"), name)
        .replace(QLatin1String("%d"), QString::number(number));
}

QString UnusedCarName(CCarStore& store, const QString& name) {
    std::vector<QString> names;
    for (QString n = store.FirstCarName(); !n.isEmpty(); n = store.NextCarName())
        names.push_back(n);
    auto taken = [&names](const QString& candidate) {
        for (const QString& n : names)
            if (n.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!taken(name))
        return name;
    // Counts up from 1 and takes the first gap: with "Golf" and "golf 1" in the store, "Golf"
    // becomes "Golf 2".
    for (int i = 1;; ++i) {
        const QString candidate = NumberedCarName(name, i);
        if (!taken(candidate))
            return candidate;
    }
}
