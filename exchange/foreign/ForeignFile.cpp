/*
 * Tells from the first bytes of a file which fuel-log program wrote it and turns the file into a
 * ForeignLog through the import class of that format. Read opens the file and goes one of two
 * ways: a plain file straight to ReadBytes, a zip archive to ReadArchive, which sends its CSV
 * entries through ReadBytes one after another and merges the parts. ReadBytes picks the separator
 * and the escape rule for CForeignCsvReader, runs the import class and names vehicles left without
 * a name. Failures come back in the log's error text.
 */
#include "exchange/foreign/ForeignFile.h"

#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/FileAccess.h"
#include "exchange/FilePath.h"
#include "exchange/foreign/ForeignCsvReader.h"
#include "exchange/foreign/FuelioImport.h"
#include "exchange/foreign/FuellyImport.h"
#include "exchange/foreign/LubeLoggerImport.h"
#include "exchange/foreign/SpritmonitorImport.h"
#include "exchange/foreign/ZipArchive.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr qint64 kProbeBytes = 4096;

// The first line that holds anything, without quotes, in lower case.
QString FirstLine(const QByteArray& start) {
    QByteArray bytes = start;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    for (const QByteArray& line : bytes.split('\n')) {
        // Bytes that are no UTF-8 become replacement characters, which does no harm here:
        // Recognise looks for plain ASCII words. Dropping the quotes lets a quoted and an unquoted
        // header row pass the same tests.
        QString text = QString::fromUtf8(line).remove(QLatin1Char('"')).remove(QLatin1Char('\r')).trimmed();
        if (!text.isEmpty())
            return text.toLower();
    }
    return QString();
}

// LubeLogger downloads its exports as "<guid>.csv": such a name names no vehicle.
bool IsGuid(const QString& name) {
    static const QRegularExpression guid(
        QStringLiteral("^\\{?[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{12}\\}?$"),
        QRegularExpression::CaseInsensitiveOption);
    return guid.match(name).hasMatch();
}

QString VehicleNameFromPath(const QString& path, ForeignFormat format) {
    QString name = CarNameFromFilePath(path);
    // A suffix is cut only when something is left before it: "Golf_costs" becomes "Golf", while a
    // name that is just "_costs" stays.
    for (const QLatin1String suffix : {QLatin1String("_fuelings"), QLatin1String("_costs")})
        if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size())
            name.chop(suffix.size());
    return IsGuid(name) ? ForeignFormatName(format) : name;
}

void MergeLines(std::vector<ForeignRefusal>& into, std::vector<ForeignRefusal>&& part,
                const QString& source) {
    // The limit holds for the merged list, so the first entries of an archive may fill it. Merge
    // adds up the full counts separately, and the difference tells how many lines are not shown.
    for (ForeignRefusal& line : part) {
        line.source = source;
        if (into.size() < size_t(ForeignLog::kMaxRefusalsKept))
            into.push_back(std::move(line));
    }
}

void Merge(ForeignLog& into, ForeignLog&& part, const QString& source) {
    MergeLines(into.refusals, std::move(part.refusals), source);
    into.refusedLines += part.refusedLines;
    MergeLines(into.remarks, std::move(part.remarks), source);
    into.remarkedLines += part.remarkedLines;
    for (ForeignVehicle& vehicle : part.vehicles)
        into.vehicles.push_back(std::move(vehicle));
}

} // namespace

// Goes by the header row as FirstLine returns it, so the words compared must be in lower case and
// without quotes. The separator is part of the test: "date;" can lead only to Spritmonitor and
// "date," only to LubeLogger.
ForeignFormat CForeignFile::Recognise(const QByteArray& start) {
    const QString line = FirstLine(start);
    if (line.startsWith(QLatin1String("##")))
        return ForeignFormat::Fuelio;
    if (line.contains(QLatin1String("car_name")) &&
        (line.contains(QLatin1String("fuelup_date")) || line.contains(QLatin1String("service_date"))))
        return ForeignFormat::Fuelly;
    if (line.startsWith(QLatin1String("type,")) && line.contains(QLatin1String(",vehicle,")) &&
        line.contains(QLatin1String(",total cost")))
        return ForeignFormat::Fuelly; // the Android app's layout
    if (line.startsWith(QLatin1String("date;")) && line.contains(QLatin1String(";total price")))
        return ForeignFormat::Spritmonitor;
    // The site writes its files in the user's language: German ones are the most common.
    if (line.startsWith(QLatin1String("datum;")) &&
        (line.contains(QLatin1String(";spritmenge")) || line.contains(QLatin1String(";kostenart"))))
        return ForeignFormat::Spritmonitor;
    if (line.startsWith(QLatin1String("date,")) &&
        (line.contains(QLatin1String(",fuelconsumed")) || line.contains(QLatin1String(",description"))))
        return ForeignFormat::LubeLogger;
    return ForeignFormat::Unknown;
}

ForeignFormat CForeignFile::RecogniseFile(const QString& path) {
    QFile file;
    if (!OpenInputFile(file, path, CCsvFile::kMaxFileBytes, nullptr))
        return ForeignFormat::Unknown;
    const QByteArray start = file.read(kProbeBytes);
    // The archive is not opened here: whether it really holds a backup shows only in ReadArchive.
    return CZipArchive::LooksLikeZip(start) ? ForeignFormat::Fuelio : Recognise(start);
}

ForeignLog CForeignFile::ReadBytes(QIODevice& device, const QString& name, ForeignFormat wanted,
                                   const ForeignReadOptions& options) {
    // Peeking leaves the bytes in the device for the record reader.
    const QByteArray start = device.peek(kProbeBytes);
    const ForeignFormat format = wanted == ForeignFormat::Unknown ? Recognise(start) : wanted;
    ForeignLog log;
    switch (format) {
    case ForeignFormat::Fuelly: {
        CForeignCsvReader reader(device, QLatin1Char(','), false);
        log = CFuellyImport::Read(reader);
        break;
    }
    case ForeignFormat::Fuelio: {
        CForeignCsvReader reader(device, QLatin1Char(','), false);
        log = CFuelioImport::Read(reader);
        break;
    }
    case ForeignFormat::LubeLogger: {
        CForeignCsvReader reader(device, QLatin1Char(','), false);
        ForeignReadOptions own = options;
        // A kind the caller has set wins over the one in the file name, which goes into a copy
        // because the caller's options are const.
        if (own.recordKind.isEmpty())
            own.recordKind = CLubeLoggerImport::RecordTypeFromFileName(name);
        log = CLubeLoggerImport::Read(reader, own, CLubeLoggerImport::UserDecimal());
        break;
    }
    case ForeignFormat::Spritmonitor: {
        CForeignCsvReader reader(device, QLatin1Char(';'), true);
        log = CSpritmonitorImport::Read(reader);
        break;
    }
    case ForeignFormat::Unknown:
        log.error = CText::tr("it is in none of the formats read (tried: %1)").arg(ImportFormatsTried());
        return log;
    }
    for (ForeignVehicle& vehicle : log.vehicles)
        if (vehicle.name.isEmpty())
            vehicle.name = VehicleNameFromPath(name, log.format);
    return log;
}

ForeignLog CForeignFile::ReadArchive(const QString& path, ForeignFormat wanted,
                                     const ForeignReadOptions& options) {
    ForeignLog log;
    log.format = ForeignFormat::Fuelio;
    std::vector<CZipArchive::Entry> entries;
    if (!CZipArchive::ReadEntries(path, {QStringLiteral(".csv")}, CCsvFile::kMaxFileBytes, entries,
                                  &log.error))
        return log;
    for (CZipArchive::Entry& entry : entries) {
        // The buffer reads entry.bytes in place, so the entry must stay unchanged until ReadBytes
        // is done.
        QBuffer buffer(&entry.bytes);
        buffer.open(QIODevice::ReadOnly);
        const ForeignFormat format =
            wanted == ForeignFormat::Unknown ? Recognise(entry.bytes.left(kProbeBytes)) : wanted;
        if (format == ForeignFormat::Unknown)
            continue; // a file of the archive that is no backup
        ForeignLog part = ReadBytes(buffer, entry.name, format, options);
        // One entry that fails ends the whole archive. Vehicles merged before it stay in the log,
        // but the error keeps the import from storing them.
        if (!part.error.isEmpty()) {
            log.error = entry.name + QStringLiteral(": ") + part.error;
            return log;
        }
        log.format = part.format;
        Merge(log, std::move(part), entry.name);
    }
    // With refused lines but no vehicle the error stays empty, so that the import can show those
    // lines as the reason.
    if (log.vehicles.empty() && log.refusedLines == 0)
        log.error = CText::tr("it holds no Fuelio backup");
    return log;
}

ForeignLog CForeignFile::Read(const QString& path, ForeignFormat wanted, const ForeignReadOptions& options) {
    QFile file;
    ForeignLog log;
    if (!OpenInputFile(file, path, CCsvFile::kMaxFileBytes, &log.error))
        return log;
    // Peeking keeps the position, so a plain file is still at its start for ReadBytes. The archive
    // is closed first because ReadArchive works from the path.
    if (CZipArchive::LooksLikeZip(file.peek(4))) {
        file.close();
        return ReadArchive(path, wanted, options);
    }
    return ReadBytes(file, path, wanted, options);
}
