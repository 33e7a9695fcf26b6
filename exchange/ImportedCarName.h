#pragma once
// The names a car created by an import is given when its own name is taken. The CSV import and
// the Palm import share them.

#include <QString>

class CCarStore;

// "name number", as the translation of "%s %d" arranges them.
QString NumberedCarName(const QString& name, int number);
// The name itself when no car has it (letter case ignored), else "name 1", "name 2", ...
QString UnusedCarName(CCarStore& store, const QString& name);
