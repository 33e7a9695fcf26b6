#pragma once
// Test helper: the store a failing-disk test starts from. Car "Golf" has entries of two
// categories, a recurring cost, a reminder and a category no entry uses ("Tolls"); car "Polo"
// is empty. Everything is written and read back by a fresh store before a test begins, so
// memory and file agree.

#include "common/TempDataDir.h"
#include "core/CarStore.h"

#include <memory>

class FaultyCar {
public:
    FaultyCar();
    // A fresh start on the same file, with the car of that name open ("" opens the first car
    // that can be read, as at the program's start).
    void Reopen(const QString& car = QStringLiteral("Golf"));
    // The end of a run, as on a disk that may still refuse writes: the car is closed whether or
    // not its placeholders could be written, and the stores go. Open starts again.
    void End();
    void Open(const QString& car);
    // The record id of Golf's second entry.
    CeOid SecondEntry();

    TempDataDir dir;
    std::unique_ptr<CRecordStore> records;
    std::unique_ptr<CCarStore> store;
};
