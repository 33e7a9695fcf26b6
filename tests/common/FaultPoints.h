#pragma once
// Test helper: one operation on a FaultyCar under a disk that fails at each of the writes the
// operation makes. A clean run first counts the writes and shows the result; then, for every
// write and for a full disk (failing from there on) and one I/O error, a fresh car runs the
// operation with that write failing. Each time the operation either
//   - answers false, tells the disk's reason ("disk is full", or "disk I/O error", which is also
//     what a full disk's failed sync says), and memory and
//     a fresh start on the file show what they showed before; or
//   - answers true, and memory and a fresh start show what the clean run left (but for the
//     placeholders of unused categories, which the disk may refuse as the run ends): a commit
//     whose last write reached the log but whose sync failed is in the file after all.
// At least one write of each kind of fault must make the operation fail.

#include "common/FaultyCar.h"
#include "common/FaultyDisk.h"

#include <QString>
#include <functional>
#include <string>

struct FaultCase {
    std::string name;
    QString car; // the car open when the operation starts
    // Runs the operation; answers whether it was done, and puts what the user was told in *told.
    std::function<bool(FaultyCar&, std::string* told)> run;
    // An operation of thousands of writes is tried at every n-th of them, and always at its
    // first and its last few, where its commit ends.
    int every = 1;
};

void CheckEveryFaultPoint(FaultyDisk& disk, const FaultCase& c);
