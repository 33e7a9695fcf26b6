// The main window on a full disk, as a user meets it: "New", values typed, OK. The user is told
// why nothing was saved, nothing of the entry is in memory or in the file, the typed values stay
// in the input dialog, and once there is room again the same OK stores the entry.
#include "UiTestSupport.h"

#include "ModalDriver.h"
#include "common/FaultyDisk.h"
#include "common/ScopedDiskFull.h"
#include "common/StoreSnapshot.h"
#include "core/Options.h"
#include "ui/DigitButton.h"
#include "ui/DropDownLabel.h"
#include "ui/InputDlg.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QTest>
#include <functional>
#include <memory>

namespace {

struct FullDisk {
    const char* name;
    const char* reason; // what the message says of it
    // The disk is full for as long as the answer lives.
    std::function<std::shared_ptr<void>()> fill;
};

const FullDisk kDisks[] = {
    {"the store's disk is full", "disk is full",
     [] {
         auto disk = std::make_shared<FaultyDisk>();
         disk->FailWritesFrom(1, FaultyDisk::Fault::Full);
         return std::shared_ptr<void>(disk);
     }},
    // Every file of the process, the settings file too; the system answers "file too large",
    // which SQLite reports as an I/O error.
    {"no file may grow", "disk I/O error",
     [] {
         auto full = std::make_shared<ScopedDiskFull>();
         EXPECT_TRUE(full->IsActive());
         return std::shared_ptr<void>(full);
     }},
};

// What a second look at the file finds, apart from the running program's store.
StoreSnapshot FileSnapshot(const QString& file, const QString& car) {
    CRecordStore records(file, CRecordStore::Mode::ReadOnly);
    CCarStore store(records);
    EXPECT_TRUE(store.OpenExistingCar(car)) << store.LastError().toStdString();
    return TakeSnapshot(store);
}

void TypeEntry(CInputDlg& input) {
    ControlOf<QComboBox>(&input, CInputDlg::kCategory)->setEditText("Tolls");
    ControlOf<CDigitButton>(&input, CInputDlg::kFirstCostDigit)->setFocus();
    for (const char c : QByteArrayLiteral("00000450"))
        QTest::keyClick(QApplication::focusWidget(), c);
}

void ClickOk(CInputDlg& input) {
    QTest::mouseClick(ControlOf<QPushButton>(&input, CPlainDialog::kOk), Qt::LeftButton);
}

} // namespace

TEST(FullDiskInput, ANewEntryIsRefusedWithAReasonAndStoredOnceThereIsRoom) {
    SetTodayOverride(D(2024, 6, 15));
    for (const FullDisk& disk : kDisks) {
        SCOPED_TRACE(disk.name);
        TempStore data;
        ASSERT_TRUE(data.store->OpenCar(QString()));
        for (int i = 0; i < 3; ++i) {
            CLogEntry e = MakeEntry(D(2024, 5, 1 + 7 * i), 100000 + 5000 * i, 40000, 6000);
            ASSERT_TRUE(data.store->SaveEntry(e));
        }
        const QString car = data.store->CurrentCarName();
        COptions options;
        options.inputcat = "Fuel";

        CMainDlg window(*data.store, options);
        window.SetDueReminderShower([](int) { return 2; });
        window.show();
        // The checks at start look at every car and so write the placeholders of the categories
        // no entry uses: memory and file agree from here on.
        QApplication::processEvents();
        const StoreSnapshot before = TakeSnapshot(*data.store);
        ASSERT_EQ(FileSnapshot(data.dir.StoreFile(), car), before);
        MessageBoxCloser closer;
        bool keptOpen = false;
        QString inputCategory;
        StoreSnapshot memoryAfterFailure;
        StoreSnapshot fileAfterFailure;
        ModalDriver<CInputDlg> driver([&](CInputDlg& input) {
            QApplication::setActiveWindow(&input);
            TypeEntry(input);
            {
                const auto full = disk.fill();
                ClickOk(input);
            }
            keptOpen = input.isVisible();
            inputCategory = options.inputcat;
            memoryAfterFailure = TakeSnapshot(*data.store);
            fileAfterFailure = FileSnapshot(data.dir.StoreFile(), car);
            // The same values, now that there is room.
            ClickOk(input);
            if (input.isVisible())
                input.reject();
        });
        ASSERT_TRUE(TriggerCommand(&window, CMainDlg::kNew));
        ASSERT_EQ(driver.runs, 1);

        ASSERT_EQ(closer.texts.size(), 1) << closer.texts.join(" / ").toStdString();
        EXPECT_TRUE(closer.texts[0].startsWith("The entry could not be saved; nothing was changed."))
            << closer.texts[0].toStdString();
        EXPECT_TRUE(closer.texts[0].contains(disk.reason)) << closer.texts[0].toStdString();
        EXPECT_EQ(closer.icons[0], QMessageBox::Critical);
        EXPECT_TRUE(keptOpen) << "the typed values stay for another try";
        EXPECT_EQ(inputCategory, "Fuel");
        EXPECT_EQ(memoryAfterFailure, before);
        EXPECT_EQ(fileAfterFailure, before);

        // Stored by the second OK, once, and shown.
        EXPECT_EQ(data.store->EntryCount(), 4u);
        CLogEntry last;
        ASSERT_TRUE(data.store->LastEntryUpTo(D(2024, 6, 15), last));
        EXPECT_EQ(last.Category(), "Tolls");
        EXPECT_EQ(last.Cost(), 450u);
        EXPECT_EQ(options.inputcat, "Tolls");
        EXPECT_TRUE(MenuTexts(ControlOf<CDropDownLabel>(&window, CMainDlg::kCategoryLabel)->Menu())
                        .contains("Tolls"));
        const StoreSnapshot after = TakeSnapshot(*data.store);
        EXPECT_EQ(WithoutPlaceholders(after).entries.size(), before.entries.size() + 1);
        EXPECT_EQ(FileSnapshot(data.dir.StoreFile(), car), after);
    }
    SetTodayOverride(CDate::Invalid());
}

TEST(FullDiskInput, AnEntryWhoseFileIsLostIsNotToldAsUnchanged) {
    // The disk fills and then goes away: the store cannot reopen its file to learn whether the
    // commit landed, and the user must not read "nothing was changed".
    SetTodayOverride(D(2024, 6, 15));
    FaultyDisk disk;
    bool reached = false;
    for (int step = 1; step <= 40 && !reached; ++step) {
        TempStore data;
        ASSERT_TRUE(data.store->OpenCar(QString()));
        CLogEntry e = MakeEntry(D(2024, 5, 1), 100000, 40000, 6000);
        ASSERT_TRUE(data.store->SaveEntry(e));
        COptions options;
        CInputDlg input(*data.store, options);
        input.show();
        QApplication::setActiveWindow(&input);
        TypeEntry(input);
        MessageBoxCloser closer;
        disk.FailWritesFrom(step, FaultyDisk::Fault::Full);
        disk.RefuseOpens(true);
        ClickOk(input);
        disk.Disarm();
        if (data.store->RecordStore().IsOpen())
            continue; // this write failed as on any full disk
        reached = true;
        ASSERT_EQ(closer.texts.size(), 1) << closer.texts.join(" / ").toStdString();
        EXPECT_TRUE(closer.texts[0].startsWith("The entry could not be saved, and the data file can no longer be "
                                               "opened; the next start shows whether the entry was stored."))
            << closer.texts[0].toStdString();
        EXPECT_TRUE(closer.texts[0].contains("whether the change was stored")) << closer.texts[0].toStdString();
        EXPECT_TRUE(input.isVisible()) << "the typed values stay";
    }
    EXPECT_TRUE(reached) << "no write of the save led to a lost file";
    SetTodayOverride(CDate::Invalid());
}
