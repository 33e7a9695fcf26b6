#pragma once
// What a reader of another program's export makes of a file: plain rows per vehicle, in the
// file's own units and currencies, plus the lines it refused and why. Nothing here touches a
// store; CForeignImport stores the rows. Values and filled by value.

#include "calc/Date.h"
#include "exchange/UnitConversion.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The programs whose exports are read.
enum class ForeignFormat { Unknown, Fuelly, Fuelio, LubeLogger, Spritmonitor };

// The order of a numeric date's parts where the file does not tell it: Unknown asks.
enum class ForeignDateOrder { Unknown, DayMonthYear, MonthDayYear, YearMonthDay };

// What the reader of a file is told beyond the file itself (the user's answers or options).
struct ForeignReadOptions {
    ForeignDateOrder dateOrder = ForeignDateOrder::Unknown;
    // LubeLogger's service, repair and upgrade files look alike: the category of their records
    // ("Service", "Repair", "Upgrade"), or "" to tell it from the file name or to ask.
    QString recordKind;
};

// One log entry: a refuel (fuel not 0) or another cost or credit. Odometer in tenths, fuel in
// thousandths of the file's units (of `units` when given), cost in hundredths of `currency`
// (empty: the vehicle's).
struct ForeignEntry {
    int line = 0;
    CDate date;
    uint32_t odometer = 0;
    uint32_t fuel = 0;
    uint32_t cost = 0;
    bool credit = false;
    bool partial = false;
    bool missing = false;
    QString category;
    QString note;
    QString currency;
    // The units of this entry's fuel when they are not the vehicle's (a second tank); Unknown:
    // the vehicle's.
    ForeignUnits units = ForeignUnits::Unknown;
    // The fuel is no volume (kilograms of CNG, kWh): stored as the figure it is, never converted.
    bool keepFuel = false;
    // The file gives no odometer reading (an empty field, or the 0 some programs write for
    // "not given"): the import takes one from the readings around the entry's date.
    bool noOdometer = false;
};

// A cost that repeats every `months` months from `start`, up to `end` (invalid: for ever).
struct ForeignRecurringCost {
    int line = 0;
    CDate start;
    CDate end = CDate::Invalid();
    int months = 0;
    uint32_t amount = 0;
    QString category;
    QString title;
    QString currency;
};

// Due on `date` (when valid), at `odometer` (when not 0, tenths), or whichever comes first.
struct ForeignReminder {
    int line = 0;
    CDate date = CDate::Invalid();
    uint32_t odometer = 0;
    int32_t repeatDays = 0;
    uint32_t repeatMileage = 0;
    QString title;
    QString category;
};

struct ForeignVehicle {
    QString name;                               // empty: named after the file
    ForeignUnits units = ForeignUnits::Unknown; // as the file states them
    int consumption = -1;                       // 1 consumption, 0 economy, -1 not said
    QString currency;                           // the one currency the file gives, or empty
    std::vector<ForeignEntry> entries;
    std::vector<ForeignRecurringCost> recurringCosts;
    std::vector<ForeignReminder> reminders;
};

// A line the report names: one that was refused, or one that was read with a remark.
struct ForeignRefusal {
    int line = 0;
    QString reason;
    QString source; // the file inside an archive the line belongs to; "" for the file itself
};

struct ForeignLog {
    // Refusals beyond this many are counted only: a damaged huge file must not fill memory.
    static constexpr int kMaxRefusalsKept = 1000;

    ForeignFormat format = ForeignFormat::Unknown;
    std::vector<ForeignVehicle> vehicles;
    std::vector<ForeignRefusal> refusals;
    int refusedLines = 0;
    // A problem of the whole file (no header, a column missing, unreadable); empty when none.
    QString error;
    // The reader could not tell what the caller must say (ForeignReadOptions) to read the file.
    bool needsDateOrder = false;
    bool needsRecordKind = false;

    // Lines that were read but lost something the car cannot hold, and lines of the file that
    // are not read at all; counted and kept as the refusals are.
    std::vector<ForeignRefusal> remarks;
    int remarkedLines = 0;

    void Refuse(int line, const QString& reason) { Keep(refusals, refusedLines, line, reason); }
    void Remark(int line, const QString& text) { Keep(remarks, remarkedLines, line, text); }
    static void Keep(std::vector<ForeignRefusal>& lines, int& count, int line, const QString& text) {
        ++count;
        if (lines.size() < size_t(kMaxRefusalsKept))
            lines.push_back({line, text, QString()});
    }
    // The vehicle of that name (letter case ignored), added when the file has none yet.
    ForeignVehicle& Vehicle(const QString& name) {
        for (ForeignVehicle& v : vehicles)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        vehicles.push_back(ForeignVehicle{});
        vehicles.back().name = name;
        return vehicles.back();
    }
    // Refusals and remarks in the order of the file's lines, for readers that add some only
    // once the whole file is read.
    void OrderLines();
    // Rows read of every kind, over all vehicles.
    size_t RowCount() const {
        size_t n = 0;
        for (const ForeignVehicle& v : vehicles)
            n += v.entries.size() + v.recurringCosts.size() + v.reminders.size();
        return n;
    }
};

// "Fuelly", "Fuelio", "LubeLogger", "Spritmonitor"; "" for Unknown.
QString ForeignFormatName(ForeignFormat format);

class CForeignCsvReader;
// The next record of the file: true with its fields; an over-long record is refused and
// skipped; false at the end, and with log.error set when the file could not be read.
bool NextForeignRecord(CForeignCsvReader& reader, ForeignLog& log, QStringList& record);
// The file's first record, the line that names the columns; false, with log.error set, when
// the file is empty or cannot be read.
bool ReadForeignTitle(CForeignCsvReader& reader, ForeignLog& log, QStringList& title);
// Whether every field of the record is blank.
bool IsBlankRecord(const QStringList& record);
// A cost that repeats is kept on each of its payments in some programs: of the recurring
// costs with the same category, title and interval only the newest stays.
void KeepNewestRecurringCosts(std::vector<ForeignRecurringCost>& costs);
