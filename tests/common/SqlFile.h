#pragma once
// Test helper: runs SQL straight on a file, past every class of the program, to damage or
// change a store or backup file the way another tool or a broken disk would.

#include <QString>
#include <sqlite3.h>

// True when the file opened and every statement of sql ran.
inline bool Sql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
