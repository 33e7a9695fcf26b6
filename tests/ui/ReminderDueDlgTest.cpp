// CReminderDueDlg driven by control numbers, on its own and from the car store's due check:
// today's date and odometer fixed at opening, "Confirm" moving a reminder on or removing it,
// "Remind Again", "All Reminders", and the main window showing it at start. Results are
// read back from the car store.
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "core/Options.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/InputDlg.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Today is fixed at 12/22/2024 and the car counts in kilometres, so the due texts and the dates
// Confirm computes are known. The options are shared by the dialogs a test opens, and a test can
// read back what they left there.
class ReminderDueDlgTest : public StoreFixture {
protected:
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        SetTodayOverride(D(2024, 12, 22));
        EXPECT_TRUE(store->OpenCar("Golf"));
        const bool km = true;
        EXPECT_TRUE(store->SetUnits(&km, nullptr, nullptr));
    }
    // Odometer values are in tenths: 1300000 is 130,000 km. The store takes ownership, and the
    // returned pointer is only for use while the reminder is in the store. After ReopenCar the
    // tests look reminders up again.
    CReminder* AddReminder(const QString& title, int32_t type, CDate due, uint32_t odometer = 0,
                           int32_t repeatDays = 0, uint32_t repeatMileage = 0) {
        auto item = std::make_unique<CReminder>();
        item->SetTitle(title);
        item->SetType(type);
        item->SetDueDate(due);
        item->SetDueOdometer(odometer);
        item->SetRepeatDays(repeatDays);
        item->SetRepeatMileage(repeatMileage);
        CReminder* raw = item.get();
        EXPECT_TRUE(store->AddReminder(std::move(item)));
        return raw;
    }
    // The store's due check with the dialog, each showing answered by the next tap.
    QStringList RunCheck(std::vector<int> taps) {
        QStringList shown;
        size_t next = 0;
        store->CheckDueReminders([&](int position) {
            CReminderDueDlg due(*store->ReminderAt(position), *store, options);
            shown
                << due.findChild<QPlainTextEdit*>(QString::number(CReminderDueDlg::kDueText))->toPlainText();
            // The text is already noted here, so a showing beyond the given taps still turns up in
            // the result, while no dialog is left waiting for a click.
            if (next >= taps.size())
                return 2;
            // The timer can fire only once exec runs its event loop, so the click reaches a
            // running dialog. With the dialog as its context it is dropped if the dialog goes
            // first.
            QTimer::singleShot(0, &due,
                               [&due, tap = taps[next++]] { ControlOf<QPushButton>(&due, tap)->click(); });
            return due.exec();
        });
        return shown;
    }
    // Closing and opening the car makes the following checks read what was really stored and not
    // what was left in memory.
    void ReopenCar() {
        EXPECT_TRUE(store->CloseCar());
        EXPECT_TRUE(store->OpenCar("Golf"));
    }
};

} // namespace

TEST_F(ReminderDueDlgTest, ShowsCarTodayAndTheDueText) {
    Add(D(2024, 12, 20), 1310034); // 131,003.4 km
    Add(D(2024, 12, 28), 1320000); // after today: not the current odometer
    CReminder* reminder = AddReminder("Oil change", CReminder::kByDateOrMileage, D(2024, 12, 1), 1300000);
    CReminderDueDlg due(*reminder, *store, options);
    EXPECT_EQ(due.windowTitle(), "Reminder Due");
    EXPECT_EQ(due.parentWidget(), nullptr);
    EXPECT_EQ(ControlOf<QLabel>(&due, CReminderDueDlg::kCarName)->text(), "Golf");
    // The odometer is cut to whole kilometres: 1310034 is 131,003.4 and shows as 131,003.
    EXPECT_EQ(ControlOf<QLabel>(&due, CReminderDueDlg::kTodayText)->text(), "12/22/2024    131,003 km");
    auto* text = ControlOf<QPlainTextEdit>(&due, CReminderDueDlg::kDueText);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), "12/1/2024\n130,000\nOil change");
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(ControlOf<QPushButton>(&due, CReminderDueDlg::kConfirm)->text(), "Confirm");
    EXPECT_TRUE(ControlOf<QPushButton>(&due, CReminderDueDlg::kConfirm)->isDefault());
    EXPECT_EQ(ControlOf<QPushButton>(&due, CReminderDueDlg::kRemindAgain)->text(), "Remind Again");
    EXPECT_EQ(ControlOf<QPushButton>(&due, CReminderDueDlg::kLogEntry)->text(), "Log Entry...");

    auto* all = ControlOf<QLabel>(&due, CReminderDueDlg::kAllReminders);
    EXPECT_EQ(all->text(), "All Reminders");
    EXPECT_TRUE(all->font().underline());
    EXPECT_EQ(all->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(ReminderDueDlgTest, WithoutEntriesTheOdometerIsZero) {
    CReminder* reminder = AddReminder("Tyres", CReminder::kByDate, D(2024, 12, 1));
    CReminderDueDlg due(*reminder, *store, options);
    EXPECT_EQ(due.Odometer(), 0u);
    EXPECT_EQ(ControlOf<QLabel>(&due, CReminderDueDlg::kTodayText)->text(), "12/22/2024    0 km");
}

TEST_F(ReminderDueDlgTest, ConfirmRemovesAReminderThatDoesNotRepeat) {
    Add(D(2024, 12, 1), 450000);
    AddReminder("Service", CReminder::kByMileage, D(2024, 1, 1), 450000);
    AddReminder("Later", CReminder::kByDate, D(2025, 6, 1));
    // An odometer equal to the due value already counts as due. A reminder by mileage shows no
    // date line, although it has a date, and "Later" is not reported at all.
    EXPECT_EQ(RunCheck({CReminderDueDlg::kConfirm}), QStringList{"45,000\nService"});
    ReopenCar();
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->Title(), "Later");
}

TEST_F(ReminderDueDlgTest, ConfirmMovesARepeatingReminderOnFromTheValuesShown) {
    Add(D(2024, 12, 1), 450000);
    CReminder* reminder =
        AddReminder("Service", CReminder::kByDateOrMileage, D(2024, 12, 1), 999999, 365, 150000);
    CReminderDueDlg due(*reminder, *store, options);
    // An entry logged while the dialog is open does not change what Confirm uses.
    Add(D(2024, 12, 22), 460000);
    ControlOf<QPushButton>(&due, CReminderDueDlg::kConfirm)->click();
    EXPECT_EQ(due.result(), 1);
    ReopenCar();
    ASSERT_EQ(store->ReminderCount(), 1);
    // Both values start from what the dialog read when it was made, not from the old due values:
    // 12/22/2024 plus 365 days, and 450000 + 150000 = 600000. Using the later entry would give
    // 610000, and the old due odometer 1149999.
    EXPECT_EQ(store->ReminderAt(0)->DueDate(), D(2025, 12, 22));
    EXPECT_EQ(store->ReminderAt(0)->DueOdometer(), 600000u);
}

TEST_F(ReminderDueDlgTest, ARepeatOfZeroDaysIsDueAgainAtOnce) {
    // By date, repeating only through a mileage from an earlier setting.
    AddReminder("Wash", CReminder::kByDate, D(2024, 12, 1), 0, 0, 10000);
    // Confirm moves it to today, so the check shows it again; Remind Again ends that.
    const QStringList shown = RunCheck({CReminderDueDlg::kConfirm, CReminderDueDlg::kRemindAgain});
    EXPECT_EQ(shown, (QStringList{"12/1/2024\nWash", "12/22/2024\nWash"}));
    ReopenCar();
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->DueDate(), D(2024, 12, 22));
}

TEST_F(ReminderDueDlgTest, RemindAgainChangesNothing) {
    AddReminder("Tyres", CReminder::kByDate, D(2024, 12, 1));
    // The reminder is still due after the tap, yet the check shows it just once.
    EXPECT_EQ(RunCheck({CReminderDueDlg::kRemindAgain}).size(), 1);
    ReopenCar();
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->DueDate(), D(2024, 12, 1));
}

TEST_F(ReminderDueDlgTest, AllRemindersClosesTheDialogOnlyWhenTheShownOneWasRemoved) {
    // This pointer is used in both passes, so the pass that removes its reminder has to be the
    // last.
    CReminder* shown = AddReminder("Tyres", CReminder::kByDate, D(2024, 12, 1));
    AddReminder("Service", CReminder::kByDate, D(2025, 3, 1));
    struct Case {
        int row; // removed in the list
        bool closes;
    };
    // Row 1 first: removing another reminder leaves the due dialog open.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        CReminderDueDlg due(*shown, *store, options);
        due.show();
        ModalDriver<CRemindersDlg> list([&](CRemindersDlg& reminders) {
            auto* rows = ControlOf<QListWidget>(&reminders, CRemindersDlg::kList);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->visualItemRect(rows->item(c.row)).center());
            // The question opens within the click on "Remove", so its driver is made first, inside
            // the callback that already handles the list.
            ModalDriver<QMessageBox> box([](QMessageBox& b) { b.button(QMessageBox::Ok)->click(); });
            ControlOf<QPushButton>(&reminders, CItemListDlg::kRemove)->click();
            reminders.close();
        });
        QTest::mouseClick(ControlOf(&due, CReminderDueDlg::kAllReminders), Qt::LeftButton);
        ASSERT_EQ(list.runs, 1);
        EXPECT_EQ(due.isVisible(), !c.closes) << c.row;
        if (c.closes) {
            // The dialog closes with the same result as after Confirm.
            EXPECT_EQ(due.result(), 1);
        }
    }
    EXPECT_EQ(store->ReminderCount(), 0);
}

TEST_F(ReminderDueDlgTest, LogEntryOpensTheInputDialogPresetAndStaysOpen) {
    struct Case {
        const char* what;
        int button; // of the input dialog
        bool stored;
    };
    const Case cases[] = {
        {"OK", CInputDlg::kOk, true},
        {"Cancel", CInputDlg::kCancel, false},
    };
    // This older entry gives LastEntryUpTo something to find after Cancel. Its date is not
    // today's, which is how the test tells that nothing was stored.
    Add(D(2024, 12, 1), 450000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReminder* reminder = AddReminder("Oil change", CReminder::kByDate, D(2024, 12, 20));
        reminder->SetCategory("Service");
        ASSERT_TRUE(store->SaveHeader());
        // Set anew in each pass, so finding "Service" in the dialog shows that the reminder's
        // category goes before the remembered one. After OK the remembered one has changed as
        // well.
        options.inputcat = "Fuel";
        CReminderDueDlg due(*reminder, *store, options);
        due.show();
        QString note;
        QString category;
        ModalDriver<CInputDlg> input([&](CInputDlg& shown) {
            EXPECT_EQ(shown.parentWidget(), &due);
            note = ControlOf<QPlainTextEdit>(&shown, CInputDlg::kNote)->toPlainText();
            category = ControlOf<QComboBox>(&shown, CInputDlg::kCategory)->currentText();
            ControlOf<QPushButton>(&shown, c.button)->click();
        });
        ControlOf<QPushButton>(&due, CReminderDueDlg::kLogEntry)->click();

        ASSERT_EQ(input.runs, 1);
        EXPECT_EQ(note, "Oil change");
        EXPECT_EQ(category, "Service");
        EXPECT_TRUE(due.isVisible()) << "the reminder is still to be dealt with";
        CLogEntry last;
        ASSERT_TRUE(store->LastEntryUpTo(D(2024, 12, 22), last));
        EXPECT_EQ(last.Date() == D(2024, 12, 22), c.stored);
        if (c.stored) {
            EXPECT_EQ(last.Note(), "Oil change");
            EXPECT_EQ(last.Category(), "Service");
            EXPECT_EQ(options.inputcat, "Service");
            // Without this, the Cancel pass would find today's entry from the OK pass and take it
            // for its own.
            ASSERT_TRUE(store->DeleteEntry(last.RecordId()));
        }
        // Then Confirm ends it as ever: this reminder does not repeat, so it goes.
        ControlOf<QPushButton>(&due, CReminderDueDlg::kConfirm)->click();
        EXPECT_EQ(due.result(), 1);
        EXPECT_EQ(store->ReminderCount(), 0);
    }
}

TEST_F(ReminderDueDlgTest, MainWindowShowsItAtStartForEveryCar) {
    AddReminder("Tyres", CReminder::kByDate, D(2024, 12, 1));
    EXPECT_TRUE(store->AddCar("Van"));
    EXPECT_TRUE(store->OpenCar("Van"));
    AddReminder("Van service", CReminder::kByDate, D(2024, 11, 1));
    EXPECT_TRUE(store->OpenCar("Golf"));
    QStringList cars;
    ModalDriver<CReminderDueDlg> driver([&](CReminderDueDlg& due) {
        cars << ControlOf<QLabel>(&due, CReminderDueDlg::kCarName)->text();
        ControlOf<QPushButton>(&due, CReminderDueDlg::kRemindAgain)->click();
    });
    CMainDlg main(*store, options);
    main.show();
    // The dialogs come up while events are processed, so the test waits in steps of 10 ms, at most
    // 50 of them, and stops as soon as both cars had theirs.
    for (int i = 0; i < 50 && driver.runs < 2; ++i)
        QTest::qWait(10);
    EXPECT_EQ(driver.runs, 2);
    // The test does not fix which car comes first, so the names are sorted before comparing.
    cars.sort();
    EXPECT_EQ(cars, (QStringList{"Golf", "Van"}));
    // The check also covers the car that is not open, and afterwards the one open before must be
    // current again.
    EXPECT_EQ(store->CurrentCarName(), "Golf");
}
