#pragma once
// CProgramData: the car data and settings of one run, opened the one way the program and
// gravelynth-cli both start: the private data folder (mode 0700), its lock against a second
// running copy, the settings file, the record store on the folder's car file, the car store
// and the options (loaded). It owns them all for the run; everything borrowed from it must go
// before it does. It shows nothing: the caller words a failure for its user.

#include "core/DataLocation.h"
#include "core/Options.h"

#include <QDateTime>
#include <QString>
#include <memory>

class CCarStore;
class CRecordStore;

class CProgramData final {
public:
    enum class Access {
        ReadWrite,
        // Nothing is written: not the folder, not the settings' folder, not the car file. Works
        // on a read-only folder and on a full disk; a lock that cannot be taken at all does not
        // stop it (a running copy holding the lock does).
        ReadOnly,
    };
    enum class Status {
        Open,
        NoCars,       // ReadOnly only: there is no car file yet, or it holds no store
        NoDataFolder, // the data folder is missing and cannot be made
        InUse,        // another running copy holds the folder's lock
        LockFailed,   // the lock cannot be taken at all (LockError tells why)
        StoreFailed,  // the car file cannot be opened (StoreError tells why)
    };

    // An empty dataDirectory means the user's own: XDG_DATA_HOME/Pendralux/Gravelynth, with the
    // settings in XDG_CONFIG_HOME. Any other folder keeps the settings file beside the cars.
    explicit CProgramData(const QString& dataDirectory = QString(), Access access = Access::ReadWrite);
    ~CProgramData();
    CProgramData(const CProgramData&) = delete;
    CProgramData& operator=(const CProgramData&) = delete;

    // Runs the start-up steps in order and stops at the first that fails; the store, car store
    // and options are usable only after Status::Open. No car is opened yet.
    Status Open();

    const QString& DataDirectory() const { return m_dataDirectory; }
    // Known before Open: a backup reads them without the lock, beside a running program.
    QString StoreFile() const;
    const QString& SettingsFile() const { return m_settingsFile; }
    QString StoreError() const;
    QString LockError() const { return m_lock.ErrorString(); }

    // After Status::StoreFailed on a file the record store cannot use (damaged, other data, a
    // newer version): whether that is the reason.
    bool IsStoreUnusable() const;
    // Moves such a car file (with its log) aside, under a name that says it is damaged, so that
    // the next Open starts a new one; nothing is deleted. *keptAs: the new path.
    bool PutStoreAside(const QDateTime& now, QString* keptAs, QString* error);

    CRecordStore& Records() { return *m_records; }
    CCarStore& Store() { return *m_store; }
    COptions& Options() { return m_options; }

private:
    QString m_dataDirectory;
    Access m_access;
    QString m_settingsFile;
    CDataLock m_lock;
    std::unique_ptr<CRecordStore> m_records;
    std::unique_ptr<CCarStore> m_store;
    COptions m_options;
};
