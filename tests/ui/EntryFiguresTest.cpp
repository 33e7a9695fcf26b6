// CEntryFigures without a window: the last-group rule, the pull of the price to 9, the
// preset of the price's last digit, the odometer bounds and the distance row, the big
// input's mileage, the preset of a category's last input, and the refuel picture.
#include "ui/EntryFigures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using R = CEntryFigures::Row;

// Types a whole row digit by digit, from the left, as a user tapping the buttons would.
void Type(CEntryFigures& f, R row, const std::string& digits) {
    for (size_t i = 0; i < digits.size(); ++i)
        if (digits[i] != '0' || f.Value(row) != 0)
            f.SetDigit(row, int(i), digits[i] - '0');
}

} // namespace

TEST(EntryFigures, RowsKeepOnlyTheirDigits) {
    struct Case {
        R row;
        uint64_t value;
        uint32_t kept;
    } cases[] = {
        {R::kOdometer, 9999999, 9999999},   {R::kOdometer, 10000000, 0},     {R::kDistance, 123456, 23456},
        {R::kCost, 100000000, 0},           {R::kCost, 123456789, 23456789}, {R::kFuel, 1000000, 0},
        {R::kPrice, 4294967295ull, 967295},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEntryFigures::Fit(c.row, c.value), c.kept) << c.value;
}

TEST(EntryFigures, LastGroupRule) {
    struct Case {
        const char* name;
        std::vector<std::pair<R, std::string>> typed;
        uint32_t cost, fuel, price;
    } cases[] = {
        // Cost then fuel: 49.90 / 40.000 = 1.2475, rounded 1.248, pulled to 1.249.
        {"cost, fuel", {{R::kCost, "00004990"}, {R::kFuel, "040000"}}, 4990, 40000, 1249},
        {"fuel, price", {{R::kFuel, "040000"}, {R::kPrice, "001299"}}, 5196, 40000, 1299},
        // At 10.000 and more the product is formed from one digit less of each.
        {"fuel, dear price", {{R::kFuel, "040000"}, {R::kPrice, "012345"}}, 49360, 40000, 12345},
        {"price, fuel", {{R::kPrice, "001299"}, {R::kFuel, "040000"}}, 5196, 40000, 1299},
        // The price being the group before, the cost gives the fuel.
        {"fuel, price, cost",
         {{R::kFuel, "040000"}, {R::kPrice, "001299"}, {R::kCost, "00006495"}},
         6495,
         50000,
         1299},
        {"price, cost", {{R::kPrice, "001500"}, {R::kCost, "00003000"}}, 3000, 20000, 1500},
        // Cost was touched before the price: the price change gives the fuel.
        {"cost, price", {{R::kCost, "00003000"}, {R::kPrice, "001500"}}, 3000, 20000, 1500},
    };
    for (const auto& c : cases) {
        CEntryFigures f;
        for (const auto& [row, digits] : c.typed)
            Type(f, row, digits);
        EXPECT_EQ(f.Value(R::kCost), c.cost) << c.name;
        EXPECT_EQ(f.Value(R::kFuel), c.fuel) << c.name;
        EXPECT_EQ(f.Value(R::kPrice), c.price) << c.name;
    }
}

TEST(EntryFigures, OwnLastPriceDigitStopsThePull) {
    CEntryFigures f;
    f.SetDigit(R::kPrice, 5, 0); // the user sets the last digit himself
    EXPECT_TRUE(f.OwnDigit());
    Type(f, R::kCost, "00004990");
    Type(f, R::kFuel, "040000");
    EXPECT_EQ(f.Value(R::kPrice), 1248u);
}

TEST(EntryFigures, FirstPriceDigitPresetsTheLastToNine) {
    CEntryFigures f;
    f.SetDigit(R::kPrice, 2, 1); // the units digit, as the first tap on it would
    EXPECT_EQ(f.Value(R::kPrice), 1009u);
    EXPECT_FALSE(f.OwnDigit());
    // Only while the price is 0.
    f.SetDigit(R::kPrice, 3, 2);
    EXPECT_EQ(f.Value(R::kPrice), 1209u);
}

TEST(EntryFigures, PullToNine) {
    const std::pair<uint32_t, uint32_t> cases[] = {{1250, 1249}, {1248, 1249}, {1247, 1247}, {1249, 1249},
                                                   {0, 0},       {10, 9},      {8, 9}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CEntryFigures::PulledToNine(in), out) << in;
}

TEST(EntryFigures, FuelStaysWhenThePriceIsZero) {
    CEntryFigures f;
    f.SetValue(R::kFuel, 30000);
    f.ComputeFuel();
    EXPECT_EQ(f.Value(R::kFuel), 30000u);
}

TEST(EntryFigures, WideComputedCostShowsItsLowestDigits) {
    CEntryFigures f;
    Type(f, R::kFuel, "999999");
    Type(f, R::kPrice, "999999");
    // (99999 * 99999) / 100 = 99,998,000 hundredths: 999,980.00 fits; one more digit would not.
    EXPECT_EQ(f.Value(R::kCost), 99998000u);
    EXPECT_LT(f.Value(R::kCost), 100000000u);
}

TEST(EntryFigures, OdometerAndDistance) {
    CEntryFigures f;
    f.SetBase(120000);
    f.SetMinimum(115000);
    f.SetValue(R::kOdometer, 120000);
    // A digit that takes the odometer below the minimum raises it to the minimum.
    f.SetDigit(R::kOdometer, 1, 0); // 1[2]0000.0 -> 100000.0
    EXPECT_EQ(f.Value(R::kOdometer), 115000u);
    EXPECT_EQ(f.Value(R::kDistance), 0u) << "below the base";
    f.SetDigit(R::kOdometer, 2, 3); // 135,000.0
    EXPECT_EQ(f.Value(R::kDistance), 15000u);
    f.SetValue(R::kOdometer, 123456);
    f.RowChanged(R::kOdometer);
    EXPECT_EQ(f.Value(R::kDistance), 3456u);
    f.SetDigit(R::kDistance, 0, 5); // 5,345.6 driven
    EXPECT_EQ(f.Value(R::kOdometer), 173456u);
}

TEST(EntryFigures, DateChangeClampsBetweenTheNeighbours) {
    struct Case {
        const char* name;
        uint32_t odometer, minimum, later;
        bool rebase;
        uint32_t base;
        uint32_t odometerAfter, distanceAfter;
    } cases[] = {
        {"raised to the minimum", 100000, 110000, 0, false, 0, 110000, 10000}, // 11,000.0 shows 1,000.0
        {"lowered to a later entry", 130000, 110000, 125000, true, 110000, 125000, 15000},
        {"an equal later entry keeps it", 130000, 110000, 130000, true, 110000, 130000, 20000},
        {"a later entry of 0 does not count", 130000, 110000, 0, true, 110000, 130000, 20000},
        {"below the new base", 100000, 1, 0, true, 110000, 100000, 0},
    };
    for (const auto& c : cases) {
        CEntryFigures f;
        f.SetValue(R::kOdometer, c.odometer);
        f.DateChanged(c.minimum, c.later, c.rebase ? &c.base : nullptr);
        EXPECT_EQ(f.Value(R::kOdometer), c.odometerAfter) << c.name;
        EXPECT_EQ(f.Value(R::kDistance), c.distanceAfter) << c.name;
        EXPECT_EQ(f.Minimum(), c.minimum) << c.name;
    }
}

TEST(EntryFigures, BigInputMileage) {
    struct Case {
        uint32_t mileage, row, odometer;
    } cases[] = {
        {3456, 120000, 123456},   // 345.6 driven since 12,000.0
        {200000, 120000, 200000}, // 20,000.0 is a reading
        {14999, 15001, 30000},    {15000, 120000, 15000}, {3456, 15000, 3456}, {0, 120000, 120000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEntryFigures::OdometerFromMileage(c.mileage, c.row), c.odometer)
            << c.mileage << " " << c.row;

    CEntryFigures f;
    f.SetBase(120000);
    f.SetMinimum(120000);
    f.SetValue(R::kOdometer, 120000);
    Type(f, R::kFuel, "010000");
    f.TakeBigInput(3456, 40000, 4990);
    EXPECT_EQ(f.Value(R::kOdometer), 123456u);
    EXPECT_EQ(f.Value(R::kDistance), 3456u);
    EXPECT_EQ(f.Value(R::kFuel), 40000u);
    EXPECT_EQ(f.Value(R::kCost), 4990u);
    EXPECT_EQ(f.Value(R::kPrice), 1249u);
    EXPECT_EQ(f.LastGroup(), CEntryFigures::kFuelGroup) << "the groups stay as they were";
    EXPECT_EQ(f.GroupBefore(), CEntryFigures::kNoGroup);
}

TEST(EntryFigures, PresetOfACategorysLastInput) {
    {
        CEntryFigures f;
        EXPECT_TRUE(f.Preset(5196, 40000));
        EXPECT_EQ(f.Value(R::kPrice), 1299u);
        EXPECT_EQ(f.Value(R::kCost), 0u);
        // Typing the fuel now gives the cost: the price is the last group.
        Type(f, R::kFuel, "040000");
        EXPECT_EQ(f.Value(R::kCost), 5196u);
    }
    {
        CEntryFigures f;
        f.SetValue(R::kFuel, 30000);
        EXPECT_TRUE(f.Preset(5196, 40000));
        EXPECT_EQ(f.Value(R::kCost), 3897u);
    }
    {
        CEntryFigures f;
        EXPECT_TRUE(f.Preset(12000, 0));
        EXPECT_EQ(f.Value(R::kCost), 12000u);
        EXPECT_EQ(f.LastGroup(), CEntryFigures::kCostGroup);
    }
    {
        CEntryFigures f;
        f.SetValue(R::kFuel, 30000);
        EXPECT_FALSE(f.Preset(12000, 0)) << "a plain cost does not fit a typed refuel";
        EXPECT_FALSE(f.Preset(0, 40000));
        EXPECT_EQ(f.Value(R::kCost), 0u);
    }
}

TEST(EntryFigures, RefuelPictureAndItsToggle) {
    using M = CEntryFigures::Mark;
    EXPECT_EQ(CEntryFigures::RefuelPicture(true, M::Partial, 1), CEntryFigures::kHidden);
    EXPECT_EQ(CEntryFigures::RefuelPicture(false, M::Partial, 0), CEntryFigures::kPartial);
    EXPECT_EQ(CEntryFigures::RefuelPicture(false, M::Missing, 1), CEntryFigures::kMissing);
    EXPECT_EQ(CEntryFigures::RefuelPicture(false, M::None, 1), CEntryFigures::kFull);
    EXPECT_EQ(CEntryFigures::RefuelPicture(false, M::None, 0), CEntryFigures::kNoFuel);

    // With fuel, taps cycle full, missing, partial, full.
    M mark = M::None;
    std::vector<M> seen;
    for (int i = 0; i < 3; ++i)
        seen.push_back(mark = CEntryFigures::ToggledMark(mark, 40000));
    EXPECT_EQ(seen, (std::vector<M>{M::Missing, M::Partial, M::None}));
    // Without fuel only none and missing.
    EXPECT_EQ(CEntryFigures::ToggledMark(M::None, 0), M::Missing);
    EXPECT_EQ(CEntryFigures::ToggledMark(M::Missing, 0), M::None);
    EXPECT_EQ(CEntryFigures::ToggledMark(M::Partial, 0), M::Missing);
}

TEST(EntryFigures, TypedNumbersAndTheMovesOfTheRules) {
    using M = CEntryFigures::Move;
    CEntryFigures f;
    f.SetBase(120000);
    f.SetMinimum(120000);
    // A reading is typed through smaller numbers: bounded only once the typing ends.
    f.Type(R::kOdometer, 10);
    EXPECT_EQ(f.Value(R::kOdometer), 10u);
    EXPECT_EQ(f.Moved(R::kOdometer), M::None);
    f.Type(R::kOdometer, 1085);
    f.FinishTyping(R::kOdometer);
    EXPECT_EQ(f.Value(R::kOdometer), 120000u);
    EXPECT_EQ(f.Moved(R::kOdometer), M::RaisedToMinimum);
    f.ClearMoves();
    f.Type(R::kOdometer, 130000);
    f.FinishTyping(R::kOdometer);
    EXPECT_EQ(f.Moved(R::kOdometer), M::None);
    EXPECT_EQ(f.Value(R::kDistance), 10000u);
    // A later entry lowers it on a date change.
    f.DateChanged(120000, 125000, nullptr);
    EXPECT_EQ(f.Value(R::kOdometer), 125000u);
    EXPECT_EQ(f.Moved(R::kOdometer), M::LoweredToLater);
    // A distance past what the odometer row holds says so.
    f.ClearMoves();
    f.SetBase(9990000);
    f.Type(R::kDistance, 99999);
    EXPECT_EQ(f.Moved(R::kOdometer), M::TooLarge);

    // A computed price moved to 9 says so; a typed price is the user's own and stays.
    CEntryFigures fuel;
    fuel.Type(R::kCost, 4990);
    fuel.ClearMoves();
    fuel.Type(R::kFuel, 40000);
    EXPECT_EQ(fuel.Value(R::kPrice), 1249u);
    EXPECT_EQ(fuel.Moved(R::kPrice), M::PulledToNine);
    CEntryFigures own;
    own.Type(R::kPrice, 1250);
    EXPECT_TRUE(own.OwnDigit());
    own.Type(R::kFuel, 40000);
    own.ClearMoves();
    own.Type(R::kCost, 4992);
    EXPECT_EQ(own.Value(R::kPrice), 1248u) << "no pull for a price typed whole";
    EXPECT_EQ(own.Moved(R::kPrice), M::None);
    // Fuel computed past the row's width (100.00 at 0.010) keeps its lowest digits and says so.
    CEntryFigures large;
    large.Type(R::kPrice, 10);
    large.ClearMoves();
    large.Type(R::kCost, 10000);
    EXPECT_EQ(large.Moved(R::kFuel), M::TooLarge);
}
