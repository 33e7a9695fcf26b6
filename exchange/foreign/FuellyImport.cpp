/*
 * Reads three kinds of CSV export, fill-ups, services, and a mixed one with both, and picks the
 * reader by the column names of the first line. The readers share one pattern: check the header
 * and give up with an error if a needed column is absent, then turn each record into an entry or
 * refuse it with its reason. An entry goes to the vehicle named in its own line, so one file can
 * fill several vehicles. Units are derived from column names. Fill-ups need a last pass over all
 * vehicles, in which trip distances serve for odometer readings.
 */
#include "exchange/foreign/FuellyImport.h"

#include "core/StringTable.h"
#include "exchange/foreign/ForeignColumns.h"
#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/ForeignRow.h"
#include "exchange/foreign/TripOdometers.h"
#include "exchange/UnitConversion.h"

namespace {

const QChar kPoint(u'.');

// What the header of a fill-up export tells. A column name is empty when the header has no such
// column, and units stays Unknown unless both distance and volume are named.
struct FuelupUnits {
    ForeignUnits units = ForeignUnits::Unknown;
    // 1 for litres per 100 km, 0 for distance per volume, -1 when no economy column is found.
    int consumption = -1;
    QString volumeColumn;
    QString distanceColumn; // the distance since the fill-up before
};

// The column names are the source of the units: "miles", "gallons" and "mpg" give miles and US
// gallons, the same with "mpg (uk)" gives miles and imperial gallons, "km" and "litres" give
// kilometres and litres.
FuelupUnits UnitsOf(const CForeignColumns& columns) {
    FuelupUnits result;
    result.volumeColumn =
        columns.FirstOf({QStringLiteral("gallons"), QStringLiteral("litres"), QStringLiteral("liters")});
    const QString distance = columns.FirstOf({QStringLiteral("miles"), QStringLiteral("km")});
    result.distanceColumn = distance;
    QString economy =
        columns.FirstOf({QStringLiteral("l/100km"), QStringLiteral("km/l"), QStringLiteral("mpg")});
    if (economy.isEmpty())
        economy = columns.StartingWith(QStringLiteral("mpg")); // "mpg (uk)"
    if (!economy.isEmpty())
        result.consumption = economy == QLatin1String("l/100km") ? 1 : 0;
    // Units are a pair of distance and volume, so one alone is not enough. The consumption found
    // above is still returned.
    if (distance.isEmpty() || result.volumeColumn.isEmpty())
        return result;
    const bool km = distance == QLatin1String("km");
    const bool litres = result.volumeColumn != QLatin1String("gallons");
    // An economy column such as "mpg (uk)" counts imperial gallons.
    const QString economyKey = economy.toLower();
    // Matters for gallons alone; a litres column is taken as litres whatever the economy column
    // says.
    const bool imperial =
        economyKey.contains(QLatin1String("uk")) || economyKey.contains(QLatin1String("imp"));
    result.units = CUnitConversion::Combine(km, litres     ? ForeignVolume::Litres
                                                : imperial ? ForeignVolume::ImperialGallons
                                                           : ForeignVolume::UsGallons);
    return result;
}

// The labels of the note's lines, translated once per file rather than once per line.
struct NoteLabels {
    QString tags = CText::tr("Tags");
    QString station = CText::tr("Station");
    QString location = CText::tr("Location");
    QString services = CText::tr("Services");
};

QString Location(const CForeignRow& row, const NoteLabels& labels) {
    const QString latitude = row.Text(QStringLiteral("latitude"));
    const QString longitude = row.Text(QStringLiteral("longitude"));
    // One coordinate without the other names no place, so the note gets no location line.
    if (latitude.isEmpty() || longitude.isEmpty())
        return QString();
    return NoteLine(labels.location, latitude + QStringLiteral(", ") + longitude);
}

// Fuelly writes ISO dates; a file saved again by a spreadsheet has US ones (M/D/YY).
CDate ParseFuellyDate(QStringView text) {
    const CDate iso = ParseIsoDate(text);
    // The second attempt reads the month first: 3/5/2024 is the 5th of March. If that fails too,
    // the invalid date goes back to the row's reader.
    return iso.IsValid() ? iso : ParseNumericDate(text, false);
}

// "engine_oil" as a category: "Engine oil".
QString TypeName(QString key) {
    key = key.trimmed();
    // A text with blanks is taken as a finished name, and its underscores are left alone.
    if (!key.contains(QLatin1Char(' ')))
        key.replace(QLatin1Char('_'), QLatin1Char(' '));
    // An empty key has no first character to change; it is returned empty, and the callers put a
    // default in its place.
    if (!key.isEmpty())
        key[0] = key.at(0).toUpper();
    return key;
}

// "bought" gets a translated name of its own, in any case of letters; other types go through
// TypeName.
QString ServiceTypeName(const QString& type) {
    if (type.compare(QLatin1String("bought"), Qt::CaseInsensitive) == 0)
        return CText::tr("Purchase");
    return TypeName(type);
}

} // namespace

ForeignLog CFuellyImport::Read(CForeignCsvReader& reader) {
    ForeignLog log;
    log.format = ForeignFormat::Fuelly;
    QStringList header;
    if (!ReadForeignTitle(reader, log, header))
        return log;
    const CForeignColumns columns(header);
    // The order of the tests decides: the mixed export is recognized first, and a header with both
    // date columns is read as fill-ups.
    if (columns.Has(QStringLiteral("Vehicle")) && columns.Has(QStringLiteral("Type")))
        ReadAndroid(reader, columns, log);
    else if (columns.Has(QStringLiteral("fuelup_date")))
        ReadFuelups(reader, columns, log);
    else if (columns.Has(QStringLiteral("service_date")))
        ReadServices(reader, columns, log);
    else
        log.error = CText::tr("the first line names neither the column \"%1\" nor \"%2\"")
                        .arg(QStringLiteral("fuelup_date"), QStringLiteral("service_date"));
    return log;
}

// The export gives a price per unit, so the cost is calculated here. A line is added to its
// vehicle after all checks have passed, so a refused line neither creates a vehicle nor leaves a
// trip behind.
void CFuellyImport::ReadFuelups(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log) {
    const FuelupUnits units = UnitsOf(columns);
    const QStringList required = {QStringLiteral("car_name"), QStringLiteral("odometer"),
                                  QStringLiteral("price")};
    QStringList missing = columns.Missing(required);
    // Any of the three volume columns would do; "gallons" stands for them in the message.
    if (units.volumeColumn.isEmpty())
        missing << QStringLiteral("gallons");
    if (!missing.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"").arg(missing.first());
        return;
    }
    const QString fuelCategory = LoadStringRes(Str::Fuel);
    const NoteLabels labels;
    // trips[v][n] belongs to entry n of vehicle v. Both lists must grow together, or the pass at
    // the end would give trips to the wrong fill-ups.
    std::vector<std::vector<uint32_t>> trips; // by vehicle, parallel to its entries
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        uint32_t trip = 0;
        if (row.HasFields(required + QStringList{QStringLiteral("fuelup_date"), units.volumeColumn})) {
            entry.date = row.Date(QStringLiteral("fuelup_date"), ParseFuellyDate);
            entry.odometer = row.Number(QStringLiteral("odometer"), 1, kPoint);
            // Trips have two decimals, odometer readings one.
            trip = row.Number(units.distanceColumn, 2, kPoint);
            entry.fuel = row.Number(units.volumeColumn, 3, kPoint);
            // A price of 3.459 is 345900 and a volume of 10.123 is 10123; the product 3501545700
            // is rounded to 3502, or 35.02.
            const uint32_t price = row.Number(QStringLiteral("price"), 5, kPoint);
            // Price per unit (5 decimals) times volume (3 decimals), to hundredths.
            const uint64_t total = (uint64_t(price) * entry.fuel + 500000) / 1000000;
            // The cost field has 32 bits. The failure set here makes the shortened value below
            // harmless, as the row is refused before it is stored.
            if (total > UINT32_MAX)
                row.Fail(CText::tr("the cost of the line is too large"));
            entry.cost = uint32_t(total);
            entry.missing = row.Flag(QStringLiteral("missed_fuelup"));
            // A fill-up marked both missed and partial counts as missed.
            entry.partial = row.Flag(QStringLiteral("partial_fuelup")) && !entry.missing;
        }
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        entry.category = fuelCategory;
        entry.note = JoinNote(
            {row.Text(QStringLiteral("notes")), NoteLine(labels.tags, row.Text(QStringLiteral("tags"))),
             NoteLine(labels.station, row.Text(QStringLiteral("brand"))), Location(row, labels)});
        ForeignVehicle& vehicle = log.Vehicle(row.Text(QStringLiteral("car_name")));
        vehicle.units = units.units;
        vehicle.consumption = units.consumption;
        vehicle.entries.push_back(std::move(entry));
        // The line may have brought a new vehicle, which needs its own list of trips before the
        // index below is used. The index comes from the vehicle's place in the vector, so the
        // reference has to be the one just returned.
        trips.resize(log.vehicles.size());
        trips[size_t(&vehicle - log.vehicles.data())].push_back(trip);
    }
    // A fill-up logged with its trip alone gets the reading the trips lead to.
    for (size_t i = 0; i < log.vehicles.size(); ++i)
        CTripOdometers::Apply(log.vehicles[i], trips[i], log);
}

// Here the price is the whole cost, read with two decimals. No units are set on the vehicle, as
// the header is not asked for them.
void CFuellyImport::ReadServices(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log) {
    const QStringList required = {QStringLiteral("car_name"), QStringLiteral("odometer"),
                                  QStringLiteral("price"), QStringLiteral("service_date")};
    if (const QStringList missing = columns.Missing(required); !missing.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"").arg(missing.first());
        return;
    }
    const NoteLabels labels;
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        if (row.HasFields(required)) {
            entry.date = row.Date(QStringLiteral("service_date"), ParseFuellyDate);
            entry.odometer = row.Number(QStringLiteral("odometer"), 1, kPoint);
            // A service without a reading is stored as having none, not as done at 0.
            entry.noOdometer = entry.odometer == 0;
            // Passing the credit flag lets the sign of the price be kept apart from the cost,
            // which is a magnitude.
            entry.cost = row.Number(QStringLiteral("price"), 2, kPoint, QChar(), &entry.credit);
        }
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        QStringList types;
        // Blank pieces are passed over: "engine_oil,,tires" gives "Engine oil" and "Tires".
        for (const QString& key : row.Text(QStringLiteral("sub_service_types")).split(QLatin1Char(',')))
            if (!key.trimmed().isEmpty())
                types << TypeName(key);
        const QString serviceType = row.Text(QStringLiteral("service_type"));
        // The first sub-type is the category, else the service type, else the general maintenance
        // category below, so the category does not stay empty.
        entry.category = !types.isEmpty() ? types.first() : ServiceTypeName(serviceType);
        if (entry.category.isEmpty())
            entry.category = LoadStringRes(Str::Maintenance);
        // A category holds one type; the others of the line stay in the note.
        entry.note = JoinNote(
            {row.Text(QStringLiteral("notes")),
             types.size() > 1 ? NoteLine(labels.services, types.join(QStringLiteral(", "))) : QString(),
             NoteLine(labels.tags, row.Text(QStringLiteral("tags"))), Location(row, labels)});
        log.Vehicle(row.Text(QStringLiteral("car_name"))).entries.push_back(std::move(entry));
    }
}

// Fill-ups and services stand in one file here, and the type of the line decides which columns are
// read, how the category is chosen and whether the services go into the note.
void CFuellyImport::ReadAndroid(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log) {
    // Type (Gas or Service), MPG, Date, Time, Vehicle, Odometer, Filled Up, Price, Gallons,
    // Total Cost, ..., Notes, Services; money with its sign, numbers with thousands commas.
    const QString volume =
        columns.FirstOf({QStringLiteral("Gallons"), QStringLiteral("Litres"), QStringLiteral("Liters")});
    const QStringList required = {QStringLiteral("Date"), QStringLiteral("Vehicle"),
                                  QStringLiteral("Odometer"), QStringLiteral("Total Cost")};
    // Either fault ends the reading; a needed column is named before the volume column.
    if (QStringList missing = columns.Missing(required); !missing.isEmpty() || volume.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"")
                        .arg(missing.isEmpty() ? QStringLiteral("Gallons") : missing.first());
        return;
    }
    ForeignUnits units = ForeignUnits::Unknown;
    int consumption = -1;
    // No column states the distance unit, so it is inferred from the economy column, and that must
    // agree with the volume: "MPG" with gallons, "L/100km" with litres. Other combinations leave
    // units and consumption undecided.
    if (columns.Has(QStringLiteral("MPG")) && volume == QLatin1String("Gallons")) {
        units = ForeignUnits::MilesUsGallons;
        consumption = 0;
    } else if (columns.Has(QStringLiteral("L/100km")) && volume != QLatin1String("Gallons")) {
        units = ForeignUnits::KmLitres;
        consumption = 1;
    }
    const QString fuelCategory = LoadStringRes(Str::Fuel);
    const NoteLabels labels;
    const QChar comma(u',');
    QStringList record;
    while (NextForeignRecord(reader, log, record)) {
        CForeignRow row(columns, record, reader.RecordLine());
        ForeignEntry entry;
        entry.line = row.Line();
        // Whatever is not "Gas", an empty type included, is handled as a service.
        const bool gas =
            row.Text(QStringLiteral("Type")).compare(QLatin1String("Gas"), Qt::CaseInsensitive) == 0;
        if (row.HasFields(required)) {
            entry.date = row.Date(QStringLiteral("Date"), ParseFuellyDate);
            // With the comma as thousands separator, "12,345.6" is read as 123456.
            entry.odometer = row.Number(QStringLiteral("Odometer"), 1, kPoint, comma);
            // A fill-up with reading 0 is not marked this way; the flag is for services.
            entry.noOdometer = !gas && entry.odometer == 0;
            entry.cost = row.Money(QStringLiteral("Total Cost"), kPoint, comma, &entry.credit);
            if (gas) {
                entry.fuel = row.Number(volume, 3, kPoint, comma);
                const QString filled = row.Text(QStringLiteral("Filled Up"));
                // Anything but the word "Partial", an empty field included, counts as a full tank.
                entry.partial = filled.compare(QLatin1String("Partial"), Qt::CaseInsensitive) == 0;
            }
        }
        if (row.Failed()) {
            log.Refuse(row.Line(), row.Reason());
            continue;
        }
        const QString services = row.Text(QStringLiteral("Services"));
        if (gas) {
            entry.category = fuelCategory;
        } else {
            // "Oil change,Tires" gives the category "Oil change"; the whole list then goes into
            // the note, which a single service does not need.
            entry.category = services.isEmpty() ? LoadStringRes(Str::Maintenance)
                                                : TypeName(services.section(QLatin1Char(','), 0, 0));
        }
        entry.note = JoinNote(
            {row.Text(QStringLiteral("Notes")),
             !gas && services.contains(QLatin1Char(',')) ? NoteLine(labels.services, services) : QString(),
             NoteLine(labels.tags, row.Text(QStringLiteral("Tags"))),
             NoteLine(labels.station, row.Text(QStringLiteral("Gas Brand"))),
             NoteLine(labels.location, row.Text(QStringLiteral("Location")))});
        const QString symbol = MoneySymbol(row.Text(QStringLiteral("Total Cost")));
        ForeignVehicle& vehicle = log.Vehicle(row.Text(QStringLiteral("Vehicle")));
        vehicle.units = units;
        vehicle.consumption = consumption;
        // The first line with a currency sign settles the vehicle's currency; other signs in later
        // lines do not change it.
        if (vehicle.currency.isEmpty() && !symbol.isEmpty())
            vehicle.currency = symbol;
        vehicle.entries.push_back(std::move(entry));
    }
}
