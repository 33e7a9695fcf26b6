#pragma once
// What the import benchmarks share: one temporary folder for the files a run writes, the
// floor of an import (the sqlite3 command-line tool's .import of the same file into a plain
// table) and the timing of an import into a new, empty car.

#include "BenchCars.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

// The folder of the files this run writes; it goes when the run ends.
QTemporaryDir& BenchFileDir();
// Milliseconds of `sqlite3 x.db` running ".import" of the file into a plain table of those
// columns, the title line skipped: best of three, process start included; measured once a file.
double SqliteImportFloorMs(const QString& csv, const QString& table, const QString& columns,
                           const QString& separator);
// Times import into the empty car of a new store, once an iteration. The store is made outside
// the timing; an import that fails or leaves the car without `expected` entries stops the figure.
void TimeImportIntoEmptyCar(benchmark::State& state, double floorMs, uint32_t expected,
                            const std::function<bool(CCarStore&)>& import);
