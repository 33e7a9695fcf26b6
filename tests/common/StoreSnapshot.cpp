/*
 * Turns what a car store shows into lists of strings, so that two snapshots compare by value and a
 * failed comparison prints as one line. TakeSnapshot reads through the store's public calls: the
 * car names first, then the open car's settings and lists, then the records, which IsPlaceholder()
 * splits over two lists. WithoutPlaceholders works on its own copy, so the snapshot a test passes
 * in stays whole.
 */
#include "common/StoreSnapshot.h"

#include "core/CarStore.h"

std::ostream& operator<<(std::ostream& out, const StoreSnapshot& s) {
    return out << "cars " << s.cars.join(',').toStdString() << " open " << s.openCar.toStdString() << " "
               << s.currency.toStdString() << " costs " << s.costs.join(',').toStdString() << " reminders "
               << s.reminders.join(',').toStdString() << " categories "
               << s.categories.join(',').toStdString() << " placeholders "
               << s.placeholders.join(" | ").toStdString() << " entries "
               << s.entries.join(" | ").toStdString();
}

StoreSnapshot WithoutPlaceholders(StoreSnapshot s) {
    s.placeholders.clear();
    s.categories.clear();
    return s;
}

StoreSnapshot TakeSnapshot(CCarStore& store) {
    StoreSnapshot s;
    for (QString n = store.FirstCarName(); !n.isEmpty(); n = store.NextCarName())
        s.cars << n;
    s.openCar = store.CurrentCarName();
    s.currency = store.Currency();
    for (int i = 0; i < store.RecurringCostCount(); ++i) {
        const CRecurringCost* c = store.RecurringCostAt(i);
        s.costs << QStringLiteral("%1/%2/%3").arg(c->Title(), c->Category()).arg(c->Amount());
    }
    for (int i = 0; i < store.ReminderCount(); ++i)
        s.reminders << store.ReminderAt(i)->Title() + QLatin1Char('/') + store.ReminderAt(i)->Category();
    s.categories = store.Categories().Names();
    CLogEntry e;
    // Both calls get the same filter arguments, so the walk stays on one set of records. The
    // record id is part of the text: an entry deleted and saved again under another id counts as a
    // change.
    for (bool more = store.FirstEntry(e, QString(), true); more; more = store.NextEntry(e, QString(), true))
        (e.IsPlaceholder() ? s.placeholders : s.entries) << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                                                .arg(e.RecordId())
                                                                .arg(e.Date().DateKey())
                                                                .arg(e.Odometer())
                                                                .arg(e.Cost())
                                                                .arg(e.Fuel())
                                                                .arg(e.Category());
    return s;
}
