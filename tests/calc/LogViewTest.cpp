// CLogView and CLogListModel: the six value columns of the log list, their headings, the
// distance to the row listed before, the one-pass consumption against the walk back of
// EntryConsumption, the copied row text, and the item model over them.
#include "calc/LogView.h"
#include "calc/LogListModel.h"

#include "calc/Statistics.h"
#include "common/ScopedLocale.h"
#include "common/TestCar.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

class LogViewTest : public ::testing::Test {
protected:
    TestCar car;

    CLogView Filled(int viewType, const QString& category = QString()) {
        CLogView view(viewType);
        view.Fill(*car.store, category);
        return view;
    }
    QStringList Column(int viewType, int column, const QString& category = QString()) {
        const CLogView view = Filled(viewType, category);
        QStringList texts;
        for (int row = 0; row < view.RowCount(); ++row)
            texts << view.Text(row, column);
        return texts;
    }
    // What EntryConsumption shows at each listed entry.
    QStringList WalkedBack(bool economy, const QString& category = QString()) {
        const CStatistics statistics(car.store.get());
        QStringList texts;
        CLogEntry e;
        for (bool more = car.store->FirstEntry(e, category); more; more = car.store->NextEntry(e, category)) {
            QString text;
            statistics.EntryConsumption(e.RecordId(), economy, &text);
            texts << text;
        }
        return texts;
    }
};

} // namespace

TEST_F(LogViewTest, HeadingsFollowTheCarsUnitsAndCurrency) {
    const struct {
        bool km, litres;
        const char* headings[6];
    } cases[] = {
        {true, true, {"EUR", "Fuel (l)", "km/l", "l/100km", "EUR", "km"}},
        {false, false, {"EUR", "Fuel (gal)", "mi/gal", "gal/100mi", "EUR", "mi"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(car.store->SetUnits(&c.km, &c.litres, nullptr));
        for (int type = 0; type < CLogView::kViewTypeCount; ++type) {
            const CLogView view = Filled(type);
            EXPECT_EQ(view.Heading(0), "Date");
            EXPECT_EQ(view.Heading(1), "Mileage");
            EXPECT_EQ(view.Heading(2), c.headings[type]) << type;
            EXPECT_EQ(view.Heading(3), "");
        }
    }
}

TEST_F(LogViewTest, AViewTypeOutsideTheSixHasNoColumnsAndNoRows) {
    car.Add(D(2024, 1, 1), 100000, 40000, 6000);
    for (const int type : {-1, 6, 9}) {
        const CLogView view = Filled(type);
        EXPECT_FALSE(view.HasColumns()) << type;
        EXPECT_EQ(view.ColumnCount(), 0) << type;
        EXPECT_EQ(view.RowCount(), 0) << type;
        EXPECT_EQ(view.Heading(0), "") << type;
    }
}

TEST_F(LogViewTest, DateAndMileageColumnsInTheStoresOrder) {
    car.Add(D(2024, 2, 1), 111000);
    car.Add(D(2024, 1, 1), 100004);
    car.Add(D(2024, 1, 1), 100005); // 10000.5 rounds up to a whole unit
    EXPECT_EQ(Column(CLogView::Cost, 0), QStringList({"1/1/2024", "1/1/2024", "2/1/2024"}));
    EXPECT_EQ(Column(CLogView::Cost, 1), QStringList({"10,000", "10,001", "11,100"}));
}

TEST_F(LogViewTest, CostFuelAndPriceColumns) {
    car.Add(D(2024, 1, 1), 100000, 40000, 6000);                   // refuel of 40 l for 60.00
    car.Add(D(2024, 1, 2), 100100, 0, 12550, TestCar::kFull);      // cost without fuel
    car.Add(D(2024, 1, 3), 100200, 0, 2000, TestCar::kCredit);     // a credit
    car.Add(D(2024, 1, 4), 100300, 40000, 6000, TestCar::kCredit); // a refunded refuel
    car.Add(D(2024, 1, 5), 100400, 45678, 0);                      // fuel without cost
    EXPECT_EQ(Column(CLogView::Cost, 2), QStringList({"60.00", "125.50", "-20.00", "-60.00", "0.00"}));
    EXPECT_EQ(Column(CLogView::Fuel, 2), QStringList({"40.000", "0.000", "0.000", "40.000", "45.678"}));
    // The credit's price carries no sign; no fuel or no cost, no price.
    EXPECT_EQ(Column(CLogView::FuelPrice, 2), QStringList({"1.500", "", "", "1.500", ""}));
}

TEST_F(LogViewTest, DistanceIsToTheRowListedBefore) {
    car.Add(D(2024, 1, 1), 100000, 40000, 0, TestCar::kFull, "Fuel");
    car.Add(D(2024, 1, 5), 100500, 0, 9000, TestCar::kFull, "Maintenance");
    car.Add(D(2024, 1, 9), 101000, 40000, 0, TestCar::kFull, "Fuel");
    car.Add(D(2024, 1, 12), 101200, 0, 5000, TestCar::kFull, "Maintenance");
    // The first row has no distance; under a filter the row before is the category's.
    EXPECT_EQ(Column(CLogView::Distance, 2), QStringList({"", "50.0", "50.0", "20.0"}));
    EXPECT_EQ(Column(CLogView::Distance, 2, "fuel"), QStringList({"", "100.0"}));
    EXPECT_EQ(Column(CLogView::Distance, 2, "Maintenance"), QStringList({"", "70.0"}));
}

TEST_F(LogViewTest, DistanceAfterAZeroReadingIsEmptyAndABackwardReadingIsNegative) {
    car.Add(D(2024, 1, 1), 0, 0, 100);
    car.Add(D(2024, 1, 2), 100000, 0, 100);
    car.Add(D(2024, 1, 3), 100000, 0, 100); // no distance at all
    car.Add(D(2024, 1, 4), 99000, 0, 100);
    car.Add(D(2024, 1, 5), 99500, 0, 100);
    EXPECT_EQ(Column(CLogView::Distance, 2), QStringList({"", "", "", "-100.0", "50.0"}));
}

TEST_F(LogViewTest, ConsumptionAndEconomyAreEmptyWhereNoIntervalCloses) {
    car.Add(D(2024, 1, 1), 100000);         // start, no fuel
    car.Add(D(2024, 1, 15), 105000, 40000); // 40 l over 500 km
    car.Add(D(2024, 1, 20), 107000, 20000, 0, TestCar::kPartial);
    car.Add(D(2024, 2, 1), 111000, 25000);   // 45 l over 600 km
    car.Add(D(2024, 2, 5), 111500, 0, 9000); // no fuel
    car.Add(D(2024, 2, 9), 112000, 30000, 0, TestCar::kMissing);
    car.Add(D(2024, 2, 20), 112010, 50000); // 50 l over 1 km: too much to show
    EXPECT_EQ(Column(CLogView::Consumption, 2), QStringList({"", "8.00", "", "7.50", "", "", ""}));
    EXPECT_EQ(Column(CLogView::Economy, 2), QStringList({"", "12.5", "", "13.3", "", "", ""}));
}

// The one pass must show exactly what the walk back of EntryConsumption finds at every entry,
// whatever the marks, categories and records between them.
TEST_F(LogViewTest, ConsumptionMatchesTheWalkBackAtEveryEntry) {
    QRandomGenerator random(20240611);
    CDate date = D(2020, 1, 1);
    uint32_t odometer = 500000;
    for (int i = 0; i < 300; ++i) {
        odometer += random.bounded(8000);
        const uint32_t fuel = random.bounded(4) == 0 ? 0 : 5000 + random.bounded(60000);
        const TestCar::Mark marks[] = {TestCar::kFull, TestCar::kFull, TestCar::kPartial, TestCar::kMissing,
                                       TestCar::kCredit};
        const TestCar::Mark mark = marks[random.bounded(5)];
        car.Add(date, odometer, fuel, random.bounded(10000), mark,
                random.bounded(3) == 0 ? "Service" : "Fuel");
        if (random.bounded(4) != 0)
            date = date.AddDays(1);
    }
    // Entries without a date sort among the category placeholders, which stop every walk back.
    car.Add(CDate::Invalid(), 0, 30000);
    car.Add(CDate::Invalid(), 20000, 30000);
    car.Add(CDate::Invalid(), 40000, 10000, 0, TestCar::kPartial);
    car.Add(CDate::Invalid(), 60000, 30000);
    ASSERT_TRUE(car.store->KeepCategories());
    for (const QString& category : {QString(), QStringLiteral("Service"), QStringLiteral("fuel")}) {
        const QStringList consumption = Column(CLogView::Consumption, 2, category);
        const QStringList economy = Column(CLogView::Economy, 2, category);
        ASSERT_EQ(consumption, WalkedBack(false, category)) << category.toStdString();
        ASSERT_EQ(economy, WalkedBack(true, category)) << category.toStdString();
    }
}

TEST_F(LogViewTest, RowTextTabsBetweenCellsAndNoneAfterAnEmptyLastCell) {
    car.Add(D(2024, 1, 1), 100000, 0, 4990);
    car.Add(D(2024, 1, 2), 100500, 0, 1000);
    const CLogView view = Filled(CLogView::Distance);
    EXPECT_EQ(view.RowText(0), "1/1/2024\t10,000");
    EXPECT_EQ(view.RowText(1), "1/2/2024\t10,050\t50.0");
    EXPECT_EQ(view.RowText(2), "");
}

TEST_F(LogViewTest, TextsFollowTheLocale) {
    const ScopedLocale german(QStringLiteral("de_DE"));
    car.Add(D(2024, 3, 1), 1234567, 45678, 123456, TestCar::kCredit);
    const CLogView view = Filled(CLogView::Cost);
    EXPECT_EQ(view.RowText(0), "01.03.2024\t123.457\t-1.234,56");
}

TEST_F(LogViewTest, ModelRowsColumnsAlignmentAndRecordIds) {
    const CeOid first = car.Add(D(2024, 1, 1), 100000, 40000, 6000);
    const CeOid second = car.Add(D(2024, 1, 15), 105000, 40000, 6000);
    const CeOid third = car.Add(D(2024, 2, 1), 111000, 45000, 6000);
    CLogListModel model;
    model.Fill(*car.store, CLogView::Consumption, QString());
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "l/100km");
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "7.50");
    const Qt::Alignment left = Qt::Alignment(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt());
    const Qt::Alignment right = Qt::Alignment(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(left & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(right & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(1, 1), CLogListModel::RecordIdRole).toUInt(), second);

    // A removed row leaves its neighbours' cells as they were until the next fill.
    ASSERT_TRUE(model.removeRows(1, 1));
    EXPECT_FALSE(model.removeRows(2, 1));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.RecordIdAt(0), first);
    EXPECT_EQ(model.RecordIdAt(1), third);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "7.50");

    model.Fill(*car.store, 9, QString());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}
