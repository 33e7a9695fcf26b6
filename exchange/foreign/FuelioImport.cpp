/*
 * Turns a CSV file cut into "##" sections into a log with at most one vehicle. Read walks the
 * records as a small state machine: a section title, then a header line, then data lines, which go
 * to the handler of their section together with a shared State. The handlers append entries whose
 * category, station or unit may still be open and remember their positions in the vehicle's list.
 * Finish settles these after the last record, because the sections that explain ids may follow the
 * lines that use them. A refused line does not stop the reading.
 */
#include "exchange/foreign/FuelioImport.h"

#include "calc/Date.h"
#include "core/StringTable.h"
#include "exchange/foreign/ForeignColumns.h"
#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/ForeignRow.h"
#include "exchange/UnitConversion.h"

#include <map>
#include <optional>

namespace {

const QChar kPoint(u'.');

enum class Section { None, Vehicle, Log, CostCategories, Costs, FavStations, Other };

// Expects a trimmed title that starts with "##", which IsSectionLine has checked: "## Log" loses
// two characters, then its blank, and is compared in lower case as "log".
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
    if (name == QLatin1String("favstations"))
        return Section::FavStations;
    return Section::Other;
}

// The fields after the title must be blank, so "## Log,,," is a title, while a data line whose
// first text happens to start with "##" stays data. The record must have at least one field.
bool IsSectionLine(const QStringList& record) {
    if (!record.first().trimmed().startsWith(QLatin1String("##")))
        return false;
    for (qsizetype i = 1; i < record.size(); ++i)
        if (!record.at(i).trimmed().isEmpty())
            return false;
    return true;
}

// FuelUnit and FuelUnitTank2: 0 litres, 1 US gallons, 2 imperial gallons; nothing for a unit
// that is no volume of those.
std::optional<ForeignVolume> VolumeUnit(const QString& code) {
    if (code == QLatin1String("0"))
        return ForeignVolume::Litres;
    if (code == QLatin1String("1"))
        return ForeignVolume::UsGallons;
    if (code == QLatin1String("2"))
        return ForeignVolume::ImperialGallons;
    // An empty code and the kilograms of code 4 end here too, so callers test IsKilograms first
    // where kilograms have a meaning.
    return std::nullopt;
}

// FuelUnit 4: kilograms, the unit of a CNG tank.
bool IsKilograms(const QString& code) {
    return code == QLatin1String("4");
}

// The log's fuel column: "Fuel (litres)" and the like, or headed by its unit alone ("kg").
QString FuelColumn(const CForeignColumns& columns) {
    // The first match in header order wins. The name is returned as the header spells it, not in
    // lower case, because the callers look up fields by it; an empty result makes ReadLog refuse
    // the line.
    for (const QString& name : columns.Names()) {
        const QString key = name.toLower();
        if (key.startsWith(QLatin1String("fuel (")) || key.startsWith(QLatin1String("fuel(")) ||
            key == QLatin1String("fuel") || key == QLatin1String("kg") || key.contains(QLatin1String("(kg)")))
            return name;
    }
    return QString();
}

// Placeholders Fuelio writes where no reminder is set.
bool IsPlaceholderRemindDate(const QString& text) {
    // The date is compared by its start, so a time written after it makes no difference.
    return text.isEmpty() || text == QLatin1String("0") || text.startsWith(QLatin1String("2011-01-01"));
}

// Gives for example "Graz (47.07, 15.44)", or the city or the point alone when the other is not
// there.
QString Location(const CForeignRow& row, const CForeignColumns& columns) {
    const QString latitude = row.Text(columns.StartingWith(QStringLiteral("latitude")));
    const QString longitude = row.Text(columns.StartingWith(QStringLiteral("longitude")));
    QString place = row.Text(columns.StartingWith(QStringLiteral("city")));
    const bool hasPoint = !latitude.isEmpty() && !longitude.isEmpty() &&
                          !(latitude.toDouble() == 0 && longitude.toDouble() == 0);
    if (hasPoint)
        place += (place.isEmpty() ? QString() : QStringLiteral(" ")) +
                 QStringLiteral("(%1, %2)").arg(latitude, longitude);
    return NoteLine(CText::tr("Location"), place);
}

} // namespace

// Lives for one call of Read and is handed to the handlers by reference. Entries are remembered by
// position, not by pointer, because the vector moves them when it grows; so nothing may be removed
// or reordered in vehicle.entries before Finish is through.
struct CFuelioImport::State {
    // A refuel whose note waits for the name of its station, or whose fuel is in the second
    // tank's unit: both are known only once the whole file is read.
    struct Pending {
        size_t entry;
        QString note;     // the note without the station
        QString location; // the note's location line
        QString station;  // StationID; "" for none
        bool secondTank = false;
        QString fuel; // as the file writes it
    };

    ForeignLog log;
    ForeignVehicle vehicle;
    // The header of the section being read, replaced at the next header line.
    CForeignColumns columns;
    std::map<QString, QString> categoryNames; // by CostTypeID
    std::map<QString, QString> stationNames;  // by the ID of "## FavStations"
    std::vector<size_t> costEntries;          // positions of the entries that hold a CostTypeID
    std::vector<Pending> pending;
    QString tank1Unit;                // FuelUnit
    QString tank2Unit;                // FuelUnitTank2; "" when the file does not give it
    // Decides about kilograms when the file gives no FuelUnit.
    bool kgColumn = false;            // the log's fuel column is headed in kilograms
    std::vector<size_t> tank1Entries; // refuels of the first tank, told their unit at the end
    // A section of the file that is not read, while its lines are counted.
    QString skipped;
    // The line of the section's title, where the remark about it is placed.
    int skippedLine = 0;
    int skippedRows = 0;
};

ForeignLog CFuelioImport::Read(CForeignCsvReader& reader) {
    State state;
    state.log.format = ForeignFormat::Fuelio;
    Section section = Section::None;
    bool expectHeader = false;
    bool anySection = false;
    QStringList record;
    while (NextForeignRecord(reader, state.log, record)) {
        // Tested before the header, so that a section without any lines is not given the next
        // section's title as its header.
        if (IsSectionLine(record)) {
            // Has to come before the new title is stored, which would overwrite the name of the
            // section that just ended.
            EndSkipped(state);
            section = SectionOf(record.first().trimmed());
            if (section == Section::Other) {
                state.skipped = record.first().trimmed();
                state.skippedLine = reader.RecordLine();
            }
            // Set for skipped sections too: their header is consumed like any other and does not
            // count among the skipped lines.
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
            row.Fail(CText::tr("the line stands before the first section (such as \"## Log\")"));
            break;
        case Section::Vehicle:
            ReadVehicle(row, state);
            break;
        case Section::Log:
            ReadLog(row, state);
            break;
        case Section::CostCategories:
            // A repeated id takes the later name. An empty name is stored as it is, and Finish
            // treats it like an unknown id.
            state.categoryNames[row.Text(QStringLiteral("CostTypeID"))] = row.Text(QStringLiteral("Name"));
            break;
        case Section::Costs:
            ReadCost(row, state);
            break;
        case Section::FavStations:
            ReadStation(row, state);
            break;
        case Section::Other:
            ++state.skippedRows;
            break;
        }
        // The handlers only note a failure in the row; the refusal is made here for all of them.
        // They leave before appending anything, so a refused line adds nothing to the vehicle.
        if (row.Failed())
            state.log.Refuse(row.Line(), row.Reason());
    }
    // The last section has no title after it that would close it.
    EndSkipped(state);
    if (!anySection && state.log.error.isEmpty())
        state.log.error = CText::tr("the file has no section such as \"## Log\"");
    // Finish adds remarks and hands the vehicle to the log, so it must run before the lines are
    // ordered.
    Finish(state);
    state.log.OrderLines();
    // The log is a member of a local object, which a plain return would copy.
    return std::move(state.log);
}

// Does nothing for sections that were read, as their title is not stored in skipped, nor for a
// skipped section without data lines. Name and count are cleared so that the next section starts
// from zero.
void CFuelioImport::EndSkipped(State& state) {
    if (!state.skipped.isEmpty() && state.skippedRows > 0)
        state.log.Remark(state.skippedLine, CText::tr("the section \"%1\" is not imported (lines in it: %2)")
                                                .arg(state.skipped)
                                                .arg(state.skippedRows));
    state.skipped.clear();
    state.skippedRows = 0;
}

// The units are set when both codes are known: DistUnit 0 is kilometres and 1 is miles, so
// DistUnit 1 with FuelUnit 0 gives miles and litres. With any other code the vehicle's units stay
// untouched.
void CFuelioImport::ReadVehicle(CForeignRow& row, State& state) {
    ForeignVehicle& vehicle = state.vehicle;
    vehicle.name = row.Text(QStringLiteral("Name"));
    const QString distance = row.Text(QStringLiteral("DistUnit"));
    const QString fuel = row.Text(QStringLiteral("FuelUnit"));
    const QString consumption = row.Text(QStringLiteral("ConsumptionUnit"));
    state.tank1Unit = fuel;
    state.tank2Unit = row.Text(QStringLiteral("FuelUnitTank2"));
    // A CNG car keeps its kilograms as the fuel figure of a car in litres.
    const std::optional<ForeignVolume> volume =
        IsKilograms(fuel) ? std::optional<ForeignVolume>(ForeignVolume::Litres) : VolumeUnit(fuel);
    if ((distance == QLatin1String("0") || distance == QLatin1String("1")) && volume)
        vehicle.units = CUnitConversion::Combine(distance == QLatin1String("0"), *volume);
    // The numbering turns round: ConsumptionUnit 0 becomes 1, any other code becomes 0, and an
    // empty field leaves the vehicle's value alone.
    if (!consumption.isEmpty())
        vehicle.consumption = consumption == QLatin1String("0") ? 1 : 0;
}

// Appends one refuel. Columns are found by the start of their names, since the headers carry
// units. All fields are read before the one check for failure, and positions for the later steps
// are stored before the entry is appended.
void CFuelioImport::ReadLog(CForeignRow& row, State& state) {
    const CForeignColumns& columns = state.columns;
    const QString odometer = columns.StartingWith(QStringLiteral("odo"));
    const QString fuel = FuelColumn(columns);
    const QString price = columns.StartingWith(QStringLiteral("price"));
    const QStringList required = {QStringLiteral("Data"), odometer, fuel};
    // A column that was not found has an empty name; the plain "Odo" or "Fuel" takes its place so
    // that the message can name it.
    if (const QStringList missing =
            columns.Missing({QStringLiteral("Data"), odometer.isEmpty() ? QStringLiteral("Odo") : odometer,
                             fuel.isEmpty() ? QStringLiteral("Fuel") : fuel});
        !missing.isEmpty()) {
        row.Fail(CText::tr("the header of \"## Log\" has no column \"%1\"").arg(missing.first()));
        return;
    }
    state.kgColumn = fuel.contains(QLatin1String("kg"), Qt::CaseInsensitive);
    if (!row.HasFields(required))
        return;
    ForeignEntry entry;
    entry.line = row.Line();
    entry.date = row.Date(QStringLiteral("Data"), ParseIsoDate);
    // Numbers are kept as integers with fixed decimals: one for the odometer (12345.6 is 123456),
    // three for fuel, two for money.
    entry.odometer = row.Number(odometer, 1, kPoint);
    entry.fuel = row.Number(fuel, 3, kPoint);
    entry.cost = row.Number(price, 2, kPoint);
    if (entry.cost == 0) {
        // Only the price per unit: the cost is what that much fuel came to.
        const uint64_t unitPrice = row.Number(QStringLiteral("VolumePrice"), 5, kPoint);
        // Five decimals times three gives eight, and dividing by a million leaves two, rounded
        // half up by the added half million: 1.459 times 40.5 is 145900 * 40500 = 5908950000,
        // which becomes 5909, or 59.09. Two 32-bit factors and the half million fit into 64 bits.
        const uint64_t total = (unitPrice * entry.fuel + 500000) / 1000000;
        if (total > UINT32_MAX)
            row.Fail(CText::tr("the cost of the line is too large"));
        // A total that was too large is cut here, but the row has failed by then and the entry is
        // dropped below.
        entry.cost = uint32_t(total);
    }
    const QString full = row.Text(QStringLiteral("Full"));
    entry.missing = row.Flag(QStringLiteral("Missed"));
    // An empty Full field counts as a full tank, and a missed refuel takes precedence: missing and
    // partial are not set together.
    entry.partial = !full.isEmpty() && !row.Flag(QStringLiteral("Full")) && !entry.missing;
    if (row.Failed())
        return;
    entry.category = LoadStringRes(Str::Fuel);
    const QString notes = row.Text(columns.StartingWith(QStringLiteral("notes")));
    const QString location = Location(row, columns);
    entry.note = JoinNote({notes, location});
    QString station = row.Text(columns.StartingWith(QStringLiteral("stationid")));
    if (station == QLatin1String("0"))
        station.clear();
    const bool secondTank = row.Text(QStringLiteral("TankNumber")) == QLatin1String("2");
    // The position is the size before the entry is appended at the end of this method; the same
    // holds for the pending record below.
    if (!secondTank)
        state.tank1Entries.push_back(state.vehicle.entries.size());
    // A refuel of the first tank without a station is complete and keeps the note made above; the
    // others get theirs rebuilt in FinishRefuels.
    if (!station.isEmpty() || secondTank)
        state.pending.push_back(
            {state.vehicle.entries.size(), notes, location, station, secondTank, row.Text(fuel)});
    state.vehicle.entries.push_back(std::move(entry));
}

// A row without id or name is passed over without a refusal. That keeps "" out of the map, which
// FinishRefuels relies on when a refuel has no station.
void CFuelioImport::ReadStation(CForeignRow& row, State& state) {
    const CForeignColumns& columns = state.columns;
    const QString id = row.Text(columns.FirstOf({QStringLiteral("ID"), QStringLiteral("StationID")}));
    const QString name = row.Text(columns.FirstOf({QStringLiteral("Name"), QStringLiteral("StationName")}));
    if (!id.isEmpty() && !name.isEmpty())
        state.stationNames[id] = name;
}

// One line can yield three things: the cost itself, a recurring cost and a reminder. All three
// carry the CostTypeID as their category until Finish puts the name there.
void CFuelioImport::ReadCost(CForeignRow& row, State& state) {
    const QStringList required = {QStringLiteral("Date"), QStringLiteral("Cost"),
                                  QStringLiteral("CostTypeID")};
    if (const QStringList missing = state.columns.Missing(required); !missing.isEmpty()) {
        row.Fail(CText::tr("the header of \"## Costs\" has no column \"%1\"").arg(missing.first()));
        return;
    }
    if (!row.HasFields(required) || row.Flag(QStringLiteral("isTemplate")))
        return; // a template is no cost, only the form of later ones
    ForeignEntry entry;
    entry.line = row.Line();
    entry.date = row.Date(QStringLiteral("Date"), ParseIsoDate);
    entry.odometer = row.Number(QStringLiteral("Odo"), 1, kPoint);
    entry.noOdometer = entry.odometer == 0; // Fuelio's 0 means "not given"
    entry.cost = row.Number(QStringLiteral("Cost"), 2, kPoint);
    entry.credit = row.Flag(QStringLiteral("isIncome"));
    const QString title = row.Text(QStringLiteral("CostTitle"));
    const QString typeId = row.Text(QStringLiteral("CostTypeID"));
    const uint32_t months = row.Number(QStringLiteral("RepeatMonths"), 0, kPoint);
    const uint32_t remindOdometer = row.Number(QStringLiteral("RemindOdo"), 1, kPoint);
    const uint32_t repeatOdometer = row.Number(QStringLiteral("RepeatOdo"), 1, kPoint);
    // Fuelio writes 2011-01-01 on every cost without a reminder: that date names none.
    const bool hasRemindDate = !IsPlaceholderRemindDate(row.Text(QStringLiteral("RemindDate")));
    // A placeholder such as "0" is not handed to the date reader, as it would not read as a day.
    const CDate remindDate =
        hasRemindDate ? row.Date(QStringLiteral("RemindDate"), ParseIsoDate) : CDate::Invalid();
    // The bound of 100 years also keeps the conversions to int and the date arithmetic below
    // within range.
    if (months > 1200)
        row.Fail(CText::tr("a repetition of %1 months is too long").arg(months));
    if (row.Failed())
        return;
    entry.category = typeId;
    entry.note = JoinNote({title, row.Text(QStringLiteral("Notes"))});
    state.costEntries.push_back(state.vehicle.entries.size());
    // Copied, not moved, because the recurring cost below still reads the entry.
    state.vehicle.entries.push_back(entry);
    if (months > 0 && !entry.credit) {
        // The line is the cost that was paid; the recurring cost books the ones after it.
        ForeignRecurringCost cost;
        cost.line = row.Line();
        cost.start = entry.date;
        // The first booking lies one period after the payment: paid on 2024-01-15 with 12 months,
        // it starts on 2025-01-15.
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
        // A repeat distance counts only together with an odometer reading to start from.
        reminder.repeatMileage = remindOdometer > 0 ? repeatOdometer : 0;
        if (remindDate.IsValid() && months > 0) {
            CDate next = remindDate;
            AddMonths(next, int(months));
            // The period in days is measured from this reminder's date, since months differ in
            // length: one month from 2024-01-01 gives 31, one from 2024-02-01 gives 29.
            reminder.repeatDays = next.Days() - remindDate.Days();
        }
        reminder.title = title.isEmpty() ? row.Text(QStringLiteral("Notes")) : title;
        reminder.category = typeId;
        state.vehicle.reminders.push_back(std::move(reminder));
    }
}

// Runs once all sections are read. First-tank refuels in kilograms are marked first; then the
// pending ones get their tank's category and unit, and their notes are put together anew with the
// station's name.
void CFuelioImport::FinishRefuels(State& state) {
    ForeignVehicle& vehicle = state.vehicle;
    // Without a unit of its own the second tank takes the first one's, as older files mean.
    const std::optional<ForeignVolume> tank2 =
        VolumeUnit(state.tank2Unit.isEmpty() ? state.tank1Unit : state.tank2Unit);
    const QString stationLabel = CText::tr("Station");
    const QString tank2Category = CText::tr("Fuel (tank 2)");
    const QString cngCategory = QStringLiteral("CNG");
    // The unit from "## Vehicle" decides; the heading of the fuel column is asked when that unit
    // is empty.
    const bool tank1Kg = IsKilograms(state.tank1Unit) || (state.tank1Unit.isEmpty() && state.kgColumn);
    const bool tank2Kg = IsKilograms(state.tank2Unit);
    // Kilograms kept as the fuel figure, in a category of their own: consumption per category
    // stays in one unit.
    int kgRefuels = 0;
    int firstKgLine = 0;
    const auto keepKilograms = [&](ForeignEntry& entry) {
        entry.category = cngCategory;
        entry.keepFuel = true;
        entry.units = ForeignUnits::Unknown;
        // Keeps the smallest line number, because the second tank's refuels come after all of the
        // first tank's and may stand earlier in the file.
        if (kgRefuels++ == 0 || entry.line < firstKgLine)
            firstKgLine = entry.line;
    };
    if (tank1Kg)
        for (size_t i : state.tank1Entries)
            keepKilograms(vehicle.entries[i]);
    for (const State::Pending& p : state.pending) {
        ForeignEntry& entry = vehicle.entries[p.entry];
        QString fuelLine;
        if (p.secondTank && tank2Kg) {
            keepKilograms(entry);
        } else if (p.secondTank) {
            // A category of its own keeps each tank's consumption apart when one is chosen.
            entry.category = tank2Category;
            if (tank2 && vehicle.units != ForeignUnits::Unknown) {
                // The distance unit is the car's, the volume the tank's: a car in kilometres and
                // litres with tank unit 1 gets kilometres and US gallons for this entry.
                entry.units = CUnitConversion::Combine(CUnitConversion::IsKm(vehicle.units), *tank2);
            } else if (!tank2) {
                fuelLine = NoteLine(CText::tr("Fuel of tank 2"),
                                    CText::tr("%1 (Fuelio's unit %2)").arg(p.fuel, state.tank2Unit));
                // With no fuel and neither flag set the line is a plain cost; the amount survives
                // as text in the note.
                entry.fuel = 0;
                entry.partial = false;
                entry.missing = false;
                state.log.Remark(entry.line, CText::tr("the fuel of tank 2 is in a unit the car cannot hold: "
                                                       "the line is a cost, its amount in the note"));
            }
        }
        // An id without a name, or no id at all, finds nothing here, and the note then has no
        // station line.
        const auto name = state.stationNames.find(p.station);
        const QString station =
            name == state.stationNames.end() ? QString() : NoteLine(stationLabel, name->second);
        entry.note = JoinNote({p.note, fuelLine, station, p.location});
    }
    if (kgRefuels > 0)
        state.log.Remark(
            firstKgLine,
            CText::tr("%n refuels of CNG are in kilograms: they are kept in the category \"%1\", "
                      "each with its kilograms as the fuel figure",
                      nullptr, kgRefuels)
                .arg(cngCategory));
}

void CFuelioImport::Finish(State& state) {
    FinishRefuels(state);
    // An id without a usable name stays recognizable: id 7 becomes "Cost type 7".
    const auto name = [&state](const QString& id) {
        const auto it = state.categoryNames.find(id);
        if (it != state.categoryNames.end() && !it->second.isEmpty())
            return it->second;
        return CText::tr("Cost type %1").arg(id);
    };
    ForeignVehicle& vehicle = state.vehicle;
    // Goes through costEntries and not all entries, because refuels already hold real category
    // names, which would be taken for unknown ids. For the same reason the replacement must run
    // just once.
    for (size_t i : state.costEntries)
        vehicle.entries[i].category = name(vehicle.entries[i].category);
    for (ForeignReminder& reminder : vehicle.reminders)
        reminder.category = name(reminder.category);
    for (ForeignRecurringCost& cost : vehicle.recurringCosts)
        cost.category = name(cost.category);
    KeepNewestRecurringCosts(vehicle.recurringCosts);
    // A car with a name and no lines is still kept; one with nothing at all is left out of the
    // log.
    if (!vehicle.entries.empty() || !vehicle.recurringCosts.empty() || !vehicle.reminders.empty() ||
        !vehicle.name.isEmpty())
        state.log.vehicles.push_back(std::move(vehicle));
}
