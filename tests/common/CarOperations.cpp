/*
 * Keeps a fixed table of named changes to a car store and hands out copies of its rows, either the
 * whole table or those picked by name. Each row's function captures nothing and works only on the
 * FaultyCar it is given, so one row can be run again and again on fresh cars. The rows count on
 * the state that FaultyCar's constructor leaves, with Golf open. What a row returns is the store's
 * own answer, passed on unchanged.
 */
#include "common/CarOperations.h"

#include "common/MakeEntry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The names are lookup keys as well as labels: CarOperations matches them exactly, so a caller
// that still passes an old name after a change here gets a test failure.
const CarOperation kOperations[] = {
    {"save a new entry",
     [](FaultyCar& car) {
         // Lies past FaultyCar's three entries both by date (4 March after 3 March) and by
         // odometer (2500 after 2000).
         CLogEntry e = MakeEntry(D(2006, 3, 4), 2500, 30000, 4000, "Parking");
         return car.store->SaveEntry(e);
     }},
    {"save a changed entry",
     [](FaultyCar& car) {
         // The stored entry is read first, so only the odometer and the category differ when it is
         // saved. The odometer drops from 1500 to 500, below the first entry's 1000, while the
         // date stays behind it.
         CLogEntry e;
         EXPECT_TRUE(car.store->ReadEntry(car.SecondEntry(), e));
         e.SetOdometer(500);
         e.SetCategory("Wash");
         return car.store->SaveEntry(e);
     }},
    {"delete an entry", [](FaultyCar& car) { return car.store->DeleteEntry(car.SecondEntry()); }},
    {"scale odometers", [](FaultyCar& car) { return car.store->Scale(ScaleField::Odometers, 1609, 3); }},
    {"scale costs", [](FaultyCar& car) { return car.store->Scale(ScaleField::Costs, 5, 1); }},
    {"scale fuel", [](FaultyCar& car) { return car.store->Scale(ScaleField::Fuel, 2, 0); }},
    {"rescale and change the units and currency",
     [](FaultyCar& car) {
         // Three scalings and the new settings go in with one call, so a single answer covers them
         // all.
         CarSettings settings;
         settings.currency = "CHF";
         settings.km = settings.displayKm = false;
         settings.litres = settings.displayLitres = false;
         return car.store->ChangeSettings(
             {{ScaleField::Costs, 5, 1}, {ScaleField::Odometers, 62137, 5}, {ScaleField::Fuel, 2642, 4}},
             settings);
     }},
    {"rename a category in the entries",
     [](FaultyCar& car) { return car.store->RenameCategoryInEntries("fuel", "Petrol"); }},
    {"rename a category", [](FaultyCar& car) { return car.store->RenameCategory("fuel", "Petrol"); }},
    {"rename an unused category", [](FaultyCar& car) { return car.store->RenameCategory("Tolls", "Road"); }},
    {"merge a category into another",
     [](FaultyCar& car) { return car.store->RenameCategory("maintenance", "fuel"); }},
    {"merge an unused category into another",
     [](FaultyCar& car) { return car.store->RenameCategory("Tolls", "FUEL"); }},
    {"remove a category", [](FaultyCar& car) { return car.store->RemoveCategory("Fuel"); }},
    {"remove an unused category", [](FaultyCar& car) { return car.store->RemoveCategory("Tolls"); }},
    {"add a recurring cost",
     [](FaultyCar& car) {
         auto cost = std::make_unique<CRecurringCost>();
         cost->SetCategory("Tax");
         return car.store->AddRecurringCost(std::move(cost));
     }},
    {"remove a recurring cost", [](FaultyCar& car) { return car.store->RemoveRecurringCost(0); }},
    {"add a reminder",
     [](FaultyCar& car) {
         auto reminder = std::make_unique<CReminder>();
         reminder->SetCategory("Tyres");
         return car.store->AddReminder(std::move(reminder));
     }},
    {"remove a reminder", [](FaultyCar& car) { return car.store->RemoveReminder(0); }},
    {"set the currency", [](FaultyCar& car) { return car.store->SetCurrency("CHF"); }},
    {"rename the car", [](FaultyCar& car) { return car.store->RenameCar("Golf GTI"); }},
    {"add a car", [](FaultyCar& car) { return car.store->AddCar("Passat"); }},
    {"delete the car", [](FaultyCar& car) { return car.store->DeleteCurrentCar(); }},
};

} // namespace

std::vector<CarOperation> CarOperations(const std::vector<std::string>& names) {
    // No names means the whole table, in table order.
    if (names.empty())
        return {std::begin(kOperations), std::end(kOperations)};
    std::vector<CarOperation> chosen;
    // The result follows the order of the names given, and a name given twice is returned twice.
    for (const std::string& name : names) {
        const auto it = std::find_if(std::begin(kOperations), std::end(kOperations),
                                     [&name](const CarOperation& op) { return name == op.name; });
        // ADD_FAILURE marks the test as failed but does not stop it: the unknown name is left out
        // and the remaining ones are still looked up.
        if (it == std::end(kOperations))
            ADD_FAILURE() << "no car operation \"" << name << "\"";
        else
            chosen.push_back(*it);
    }
    return chosen;
}
