// CInputDlg driven by control number: digit rows and keys, the fuel figures, first-entry,
// credit and edit modes, currencies, the preset of a category's last input, the big input,
// the refused odometer and a failed save. Stored entries are read back from the car store.
#include "UiTestSupport.h"
#include "WhenModal.h"

#include "calc/CurrencyTable.h"
#include "calc/Date.h"
#include "core/Options.h"
#include "ui/BigInputDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/CurrenciesDlg.h"
#include "ui/DigitButton.h"
#include "ui/InputDlg.h"
#include "ui/InputLayout.h"
#include "ui/PictureButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

namespace {

// Drives the input dialog as a user would, by keyboard and mouse on its numbered controls, and
// checks what the digit rows show and what the store holds afterwards. A test adds entries, calls
// Open, fills rows with Type or Tap, presses buttons with Click and reads the log back with
// Entries or LastStored. Today is fixed at 10 May 2024, so the date of a new entry and its
// neighbours in the log are known. Modal windows block the click that opens them, so their handler
// has to be in place before that click. Dialogs opened in one test share the store and the
// options, so what one pass saves is there for the next.
class InputDlgTest : public StoreFixture {
protected:
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        SetTodayOverride(D(2024, 5, 10));
        EXPECT_TRUE(store->OpenCar(QString()));
    }

    // The callback runs before show(), so credit mode, the entry to edit or a preset is in place
    // when the window first appears. The window is made active because
    // QApplication::focusWidget(), which Type relies on, finds a widget only in the active window.
    // The caller owns the dialog.
    std::unique_ptr<CInputDlg> Open(const std::function<void(CInputDlg&)>& before = nullptr) {
        auto dialog = std::make_unique<CInputDlg>(*store, options);
        if (before)
            before(*dialog);
        dialog->resize(240, 320);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }
    static CDigitButton* Digit(const CInputDlg& d, int number) { return ControlOf<CDigitButton>(&d, number); }
    // The digits of buttons first..last as shown.
    static QString Row(const CInputDlg& d, int first, int last) {
        QString s;
        for (int n = first; n <= last; ++n)
            s += Digit(d, n)->text();
        return s;
    }
    // The row strings carry no decimal point. Cost counts hundredths ("00004990" is 49.90), fuel
    // and price count thousandths ("040000" is 40.000), and odometer and distance count tenths
    // ("0120000" is 12,000.0).
    static QString Cost(const CInputDlg& d) { return Row(d, 1014, 1021); }
    static QString Fuel(const CInputDlg& d) { return Row(d, 1022, 1027); }
    static QString Price(const CInputDlg& d) { return Row(d, 1028, 1033); }
    static QString Odometer(const CInputDlg& d) { return Row(d, 1002, 1008); }
    static QString Distance(const CInputDlg& d) { return Row(d, 1009, 1013); }
    // Types the digits with the keyboard, starting on button first.
    static void Type(CInputDlg& d, int first, const char* digits) {
        // Only the start is fixed: each key goes to whatever has the focus at that moment, so a
        // key that moves the focus is followed. Digits for the whole row fill it from the left,
        // while a short number counts as whole units: "25" in the cost row gives 25.00.
        Digit(d, first)->setFocus();
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    // A tap counts the digit up by one, and ten taps bring it back to where it was.
    static void Tap(CInputDlg& d, int number, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(Digit(d, number), Qt::LeftButton);
    }
    static void Click(CInputDlg& d, int number) {
        QTest::mouseClick(ControlOf<QAbstractButton>(&d, number), Qt::LeftButton);
    }
    // isHidden() asks whether the control itself was hidden; isVisible() would also depend on the
    // window being on screen.
    static bool Shown(const CInputDlg& d, int number) { return !ControlOf(&d, number)->isHidden(); }
    // The entries of the open car, in log order.
    std::vector<CLogEntry> Entries() {
        std::vector<CLogEntry> entries;
        CLogEntry e;
        for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
            entries.push_back(e);
        return entries;
    }
    // Last in log order, which is the entry just saved only if no other entry sorts after it. An
    // empty log gives a default entry, so a test that must know a record exists checks the count
    // as well.
    CLogEntry LastStored() {
        auto entries = Entries();
        return entries.empty() ? CLogEntry() : entries.back();
    }
    // A missing text ends this helper but not the calling test, and leaves the combo box as it
    // was.
    static void Choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // it is sent by hand. It comes after the index is set, so that the dialog's handler sees
        // the new choice.
        emit combo->activated(index);
    }
};

} // namespace

TEST_F(InputDlgTest, NewEntryStartsFromTheLastEntryAndStoresWhatItShows) {
    Add(D(2024, 5, 1), 120000, 40000, 5196, "Fuel");
    options.inputcat = "Fuel";
    auto d = Open();
    EXPECT_FALSE(d->IsFirstEntryMode());
    EXPECT_EQ(Odometer(*d), "0120000");
    EXPECT_EQ(Distance(*d), "00000");
    EXPECT_EQ(Cost(*d), "00000000");
    EXPECT_EQ(Fuel(*d), "000000");
    EXPECT_EQ(ControlOf<QDateEdit>(d.get(), CInputDlg::kDate)->date(), QDate(2024, 5, 10));
    EXPECT_EQ(ControlOf<QComboBox>(d.get(), CInputDlg::kCategory)->currentText(), "Fuel");
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kDistanceUnit)->text(), store->DistanceUnitText());
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kPriceUnit)->text(),
              store->Currency() + "/" + store->VolumeUnitText());
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kOdometerThousands)->text(), ",");
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kCostDecimal)->text(), ".");
    EXPECT_TRUE(Shown(*d, CInputDlg::kRefuelPicture));
    EXPECT_FALSE(Shown(*d, CInputDlg::kRemove));
    EXPECT_FALSE(Shown(*d, CInputDlg::kCreditSign));
    EXPECT_FALSE(Shown(*d, CInputDlg::kFirstEntryHint));
    // 1008 is the tenths digit, so typing starts one place before the row's end.
    EXPECT_EQ(d->focusWidget(), Digit(*d, 1007)) << "the odometer's units digit";
    EXPECT_TRUE(ControlOf<QPushButton>(d.get(), CInputDlg::kOk)->isDefault());

    // The distance is added to the last entry's reading: 12,000.0 + 450.0 = 12,450.0.
    Type(*d, 1009, "04500"); // 450.0 driven
    EXPECT_EQ(Odometer(*d), "0124500");
    Type(*d, 1014, "00004990");
    Type(*d, 1022, "040000");
    EXPECT_EQ(Price(*d), "001249") << "1.2475 rounds to 1.248, pulled to 1.249";
    ControlOf<QPlainTextEdit>(d.get(), CInputDlg::kNote)->setPlainText("Two\nlines");
    Click(*d, CInputDlg::kOk);
    // The dialog's result is the number of the button that closed it.
    EXPECT_EQ(d->result(), CInputDlg::kOk);

    const CLogEntry e = LastStored();
    EXPECT_EQ(e.Date(), D(2024, 5, 10));
    EXPECT_EQ(e.Odometer(), 124500u);
    EXPECT_EQ(e.Cost(), 4990u);
    EXPECT_EQ(e.Fuel(), 40000u);
    EXPECT_EQ(e.Category(), "Fuel");
    // The text field separates lines with \n, while the stored note has \r\n.
    EXPECT_EQ(e.Note(), "Two\r\nlines");
    EXPECT_FALSE(e.IsCredit());
    EXPECT_FALSE(e.IsPartialRefuel() || e.IsMissingRefuel());
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(InputDlgTest, OwnLastPriceDigitIsKept) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    // The digit shows 0 before and after, but having been touched it counts as the user's own. So
    // 49.90 / 40.000 = 1.2475 is rounded to 1.248 and not moved on to 1.249.
    Tap(*d, 1033, 10); // round the last digit once: set by hand, now 0
    Type(*d, 1014, "00004990");
    Type(*d, 1022, "040000");
    EXPECT_EQ(Price(*d), "001248");
}

TEST_F(InputDlgTest, FirstTapOnThePriceUnitsPresetsTheLastDigit) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    // The price is still 0, so this tap raises the units to 1 and also sets the last digit to 9,
    // giving 1.009.
    Tap(*d, 1030);
    EXPECT_EQ(Price(*d), "001009");
    EXPECT_TRUE(Digit(*d, 1030)->hasFocus());
    // In Qt an auto-default push button becomes the default when it gets the focus, and would then
    // take Enter away from OK.
    EXPECT_FALSE(Digit(*d, 1030)->isDefault()) << "Enter stays with OK";
}

TEST_F(InputDlgTest, FuelAndPriceGiveTheCost) {
    // 40.000 at 1.299 is 51.96. From a price of 10.000 the last digit of both factors is dropped
    // before multiplying, so 40.000 at 12.345 gives 4000 * 1234 / 100 = 49360, or 493.60, and not
    // the exact 493.80.
    const struct {
        const char* price;
        const char* cost;
    } cases[] = {{"001299", "00005196"}, {"012345", "00049360"}};
    Add(D(2024, 5, 1), 120000);
    for (const auto& c : cases) {
        auto d = Open();
        Type(*d, 1022, "040000");
        Type(*d, 1028, c.price);
        EXPECT_EQ(Cost(*d), c.cost) << c.price;
        Click(*d, CInputDlg::kOk);
        const auto entries = Entries();
        // The second pass finds the first pass's entry of the same day in the log too, so the
        // whole log is searched and the order within a day does not matter.
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&c](const CLogEntry& e) {
            return e.Cost() == QString(c.cost).toUInt() && e.Fuel() == 40000;
        })) << c.price;
    }
}

TEST_F(InputDlgTest, FuelPriceThenCostComputesTheFuel) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    Type(*d, 1022, "040000");
    Type(*d, 1028, "001299");
    // Cost and price are now the two figures touched last, so the typed fuel gives way: 64.95 /
    // 1.299 = 50.000.
    Type(*d, 1014, "00006495");
    EXPECT_EQ(Fuel(*d), "050000");
    EXPECT_EQ(Price(*d), "001299");
}

TEST_F(InputDlgTest, ATypedPriceIsTheUsersOwnAndArrowsStepADigit) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    // Typed whole, the price keeps its last digit: no preset 9, no pull to 9 afterwards.
    Type(*d, 1030, "1.25");
    EXPECT_EQ(Price(*d), "001250");
    Type(*d, 1022, "40");
    // "40" is read as 40.000, and 40.000 at 1.250 is 50.00.
    EXPECT_EQ(Cost(*d), "00005000");
    // Fuel was typed after the price, so the new cost changes the price: 50.20 / 40.000 = 1.255.
    Type(*d, 1014, "50.20");
    EXPECT_EQ(Price(*d), "001255");
    // The arrow keys step a digit where it is, with the rules of the row.
    Digit(*d, 1008)->setFocus();
    // One step on the tenths digit takes the reading to 12,000.1, and the distance follows with
    // 0.1.
    QTest::keyClick(Digit(*d, 1008), Qt::Key_Up);
    EXPECT_EQ(Odometer(*d), "0120001");
    EXPECT_EQ(Distance(*d), "00001");
    QTest::keyClick(Digit(*d, 1008), Qt::Key_Down);
    EXPECT_EQ(Odometer(*d), "0120000");
    EXPECT_TRUE(Digit(*d, 1008)->hasFocus());
}

TEST_F(InputDlgTest, EnterStoresFromEveryRowAndCtrlEnterToo) {
    Add(D(2024, 5, 1), 120000);
    // The first digit of the odometer, distance, cost, fuel and price rows.
    for (const int first : {1002, 1009, 1014, 1022, 1028}) {
        auto d = Open();
        Type(*d, 1014, "4.91");
        Digit(*d, first)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->result(), CInputDlg::kOk) << first;
        EXPECT_FALSE(d->isVisible()) << first;
        EXPECT_EQ(LastStored().Cost(), 491u) << first;
    }
    auto d = Open();
    Type(*d, 1014, "7");
    ControlOf<QPlainTextEdit>(d.get(), CInputDlg::kNote)->setFocus();
    // Plain Return in a multi-line text field starts a new line, so storing from the note takes
    // Ctrl as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(d->result(), CInputDlg::kOk);
    EXPECT_EQ(LastStored().Cost(), 700u);
}

TEST_F(InputDlgTest, TooManyDigitsAreRefusedWithANote) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    // The fuel row holds six digits, and this is one more.
    Type(*d, 1022, "1234567");
    EXPECT_EQ(Fuel(*d), "123456") << "the seventh digit is refused, not wrapped";
    EXPECT_EQ(d->RowNote(CEntryFigures::kFuel), "No more digits fit here");
    EXPECT_EQ(Cost(*d), "00000000") << "nothing carried into another row";
    Type(*d, 1014, "5");
    EXPECT_EQ(d->RowNote(CEntryFigures::kFuel), "No more digits fit here")
        << "another row is no change of this";
    Digit(*d, 1022)->setFocus();
    QTest::keyClick(Digit(*d, 1022), Qt::Key_Backspace);
    // The key is sent to the row's first button, yet the digit cleared is the last one. The others
    // keep their places: 123456 becomes 123450, not 012345.
    EXPECT_EQ(Fuel(*d), "123450") << "Backspace takes the last digit shown";
    EXPECT_EQ(d->RowNote(CEntryFigures::kFuel), "") << "until the row changes";
}

TEST_F(InputDlgTest, RowsHaveLabelsAndTheTitleNamesModeAndCar) {
    Add(D(2024, 5, 1), 120000);
    const QString car = store->CurrentCarName();
    auto d = Open();
    // The position in this list is also the row's number in CEntryFigures, its offset from
    // kFirstRowLabel and its index in CInputLayout::Rows(), so the order has to match in all four
    // places.
    const char* labels[] = {"Odometer", "Distance", "Cost", "Fuel", "Price"};
    for (int row = 0; row < CEntryFigures::kRowCount; ++row) {
        auto* label = ControlOf<QLabel>(d.get(), CInputDlg::kFirstRowLabel + row);
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text(), labels[row]);
        EXPECT_TRUE(label->isVisible()) << labels[row];
        // Before the row, on its line.
        const QRect digits = Digit(*d, CInputLayout::Rows()[row].first)->geometry();
        EXPECT_LT(label->geometry().right(), digits.left()) << labels[row];
        EXPECT_EQ(label->geometry().top(), digits.top()) << labels[row];
    }
    EXPECT_EQ(d->windowTitle(), "New Entry – " + car);
    // The dialog is a temporary that lives until the end of the statement, long enough for its
    // title to be read.
    EXPECT_EQ(Open([](CInputDlg& dlg) { dlg.SetCredit(true); })->windowTitle(), "Credit – " + car);
    const CeOid id = Entries().back().RecordId();
    EXPECT_EQ(Open([id](CInputDlg& dlg) { dlg.EditEntry(id); })->windowTitle(), "Edit Entry – " + car);
    auto credit = Open([](CInputDlg& dlg) { dlg.SetCredit(true); });
    // Credit mode renames the cost row, where the fuel row loses its label.
    EXPECT_EQ(ControlOf<QLabel>(credit.get(), CInputDlg::kFirstRowLabel + CEntryFigures::kCost)->text(),
              "Credit");
    EXPECT_FALSE(
        ControlOf<QLabel>(credit.get(), CInputDlg::kFirstRowLabel + CEntryFigures::kFuel)->isVisible());
}

TEST_F(InputDlgTest, TabGoesRowByRowThenToTheOtherControls) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    std::vector<int> stops;
    QWidget* w = QApplication::focusWidget();
    // The limit of 30 ends the walk if the focus never comes back to the odometer.
    for (int i = 0; i < 30 && w; ++i) {
        // The edit field inside a date or combo box stands for its box.
        QWidget* control = w;
        // Controls carry their number as object name. An inner field's name is no number and
        // converts to 0, so the walk goes up to the parent that has one.
        while (control && control->objectName().toInt() == 0)
            control = control->parentWidget();
        const int stop = control ? control->objectName().toInt() : 0;
        // Tab walks the date's day, month and year: one control.
        if (stops.empty() || stops.back() != stop)
            stops.push_back(stop);
        // The walk starts on 1007, so reaching it ends the loop only after another stop has been
        // recorded.
        if (stops.size() > 1 && stop == 1007)
            break;
        // The key goes to the inner field that really has the focus, not to the box standing for
        // it.
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
    }
    // The units digit of each row, then the date, category, currency, refuel mark, note,
    // "Big", OK and Cancel, and round again.
    EXPECT_EQ(stops, (std::vector<int>{1007, 1012, 1019, 1024, 1030, CInputDlg::kDate, CInputDlg::kCategory,
                                       CInputDlg::kCurrency, CInputDlg::kRefuelPicture, CInputDlg::kNote,
                                       CInputDlg::kBig, CInputDlg::kOk, CInputDlg::kCancel, 1007}));
}

TEST_F(InputDlgTest, FirstEntryModeShowsOnlyDateOdometerAndNote) {
    // No entry has been added, and the empty log is what puts the dialog into this mode.
    auto d = Open();
    ASSERT_TRUE(d->IsFirstEntryMode());
    for (int n = 1002; n <= 1008; ++n)
        EXPECT_TRUE(Shown(*d, n)) << n;
    for (int n = 1009; n <= 1033; ++n)
        EXPECT_FALSE(Shown(*d, n)) << n;
    for (int n : {CInputDlg::kCurrency, CInputDlg::kBig, CInputDlg::kCategory, CInputDlg::kVolumeUnit,
                  CInputDlg::kPriceUnit, CInputDlg::kRefuelPicture, 1041, 1042, 1044, 1045, 1046, 1047})
        EXPECT_FALSE(Shown(*d, n)) << n;
    for (int n : {CInputDlg::kFirstEntryHint, CInputDlg::kDate, CInputDlg::kNote, 1040, 1043, 1039})
        EXPECT_TRUE(Shown(*d, n)) << n;
    EXPECT_TRUE(ControlOf<QLabel>(d.get(), CInputDlg::kFirstEntryHint)
                    ->text()
                    .contains("The next full refuel then gives the first consumption figure."));
    EXPECT_EQ(d->windowTitle(), "First Entry – " + store->CurrentCarName());

    // Typed over the whole row as on the handheld, leading zeros and all.
    Type(*d, 1002, "0456789");
    EXPECT_TRUE(Digit(*d, 1002)->hasFocus());
    EXPECT_EQ(Odometer(*d), "0456789");
    Click(*d, CInputDlg::kOk);
    const CLogEntry e = LastStored();
    EXPECT_EQ(e.Odometer(), 456789u);
    // The hidden cost and fuel rows are stored as 0.
    EXPECT_EQ(e.Cost(), 0u);
    EXPECT_EQ(e.Fuel(), 0u);
    EXPECT_EQ(e.Date(), D(2024, 5, 10));
}

TEST_F(InputDlgTest, UntouchedOdometerOfAFirstEntryIsStoredAsShown) {
    auto d = Open();
    Click(*d, CInputDlg::kOk);
    // LastStored gives a default entry for an empty log, so the count has to prove first that a
    // record was written.
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(LastStored().Odometer(), 0u);
}

TEST_F(InputDlgTest, CreditHidesTheFuelRowsAndStoresACredit) {
    Add(D(2024, 5, 1), 120000, 40000, 5196);
    auto d = Open([](CInputDlg& dlg) { dlg.SetCredit(true); });
    EXPECT_TRUE(Shown(*d, CInputDlg::kCreditSign));
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kCreditSign)->text(), "-");
    // The digits of the fuel row and of the price row after it.
    for (int n = 1022; n <= 1033; ++n)
        EXPECT_FALSE(Shown(*d, n)) << n;
    for (int n : {CInputDlg::kRefuelPicture, CInputDlg::kVolumeUnit, CInputDlg::kPriceUnit, CInputDlg::kBig,
                  1046, 1047})
        EXPECT_FALSE(Shown(*d, n)) << n;
    for (int n = 1014; n <= 1021; ++n)
        EXPECT_TRUE(Shown(*d, n)) << n;
    Type(*d, 1014, "25");
    EXPECT_EQ(Cost(*d), "00002500");
    Click(*d, CInputDlg::kOk);
    const CLogEntry e = LastStored();
    // The amount is stored without a sign and the credit flag tells its direction; the minus
    // beside the row is just a label.
    EXPECT_TRUE(e.IsCredit());
    EXPECT_EQ(e.Cost(), 2500u);
    EXPECT_EQ(e.Fuel(), 0u);
}

TEST_F(InputDlgTest, EditModeConvertsTheShownCostBetweenCurrencies) {
    // A factor is the worth of one unit in the home currency. With two currencies in the table the
    // list has four items: home, USD, CHF and "...".
    options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::ParseFactor("0.845")}, {"CHF", 1}});
    Add(D(2024, 5, 1), 120000, 0, 1000, "Maintenance");
    Add(D(2024, 5, 3), 121000, 40000, 5196);
    // The older of the two entries, so the values checked below cannot come from the last one.
    const CeOid id = Entries().front().RecordId();
    auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
    EXPECT_TRUE(Shown(*d, CInputDlg::kRemove));
    // An edited entry shows no distance row.
    for (int n = 1009; n <= 1013; ++n)
        EXPECT_FALSE(Shown(*d, n)) << n;
    EXPECT_FALSE(Shown(*d, 1041));
    EXPECT_FALSE(Shown(*d, 1044));
    EXPECT_EQ(ControlOf<QDateEdit>(d.get(), CInputDlg::kDate)->date(), QDate(2024, 5, 1));
    EXPECT_EQ(ControlOf<QComboBox>(d.get(), CInputDlg::kCategory)->currentText(), "Maintenance");

    auto* currency = ControlOf<QComboBox>(d.get(), CInputDlg::kCurrency);
    ASSERT_EQ(currency->count(), 4);
    EXPECT_EQ(currency->itemText(0), store->Currency());
    EXPECT_EQ(currency->itemText(1), "USD");
    EXPECT_EQ(currency->itemText(3), "...");
    Choose(currency, "USD");
    EXPECT_EQ(Cost(*d), "00001183") << "10.00 at 0.845 is 11.83";
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kPriceUnit)->text(), "USD/" + store->VolumeUnitText());
    Choose(currency, store->Currency());
    // 11.83 * 0.845 = 9.996, which rounds back to 10.00, so here the round trip costs no cent.
    EXPECT_EQ(Cost(*d), "00001000");
    Choose(currency, "USD");
    Click(*d, CInputDlg::kOk);
    ASSERT_EQ(d->result(), CInputDlg::kOk);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].RecordId(), id);
    EXPECT_EQ(entries[0].Cost(), 1000u) << "converted back at OK";
    EXPECT_EQ(entries[0].Category(), "Maintenance");
}

TEST_F(InputDlgTest, NewEntryTypedInAnotherCurrencyIsStoredInTheHomeCurrency) {
    options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::ParseFactor("0.845")}});
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    Type(*d, 1014, "00001000");
    // When an entry is edited, this choice converts the cost. Here the typed figures are taken to
    // be in USD already, and the conversion waits for OK.
    Choose(ControlOf<QComboBox>(d.get(), CInputDlg::kCurrency), "USD");
    EXPECT_EQ(Cost(*d), "00001000") << "a new entry keeps the typed digits";
    Click(*d, CInputDlg::kOk);
    // 10.00 * 0.845 = 8.45.
    EXPECT_EQ(LastStored().Cost(), 845u);
}

TEST_F(InputDlgTest, RemoveAsksFirst) {
    Add(D(2024, 5, 1), 120000);
    const CeOid id = Entries().front().RecordId();
    {
        auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
        // Set up before the click, because Click does not return until the question is answered.
        WhenModal<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.text(), "The currently selected record will be removed.");
            box.button(QMessageBox::Cancel)->click();
        });
        Click(*d, CInputDlg::kRemove);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Entries().size(), 1u);
    }
    // The cancelled removal left the record in place, so the same id still leads to it.
    auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
    MessageBoxCloser closer;
    Click(*d, CInputDlg::kRemove);
    // Removal has a result of its own, which lets the caller tell it from a stored entry.
    EXPECT_EQ(d->result(), CInputDlg::kRemoved);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(InputDlgTest, EntryThatCannotBeReadIsNotEdited) {
    Add(D(2024, 5, 1), 120000);
    const CeOid id = Entries().front().RecordId();
    // Deleting the record after taking its id leaves an id that leads nowhere.
    ASSERT_TRUE(store->DeleteEntry(id));
    // Built without Open, because here exec() has to do the showing. The closer is created after
    // EditEntry, so the one message it counts comes from exec(), which then returns kCancel
    // without waiting for a user.
    CInputDlg d(*store, options);
    d.EditEntry(id);
    MessageBoxCloser closer;
    EXPECT_EQ(d.exec(), CInputDlg::kCancel);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(InputDlgTest, RefuelMarkCyclesAndIsStored) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    auto* picture = ControlOf<CPictureButton>(d.get(), CInputDlg::kRefuelPicture);
    EXPECT_TRUE(picture->NormalPicture().endsWith("refuel-none.svg"));
    Click(*d, CInputDlg::kRefuelPicture);
    EXPECT_TRUE(picture->NormalPicture().endsWith("refuel-missing.svg")) << "without fuel: missing";
    // While the fuel is 0 there are two states, none and missing, so the second click is back at
    // the start.
    Click(*d, CInputDlg::kRefuelPicture);
    EXPECT_TRUE(picture->NormalPicture().endsWith("refuel-none.svg"));
    Type(*d, 1022, "040000");
    // Typed fuel turns the picture to full without a click, since no mark is set.
    EXPECT_TRUE(picture->NormalPicture().endsWith("refuel-full.svg"));
    // Three clicks make a full round; the two after it stop on partial, which is the mark OK then
    // stores.
    const char* cycle[] = {"refuel-missing.svg", "refuel-partial.svg", "refuel-full.svg",
                           "refuel-missing.svg", "refuel-partial.svg"};
    for (const char* expected : cycle) {
        Click(*d, CInputDlg::kRefuelPicture);
        EXPECT_TRUE(picture->NormalPicture().endsWith(expected)) << expected;
    }
    Click(*d, CInputDlg::kOk);
    EXPECT_TRUE(LastStored().IsPartialRefuel());
    EXPECT_FALSE(LastStored().IsMissingRefuel());
}

TEST_F(InputDlgTest, OdometerAboveALaterEntryIsRefused) {
    Add(D(2024, 5, 1), 120000);
    Add(D(2024, 5, 8), 123456);
    auto d = Open();
    // The new date lies between the two entries. The reading shown, 12,345.6, equals that of the
    // later one, so it needs no lowering.
    ControlOf<QDateEdit>(d.get(), CInputDlg::kDate)->setDate(QDate(2024, 5, 5));
    EXPECT_EQ(Odometer(*d), "0123456") << "an equal later odometer is accepted";
    // Unlike a date change, typing past the later entry does not lower the reading: 12,400.0 stays
    // in the row and is refused at OK.
    Type(*d, 1002, "0124000");
    MessageBoxCloser closer;
    Click(*d, CInputDlg::kOk);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_EQ(closer.texts[0], "You can only enter an odometer value up to 12,345.6 for this date.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Odometer(*d), "0124000") << "the typed values stay";
}

TEST_F(InputDlgTest, DateChangeKeepsTheOdometerBetweenItsNeighbours) {
    Add(D(2024, 5, 1), 120000);
    Add(D(2024, 5, 8), 125000);
    auto d = Open();
    Type(*d, 1002, "0130000");
    auto* date = ControlOf<QDateEdit>(d.get(), CInputDlg::kDate);
    // 13,000.0 is above the entry of 8 May and drops to its 12,500.0. The distance then counts
    // from the entry of 1 May: 12,500.0 - 12,000.0 = 500.0.
    date->setDate(QDate(2024, 5, 5));
    EXPECT_EQ(Odometer(*d), "0125000") << "lowered to the later entry";
    EXPECT_EQ(Distance(*d), "05000") << "measured from the entry before the date";
    EXPECT_EQ(d->RowNote(CEntryFigures::kOdometer), "Limited to 12,500.0 by the entry of 5/8/2024");
    // A reading typed below the entry before is raised once the typing ends, and says so.
    Type(*d, 1002, "10000");
    EXPECT_EQ(Odometer(*d), "0100000") << "typed through smaller numbers, not bounded yet";
    // Moving the focus to another row ends the typing, and that is when the lower bound is
    // applied.
    Digit(*d, 1014)->setFocus();
    EXPECT_EQ(Odometer(*d), "0120000") << "raised to the entry before";
    EXPECT_EQ(d->RowNote(CEntryFigures::kOdometer), "Limited to 12,000.0 by the entry of 5/1/2024");
}

TEST_F(InputDlgTest, OkOnAReadingStillBeingTypedBelowTheEntryBeforeRaisesItFirst) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    Type(*d, 1002, "500");
    // "500" stands for 500.0, below the 12,000.0 of the entry before. The first Return ends the
    // typing, raises the reading and stops there, so that a value the user has not seen is not
    // stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "the raised reading is shown before it is stored";
    EXPECT_EQ(Odometer(*d), "0120000");
    EXPECT_EQ(d->RowNote(CEntryFigures::kOdometer), "Limited to 12,000.0 by the entry of 5/1/2024");
    EXPECT_EQ(Entries().size(), 1u);
    // The reading is now within its bounds, so the second Return stores it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->result(), CInputDlg::kOk);
    EXPECT_EQ(LastStored().Odometer(), 120000u);
}

TEST_F(InputDlgTest, EditedEntryIsNotItsOwnNeighbour) {
    Add(D(2024, 5, 1), 120000);
    Add(D(2024, 5, 8), 125000);
    const CeOid id = Entries().back().RecordId();
    auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
    ControlOf<QDateEdit>(d.get(), CInputDlg::kDate)->setDate(QDate(2024, 5, 5));
    // 12,600.0 is above the 12,500.0 this entry has in the store under 8 May. Were it counted as a
    // later neighbour of 5 May, OK would refuse the reading.
    Type(*d, 1002, "0126000");
    MessageBoxCloser closer;
    Click(*d, CInputDlg::kOk);
    EXPECT_TRUE(closer.texts.isEmpty());
    EXPECT_EQ(Entries().back().Odometer(), 126000u);
    EXPECT_EQ(Entries().back().Date(), D(2024, 5, 5));
}

TEST_F(InputDlgTest, PresetOfTheLastInputOfACategory) {
    options.presetinput = 1;
    Add(D(2024, 5, 1), 120000, 40000, 5196, "Fuel");
    Add(D(2024, 5, 3), 121000, 0, 12000, "Maintenance");
    Add(D(2024, 5, 4), 121500, 0, 3000, "Parking");
    // A new entry opens with this category, and the category decides whose last input is preset.
    // No dialog in this test is stored, so the log stays the same for every part.
    options.inputcat = "Fuel";
    {
        auto d = Open();
        // 51.96 / 40.000 = 1.299. For a refuel only the price is taken over, and the cost waits
        // for the fuel to be typed.
        EXPECT_EQ(Price(*d), "001299") << "the price of the last refuel of Fuel";
        EXPECT_EQ(Cost(*d), "00000000");
        Type(*d, 1022, "040000");
        EXPECT_EQ(Cost(*d), "00005196");
    }
    {
        auto d = Open();
        Choose(ControlOf<QComboBox>(d.get(), CInputDlg::kCategory), "Maintenance");
        // The last Maintenance entry has no fuel and so no price; its cost is taken over whole and
        // the price preset by Fuel is cleared.
        EXPECT_EQ(Cost(*d), "00012000");
        EXPECT_EQ(Price(*d), "000000");
        // Only while the cost is 0.
        Choose(ControlOf<QComboBox>(d.get(), CInputDlg::kCategory), "Parking");
        EXPECT_EQ(Cost(*d), "00012000");
    }
    options.presetinput = 0;
    auto d = Open();
    EXPECT_EQ(Price(*d), "000000");
}

TEST_F(InputDlgTest, PresetNoteAndCategory) {
    Add(D(2024, 5, 1), 120000);
    options.inputcat = "Fuel";
    // The presets are given before the window shows and win over the category in the options.
    auto d = Open([](CInputDlg& dlg) {
        dlg.PresetNote("Oil change");
        dlg.PresetCategory("Service");
    });
    EXPECT_EQ(ControlOf<QPlainTextEdit>(d.get(), CInputDlg::kNote)->toPlainText(), "Oil change");
    EXPECT_EQ(ControlOf<QComboBox>(d.get(), CInputDlg::kCategory)->currentText(), "Service");
    Click(*d, CInputDlg::kOk);
    EXPECT_EQ(LastStored().Category(), "Service");
    EXPECT_EQ(LastStored().Note(), "Oil change");
    // Storing makes the category the start value for the next entry, and adds the new name to the
    // car's list.
    EXPECT_EQ(options.inputcat, "Service");
    EXPECT_TRUE(store->Categories().Contains("Service"));
}

TEST_F(InputDlgTest, BigInputMileageIsADistanceOrAReading) {
    const struct {
        const char* mileage;
        const char* odometer;
    } cases[] = {{"345.6", "0123456"}, {"20,000.0", "0200000"}};
    Add(D(2024, 5, 1), 120000);
    for (const auto& c : cases) {
        auto d = Open();
        const QString mileage = c.mileage;
        WhenModal<CBigInputDlg>([mileage](CBigInputDlg& big) {
            // The same button goes through four steps: date, mileage, fuel and cost. The text
            // field is reused, so its text is set anew before each click.
            QTest::mouseClick(ControlOf<QPushButton>(&big, 1), Qt::LeftButton); // keep the date
            ControlOf<QLineEdit>(&big, CBigInputDlg::kText)->setText(mileage);
            QTest::mouseClick(ControlOf<QPushButton>(&big, 1), Qt::LeftButton);
            ControlOf<QLineEdit>(&big, CBigInputDlg::kText)->setText("40");
            QTest::mouseClick(ControlOf<QPushButton>(&big, 1), Qt::LeftButton);
            ControlOf<QLineEdit>(&big, CBigInputDlg::kText)->setText("49.9");
            QTest::mouseClick(ControlOf<QPushButton>(&big, 1), Qt::LeftButton);
        });
        Click(*d, CInputDlg::kBig);
        EXPECT_EQ(Odometer(*d), c.odometer) << c.mileage;
        EXPECT_EQ(Fuel(*d), "040000");
        EXPECT_EQ(Cost(*d), "00004990");
        EXPECT_EQ(Price(*d), "001249");
        Click(*d, CInputDlg::kOk);
        EXPECT_EQ(LastStored().Odometer(), QString(c.odometer).toUInt());
    }
}

TEST_F(InputDlgTest, BigInputOpensAtOnceWhenAsked) {
    options.usebigbuttonform = 1;
    {
        // Not for a first entry, whose fuel and cost rows are hidden.
        auto d = Open();
        QApplication::processEvents();
        EXPECT_EQ(qobject_cast<CBigInputDlg*>(QApplication::activeModalWidget()), nullptr);
    }
    Add(D(2024, 5, 1), 120000);
    bool opened = false;
    // Set up before Open, since the dialog brings up the big input by itself.
    WhenModal<CBigInputDlg>([&opened](CBigInputDlg& big) {
        opened = true;
        big.reject();
    });
    auto d = Open();
    // The big input may come up some time after the dialog is shown, so the test keeps events
    // running for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
    EXPECT_EQ(Odometer(*d), "0120000") << "Cancel takes nothing";
}

TEST_F(InputDlgTest, FailedSaveKeepsTheDialogOpenWithItsValues) {
    Add(D(2024, 5, 1), 120000);
    auto d = Open();
    Type(*d, 1014, "00004990");
    ControlOf<QComboBox>(d.get(), CInputDlg::kCategory)->setEditText("Brand new");
    // The car's database goes away under the dialog: every write fails from now on.
    ASSERT_TRUE(records->DeleteDatabase(store->DatabaseId()));
    MessageBoxCloser closer;
    Click(*d, CInputDlg::kOk);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_TRUE(closer.texts[0].startsWith("The entry could not be saved; nothing was changed.\n"))
        << closer.texts[0].toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Cost(*d), "00004990");
    // The category is remembered only with a stored entry; after a failure the options stay as
    // they were.
    EXPECT_NE(options.inputcat, "Brand new");
}

TEST_F(InputDlgTest, EntryWiderThanTheRowsIsEditedOnlyAfterAWarning) {
    Add(D(2024, 5, 1), 120000, 0, 123456789); // 1,234,567.89 from an import
    const CeOid id = Entries().front().RecordId();
    // The warning comes while the dialog opens, so the closer has to be there before Open.
    MessageBoxCloser closer;
    auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
    ASSERT_EQ(closer.texts.size(), 1);
    // The row has eight digits and the cost nine, so the leading 1 is cut off: 1,234,567.89 shows
    // as 234,567.89.
    EXPECT_EQ(Cost(*d), "23456789");
    // Cancel writes nothing, so the store keeps the full amount.
    Click(*d, CInputDlg::kCancel);
    EXPECT_EQ(Entries().front().Cost(), 123456789u);
}

TEST_F(InputDlgTest, LastCurrencyItemEditsTheCurrenciesAndStartsAgainAtHome) {
    options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::ParseFactor("0.845")}});
    Add(D(2024, 5, 1), 120000, 0, 1000, "Maintenance");
    const CeOid id = Entries().front().RecordId();
    auto d = Open([id](CInputDlg& dlg) { dlg.EditEntry(id); });
    auto* currency = ControlOf<QComboBox>(d.get(), CInputDlg::kCurrency);
    Choose(currency, "USD");
    ASSERT_EQ(Cost(*d), "00001183");
    // Choosing "..." opens the currency window at once and waits for it, so its handler is set up
    // first.
    WhenModal<CCurrenciesDlg>([](CCurrenciesDlg& dlg) { dlg.reject(); });
    Choose(currency, "...");
    // Even a cancelled currency window resets the choice to the first item, the home currency, and
    // the shown cost is converted along with it: 11.83 * 0.845 rounds to 10.00.
    EXPECT_EQ(currency->currentIndex(), 0);
    EXPECT_EQ(currency->currentText(), store->Currency());
    EXPECT_EQ(Cost(*d), "00001000") << "back from USD to the home currency";
    EXPECT_EQ(ControlOf<QLabel>(d.get(), CInputDlg::kPriceUnit)->text(),
              store->Currency() + "/" + store->VolumeUnitText());
}

TEST_F(InputDlgTest, EditCategoriesIsACommandNotAName) {
    Add(D(2024, 5, 1), 120000);
    options.inputcat = "Fuel";
    auto d = Open();
    auto* category = ControlOf<QComboBox>(d.get(), CInputDlg::kCategory);
    EXPECT_EQ(category->itemText(category->count() - 1), "Edit Categories...");
    bool opened = false;
    WhenModal<CCategoriesDlg>([&opened](CCategoriesDlg& dlg) {
        opened = true;
        dlg.reject();
    });
    Choose(category, "Edit Categories...");
    EXPECT_TRUE(opened);
    // The field goes back to the category from before, so the text of the command cannot be stored
    // as a name at OK.
    EXPECT_EQ(category->currentText(), "Fuel");
    Click(*d, CInputDlg::kOk);
    EXPECT_EQ(LastStored().Category(), "Fuel");
}
