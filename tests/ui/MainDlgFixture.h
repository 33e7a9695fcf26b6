#pragma once
// The main window's test fixture: a window on the store's open car with the due-reminder
// check answered at once, the car of the worked example, and readers of its labels and rows.
#include "UiTestSupport.h"

#include "core/Options.h"
#include "ui/DropDownLabel.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"

#include <QContextMenuEvent>
#include <memory>
#include <utility>
#include <vector>

// A reminder of the open car, due by date on 1 June 2024.
inline void AddDueReminder(CCarStore& store) {
    auto reminder = std::make_unique<CReminder>();
    reminder->SetType(CReminder::kByDate);
    reminder->SetDueDate(CDate::FromYmd(2024, 6, 1));
    reminder->SetTitle("Oil change");
    EXPECT_TRUE(store.AddReminder(std::move(reminder)));
}

class CMainDlgFixture : public StoreFixture {
protected:
    COptions options;

    std::unique_ptr<CMainDlg> Open(const QString& car = QString()) {
        EXPECT_TRUE(store->OpenCar(car));
        auto dialog = std::make_unique<CMainDlg>(*store, options);
        dialog->SetDueReminderShower([](int) { return 2; });
        return dialog;
    }
    // Start entry at 10000.0 km, full refuels of 40 l at 10500.0 km and 45 l at 11100.0 km.
    // A car in kilometres and litres showing consumption.
    void AddWorkedExample() {
        EXPECT_TRUE(store->OpenCar(QString()));
        const bool yes = true;
        EXPECT_TRUE(store->SetUnits(&yes, &yes, &yes));
        EXPECT_TRUE(store->SetDisplayUnits(&yes, &yes));
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        Add(D(2024, 3, 10), 111000, 45000, 7000);
    }
    static CDropDownLabel* Label(const CMainDlg& d, int number) {
        return ControlOf<CDropDownLabel>(&d, number);
    }
    static CMenuListCtrl* List(const CMainDlg& d) {
        return ControlOf<CMenuListCtrl>(&d, CMainDlg::kSummaryList);
    }
    static std::vector<std::pair<QString, QString>> Rows(const CMainDlg& d) {
        std::vector<std::pair<QString, QString>> rows;
        const CMenuListCtrl* list = List(d);
        for (int i = 0; i < list->ItemCount(); ++i)
            rows.emplace_back(list->ItemText(i, 0), list->ItemText(i, 1));
        return rows;
    }
    static QString Value(const CMainDlg& d, const QString& title) {
        for (const auto& [t, v] : Rows(d))
            if (t == title)
                return v;
        return "<absent>";
    }
    static void TapAndHold(CMainDlg& d, int row) {
        CMenuListCtrl* list = List(d);
        const QPoint at = list->RowRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    }
};
