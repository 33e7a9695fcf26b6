// Pictures of the recurring costs, reminders, reminder-due and currencies dialogs.
#include "ModalDriver.h"
#include "ScreenshotFixture.h"

#include "common/ScopedLocale.h"
#include "items/RecurringCost.h"
#include "items/dialogs/RecurringCostDlg.h"
#include "items/dialogs/RecurringCostsDlg.h"
#include "items/Reminder.h"
#include "items/dialogs/ReminderDlg.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/CurrenciesDlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Both the pictures of the items and the one of the currencies start from the same store: an open
// car kept in EUR with one entry at odometer 1310034. Save and the skip decision come from the
// base fixture; the tests add their own costs or reminders before they build a dialog on the
// store.
class ItemScreenshots : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        // A skip raised in the base SetUp returns from that method alone, so it has to be looked
        // up here before the store is used.
        if (IsSkipped())
            return;
        EXPECT_TRUE(store->OpenCar("Family Estate"));
        EXPECT_TRUE(store->SetCurrency("EUR"));
        Add(D(2024, 12, 18), 1310034);
    }
    void AddCost(const QString& title, CDate start, CDate end, int interval, uint32_t amount) {
        EXPECT_TRUE(store->AddRecurringCost(MakeRecurringCost(start, end, interval, amount, "Maintenance", title)));
    }
};

} // namespace

TEST_F(ItemScreenshots, RecurringCosts) {
    AddCost("Insurance", D(2024, 1, 1), D(2026, 12, 31), 12, 45000);
    AddCost("Road tax", D(2024, 3, 1), D(2025, 2, 28), 3, 3725);
    AddCost("Parking space in the garage around the corner", D(2024, 1, 15), D(2024, 12, 15), 1, 6000);
    AddCost("Leasing", D(2023, 7, 1), D(2027, 6, 30), 1, 29900);
    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.resize(420, 480);
    Save(dialog, "recurring-costs");
    auto* list = ControlOf<QListWidget>(&dialog, CRecurringCostsDlg::kList);
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates, so the click is sent there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    Save(dialog, "recurring-costs-selected");
    // The same dialog is shrunk with its row still selected, which shows how the long parking
    // title fits a narrow window.
    dialog.resize(240, 320);
    Save(dialog, "recurring-costs-240x320");

    CRecurringCostDlg edit(nullptr, *store, *store->RecurringCostAt(1));
    Save(edit, "recurring-cost-edit");
}

TEST_F(ItemScreenshots, CurrenciesGerman) {
    // Declared before the dialog and therefore destroyed after it, so the dialog lives wholly
    // under de_DE.
    ScopedLocale german("de_DE");
    options.CurrencyTable()->Rebuild(
        {{"USD", CCurrencyTable::PackFactor(845, 3)}, {"CHF", CCurrencyTable::PackFactor(10412, 4)}});
    CCurrenciesDlg dialog(nullptr, *store, options);
    Save(dialog, "currencies-de");
}

TEST_F(ItemScreenshots, Reminders) {
    // The dialogs below pick reminders by position (0, 1 and 3), so the order of this table
    // matters. Fields a row has no use for are zero, as the odometer of the two by-date rows.
    const struct {
        const char* title;
        int32_t type;
        CDate due;
        uint32_t odometer;
        int32_t days;
        uint32_t mileage;
    } reminders[] = {
        {"Oil change", CReminder::kByDateOrMileage, D(2025, 6, 1), 1450000, 365, 150000},
        {"Winter tyres", CReminder::kByDate, D(2025, 10, 15), 0, 365, 0},
        {"Timing belt", CReminder::kByMileage, D(2024, 1, 1), 1800000, 0, 0},
        {"Inspection", CReminder::kByDate, D(2024, 12, 1), 0, 0, 0},
    };
    for (const auto& r : reminders) {
        auto item = std::make_unique<CReminder>();
        item->SetTitle(r.title);
        item->SetType(r.type);
        item->SetDueDate(r.due);
        item->SetDueOdometer(r.odometer);
        item->SetRepeatDays(r.days);
        item->SetRepeatMileage(r.mileage);
        // Ownership moves to the store; item is null after this call.
        EXPECT_TRUE(store->AddReminder(std::move(item)));
    }
    CRemindersDlg list(nullptr, *store);
    list.resize(420, 480);
    Save(list, "reminders");

    CReminderDlg edit(nullptr, *store, *store->ReminderAt(0));
    Save(edit, "reminder-edit");
    CReminderDlg byDate(nullptr, *store, *store->ReminderAt(1));
    Save(byDate, "reminder-edit-by-date");

    // The inspection was due on 2024-12-01, before the fixture's entry of 2024-12-18.
    CReminderDueDlg due(*store->ReminderAt(3), *store, options);
    Save(due, "reminder-due");
    CReminderDueDlg dueBoth(*store->ReminderAt(0), *store, options);
    Save(dueBoth, "reminder-due-date-or-mileage");
}
