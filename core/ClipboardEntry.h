#pragma once
// CClipboardEntry: a log entry in the program's private clipboard format, which is its packed
// form without the category. The clipboard is shared with every other program and outlives
// this one, so reading it back accepts only what writing it could have produced: anything
// else is refused whole, and nothing half-read reaches the car. No state; static operations.

#include "core/LogEntry.h"

#include <QByteArray>

class CClipboardEntry final {
public:
    // The packed entry; empty when the entry cannot be packed.
    static QByteArray Pack(const CLogEntry& entry);
    // The entry those bytes hold, with no category and record id 0. False, and the entry
    // reset, for bytes that are too short, that hold a recurring cost, that carry flag bits
    // a packed entry never has, both refuel marks, a date word that names no day, or a note
    // that does not end with the last byte.
    static bool Unpack(const QByteArray& bytes, CLogEntry& entry);
};
