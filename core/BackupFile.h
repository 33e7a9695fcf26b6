#pragma once
// CBackupFile: the one file that holds all of the user's data. It is an SQLite file: a page
// by page copy of the record store's file (every car with its entries, recurring costs,
// reminders and categories), without a write-ahead log, plus a table of its own, backup_files,
// holding the settings file (options and currencies) byte for byte, and rows in meta that mark
// it as a backup ("backup_format", "backup_time") and hold the SHA-256 of its content
// ("backup_checksum": every table's rows, see BackupFile.cpp). Backups and snapshots are such
// files. Backups written before the checksum have none and are still read.
//
// Every operation opens its own SQLite connections, so it may run on a worker thread and
// while another connection, of this process or another, writes to the store.

#include <QByteArray>
#include <QString>

class CBackupFile final {
public:
    // The format this program writes; a file of a higher one comes from a newer program.
    static constexpr int kFormat = 1;
    static constexpr const char* kFileEnding = "gravelynth-backup";

    // Writes a backup of the store file and the settings file (a missing one counts as
    // empty) to target. The copy is one state of the store, also while another connection
    // writes to it; it is written beside target under another name, checked
    // (PRAGMA integrity_check) and only then renamed, so a failure leaves no file behind and an
    // existing target as it was. Refused: a target that exists and is no regular file (a device,
    // a FIFO), and an existing file inside the data folder (its lock, its store). Hidden partial
    // files a killed backup left in the target's folder are removed first. False with *error
    // saying why.
    static bool Write(const QString& storeFile, const QString& settingsFile, const QString& target,
                      QString* error);

    // Checks a backup and unpacks it: storeCopy (created or replaced) becomes a plain store
    // file and settings gets the settings file's bytes. Refused, with *error saying why and
    // storeCopy removed, when the file is missing, is no SQLite file or not a backup of this
    // program, is damaged, or was written by a newer version. Damaged includes a content that no
    // longer matches the checksum the backup was written with, and a record whose properties do
    // not decode. A backup of an earlier version has no checksum: its records are checked one by
    // one, and *remark (when given) says so; else it is "". An older store version is left to
    // the record store, which upgrades it when the copy is opened.
    static bool Unpack(const QString& backup, const QString& storeCopy, QByteArray* settings, QString* error,
                       QString* remark = nullptr);

    // Removes a store file with the log and journal files SQLite may have left beside it.
    static void RemoveStoreFiles(const QString& storeFile);
};
