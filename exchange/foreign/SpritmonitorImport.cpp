/*
 * Reads an export of fuelings or of costs, with English or German column names, into one vehicle.
 * Read resolves the header, lets the quantity or the cost type column choose between ReadFuelings
 * and ReadCosts, and takes the vehicle's currency from the finished entries. Both readers check
 * the header for their required columns and then parse record by record; a bad record is refused
 * with its line while the rest goes on. A text in log.error, by contrast, ends the import without
 * a vehicle.
 */
#include "exchange/foreign/SpritmonitorImport.h"

#include "calc/Date.h"
#include "core/StringTable.h"
#include "exchange/foreign/ForeignColumns.h"
#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/ForeignRow.h"
#include "exchange/foreign/TripOdometers.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QChar kComma(u',');

// The day comes first in these exports whatever the language, so unlike in the LubeLogger import
// no order has to be worked out.
CDate ParseDotDate(QStringView text) {
    return ParseNumericDate(text, true);
}

// The columns by meaning: the site names them in the user's language (English or German).
struct Columns {
    // Each member holds the name the header itself uses, ready to be passed to the row. An empty
    // one means that the column is absent, so optional columns are tested for that before a row is
    // asked.
    QString date, odometer, trip, quantity, cost, currency, type, fuelSort, note, station, country, area,
        location, latitude, longitude, costType, title, repetition;

    explicit Columns(const CForeignColumns& c) {
        const auto of = [&c](std::initializer_list<const char*> names) {
            QStringList list;
            // The literals below hold umlauts, as in "Währung", and must be decoded as UTF-8 to
            // match the header.
            for (const char* n : names)
                list << QString::fromUtf8(n);
            return c.FirstOf(list);
        };
        date = of({"Date", "Datum"});
        odometer = of({"Odometer", "Km-Stand", "Kilometerstand"});
        trip = of({"Trip", "Teil-Km", "Teilstrecke"});
        quantity = of({"Quantity", "Spritmenge", "Menge"});
        cost = of({"Total price", "Kosten", "Gesamtpreis"});
        currency = of({"Currency", "Währung"});
        type = of({"Type", "Tankart"});
        fuelSort = of({"Fuel", "Kraftstoff", "Fuel sort", "Sorte"});
        note = of({"Note", "Bemerkung"});
        station = of({"Company", "Tankstelle", "Gas station"});
        country = of({"Country", "Land"});
        area = of({"Area", "Großraum"});
        location = of({"Location", "Ort"});
        latitude = of({"Latitude", "Breitengrad"});
        longitude = of({"Longitude", "Längengrad"});
        costType = of({"Cost type", "Kostenart"});
        title = of({"Title", "Bezeichnung"});
        repetition = of({"Repetition", "Wiederholung"});
    }
};

QString Location(const CForeignRow& row, const Columns& c) {
    QStringList parts;
    // From the narrowest to the widest: place, area, country. Absent columns and empty fields are
    // left out, so no stray commas appear.
    for (const QString& name : {c.location, c.area, c.country})
        if (!name.isEmpty() && !row.Text(name).isEmpty())
            parts << row.Text(name);
    const QString latitude = c.latitude.isEmpty() ? QString() : row.Text(c.latitude);
    const QString longitude = c.longitude.isEmpty() ? QString() : row.Text(c.longitude);
    // A coordinate counts as zero when nothing but zeros, separators and signs is in it:
    // "0,000000" does, "0,5" leaves a 5 and does not. One coordinate other than zero is enough to
    // keep the pair, since a place on the equator or the prime meridian has a real zero.
    const auto isZero = [](const QString& t) {
        return t.isEmpty() || QString(t).remove(QRegularExpression(QStringLiteral("[0,.+-]"))).isEmpty();
    };
    if (!isZero(latitude) || !isZero(longitude))
        parts << QStringLiteral("(%1; %2)").arg(latitude, longitude);
    return NoteLine(CText::tr("Location"), parts.join(QStringLiteral(", ")));
}

// Spritmonitor's numbered cost types, as its site and API number them; a number it has not
// published a name for stays a number.
QString CostTypeName(const QString& type) {
    bool number = false;
    // The flag, not the value, tells a number from text: a type given in words is returned as it
    // stands. A number without a case below, such as 9, becomes "Cost type 9".
    const int id = type.toInt(&number);
    if (!number)
        return type;
    switch (id) {
    case 1:
        return CText::tr("Maintenance");
    case 2:
        return CText::tr("Repair");
    case 3:
        return CText::tr("Change tires");
    case 4:
        return CText::tr("Change oil");
    case 5:
        return CText::tr("Insurance");
    case 6:
        return CText::tr("Tax");
    case 7:
        return CText::tr("Inspection");
    case 8:
        return CText::tr("Tuning");
    case 10:
        return CText::tr("Purchase");
    case 17:
        return CText::tr("Fine");
    case 18:
        return CText::tr("Parking");
    case 19:
        return CText::tr("Toll");
    case 20:
        return CText::tr("Spare parts");
    default:
        return CText::tr("Cost type %1").arg(type);
    }
}

// Spritmonitor's numbered fuel sorts; "" for a number without a published name.
QString FuelSortName(int id) {
    switch (id) {
    case 1:
        return QStringLiteral("Diesel");
    case 2:
        return QStringLiteral("Biodiesel");
    case 3:
        return CText::tr("Vegetable oil");
    case 4:
        return CText::tr("Premium diesel");
    case 6:
        return CText::tr("Regular petrol");
    case 7:
        return QStringLiteral("Super");
    case 8:
        return QStringLiteral("Super Plus");
    case 9:
        return CText::tr("Premium petrol 100");
    case 12:
        return QStringLiteral("LPG");
    case 13:
        return QStringLiteral("CNG H");
    case 14:
        return QStringLiteral("CNG L");
    case 15:
        return QStringLiteral("Bioethanol");
    case 16:
        return CText::tr("Two-stroke mix");
    case 18:
        return CText::tr("Premium petrol 95");
    case 19:
        return CText::tr("Electricity");
    case 20:
        return QStringLiteral("E10");
    default:
        return QString();
    }
}

// The currency most rows give (the first of equals): the one a new car is kept in.
QString MostCommonCurrency(const std::vector<ForeignEntry>& entries) {
    // The two lists run in parallel: counts[i] belongs to names[i], in order of first appearance.
    // max_element returns the first of equal maxima, so EUR, CHF, CHF, EUR gives EUR.
    QStringList names;
    std::vector<int> counts;
    for (const ForeignEntry& e : entries) {
        if (e.currency.isEmpty())
            continue;
        const qsizetype i = names.indexOf(e.currency);
        if (i < 0) {
            names << e.currency;
            counts.push_back(1);
        } else {
            ++counts[size_t(i)];
        }
    }
    if (names.isEmpty())
        return QString();
    return names.at(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

} // namespace

ForeignLog CSpritmonitorImport::Read(CForeignCsvReader& reader) {
    ForeignLog log;
    log.format = ForeignFormat::Spritmonitor;
    QStringList header;
    if (!ReadForeignTitle(reader, log, header))
        return log;
    const CForeignColumns columns(header);
    const Columns names(columns);
    ForeignVehicle vehicle;
    // The quantity column is asked first, so a header that has both it and a cost type is read as
    // fuelings.
    if (!names.quantity.isEmpty())
        ReadFuelings(reader, columns, log, vehicle);
    else if (!names.costType.isEmpty())
        ReadCosts(reader, columns, log, vehicle);
    else
        log.error = CText::tr("the first line names neither the column \"%1\" nor \"%2\"")
                        .arg(QStringLiteral("Quantity/Spritmenge"), QStringLiteral("Cost type/Kostenart"));
    if (!log.error.isEmpty())
        return log;
    // Needs the entries complete, and must come before the vehicle is moved into the log.
    vehicle.currency = MostCommonCurrency(vehicle.entries);
    log.vehicles.push_back(std::move(vehicle));
    return log;
}

void CSpritmonitorImport::ReadFuelings(CForeignCsvReader& reader, const CForeignColumns& columns,
                                       ForeignLog& log, ForeignVehicle& vehicle) {
    const Columns c(columns);
    const QStringList required = {c.date, c.odometer, c.quantity, c.cost, c.currency, c.type};
    // Parallel to required, index by index. A missing column has an empty name in required, so the
    // message takes its name from here.
    const QStringList english = {QStringLiteral("Date"),     QStringLiteral("Odometer"),
                                 QStringLiteral("Quantity"), QStringLiteral("Total price"),
                                 QStringLiteral("Currency"), QStringLiteral("Type")};
    for (qsizetype i = 0; i < required.size(); ++i)
        if (required.at(i).isEmpty()) {
            log.error = CText::tr("the first line has no column \"%1\"").arg(english.at(i));
            return;
        }
    // These must be present in each record. The trip column joins them only if the header has it,
    // so a file without trips is still read.
    QStringList fields = required;
    // A fueling may give the distance since the one before instead of the reading.
    if (!c.trip.isEmpty())
        fields << c.trip;
    const QString fuelCategory = LoadStringRes(Str::Fuel);
    // One distance per accepted entry, in hundredths: trips[i] belongs to vehicle.entries[i].
    std::vector<uint32_t> trips;
    int otherUnits = 0;
    int firstOtherLine = 0;
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        uint32_t tripHundredths = 0;
        if (row.HasFields(fields)) {
            entry.date = row.Date(c.date, ParseDotDate);
            entry.odometer = row.Number(c.odometer, 1, kComma);
            if (!c.trip.isEmpty())
                tripHundredths = row.Number(c.trip, 2, kComma);
            entry.fuel = row.Number(c.quantity, 3, kComma);
            entry.cost = row.Number(c.cost, 2, kComma, QChar(), &entry.credit);
            // Type 1 is a full fill and sets no flag. An unknown type refuses the record, since a
            // wrong guess would distort the consumption of the fills around it.
            const QString type = row.Text(c.type);
            if (type == QLatin1String("2"))
                entry.partial = true;
            else if (type == QLatin1String("3") || type == QLatin1String("0"))
                entry.missing = true; // a new chain starts, or the fueling counts for no consumption
            else if (type != QLatin1String("1"))
                row.Fail(CText::tr("the fueling type \"%1\" is none of 0, 1, 2 or 3").arg(type));
        }
        // A refused record skips both push_back calls below, which keeps entries and trips the
        // same length.
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        entry.category = fuelCategory;
        const QString sortText = c.fuelSort.isEmpty() ? QString() : row.Text(c.fuelSort);
        // Empty or non-numeric text gives 0, which has no name in FuelSortName and is none of the
        // special sorts below, so the entry stays in the fuel category.
        const int sortId = sortText.toInt();
        const QString sort = FuelSortName(sortId);
        // Kilograms of gas and kilowatt hours are no litres: a category of their own keeps the
        // consumption of each apart, and the figure is kept as it is.
        if (sortId == 13 || sortId == 14 || sortId == 19) {
            entry.category = sortId == 19 ? CText::tr("Electricity") : QStringLiteral("CNG");
            entry.keepFuel = true;
            // The old count is compared, so only the first such fueling sets the line. The single
            // remark after the loop points to it and gives the total.
            if (otherUnits++ == 0)
                firstOtherLine = entry.line;
        }
        entry.currency = row.Text(c.currency);
        entry.note =
            JoinNote({row.Text(c.note), NoteLine(CText::tr("Fuel"), sort),
                      NoteLine(CText::tr("Station"), c.station.isEmpty() ? QString() : row.Text(c.station)),
                      Location(row, c)});
        vehicle.entries.push_back(std::move(entry));
        trips.push_back(tripHundredths);
    }
    if (otherUnits > 0)
        log.Remark(firstOtherLine,
                   CText::tr("%n fuelings of gas (kilograms) or electricity (kWh) are kept in a category of "
                             "their own, each with its amount as the fuel figure",
                             nullptr, otherUnits));
    // Comes after the loop because it takes both lists whole, with their indexes matching.
    CTripOdometers::Apply(vehicle, trips, log);
}

void CSpritmonitorImport::ReadCosts(CForeignCsvReader& reader, const CForeignColumns& columns,
                                    ForeignLog& log, ForeignVehicle& vehicle) {
    const Columns c(columns);
    // Odometer, repetition, title and note are optional here; each is tested for an empty name
    // before it is read.
    const QStringList required = {c.date, c.costType, c.cost, c.currency};
    const QStringList english = {QStringLiteral("Date"), QStringLiteral("Cost type"),
                                 QStringLiteral("Total price"), QStringLiteral("Currency")};
    for (qsizetype i = 0; i < required.size(); ++i)
        if (required.at(i).isEmpty()) {
            log.error = CText::tr("the first line has no column \"%1\"").arg(english.at(i));
            return;
        }
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        uint32_t months = 0;
        if (row.HasFields(required)) {
            entry.date = row.Date(c.date, ParseDotDate);
            if (!c.odometer.isEmpty())
                entry.odometer = row.Number(c.odometer, 1, kComma);
            // Covers both a file without the column and a record whose reading is 0.
            entry.noOdometer = entry.odometer == 0; // costs are often logged without a reading
            entry.cost = row.Number(c.cost, 2, kComma, QChar(), &entry.credit);
            if (!c.repetition.isEmpty())
                months = row.Number(c.repetition, 0, kComma);
            // The limit is a hundred years: 1200 passes, 1201 refuses the record. It also keeps
            // the value well within the int it is cast to below.
            if (months > 1200)
                row.Fail(CText::tr("a repetition of %1 months is too long").arg(months));
        }
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        entry.category = CostTypeName(row.Text(c.costType));
        entry.currency = row.Text(c.currency);
        const QString title = c.title.isEmpty() ? QString() : row.Text(c.title);
        entry.note = JoinNote({title, c.note.isEmpty() ? QString() : row.Text(c.note)});
        // A repetition of 0 is a single cost, and a credit is money received, so neither becomes a
        // recurring cost. The entry itself is kept in both cases.
        if (months > 0 && !entry.credit) {
            ForeignRecurringCost cost;
            cost.line = entry.line;
            cost.start = entry.date;
            // The logged payment stays an ordinary entry, so the recurring cost starts one
            // interval later: paid on 15 January 2024 with a repetition of 12, it starts on 15
            // January 2025.
            AddMonths(cost.start, int(months));
            cost.months = int(months);
            cost.amount = entry.cost;
            cost.category = entry.category;
            // Takes the note up to its first carriage return, so a title of several lines is cut
            // to one; without any note the category stands in.
            cost.title = entry.note.isEmpty() ? entry.category : entry.note.section(QLatin1Char('\r'), 0, 0);
            cost.currency = entry.currency;
            vehicle.recurringCosts.push_back(std::move(cost));
        }
        // The entry is moved from here, so the recurring cost above must have copied its date,
        // category, note and currency before.
        vehicle.entries.push_back(std::move(entry));
    }
    // Which cost is the newest can be told only once all records are in, so this runs after the
    // loop.
    KeepNewestRecurringCosts(vehicle.recurringCosts);
}
