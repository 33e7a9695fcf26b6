/*
 * Reads a sectioned CSV record by record and collects what it finds in one State. A "##" line
 * chooses the section, the record after it is that section's header, and the records that follow
 * go to the reader for that section. Cost rows keep their raw CostTypeID until Finish, which has
 * to run after the last record because the names may stand below the costs that use them. A row
 * reader only marks its row as failed; the loop in Read reports it and goes on with the next
 * record.
 */
#include "exchange/FuelioImport.h"

#include "calc/FixedPoint.h"
#include "core/StringTable.h"
#include "exchange/ForeignColumns.h"
#include "exchange/ForeignCsvReader.h"
#include "exchange/ForeignRow.h"

#include <map>

namespace {

const QChar kPoint(u'.');

enum class Section { None, Vehicle, Log, CostCategories, Costs, Other };

// Expects a trimmed title that starts with "##", as IsSectionLine has checked: mid(2) cuts the
// marks, so "## CostCategories" is compared as "costcategories". A title not listed here gives
// Other, whose rows are passed over without a complaint.
Section SectionOf(const QString& title) {
    const QString name = title.mid(2).trimmed().toLower();
    if (name == QLatin1String("vehicle"))
        return Section::Vehicle;
    if (name == QLatin1String("log"))
        return Section::Log;
    if (name == QLatin1String("costcategories"))
        return Section::CostCategories;
    if (name == QLatin1String("costs"))
        return Section::Costs;
    return Section::Other;
}

// The title must stand alone on its line. Trailing blank fields are allowed, but a row that begins
// with "##" and has text in a later field is treated as data. The record must hold at least one
// field.
bool IsSectionLine(const QStringList& record) {
    if (!record.first().trimmed().startsWith(QLatin1String("##")))
        return false;
    for (qsizetype i = 1; i < record.size(); ++i)
        if (!record.at(i).trimmed().isEmpty())
            return false;
    return true;
}

QString Location(const CForeignRow& row, const CForeignColumns& columns) {
    const QString latitude = row.Text(columns.StartingWith(QStringLiteral("latitude")));
    const QString longitude = row.Text(columns.StartingWith(QStringLiteral("longitude")));
    QString place = row.Text(columns.StartingWith(QStringLiteral("city")));
    const bool hasPoint = !latitude.isEmpty() && !longitude.isEmpty() &&
                          !(latitude.toDouble() == 0 && longitude.toDouble() == 0);
    if (hasPoint)
        place += (place.isEmpty() ? QString() : QStringLiteral(" ")) +
                 QStringLiteral("(%1, %2)").arg(latitude, longitude);
    return NoteLine(Tr("Location"), place);
}

} // namespace

struct CFuelioImport::State {
    ForeignLog log;
    ForeignVehicle vehicle;
    // Belongs to the section being read and is replaced at each header, so a row must be handled
    // before the next header arrives.
    CForeignColumns columns;
    std::map<QString, QString> categoryNames; // by CostTypeID
    // Positions rather than pointers, because the entries vector may move its elements as it
    // grows.
    std::vector<size_t> costEntries;          // positions of the entries that hold a CostTypeID
};

ForeignLog CFuelioImport::Read(CForeignCsvReader& reader) {
    State state;
    state.log.format = ForeignFormat::Fuelio;
    Section section = Section::None;
    bool expectHeader = false;
    bool anySection = false;
    QStringList record;
    while (NextForeignRecord(reader, state.log, record)) {
        // Tested before expectHeader, so a section without any lines does not swallow the title of
        // the next one as its header.
        if (IsSectionLine(record)) {
            section = SectionOf(record.first().trimmed());
            expectHeader = true;
            anySection = true;
            continue;
        }
        if (expectHeader) {
            state.columns = CForeignColumns(record);
            expectHeader = false;
            continue;
        }
        CForeignRow row(state.columns, record, reader.RecordLine());
        switch (section) {
        case Section::None:
            row.Fail(Tr("the line stands before the first section (such as \"## Log\")"));
            break;
        case Section::Vehicle:
            ReadVehicle(row, state.vehicle);
            break;
        case Section::Log:
            ReadLog(row, state);
            break;
        case Section::CostCategories:
            // An id listed twice keeps the last name. An empty name is stored too, and Finish
            // treats it like an unknown id.
            state.categoryNames[row.Text(QStringLiteral("CostTypeID"))] = row.Text(QStringLiteral("Name"));
            break;
        case Section::Costs:
            ReadCost(row, state);
            break;
        case Section::Other:
            break;
        }
        if (row.Failed())
            state.log.Refuse(row.Line(), row.Reason());
    }
    // An error already noted is kept, since the lack of sections may only be its result.
    if (!anySection && state.log.error.isEmpty())
        state.log.error = Tr("the file has no section such as \"## Log\"");
    Finish(state);
    // state.log is a member, not a local variable, so without std::move it would be copied.
    return std::move(state.log);
}

// Distance and fuel units count only as a pair: "1" with "2" gives miles and imperial gallons. A
// pair not listed, such as "0" with "1", leaves vehicle.units as it was.
void CFuelioImport::ReadVehicle(CForeignRow& row, ForeignVehicle& vehicle) {
    vehicle.name = row.Text(QStringLiteral("Name"));
    const QString distance = row.Text(QStringLiteral("DistUnit"));
    const QString fuel = row.Text(QStringLiteral("FuelUnit"));
    const QString consumption = row.Text(QStringLiteral("ConsumptionUnit"));
    if (distance == QLatin1String("0") && fuel == QLatin1String("0"))
        vehicle.units = ForeignUnits::KmLitres;
    else if (distance == QLatin1String("1") && fuel == QLatin1String("1"))
        vehicle.units = ForeignUnits::MilesUsGallons;
    else if (distance == QLatin1String("1") && fuel == QLatin1String("2"))
        vehicle.units = ForeignUnits::MilesImperialGallons;
    // The value is turned round: "0" becomes 1 and any other text becomes 0. An empty field leaves
    // the setting untouched.
    if (!consumption.isEmpty())
        vehicle.consumption = consumption == QLatin1String("0") ? 1 : 0;
}

void CFuelioImport::ReadLog(CForeignRow& row, State& state) {
    const CForeignColumns& columns = state.columns;
    const QString odometer = columns.StartingWith(QStringLiteral("odo"));
    const QString fuel = columns.StartingWith(QStringLiteral("fuel ("));
    const QString price = columns.StartingWith(QStringLiteral("price"));
    const QStringList required = {QStringLiteral("Data"), odometer, fuel};
    // StartingWith answers an empty name when no column fits. This has to be settled before
    // HasFields is asked about those names, and it refuses each row under such a header.
    if (odometer.isEmpty() || fuel.isEmpty() || !columns.Has(QStringLiteral("Data"))) {
        row.Fail(Tr("the header of \"## Log\" lacks one of the columns Data, Odo, Fuel"));
        return;
    }
    if (!row.HasFields(required))
        return;
    ForeignEntry entry;
    entry.line = row.Line();
    entry.date = row.Date(QStringLiteral("Data"), ParseIsoDate);
    // Numbers are kept as integers with the given count of decimals: 12345.6 becomes 123456, 40.5
    // of fuel becomes 40500 and a price of 60.75 becomes 6075.
    entry.odometer = row.Number(odometer, 1, kPoint);
    entry.fuel = row.Number(fuel, 3, kPoint);
    entry.cost = row.Number(price, 2, kPoint);
    if (entry.cost == 0) {
        // Only the price per unit: the cost is what that much fuel came to.
        const uint64_t unitPrice = row.Number(QStringLiteral("VolumePrice"), 5, kPoint);
        // Five decimals times three make eight, and the cost has two, so the product is divided by
        // 10^6; adding half of that first rounds to the nearest. 1.599 for 40.5 units: 159900 *
        // 40500 = 6475950000, which gives 6476, or 64.76. The 64-bit unitPrice keeps the product
        // from being cut to 32 bits.
        const uint64_t total = (unitPrice * entry.fuel + 500000) / 1000000;
        if (total > UINT32_MAX)
            row.Fail(Tr("the cost of the line is too large"));
        // A total too large is cut here, but its row has already failed and is dropped before the
        // entry is stored.
        entry.cost = uint32_t(total);
    }
    const QString full = row.Text(QStringLiteral("Full"));
    entry.missing = row.Flag(QStringLiteral("Missed"));
    // An empty "Full" field counts as a full tank; only a stated no makes the entry partial. A
    // missed fill-up takes precedence, so the two marks are not set together.
    entry.partial = !full.isEmpty() && !row.Flag(QStringLiteral("Full")) && !entry.missing;
    if (row.Failed())
        return;
    // This is a finished name, not an id, so the entry is not listed in costEntries and Finish
    // leaves it alone.
    entry.category = LoadStringRes(Str::Fuel);
    entry.note = JoinNote({row.Text(columns.StartingWith(QStringLiteral("notes"))), Location(row, columns)});
    state.vehicle.entries.push_back(std::move(entry));
}

// One row can give up to three things: the cost entry, a recurring cost and a reminder. Whatever
// can refuse the row is checked before the first of them is stored, so a refused row leaves no
// part behind.
void CFuelioImport::ReadCost(CForeignRow& row, State& state) {
    const QStringList required = {QStringLiteral("Date"), QStringLiteral("Cost"),
                                  QStringLiteral("CostTypeID")};
    if (const QStringList missing = state.columns.Missing(required); !missing.isEmpty()) {
        row.Fail(Tr("the header of \"## Costs\" has no column \"%1\"").arg(missing.first()));
        return;
    }
    if (!row.HasFields(required) || row.Flag(QStringLiteral("isTemplate")))
        return; // a template is no cost, only the form of later ones
    ForeignEntry entry;
    entry.line = row.Line();
    entry.date = row.Date(QStringLiteral("Date"), ParseIsoDate);
    entry.odometer = row.Number(QStringLiteral("Odo"), 1, kPoint);
    entry.cost = row.Number(QStringLiteral("Cost"), 2, kPoint);
    entry.credit = row.Flag(QStringLiteral("isIncome"));
    const QString title = row.Text(QStringLiteral("CostTitle"));
    const QString typeId = row.Text(QStringLiteral("CostTypeID"));
    const uint32_t months = row.Number(QStringLiteral("RepeatMonths"), 0, kPoint);
    const uint32_t remindOdometer = row.Number(QStringLiteral("RemindOdo"), 1, kPoint);
    const uint32_t repeatOdometer = row.Number(QStringLiteral("RepeatOdo"), 1, kPoint);
    const QString remindText = row.Text(QStringLiteral("RemindDate"));
    // The reminder date is optional: an empty field or "0" means none and must not reach the date
    // parser, which would judge it as a date.
    const bool hasRemindDate = !remindText.isEmpty() && remindText != QLatin1String("0");
    const CDate remindDate =
        hasRemindDate ? row.Date(QStringLiteral("RemindDate"), ParseIsoDate) : CDate::Invalid();
    // The limit is 100 years; it also keeps the casts to int and the date arithmetic below within
    // a sensible range.
    if (months > 1200)
        row.Fail(Tr("a repetition of %1 months is too long").arg(months));
    if (row.Failed())
        return;
    entry.category = typeId;
    entry.note = JoinNote({title, row.Text(QStringLiteral("Notes"))});
    // Taken before push_back, so the size is the index the entry is about to get.
    state.costEntries.push_back(state.vehicle.entries.size());
    state.vehicle.entries.push_back(entry);
    if (months > 0 && !entry.credit) {
        // The line is the cost that was paid; the recurring cost books the ones after it.
        ForeignRecurringCost cost;
        cost.line = row.Line();
        cost.start = entry.date;
        // Moves the start past the payment already entered: paid on 2024-01-15 and repeated every
        // 12 months, it starts on 2025-01-15. Starting on the payment date would book that cost
        // twice.
        AddMonths(cost.start, int(months));
        cost.months = int(months);
        cost.amount = entry.cost;
        cost.category = typeId;
        cost.title = title;
        state.vehicle.recurringCosts.push_back(std::move(cost));
    }
    if (remindDate.IsValid() || remindOdometer > 0) {
        ForeignReminder reminder;
        reminder.line = row.Line();
        reminder.date = remindDate;
        reminder.odometer = remindOdometer;
        // A repeat distance has nothing to count from without a due odometer, so it is dropped
        // then.
        reminder.repeatMileage = remindOdometer > 0 ? repeatOdometer : 0;
        if (remindDate.IsValid() && months > 0) {
            CDate next = remindDate;
            AddMonths(next, int(months));
            // The reminder repeats in days, so the months are measured on the calendar from this
            // due date: 3 months from 2023-01-15 end on 2023-04-15, which gives 90 days.
            reminder.repeatDays = next.Days() - remindDate.Days();
        }
        reminder.title = title.isEmpty() ? row.Text(QStringLiteral("Notes")) : title;
        reminder.category = typeId;
        state.vehicle.reminders.push_back(std::move(reminder));
    }
}

void CFuelioImport::Finish(State& state) {
    // An id without a usable name still gets a readable category: 7 becomes "Cost type 7", in the
    // user's language.
    const auto name = [&state](const QString& id) {
        const auto it = state.categoryNames.find(id);
        if (it != state.categoryNames.end() && !it->second.isEmpty())
            return it->second;
        return Tr("Cost type %1").arg(id);
    };
    ForeignVehicle& vehicle = state.vehicle;
    for (size_t i : state.costEntries)
        vehicle.entries[i].category = name(vehicle.entries[i].category);
    for (ForeignReminder& reminder : vehicle.reminders)
        reminder.category = name(reminder.category);
    for (ForeignRecurringCost& cost : vehicle.recurringCosts)
        cost.category = name(cost.category);
    KeepNewestRecurringCosts(vehicle.recurringCosts);
    // A name alone is enough to keep the vehicle. With nothing at all read, the log stays without
    // vehicles instead of holding an empty one.
    if (!vehicle.entries.empty() || !vehicle.recurringCosts.empty() || !vehicle.reminders.empty() ||
        !vehicle.name.isEmpty())
        state.log.vehicles.push_back(std::move(vehicle));
}
