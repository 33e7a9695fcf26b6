#pragma once
// CForeignFile: a file exported by another fuel-log program, recognised from its content
// (section lines, header names; never its name) and read by the reader of its format. A
// Fuelio backup may come as its zip archive, read in memory entry by entry. Files are taken
// as the other importers take them: regular files up to the CSV file limit.

#include "exchange/foreign/ForeignLog.h"

#include <QByteArray>
#include <QString>

class CForeignFile final {
public:
    // The format the first bytes of a file show; Unknown when none.
    static ForeignFormat Recognise(const QByteArray& start);
    // The format of the file on disk: a zip archive is a Fuelio backup. Unknown when the file
    // cannot be read or is none of the formats.
    static ForeignFormat RecogniseFile(const QString& path);
    // Reads the file in the wanted format, or in the one it shows when wanted is Unknown.
    // Vehicles without a name of their own are named after the file. log.error says why a
    // file could not be read at all.
    static ForeignLog Read(const QString& path, ForeignFormat wanted, const ForeignReadOptions& options = {});

private:
    static ForeignLog ReadBytes(class QIODevice& device, const QString& name, ForeignFormat wanted,
                                const ForeignReadOptions& options);
    static ForeignLog ReadArchive(const QString& path, ForeignFormat wanted,
                                  const ForeignReadOptions& options);
};
