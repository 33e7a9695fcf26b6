// The main window's commands that go through other dialogs: export and import through the
// file dialogs, and the settings, cars and categories dialogs with what the window shows after.
#include "MainDlgFixture.h"
#include "WhenModal.h"

#include "ui/CarsDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/FileDialog.h"
#include "ui/ScaleDlg.h"
#include "ui/SettingsDlg.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

using MainDlgCommandsTest = CMainDlgFixture;

TEST_F(MainDlgCommandsTest, ExportAndImportGoThroughTheFileDialogs) {
    AddWorkedExample();
    // The second car doesn't get the kilometres and litres of the worked example, which is what
    // later makes the import ask about units.
    EXPECT_TRUE(store->AddCar("Empty"));
    auto dialog = Open();
    QTemporaryDir files;
    const QString path = files.filePath("Trip.csv");
    std::vector<CFileDialog::Request> requests;
    // The chooser is static and outlives this dialog, while the lambda refers to local variables,
    // so it must be reset before the test returns. It gives the same path for both commands, so
    // the import reads the very file that the export wrote.
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        requests.push_back(r);
        return path;
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kExport));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].defaultExtension, "csv");
    EXPECT_EQ(requests[0].proposedName, "My Car.csv");
    EXPECT_TRUE(QFileInfo::exists(path));

    // Into an empty car the entries go without a question; the list follows.
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kFirstCar + 1));
    // Stops here if the command number picked another car, because the import would then add its
    // entries to the wrong one.
    ASSERT_EQ(store->CurrentCarName(), "Empty");
    // Narrows the span on purpose: the "All Entries" expected further down then shows that the
    // import widened it again.
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kThisYear));
    {
        MessageBoxCloser closer(QMessageBox::Ok);
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kImport));
        // The file is in kilometres and litres, the car in miles and gallons: asked, then converted.
        ASSERT_EQ(closer.texts.size(), 1);
        EXPECT_TRUE(closer.texts[0].startsWith("The file Trip.csv gives its figures in km, l, $; the car "
                                               "\"Empty\" keeps them in mi, gal, $."));
    }
    CFileDialog::SetChooser({});
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(store->CurrentCarName(), "Empty");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "Empty");
    // With the whole span shown, the mileage runs from 10000.0 to 11100.0 km. That is 1100 km, or
    // about 683.5 miles, which rounds to the 684 checked next.
    EXPECT_EQ(Label(*dialog, CMainDlg::kSpanLabel)->Value(), "All Entries");
    // The car keeps its own units (miles here); the entries came in converted into them.
    EXPECT_EQ(Value(*dialog, "Total mileage"), "684 mi");
}

TEST_F(MainDlgCommandsTest, ImportTakesOtherProgramsExportsAndAsksWhatTheyDoNotSay) {
    auto dialog = Open();
    QTemporaryDir files;
    // The part of the name before "_fuelings" is what the import later proposes as the name of the
    // new car, here "4711".
    const QString path = files.filePath("4711_fuelings.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The sample has semicolons between fields, decimal commas and day-first dates. It names its
    // currency but no unit of distance or volume, so only those two have to be asked for.
    file.write("Date;Odometer;Trip;Quantity;Total price;Currency;Type;Note\n"
               "04.03.2024;48211,00;612,40;41,37;72,35;\"EUR\";1;\"\"\n");
    // Closing flushes the buffered text, so the import finds the complete file.
    file.close();
    std::vector<CFileDialog::Request> requests;
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        requests.push_back(r);
        return path;
    });
    MessageBoxCloser closer(QMessageBox::Yes); // a car of its own; kilometres and litres
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kImport));
    CFileDialog::SetChooser({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filters.last(), "Other programs' exports (*.csv *.zip)");
    // The boxes come in a fixed order: distance unit, fuel unit, a car of its own, then the
    // result. The assertion also guards the indexes up to 3 used below.
    ASSERT_EQ(closer.texts.size(), 4);
    EXPECT_TRUE(closer.texts[0].contains("does not say its units"));
    EXPECT_TRUE(closer.texts[1].startsWith("Is its fuel in litres?"));
    EXPECT_TRUE(closer.texts[2].startsWith("Do you want to import \"4711\" as a car of its own?"));
    EXPECT_TRUE(closer.texts[3].startsWith("Imported from Spritmonitor into \"4711\"."));
    EXPECT_EQ(closer.icons[3], QMessageBox::Information);
    EXPECT_EQ(store->CurrentCarName(), "4711");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "4711");
    EXPECT_EQ(store->EntryCount(), 1u);
    // Both flags start as false, so finding them true shows that the two Yes answers reached the
    // new car's units.
    bool km = false;
    bool litres = false;
    store->GetUnits(&km, &litres, nullptr);
    EXPECT_TRUE(km);
    EXPECT_TRUE(litres);
}

TEST_F(MainDlgCommandsTest, AFailedExportSaysSo) {
    AddWorkedExample();
    auto dialog = Open();
    // The parent folder doesn't exist, so the file can't be created and the export fails at
    // writing, after a name was chosen as usual.
    CFileDialog::SetChooser([](const CFileDialog::Request&) { return QString("/nonexistent/folder/x.csv"); });
    MessageBoxCloser closer;
    // A reference, not a copy: it also shows the texts that the closer records after this line.
    const QStringList& texts = closer.texts;
    TriggerCommand(dialog.get(), CMainDlg::kExport);
    CFileDialog::SetChooser({});
    EXPECT_EQ(texts, QStringList{"Error writing file"});
}

TEST_F(MainDlgCommandsTest, SettingsOkRefreshesTheSummary) {
    AddWorkedExample();
    auto dialog = Open();
    dialog->show();
    ASSERT_EQ(Value(*dialog, "Total mileage"), "1,100 km");
    // The handler is set up before the command is triggered, because the command doesn't return
    // until the settings dialog is closed.
    WhenModal<CSettingsDlg>([](CSettingsDlg& settings) {
        ControlOf<QComboBox>(&settings, CSettingsDlg::kUnits)->setCurrentIndex(2); // "mi and l"
        // Answers the scaling question in place of a dialog, and has to be set before accept.
        // Without scaling the stored figures stay and only their unit changes, so 1,100 km becomes
        // 1,100 mi instead of about 684 mi.
        settings.SetScaleAsker([](CScaleDlg&) { return int(CScaleDlg::kDontScale); });
        settings.accept();
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kSettings));
    EXPECT_EQ(Value(*dialog, "Total mileage"), "1,100 mi");
}

TEST_F(MainDlgCommandsTest, EditCarsOpensTheCarNamedByCurcarAfterOkOrCancel) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_TRUE(store->OpenCar("Polo"));
    auto dialog = Open("Polo");
    dialog->show();
    ASSERT_EQ(options.curcar, "Polo");

    // Every car removed, then OK: the program goes on with a new "My Car".
    WhenModal<CCarsDlg>([](CCarsDlg& cars) {
        // Lives as long as the handler, so that a message box opened by a removal can't hold up
        // the loop.
        MessageBoxCloser closer;
        auto* list = cars.findChild<QListWidget*>();
        // Row 0 is taken each time because the remaining rows move up. The loop ends only if each
        // click really removes a row, and that includes the open car.
        while (list->count() > 0) {
            list->setCurrentRow(0, QItemSelectionModel::Select);
            ControlOf<QPushButton>(&cars, CNameListDlg::kRemove)->click();
        }
        cars.accept();
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kEditCars));
    EXPECT_EQ(options.curcar, "My Car");
    EXPECT_EQ(Label(*dialog, CMainDlg::kCarLabel)->Value(), "My Car");
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kCarLabel)->Menu()),
              (QStringList{"My Car", "-", "Edit Cars..."}));
    EXPECT_TRUE(store->IsCarOpen());

    // Cancel after renaming the open car: the car named by curcar opens, as a new one.
    WhenModal<CCarsDlg>([](CCarsDlg& cars) {
        auto* list = cars.findChild<QListWidget*>();
        // After the first part "My Car" is the only car left, so row 0 is the open car.
        list->setCurrentRow(0, QItemSelectionModel::Select);
        cars.findChild<QLineEdit*>()->setText("Beetle");
        ControlOf<QPushButton>(&cars, CNameListDlg::kRename)->click();
        // The rename took effect at the click and Cancel doesn't undo it, as the "Beetle" in the
        // menu shows. The curcar option still says "My Car", which no longer exists, so a new car
        // of that name is created.
        cars.reject();
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kEditCars));
    EXPECT_EQ(store->CurrentCarName(), "My Car");
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kCarLabel)->Menu()),
              (QStringList{"Beetle", "My Car", "-", "Edit Cars..."}));
}

TEST_F(MainDlgCommandsTest, EditCategoriesRebuildsTheCategoryMenu) {
    AddWorkedExample();
    // Set before the window is built, so that it opens with this filter already chosen.
    options.curcat = "Fuel";
    auto dialog = Open();
    dialog->show();
    ASSERT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), "Fuel");
    WhenModal<CCategoriesDlg>([](CCategoriesDlg& categories) {
        auto* list = categories.findChild<QListWidget*>();
        // Row 0 is "Fuel", the category being filtered on. Renamed to "Petrol" it moves behind
        // "Maintenance" in the menu.
        list->setCurrentRow(0, QItemSelectionModel::Select);
        categories.findChild<QLineEdit*>()->setText("Petrol");
        ControlOf<QPushButton>(&categories, CNameListDlg::kRename)->click();
        categories.accept();
    });
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kEditCategories));
    EXPECT_EQ(MenuTexts(Label(*dialog, CMainDlg::kCategoryLabel)->Menu()),
              (QStringList{"All Categories", "-", "Maintenance", "Petrol", "-", "Edit Categories..."}));
    EXPECT_EQ(Label(*dialog, CMainDlg::kCategoryLabel)->Value(), "All Categories")
        << "the chosen category is gone";
    // The filter goes by name and doesn't follow the rename, so the option is cleared along with
    // the label. A leftover "Fuel" would name a category that is gone.
    EXPECT_EQ(options.curcat, "");
}
