#pragma once
// Test helper: everything a store file holds, as text: every database with its name, type and
// sort order, and every record with its id and each property's value. Two stores hold the
// same data exactly when their dumps are equal.

#include "core/RecordStore.h"

#include <QString>
#include <QStringList>

inline QString DumpStore(CRecordStore& records) {
    if (!records.IsOpen())
        return QStringLiteral("<not open: %1>").arg(records.LastError());
    QStringList lines;
    CDatabaseEnumerator databases = records.FindFirstDatabase(0);
    for (CeOid id = databases.Next(); id != 0; id = databases.Next()) {
        CeDatabaseInfo info;
        if (!records.DatabaseInfo(id, &info))
            return QStringLiteral("<database %1 unreadable>").arg(id);
        QStringList order;
        for (uint32_t key : info.sortOrder)
            order << QString::number(key, 16);
        lines << QStringLiteral("db %1 \"%2\" type %3 sort %4")
                     .arg(id)
                     .arg(info.name)
                     .arg(info.type)
                     .arg(order.join(','));
        auto db = records.OpenDatabase(id, {}, true);
        if (!db)
            return QStringLiteral("<database %1 cannot be opened>").arg(id);
        CePropertyList props;
        if (!db->SeekBeginning(0))
            continue;
        for (CeOid record = db->ReadRecord(props); record != 0; record = db->ReadRecord(props)) {
            QStringList values;
            for (const CeProperty& p : props)
                values << QStringLiteral("%1=%2|%3|%4")
                              .arg(QString::number(p.id, 16))
                              .arg(p.number)
                              .arg(p.text, QString::fromLatin1(p.blob.toHex()));
            lines << QStringLiteral("  %1: %2").arg(record).arg(values.join(' '));
        }
    }
    return lines.join('\n');
}

inline QString DumpStore(const QString& storeFile) {
    CRecordStore records(storeFile);
    return DumpStore(records);
}
