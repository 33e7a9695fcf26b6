// Pictures of the main window and the dialogs it opens.
#include "ScreenshotFixture.h"

#include "charts/dialogs/ChartCanvas.h"
#include "charts/dialogs/ChartsDlg.h"
#include "common/ScopedLocale.h"
#include "core/Unit.h"
#include "ui/AboutDlg.h"
#include "ui/CarsDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/FileDialog.h"
#include "ui/MainDlg.h"
#include "ui/ScaleDlg.h"
#include "ui/SettingsDlg.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using Screenshots = ScreenshotFixture;

// Each test fills the store with made-up data, brings a window into a certain state and writes it
// to the screenshot folder as a PNG. The checks mostly confirm that a step worked and a file was
// saved; how the picture looks is left to a person. Events are processed between a change and its
// picture, because layout and painting happen in the event loop. Windows are often reused, so a
// picture also shows what earlier steps left behind.
TEST_F(Screenshots, MainWindow) {
    {
        EXPECT_TRUE(store->OpenCar(QString()));
        CMainDlg dialog(*store, options);
        // Set before the window is first shown. The lambda opens nothing, so no reminder prompt
        // holds up the pictures.
        dialog.SetDueReminderShower([](int) { return 2; });
        Shoot(dialog, QSize(480, 640), "main-empty-480x640");
        Shoot(dialog, QSize(800, 600), "main-empty-800x600");
    }
    AddYear();
    EXPECT_TRUE(store->AddCar("Weekend Roadster"));
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    Shoot(dialog, QSize(480, 640), "main-year-480x640");
    Shoot(dialog, QSize(800, 600), "main-year-800x600");
    Shoot(dialog, QSize(240, 320), "main-year-240x320");
    // Both commands run before the next picture, which shows their combined effect.
    TriggerCommand(&dialog, CMainDlg::kThisQuarter);
    TriggerCommand(&dialog, 7002);
    Shoot(dialog, QSize(480, 640), "main-quarter-maintenance-480x640");

    // The span label's menu as it opens under the label.
    auto* span = ControlOf<CDropDownLabel>(&dialog, CMainDlg::kSpanLabel);
    // The press lands three pixels inside the arrow part of the label. A press without a release
    // is enough to open the menu.
    QTest::mousePress(span, Qt::LeftButton, {}, QPoint(span->ArrowLeft() + 3, 11));
    ASSERT_NE(OpenPopup(), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(folder + "/main-span-open.png"));
    // The menu is a window of its own and is not part of the dialog's grab, so it gets a separate
    // picture.
    ASSERT_TRUE(OpenPopup()->grab().save(folder + "/main-span-menu.png"));
    ClosePopups();

    // The car and category menus, and each label's prompt at the handheld's width.
    for (const auto& [number, name] : {std::pair{CMainDlg::kCarLabel, QString("car")},
                                       std::pair{CMainDlg::kCategoryLabel, QString("category")},
                                       std::pair{CMainDlg::kSpanLabel, QString("span")}}) {
        for (const QSize size : {QSize(480, 640), QSize(240, 320)}) {
            dialog.resize(size);
            QApplication::processEvents();
            auto* label = ControlOf<CDropDownLabel>(&dialog, number);
            // The picture is thrown away; the call makes the label paint at its new size before
            // ArrowLeft() is read.
            label->grab();
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->ArrowLeft() + 3, 11));
            ASSERT_NE(OpenPopup(), nullptr);
            QApplication::processEvents();
            const QString suffix = QString("-%1x%2.png").arg(size.width()).arg(size.height());
            ASSERT_TRUE(dialog.grab().save(folder + "/main-" + name + "-open" + suffix));
            ASSERT_TRUE(OpenPopup()->grab().save(folder + "/main-" + name + "-menu" + suffix));
            ClosePopups();
        }
    }
}

TEST_F(Screenshots, MainWindowSmallLargeAndDense) {
    AddYear();
    CMainDlg dialog(*store, options);
    dialog.SetDueReminderShower([](int) { return 2; });
    Shoot(dialog, QSize(480, 640), "main-480x640");
    Shoot(dialog, QSize(1280, 1000), "main-1280x1000");
    Shoot(dialog, QSize(1920, 1080), "main-1920x1080");
    // The window keeps its size of 480x640 while the picture has 960x1280 pixels.
    ShootDouble(dialog, QSize(480, 640), "main-480x640@2x");
    ShootDouble(dialog, QSize(1280, 1000), "main-1280x1000@2x");
}

TEST_F(Screenshots, About) {
    CAboutDlg about;
    about.show();
    QApplication::processEvents();
    ASSERT_TRUE(about.grab().save(folder + "/about.png"));
}

TEST_F(Screenshots, SettingsAndScaleQuestion) {
    for (const QString& locale : {QString("en_US"), QString("de_DE")}) {
        // Must come before the dialogs are built, so that their texts and numbers are made under
        // this locale. It ends with each round.
        ScopedLocale scoped(locale);
        // The locale is part of the name, so each round works on a different car.
        EXPECT_TRUE(store->OpenCar("Family Estate " + locale));
        CSettingsDlg settings(*store, options);
        settings.show();
        QApplication::processEvents();
        ASSERT_TRUE(settings.grab().save(folder + "/settings-" + locale + ".png"));
        settings.resize(240, 320);
        QApplication::processEvents();
        ASSERT_TRUE(settings.grab().save(folder + "/settings-" + locale + "-240x320.png"));

        CScaleDlg question;
        question.SetUnits(Unit::Litres, Unit::Gallons);
        question.ProposeFactor(true);
        question.show();
        QApplication::processEvents();
        ASSERT_TRUE(question.grab().save(folder + "/scale-" + locale + ".png"));
    }
}

TEST_F(Screenshots, CarsAndCategories) {
    AddYear();
    for (const char* name : {"Weekend Roadster", "Company Van", "Grandma's Hatchback"})
        EXPECT_TRUE(store->AddCar(name));
    // Opened again by name, so that the categories below go to this car whichever one is open
    // after AddCar().
    EXPECT_TRUE(store->OpenCar("Family Estate"));
    store->AddCategory("Tolls");
    store->AddCategory("Insurance");
    {
        CCarsDlg cars(*store, options);
        cars.show();
        QApplication::processEvents();
        ASSERT_TRUE(cars.grab().save(folder + "/cars.png"));
        auto* list = cars.findChild<QListWidget*>();
        // The Select flag makes the row both current and selected, so the picture shows the dialog
        // with a selection.
        list->setCurrentRow(1, QItemSelectionModel::Select);
        cars.resize(240, 320);
        QApplication::processEvents();
        ASSERT_TRUE(cars.grab().save(folder + "/cars-selected-240x320.png"));
    }
    CCategoriesDlg categories(*store);
    categories.show();
    QApplication::processEvents();
    ASSERT_TRUE(categories.grab().save(folder + "/categories.png"));
    categories.findChild<QListWidget*>()->setCurrentRow(0, QItemSelectionModel::Select);
    QApplication::processEvents();
    ASSERT_TRUE(categories.grab().save(folder + "/categories-selected.png"));
}

// Every chart type of a car with two years of entries, at zoom 1 and 3, and read-out boxes.
TEST_F(Screenshots, Charts) {
    EXPECT_TRUE(store->OpenCar("Family Estate"));
    const bool yes = true;
    EXPECT_TRUE(store->SetUnits(&yes, &yes, &yes));
    EXPECT_TRUE(store->SetCurrency("EUR"));
    uint32_t odometer = 452310;
    Add(D(2023, 1, 3), odometer, 42000, 7400);
    // The odd weeks from 1 to 103 give 52 refuels two weeks apart, the last on December 24, 2024.
    // The remainders vary distance, fuel and price in a fixed pattern, so every run draws the same
    // charts.
    for (int week = 1; week < 104; week += 2) {
        odometer += 5600 + uint32_t(week % 5) * 400;
        const uint32_t fuel = 38000 + uint32_t(week % 3) * 2500 + uint32_t(week % 7) * 300;
        const uint32_t price = 1690 + uint32_t(week % 9) * 12 + uint32_t(week / 10) * 5; // per mille
        // In week 1, 40800 of fuel at a price of 1702 gives 69441600 / 10000 = 6944, or 69.44 EUR
        // for 40.8 litres. The product stays near 82 million at most, well within 32 bits.
        Add(D(2023, 1, 3).AddDays(week * 7), odometer, fuel, fuel * price / 10000);
        // Holds for weeks 5, 31, 57 and 83. The extra entries lie two or three days and at most
        // 2200 after their refuel, less than the smallest step of 5600, so the odometer never runs
        // backwards.
        if (week % 13 == 5)
            Add(D(2023, 1, 5).AddDays(week * 7), odometer + 800, 0, 4500 + uint32_t(week) * 90,
                "Maintenance");
        if (week % 9 == 3)
            Add(D(2023, 1, 6).AddDays(week * 7), odometer + 1500, 0, 1350, "Tolls");
        if (week % 26 == 11)
            Add(D(2023, 1, 6).AddDays(week * 7), odometer + 2200, 0, 9900, "Tyres");
    }
    // A new dialog for each type, because the type is handed over through the options when it is
    // built.
    for (int type = 0; type < CChartData::kTypeCount; ++type) {
        options.chartviewtype = type;
        CChartsDlg dialog(*store, options);
        for (const int zoom : {1, 3}) {
            // Each Down key zooms in by one step. Zoom 1 needs no key, and zoom 3 needs two from
            // the 1 before it; the count holds only because the previous zoom is always 1.
            for (int z = 1; z < zoom; ++z)
                QTest::keyClick(&dialog, Qt::Key_Down);
            Shoot(dialog, QSize(480, 640), QString("chart-%1-zoom%2").arg(type).arg(zoom));
        }
        if (type == 1) {
            // Scrolled to the far right at zoom 3, and a read-out there.
            CChartCanvas* canvas = dialog.Canvas();
            // The maximum is read after the zoomed window has been shown, when the scroll range is
            // known.
            canvas->horizontalScrollBar()->setValue(canvas->horizontalScrollBar()->maximum());
            Shoot(dialog, QSize(480, 640), "chart-1-zoom3-right");
            QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(400, 200));
            Shoot(dialog, QSize(480, 640), "chart-1-readout-right");
            // Two Up keys take back the two Down keys, from zoom 3 to 1.
            QTest::keyClick(&dialog, Qt::Key_Up);
            QTest::keyClick(&dialog, Qt::Key_Up);
            // The scroll bar goes first; its room is given back to the chart, which redraws.
            QApplication::processEvents();
            QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(120, 300));
            Shoot(dialog, QSize(480, 640), "chart-1-readout");
            Shoot(dialog, QSize(240, 320), "chart-1-240x320");
        }
        if (type == 5) {
            CChartCanvas* canvas = dialog.Canvas();
            // The dialog is still at zoom 3 here, and the read-out stays for the picture in the
            // second size.
            QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(260, 200));
            Shoot(dialog, QSize(480, 640), "chart-5-readout");
            Shoot(dialog, QSize(800, 480), "chart-5-800x480");
        }
    }
}

// The questions and the report of an import of another program's export, as message boxes.
TEST_F(Screenshots, ImportOfOtherProgramsExports) {
    ASSERT_TRUE(store->OpenCar("Family Estate"));
    CMainDlg dialog(*store, options);
    QTemporaryDir files;
    const QString path = files.filePath("4711_fuelings.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Semicolons separate the fields, decimals use a comma and dates put the day first. The
    // odometer "4821x,00" in the last row is not a number, which gives the import a line it cannot
    // read.
    file.write("Date;Odometer;Trip;Quantity;Total price;Currency;Type;Note\n"
               "18.03.2024;48811,00;600,00;39,50;71,06;\"EUR\";1;\"\"\n"
               "04.03.2024;48211,00;612,40;41,37;72,35;\"EUR\";1;\"\"\n"
               "01.03.2024;4821x,00;612,40;41,37;72,35;\"EUR\";1;\"\"\n");
    // Closing writes out what is buffered, so that the import finds the whole file.
    file.close();
    CFileDialog::SetChooser([&](const CFileDialog::Request&) { return path; });
    int shot = 0;
    QTimer closer;
    // The import blocks inside its message boxes, but their event loops still run timers. Every 20
    // ms this looks for an open box, saves its picture and answers it, which lets the import go
    // on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->grab().save(folder + QStringLiteral("/import-box-%1.png").arg(++shot));
            // button() returns null when the box has no Yes, and OK is pressed instead. Questions
            // are thus agreed to and reports closed.
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        }
    });
    // Has to run before the command, which would otherwise wait at the first box for good.
    closer.start(20);
    dialog.show();
    TriggerCommand(&dialog, CMainDlg::kImport);
    CFileDialog::SetChooser({});
    // Each box is counted once, since the click closes it. A different number means that the
    // import asked or reported something more or less.
    EXPECT_EQ(shot, 4);
    Shoot(dialog, QSize(480, 640), "import-main-480x640");
}
