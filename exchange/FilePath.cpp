/*
 * Works on a path purely as text, without touching the disk, and words the message for a file that
 * fits no import format.
 */
#include "exchange/FilePath.h"

#include "core/StringTable.h"

#include <algorithm>

bool HasFileEnding(const QString& path, QLatin1String ending) {
    return path.endsWith(ending, Qt::CaseInsensitive);
}

QString CarNameFromFilePath(const QString& path) {
    // Only "/" separates folders here; a backslash is part of a file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // A full stop at index 0 does not count: ".golf.csv" stays whole, while "golf.2020.csv"
    // becomes "golf".
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString ImportFormatsTried() {
    return QStringLiteral("Gravelynth CSV, Fuelly, Fuelio, LubeLogger, Spritmonitor");
}

QString NoImportFormatText(const QString& path) {
    return CText::tr("The file %1 is in none of the formats Gravelynth reads (tried: %2); nothing was imported.")
        .arg(path, ImportFormatsTried());
}
