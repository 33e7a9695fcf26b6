// CSettingsDlg and CScaleDlg driven by control numbers: what the settings dialog shows, the
// scale questions its OK asks and in which order, what it stores in the car and in the
// settings file, Cancel, and a rescale that cannot be written.
#include "UiTestSupport.h"

#include "calc/FixedPoint.h"
#include "common/FaultyDisk.h"
#include "common/ScopedDiskFull.h"
#include "core/Options.h"
#include "core/Unit.h"
#include "ui/ScaleDlg.h"
#include "ui/SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One scale question as the settings dialog put it.
struct Question {
    QString oldUnit;
    QString newUnit;
    QString factor;
    bool scaleEnabled;
};

// Fixture for both dialogs. A test makes a car with MakeCar, fills `answers`, opens a dialog with
// Open and drives its controls by number. The dialog's questions land in `asked`, and the outcome
// is read back from the store, the options or the settings file.
class SettingsDlgTest : public StoreFixture {
protected:
    // Handed to each dialog, which writes the check boxes back into this object on OK, so it must
    // outlive the dialog.
    COptions options;
    // Grows across dialogs until a test clears it. Its size also picks the next answer, so a test
    // that opens several dialogs or presses OK twice has to clear it in between.
    std::vector<Question> asked;
    // Answers to the coming questions in order: a factor to type ("" keeps the proposed one)
    // and the end code. Questions beyond the list are answered with "Don't Scale".
    std::vector<std::pair<QString, int>> answers;

    // A car in the given units showing consumption, with currency "EUR".
    void MakeCar(bool km, bool litres, const QString& name = "Test") {
        // Loops pass their case name as the car name, which gives every case a log of its own that
        // starts empty.
        EXPECT_TRUE(store->OpenCar(name));
        const bool consumption = true;
        EXPECT_TRUE(store->SetUnits(&km, &litres, &consumption));
        // Display units start equal to the entry units. A test that needs to tell the two apart
        // sets the display units again afterwards.
        EXPECT_TRUE(store->SetDisplayUnits(&km, &litres));
        EXPECT_TRUE(store->SetCurrency("EUR"));
    }
    // Builds the dialog for the store's current car, so MakeCar must come first. The asker stands
    // in for running the scale question modally: it reads the question's labels and returns the
    // code the question would have ended with. It captures the fixture, so the dialog must not
    // outlive the test.
    std::unique_ptr<CSettingsDlg> Open() {
        auto dialog = std::make_unique<CSettingsDlg>(*store, options);
        dialog->SetScaleAsker([this](CScaleDlg& q) {
            // Recorded before an answer is typed, so `factor` is the proposed factor and
            // `scaleEnabled` the button's state for that proposal.
            asked.push_back({ControlOf<QLabel>(&q, CScaleDlg::kOldUnit)->text(),
                             ControlOf<QLabel>(&q, CScaleDlg::kNewUnit)->text(), q.FactorText(),
                             ControlOf<QPushButton>(&q, CScaleDlg::kScale)->isEnabled()});
            // The question is already in `asked`, so the size is its number counted from one. With
            // two answers, a third question gives 3 > 2 and falls back to "Don't Scale".
            if (asked.size() > answers.size())
                return int(CScaleDlg::kDontScale);
            const auto& [factor, code] = answers[asked.size() - 1];
            // An empty text means "leave the proposal alone", so this list cannot express an
            // emptied factor field.
            if (!factor.isEmpty())
                q.SetFactorText(factor);
            return code;
        });
        return dialog;
    }
    static QComboBox* Combo(const CSettingsDlg& d, int number) { return ControlOf<QComboBox>(&d, number); }
    static QStringList Items(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The entries of the car, read back through a fresh open of it.
    std::vector<CLogEntry> Entries(const QString& car = "Test") {
        // Opening the car makes it the store's current one, so what a test reads from the store
        // after Entries belongs to this car.
        EXPECT_TRUE(store->OpenCar(car));
        std::vector<CLogEntry> entries;
        CLogEntry e;
        // NextEntry refills the same `e`, and push_back keeps a copy of each. Entries come in
        // ascending date order, as the rescale tests with one entry per day rely on.
        for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
            entries.push_back(e);
        return entries;
    }
};

} // namespace

TEST_F(SettingsDlgTest, StartShowsTheCarAndTheOptions) {
    MakeCar(true, true);
    // Different from the entry units on purpose: the units list must start at 1 and the display
    // list at 0, so a dialog that filled both from one pair would fail.
    const bool displayKm = false, displayLitres = false;
    EXPECT_TRUE(store->SetDisplayUnits(&displayKm, &displayLitres));
    options.presetinput = 1;
    options.usebigbuttonform = 1;
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Settings");
    EXPECT_EQ(ControlOf<QLineEdit>(dialog.get(), CSettingsDlg::kCurrency)->text(), "EUR");
    const QComboBox* units = Combo(*dialog, CSettingsDlg::kUnits);
    // The order of these texts is what the indexes mean throughout these tests: 1 is "km and l",
    // for instance. Reordering the list would change which units a chosen index stores.
    EXPECT_EQ(Items(units), (QStringList{"mi and gal", "km and l", "mi and l", "km and gal"}));
    EXPECT_EQ(units->currentIndex(), 1);
    const QComboBox* calculate = Combo(*dialog, CSettingsDlg::kCalculate);
    // The two entries are built from the chosen units: distance per volume first, then volume per
    // 100 of the distance. Index 1 is therefore consumption whatever the units are.
    EXPECT_EQ(Items(calculate), (QStringList{"km/l", "l/100km"}));
    EXPECT_EQ(calculate->currentIndex(), 1) << "consumption";
    const QComboBox* display = Combo(*dialog, CSettingsDlg::kDisplayUnits);
    // The dialog is not shown here, so isVisible would be false for all its controls. isHidden is
    // true just for one hidden explicitly.
    EXPECT_TRUE(display->isHidden());
    EXPECT_EQ(display->currentIndex(), 0) << "the header's display units, not the entry units";
    EXPECT_EQ(Items(display), Items(units));
    EXPECT_TRUE(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kPresetInput)->isChecked());
    // Left at its default while its two neighbours are set, so a box wired to the wrong option
    // shows up.
    EXPECT_FALSE(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kStartWithInput)->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kBigButtonForm)->isChecked());
    EXPECT_EQ(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kPresetInput)->text(),
              "Preset last input (per category)");
    EXPECT_EQ(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kStartWithInput)->text(), "Start with input");
    EXPECT_EQ(ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kBigButtonForm)->text(),
              "Use big button input form");
}

TEST_F(SettingsDlgTest, UnitsToIndexAndBack) {
    // All four pairs are checked in both directions. The index is no plain bit pattern: both
    // metric is 1, and kilometres with gallons is 3.
    const struct {
        int index;
        bool km;
        bool litres;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {3, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CSettingsDlg::UnitsToIndex(c.km, c.litres), c.index);
        EXPECT_EQ(CSettingsDlg::IndexToUnits(c.index), std::make_pair(c.km, c.litres));
    }
    // The two mixed pairs, where distance and volume come from different systems, show that each
    // half of the text follows its own flag.
    EXPECT_EQ(CSettingsDlg::CalculateItems(false, true), (QStringList{"mi/l", "l/100mi"}));
    EXPECT_EQ(CSettingsDlg::CalculateItems(true, false), (QStringList{"km/gal", "gal/100km"}));
}

TEST_F(SettingsDlgTest, HomeCurrencyTakesThreeCharacters) {
    MakeCar(true, true);
    auto dialog = Open();
    auto* currency = ControlOf<QLineEdit>(dialog.get(), CSettingsDlg::kCurrency);
    currency->clear();
    // Key events go through the field's own input limit as a user's typing would: the fourth
    // character of "SFrs" is dropped and "SFr" remains.
    QTest::keyClicks(currency, "SFrs");
    EXPECT_EQ(currency->text(), "SFr");
}

TEST_F(SettingsDlgTest, ChoosingUnitsRebuildsCalculateListAndMovesDisplayUnits) {
    MakeCar(true, true);
    auto dialog = Open();
    // setCurrentIndex emits the combo box's change signal at once, so the dependent lists are
    // already rebuilt when the next line reads them.
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(2); // "mi and l"
    EXPECT_EQ(Items(Combo(*dialog, CSettingsDlg::kCalculate)), (QStringList{"mi/l", "l/100mi"}));
    EXPECT_EQ(Combo(*dialog, CSettingsDlg::kCalculate)->currentIndex(), 1) << "the previous choice stays";
    EXPECT_EQ(Combo(*dialog, CSettingsDlg::kDisplayUnits)->currentIndex(), 2);
    // Moves the choice away from 1 before the second unit change. Index 0 surviving that rebuild
    // shows that the choice is carried over and not reset to consumption.
    Combo(*dialog, CSettingsDlg::kCalculate)->setCurrentIndex(0);
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(3);
    EXPECT_EQ(Items(Combo(*dialog, CSettingsDlg::kCalculate)), (QStringList{"km/gal", "gal/100km"}));
    EXPECT_EQ(Combo(*dialog, CSettingsDlg::kCalculate)->currentIndex(), 0);
}

// A question needs both a changed unit and a value in that unit to convert. Going from 0 to 1
// changes both units and asks for the distance first, then the volume. Going from 1 to 2 changes
// the distance alone, and from 1 to 3 the volume alone.
TEST_F(SettingsDlgTest, OkAsksOncePerChangedUnitThatHasValues) {
    enum Log { kNone, kWithFuel, kNoFuel };
    const struct {
        const char* name;
        int from;
        Log log;
        int to;
        std::vector<std::pair<QString, QString>> questions; // old unit, proposed factor
    } cases[] = {
        {"mi and gal to km and l", 0, kWithFuel, 1, {{"mi", "1.609"}, {"gal", "3.785"}}},
        {"the same without entries", 0, kNone, 1, {}},
        {"km to mi", 1, kWithFuel, 2, {{"km", "0.62137"}}},
        {"l to gal, every fuel 0", 1, kNoFuel, 3, {}},
        {"l to gal", 1, kWithFuel, 3, {{"l", "0.2642"}}},
        {"nothing changed", 1, kWithFuel, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [fromKm, fromLitres] = CSettingsDlg::IndexToUnits(c.from);
        MakeCar(fromKm, fromLitres, c.name);
        // Odometer values carry one decimal and fuel three, so 100000 is 10,000.0 and 40000 is
        // 40.000. Fuel 0 leaves a log that has an entry but no volume to scale.
        if (c.log != kNone)
            Add(D(2024, 1, 10), 100000, c.log == kWithFuel ? 40000 : 0, 6000);
        // `answers` stays empty in this test, so every question is answered with "Don't Scale" and
        // the units must be stored all the same.
        asked.clear();
        auto dialog = Open();
        Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(c.to);
        dialog->accept();
        EXPECT_EQ(dialog->result(), CPlainDialog::kOk);
        ASSERT_EQ(asked.size(), c.questions.size());
        for (size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].oldUnit, c.questions[i].first);
            EXPECT_EQ(asked[i].factor, c.questions[i].second);
            EXPECT_TRUE(asked[i].scaleEnabled);
        }
        // Stored in the car, whatever the answers were.
        EXPECT_TRUE(store->OpenCar(c.name));
        // The flags start false, so the check on `consumption` passes only if the store has filled
        // it in.
        bool km = false, litres = false, consumption = false;
        store->GetUnits(&km, &litres, &consumption);
        EXPECT_EQ(CSettingsDlg::UnitsToIndex(km, litres), c.to);
        EXPECT_TRUE(consumption);
        // The hidden display list moved along with the units list, so OK stores the new index for
        // both pairs.
        store->GetDisplayUnits(&km, &litres);
        EXPECT_EQ(CSettingsDlg::UnitsToIndex(km, litres), c.to);
    }
}

TEST_F(SettingsDlgTest, ScaleRewritesEveryEntryWithTheProposedFactor) {
    // Each row changes one unit, so one question is expected and the other column must stay as it
    // was. 45000 * 0.21997 is 9898.65 and rounds to 9899; 45000 * 0.2642 is exactly 11889.
    const struct {
        const char* name;
        int from;
        int to;
        bool impgal;
        uint32_t odometer, fuel; // after scaling
    } cases[] = {
        // 10,000.0 mi become 16,090.0 km.
        {"miles to kilometres", 2, 1, false, 160900, 45000},
        // 45.000 l become 9.899 imperial gallons.
        {"litres to imperial gallons", 1, 3, true, 100000, 9899},
        {"litres to US gallons", 1, 3, false, 100000, 11889},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [km, litres] = CSettingsDlg::IndexToUnits(c.from);
        MakeCar(km, litres, c.name);
        Add(D(2024, 1, 10), 100000, 45000, 6000);
        Add(D(2024, 1, 10), 0, 0, 1500, "Maintenance"); // zeros stay zero
        // Picks the gallon behind the proposed factor, so it has to be set before OK puts the
        // question.
        options.impgal = c.impgal;
        asked.clear();
        answers = {{"", CScaleDlg::kScale}};
        auto dialog = Open();
        Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(c.to);
        dialog->accept();
        // A second question would be answered with "Don't Scale" and could go unnoticed in the
        // values, so the count is checked first.
        ASSERT_EQ(asked.size(), 1u);
        const auto entries = Entries(c.name);
        ASSERT_EQ(entries.size(), 2u);
        // Both entries have the same date, and the maintenance one comes back first although it
        // was added second.
        EXPECT_EQ(entries[0].Odometer(), 0u);
        EXPECT_EQ(entries[0].Fuel(), 0u);
        EXPECT_EQ(entries[1].Odometer(), c.odometer);
        EXPECT_EQ(entries[1].Fuel(), c.fuel);
        // Cost belongs to the currency, so a change of distance or volume must leave it alone.
        EXPECT_EQ(entries[1].Cost(), 6000u);
    }
}

// "Don't Scale" means that the numbers were already in the new unit: 100000 stays 100000 but now
// counts as kilometres.
TEST_F(SettingsDlgTest, DontScaleKeepsTheEntriesAndStoresTheNewUnit) {
    MakeCar(false, true);
    Add(D(2024, 1, 10), 100000, 45000, 6000);
    answers = {{"", CScaleDlg::kDontScale}};
    auto dialog = Open();
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
    dialog->accept();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Entries()[0].Odometer(), 100000u);
    bool km = false;
    // A null pointer skips a flag that the test does not need.
    store->GetUnits(&km, nullptr, nullptr);
    EXPECT_TRUE(km);
}

// The currency follows the pattern of the units: a question comes only if the currency really
// differs and there is a cost to convert. In the first two cases the answer is ready but must not
// be used.
TEST_F(SettingsDlgTest, HomeCurrency) {
    const struct {
        const char* name;
        QString typed;
        uint32_t cost; // 0: a log without costs
        std::pair<QString, int> answer;
        bool asks;
        uint32_t costAfter;
    } cases[] = {
        {"only the letter case differs", "eur", 6000, {"", CScaleDlg::kScale}, false, 6000},
        {"a car without costs", "USD", 0, {"", CScaleDlg::kScale}, false, 0},
        {"scaled by the typed factor", "USD", 6000, {"1.1", CScaleDlg::kScale}, true, 6600},
        {"not scaled", "USD", 6000, {"1.1", CScaleDlg::kDontScale}, true, 6000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCar(true, true, c.name);
        // Odometer and fuel are filled in too, but the units stay the same, so any question here
        // can only be about the currency.
        Add(D(2024, 1, 10), 100000, 45000, c.cost);
        asked.clear();
        answers = {c.answer};
        auto dialog = Open();
        ControlOf<QLineEdit>(dialog.get(), CSettingsDlg::kCurrency)->setText(c.typed);
        dialog->accept();
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(asked[0].oldUnit, "EUR");
            EXPECT_EQ(asked[0].newUnit, "USD");
            // No rate can be proposed, so the field holds 1.00, and a factor of 1 keeps Scale
            // disabled. The asker then types 1.1 and returns the code directly, and 6000 becomes
            // 6600.
            EXPECT_EQ(asked[0].factor, "1.00") << "a currency has no proposed factor";
            EXPECT_FALSE(asked[0].scaleEnabled);
        }
        EXPECT_EQ(Entries(c.name)[0].Cost(), c.costAfter);
        // Read after Entries has opened the car again, so this is the stored currency. It keeps
        // the letters as typed: "eur" replaces "EUR" even though no question was asked.
        EXPECT_EQ(store->Currency(), c.typed);
    }
}

TEST_F(SettingsDlgTest, OkSavesTheOptionsInTheSettingsFile) {
    MakeCar(true, true);
    // One option starts on and is switched off while the other two go from off to on, so OK is
    // checked in both directions.
    options.presetinput = 1;
    auto dialog = Open();
    ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kPresetInput)->setChecked(false);
    ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kStartWithInput)->setChecked(true);
    ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kBigButtonForm)->setChecked(true);
    dialog->accept();
    EXPECT_EQ(options.presetinput, 0);
    EXPECT_EQ(options.startwithinput, 1);
    EXPECT_EQ(options.usebigbuttonform, 1);
    // A second object filled from the file: its values cannot come from the `options` the dialog
    // has just changed.
    COptions reread;
    reread.LoadOptions();
    EXPECT_EQ(reread.presetinput, 0);
    EXPECT_EQ(reread.startwithinput, 1);
    EXPECT_EQ(reread.usebigbuttonform, 1);
}

TEST_F(SettingsDlgTest, CancelAfterChangingEverythingStoresNothing) {
    MakeCar(false, false);
    Add(D(2024, 1, 10), 100000, 45000, 6000);
    auto dialog = Open();
    ControlOf<QLineEdit>(dialog.get(), CSettingsDlg::kCurrency)->setText("USD");
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
    // MakeCar stored consumption, which is index 1, so choosing 0 is a real change that Cancel has
    // to drop.
    Combo(*dialog, CSettingsDlg::kCalculate)->setCurrentIndex(0);
    for (int box : {CSettingsDlg::kPresetInput, CSettingsDlg::kStartWithInput, CSettingsDlg::kBigButtonForm})
        ControlOf<QCheckBox>(dialog.get(), box)->setChecked(true);
    dialog->reject();
    EXPECT_EQ(dialog->result(), CPlainDialog::kCancel);
    EXPECT_TRUE(asked.empty());

    EXPECT_TRUE(store->OpenCar("Test"));
    EXPECT_EQ(store->Currency(), "EUR");
    // Each flag starts as the opposite of what is expected, so a value the store did not fill in
    // would fail the check.
    bool km = true, litres = true, consumption = false;
    store->GetUnits(&km, &litres, &consumption);
    EXPECT_FALSE(km);
    EXPECT_FALSE(litres);
    EXPECT_TRUE(consumption);
    EXPECT_EQ(Entries()[0].Odometer(), 100000u);
    EXPECT_EQ(options.presetinput + options.startwithinput + options.usebigbuttonform, 0);
    // The -1 is the fallback for a missing key. A saved option would read 0 or 1.
    EXPECT_EQ(ReadSettingInt("Options", "presetinput", -1), -1) << "nothing written to the settings file";
}

TEST_F(SettingsDlgTest, ARescaleThatCannotBeWrittenChangesNothingAndSaysSo) {
    MakeCar(false, false);
    // Twenty entries on successive days, each 500.0 miles further on, so a rescale that stopped
    // halfway would leave some of them changed.
    for (int i = 0; i < 20; ++i)
        Add(D(2024, 1, 10).AddDays(i), 100000 + i * 5000, 40000, 6000);
    // One answer for two questions: the miles are to be scaled, and the gallons get the default
    // "Don't Scale". That is enough to make OK write entries.
    answers = {{"", CScaleDlg::kScale}};
    auto dialog = Open();
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
    // Must exist before OK is pressed: the error box would otherwise wait for a user and block the
    // test. It also keeps the texts and icons that are checked below.
    MessageBoxCloser closer;
    {
        // Limited to the call of accept, because the reading and the second OK further down need a
        // working disk.
        ScopedDiskFull full;
        // Stops the test if the disk could not be made full, since accept would then succeed and
        // the checks below would mean nothing.
        ASSERT_TRUE(full.IsActive());
        dialog->accept();
    }
    ASSERT_EQ(asked.size(), 2u) << "every question comes before anything is written";
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_TRUE(
        closer.texts[0].startsWith("The settings could not be saved, so nothing was changed: no record was "
                                   "scaled and the car keeps its units and currency."))
        << closer.texts[0].toStdString();
    EXPECT_EQ(closer.icons[0], QMessageBox::Critical);
    // 0 is what a dialog's result holds until it ends with a code.
    EXPECT_EQ(dialog->result(), 0) << "the dialog stays open";

    // Nothing changed: neither the entries nor the units they are in.
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(entries[size_t(i)].Odometer(), uint32_t(100000 + i * 5000));
    bool km = true;
    store->GetUnits(&km, nullptr, nullptr);
    EXPECT_FALSE(km);

    // With room on the disk again the same OK goes through.
    CSettingsDlg again(*store, options);
    again.SetScaleAsker([&](CScaleDlg&) { return int(CScaleDlg::kScale); });
    Combo(again, CSettingsDlg::kUnits)->setCurrentIndex(1);
    again.accept();
    EXPECT_EQ(again.result(), CPlainDialog::kOk);
    // 100000 * 1.609 = 160900: scaled once, so the failed attempt left nothing behind.
    EXPECT_EQ(Entries()[0].Odometer(), 160900u);
}

TEST_F(SettingsDlgTest, TwoRescalesAndTheNewUnitsLandTogetherOrNotAtAll) {
    // "mi and gal" to "km and l", both rescales answered with "Scale", and the disk failing at
    // each of the writes OK makes in turn: either everything landed, or nothing did and the
    // dialog stays open saying so; a second OK with room again scales each value once (10,000.0
    // mi become 16,090.0 km, never 25,889.0).
    FaultyDisk disk;
    const auto makeCar = [&](const QString& name) {
        MakeCar(false, false, name);
        for (int i = 0; i < 20; ++i)
            Add(D(2024, 1, 10).AddDays(i), 100000 + i * 500, 40000, 6000);
    };
    // Judges a car as a whole: with `scaled` all entries and both units must be new, otherwise all
    // must be old. A mixture fails either way. An ASSERT in here leaves just this lambda, and the
    // calling test goes on.
    const auto check = [&](const QString& name, bool scaled) {
        const auto entries = Entries(name);
        ASSERT_EQ(entries.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            // The expected value goes through MultiplyFixed because some products end in a half:
            // 100500 * 1.609 is 161704.5, and the test must round as that function does. The fuel
            // needs no such care: 40000 * 3.785 is exactly 151400.
            EXPECT_EQ(entries[size_t(i)].Odometer(),
                      scaled ? MultiplyFixed(100000 + i * 500, 1609, 3) : uint32_t(100000 + i * 500))
                << i;
            EXPECT_EQ(entries[size_t(i)].Fuel(), scaled ? 151400u : 40000u) << i;
        }
        bool km = !scaled, litres = !scaled;
        store->GetUnits(&km, &litres, nullptr);
        EXPECT_EQ(km, scaled);
        EXPECT_EQ(litres, scaled);
    };
    // Set by one run without faults and used as the bound of the loop, so the loop keeps covering
    // all the writes of that run if the number changes.
    int writes = 0;
    {
        makeCar("clean");
        answers = {{"", CScaleDlg::kScale}, {"", CScaleDlg::kScale}};
        asked.clear();
        auto dialog = Open();
        Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
        // Making the car and opening the dialog may write too. Resetting here leaves the writes of
        // OK alone in the count.
        disk.ResetCounts();
        dialog->accept();
        writes = disk.Writes();
        ASSERT_EQ(dialog->result(), CPlainDialog::kOk);
        check("clean", true);
    }
    // With a single write there would be no point between two writes at which half the work could
    // be on disk.
    ASSERT_GT(writes, 1);
    int failed = 0;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        // A car for each round, so a round does not start from entries that an earlier one has
        // already scaled.
        const QString name = QStringLiteral("car %1").arg(n);
        makeCar(name);
        answers = {{"", CScaleDlg::kScale}, {"", CScaleDlg::kScale}};
        asked.clear();
        auto dialog = Open();
        Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
        MessageBoxCloser closer;
        // Armed after the car is made and the units are chosen, so the fault hits OK and not the
        // preparation. The writes after the nth fail as well, as on a disk that stays full.
        disk.FailWritesFrom(n, FaultyDisk::Fault::Full);
        dialog->accept();
        // Comes straight after OK, because the checks open the car again and the second OK has to
        // be able to write.
        disk.Disarm();
        ASSERT_EQ(asked.size(), 2u);
        // A failed write need not sink the save. If the dialog still reports success, everything
        // must be there and no message may have appeared.
        if (dialog->result() == CPlainDialog::kOk) {
            EXPECT_TRUE(closer.texts.isEmpty()) << closer.texts.join("|").toStdString();
            check(name, true);
            continue;
        }
        // Counted so that the last check can tell whether the fault ever struck. If each round
        // ended in success, the failure path would not have been tested.
        ++failed;
        EXPECT_EQ(dialog->result(), 0) << "the dialog stays open";
        ASSERT_EQ(closer.texts.size(), 1);
        EXPECT_TRUE(closer.texts[0].startsWith("The settings could not be saved, so nothing was changed"))
            << closer.texts[0].toStdString();
        EXPECT_TRUE(closer.texts[0].contains("disk is full")) << closer.texts[0].toStdString();
        check(name, false);

        // The same dialog, OK again: both questions again, each value scaled once.
        EXPECT_TRUE(store->OpenCar(name));
        // The answers are picked by the size of `asked`. Without clearing, the repeated questions
        // would be numbers 3 and 4, beyond the two answers, and would get "Don't Scale".
        asked.clear();
        // The units are not chosen again: the failed OK must have left the dialog with the user's
        // choice, and the car with its old units to compare it with.
        dialog->accept();
        EXPECT_EQ(dialog->result(), CPlainDialog::kOk);
        EXPECT_EQ(asked.size(), 2u);
        check(name, true);
    }
    EXPECT_GT(failed, 0);
}

TEST_F(SettingsDlgTest, ARefusedFactorOnTheLastQuestionScalesNothing) {
    // Nothing is written until every question is answered: a factor refused by the store on
    // the last step leaves no value of the earlier steps scaled.
    MakeCar(false, false);
    Add(D(2024, 1, 10), 100000, 45000, 6000);
    // The first question gets a good factor, so there is something that could wrongly have been
    // written. The asker returns the Scale code for "0" directly, although the button is disabled
    // for that factor, and so the refusal comes after the question.
    answers = {{"", CScaleDlg::kScale}, {"0", CScaleDlg::kScale}};
    auto dialog = Open();
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(1);
    MessageBoxCloser closer;
    dialog->accept();
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_EQ(closer.texts[0], "The factor 0 cannot scale the records.");
    EXPECT_EQ(dialog->result(), 0);
    dialog->reject();
    const auto entries = Entries();
    EXPECT_EQ(entries[0].Odometer(), 100000u);
    EXPECT_EQ(entries[0].Fuel(), 45000u);
    // Starts true so that false must come from the store: the units were not stored either.
    bool km = true;
    store->GetUnits(&km, nullptr, nullptr);
    EXPECT_FALSE(km);
}

// The scale question itself.

TEST_F(SettingsDlgTest, ScaleQuestionRowsAndButtons) {
    CScaleDlg question;
    question.SetUnits(Unit::Miles, Unit::Kilometres);
    EXPECT_EQ(question.windowTitle(), "Unit Changed");
    auto* one = ControlOf<QLineEdit>(&question, CScaleDlg::kOne);
    EXPECT_EQ(one->text(), "1");
    EXPECT_TRUE(one->isReadOnly());
    EXPECT_EQ(ControlOf<QLabel>(&question, CScaleDlg::kOldUnit)->text(), "mi");
    EXPECT_EQ(ControlOf<QLabel>(&question, CScaleDlg::kNewUnit)->text(), "km");
    // SetUnits fills the labels and leaves the factor at 1.00. The proposal is a separate step,
    // ProposeFactor.
    EXPECT_EQ(ControlOf<QLineEdit>(&question, CScaleDlg::kFactor)->text(), "1.00");
    auto* scale = ControlOf<QPushButton>(&question, CScaleDlg::kScale);
    EXPECT_EQ(scale->text(), "Scale");
    EXPECT_TRUE(scale->isDefault());
    EXPECT_EQ(ControlOf<QPushButton>(&question, CScaleDlg::kDontScale)->text(), "Don't Scale");
    EXPECT_FALSE(scale->isEnabled()) << "a factor of 1";

    question.ProposeFactor(false);
    EXPECT_EQ(question.FactorText(), "1.609");
    EXPECT_TRUE(scale->isEnabled());
    // Typed as the user would.
    auto* factor = ControlOf<QLineEdit>(&question, CScaleDlg::kFactor);
    // The text is judged by its value: "1.00000" is still 1 and would change nothing, and an empty
    // or zero factor cannot scale. 2.5 stands last because the click below needs an enabled
    // button.
    for (const auto& [typed, enabled] :
         {std::pair{"1.00000", false}, std::pair{"", false}, std::pair{"0", false}, std::pair{"2.5", true}}) {
        // Selecting everything makes the typed keys replace the old factor. Typing an empty text
        // sends no keys, which is why that case is cleared separately.
        factor->selectAll();
        QTest::keyClicks(factor, typed);
        if (QString(typed).isEmpty())
            factor->clear();
        EXPECT_EQ(scale->isEnabled(), enabled) << typed;
    }

    // exec blocks in its own event loop, so the click is queued first and runs once the dialog is
    // up. click does nothing on a disabled button.
    QTimer::singleShot(0, scale, &QPushButton::click);
    EXPECT_EQ(question.exec(), CScaleDlg::kScale);
    QTimer::singleShot(0, ControlOf<QPushButton>(&question, CScaleDlg::kDontScale), &QPushButton::click);
    EXPECT_EQ(question.exec(), CScaleDlg::kDontScale);
}

TEST_F(SettingsDlgTest, ScaleQuestionProposesTheFactorOfThePair) {
    using enum Unit;
    // The two directions have factors of their own: 0.62137 for km to mi is not the rounded
    // inverse of 1.609, which would be 0.6215. The imperial flag matters for gallons alone, so the
    // kilometre row sets it and still gets the same factor.
    const struct {
        std::optional<std::pair<Unit, Unit>> units; // none: two texts, the currencies
        bool impgal;
        const char* oldText;
        const char* newText;
        const char* factor;
    } cases[] = {
        {{{Miles, Kilometres}}, false, "mi", "km", "1.609"},
        {{{Kilometres, Miles}}, true, "km", "mi", "0.62137"},
        {{{Gallons, Litres}}, false, "gal", "l", "3.785"},
        {{{Gallons, Litres}}, true, "gal", "l", "4.546"},
        {{{Litres, Gallons}}, false, "l", "gal", "0.2642"},
        {{{Litres, Gallons}}, true, "l", "gal", "0.21997"},
        {std::nullopt, false, "EUR", "USD", "1.00"},
        // Texts that read like units are no units: only SetUnits proposes.
        {std::nullopt, false, "mi", "km", "1.00"},
    };
    for (const auto& c : cases) {
        CScaleDlg question;
        if (c.units)
            question.SetUnits(c.units->first, c.units->second);
        else
            question.SetUnitTexts(c.oldText, c.newText);
        // Called for the currency rows as well, where it must leave the factor at 1.00.
        question.ProposeFactor(c.impgal);
        EXPECT_EQ(ControlOf<QLabel>(&question, CScaleDlg::kOldUnit)->text(), c.oldText);
        EXPECT_EQ(ControlOf<QLabel>(&question, CScaleDlg::kNewUnit)->text(), c.newText);
        EXPECT_EQ(question.FactorText(), c.factor) << c.oldText << " " << c.newText << " " << c.impgal;
    }
}

TEST_F(SettingsDlgTest, OptionsThatCannotBeSavedAreTold) {
    MakeCar(true, true);
    // A folder where the settings file should be: nothing can be written there.
    SetSettingsFilePath(dir.Path());
    auto dialog = Open();
    ControlOf<QCheckBox>(dialog.get(), CSettingsDlg::kStartWithInput)->setChecked(true);
    // The units change from "km and l" to "mi and gal", but the car has no entries, so no scale
    // question comes up.
    Combo(*dialog, CSettingsDlg::kUnits)->setCurrentIndex(0);
    MessageBoxCloser closer;
    dialog->accept();
    EXPECT_EQ(closer.texts,
              QStringList{"The options could not be saved; they apply until the program ends."});
    EXPECT_EQ(dialog->result(), CPlainDialog::kOk) << "the car's settings are stored";
    // The choice stays in memory although it was not saved, as the message promises.
    EXPECT_EQ(options.startwithinput, 1);
    bool km = true;
    store->GetUnits(&km, nullptr, nullptr);
    EXPECT_FALSE(km);
}
