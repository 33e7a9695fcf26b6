#pragma once
// CSpritmonitorImport: reads Spritmonitor's fuelings or costs export (told apart by their
// header) into the rows of one vehicle. Semicolons, decimal commas, dates as DD.MM.YYYY,
// quotes escaped with a backslash, a currency on every row. The file states no units. A
// fueling logged with its trip distance alone gets the odometer reading the trips lead to.
// Pure: no store, no window.

#include "exchange/foreign/ForeignLog.h"

class CForeignColumns;
class CForeignCsvReader;

class CSpritmonitorImport final {
public:
    static ForeignLog Read(CForeignCsvReader& reader);

private:
    static void ReadFuelings(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log,
                             ForeignVehicle& vehicle);
    static void ReadCosts(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log,
                          ForeignVehicle& vehicle);
};
