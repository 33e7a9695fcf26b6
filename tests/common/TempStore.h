#pragma once
// Test helper: a record store and a car store on a fresh data directory, with the settings
// file in the same directory. Reopen() drops both and opens the file again, to prove that what
// a test sees is what the file holds.

#include "common/TempDataDir.h"
#include "core/CarStore.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TempStore {
public:
    TempStore() : m_outerSettings(SettingsFilePath()) {
        SetSettingsFilePath(dir.SettingsFile());
        Open();
    }
    // A store made inside another test's store hands the settings file back to it.
    ~TempStore() {
        store.reset();
        records.reset();
        SetSettingsFilePath(m_outerSettings);
    }

    QString Path(const QString& name) const { return dir.Path() + QLatin1Char('/') + name; }

    // The current car stays the current car.
    void Reopen() {
        const QString current = store->CurrentCarName();
        ReopenWithoutCar();
        EXPECT_TRUE(store->OpenCar(current));
    }
    // As at a start of the program, before it opens a car.
    void ReopenWithoutCar() {
        store.reset();
        records.reset();
        Open();
    }

    QStringList CarNames() {
        QStringList names;
        for (QString n = store->FirstCarName(); !n.isEmpty(); n = store->NextCarName())
            names << n;
        return names;
    }

    TempDataDir dir;
    std::unique_ptr<CRecordStore> records;
    std::unique_ptr<CCarStore> store;

private:
    QString m_outerSettings;

    void Open() {
        records = std::make_unique<CRecordStore>(dir.StoreFile());
        store = std::make_unique<CCarStore>(*records);
    }
};
