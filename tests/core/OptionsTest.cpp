/*
 * Checks the program's options and the settings helpers below them against a settings file in a
 * temporary folder. A COptions takes its language-dependent defaults from the locale when it is
 * constructed, LoadOptions replaces them with stored values, and SaveOptions writes options,
 * currencies and any extra values in one go. The failure tests simulate a full disk and then read
 * the raw file, because the helpers may answer from memory.
 */
#include "core/Options.h"
#include "common/ScopedDiskFull.h"
#include "common/ScopedLocale.h"
#include "common/TempDataDir.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
// The settings path is shared by the whole process, so each test points it at its own folder.
// TearDown resets it before the member dir is destroyed, so that no later test inherits a path
// into a deleted folder.
class OptionsTest : public ::testing::Test {
protected:
    TempDataDir dir;
    void SetUp() override { SetSettingsFilePath(dir.SettingsFile()); }
    void TearDown() override { SetSettingsFilePath(QString()); }
};
} // namespace

TEST(Language, IdentifiersFromLocales) {
    // Regions of one language have their own identifiers: 1031, 2055 and 3079 are 1024, 2048 and
    // 3072 plus the same 7 for German. The C locale gets the identifier of en_US.
    const std::pair<const char*, int> cases[] = {{"de_DE", 1031}, {"de_CH", 2055}, {"de_AT", 3079},
                                                 {"fr_FR", 1036}, {"en_GB", 2057}, {"en_US", 1033},
                                                 {"fr_CA", 3084}, {"C", 1033}};
    for (const auto& [name, id] : cases)
        EXPECT_EQ(LanguageIdForLocale(QLocale(name)), id) << name;
}

TEST_F(OptionsTest, LanguageDependentDefaults) {
    struct Case {
        const char* locale;
        int chartviewtype;
        int impgal;
    };
    for (const Case& c :
         {Case{"fr_FR", 1, 0}, Case{"en_GB", 0, 1}, Case{"de_AT", 1, 0}, Case{"en_US", 0, 0}}) {
        // The locale must be in place before COptions is constructed: LoadOptions is not called
        // here, so the constructor alone picks these defaults.
        ScopedLocale locale(c.locale);
        COptions options;
        EXPECT_EQ(options.chartviewtype, c.chartviewtype) << c.locale;
        EXPECT_EQ(options.impgal, c.impgal) << c.locale;
    }
}

TEST_F(OptionsTest, StoredValuesWinOverLanguageDefaults) {
    ScopedLocale locale("de_DE");
    // A stored 0 must count as a value and not as a missing one. The test above gets 1 for de_AT,
    // so 0 is not what German would be expected to start with.
    WriteSettingInt("Options", "chartviewtype", 0);
    COptions options;
    options.LoadOptions();
    EXPECT_EQ(options.chartviewtype, 0);
}

TEST_F(OptionsTest, SaveWritesTheTenValuesAndLoadReadsThemBack) {
    COptions options;
    options.currecid = 42;
    options.curcat = "Fuel";
    options.curcar = "Golf";
    options.logviewtype = 3;
    options.chartviewtype = 6;
    options.inputcat = "Tolls";
    options.presetinput = 1;
    options.startwithinput = 1;
    options.usebigbuttonform = 1;
    options.impgal = 1;
    options.SaveOptions();

    QSettings file(dir.SettingsFile(), QSettings::IniFormat);
    file.beginGroup("Options");
    EXPECT_EQ(file.childKeys().size(), 10);
    file.endGroup();

    COptions back;
    back.LoadOptions();
    EXPECT_EQ(back.currecid, 42);
    EXPECT_EQ(back.curcat, "Fuel");
    EXPECT_EQ(back.curcar, "Golf");
    EXPECT_EQ(back.logviewtype, 3);
    EXPECT_EQ(back.chartviewtype, 6);
    EXPECT_EQ(back.inputcat, "Tolls");
    // Each of the four switches was saved as 1, so a single lost one would bring the sum down to
    // 3.
    EXPECT_EQ(back.presetinput + back.startwithinput + back.usebigbuttonform + back.impgal, 4);
}

TEST_F(OptionsTest, ShutdownWritesTheTenValuesAndTheCurrenciesOnly) {
    WriteSettingInt("Options", "currecid", 17);
    COptions options;
    options.LoadOptions();
    ASSERT_EQ(options.currecid, 17);
    // With the file gone, whatever is found below was written by SaveOptions from memory,
    // including the 17 loaded before.
    QFile::remove(dir.SettingsFile());
    options.SaveOptions();

    QSettings file(dir.SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(file.childGroups(), (QStringList{"Currencies", "Options"}));
    EXPECT_TRUE(file.childKeys().isEmpty());
    file.beginGroup("Options");
    QStringList keys = file.childKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"chartviewtype", "curcar", "curcat", "currecid", "impgal", "inputcat",
                                 "logviewtype", "presetinput", "startwithinput", "usebigbuttonform"}));
    EXPECT_EQ(file.value("currecid").toInt(), 17) << "written back as it was read";
}

TEST_F(OptionsTest, OneSaveWritesOptionsCurrenciesAndExtrasTogetherOrNothing) {
    COptions options;
    options.curcar = "Golf";
    options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::PackFactor(845, 3)}});
    // Each extra value is a group, a key and a number, and goes into the same write as the options
    // and currencies.
    ASSERT_TRUE(options.SaveOptions({{"Window", "width", 800}}));
    EXPECT_EQ(ReadSettingString("Options", "curcar", ""), "Golf");
    EXPECT_EQ(ReadSettingString("Currencies", "Name0", ""), "USD");
    EXPECT_EQ(ReadSettingInt("Window", "width", 0), 800);

    // A file that cannot be replaced keeps every old value, and the caller hears of it.
    options.curcar = "Polo";
    // An empty table would remove Name0 if the write got through. With Polo and width 1024 that
    // makes three changes, none of which may reach the file.
    options.CurrencyTable()->Rebuild({});
    {
        ScopedDiskFull full;
        // The disk counts as full only while this object lives, so the save has to happen inside
        // the block.
        ASSERT_TRUE(full.IsActive());
        EXPECT_FALSE(options.SaveOptions({{"Window", "width", 1024}}));
    }
    // The file itself: this process's settings cache still holds what could not be written.
    QFile file(dir.SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("curcar=Golf")) << text.constData();
    EXPECT_TRUE(text.contains("Name0=USD")) << text.constData();
    EXPECT_TRUE(text.contains("width=800")) << text.constData();
}

// The command line changes only the current car: the rest of the file stays as the program
// left it, and a write that fails is answered false, never passed over.
TEST_F(OptionsTest, SaveCurrentCarWritesThatValueAloneAndSaysWhenItCannot) {
    ASSERT_TRUE(WriteSettingInt("Options", "logviewtype", 3));
    ASSERT_TRUE(WriteSettingString("Currencies", "Name0", "USD"));
    COptions options;
    // The file holds 3 and memory 5. Saving all options here would write the 5, so the 3 read back
    // below shows that only curcar was written.
    options.logviewtype = 5; // unsaved, and to stay so
    ASSERT_TRUE(options.SaveCurrentCar("Golf"));
    EXPECT_EQ(options.curcar, "Golf");
    EXPECT_EQ(ReadSettingString("Options", "curcar", ""), "Golf");
    EXPECT_EQ(ReadSettingInt("Options", "logviewtype", 0), 3);
    EXPECT_EQ(ReadSettingString("Currencies", "Name0", ""), "USD");

    {
        ScopedDiskFull full;
        ASSERT_TRUE(full.IsActive());
        EXPECT_FALSE(options.SaveCurrentCar("Polo"));
    }
    QFile file(dir.SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("curcar=Golf"));
}

TEST_F(OptionsTest, SettingsReadFailuresKeepDefaults) {
    EXPECT_EQ(ReadSettingInt("Options", "missing", 7), 7);
    WriteSettingString("Options", "text", "abc");
    // Text that is no number gives the caller's default, just as a missing key does.
    EXPECT_EQ(ReadSettingInt("Options", "text", 7), 7);
    WriteSettingString("Options", "long", QString(1000, 'x'));
    // The longest text read back is 999 characters; one more and the default is returned instead
    // of a shortened text.
    EXPECT_EQ(ReadSettingString("Options", "long", "kept"), "kept");
    WriteSettingString("Options", "fits", QString(999, 'x'));
    EXPECT_EQ(ReadSettingString("Options", "fits", "kept").size(), 999);
    // QSettings takes an unquoted comma in an INI file for a list separator, so a text containing
    // one must still come back as a single string.
    WriteSettingString("Options", "comma", "a, b");
    EXPECT_EQ(ReadSettingString("Options", "comma", ""), "a, b");
    // Each escaped pair in the literal is one backslash, so the expected path has three of them
    // before Options.
    EXPECT_EQ(SettingsKeyPath("Options"), "Software\\\\\\Options");
}
