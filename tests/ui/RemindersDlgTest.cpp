// CRemindersDlg and CReminderDlg driven by control numbers: the unsorted list, an edited row
// going last, the type list with its enable states, the six digit buttons and their keys,
// "Repeat every", and the due odometer taken from the last entry. Results are read back
// from the car store.
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "common/ScopedLocale.h"
#include "items/dialogs/DatePicker.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/DigitButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Each test builds a list or edit dialog on the fixture's store, finds its controls by number,
// acts on them and then compares the rows, the digits or the reminder itself. SetUp fixes the day
// and opens one car, so all tests start from the same state. Where one dialog opens another, a
// ModalDriver has to exist before the click or command, because that call returns only after the
// inner dialog has closed. Closing and reopening the car separates what was stored from what an
// open dialog merely shows.
class RemindersDlgTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Pinned after the base SetUp, so that results which depend on the current day are the
        // same whenever the tests run.
        SetTodayOverride(D(2024, 5, 10));
        EXPECT_TRUE(store->OpenCar("Golf"));
    }
    // The odometer is in tenths of the distance unit, so 1500000 stands for 150,000. The returned
    // pointer refers to the object the store now owns, and is usable only while the store keeps
    // that reminder.
    CReminder* AddReminder(const QString& title, int32_t type, CDate due, uint32_t odometer = 0) {
        auto item = std::make_unique<CReminder>();
        item->SetTitle(title);
        item->SetType(type);
        item->SetDueDate(due);
        item->SetDueOdometer(odometer);
        // Taken before the move, since the unique_ptr is empty afterwards.
        CReminder* raw = item.get();
        EXPECT_TRUE(store->AddReminder(std::move(item)));
        return raw;
    }
    static QStringList Rows(const CRemindersDlg& d) {
        QStringList rows;
        const auto* list = ControlOf<QListWidget>(&d, CRemindersDlg::kList);
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    // The click goes to the viewport because item rectangles are in viewport coordinates. The
    // dialog must have been shown first, so that the list is laid out and the row has a real
    // position.
    static void Tap(const CRemindersDlg& d, int row) {
        auto* list = ControlOf<QListWidget>(&d, CRemindersDlg::kList);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Relies on the digit buttons having consecutive numbers, with the highest digit first.
    // Leading zeros stay in the result, so 45,678 reads as "045678".
    static QString Digits(const CReminderDlg& d) {
        QString digits;
        for (int i = 0; i < CReminderDlg::kDigits; ++i)
            digits += ControlOf<CDigitButton>(&d, CReminderDlg::kFirstDigit + i)->text();
        return digits;
    }
    // Button 1 accepts the dialog; the tests press button 2 to cancel.
    static void ClickOk(QDialog& d) { ControlOf<QPushButton>(&d, 1)->click(); }
};

} // namespace

TEST_F(RemindersDlgTest, RowsKeepTheCarsOrder) {
    {
        CRemindersDlg empty(nullptr, *store);
        // A child of a window that is not shown reports itself as invisible, so the visibility
        // checks below need this call.
        empty.show();
        EXPECT_EQ(empty.windowTitle(), "Reminders");
        EXPECT_TRUE(ControlOf(&empty, CItemListDlg::kAdd)->isVisible());
        EXPECT_FALSE(ControlOf(&empty, CItemListDlg::kEdit)->isVisible());
        EXPECT_FALSE(ControlOf(&empty, CItemListDlg::kRemove)->isEnabled());
    }
    AddReminder("Tyres", CReminder::kByDate, D(2024, 10, 1));
    // Its date is the earliest of the three, yet the row stays second, which shows that nothing
    // sorts by date. The date does not appear in the row text either, as this type is due by
    // mileage alone.
    AddReminder("Service", CReminder::kByMileage, D(2024, 1, 1), 1500000);
    // 1600004 tenths are 160,000.4; the row drops the fraction and shows 160,000 after the date.
    AddReminder("Inspection", CReminder::kByDateOrMileage, D(2025, 3, 1), 1600004);
    CRemindersDlg dialog(nullptr, *store);
    EXPECT_EQ(Rows(dialog),
              (QStringList{"10/1/2024 Tyres", "150,000 Service", "3/1/2025/160,000 Inspection"}));
    dialog.show();
    Tap(dialog, 2);
    EXPECT_EQ(ControlOf<QLineEdit>(&dialog, CRemindersDlg::kField)->text(), "3/1/2025/160,000 Inspection");
    // A second tap on the selected row clears the selection, which SelectedRow() reports as -1.
    Tap(dialog, 2);
    EXPECT_EQ(dialog.SelectedRow(), -1);
}

TEST_F(RemindersDlgTest, EditingMovesTheRowToTheEndUntilTheListIsOpenedAgain) {
    AddReminder("Tyres", CReminder::kByDate, D(2024, 10, 1));
    AddReminder("Service", CReminder::kByDate, D(2024, 11, 1));
    AddReminder("Inspection", CReminder::kByDate, D(2024, 12, 1));
    {
        CRemindersDlg dialog(nullptr, *store);
        dialog.show();
        Tap(dialog, 0);
        ModalDriver<CReminderDlg> driver([](CReminderDlg& edit) {
            ControlOf<QLineEdit>(&edit, CReminderDlg::kTitle)->setText("Winter tyres");
            ClickOk(edit);
        });
        ControlOf<QPushButton>(&dialog, CItemListDlg::kEdit)->click();
        ASSERT_EQ(driver.runs, 1);
        // The edited reminder leaves row 0 and is appended, and the selection follows it to row 2.
        // Edit therefore stays visible.
        EXPECT_EQ(Rows(dialog),
                  (QStringList{"11/1/2024 Service", "12/1/2024 Inspection", "10/1/2024 Winter tyres"}));
        EXPECT_EQ(dialog.SelectedRow(), 2);
        EXPECT_TRUE(ControlOf(&dialog, CItemListDlg::kEdit)->isVisible());
    }
    // Reopening the car reads the reminders from storage. The new title is there, but the old
    // order is back, so the move to the end belongs to the open list only.
    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    CRemindersDlg again(nullptr, *store);
    EXPECT_EQ(Rows(again),
              (QStringList{"10/1/2024 Winter tyres", "11/1/2024 Service", "12/1/2024 Inspection"}));
}

TEST_F(RemindersDlgTest, ANewReminderTakesTheOdometerOfTheLastEntry) {
    Add(D(2024, 5, 1), 456789); // 45,678.9 km
    CRemindersDlg dialog(nullptr, *store);
    ModalDriver<CReminderDlg> driver([](CReminderDlg& edit) {
        // 456789 tenths are cut to 45,678 whole units and padded to six digits.
        EXPECT_EQ(Digits(edit), "045678");
        EXPECT_EQ(ControlOf<QComboBox>(&edit, CReminderDlg::kType)->currentText(), "By Date");
        ControlOf<QLineEdit>(&edit, CReminderDlg::kTitle)->setText("Oil");
        ControlOf<QComboBox>(&edit, CReminderDlg::kType)->setCurrentIndex(1);
        ClickOk(edit);
    });
    // Sent as a command because this dialog is never shown.
    dialog.OnCommand(CItemListDlg::kAdd);
    ASSERT_EQ(driver.runs, 1);
    EXPECT_EQ(Rows(dialog), QStringList{"45,678 Oil"});

    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->Type(), CReminder::kByMileage);
    // The digits are stored times ten: 45678 becomes 456780, and the 9 tenths of the entry are
    // gone.
    EXPECT_EQ(store->ReminderAt(0)->DueOdometer(), 456780u);
    EXPECT_EQ(store->ReminderAt(0)->Title(), "Oil");
}

TEST_F(RemindersDlgTest, TheDueOdometerComesFromTheLastEntryUpToTheDueDate) {
    Add(D(2024, 3, 1), 100000);
    Add(D(2024, 6, 1), 200000);
    struct Case {
        CDate due;
        uint32_t odometer;
        QString digits;
    };
    // An odometer of 0 asks the dialog to fill in a value, while any other value is left alone. In
    // the last row 98765432 tenths are 9,876,543 whole units, of which 876543 fits the buttons.
    const Case cases[] = {
        {D(2024, 4, 1), 0, "010000"},       // from the entry before the due date
        {D(2024, 1, 1), 0, "000000"},       // no entry up to then
        {D(2024, 7, 1), 1234567, "123456"}, // kept; whole units, truncated
        {D(2024, 7, 1), 98765432, "876543"} // only the lowest six digits show
    };
    for (const Case& c : cases) {
        CReminder reminder;
        reminder.SetDueDate(c.due);
        reminder.SetDueOdometer(c.odometer);
        CReminderDlg edit(nullptr, *store, reminder);
        EXPECT_EQ(Digits(edit), c.digits) << c.due.DateKey();
        // Filled on the reminder itself at once, even if the dialog is cancelled.
        if (c.odometer == 0) {
            // Of the two rows with 0, the one due on January 1 precedes both entries and stays 0.
            // The one due on April 1 takes 100000 from March 1, not 200000 from June 1.
            EXPECT_EQ(reminder.DueOdometer(), c.due < D(2024, 3, 1) ? 0u : 100000u);
        }
        ControlOf<QPushButton>(&edit, 2)->click();
    }
}

TEST_F(RemindersDlgTest, TypeListAndEnableStates) {
    struct Case {
        int index;
        bool repeat;
        bool date, digits, days, mileage;
    };
    // The date is enabled for indexes 0 and 2, the digits for 1 and 2. Each repeat field needs its
    // matching part and the check box, so days equals date and repeat, and mileage equals digits
    // and repeat.
    const Case cases[] = {
        {0, false, true, false, false, false}, {0, true, true, false, true, false},
        {1, false, false, true, false, false}, {1, true, false, true, false, true},
        {2, false, true, true, false, false},  {2, true, true, true, true, true},
    };
    CReminder reminder;
    // One dialog serves all the rows, so each row also checks the change from the state before it.
    CReminderDlg edit(nullptr, *store, reminder);
    for (const Case& c : cases) {
        ControlOf<QComboBox>(&edit, CReminderDlg::kType)->setCurrentIndex(c.index);
        auto* repeat = ControlOf<QCheckBox>(&edit, CReminderDlg::kRepeat);
        // A click toggles the box, so it is made only when the state differs.
        if (repeat->isChecked() != c.repeat)
            repeat->click();
        const auto enabled = [&](int number) { return ControlOf(&edit, number)->isEnabled(); };
        EXPECT_EQ(enabled(CReminderDlg::kDueDate), c.date) << c.index << c.repeat;
        for (int i = 0; i < CReminderDlg::kDigits; ++i)
            EXPECT_EQ(enabled(CReminderDlg::kFirstDigit + i), c.digits) << c.index << c.repeat;
        EXPECT_EQ(enabled(CReminderDlg::kRepeatDays), c.days) << c.index << c.repeat;
        EXPECT_EQ(enabled(CReminderDlg::kRepeatDaysSpin), c.days) << c.index << c.repeat;
        EXPECT_EQ(enabled(CReminderDlg::kRepeatMileage), c.mileage) << c.index << c.repeat;
        EXPECT_EQ(enabled(CReminderDlg::kRepeatMileageSpin), c.mileage) << c.index << c.repeat;
    }
    // Type 0 shows index 1, type 2 index 2, anything else index 0.
    EXPECT_EQ(CReminderDlg::TypeIndex(CReminder::kByMileage), 1);
    EXPECT_EQ(CReminderDlg::TypeIndex(CReminder::kByDate), 0);
    EXPECT_EQ(CReminderDlg::TypeIndex(CReminder::kByDateOrMileage), 2);
    EXPECT_EQ(CReminderDlg::TypeIndex(7), 0);
}

TEST_F(RemindersDlgTest, DigitButtonsTakeTapsAndKeys) {
    CReminder reminder;
    reminder.SetType(CReminder::kByMileage);
    // 90 tenths are 9 whole units, which puts a 9 on the last button, ready to wrap.
    reminder.SetDueOdometer(90);
    CReminderDlg edit(nullptr, *store, reminder);
    edit.show();
    QApplication::processEvents();
    ASSERT_EQ(Digits(edit), "000009");
    const auto digit = [&](int i) { return ControlOf<CDigitButton>(&edit, CReminderDlg::kFirstDigit + i); };
    digit(5)->click(); // 9 wraps to 0
    EXPECT_EQ(Digits(edit), "000000");
    EXPECT_TRUE(digit(5)->hasFocus());
    // Qt can make a focused push button the default one of its dialog, and Enter would then press
    // the digit instead of storing.
    EXPECT_FALSE(digit(5)->isDefault()) << "Enter belongs to OK";
    // Keys type the whole number, right-aligned; a separator has no place in whole units.
    for (const char* keys : {"12", "30", "5"})
        QTest::keyClicks(QApplication::focusWidget(), keys);
    EXPECT_EQ(Digits(edit), "012305");
    // Backspace shifts the number right, from 012305 to 001230. The 0 typed next shifts it left
    // again to 012300, and the full stop is ignored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "0.");
    EXPECT_EQ(Digits(edit), "012300");
    EXPECT_TRUE(digit(5)->hasFocus()) << "the focus stays where it was";
    // Up and Down step the focused digit; Enter stores.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Digits(edit), "012301");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    // 12301 whole units are stored as 123010 tenths.
    EXPECT_EQ(reminder.DueOdometer(), 123010u);
}

TEST_F(RemindersDlgTest, RepeatEveryTakesBothFieldsOrNone) {
    struct Case {
        int index;
        bool repeat;
        QString days, mileage;
        int32_t storedDays;
        uint32_t storedMileage;
    };
    // The mileage is typed in whole units and stored in tenths, so "15000" gives 150000. With the
    // box unchecked both values become 0, whatever the fields hold.
    const Case cases[] = {
        // Both fields count when checked, the disabled one too.
        {0, true, "30", "15000", 30, 150000},
        {1, true, "30", "15000", 30, 150000},
        {2, false, "30", "15000", 0, 0},
        // An emptied field gives 0.
        {0, true, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        CReminder reminder;
        // A repeat value other than 0 opens the dialog with the box checked. It also makes the
        // rows that expect 0 meaningful, since the 5 has to be overwritten.
        reminder.SetRepeatDays(5);
        CReminderDlg edit(nullptr, *store, reminder);
        EXPECT_TRUE(ControlOf<QCheckBox>(&edit, CReminderDlg::kRepeat)->isChecked());
        EXPECT_EQ(ControlOf<QLineEdit>(&edit, CReminderDlg::kRepeatDays)->text(), "5");
        ControlOf<QComboBox>(&edit, CReminderDlg::kType)->setCurrentIndex(c.index);
        ControlOf<QCheckBox>(&edit, CReminderDlg::kRepeat)->setChecked(c.repeat);
        ControlOf<QLineEdit>(&edit, CReminderDlg::kRepeatDays)->setText(c.days);
        ControlOf<QLineEdit>(&edit, CReminderDlg::kRepeatMileage)->setText(c.mileage);
        ClickOk(edit);
        EXPECT_EQ(reminder.RepeatDays(), c.storedDays) << c.index << c.repeat;
        EXPECT_EQ(reminder.RepeatMileage(), c.storedMileage) << c.index << c.repeat;
    }
}

TEST_F(RemindersDlgTest, UnitsAndThousandsSeparator) {
    CReminder reminder;
    {
        CReminderDlg edit(nullptr, *store, reminder);
        EXPECT_EQ(ControlOf<QLabel>(&edit, CReminderDlg::kThousands)->text(), ",");
        EXPECT_EQ(ControlOf<QLabel>(&edit, CReminderDlg::kOdometerUnit)->text(), store->DistanceUnitText());
        EXPECT_EQ(ControlOf<QLabel>(&edit, CReminderDlg::kMileageUnit)->text(), store->DistanceUnitText());
    }
    // Set before the second dialog is built, so that its label is made under the German locale,
    // which groups thousands with a dot.
    ScopedLocale german("de_DE");
    CReminderDlg edit(nullptr, *store, reminder);
    EXPECT_EQ(ControlOf<QLabel>(&edit, CReminderDlg::kThousands)->text(), ".");
}

TEST_F(RemindersDlgTest, CancelLeavesTheReminder) {
    CReminder* reminder = AddReminder("Tyres", CReminder::kByDate, D(2024, 10, 1));
    // The dialog gets the store's own reminder by reference, so a change written before OK would
    // show up below. The due odometer is not compared, because opening the dialog may already fill
    // it in.
    CReminderDlg edit(nullptr, *store, *reminder);
    ControlOf<QLineEdit>(&edit, CReminderDlg::kTitle)->setText("Other");
    ControlOf<QComboBox>(&edit, CReminderDlg::kType)->setCurrentIndex(2);
    ControlOf<CDatePicker>(&edit, CReminderDlg::kDueDate)->SetDate(D(2025, 1, 1));
    ControlOf<QPushButton>(&edit, 2)->click();
    EXPECT_EQ(reminder->Title(), "Tyres");
    EXPECT_EQ(reminder->Type(), CReminder::kByDate);
    EXPECT_EQ(reminder->DueDate(), D(2024, 10, 1));
}

TEST_F(RemindersDlgTest, RemoveAsksWithTheReminderText) {
    AddReminder("Tyres", CReminder::kByDate, D(2024, 10, 1));
    AddReminder("Service", CReminder::kByDate, D(2024, 11, 1));
    CRemindersDlg dialog(nullptr, *store);
    dialog.show();
    Tap(dialog, 0);
    QStringList texts;
    {
        // The driver answers the question while the click on Remove is still running, and the text
        // is copied out because the box is gone afterwards.
        ModalDriver<QMessageBox> box([&](QMessageBox& b) {
            texts << b.text();
            b.button(QMessageBox::Ok)->click();
        });
        ControlOf<QPushButton>(&dialog, CItemListDlg::kRemove)->click();
    }
    // The question ends with the row exactly as the list shows it, on a line of its own.
    EXPECT_EQ(texts, QStringList{"The folllowing reminder will be removed:\n10/1/2024 Tyres"});
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->Title(), "Service");
    EXPECT_EQ(Rows(dialog), QStringList{"11/1/2024 Service"});
    // The row that moves up into the freed place is not selected, so another Remove needs a new
    // tap.
    EXPECT_EQ(dialog.SelectedRow(), -1);
}
