/*
 * Turns one CSV export into a single vehicle with its entries, in two passes. Read checks the
 * header, whose columns tell fuel, tax and service-like records apart, and collects the records in
 * memory. LocaleOf then weighs their dates, currency signs and numbers together. If the day order
 * or the record kind is still open, Read returns with a flag set and no vehicle; otherwise the
 * second pass parses the records with the settled order and separators and refuses bad lines one
 * by one.
 */
#include "exchange/foreign/LubeLoggerImport.h"

#include "core/StringTable.h"
#include "exchange/foreign/ForeignColumns.h"
#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/ForeignRow.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

// A record held between the two passes; the line number stays with it so that a refusal in the
// second pass can still name its line.
struct Record {
    int line;
    QStringList fields;
};

struct FileLocale {
    ForeignDateOrder order = ForeignDateOrder::Unknown; // Unknown: the file does not tell
    bool ambiguous = false;                             // a date reads as two different days
    QChar decimal = QLatin1Char('.');
};

// The locale of the file, from what its dates and numbers show. .NET writes "$64.95" (en-US,
// month first), "£64.95" (en-GB), "64,95 €" (de-DE with dotted dates, fr-FR with slashes):
// only the dollar puts the month first.
FileLocale LocaleOf(const CForeignColumns& columns, const std::vector<Record>& records, QChar userDecimal) {
    FileLocale locale;
    locale.decimal = userDecimal;
    // The first date that tells an order settles it: positive is day first, negative month first,
    // 0 not known yet.
    int order = 0;
    bool dotDates = false;
    bool dollar = false;
    bool dayFirstMoney = false;
    bool commaNumbers = false;
    bool pointNumbers = false;
    // One or two digits after a lone separator mark it as decimal: "64,95 €" matches comma.
    // "1,234" matches none of the three, since it could as well be a thousands group. With two
    // separators, as in "1.234,56", the last is the decimal one, and both captures it.
    static const QRegularExpression comma(QStringLiteral("^[^,.]*\\d,\\d{1,2}\\D*$"));
    static const QRegularExpression point(QStringLiteral("^[^,.]*\\d\\.\\d{1,2}\\D*$"));
    static const QRegularExpression both(QStringLiteral("\\d[.,]\\d{3}([.,])\\d{1,2}\\D*$"));
    for (const Record& r : records) {
        const QString date = columns.Field(r.fields, QStringLiteral("Date"));
        if (order == 0)
            order = NumericDateOrder(date);
        if (date.contains(QLatin1Char('.')))
            dotDates = true;
        locale.ambiguous = locale.ambiguous || IsAmbiguousNumericDate(date);
        const QString symbol = MoneySymbol(columns.Field(r.fields, QStringLiteral("Cost")));
        if (symbol == QLatin1String("$"))
            dollar = true;
        else if (symbol == QStringLiteral("€") || symbol == QStringLiteral("£"))
            dayFirstMoney = true;
        for (const QString& name : {QStringLiteral("Cost"), QStringLiteral("FuelConsumed")}) {
            const QString value = columns.Field(r.fields, name);
            if (const auto m = both.match(value); m.hasMatch())
                (m.captured(1) == QLatin1String(",") ? commaNumbers : pointNumbers) = true;
            else if (comma.match(value).hasMatch())
                commaNumbers = true;
            else if (point.match(value).hasMatch())
                pointNumbers = true;
        }
    }
    // Dates outrank currency signs. Costs in both "$" and "€", with no dotted and no telling date,
    // leave the order Unknown.
    if (order != 0)
        locale.order = order > 0 ? ForeignDateOrder::DayMonthYear : ForeignDateOrder::MonthDayYear;
    else if (dotDates || (dayFirstMoney && !dollar))
        locale.order = ForeignDateOrder::DayMonthYear;
    else if (dollar && !dayFirstMoney)
        locale.order = ForeignDateOrder::MonthDayYear;
    // Dotted dates settle the comma before the numbers are asked. Without them, numbers that show
    // both separators, or neither, leave userDecimal in place.
    if (dotDates || (commaNumbers && !pointNumbers))
        locale.decimal = QLatin1Char(',');
    else if (pointNumbers && !commaNumbers)
        locale.decimal = QLatin1Char('.');
    return locale;
}

QString ExtraFields(const CForeignColumns& columns, const QStringList& fields) {
    QStringList lines;
    // The part after the 11 characters of the prefix names the note line: "extrafield_Shop" gives
    // "Shop".
    for (const QString& name : columns.Names())
        if (name.startsWith(QLatin1String("extrafield_"), Qt::CaseInsensitive))
            lines << NoteLine(name.mid(11), columns.Field(fields, name));
    return JoinNote(lines);
}

} // namespace

QChar CLubeLoggerImport::UserDecimal() {
    return QLocale().decimalPoint().isEmpty() ? QLatin1Char('.') : QLocale().decimalPoint().at(0);
}

QString CLubeLoggerImport::RecordTypeFromFileName(const QString& path) {
    // Only the last path component counts, so a folder called "service" decides nothing. The order
    // of the tests matters: "service-repair.csv" is a Repair.
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.contains(QLatin1String("repair")))
        return CText::tr("Repair");
    if (name.contains(QLatin1String("upgrade")))
        return CText::tr("Upgrade");
    if (name.contains(QLatin1String("service")))
        return CText::tr("Service");
    return QString();
}

ForeignLog CLubeLoggerImport::Read(CForeignCsvReader& reader, const ForeignReadOptions& options,
                                   QChar userDecimal) {
    ForeignLog log;
    log.format = ForeignFormat::LubeLogger;
    QStringList header;
    if (!ReadForeignTitle(reader, log, header))
        return log;
    const CForeignColumns columns(header);
    const bool fuel = columns.Has(QStringLiteral("FuelConsumed"));
    // A tax file is known by what it lacks. This must be settled before required is built, which
    // asks the other kinds for Odometer.
    const bool tax = !fuel && !columns.Has(QStringLiteral("Odometer"));
    QStringList required = {QStringLiteral("Date"), QStringLiteral("Cost")};
    required << (fuel ? QStringLiteral("FuelConsumed") : QStringLiteral("Description"));
    if (!tax)
        required << QStringLiteral("Odometer");
    if (const QStringList missing = columns.Missing(required); !missing.isEmpty()) {
        log.error = CText::tr("the first line has no column \"%1\"").arg(missing.first());
        return log;
    }
    // The locale shows only in all the lines together, so they are read first.
    std::vector<Record> records;
    QStringList fields;
    while (NextForeignRecord(reader, log, fields))
        records.push_back({reader.RecordLine(), fields});
    const FileLocale locale = LocaleOf(columns, records, userDecimal);
    // What the user says wins; where neither the file nor the user tells, nothing is guessed.
    ForeignDateOrder order =
        options.dateOrder != ForeignDateOrder::Unknown ? options.dateOrder : locale.order;
    if (order == ForeignDateOrder::Unknown && locale.ambiguous)
        log.needsDateOrder = true;
    if (!fuel && !tax && options.recordKind.isEmpty())
        log.needsRecordKind = true;
    // The loop above has run the reader to its end, so another call with the answers in options
    // needs it at the start again. Both flags can be set at once.
    if (log.needsDateOrder || log.needsRecordKind)
        return log;
    // An order still Unknown here means that LocaleOf found no date with two different readings,
    // so falling back to month first changes no day.
    const bool dayFirst = order == ForeignDateOrder::DayMonthYear;
    // The other of the two signs: with a decimal comma, the dot in "1.234,56" is grouping.
    const QChar thousands = locale.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    const auto parseDate = [dayFirst](QStringView text) { return ParseNumericDate(text, dayFirst); };

    ForeignVehicle vehicle;
    QStringList symbols;
    const QString category = fuel ? LoadStringRes(Str::Fuel) : tax ? CText::tr("Tax") : options.recordKind;
    for (const Record& r : records) {
        CForeignRow row(columns, r.fields, r.line);
        ForeignEntry entry;
        entry.line = r.line;
        if (row.HasFields(required)) {
            entry.date = row.Date(QStringLiteral("Date"), parseDate);
            entry.odometer = row.Number(QStringLiteral("Odometer"), 1, locale.decimal, thousands);
            entry.noOdometer = tax; // a tax record has no odometer column
            entry.cost = row.Money(QStringLiteral("Cost"), locale.decimal, thousands, &entry.credit);
            if (fuel) {
                entry.fuel = row.Number(QStringLiteral("FuelConsumed"), 3, locale.decimal, thousands);
                entry.missing = row.Flag(QStringLiteral("MissedFuelUp"));
                // Missed wins over partial: a record that is both is marked missing only. Without
                // the IsFillToFull column no fill is marked partial.
                entry.partial = columns.Has(QStringLiteral("IsFillToFull")) &&
                                !row.Flag(QStringLiteral("IsFillToFull")) && !entry.missing;
            }
        }
        if (row.Failed()) {
            log.Refuse(r.line, row.Reason());
            continue;
        }
        const QString symbol = MoneySymbol(row.Text(QStringLiteral("Cost")));
        if (!symbol.isEmpty() && symbol != QStringLiteral("¤") && !symbols.contains(symbol))
            symbols << symbol;
        entry.category = category;
        const QString tags = row.Text(QStringLiteral("Tags"));
        entry.note = JoinNote({row.Text(QStringLiteral("Description")), row.Text(QStringLiteral("Notes")),
                               NoteLine(CText::tr("Tags"), tags), ExtraFields(columns, r.fields)});
        vehicle.entries.push_back(std::move(entry));
    }
    // With two different symbols in the file the vehicle gets no currency, as neither speaks for
    // all rows.
    if (symbols.size() == 1)
        vehicle.currency = symbols.first();
    log.vehicles.push_back(std::move(vehicle));
    return log;
}
