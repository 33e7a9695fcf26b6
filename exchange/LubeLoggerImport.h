#pragma once
// CLubeLoggerImport: reads one of LubeLogger's CSV exports (fuel, service, repair, upgrade or
// tax records; one vehicle, one record type per file) into rows. The file states no units
// and writes numbers and dates in its server's locale: the order of day and month and the
// decimal separator are taken from the file where its values tell, else from the user's
// locale. The record type of service, repair and upgrade files is not in their content:
// the caller names it. Pure: no store, no window.

#include "exchange/ForeignLog.h"

class CForeignCsvReader;

class CLubeLoggerImport final {
public:
    struct Locale {
        bool dayFirst = false; // in a date whose parts could be either
        QChar decimal = QLatin1Char('.');
    };

    // recordType: the category of service-like records ("Service", "Repair", "Upgrade").
    static ForeignLog Read(CForeignCsvReader& reader, const QString& recordType, const Locale& userLocale);
    // The user's locale: day first when its short date format puts the day before the month.
    static Locale UserLocale();
    // The record type a file name states ("...repair..." is "Repair"), or "Service".
    static QString RecordTypeFromFileName(const QString& path);
};
