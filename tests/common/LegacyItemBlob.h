#pragma once
// Test helper: a reminder list blob as stores before schema version 2 held it, one item of
// 32 bytes of numbers followed by its category and title in Windows-1252 ("Öl", "Café").

#include "core/ByteBuffer.h"

#include <QByteArray>

inline QByteArray LegacyReminderList() {
    QByteArray item("\x11\x22\x33\x44", 4);
    item += QByteArray(28, '\0');
    item += QByteArray("\xD6l\0Caf\xE9\0", 9);
    QByteArray list(8, '\0');
    PutLittleEndian32(reinterpret_cast<uint8_t*>(list.data()), 1);
    PutLittleEndian32(reinterpret_cast<uint8_t*>(list.data()) + 4, uint32_t(item.size()));
    return list + item;
}
