#pragma once
// CDataBackup: backup and restore of all of the user's data by the run that holds it (the
// program, or gravelynth-cli with the data lock): every car of the record store under the
// car store, the settings file with the currencies, and the options in memory; the data a
// restore replaces goes to the snapshots folder first. It borrows the car store and the
// options; the settings file is the settings store's (SettingsFilePath). Options changed in
// memory reach a backup or snapshot only once the caller has saved them (the program saves
// them first; the command-line tool changes none).

#include <QDateTime>
#include <QString>
#include <functional>

class CCarStore;
class COptions;

class CDataBackup final {
public:
    // Runs one piece of the work and returns once it has ended. The pieces handed to it are the
    // copies of whole files, which touch neither the car store nor the options and open their
    // own connections, so the program runs them on a worker thread while its window waits.
    using Worker = std::function<void(const std::function<void()>& job)>;

    CDataBackup(CCarStore& store, COptions& options);

    // By default the work runs at once on the calling thread.
    void SetWorker(Worker worker);

    // The folder of the record store's file, which holds the snapshots folder.
    QString DataDirectory() const;

    // Writes the open car's categories, which only closing it would, then every car and the
    // settings file to target (CBackupFile::Write).
    bool Backup(const QString& target);

    // Replaces every car and the settings by the backup's. The file is checked first
    // (CBackupFile::Unpack), an older store version upgraded and every car of it opened; a file
    // that fails changes nothing, and the message says so. Then the data it replaces is kept as a snapshot
    // (KeptSnapshot), and the cars are replaced in one transaction. Either way the open car is closed: the
    // caller opens the car named by the options' curcar, which after success is the restored current car.
    bool Restore(const QString& backup, const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Checks a backup as Restore does, without a store: whether it would be restored. For a
    // restore over a store that cannot be opened, before anything of it is moved.
    static bool Check(const QString& backup, const QString& dataDirectory, QString* error);

    QString LastError() const { return m_error; }
    // The name of the snapshot that holds the data the last restore replaced.
    QString KeptSnapshot() const { return m_kept; }
    // After a restore of a backup written before backups had a checksum: says so ("" else).
    QString Remark() const { return m_remark; }

    // Tests only: asked once the cars were replaced, just before the settings file takes the
    // backup's contents; true makes that step fail, as a disk that fills up then would. An
    // empty function ends it.
    static void SetSettingsCommitFaultForTests(std::function<bool()> fault);

private:
    bool Fail(const QString& error);
    // The open car closed and the data as it is now written to a snapshot (m_kept).
    bool KeepCurrentData(const QString& backup, const QDateTime& now);
    // The cars and the settings file by the checked copy's and the backup's, the options
    // loaded from them.
    bool ReplaceAll(const QString& storeCopy, const QByteArray& settings);
    // After the cars were replaced but the settings could not be: the cars as they were.
    bool PutBack(const QString& storeCopy);

    CCarStore& m_store;
    COptions& m_options;
    Worker m_worker;
    QString m_error;
    QString m_kept;
    QString m_remark;
};
