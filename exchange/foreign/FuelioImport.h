#pragma once
// CFuelioImport: reads a Fuelio backup (vehicle-N-sync.csv) into the rows of its one
// vehicle. The file is made of sections ("## Vehicle", "## Log", "## CostCategories",
// "## Costs", "## FavStations", and others that are skipped and named in the report), each with
// a header of its own. "## Vehicle" names the car and its units, also those of a second tank
// (LPG, CNG), whose refuels get a category of their own. Costs that repeat become recurring
// costs, and costs with a reminder date or odometer become reminders as well. Pure: no store,
// no window.

#include "exchange/foreign/ForeignLog.h"

class CForeignColumns;
class CForeignCsvReader;
class CForeignRow;

class CFuelioImport final {
public:
    static ForeignLog Read(CForeignCsvReader& reader);

private:
    struct State;
    static void ReadVehicle(CForeignRow& row, State& state);
    static void ReadLog(CForeignRow& row, State& state);
    static void ReadCost(CForeignRow& row, State& state);
    static void ReadStation(CForeignRow& row, State& state);
    // A section that is not read is named in the report with the count of its lines.
    static void EndSkipped(State& state);
    // Refuels get the names of their stations, and those of the second tank its unit and category.
    static void FinishRefuels(State& state);
    // Category ids become the names of "## CostCategories"; a repeating cost keeps only its
    // newest payment as a recurring cost.
    static void Finish(State& state);
};
