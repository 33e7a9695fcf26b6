/*
 * Runs the car store against a record store in a temporary directory, from opening and naming cars
 * through entries, categories and scaling to reminders. The tests save through the store and read
 * back with its First/Next walks, which keep their position inside the store between calls.
 * Closing and reopening the car makes the store rebuild its memory from the records, so a check
 * after a reopen tells what was really written. Categories without entries live on as placeholder
 * records written when a car closes, and many expected lists depend on that. Tests that override
 * today's date have to reset it before they end.
 */
#include "core/CarStore.h"
#include "common/MakeEntry.h"
#include "common/ScopedLocale.h"
#include "common/TempDataDir.h"
#include "common/TempStore.h"

#include <gtest/gtest.h>

namespace {
// TempStore supplies the records and the store on top of them; the helpers here work on whichever
// car is open.
class CarStoreTest : public ::testing::Test, public TempStore {
protected:
    // Returns the entry after the save, because SaveEntry fills in the record id that later
    // lookups, changes and deletions need. A failed save marks the test as failed but lets it run
    // on.
    CLogEntry Add(CDate date, uint32_t odometer, uint32_t fuel = 0, uint32_t cost = 0,
                  const QString& category = "Fuel", const QString& note = QString()) {
        CLogEntry e = MakeEntry(date, odometer, fuel, cost, category, note);
        EXPECT_TRUE(store->SaveEntry(e));
        return e;
    }
    // Collects the odometers in the store's order, so a comparison checks sorting and filtering
    // together. An empty category stands for no filter, and the same category has to go to both
    // calls of the walk.
    std::vector<uint32_t> Odometers(const QString& category = QString()) {
        std::vector<uint32_t> result;
        CLogEntry e;
        for (bool more = store->FirstEntry(e, category); more; more = store->NextEntry(e, category))
            result.push_back(e.Odometer());
        return result;
    }
    // An empty name ends the walk, so a category without a name could not be listed.
    QStringList Categories() {
        QStringList names;
        for (QString n = store->FirstCategory(); !n.isEmpty(); n = store->NextCategory())
            names << n;
        return names;
    }
};
} // namespace

// An empty name asks for whatever car there is; with an empty store that means creating one.
TEST_F(CarStoreTest, FirstStartCreatesMyCarWithDefaultCategories) {
    EXPECT_TRUE(store->OpenCar(""));
    ASSERT_TRUE(store->IsCarOpen());
    EXPECT_EQ(store->CurrentCarName(), "My Car");
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance"}));
    EXPECT_FALSE(store->HasEntries());
    EXPECT_EQ(CarNames(), QStringList{"My Car"});
}

TEST_F(CarStoreTest, FirstStartStoresTheLanguagesUnits) {
    struct Case {
        const char* locale;
        uint16_t flags;
    };
    for (const Case& c : {Case{"de_DE", 0}, Case{"fr_FR", 7}}) {
        // Units are chosen when the car is created, so the locale is switched before the fresh
        // store exists. The fixture's own store is not used, as one store per language is needed.
        ScopedLocale locale(c.locale);
        TempDataDir fresh;
        CRecordStore freshRecords(fresh.StoreFile());
        CCarStore freshStore(freshRecords);
        ASSERT_TRUE(freshStore.OpenCar("")) << c.locale;
        EXPECT_EQ(freshStore.CurrentCarName(), "My Car") << c.locale;
        // The stored header carries the language's units.
        auto db = freshRecords.OpenDatabase(freshStore.DatabaseId(), {}, true);
        ASSERT_TRUE(db) << c.locale;
        CePropertyList props;
        // The header is the first record of a car's database. It can be read here while the car is
        // still open, so OpenCar has already written it and does not leave it for the close.
        ASSERT_NE(db->ReadRecord(props), 0u);
        const auto flags = std::find_if(props.begin(), props.end(),
                                        [](const CeProperty& p) { return p.id == CCarHeader::kPropFlags; });
        ASSERT_NE(flags, props.end());
        EXPECT_EQ(flags->number, c.flags) << c.locale;
    }
}

// OpenCar finds or creates: "gOLF" finds the first car and keeps its stored spelling, while
// "Removed Car" matches nothing and becomes the third car.
TEST_F(CarStoreTest, OpensByNameIgnoringCaseAndCreatesUnknownNames) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_TRUE(store->OpenCar("Polo"));
    EXPECT_TRUE(store->OpenCar("gOLF"));
    EXPECT_EQ(store->CurrentCarName(), "Golf");
    EXPECT_TRUE(store->OpenCar("Removed Car"));
    EXPECT_EQ(store->CurrentCarName(), "Removed Car");
    EXPECT_EQ(CarNames().size(), 3);
}

TEST_F(CarStoreTest, AddAndRenameRefuseNamesDifferingOnlyInCase) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    // Unlike OpenCar, AddCar creates the car without switching to it, so the renames below still
    // act on Golf.
    EXPECT_TRUE(store->AddCar("Polo"));
    EXPECT_EQ(store->CurrentCarName(), "Golf") << "the open car stays open";
    EXPECT_FALSE(store->AddCar("POLO"));
    EXPECT_FALSE(store->RenameCar("polo"));
    EXPECT_TRUE(store->RenameCar("GOLF")) << "a new spelling of its own name is fine";
    // Remembered before the next rename, to look up the same database afterwards and show that a
    // rename changes the car's name but not the database's.
    const CeOid renamed = store->DatabaseId();
    EXPECT_TRUE(store->RenameCar("Passat"));
    CeDatabaseInfo info;
    ASSERT_TRUE(records->DatabaseInfo(renamed, &info));
    EXPECT_EQ(info.name, "PendraluxGravelynthGolf") << "the database keeps its name";
    // Cars are found by the name in their header, not by their database name. The database still
    // ending in "Golf" belongs to Passat now and is not opened.
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(store->CurrentCarName(), "Golf") << "the old name is free again: a new car";
    EXPECT_TRUE(store->OpenCar("passat"));
    EXPECT_EQ(store->CurrentCarName(), "Passat");
}

// "Volkswagen" is exactly ten characters long, so the three cars would get the same database name
// without the number at its end.
TEST_F(CarStoreTest, DatabaseNamesShareTheirFirstTenCharacters) {
    EXPECT_TRUE(store->OpenCar("Volkswagen Golf"));
    // MakeDatabaseName proposes a name without reserving it. The number moves on to 2 once AddCar
    // has really created the database with 1.
    EXPECT_EQ(store->MakeDatabaseName("Volkswagen Polo"), "PendraluxGravelynthVolkswagen1");
    EXPECT_TRUE(store->AddCar("Volkswagen Polo"));
    EXPECT_EQ(store->MakeDatabaseName("Volkswagen Passat"), "PendraluxGravelynthVolkswagen2");
    CeDatabaseInfo info;
    ASSERT_TRUE(records->DatabaseInfo(store->DatabaseId(), &info));
    EXPECT_EQ(info.name, "PendraluxGravelynthVolkswagen");
    EXPECT_EQ(info.type, CCarStore::kCarDatabaseType);
}

TEST_F(CarStoreTest, EntriesComeByDateThenOdometerAndFilterByCategory) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    // Saved in the reverse of the expected order, so the sorting has to come from the store and
    // not from the order of saving.
    Add(D(2006, 3, 2), 300);
    Add(D(2006, 3, 1), 200, 0, 500, "Maintenance");
    Add(D(2006, 3, 1), 100);
    EXPECT_EQ(Odometers(), (std::vector<uint32_t>{100, 200, 300}));
    EXPECT_EQ(Odometers("fuel"), (std::vector<uint32_t>{100, 300}));
    EXPECT_EQ(store->FirstEntryDate("Maintenance"), D(2006, 3, 1));
    EXPECT_EQ(store->LastEntryDate(), D(2006, 3, 2));
    // Without an entry in the category the answer is a default date, not an error.
    EXPECT_EQ(store->FirstEntryDate("Tolls"), CDate());
    // The single cost of 500 sits on the Maintenance entry and is enough; a fuel of 0 does not
    // count.
    EXPECT_TRUE(store->HasCostEntries());
    EXPECT_FALSE(store->HasFuelEntries());
}

TEST_F(CarStoreTest, PreviousEntryStopsAtTheFirstEntry) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    const CLogEntry first = Add(D(2006, 3, 1), 100);
    const CLogEntry second = Add(D(2006, 3, 2), 200);
    CLogEntry e;
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.RecordId(), first.RecordId());
    // The record in front of the first entry is the car's header, which must not be handed out as
    // an entry.
    EXPECT_FALSE(store->PreviousEntry(first.RecordId(), e));
    store->AddCategory("Tolls");
    EXPECT_TRUE(store->CloseCar()); // writes the placeholder right after the header
    EXPECT_TRUE(store->OpenCar("Golf"));
    // Now placeholders sit between the header and the first entry, so stepping back has to pass
    // over them too. Record ids stay the same when the car is closed and opened again.
    EXPECT_FALSE(store->PreviousEntry(first.RecordId(), e));
    ASSERT_TRUE(store->ReadEntry(second.RecordId(), e));
    EXPECT_EQ(e.Odometer(), 200u);
}

// Lookups keep the entries they read lately; each kind of change must reach the next read.
TEST_F(CarStoreTest, LookupsSeeEveryChangeOfTheEntriesTheyReadBefore) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    const CLogEntry first = Add(D(2006, 3, 1), 100, 40000);
    CLogEntry second = Add(D(2006, 3, 2), 200, 30000);
    CLogEntry e;
    // These two reads bring both entries into the store's memory; without them the checks below
    // could not tell a stale entry from a fresh one.
    ASSERT_TRUE(store->ReadEntry(second.RecordId(), e));
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.Fuel(), 40000u);

    // The copy carries the record id of the first entry, so saving it writes over that record and
    // adds none.
    CLogEntry changed = first;
    changed.SetFuel(41000);
    ASSERT_TRUE(store->SaveEntry(changed));
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.Fuel(), 41000u) << "written over";

    second.SetNote("Tyres changed");
    ASSERT_TRUE(store->SaveEntry(second));
    ASSERT_TRUE(store->ReadEntry(second.RecordId(), e));
    EXPECT_EQ(e.Note(), "Tyres changed");

    // Same day as the first entry but with a larger odometer, so it sorts between the two, and a
    // remembered neighbour would now be the wrong one.
    const CLogEntry between = Add(D(2006, 3, 1), 150, 5000);
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.RecordId(), between.RecordId()) << "a new entry in between";

    ASSERT_TRUE(store->DeleteEntry(between.RecordId()));
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.RecordId(), first.RecordId()) << "deleted again";

    {
        // Left without a commit, so the end of the block rolls it back. Inside it the lookup has
        // to see 99000; afterwards that value must be gone from memory as well as from the file.
        CStoreTransaction transaction(store->RecordStore());
        changed.SetFuel(99000);
        ASSERT_TRUE(store->SaveEntry(changed));
        ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
        EXPECT_EQ(e.Fuel(), 99000u);
    } // rolled back
    ASSERT_TRUE(store->PreviousEntry(second.RecordId(), e));
    EXPECT_EQ(e.Fuel(), 41000u) << "undone";
}

TEST_F(CarStoreTest, LookupsDoNotDisturbAWalk) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    for (uint32_t i = 1; i <= 5; ++i)
        Add(D(2006, 3, int(i)), i * 100);
    CLogEntry e, other;
    std::vector<uint32_t> seen;
    // Three lookups run between two steps of the walk. If they moved the walk's own position,
    // entries would be repeated or left out of the list.
    for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e)) {
        seen.push_back(e.Odometer());
        store->PreviousEntry(e.RecordId(), other);
        store->FindDuplicate(e);
        store->LastEntryUpTo(D(2006, 3, 2), other);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{100, 200, 300, 400, 500}));
}

TEST_F(CarStoreTest, LastEntryUpToAndEntryAfter) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    CLogEntry e;
    // With no entries the lookup reports false.
    EXPECT_FALSE(store->LastEntryUpTo(D(2006, 1, 1), e));
    Add(D(2006, 3, 1), 100);
    Add(D(2006, 3, 1), 150);
    Add(D(2006, 3, 5), 200);
    struct Case {
        CDate date;
        bool upTo;
        uint32_t upToOdometer;
        bool after;
        uint32_t afterOdometer;
    };
    // LastEntryUpTo includes the given day and takes its last entry, EntryAfter starts on the day
    // after. For 1 March that gives 150 and 200, since both entries of that day count as up to it.
    // From 5 March on there is nothing left to come after.
    const Case cases[] = {
        {D(2006, 2, 28), false, 0, true, 100}, {D(2006, 3, 1), true, 150, true, 200},
        {D(2006, 3, 4), true, 150, true, 200}, {D(2006, 3, 5), true, 200, false, 0},
        {D(2007, 1, 1), true, 200, false, 0},
    };
    for (const Case& c : cases) {
        CLogEntry found;
        EXPECT_EQ(store->LastEntryUpTo(c.date, found), c.upTo);
        // The odometer is compared just where an entry is expected, as the other cases have none
        // to compare.
        if (c.upTo) {
            EXPECT_EQ(found.Odometer(), c.upToOdometer);
        }
        CLogEntry next;
        EXPECT_EQ(store->EntryAfter(c.date, next), c.after);
        if (c.after) {
            EXPECT_EQ(next.Odometer(), c.afterOdometer);
        }
    }
}

TEST_F(CarStoreTest, FindDuplicateComparesEveryFieldButFlags) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    // The log's odometer goes backwards: a walk stopping at the first larger odometer would
    // never reach the last entry.
    Add(D(2006, 3, 1), 5000);
    Add(D(2006, 3, 2), 900, 40000, 5000, "Fuel", "Note");
    // Matches the second entry apart from the spelling of the category and the partial refuel
    // flag, neither of which makes it a different entry.
    CLogEntry same;
    same.SetDate(D(2006, 3, 2));
    same.SetOdometer(900);
    same.SetFuel(40000);
    same.SetCost(5000);
    same.SetCategory("FUEL");
    same.SetNote("Note");
    same.SetPartialRefuel();
    EXPECT_TRUE(store->FindDuplicate(same));
    struct Change {
        const char* what;
        std::function<void(CLogEntry&)> apply;
    };
    // One field is changed per case. The first case shows that notes are compared with their case,
    // unlike categories.
    const Change changes[] = {
        {"note case", [](CLogEntry& e) { e.SetNote("note"); }},
        {"fuel", [](CLogEntry& e) { e.SetFuel(40001); }},
        {"cost", [](CLogEntry& e) { e.SetCost(1); }},
        {"odometer", [](CLogEntry& e) { e.SetOdometer(901); }},
        {"date", [](CLogEntry& e) { e.SetDate(D(2006, 3, 3)); }},
        {"category", [](CLogEntry& e) { e.SetCategory("Tolls"); }},
    };
    for (const Change& c : changes) {
        // Each case starts from the matching entry again, so that the changes do not add up.
        CLogEntry other = same;
        c.apply(other);
        EXPECT_FALSE(store->FindDuplicate(other)) << c.what;
    }
}

TEST_F(CarStoreTest, CategoriesSurviveThroughPlaceholders) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2006, 3, 1), 100, 0, 0, "Tyres");
    // No entry uses this category, so it can outlast the reopen just as a placeholder.
    EXPECT_TRUE(store->AddCategory("Tolls"));
    ReopenWithoutCar();
    EXPECT_TRUE(store->OpenCar("Golf"));
    // The defaults the empty car started with stay too.
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance", "Tolls", "Tyres"}));
    EXPECT_EQ(Odometers(), std::vector<uint32_t>{100}) << "placeholders are no entries";

    // Tyres is used by an entry and Tolls by none, so both ways of removing are covered. The
    // second call for Tolls is refused because the name is no longer listed.
    EXPECT_TRUE(store->RemoveCategory("tyres"));
    EXPECT_TRUE(store->RemoveCategory("Tolls"));
    EXPECT_FALSE(store->RemoveCategory("Tolls"));
    ReopenWithoutCar();
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance"}));
    CLogEntry e;
    ASSERT_TRUE(store->FirstEntry(e));
    // Removing a category keeps its entries and empties their category.
    EXPECT_EQ(e.Category(), "");
}

// The entries are saved out of date order on purpose: "tyres" is saved first, but " Tyres " is the
// earliest by date. The entry with an empty category adds no name to the list.
TEST_F(CarStoreTest, OpeningListsEachCategoryInItsFirstSpelling) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2006, 3, 3), 300, 0, 0, "tyres");
    Add(D(2006, 3, 1), 100, 0, 0, " Tyres ");
    Add(D(2006, 3, 2), 200, 0, 0, "Fuel");
    Add(D(2006, 3, 4), 400, 0, 0, "");
    Add(D(2006, 3, 5), 500, 0, 0, "TYRES");
    // The list is built from the records when a car is opened, so the spellings have to be read
    // afresh.
    ReopenWithoutCar();
    EXPECT_TRUE(store->OpenCar("Golf"));
    // The first entry in date order gives the spelling, trimmed; the defaults were kept as
    // placeholders when the new car closed.
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance", "Tyres"}));
}

TEST_F(CarStoreTest, RenameCategoryInEntriesTouchesPlaceholdersToo) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2006, 3, 1), 100, 0, 0, "Tyres");
    store->AddCategory("Tolls");
    // Closing writes the placeholder for Tolls, which the rename below is meant to reach.
    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    // As the categories dialog renames: records first, then the list.
    EXPECT_TRUE(store->RenameCategoryInEntries("TYRES", "Wheels"));
    EXPECT_TRUE(store->RenameCategoryInEntries("tolls", "Road"));
    EXPECT_TRUE(store->Categories().Contains("Tyres")) << "the list is the caller's business";
    // The records have to be renamed before this point. RemoveCategory empties the category of
    // entries that still carry the name, so removing Tyres first would have left the entry with
    // none to rename.
    for (const auto& [from, to] : {std::pair<QString, QString>{"Tyres", "Wheels"}, {"Tolls", "Road"}}) {
        EXPECT_TRUE(store->RemoveCategory(from));
        store->AddCategory(to);
    }
    // The new list has to come out of the records alone, which shows that entry and placeholder
    // both carry their new names.
    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance", "Road", "Wheels"}));
}

TEST_F(CarStoreTest, RenamingToAnotherCategoryMergesTheTwo) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    // Two spellings of one category, which the first step has to catch together.
    Add(D(2006, 3, 1), 100, 0, 0, "Tyres");
    Add(D(2006, 3, 2), 200, 0, 0, "tyres");
    Add(D(2006, 3, 3), 300, 0, 0, "Wheels");
    store->AddCategory("Tolls");
    store->AddCategory("Road");
    EXPECT_TRUE(store->CloseCar()); // placeholders for Maintenance, Tolls and Road
    EXPECT_TRUE(store->OpenCar("Golf"));
    // The steps build on each other: the first turns three spellings into Wheels, the second
    // leaves a placeholder for Road, and the third moves the three entries onto it. The target is
    // typed in another case each time, yet the spelling already in the list wins.
    const struct {
        const char* from;
        const char* to;
        QStringList categories;
    } steps[] = {
        // Every entry takes the spelling of the category it joins.
        {"TYRES", "wheels", {"Fuel", "Maintenance", "Road", "Tolls", "Wheels"}},
        // A category without entries: its placeholder goes, the other keeps its own.
        {"Tolls", "ROAD", {"Fuel", "Maintenance", "Road", "Wheels"}},
        // The other way round: a category with entries into one without.
        {"Wheels", "road", {"Fuel", "Maintenance", "Road"}},
    };
    // The list is compared twice: in memory straight after the rename, and again as rebuilt from
    // the records. RenameCategory looks after both, unlike RenameCategoryInEntries, which leaves
    // the list alone.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        EXPECT_TRUE(store->RenameCategory(step.from, step.to)) << store->LastError().toStdString();
        EXPECT_EQ(Categories(), step.categories);
        EXPECT_TRUE(store->CloseCar());
        EXPECT_TRUE(store->OpenCar("Golf"));
        EXPECT_EQ(Categories(), step.categories) << "after a fresh open";
    }
    // The three entries that began as Tyres, tyres and Wheels are now found under one name.
    EXPECT_EQ(Odometers("Road"), (std::vector<uint32_t>{100, 200, 300}));
    CLogEntry e;
    for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
        EXPECT_EQ(e.Category(), "Road");
    // One placeholder per name at most: removing the category leaves none behind.
    EXPECT_TRUE(store->RemoveCategory("Maintenance"));
    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Road"}));
}

TEST_F(CarStoreTest, AScaledValueBeyondThirtyTwoBitsRefusesTheWholeRescale) {
    // A car bought for 30,000.00 and a change of currency to one worth 1/16,000: 480,000,000.00
    // needs more than 32 bits of cents and used to be kept as its low bits.
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_TRUE(store->SetCurrency("EUR"));
    // The smaller cost comes first in date order and would fit: 6000 * 16000 = 96,000,000. The
    // second becomes 48,000,000,000, beyond the 4,294,967,295 that 32 bits hold, so the refusal
    // has to leave the first one alone as well.
    Add(D(2006, 3, 1), 100, 0, 6000);
    Add(D(2006, 3, 2), 200, 0, 3000000);
    EXPECT_FALSE(store->Scale(ScaleField::Costs, 16000, 0));
    EXPECT_EQ(store->LastError(),
              "The entry of 3/2/2006 would hold a value too large to keep after scaling.");
    CLogEntry e;
    ASSERT_TRUE(store->FirstEntry(e));
    EXPECT_EQ(e.Cost(), 6000u) << "not even the entry that fitted";
    ASSERT_TRUE(store->NextEntry(e));
    EXPECT_EQ(e.Cost(), 3000000u);

    CarSettings settings;
    settings.currency = "IDR";
    // Scaling and settings stand or fall together. The currency must not become IDR while the
    // costs are still in EUR.
    EXPECT_FALSE(store->ChangeSettings({{ScaleField::Costs, 16000, 0}}, settings));
    EXPECT_EQ(store->Currency(), "EUR") << store->Currency().toStdString();
    // Within 32 bits it goes through.
    EXPECT_TRUE(store->Scale(ScaleField::Costs, 1000, 0));
    ASSERT_TRUE(store->FirstEntry(e));
    EXPECT_EQ(e.Cost(), 6000000u);
}

TEST_F(CarStoreTest, ScalingVisitsEachEntryOnceWhenTheOrderChanges) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    // Same day: scaling the odometers moves records past each other.
    Add(D(2006, 3, 1), 100);
    Add(D(2006, 3, 1), 200);
    Add(D(2006, 3, 1), 300);
    Add(D(2006, 3, 2), 0, 5000, 1000);
    // The last argument counts decimal places, so this multiplies by 1.609 and rounds: 100, 200
    // and 300 become 161, 322 and 483. On the way 200 turns into 322 and moves behind the 300 not
    // yet scaled; a walk going on by sort position would meet it again and scale it twice.
    ASSERT_TRUE(store->Scale(ScaleField::Odometers, 1609, 3));
    EXPECT_EQ(Odometers(), (std::vector<uint32_t>{161, 322, 483, 0}));
    ASSERT_TRUE(store->Scale(ScaleField::Fuel, 2, 0));
    // A factor of 5 with one decimal place is 0.5, so the cost of 1000 becomes 500.
    ASSERT_TRUE(store->Scale(ScaleField::Costs, 5, 1));
    CLogEntry e;
    // The entry of 2 March is the one with fuel and cost.
    ASSERT_TRUE(store->LastEntryUpTo(D(2006, 3, 2), e));
    EXPECT_EQ(e.Fuel(), 10000u);
    EXPECT_EQ(e.Cost(), 500u);
}

TEST_F(CarStoreTest, ItemsAndSettingsAreSavedAtOnce) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    auto cost = std::make_unique<CRecurringCost>();
    cost->SetCategory("Insurance");
    // The store takes over the item, and its category joins the category list although no entry
    // uses it.
    EXPECT_TRUE(store->AddRecurringCost(std::move(cost)));
    EXPECT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
    const bool no = false;
    // A null pointer leaves that unit as it is, so just the distance changes to miles.
    EXPECT_TRUE(store->SetUnits(&no, nullptr, nullptr));
    EXPECT_TRUE(store->SetCurrency("EUR"));
    EXPECT_TRUE(store->Categories().Contains("Insurance"));
    // Nothing was saved explicitly; the items and settings have to be in the file from the calls
    // that made them.
    ReopenWithoutCar();
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(store->RecurringCostCount(), 1);
    EXPECT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->Currency(), "EUR");
    EXPECT_EQ(store->DistanceUnitText(), "mi");
    // Removals have to reach the file as well, or the items would be back after the next open.
    EXPECT_TRUE(store->RemoveRecurringCost(0));
    EXPECT_TRUE(store->RemoveReminder(0));
    ReopenWithoutCar();
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(store->RecurringCostCount(), 0);
    EXPECT_EQ(store->ReminderCount(), 0);
}

TEST_F(CarStoreTest, DeleteCurrentCarRemovesItsDatabase) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2006, 3, 1), 100);
    EXPECT_TRUE(store->AddCar("Polo"));
    EXPECT_TRUE(store->DeleteCurrentCar());
    // Deleting leaves no car open; the store does not move on to Polo by itself.
    EXPECT_FALSE(store->IsCarOpen());
    EXPECT_EQ(CarNames(), QStringList{"Polo"});
}

TEST_F(CarStoreTest, LegacyCategoryDatabaseIsDeletedAtStart) {
    // The old database is dealt with when a store is constructed, so the fixture's store goes
    // first and a new one is made once that database exists.
    store.reset();
    const CeOid legacy = records->CreateDatabase(CCarStore::kLegacyCategoryDatabase, 7, {});
    ASSERT_NE(legacy, 0u);
    {
        auto db = records->OpenDatabase(legacy, {}, false);
        ASSERT_NE(db->WriteRecord(0, {CeProperty::Text(5, "Legacy")}), 0u);
    }
    store = std::make_unique<CCarStore>(*records);
    // An empty handle means the database is gone.
    EXPECT_FALSE(records->OpenDatabase(QString(CCarStore::kLegacyCategoryDatabase), {}, false));
    EXPECT_TRUE(store->OpenCar(""));
    EXPECT_EQ(Categories(), (QStringList{"Fuel", "Maintenance"})) << "nothing taken over";
}

// Cars are sorted by date and then odometer, but this database is created with the odometer alone.
// Opening has to accept it and keep the same database, as the unchanged id at the end shows,
// instead of making a second car.
TEST_F(CarStoreTest, ForeignSortOrderIsReplacedOnOpen) {
    const CeOid id = records->CreateDatabase("PendraluxGravelynthOld", CCarStore::kCarDatabaseType,
                                             {CLogEntry::kPropOdometer});
    {
        auto db = records->OpenDatabase(id, {}, true);
        CCarHeader header;
        header.SetCarName("Old");
        // The header gives the database its car name, without which OpenCar("old") would not find
        // it.
        ASSERT_TRUE(header.WriteRecord(*db));
    }
    EXPECT_TRUE(store->OpenCar("old"));
    EXPECT_EQ(store->CurrentCarName(), "Old");
    EXPECT_EQ(store->DatabaseId(), id);
}

TEST_F(CarStoreTest, DueRemindersAreShownAndTheSamePositionExaminedAgain) {
    // Fixes today for the whole process, so the due dates below do not depend on the day the test
    // runs.
    SetTodayOverride(D(2006, 5, 3));
    EXPECT_TRUE(store->OpenCar("Golf"));
    Add(D(2006, 5, 1), 450000);
    Add(D(2006, 5, 4), 460000); // after today: not the odometer of the check
    // Left with its default due date, which counts as due.
    auto dueByDate = std::make_unique<CReminder>();
    dueByDate->SetTitle("A");
    auto notYet = std::make_unique<CReminder>();
    notYet->SetDueDate(D(2006, 5, 4));
    notYet->SetTitle("B");
    auto dueByOdometer = std::make_unique<CReminder>();
    dueByOdometer->SetType(CReminder::kByMileage);
    // Equal to the odometer of 1 May, so reaching the value exactly is already due.
    dueByOdometer->SetDueOdometer(450000);
    dueByOdometer->SetTitle("C");
    EXPECT_TRUE(store->AddReminder(std::move(dueByDate)));
    EXPECT_TRUE(store->AddReminder(std::move(notYet)));
    EXPECT_TRUE(store->AddReminder(std::move(dueByOdometer)));

    QStringList shown;
    // Confirming removes the reminder, as the due dialog's OK does.
    EXPECT_TRUE(store->CheckDueReminders([&](int i) {
        shown << store->ReminderAt(i)->Title();
        EXPECT_TRUE(store->RemoveReminder(i));
        return 1;
    }));
    EXPECT_EQ(shown, (QStringList{"A", "C"}));
    EXPECT_EQ(store->ReminderCount(), 1);
    // B alone is left and falls due tomorrow, so the answer is false without a call.
    EXPECT_FALSE(store->CheckDueReminders([](int) { return 2; }));

    EXPECT_TRUE(store->AddCar("Polo"));
    EXPECT_TRUE(store->OpenCar("Polo"));
    EXPECT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
    EXPECT_TRUE(store->OpenCar("Golf"));
    int calls = 0;
    // Returning 2 leaves the reminder in place and goes on. Golf has just B, which is not due, so
    // the single call comes from Polo's default reminder; afterwards the car that was open is open
    // again.
    EXPECT_TRUE(store->CheckDueRemindersAllCars([&](int) { return ++calls, 2; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->CurrentCarName(), "Golf");
    // The override outlives this test, so it has to be taken back for the ones that follow.
    SetTodayOverride(CDate::Invalid());
}

TEST_F(CarStoreTest, MileageRemindersOfACarWithoutEntriesSeeTheOdometerZero) {
    SetTodayOverride(D(2006, 5, 3));
    EXPECT_TRUE(store->OpenCar("Golf"));
    // An entry dated after today leaves the car without an odometer for the check as well.
    struct Case {
        bool entryTomorrow;
        uint32_t dueOdometer;
        bool due;
    };
    // The cases without an entry have to come first, because the entry added for the third one
    // stays in the car. A due odometer of 0 is reached by a car at zero, one of 1 is not.
    const Case cases[] = {{false, 0, true}, {false, 1, false}, {true, 0, true}, {true, 1, false}};
    for (const Case& c : cases) {
        // Drops the reminder of the case before, so that the number shown counts the current one
        // alone.
        while (store->ReminderCount() > 0) {
            ASSERT_TRUE(store->RemoveReminder(0));
        }
        // Added once and then shared by the last two cases.
        if (c.entryTomorrow && !store->HasEntries())
            Add(D(2006, 5, 4), 450000);
        auto reminder = std::make_unique<CReminder>();
        reminder->SetType(CReminder::kByMileage);
        reminder->SetDueOdometer(c.dueOdometer);
        EXPECT_TRUE(store->AddReminder(std::move(reminder)));
        // The callback counts and then returns 2, so a reminder that stays due is shown once.
        int shown = 0;
        EXPECT_EQ(store->CheckDueReminders([&](int) { return ++shown, 2; }), c.due) << c.dueOdometer;
        EXPECT_EQ(shown, c.due ? 1 : 0) << c.dueOdometer;
    }
    SetTodayOverride(CDate::Invalid());
}

TEST_F(CarStoreTest, CarsNamedLikeTheLegacyCategoryDatabaseSurviveARestart) {
    // A car made by an older version may carry the legacy name itself; only its type tells.
    const CeOid older =
        records->CreateDatabase(CCarStore::kLegacyCategoryDatabase, CCarStore::kCarDatabaseType,
                                {CLogEntry::kPropDate, CLogEntry::kPropOdometer});
    ASSERT_NE(older, 0u);
    {
        auto db = records->OpenDatabase(older, {}, true);
        CCarHeader header;
        header.SetCarName("CategoryDB Old");
        ASSERT_TRUE(header.WriteRecord(*db));
    }
    // Ignoring case, the three names begin with the same ten characters, which is the part that
    // reaches a database name. They would all land on the legacy name if it were not avoided.
    for (const QString name : {"CategoryDB", "categorydb tour", "CATEGORYDBX"}) {
        ASSERT_TRUE(store->OpenCar(name)) << name.toStdString();
        EXPECT_NE(
            store->MakeDatabaseName(name).compare(CCarStore::kLegacyCategoryDatabase, Qt::CaseInsensitive), 0)
            << name.toStdString();
        Add(D(2006, 3, 1), 100);
    }
    // The clean-up of the legacy database happens as a store starts, so this is the moment at
    // which the cars could be lost.
    ReopenWithoutCar();
    EXPECT_EQ(CarNames(), (QStringList{"CategoryDB Old", "CategoryDB", "categorydb tour", "CATEGORYDBX"}));
    for (const QString name : {"categorydb tour", "CATEGORYDBX"}) {
        ASSERT_TRUE(store->OpenExistingCar(name)) << name.toStdString();
        // The entry is checked as well as the name, since a car created anew under the same name
        // would be empty.
        EXPECT_EQ(Odometers(), std::vector<uint32_t>{100}) << name.toStdString();
    }
}

TEST_F(CarStoreTest, TheHundredAndFirstLookAlikeIsRefusedAndNothingIsCreated) {
    // Ten characters of a car name reach its database name, which takes numbers up to 99.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(store->CreateCar(QStringLiteral("Lookalike %1").arg(i))) << i;
    ASSERT_TRUE(store->OpenExistingCar("Lookalike 5"));
    Add(D(2006, 3, 1), 100);

    // AddCar does not touch the open car, so a refusal leaves it open with its entries.
    EXPECT_FALSE(store->AddCar("Lookalike 100"));
    EXPECT_FALSE(store->LastError().isEmpty());
    EXPECT_EQ(store->CurrentCarName(), "Lookalike 5") << "the open car stays open";
    EXPECT_EQ(Odometers(), std::vector<uint32_t>{100});

    // OpenCar has to leave the current car to reach another, so after the same refusal no car is
    // open.
    EXPECT_FALSE(store->OpenCar("Lookalike 100"));
    EXPECT_FALSE(store->IsCarOpen());
    CLogEntry lost = MakeEntry(D(2006, 3, 2), 200, 0, 0, "Fuel");
    EXPECT_FALSE(store->SaveEntry(lost)) << "with no car open a save is refused, not lost";
    EXPECT_FALSE(store->CreateCar("Lookalike 101"));
    // None of the three refusals left a database behind.
    EXPECT_EQ(CarNames().size(), 100);
}

TEST_F(CarStoreTest, OpenExistingCarNeverCreatesOne) {
    // An empty name means whatever car there is, and here there is none yet; below, the same call
    // succeeds and opens Golf.
    EXPECT_FALSE(store->OpenExistingCar(""));
    EXPECT_FALSE(store->OpenExistingCar("Golf"));
    EXPECT_TRUE(CarNames().isEmpty());
    ASSERT_TRUE(store->OpenCar("Golf"));
    EXPECT_FALSE(store->OpenExistingCar("Polo"));
    EXPECT_TRUE(store->OpenExistingCar(""));
    EXPECT_EQ(store->CurrentCarName(), "Golf");
}

TEST_F(CarStoreTest, FreeCarNameFollowsItsPolicy) {
    using Clash = CCarStore::CarNameClash;
    // Sets up the clashes: "golf 1" differs in case from the name tried first, and Polo has its
    // plain name and the numbers 1 to 9 taken, the last of them in capitals.
    for (const QString name : {"Golf", "golf 1", "Polo", "Polo 1", "Polo 2", "Polo 3", "Polo 4", "Polo 5",
                               "Polo 6", "Polo 7", "Polo 8", "POLO 9", "50%d", "Tour %2"})
        ASSERT_TRUE(store->CreateCar(name));
    struct Case {
        QString wanted;
        Clash clash;
        QString expected;
    };
    // Refuse gives back a free name unchanged and an empty one for a taken name. The other two add
    // the first free number: "Golf 1" is taken by "golf 1", so both answer "Golf 2". For Polo
    // NumberUpToNine runs out and gives nothing, while Number goes on to 10 and keeps the spelling
    // it was asked with.
    const Case cases[] = {
        {"Passat", Clash::Refuse, "Passat"},
        {"GOLF", Clash::Refuse, ""},
        {"Golf", Clash::NumberUpToNine, "Golf 2"},
        {"Golf", Clash::Number, "Golf 2"},
        {"Polo", Clash::NumberUpToNine, ""},
        {"polo", Clash::Number, "polo 10"},
        // A name is no pattern: its own placeholders stay as they are.
        {"50%d", Clash::Number, "50%d 1"},
        {"Tour %2", Clash::Number, "Tour %2 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store->FreeCarName(c.wanted, c.clash), c.expected)
            << c.wanted.toStdString() << " " << int(c.clash);
    EXPECT_TRUE(store->IsCarNameTaken("GOLF 1"));
    // FreeCarName proposed this name above without creating or reserving it.
    EXPECT_FALSE(store->IsCarNameTaken("Golf 2"));
}
