#pragma once
// Internal to the record store and its backups: not part of an API.
//
// CSqliteFile: an SQLite connection on a whole file, apart from the record store's own, for
// work on the file as one piece: copying it page by page, checking it, reading and changing
// the few rows of a backup. A failure keeps its SQLite code and a text that names the system's
// reason when the disk refused (a full disk says so). Closed when destroyed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

struct sqlite3;

class CSqliteFile final {
public:
    enum class Mode {
        ReadShared,   // read-only, beside connections that write: their log and locks count
        ReadFinished, // read-only, a file nobody writes (a backup): also from read-only media
        Create,       // read and write; the file is created when missing
    };

    CSqliteFile() = default;
    ~CSqliteFile();
    CSqliteFile(const CSqliteFile&) = delete;
    CSqliteFile& operator=(const CSqliteFile&) = delete;

    bool Open(const QString& path, Mode mode);
    // False when the connection could not let go of the file cleanly.
    bool Close();
    sqlite3* Handle() const { return m_db; }

    bool Exec(const char* sql);
    // Runs one statement with the values bound in order: integers, texts (QString) or bytes.
    bool Run(const char* sql, std::initializer_list<QVariant> values);
    // The first column of every row of the statement, as text; false on an error.
    bool Rows(const char* sql, QStringList* rows);
    // The statement's first row's first column; false when it has no row or fails.
    bool Int(const char* sql, qint64* value);
    // The statement's first row's first column as bytes; false when it has no row or fails.
    bool Bytes(const char* sql, QByteArray* value);
    // Whether the file has a table of that name; false also when it cannot be read.
    bool HasTable(const char* name);

    // Copies every page of source into this file in one step: the copy is one state of source,
    // also while another connection writes to it. This file's journal mode stays its own.
    bool CopyFrom(const CSqliteFile& source);
    // The same from and into connections of other owners; the SQLite code.
    static int Copy(sqlite3* source, sqlite3* destination);

    int ErrorCode() const { return m_code; }
    // The last failure was a file that is no SQLite database, or a damaged one.
    bool IsNotADatabase() const;
    bool IsDamaged() const;
    QString Error() const { return m_error; }
    // Why the last call on db failed, with the system's reason for a refused write or read.
    static QString ErrorText(sqlite3* db, int code);

private:
    bool Fail(int code);
    // For the answer of a statement that must give a row.
    bool Found(int rc);

    sqlite3* m_db = nullptr;
    int m_code = 0;
    QString m_error;
};
