#pragma once
// CFuellyImport: reads Fuelly's web export, fuelups.csv or services.csv (told apart by their
// header), into rows per vehicle (car_name). The fuel-up header names the units (miles or km,
// gallons or litres, mpg, km/l or l/100km); the price there is per unit of fuel, so the cost
// is price times volume. A fill-up without an odometer reading gets the one its trip distance
// leads to. Dates are ISO, or M/D/YY where a spreadsheet saved the file again. The Android
// app writes one file of both (Type "Gas" or "Service", Vehicle, Total Cost). Pure: no store,
// no window.

#include "exchange/foreign/ForeignLog.h"

class CForeignColumns;
class CForeignCsvReader;

class CFuellyImport final {
public:
    static ForeignLog Read(CForeignCsvReader& reader);

private:
    static void ReadFuelups(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log);
    static void ReadServices(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log);
    // The Android app's single file of fuel-ups and services.
    static void ReadAndroid(CForeignCsvReader& reader, const CForeignColumns& columns, ForeignLog& log);
};
