// The currency table in the settings: what is written for each position, what a start reads
// back, and that the options carry the table along.
#include "core/CurrencySettings.h"

#include "calc/CurrencyTable.h"
#include "common/TempDataDir.h"
#include "core/Options.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

// The mantissa is scaled down by the decimals, so F(845, 3) stands for 0.845.
constexpr uint32_t F(uint32_t mantissa, int decimals) {
    return CCurrencyTable::PackFactor(mantissa, decimals);
}

class CurrencySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFilePath(dir.SettingsFile()); }
    // Runs before the fixture's members are destroyed, so the settings path stops pointing into
    // dir while dir still exists.
    void TearDown() override { SetSettingsFilePath(QString()); }
    TempDataDir dir;
    CCurrencyTable table;
};

TEST_F(CurrencySettingsTest, SaveWritesAllFourPositions) {
    table.Rebuild({{"USD", F(845, 3)}, {"TINY", F(12345678, 8)}, {"CHF", 1}});
    ASSERT_TRUE(SaveCurrencyTable(table));
    // One currency fewer than the first save, so position 2 still holds CHF in the file and has to
    // be blanked by the second.
    table.Rebuild({{"USD", F(845, 3)}, {"TINY", F(12345678, 8)}});
    ASSERT_TRUE(SaveCurrencyTable(table));
    EXPECT_EQ(ReadSettingString("Currencies", "Name0", "x"), "USD");
    EXPECT_EQ(ReadSettingInt("Currencies", "Factor0", -1), int32_t(F(845, 3)));
    for (const char* i : {"2", "3"}) {
        // The fallbacks "x" and -1 differ from the expected values, so a key that was never
        // written fails instead of passing as empty.
        EXPECT_EQ(ReadSettingString("Currencies", QStringLiteral("Name") + i, "x"), "") << i;
        EXPECT_EQ(ReadSettingInt("Currencies", QStringLiteral("Factor") + i, -1), 0) << i;
    }

    CCurrencyTable loaded;
    LoadCurrencyTable(loaded);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetAt(0).name, "USD");
    EXPECT_EQ(loaded.GetAt(0).factor, F(845, 3));
    EXPECT_EQ(loaded.GetAt(1).factor, F(12345678, 8))
        << "eight decimals set the sign bit of the stored value";
}

TEST_F(CurrencySettingsTest, LoadSkipsPositionsWithoutFactor) {
    struct Stored {
        const char* name;
        int32_t factor;
    };
    // Only GBP is usable: USD has a zero factor, the second has no name, and NIL packs three
    // decimals with a zero mantissa, so its word is not zero though its rate is.
    const Stored stored[] = {
        {"USD", 0}, {"", int32_t(F(845, 3))}, {"GBP", int32_t(F(115, 2))}, {"NIL", int32_t(F(0, 3))}};
    for (int i = 0; i < 4; ++i) {
        WriteSettingString("Currencies", QStringLiteral("Name%1").arg(i), stored[i].name);
        WriteSettingInt("Currencies", QStringLiteral("Factor%1").arg(i), stored[i].factor);
    }
    // An entry already in memory shows that loading replaces the table rather than adding to it.
    table.Rebuild({{"OLD", 2}});
    LoadCurrencyTable(table);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetAt(0).name, "GBP");
    // An unknown currency converts one to one, so 1000 coming back unchanged means OLD is gone.
    EXPECT_EQ(table.ToHome(1000, "OLD"), 1000u);
}

TEST_F(CurrencySettingsTest, OptionsLoadAndSaveTheTable) {
    COptions options;
    options.SetCurrencyTable(&table);
    table.Rebuild({{"USD", F(845, 3)}});
    options.SaveOptions();
    CCurrencyTable other;
    // COptions works on the table it was last pointed at; switching to an empty one proves the
    // values came from the settings.
    options.SetCurrencyTable(&other);
    options.LoadOptions();
    ASSERT_EQ(other.Count(), 1);
    EXPECT_EQ(other.GetAt(0).factor, F(845, 3));
}

} // namespace
