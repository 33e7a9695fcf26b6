// The frame of the screenshot tests: they run only when GRAVELYNTH_SCREENSHOTS names a folder,
// and write PNG files there for a person to look at. Derived fixtures return from SetUp when
// IsSkipped().
#pragma once

#include "UiTestSupport.h"

#include "core/Options.h"

#include <QDir>
#include <QPixmap>

class ScreenshotFixture : public StoreFixture {
protected:
    QString folder = qEnvironmentVariable("GRAVELYNTH_SCREENSHOTS");
    COptions options;

    void SetUp() override {
        if (folder.isEmpty())
            GTEST_SKIP() << "set GRAVELYNTH_SCREENSHOTS to a folder to get the pictures";
        StoreFixture::SetUp();
        QDir().mkpath(folder);
        SetTodayOverride(D(2024, 12, 20));
    }
    void Save(QWidget& window, const QString& name) {
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(window.grab().save(folder + "/" + name + ".png"));
    }
    void Shoot(QWidget& window, const QSize& size, const QString& name) {
        window.resize(size);
        Save(window, name);
    }
    // The window as a screen of twice the density shows it: every length doubled, drawn sharp.
    void ShootDouble(QWidget& window, const QSize& size, const QString& name) {
        window.resize(size);
        window.show();
        QApplication::processEvents();
        QPixmap picture(size * 2);
        picture.setDevicePixelRatio(2);
        window.render(&picture);
        ASSERT_TRUE(picture.save(folder + "/" + name + ".png"));
    }
    // A year of a family car in km and litres: fortnightly refuels, one partial and one after a
    // missed refuel, two services at the odometer of their day, and a refund for one of them.
    void AddYear() {
        ASSERT_TRUE(store->OpenCar("Family Estate"));
        const bool yes = true;
        ASSERT_TRUE(store->SetUnits(&yes, &yes, &yes));
        ASSERT_TRUE(store->SetDisplayUnits(&yes, &yes));
        ASSERT_TRUE(store->SetCurrency("EUR"));
        uint32_t odometer = 452310; // 45,231.0 km
        Add(D(2024, 1, 3), odometer);
        for (int week = 1; week < 50; week += 2) {
            const CDate day = D(2024, 1, 3).AddDays(week * 7);
            if (week == 15)
                Add(day.AddDays(-4), odometer + 2000, 0, 28950, "Maintenance");
            if (week == 39) {
                Add(day.AddDays(-4), odometer + 1500, 0, 64000, "Maintenance");
                CLogEntry refund = MakeEntry(day.AddDays(-2), odometer + 2500, 0, 4500, "Maintenance");
                refund.SetCredit(true);
                ASSERT_TRUE(store->SaveEntry(refund));
            }
            odometer += 6100 + (week % 5) * 300;
            const uint32_t fuel = 41000 + (week % 3) * 2500 + (week % 7) * 11;
            CLogEntry e = MakeEntry(day, odometer, fuel, fuel * 179 / 1000, "Fuel");
            if (week == 19)
                e.SetPartialRefuel();
            if (week == 33)
                e.SetMissingRefuel();
            ASSERT_TRUE(store->SaveEntry(e));
        }
    }
};
