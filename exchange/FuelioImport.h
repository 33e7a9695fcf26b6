#pragma once
// CFuelioImport: reads a Fuelio backup (vehicle-N-sync.csv) into the rows of its one
// vehicle. The file is made of sections ("## Vehicle", "## Log", "## CostCategories",
// "## Costs", and others that are skipped), each with a header of its own. "## Vehicle" names
// the car and its units; costs that repeat become recurring costs, and costs with a reminder
// date or odometer become reminders as well. Pure: no store, no window.

#include "exchange/ForeignLog.h"

class CForeignColumns;
class CForeignCsvReader;
class CForeignRow;

class CFuelioImport final {
public:
    static ForeignLog Read(CForeignCsvReader& reader);

private:
    struct State;
    static void ReadVehicle(CForeignRow& row, ForeignVehicle& vehicle);
    static void ReadLog(CForeignRow& row, State& state);
    static void ReadCost(CForeignRow& row, State& state);
    // Category ids become the names of "## CostCategories"; a repeating cost keeps only its
    // newest payment as a recurring cost.
    static void Finish(State& state);
};
