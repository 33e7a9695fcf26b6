/*
 * Brings the vehicles of another program's file into the car store, all of them or none. Import
 * reads the file, asking the user for whatever the file leaves open, and hands the log to Store.
 * Store settles units and target car first, then opens one transaction in which each vehicle
 * passes through OpenTarget and StoreVehicle, which convert its values to the units and currency
 * of the car then open. The steps inside return false on failure and may leave a reason in
 * m_failure; Store alone rolls back and shows it. ReportText afterwards words what the run
 * gathered in the members.
 */
#include "exchange/foreign/ForeignImport.h"

#include "calc/CurrencyTable.h"
#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "core/Unit.h"
#include "exchange/CurrencyMatch.h"
#include "exchange/FileAccess.h"
#include "exchange/foreign/ForeignFile.h"
#include "exchange/foreign/OdometerReadings.h"
#include "exchange/UnitConversion.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

using Answer = CPrompt::Answer;

// Decides whether a re-import has met an item the car already holds. The end date is left out of
// the comparison, so an item that was given another end still counts as the same one. Amounts are
// compared in the car's currency, after conversion.
bool SameRecurringCost(const CRecurringCost& a, const CRecurringCost& b) {
    return a.StartDate() == b.StartDate() && a.Interval() == b.Interval() && a.Amount() == b.Amount() &&
           a.Title() == b.Title() && a.Category().compare(b.Category(), Qt::CaseInsensitive) == 0;
}

// A due date or due odometer counts only when the reminder is based on it, so a leftover value in
// the unused field does not make two reminders differ. The repeat intervals are not compared.
bool SameReminder(const CReminder& a, const CReminder& b) {
    return a.Type() == b.Type() && (!a.IsDateBased() || a.DueDate() == b.DueDate()) &&
           (!a.IsMileageBased() || a.DueOdometer() == b.DueOdometer()) && a.Title() == b.Title() &&
           a.Category().compare(b.Category(), Qt::CaseInsensitive) == 0;
}

} // namespace

CForeignImport::CForeignImport(CCarStore& store, CPrompt& prompt, const ForeignImportSettings& settings)
    : m_store(store), m_prompt(prompt), m_settings(settings) {}

// One row between conversion and saving: the numbers are in the units and currency of the car, and
// the odometer may still be filled in by FillOdometers. The row pointer leads into the vehicle's
// entries, which must outlive it and not be moved.
struct CForeignImport::ConvertedEntry {
    const ForeignEntry* row;
    uint32_t odometer;
    uint32_t fuel;
    uint32_t cost;
};

CDate CForeignImport::OpenEndDate() {
    return CDate::FromYmd(2031, 12, 31); // the last day the car header's item dates can hold
}

// Answers are gathered in a local copy of the read options, so the settings stay as given and a
// second import asks anew. The path is kept before reading because AskReadOptions names the file
// in its questions.
ForeignImportResult CForeignImport::Import(const QString& path) {
    m_path = path;
    ForeignReadOptions options = m_settings.read;
    ForeignLog log = CForeignFile::Read(path, m_settings.format, options);
    // A file that leaves its date order or record kind open is read again once the user said it.
    while (log.error.isEmpty() && (log.needsDateOrder || log.needsRecordKind)) {
        if (const ForeignImportResult r = AskReadOptions(log, options); r != ForeignImportResult::Imported)
            return r;
        log = CForeignFile::Read(path, m_settings.format, options);
    }
    return Store(log, path);
}

// Imported here means only "go on": the options are filled and the file can be read again. Both
// open points are settled in one call, so a file lacking date order and record kind is read twice,
// not three times.
ForeignImportResult CForeignImport::AskReadOptions(const ForeignLog& log, ForeignReadOptions& options) {
    const QString name = QFileInfo(m_path).fileName();
    if (log.needsDateOrder && options.dateOrder == ForeignDateOrder::Unknown) {
        // Without permission to ask, the result names what is missing, so that the caller can set
        // it and import again. The askUnits setting governs these questions as well as those about
        // units.
        if (!m_settings.askUnits)
            return ForeignImportResult::NeedsDateOrder;
        const Answer answer =
            m_prompt.Ask(CText::tr("The dates of the file %1 can be read day first or month first, and the "
                                   "file does not tell which.\nAre they day/month/year?\n(\"No\": "
                                   "month/day/year)")
                             .arg(name),
                         CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        // Anything but a clear yes or no, such as a closed dialog, cancels; guessing would turn
        // 03/04 into the wrong one of 3 April and 4 March.
        if (answer != Answer::Yes && answer != Answer::No)
            return ForeignImportResult::Cancelled;
        options.dateOrder =
            answer == Answer::Yes ? ForeignDateOrder::DayMonthYear : ForeignDateOrder::MonthDayYear;
    }
    if (log.needsRecordKind && options.recordKind.isEmpty()) {
        if (!m_settings.askUnits)
            return ForeignImportResult::NeedsKind;
        const Answer service = m_prompt.Ask(
            CText::tr("The file %1 does not say what its records are.\nAre they services?\n(\"No\": repairs "
                      "or upgrades)")
                .arg(name),
            CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        if (service != Answer::Yes && service != Answer::No)
            return ForeignImportResult::Cancelled;
        // Three kinds from two yes-or-no questions: yes gives a service, no and yes a repair, no
        // and no an upgrade. The kind is the translated word, not a fixed key.
        if (service == Answer::Yes) {
            options.recordKind = CText::tr("Service");
        } else {
            const Answer repair = m_prompt.Ask(CText::tr("Are they repairs?\n(\"No\": upgrades)"),
                                               CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
            if (repair != Answer::Yes && repair != Answer::No)
                return ForeignImportResult::Cancelled;
            options.recordKind = repair == Answer::Yes ? CText::tr("Repair") : CText::tr("Upgrade");
        }
    }
    // An answer the reader does not take would ask for ever.
    if ((log.needsDateOrder && options.dateOrder == ForeignDateOrder::Unknown) ||
        (log.needsRecordKind && options.recordKind.isEmpty()))
        return ForeignImportResult::Cancelled;
    return ForeignImportResult::Imported;
}

// Shows the message and returns Failed, so that a caller can show and leave in one statement.
ForeignImportResult CForeignImport::Fail(const QString& message) {
    m_prompt.Ask(message, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return ForeignImportResult::Failed;
}

// Starts by replacing everything the previous run left in the members, since ReportText and the
// failure message are built from them. The format must be set before ChooseUnits, because
// NeedsUnits looks at it. The remarks are copied because FillOdometers adds to them while the log
// stays const.
ForeignImportResult CForeignImport::Store(const ForeignLog& log, const QString& path) {
    m_format = log.format;
    m_refusals = log.refusals;
    m_refusedLines = log.refusedLines;
    m_remarks = log.remarks;
    m_remarkedLines = log.remarkedLines;
    m_path = path;
    m_report = ForeignImportReport{};
    m_failure.clear();
    m_conversions.clear();
    if (!log.error.isEmpty())
        return Fail(ReadFailureText(path, log.error));
    // An empty file and a file with nothing but unreadable lines both have no rows; only the
    // second has lines to show the user.
    if (log.RowCount() == 0) {
        if (log.refusedLines == 0)
            return Fail(CText::tr("The file %1 holds no data to import.").arg(path));
        return Fail(CText::tr("No line of the file %1 could be read; nothing was imported.").arg(path) +
                    QLatin1Char('\n') + RefusalLines());
    }
    if (m_settings.refuseOnInvalid && log.refusedLines > 0)
        return Fail(CText::tr("The file %1 has lines that cannot be read; nothing was imported.").arg(path) +
                    QLatin1Char('\n') + RefusalLines());
    // Every question is asked before the transaction begins: a cancel leaves the store untouched,
    // and no transaction stays open while a dialog waits.
    ForeignUnits units = ForeignUnits::Unknown;
    if (const ForeignImportResult r = ChooseUnits(log, units); r != ForeignImportResult::Imported)
        return r;
    ForeignTarget target = ForeignTarget::OwnCar;
    if (const ForeignImportResult r = ChooseTarget(log, target); r != ForeignImportResult::Imported)
        return r;

    // Remembered now because OpenTarget changes the open car, and a failed import has to return to
    // this one.
    const QString previous = m_store.CurrentCarName();
    CStoreTransaction transaction(m_store.RecordStore());
    bool stored = true;
    for (const ForeignVehicle& vehicle : log.vehicles) {
        // Units the vehicle states itself win; the chosen ones only fill the gap. In a file with
        // one vehicle in known units and one without, the answer touches the second alone.
        const ForeignUnits fileUnits = vehicle.units != ForeignUnits::Unknown ? vehicle.units : units;
        stored = OpenTarget(vehicle, fileUnits, target) && StoreVehicle(vehicle, fileUnits);
        if (!stored)
            break;
        // Two vehicles can end up in the same car, which the report should name once.
        if (!m_report.cars.contains(m_store.CurrentCarName(), Qt::CaseInsensitive))
            m_report.cars << m_store.CurrentCarName();
    }
    // The file's first car is the one open afterwards.
    if (stored && m_report.cars.first().compare(m_store.CurrentCarName(), Qt::CaseInsensitive) != 0)
        stored = m_store.OpenExistingCar(m_report.cars.first());
    // A commit that fails takes the same way out as a failed step: roll back, reopen the previous
    // car, report.
    if (stored && transaction.Commit())
        return ForeignImportResult::Imported;
    // Fetched before the rollback and the reopening below, as these are store calls too and could
    // replace the error text.
    const QString storeReason =
        m_store.LastError().isEmpty() ? m_store.RecordStore().LastError() : m_store.LastError();
    const QString reason =
        !m_failure.isEmpty() ? m_failure : CText::tr("The data cannot be stored: %1").arg(storeReason);
    transaction.Rollback();
    // Closing the car keeps the names of its category list: those the file brought along are
    // no longer in the store and must not come back as placeholders.
    m_store.RebuildCategoryList();
    // An empty previous name means that no car was open before, so failing to reopen one is no
    // reason to open another.
    if (!m_store.OpenExistingCar(previous) && !previous.isEmpty())
        (void)m_store.OpenCar(QString()); // the car that was open is gone: any car, as at start
    return Fail(reason + QLatin1Char('\n') + CText::tr("Nothing was imported."));
}

// Units matter only where a number depends on them: a vehicle with nothing but costs, all without
// odometer and fuel, raises no question. For the Fuelly case the units stay Unknown, and
// ConversionFrom then passes the numbers through unchanged.
bool CForeignImport::NeedsUnits(const ForeignVehicle& vehicle) const {
    const bool entries = std::any_of(vehicle.entries.begin(), vehicle.entries.end(),
                                     [](const ForeignEntry& e) { return e.odometer != 0 || e.fuel != 0; });
    const bool reminders = std::any_of(vehicle.reminders.begin(), vehicle.reminders.end(),
                                       [](const ForeignReminder& r) { return r.odometer != 0; });
    // Fuelly's services go into the car their account's fuel-ups made: they take its units.
    return vehicle.units == ForeignUnits::Unknown && (entries || reminders) &&
           !(m_format == ForeignFormat::Fuelly && HasOwnCar(vehicle));
}

// With the current car as target the vehicle's name plays no part, so a car of that name does not
// count. A blank name never matches.
bool CForeignImport::HasOwnCar(const ForeignVehicle& vehicle) const {
    const QString name = vehicle.name.trimmed();
    return m_settings.target != ForeignTarget::Current && !name.isEmpty() && m_store.IsCarNameTaken(name);
}

// Leaves units at Unknown when no vehicle needs them. Otherwise the setting comes first, then the
// questions; one answer serves all vehicles of the file that state no units.
ForeignImportResult CForeignImport::ChooseUnits(const ForeignLog& log, ForeignUnits& units) {
    const bool needed = std::any_of(log.vehicles.begin(), log.vehicles.end(),
                                    [this](const ForeignVehicle& v) { return NeedsUnits(v); });
    if (!needed)
        return ForeignImportResult::Imported;
    if (m_settings.units != ForeignUnits::Unknown) {
        units = m_settings.units;
        return ForeignImportResult::Imported;
    }
    if (!m_settings.askUnits)
        return ForeignImportResult::NeedsUnits;
    // One question per unit: miles with litres, or kilometres with gallons, are common too.
    const Answer km = m_prompt.Ask(CText::tr("The file %1 does not say its units.\nAre its distances in "
                                             "kilometres?\n(\"No\": miles)")
                                       .arg(QFileInfo(m_path).fileName()),
                                   CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
    if (km != Answer::Yes && km != Answer::No)
        return ForeignImportResult::Cancelled;
    const Answer litres = m_prompt.Ask(CText::tr("Is its fuel in litres?\n(\"No\": gallons)"),
                                       CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
    if (litres != Answer::Yes && litres != Answer::No)
        return ForeignImportResult::Cancelled;
    ForeignVolume volume = ForeignVolume::Litres;
    // Asked only after "not litres", since the two gallons differ by about a fifth: 10 imperial
    // gallons are about 45.5 litres, 10 US gallons about 37.9.
    if (litres == Answer::No) {
        const Answer imperial =
            m_prompt.Ask(CText::tr("Are its gallons imperial gallons?\n(\"No\": US gallons)"),
                         CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        if (imperial != Answer::Yes && imperial != Answer::No)
            return ForeignImportResult::Cancelled;
        volume = imperial == Answer::Yes ? ForeignVolume::ImperialGallons : ForeignVolume::UsGallons;
    }
    units = CUnitConversion::Combine(km == Answer::Yes, volume);
    return ForeignImportResult::Imported;
}

// Runs after ChooseUnits and before any car is opened. With several vehicles the choice falls to
// cars of their own without a question, and a setting that demands the current car is an error,
// because it would mix their records.
ForeignImportResult CForeignImport::ChooseTarget(const ForeignLog& log, ForeignTarget& target) {
    target = ForeignTarget::OwnCar;
    if (log.vehicles.size() > 1) {
        if (m_settings.target == ForeignTarget::Current)
            return Fail(
                CText::tr("The file %1 holds %2 vehicles: each goes into a car of its own, none into the "
                          "current car.")
                    .arg(m_path)
                    .arg(log.vehicles.size()));
        return ForeignImportResult::Imported;
    }
    if (m_settings.target != ForeignTarget::Ask) {
        target = m_settings.target;
        return ForeignImportResult::Imported;
    }
    const QString name = log.vehicles.front().name;
    const QString current = m_store.CurrentCarName();
    // No question where both answers would lead to the same car, or where no car is open that
    // could take the data.
    if (!m_store.IsCarOpen() || name.compare(current, Qt::CaseInsensitive) == 0)
        return ForeignImportResult::Imported;
    const Answer answer = m_prompt.Ask(
        CText::tr("Do you want to import \"%1\" as a car of its own?\n(\"No\" will import for the current "
                  "car \"%2\")")
            .arg(name, current),
        CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
    if (answer == Answer::Yes)
        return ForeignImportResult::Imported;
    if (answer == Answer::No) {
        target = ForeignTarget::Current;
        return ForeignImportResult::Imported;
    }
    return ForeignImportResult::Cancelled;
}

// On success the target is the store's current car, which StoreVehicle and the methods below it
// rely on. A car that already exists keeps its own units and currency, and the file's values are
// converted to them; only a newly created one is set up from the file.
bool CForeignImport::OpenTarget(const ForeignVehicle& vehicle, ForeignUnits units, ForeignTarget target) {
    if (target == ForeignTarget::Current)
        return m_store.IsCarOpen();
    const QString name =
        vehicle.name.trimmed().isEmpty() ? LoadStringRes(Str::MyCar) : vehicle.name.trimmed();
    // The vehicle's car of an earlier import takes the file again, so a re-import adds nothing.
    if (m_store.IsCarOpen() && m_store.CurrentCarName().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    if (m_store.IsCarNameTaken(name))
        return m_store.OpenExistingCar(name);
    if (!m_store.CreateCar(name))
        return false;
    // A car made for the file takes the units and the currency the file gives.
    CCarHeader& header = m_store.Header();
    // With Unknown units the new car keeps those the store gave it.
    if (units != ForeignUnits::Unknown) {
        const bool km = CUnitConversion::IsKm(units);
        const bool litres = CUnitConversion::IsLitres(units);
        // A negative value means that the file names no consumption style; it then follows the
        // distance, so a kilometre file sets the flag and a mile file clears it.
        const bool consumption = vehicle.consumption >= 0 ? vehicle.consumption == 1 : km;
        header.SetUnits(&km, &litres, &consumption);
        header.SetDisplayUnits(&km, &litres);
    }
    // The currency from the settings goes before the one in the file. If the two differ, the costs
    // of the file are converted like those for any other car.
    if (!m_settings.currency.isEmpty())
        header.SetCurrency(m_settings.currency);
    else if (!vehicle.currency.isEmpty())
        header.SetCurrency(vehicle.currency);
    return m_store.SaveHeader();
}

// Reads the units of the car that is open, so OpenTarget must have run. Unknown units give a
// conversion that changes nothing.
CUnitConversion CForeignImport::ConversionFrom(ForeignUnits units) const {
    if (units == ForeignUnits::Unknown)
        return CUnitConversion();
    bool km = true;
    bool litres = true;
    m_store.GetUnits(&km, &litres, nullptr);
    return CUnitConversion(units, km, litres, m_settings.imperialGallons);
}

bool CForeignImport::StoreVehicle(const ForeignVehicle& vehicle, ForeignUnits units) {
    const CUnitConversion conversion = ConversionFrom(units);
    // Set anew for each vehicle, before the first cost is looked at: ToCarCurrency compares with
    // this value, and the next vehicle may go into a car with another currency.
    m_carCurrency = m_store.Currency();
    if (conversion.ConvertsAnything())
        m_conversions
            << CText::tr("odometers and fuel into the units of the car \"%1\"").arg(m_store.CurrentCarName());
    return StoreEntries(vehicle, conversion) && StoreItems(vehicle, conversion);
}

// Converts the amount in place and returns false, with the reason in m_failure, when it cannot. An
// amount without a currency is taken as the car's own. Without a table the loop does not run, and
// a foreign currency ends in the message about the missing entry.
bool CForeignImport::ToCarCurrency(uint32_t& amount, const QString& currency, int line) {
    if (currency.isEmpty() || IsSameCurrency(currency, m_carCurrency))
        return true;
    const CCurrencyTable* table = m_settings.currencies;
    for (int i = 0; table && i < table->Count(); ++i) {
        const CCurrencyRow row = table->GetAt(i);
        if (!IsSameCurrency(row.name, currency))
            continue;
        bool clamped = false;
        amount = table->ToHome(amount, row.name, &clamped);
        const QString what =
            CText::tr("costs in \"%1\" into \"%2\" with the currency table").arg(row.name, m_carCurrency);
        // Noted once per pair of currencies, not once per line.
        if (!m_conversions.contains(what))
            m_conversions << what;
        // A clamped amount is only the largest value that fits, not the cost in the file, so the
        // import stops instead of storing it.
        if (clamped) {
            m_failure = CText::tr("Line %1: the cost is too large in the currency of the car.").arg(line);
            return false;
        }
        return true;
    }
    // The texts are filled in by one call on purpose: a car name that contains something like "%4"
    // is then not taken for a placeholder.
    m_failure =
        CText::tr("Line %1 has a cost in \"%2\", which is not the currency of the car \"%3\" (\"%4\") and is "
                  "not in the currency table. Add \"%2\" with its factor under Currencies and import again.")
            .arg(line)
            .arg(currency, m_store.CurrentCarName(), m_carCurrency);
    return false;
}

// Works in passes over the whole vehicle: convert all rows, fill in missing odometers, sort, then
// save. A value that does not fit therefore stops the vehicle before its first entry is saved.
bool CForeignImport::StoreEntries(const ForeignVehicle& vehicle, const CUnitConversion& conversion) {
    // Entries whose fuel has units of its own (a second tank) convert with those.
    std::map<ForeignUnits, CUnitConversion> ownUnits;
    const CUnitConversion unchanged;
    // Applies to the fuel alone; the odometer of each entry converts with the vehicle's units. The
    // keepFuel mark goes before units of the entry's own. Conversions are cached per unit, and a
    // std::map keeps the returned references valid when more are added.
    const auto conversionOf = [&](const ForeignEntry& e) -> const CUnitConversion& {
        if (e.keepFuel)
            return unchanged;
        if (e.units == ForeignUnits::Unknown)
            return conversion;
        auto it = ownUnits.find(e.units);
        if (it == ownUnits.end())
            it = ownUnits.emplace(e.units, ConversionFrom(e.units)).first;
        return it->second;
    };
    std::vector<ConvertedEntry> rows;
    rows.reserve(vehicle.entries.size());
    bool anyWithout = false;
    for (const ForeignEntry& e : vehicle.entries) {
        const std::optional<uint32_t> odometer = conversion.Distance(e.odometer);
        const std::optional<uint32_t> fuel = conversionOf(e).Volume(e.fuel);
        if (!odometer || !fuel) {
            m_failure = CText::tr("Line %1: the odometer or the fuel is too large in the units of the car.")
                            .arg(e.line);
            return false;
        }
        uint32_t cost = e.cost;
        if (!ToCarCurrency(cost, e.currency.isEmpty() ? vehicle.currency : e.currency, e.line))
            return false;
        rows.push_back({&e, *odometer, *fuel, cost});
        // A zero odometer is treated as missing only if the reader marked it so; an unmarked zero
        // is stored as zero.
        anyWithout = anyWithout || (e.noOdometer && e.odometer == 0);
    }
    // Must come before the sort, which uses the odometer as its second key.
    if (anyWithout)
        FillOdometers(rows);
    // In the store's order (by date, then odometer): the car's records are kept sorted in
    // memory, and a file written newest first would otherwise put every entry in front of
    // all the others.
    std::stable_sort(rows.begin(), rows.end(), [](const ConvertedEntry& a, const ConvertedEntry& b) {
        // Rows equal in both keys keep the order of the file. For example, day 10 at 5000, day 9
        // at 4800 and day 10 at 4900 become day 9 at 4800, day 10 at 4900, day 10 at 5000.
        return std::make_pair(a.row->date.Days(), a.odometer) <
               std::make_pair(b.row->date.Days(), b.odometer);
    });
    CLogEntry entry;
    for (const ConvertedEntry& row : rows) {
        const ForeignEntry& e = *row.row;
        // The entry is reused, and the refuel marks below are set only on some rows; without the
        // reset a partial refuel would pass its mark on to the next row.
        entry.Reset();
        entry.SetDate(e.date);
        entry.SetOdometer(row.odometer);
        entry.SetFuel(row.fuel);
        entry.SetCost(row.cost);
        entry.SetCredit(e.credit);
        // When a row carries both marks, the missing refuel wins.
        if (e.missing)
            entry.SetMissingRefuel();
        else if (e.partial)
            entry.SetPartialRefuel();
        entry.SetCategory(e.category);
        entry.SetNote(e.note);
        // Compared after conversion and filling in, because the car's records hold the values in
        // that form.
        if (m_store.FindDuplicate(entry)) {
            ++m_report.duplicates;
            continue;
        }
        // No reason is set here: with m_failure empty, Store takes the error text of the store.
        if (!m_store.SaveEntry(entry))
            return false;
        ++(e.fuel != 0 ? m_report.refuels : m_report.costs);
    }
    return true;
}

// Collects all readings first and only then fills the gaps, so that a row can also draw on
// readings that stand later in the file. The rows must already be converted, since they are mixed
// with the car's own entries, which are in the car's units.
void CForeignImport::FillOdometers(std::vector<ConvertedEntry>& rows) {
    COdometerReadings readings;
    for (const ConvertedEntry& row : rows)
        if (!(row.row->noOdometer && row.row->odometer == 0))
            readings.Add(row.row->date, row.odometer);
    // The car's own readings count too: a tax file alone has none of its own.
    CLogEntry existing;
    for (bool more = m_store.FirstEntry(existing); more; more = m_store.NextEntry(existing))
        readings.Add(existing.Date(), existing.Odometer());
    const QString unit = UnitText(DistanceUnit(m_store.Header().IsKm()));
    for (ConvertedEntry& row : rows) {
        if (!row.row->noOdometer || row.row->odometer != 0)
            continue;
        const std::optional<uint32_t> odometer = readings.At(row.row->date);
        if (!odometer)
            continue; // no reading anywhere: the car counts no distance either
        row.odometer = *odometer;
        ForeignLog::Keep(m_remarks, m_remarkedLines, row.row->line,
                         CText::tr("no odometer reading: %1 %2 taken from the readings around its date")
                             .arg(FormatFixed(*odometer, 1, 1), unit));
    }
    // These remarks were added behind those of the reader; sorting puts both in line order, and
    // remarks on the same line keep their sequence.
    std::stable_sort(m_remarks.begin(), m_remarks.end(),
                     [](const ForeignRefusal& a, const ForeignRefusal& b) { return a.line < b.line; });
}

// Changes the header in memory and saves it once at the end. Each new item is compared with the
// header's list, which already includes those appended in this run, so a line repeated in the file
// is added once and counted as a duplicate after that.
bool CForeignImport::StoreItems(const ForeignVehicle& vehicle, const CUnitConversion& conversion) {
    CCarHeader& header = m_store.Header();
    bool changed = false;
    for (const ForeignRecurringCost& c : vehicle.recurringCosts) {
        uint32_t amount = c.amount;
        if (!ToCarCurrency(amount, c.currency.isEmpty() ? vehicle.currency : c.currency, c.line))
            return false;
        auto item = std::make_unique<CRecurringCost>();
        item->SetStartDate(c.start);
        // The file's repeats have no end: the item books until the latest date it can hold.
        item->SetEndDate(c.end.IsValid() ? c.end : OpenEndDate());
        item->SetInterval(c.months);
        item->SetAmount(amount);
        item->SetCategory(c.category);
        item->SetTitle(c.title);
        bool present = false;
        for (int i = 0; i < header.RecurringCostCount() && !present; ++i)
            present = SameRecurringCost(*header.RecurringCostAt(i), *item);
        // A duplicate is not handed over: it is freed when the loop goes on, and its category is
        // not added either.
        if (present) {
            ++m_report.duplicates;
            continue;
        }
        m_store.AddCategory(c.category);
        header.AppendRecurringCost(std::move(item));
        ++m_report.recurringCosts;
        changed = true;
    }
    for (const ForeignReminder& r : vehicle.reminders) {
        const std::optional<uint32_t> odometer = conversion.Distance(r.odometer);
        const std::optional<uint32_t> repeat = conversion.Distance(r.repeatMileage);
        // The repeat distance is converted and checked like the due odometer; either one out of
        // range fails the import.
        if (!odometer || !repeat) {
            m_failure = CText::tr("Line %1: the odometer is too large in the units of the car.").arg(r.line);
            return false;
        }
        auto item = std::make_unique<CReminder>();
        // The kind follows from what the file gives: a valid date with odometer 0 makes a reminder
        // by date only, a valid date with an odometer one that has both.
        item->SetKind(r.date.IsValid(), r.odometer != 0);
        if (r.date.IsValid())
            item->SetDueDate(r.date);
        item->SetDueOdometer(*odometer);
        item->SetRepeatDays(r.repeatDays);
        item->SetRepeatMileage(*repeat);
        item->SetTitle(r.title);
        item->SetCategory(r.category);
        bool present = false;
        for (int i = 0; i < header.ReminderCount() && !present; ++i)
            present = SameReminder(*header.ReminderAt(i), *item);
        if (present) {
            ++m_report.duplicates;
            continue;
        }
        header.AppendReminder(std::move(item));
        ++m_report.reminders;
        changed = true;
    }
    // With nothing but duplicates the header is not written, and that counts as success.
    return !changed || m_store.SaveHeader();
}

QString CForeignImport::RefusalLines() const {
    return LineTexts(m_refusals, m_refusedLines);
}

// The kept list may be shorter than the count, as only a limited number of lines is held. With 3
// kept of 5, three lines are written, followed by "... and 2 more." The source is set for lines
// from an archive and names the entry they came from.
QString CForeignImport::LineTexts(const std::vector<ForeignRefusal>& kept, int count) {
    QStringList lines;
    for (const ForeignRefusal& r : kept)
        lines << (r.source.isEmpty() ? CText::tr("Line %1: %2").arg(r.line).arg(r.reason)
                                     : CText::tr("Line %1 of %2: %3").arg(r.line).arg(r.source, r.reason));
    if (count > int(kept.size()))
        lines << CText::tr("... and %1 more.").arg(count - int(kept.size()));
    return lines.join(QLatin1Char('\n'));
}

// Describes the last run, so it makes sense only after a successful import. The number of
// duplicates covers entries, recurring costs and reminders together.
QString CForeignImport::ReportText() const {
    QStringList cars;
    for (const QString& car : m_report.cars)
        cars << QLatin1Char('"') + car + QLatin1Char('"');
    QStringList text;
    text << CText::tr("Imported from %1 into %2.")
                .arg(ForeignFormatName(m_format), cars.join(QStringLiteral(", ")));
    text << CText::tr("Added: %1, %2, %3, %4.")
                .arg(CText::tr("%n refuels", nullptr, m_report.refuels),
                     CText::tr("%n other costs", nullptr, m_report.costs),
                     CText::tr("%n recurring costs", nullptr, m_report.recurringCosts),
                     CText::tr("%n reminders", nullptr, m_report.reminders));
    if (!m_conversions.isEmpty())
        text << CText::tr("Converted: %1.").arg(m_conversions.join(QStringLiteral("; ")));
    text << CText::tr("Skipped as already present: %1.").arg(m_report.duplicates);
    if (m_remarkedLines > 0)
        text << CText::tr("Remarks: %1").arg(m_remarkedLines) << LineTexts(m_remarks, m_remarkedLines);
    // Refused lines can occur in a successful import too, when the settings allow the readable
    // rest to be stored.
    if (m_refusedLines > 0)
        text << CText::tr("Refused lines: %1").arg(m_refusedLines) << RefusalLines();
    return text.join(QLatin1Char('\n'));
}
