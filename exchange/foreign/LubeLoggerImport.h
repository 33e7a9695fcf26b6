#pragma once
// CLubeLoggerImport: reads one of LubeLogger's CSV exports (fuel, service, repair, upgrade or
// tax records; one vehicle, one record type per file) into rows. The file states no units
// and writes numbers and dates in its server's locale (en-US, en-GB, de-DE, fr-FR): the order
// of day and month comes from the file (a day above 12, dates with dots, the currency sign of
// its costs), never from the user's locale; where the file leaves it open the caller must
// say it. The decimal separator comes from the file's numbers, else the user's locale. Gas
// and tax files are told by their columns; service, repair and upgrade files look alike, and
// their kind comes from the caller or the file's name. Pure: no store, no window.

#include "exchange/foreign/ForeignLog.h"

class CForeignCsvReader;

class CLubeLoggerImport final {
public:
    // options.recordKind: the category of service-like records ("Service", "Repair",
    // "Upgrade"); when empty such a file sets log.needsRecordKind. A file whose dates the file
    // itself leaves open and options do not order sets log.needsDateOrder. Either way no row
    // is read then.
    static ForeignLog Read(CForeignCsvReader& reader, const ForeignReadOptions& options, QChar userDecimal);
    // The user's decimal separator, for files whose numbers do not show theirs.
    static QChar UserDecimal();
    // The record kind a file name states ("...repair..." is "Repair"), or "" when it says none
    // (LubeLogger downloads as "<guid>.csv").
    static QString RecordTypeFromFileName(const QString& path);
};
