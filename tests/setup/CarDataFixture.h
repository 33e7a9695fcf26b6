#pragma once
// A data folder as the program leaves it (cars with entries, a settings file), built with the
// program's own store, and the environment the setup library reads, set per test and put back.

#include "common/TempDataDir.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Sets (or with nullopt unsets) an environment variable until destroyed.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// One data folder; the library is pointed at it for the fixture's lifetime.
class CarDataFixture {
public:
    explicit CarDataFixture(const QString& folder = QString());
    ~CarDataFixture();

    QString Folder() const { return m_folder; }
    QString StoreFile() const { return m_folder + "/gravelynth.sqlite3"; }
    QString SettingsFile() const { return m_folder + "/Gravelynth.conf"; }

    // Cars made by the program's car store, each with two log entries.
    void AddCars(const QStringList& carNames);
    // A bare database with one record, for databases the program did not make.
    void AddDatabase(const QString& name, uint32_t type);
    void WriteSettings();
    // Runs SQL on the store file with the program closed (a fault or a newer version).
    void Execute(const char* sql);

    // Names of all databases left in the store, and the records left in all of them.
    QStringList DatabaseNames() const;
    int RecordCount() const;
    QByteArray FileBytes(const QString& path) const;

private:
    TempDataDir m_temp;
    QString m_folder;
};
