#include "calc/UnitScaling.h"

#include "common/ScopedLocale.h"
#include "common/TestCar.h"
#include "core/Unit.h"

#include <gtest/gtest.h>
#include <utility>

TEST(UnitScaling, DefaultFactors) {
    using enum Unit;
    struct Case {
        const char* locale;
        Unit oldUnit;
        Unit newUnit;
        bool imperial;
        const char* factor;
    };
    const Case cases[] = {
        {"en_US", Miles, Kilometres, false, "1.609"},
        {"en_US", Miles, Kilometres, true, "1.609"},
        {"en_US", Kilometres, Miles, false, "0.62137"},
        {"en_US", Gallons, Litres, false, "3.785"},
        {"en_US", Gallons, Litres, true, "4.546"},
        {"en_US", Litres, Gallons, false, "0.2642"},
        {"en_US", Litres, Gallons, true, "0.21997"},
        // In the user's own form, so the typed-factor parser reads it back.
        {"de_DE", Miles, Kilometres, false, "1,609"},
        {"de_DE", Litres, Gallons, true, "0,21997"},
        // No default: the same unit, or a distance against a volume.
        {"en_US", Kilometres, Kilometres, false, ""},
        {"en_US", Gallons, Gallons, true, ""},
        {"en_US", Miles, Litres, false, ""},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(DefaultScaleFactorText(c.oldUnit, c.newUnit, c.imperial), c.factor)
            << UnitText(c.oldUnit).toStdString() << "->" << UnitText(c.newUnit).toStdString() << " "
            << c.locale;
        EXPECT_EQ(DefaultScaleFactor(c.oldUnit, c.newUnit, c.imperial).valid, *c.factor != 0);
    }
    EXPECT_EQ(InitialScaleFactorText(), "1.00");
}

// The one place a unit becomes a text: the settings dialog, the scale question, the log's
// column titles and the import reports all show these.
TEST(UnitScaling, UnitTexts) {
    const std::pair<Unit, const char*> texts[] = {
        {Unit::Kilometres, "km"}, {Unit::Miles, "mi"}, {Unit::Litres, "l"}, {Unit::Gallons, "gal"}};
    for (const auto& [unit, text] : texts)
        EXPECT_EQ(UnitText(unit), text);
    EXPECT_EQ(DistanceUnit(true), Unit::Kilometres);
    EXPECT_EQ(DistanceUnit(false), Unit::Miles);
    EXPECT_EQ(VolumeUnit(true), Unit::Litres);
    EXPECT_EQ(VolumeUnit(false), Unit::Gallons);
}

TEST(UnitScaling, ScaleIsEnabledOnlyForAFactorOtherThanOne) {
    struct Case {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"1", false},
        {"1.00000", false},
        {"", false},
        {"1.00", false},
        {"1.609", true},
        {"0.99999", true},
        {"2", true},
        {"0.21997", true},
        // Digits past the fifth decimal do not count.
        {"1.000001", false},
        // Scaling by 0 would wipe the field in every entry; a negative factor has no meaning.
        {"0", false},
        {"0.00", false},
        {"-2", false},
        {"abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsScaleEnabled(c.text), c.enabled) << c.text;
}

TEST(UnitScaling, ParseTypedFactor) {
    struct Case {
        const char* locale;
        const char* text;
        bool valid;
        uint32_t value;
        int digits;
        bool rounded;
    };
    const Case cases[] = {
        {"en_US", "1.609", true, 1609, 3, false},
        {"en_US", "0.21997", true, 21997, 5, false},
        {"en_US", "2", true, 2, 0, false},
        {"de_DE", "1,5", true, 15, 1, false},
        {"en_US", "0.25", true, 25, 2, false},
        {"en_US", "0.1234567890", true, 1234567890, 10, false},
        // All typed digits would need more than 31 bits: the last ones are rounded off.
        {"en_US", "3.1234567891", true, 312345679, 8, true},
        {"en_US", "2,147,483,647", true, 2147483647, 0, false},
        {"en_US", "2147483648", false, 0, 0, false},
        {"en_US", "99999999999", false, 0, 0, false},
        {"en_US", "0", false, 0, 0, false},
        {"en_US", "", false, 0, 0, false},
        {"en_US", "-1.5", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        const ScaleFactor f = ParseScaleFactor(c.text);
        EXPECT_EQ(f.valid, c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(f.value, c.value) << c.text;
        EXPECT_EQ(f.digits, c.digits) << c.text;
        EXPECT_EQ(f.rounded, c.rounded) << c.text;
    }
}

TEST(UnitScaling, ApplyToTheStore) {
    TestCar car;
    car.Add(D(2024, 1, 1), 100000, 0, 0);
    car.Add(D(2024, 1, 5), 104000, 45000, 6000);
    car.Add(D(2024, 1, 5), 104500, 0, 1250, TestCar::kFull, "Maintenance");
    car.AddRecurring(D(2024, 1, 1), D(2025, 1, 1), 12, 10000);
    auto reminder = std::make_unique<CReminder>();
    reminder->SetType(CReminder::kByMileage);
    reminder->SetDueOdometer(150000);
    reminder->SetRepeatMileage(50000);
    EXPECT_TRUE(car.store->AddReminder(std::move(reminder)));

    // Miles to kilometres with the proposed factor; then litres to imperial gallons.
    ASSERT_TRUE(ApplyScaleFactor(*car.store, ScaleField::Odometers,
                                 DefaultScaleFactorText(Unit::Miles, Unit::Kilometres, false)));
    ASSERT_TRUE(ApplyScaleFactor(*car.store, ScaleField::Fuel,
                                 DefaultScaleFactorText(Unit::Litres, Unit::Gallons, true)));
    ASSERT_TRUE(ApplyScaleFactor(*car.store, ScaleField::Costs, "0.5"));
    // A factor of 0 is refused and changes nothing.
    EXPECT_FALSE(ApplyScaleFactor(*car.store, ScaleField::Costs, "0"));

    struct Row {
        uint32_t odometer, fuel, cost;
    };
    std::vector<Row> rows;
    CLogEntry e;
    for (bool more = car.store->FirstEntry(e); more; more = car.store->NextEntry(e))
        rows.push_back({e.Odometer(), e.Fuel(), e.Cost()});
    ASSERT_EQ(rows.size(), 3u);
    // 10000.0 mi is 16090.0 km; 45.000 l are 9.899 imperial gallons; the two entries of
    // one day keep their order; 12.50 halved is 6.25.
    EXPECT_EQ(rows[0].odometer, 160900u);
    EXPECT_EQ(rows[1].odometer, 167336u);
    EXPECT_EQ(rows[1].fuel, 9899u);
    EXPECT_EQ(rows[1].cost, 3000u);
    EXPECT_EQ(rows[2].odometer, 168141u);
    EXPECT_EQ(rows[2].fuel, 0u) << "0 stays 0";
    EXPECT_EQ(rows[2].cost, 625u);
    EXPECT_EQ(car.store->RecurringCostAt(0)->Amount(), 10000u) << "recurring costs keep their amounts";
    EXPECT_EQ(car.store->ReminderAt(0)->DueOdometer(), 150000u) << "reminders keep their odometers";
    EXPECT_EQ(car.store->ReminderAt(0)->RepeatMileage(), 50000u);
}
