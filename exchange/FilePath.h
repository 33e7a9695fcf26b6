#pragma once
// What the exchange takes from a file's path: the ending that chooses the format, the name
// a car imported from the file is given, and the message for a file of no format read.

#include <QLatin1String>
#include <QString>

inline constexpr QLatin1String kCsvEnding(".csv");
inline constexpr QLatin1String kPdbEnding(".pdb");
inline constexpr QLatin1String kZipEnding(".zip");

// Whether the path ends in the ending, letter case ignored.
bool HasFileEnding(const QString& path, QLatin1String ending);

// The file name without folder and without its extension (from the first full stop on,
// unless the name starts with it).
QString CarNameFromFilePath(const QString& path);

// The formats an import tries on a file, by name: the program's own CSV and the other programs'
// exports the importers' library reads.
QString ImportFormatsTried();
// The message for a file of none of the formats read, naming the formats tried.
QString NoImportFormatText(const QString& path);
