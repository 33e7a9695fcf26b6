/*
 * Reads a CSV export into a log holding one vehicle, with numbers written with a decimal comma.
 * Read takes the title line and lets its columns decide whether the rows are fuelings or costs;
 * ReadFuelings or ReadCosts then turns each record into an entry. A row that fails is refused with
 * its line number and reason while the others go on, whereas a missing column sets log.error and
 * leaves the log without a vehicle.
 */
#include "exchange/SpritmonitorImport.h"

#include "calc/FixedPoint.h"
#include "core/StringTable.h"
#include "exchange/ForeignColumns.h"
#include "exchange/ForeignCsvReader.h"
#include "exchange/ForeignRow.h"
#include "exchange/TripOdometers.h"

#include <QRegularExpression>

namespace {

const QChar kComma(u',');

// Fixes the second argument, so that the function can be handed to row.Date as its parser.
CDate ParseDotDate(QStringView text) {
    return ParseNumericDate(text, true);
}

QString Location(const CForeignRow& row) {
    QStringList parts;
    for (const QString& name :
         {QStringLiteral("Location"), QStringLiteral("Area"), QStringLiteral("Country")})
        if (!row.Text(name).isEmpty())
            parts << row.Text(name);
    const QString latitude = row.Text(QStringLiteral("Latitude"));
    const QString longitude = row.Text(QStringLiteral("Longitude"));
    // A coordinate counts as zero when nothing but zeros, signs and separators is in it: "0,000"
    // leaves an empty string, "48,1" leaves "481". The position is dropped only when both are
    // zero, since a place on the equator or the prime meridian has one real zero.
    const auto isZero = [](const QString& t) {
        return t.isEmpty() || QString(t).remove(QRegularExpression(QStringLiteral("[0,.+-]"))).isEmpty();
    };
    // A semicolon separates the two values because the numbers themselves contain commas.
    if (!isZero(latitude) || !isZero(longitude))
        parts << QStringLiteral("(%1; %2)").arg(latitude, longitude);
    return NoteLine(CText::tr("Location"), parts.join(QStringLiteral(", ")));
}

// A cost type given as a bare number such as "7" becomes "Cost type 7"; a text is taken as the
// category name unchanged.
QString CostTypeName(const QString& type) {
    bool number = false;
    type.toInt(&number);
    return number ? CText::tr("Cost type %1").arg(type) : type;
}

} // namespace

ForeignLog CSpritmonitorImport::Read(CForeignCsvReader& reader) {
    ForeignLog log;
    log.format = ForeignFormat::Spritmonitor;
    QStringList header;
    if (!ReadForeignTitle(reader, log, header))
        return log;
    const CForeignColumns columns(header);
    ForeignVehicle vehicle;
    // Quantity is tested first, so a file with both columns is read as fuelings.
    if (columns.Has(QStringLiteral("Quantity")))
        ReadFuelings(reader, columns, log, vehicle);
    else if (columns.Has(QStringLiteral("Cost type")))
        ReadCosts(reader, columns, log, vehicle);
    else
        log.error = CText::tr("the first line names neither the column \"%1\" nor \"%2\"")
                        .arg(QStringLiteral("Quantity"), QStringLiteral("Cost type"));
    if (!log.error.isEmpty())
        return log;
    // The vehicle gets a currency only when its entries agree on one, ignoring case; entries
    // without a currency have no say. With two or more, the currencies remain on the entries
    // alone.
    QStringList currencies;
    for (const ForeignEntry& e : vehicle.entries)
        if (!e.currency.isEmpty() && !currencies.contains(e.currency, Qt::CaseInsensitive))
            currencies << e.currency;
    if (currencies.size() == 1)
        vehicle.currency = currencies.first();
    log.vehicles.push_back(std::move(vehicle));
    return log;
}

void CSpritmonitorImport::ReadFuelings(CForeignCsvReader& reader, const CForeignColumns& columns,
                                       ForeignLog& log, ForeignVehicle& vehicle) {
    const QString odometer = QStringLiteral("Odometer");
    const QString trip = QStringLiteral("Trip");
    QStringList required = {QStringLiteral("Date"),     odometer,
                            QStringLiteral("Quantity"), QStringLiteral("Total price"),
                            QStringLiteral("Currency"), QStringLiteral("Type")};
    if (const QStringList missing = columns.Missing(required); !missing.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"").arg(missing.first());
        return;
    }
    // A fueling may give the distance since the one before instead of the reading.
    if (columns.Has(trip))
        required << trip;
    // Runs parallel to vehicle.entries, one distance per accepted entry, in the same order.
    std::vector<uint32_t> trips;
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        uint32_t tripHundredths = 0;
        if (row.HasFields(required)) {
            // The second argument of Number is the count of decimals kept in the integer: the
            // odometer is in tenths, the trip in hundredths, the fuel in thousandths. A quantity
            // of "12,5" becomes 12500.
            entry.date = row.Date(QStringLiteral("Date"), ParseDotDate);
            entry.odometer = row.Number(odometer, 1, kComma);
            tripHundredths = row.Number(trip, 2, kComma);
            entry.fuel = row.Number(QStringLiteral("Quantity"), 3, kComma);
            entry.cost = row.Number(QStringLiteral("Total price"), 2, kComma, QChar(), &entry.credit);
            const QString type = row.Text(QStringLiteral("Type"));
            if (type == QLatin1String("2"))
                entry.partial = true;
            else if (type == QLatin1String("3") || type == QLatin1String("0"))
                entry.missing = true; // a new chain starts, or the fueling counts for no consumption
            else if (type != QLatin1String("1"))
                row.Fail(CText::tr("the fueling type \"%1\" is none of 0, 1, 2 or 3").arg(type));
        }
        // Leaving here skips both push_backs below, which keeps entries and trips the same length.
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        entry.category = LoadStringRes(Str::Fuel);
        entry.currency = row.Text(QStringLiteral("Currency"));
        entry.note =
            JoinNote({row.Text(QStringLiteral("Note")),
                      NoteLine(CText::tr("Station"), row.Text(QStringLiteral("Company"))), Location(row)});
        vehicle.entries.push_back(std::move(entry));
        trips.push_back(tripHundredths);
    }
    // Runs after the loop because a trip is a distance from the fueling before, so it needs the
    // list of entries as a whole.
    CTripOdometers::Apply(vehicle, trips, log);
}

void CSpritmonitorImport::ReadCosts(CForeignCsvReader& reader, const CForeignColumns& columns,
                                    ForeignLog& log, ForeignVehicle& vehicle) {
    const QStringList required = {QStringLiteral("Date"), QStringLiteral("Cost type"),
                                  QStringLiteral("Total price"), QStringLiteral("Currency")};
    if (const QStringList missing = columns.Missing(required); !missing.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"").arg(missing.first());
        return;
    }
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        uint32_t months = 0;
        if (row.HasFields(required)) {
            entry.date = row.Date(QStringLiteral("Date"), ParseDotDate);
            // Odometer and Repetition are not among the required columns, so a cost file may lack
            // them.
            entry.odometer = row.Number(QStringLiteral("Odometer"), 1, kComma);
            entry.cost = row.Number(QStringLiteral("Total price"), 2, kComma, QChar(), &entry.credit);
            months = row.Number(QStringLiteral("Repetition"), 0, kComma);
            // 1200 months are a hundred years; the limit also keeps the later conversion to int
            // harmless.
            if (months > 1200)
                row.Fail(CText::tr("a repetition of %1 months is too long").arg(months));
        }
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        entry.category = CostTypeName(row.Text(QStringLiteral("Cost type")));
        entry.currency = row.Text(QStringLiteral("Currency"));
        entry.note = row.Text(QStringLiteral("Note"));
        // A repeated cost yields both an entry for its own date and a recurring cost; a credit
        // yields the entry alone.
        if (months > 0 && !entry.credit) {
            ForeignRecurringCost cost;
            cost.line = entry.line;
            cost.start = entry.date;
            // The entry already books the row's date, so the recurring cost starts one interval
            // later: a cost of 15 March 2024 repeating every 12 months starts on 15 March 2025.
            // Starting on the same day would count it twice.
            AddMonths(cost.start, int(months));
            cost.months = int(months);
            cost.amount = entry.cost;
            cost.category = entry.category;
            // Only the first line of the note, up to the carriage return, serves as the title.
            cost.title = entry.note.isEmpty() ? entry.category : entry.note.section(QLatin1Char('\r'), 0, 0);
            cost.currency = entry.currency;
            vehicle.recurringCosts.push_back(std::move(cost));
        }
        // Has to follow the block above, which still copies fields from the entry that is moved
        // away here.
        vehicle.entries.push_back(std::move(entry));
    }
    KeepNewestRecurringCosts(vehicle.recurringCosts);
}
