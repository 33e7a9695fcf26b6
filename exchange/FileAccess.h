#pragma once
// Opening the files an import reads and an export replaces. Files come from anywhere: only
// regular files are read (a device such as /dev/zero never ends, a pipe blocks), and only up
// to a size that no real file of the kind reaches. An export never writes in place and never
// replaces what is not a regular file (a pipe, a device, a folder). Failures answer the
// reason as the user should read it, the system's own words where it has them.

#include <QString>

class QFile;
class QSaveFile;

// Opens the file for reading; false with the reason when it cannot be opened, is no regular
// file or is larger than maxBytes.
bool OpenInputFile(QFile& file, const QString& path, qint64 maxBytes, QString* reason);
// Opens a temporary file beside the target that replaces it on commit(); false with the
// reason when the target is no regular file or no temporary file can be made there.
bool OpenOutputFile(QSaveFile& file, const QString& path, QString* reason);
// Replaces the target with what was written; false with the reason, and the target as it was,
// when any of it could not be written (a full disk).
bool CommitOutputFile(QSaveFile& file, QString* reason);

// "Could not read the file %1: %2." and "Could not write the file %1: %2.", filled.
QString ReadFailureText(const QString& path, const QString& reason);
QString WriteFailureText(const QString& path, const QString& reason);
