// CCurrenciesDlg driven by control numbers: four rows, factors in the user's locale, OK
// rebuilding the table from the named rows, and factors that cannot be kept as typed. The
// stored table is read back through the options' settings.
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "calc/CurrencyTable.h"
#include "common/ScopedLocale.h"
#include "core/CurrencySettings.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "ui/CurrenciesDlg.h"
#include "ui/MainDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

class CurrenciesDlgTest : public StoreFixture {
protected:
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        EXPECT_TRUE(store->OpenCar("Golf"));
        EXPECT_TRUE(store->SetCurrency("EUR"));
    }
    CCurrencyTable& Table() { return *options.CurrencyTable(); }
    void Define(std::vector<CCurrencyRow> rows) { Table().Rebuild(rows); }
    static QLineEdit* Field(const CCurrenciesDlg& d, int number) { return ControlOf<QLineEdit>(&d, number); }
    static void ClickOk(CCurrenciesDlg& d) { ControlOf<QPushButton>(&d, 1)->click(); }
    // The table as the next start reads it from the settings.
    std::vector<std::pair<QString, uint32_t>> Stored() {
        options.SaveOptions();
        CCurrencyTable loaded;
        LoadCurrencyTable(loaded);
        std::vector<std::pair<QString, uint32_t>> rows;
        for (int i = 0; i < loaded.Count(); ++i)
            rows.emplace_back(loaded.GetAt(i).name, loaded.GetAt(i).factor);
        return rows;
    }
};

using Rows = std::vector<std::pair<QString, uint32_t>>;

} // namespace

TEST_F(CurrenciesDlgTest, NoCurrenciesShowFourEmptyRows) {
    CCurrenciesDlg dialog(nullptr, *store, options);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Currencies");
    for (int i = 0; i < CCurrenciesDlg::kRows; ++i) {
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kOne + i)->text(), "1");
        EXPECT_TRUE(Field(dialog, CCurrenciesDlg::kOne + i)->isReadOnly());
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kName + i)->text(), "");
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kFactor + i)->text(), "1.000");
        EXPECT_EQ(ControlOf<QLabel>(&dialog, CCurrenciesDlg::kHomeCurrency + i)->text(), "EUR");
    }
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, CCurrenciesDlg::kName));
}

TEST_F(CurrenciesDlgTest, RowsShowTheTable) {
    Define({{"USD", CCurrencyTable::PackFactor(845, 3)},
            {"CHF", 1},
            {"GBP", CCurrencyTable::PackFactor(12, 1)}});
    CCurrenciesDlg dialog(nullptr, *store, options);
    const QStringList names = {"USD", "CHF", "GBP", ""};
    const QStringList factors = {"0.845", "1.000", "1.2", "1.000"};
    for (int i = 0; i < CCurrenciesDlg::kRows; ++i) {
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kName + i)->text(), names[i]);
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kFactor + i)->text(), factors[i]);
    }
}

TEST_F(CurrenciesDlgTest, ClearingANameRemovesThatCurrencyOnly) {
    Define({{"USD", CCurrencyTable::PackFactor(845, 3)},
            {"CHF", CCurrencyTable::PackFactor(104, 2)},
            {"GBP", CCurrencyTable::PackFactor(12, 1)}});
    CCurrenciesDlg dialog(nullptr, *store, options);
    Field(dialog, CCurrenciesDlg::kName + 1)->clear();
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), CPlainDialog::kOk);
    EXPECT_EQ(Stored(), (Rows{{"USD", CCurrencyTable::PackFactor(845, 3)},
                              {"GBP", CCurrencyTable::PackFactor(12, 1)}}));
    // The removed name converts nothing any more.
    EXPECT_EQ(Table().ToHome(1000, "CHF"), 1000u);
}

TEST_F(CurrenciesDlgTest, ANameAfterEmptyRowsMovesUp) {
    CCurrenciesDlg dialog(nullptr, *store, options);
    Field(dialog, CCurrenciesDlg::kName + 0)->setText("USD");
    Field(dialog, CCurrenciesDlg::kName + 3)->setText("SEK");
    Field(dialog, CCurrenciesDlg::kFactor + 3)->setText("0.0875");
    // A factor typed in a row without a name is dropped with the row.
    Field(dialog, CCurrenciesDlg::kFactor + 1)->setText("7");
    ClickOk(dialog);
    // The factor 1 as the row shows it, "1.000", is the same factor written with three decimals.
    EXPECT_EQ(Stored(), (Rows{{"USD", CCurrencyTable::PackFactor(1000, 3)},
                              {"SEK", CCurrencyTable::PackFactor(875, 4)}}));
}

TEST_F(CurrenciesDlgTest, GermanFactorsAreReadAndShownWithTheComma) {
    ScopedLocale german("de_DE");
    {
        CCurrenciesDlg dialog(nullptr, *store, options);
        EXPECT_EQ(Field(dialog, CCurrenciesDlg::kFactor)->text(), "1,000");
        Field(dialog, CCurrenciesDlg::kName)->setText("USD");
        Field(dialog, CCurrenciesDlg::kFactor)->setText("0,845");
        ClickOk(dialog);
    }
    EXPECT_EQ(Stored(), (Rows{{"USD", 845 + (3u << 28)}}));
    CCurrenciesDlg again(nullptr, *store, options);
    EXPECT_EQ(Field(again, CCurrenciesDlg::kFactor)->text(), "0,845");
}

TEST_F(CurrenciesDlgTest, FactorsThatCannotBeKeptAreShownAsStored) {
    struct Case {
        QString typed;
        uint32_t stored;
        QString message; // "" when the factor is kept as typed
    };
    const Case cases[] = {
        {"", 1, ""},
        {"0", 1, ""},
        {"abc", 1, ""},
        {"1.5", CCurrencyTable::PackFactor(15, 1), ""},
        // Negative: refused, the factor 1 instead.
        {"-2", 1, "1 XXX = 1.000"},
        // More digits than 28 bits hold: the last fraction digits are rounded off.
        {"3.141592653", CCurrencyTable::PackFactor(31415927, 7), "1 XXX = 3.1415927"},
        // An integer part beyond 28 bits: the largest mantissa.
        {"999999999", CCurrencyTable::kMaxMantissa, "1 XXX = 268,435,455"},
    };
    for (const Case& c : cases) {
        CCurrenciesDlg dialog(nullptr, *store, options);
        Field(dialog, CCurrenciesDlg::kName)->setText("XXX");
        Field(dialog, CCurrenciesDlg::kFactor)->setText(c.typed);
        QStringList texts;
        {
            ModalDriver<QMessageBox> box([&](QMessageBox& b) {
                texts << b.text();
                b.button(QMessageBox::Ok)->click();
            });
            ClickOk(dialog);
        }
        EXPECT_EQ(dialog.result(), CPlainDialog::kOk);
        EXPECT_EQ(Stored(), (Rows{{"XXX", c.stored}})) << c.typed.toStdString();
        if (c.message.isEmpty())
            EXPECT_TRUE(texts.isEmpty()) << c.typed.toStdString();
        else
            EXPECT_EQ(texts, QStringList{"These factors could not be kept as typed and were stored as:\n" +
                                         c.message})
                << c.typed.toStdString();
    }
}

TEST_F(CurrenciesDlgTest, CancelChangesNothing) {
    Define({{"USD", CCurrencyTable::PackFactor(845, 3)}});
    CCurrenciesDlg dialog(nullptr, *store, options);
    Field(dialog, CCurrenciesDlg::kName)->clear();
    Field(dialog, CCurrenciesDlg::kName + 1)->setText("CHF");
    ControlOf<QPushButton>(&dialog, 2)->click();
    EXPECT_EQ(dialog.result(), CPlainDialog::kCancel);
    EXPECT_EQ(Stored(), (Rows{{"USD", CCurrencyTable::PackFactor(845, 3)}}));
}

TEST_F(CurrenciesDlgTest, MainWindowOpensIt) {
    CMainDlg main(*store, options);
    main.SetDueReminderShower([](int) { return 2; });
    ModalDriver<CCurrenciesDlg> driver([](CCurrenciesDlg& d) {
        ControlOf<QLineEdit>(&d, CCurrenciesDlg::kName)->setText("USD");
        ControlOf<QPushButton>(&d, 1)->click();
    });
    ASSERT_TRUE(TriggerCommand(&main, CMainDlg::kCurrencies));
    EXPECT_EQ(driver.runs, 1);
    EXPECT_EQ(Table().Count(), 1);
    EXPECT_EQ(Table().GetAt(0).name, "USD");
    // In the settings file at once, not only at a normal end: a kill or a logout keeps it.
    CCurrencyTable reread;
    LoadCurrencyTable(reread);
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.GetAt(0).name, "USD");
    // With the options and the window's place, in the same write.
    EXPECT_EQ(ReadSettingString("Options", "curcar", ""), options.curcar);
    EXPECT_EQ(ReadSettingInt("Window", "width", 0), main.width());
}
