#pragma once
// CForeignImport: stores what a reader of another program's export made of a file (a
// ForeignLog) into cars, as one transaction: all of it or nothing. A vehicle goes into the
// car named after it (made when there is none, with the file's units and currency) or, when
// the user asks, into the current car. Odometers and fuel are converted into the car's units,
// costs in another currency with the currency table; entries already present are skipped
// (FindDuplicate), and so are recurring costs and reminders the car has already. Questions
// (units the file does not state, which car) and failures go through the caller's CPrompt;
// the report of what was added is left for the caller to show. One object per import.

#include "exchange/foreign/ForeignLog.h"

#include <QString>
#include <QStringList>

class CCarStore;
class CCurrencyTable;
class CPrompt;
class CUnitConversion;

// Where a file of one vehicle goes.
enum class ForeignTarget {
    Ask,     // the user is asked, unless the current car is the vehicle's own
    Current, // the current car
    OwnCar,  // the car named after the vehicle, made when there is none
};

struct ForeignImportSettings {
    ForeignFormat format = ForeignFormat::Unknown; // Unknown: recognised from the content
    ForeignUnits units = ForeignUnits::Unknown;    // for files that do not state theirs
    // Ask through the prompt for what a file does not say and the settings do not give (units,
    // date order, record kind); else the import ends with NeedsUnits, NeedsDateOrder or NeedsKind.
    bool askUnits = true;
    ForeignReadOptions read; // date order and record kind, when the user gave them
    QString currency;        // of a car made for the file; "" the file's most common one
    ForeignTarget target = ForeignTarget::Ask;
    bool imperialGallons = false;               // the user's gallons are imperial ones
    const CCurrencyTable* currencies = nullptr; // may be null: no other currency is known
    bool refuseOnInvalid = false;               // a refused line imports nothing at all
};

enum class ForeignImportResult { Imported, Cancelled, Failed, NeedsUnits, NeedsDateOrder, NeedsKind };

struct ForeignImportReport {
    int refuels = 0;
    int costs = 0; // entries without fuel, credits included
    int recurringCosts = 0;
    int reminders = 0;
    int duplicates = 0;
    QStringList cars; // the cars imported into, in file order
};

class CForeignImport final {
public:
    CForeignImport(CCarStore& store, CPrompt& prompt, const ForeignImportSettings& settings);

    // Reads the file and stores it.
    ForeignImportResult Import(const QString& path);
    // The latest end date a recurring cost can hold: the end of a repeat that never ends.
    static CDate OpenEndDate();
    // Stores what was read from `path` (named in messages).
    ForeignImportResult Store(const ForeignLog& log, const QString& path);

    const ForeignImportReport& Report() const { return m_report; }
    // What was added, what was skipped, the lines read with a remark, and every refused line
    // with its number and reason.
    QString ReportText() const;

private:
    struct Plan;
    bool NeedsUnits(const ForeignVehicle& vehicle) const;
    // Units for the vehicles whose file does not state them; Cancelled/NeedsUnits otherwise.
    ForeignImportResult ChooseUnits(const ForeignLog& log, ForeignUnits& units);
    ForeignImportResult ChooseTarget(const ForeignLog& log, ForeignTarget& target);
    // Asks for the date order or the record kind the reader needs; Imported when answered.
    ForeignImportResult AskReadOptions(const ForeignLog& log, ForeignReadOptions& options);
    // The car the vehicle goes into exists already (its units are the file's then).
    bool HasOwnCar(const ForeignVehicle& vehicle) const;
    // Opens (or makes) the car of the vehicle; false when the store fails.
    bool OpenTarget(const ForeignVehicle& vehicle, ForeignUnits units, ForeignTarget target);
    // From the units into the open car's; converts nothing from Unknown units.
    CUnitConversion ConversionFrom(ForeignUnits units) const;
    // False (with m_failure set) when the store fails or a currency is unknown.
    bool StoreVehicle(const ForeignVehicle& vehicle, ForeignUnits units);
    bool StoreEntries(const ForeignVehicle& vehicle, const CUnitConversion& conversion);
    // Readings for the entries the file gives none, from the readings around their dates (the
    // file's and the car's); each one is told in the report's remarks.
    struct ConvertedEntry;
    void FillOdometers(std::vector<ConvertedEntry>& rows);
    bool StoreItems(const ForeignVehicle& vehicle, const CUnitConversion& conversion);
    // The amount in the car's currency; false with m_failure when the currency is unknown.
    bool ToCarCurrency(uint32_t& amount, const QString& currency, int line);
    ForeignImportResult Fail(const QString& message);
    QString RefusalLines() const;
    // "Line n: reason" for each line kept, and how many more there were.
    static QString LineTexts(const std::vector<ForeignRefusal>& kept, int count);

    CCarStore& m_store;
    CPrompt& m_prompt;
    ForeignImportSettings m_settings;
    ForeignImportReport m_report;
    // Of the file stored last, for the report.
    ForeignFormat m_format = ForeignFormat::Unknown;
    std::vector<ForeignRefusal> m_refusals;
    int m_refusedLines = 0;
    std::vector<ForeignRefusal> m_remarks;
    int m_remarkedLines = 0;
    QString m_path;
    QString m_failure;         // why storing stopped; empty: the store's own reason
    QString m_carCurrency;     // of the car being filled
    QStringList m_conversions; // what was converted, for the report
};
