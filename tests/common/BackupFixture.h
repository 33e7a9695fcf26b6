#pragma once
// Test helper: a data folder as the program leaves it, for backups and restores: two cars with
// entries, recurring costs, reminders and their categories, and a settings file with options
// and currencies. The record store stays open, as the running program keeps it.

#include "common/MakeEntry.h"
#include "common/StoreDump.h"
#include "common/TempDataDir.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class BackupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsFilePath(dir.SettingsFile());
        records = std::make_unique<CRecordStore>(dir.StoreFile());
        store = std::make_unique<CCarStore>(*records);
        FillCar(QStringLiteral("Golf"), 120, QStringLiteral("Insurance"));
        FillCar(QStringLiteral("Polo"), 30, QStringLiteral("Tax"));
        options.logviewtype = 3;
        options.curcar = QStringLiteral("Polo");
        options.CurrencyTable()->Rebuild({{QStringLiteral("USD"), CCurrencyTable::PackFactor(92, 2)},
                                          {QStringLiteral("CHF"), CCurrencyTable::PackFactor(105, 2)}});
        ASSERT_TRUE(options.SaveOptions());
        ASSERT_TRUE(store->CloseCar());
    }
    void TearDown() override {
        store.reset();
        records.reset();
        SetSettingsFilePath(QString());
    }

    void FillCar(const QString& name, int entries, const QString& recurring) {
        ASSERT_TRUE(store->OpenCar(name));
        ASSERT_EQ(store->CurrentCarName(), name);
        for (int i = 0; i < entries; ++i) {
            CLogEntry e = MakeEntry(CDate::FromYmd(2020, 1, 1).AddDays(7 * i), uint32_t(100000 + 5000 * i),
                                    40000, 6000 + uint32_t(i),
                                    i % 5 == 0 ? QStringLiteral("Maintenance") : QStringLiteral("Fuel"));
            ASSERT_TRUE(store->SaveEntry(e));
        }
        auto cost = std::make_unique<CRecurringCost>();
        cost->SetTitle(recurring);
        cost->SetStartDate(CDate::FromYmd(2020, 1, 1));
        cost->SetEndDate(CDate::FromYmd(2022, 1, 1));
        cost->SetInterval(12);
        cost->SetAmount(45000);
        cost->SetCategory(QStringLiteral("Fees"));
        ASSERT_TRUE(store->AddRecurringCost(std::move(cost)));
        auto reminder = std::make_unique<CReminder>();
        reminder->SetTitle(name + QStringLiteral(" inspection"));
        reminder->SetCategory(QStringLiteral("Maintenance"));
        ASSERT_TRUE(store->AddReminder(std::move(reminder)));
    }

    QString Dump() { return DumpStore(*records); }
    QByteArray Settings() const {
        QFile file(dir.SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Path(const QString& name) const { return QDir(dir.Path()).filePath(name); }
    // The folder's file names, hidden ones too.
    static QStringList Files(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempDataDir dir;
    std::unique_ptr<CRecordStore> records;
    std::unique_ptr<CCarStore> store;
    COptions options;
};
