#pragma once
// Test helper: a data folder as the program leaves it, for backups and restores: two cars with
// entries, recurring costs, reminders and their categories, and a settings file with options
// and currencies. The record store stays open, as the running program keeps it.

#include "common/MakeEntry.h"
#include "common/StoreDump.h"
#include "common/TempStore.h"
#include "core/Options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BackupFixture : public ::testing::Test, public TempStore {
protected:
    void SetUp() override {
        FillCar(QStringLiteral("Golf"), 120, QStringLiteral("Insurance"));
        FillCar(QStringLiteral("Polo"), 30, QStringLiteral("Tax"));
        options.logviewtype = 3;
        options.curcar = QStringLiteral("Polo");
        options.CurrencyTable()->Rebuild({{QStringLiteral("USD"), CCurrencyTable::PackFactor(92, 2)},
                                          {QStringLiteral("CHF"), CCurrencyTable::PackFactor(105, 2)}});
        ASSERT_TRUE(options.SaveOptions());
        ASSERT_TRUE(store->CloseCar());
    }

    void FillCar(const QString& name, int entries, const QString& recurring) {
        ASSERT_TRUE(store->OpenCar(name));
        ASSERT_EQ(store->CurrentCarName(), name);
        for (int i = 0; i < entries; ++i) {
            CLogEntry e = MakeEntry(D(2020, 1, 1).AddDays(7 * i), uint32_t(100000 + 5000 * i), 40000,
                                    6000 + uint32_t(i),
                                    i % 5 == 0 ? QStringLiteral("Maintenance") : QStringLiteral("Fuel"));
            ASSERT_TRUE(store->SaveEntry(e));
        }
        ASSERT_TRUE(store->AddRecurringCost(
            MakeRecurringCost(D(2020, 1, 1), D(2022, 1, 1), 12, 45000, QStringLiteral("Fees"), recurring)));
        auto reminder = std::make_unique<CReminder>();
        reminder->SetTitle(name + QStringLiteral(" inspection"));
        reminder->SetCategory(QStringLiteral("Maintenance"));
        ASSERT_TRUE(store->AddReminder(std::move(reminder)));
    }

    QString Dump() { return DumpStore(*records); }
    // A path outside the data folder, where backups go: one inside it is refused once it exists.
    QString Elsewhere(const QString& name) const { return m_elsewhere.filePath(name); }
    QByteArray Settings() const {
        QFile file(dir.SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder's file names, hidden ones too.
    static QStringList Files(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    COptions options;

private:
    QTemporaryDir m_elsewhere;
};
