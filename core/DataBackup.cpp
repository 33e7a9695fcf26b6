// Backup and restore by the run that holds the data.

#include "core/DataBackup.h"

#include "core/BackupFile.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"
#include "core/SnapshotFolder.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The checked copy of a backup waits here, beside the store it will replace, and goes when
// the restore ends, whatever the outcome.
class StoreCopy final {
public:
    explicit StoreCopy(const QString& dataDirectory)
        : m_path(QDir(dataDirectory).filePath(QStringLiteral(".restoring.sqlite3"))) {}
    ~StoreCopy() { CBackupFile::RemoveStoreFiles(m_path); }
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

// Unpacks a backup into the copy and opens it once as a store, which upgrades an older
// version or refuses the file; then every car of it, so that what a restore puts in place is
// known to open.
bool PrepareCopy(const QString& backup, const QString& copy, QByteArray* settings, QString* error,
                 QString* remark = nullptr, bool checkCars = true) {
    if (!CBackupFile::Unpack(backup, copy, settings, error, remark))
        return false;
    CCarStore::HandDownSchemaRewrites();
    {
        CRecordStore records(copy);
        if (!records.IsOpen()) {
            *error = CText::tr("%1 cannot be read: %2").arg(backup, records.LastError());
            return false;
        }
    }
    if (!checkCars)
        return true;
    // Read-only: closing a car writes its categories' placeholders, which the copy must not get.
    CRecordStore records(copy, CRecordStore::Mode::ReadOnly);
    if (!records.IsOpen()) {
        *error = CText::tr("%1 cannot be read: %2").arg(backup, records.LastError());
        return false;
    }
    CCarStore cars(records);
    QStringList names;
    if (!cars.CarNames(names)) {
        *error = CText::tr("%1 is damaged: a car cannot be read: %2").arg(backup, cars.LastError());
        return false;
    }
    // Each record decoded already (Unpack); opening reads the car's header and categories.
    for (const QString& name : names) {
        // A header that lost its name (no car is made without one) opens as any car.
        if (!cars.OpenExistingCar(name)) {
            *error = CText::tr("%1 is damaged: the car %2 cannot be opened: %3")
                         .arg(backup, name, cars.LastError());
            return false;
        }
        if (name.isEmpty() || cars.CurrentCarName() != name) {
            *error = CText::tr("%1 is damaged: a car has lost its name").arg(backup);
            return false;
        }
    }
    return true;
}

std::function<bool()>& SettingsCommitFault() {
    static std::function<bool()> fault;
    return fault;
}

} // namespace

CDataBackup::CDataBackup(CCarStore& store, COptions& options)
    : m_store(store), m_options(options), m_worker([](const std::function<void()>& job) { job(); }) {}

void CDataBackup::SetWorker(Worker worker) {
    m_worker = std::move(worker);
}

void CDataBackup::SetSettingsCommitFaultForTests(std::function<bool()> fault) {
    SettingsCommitFault() = std::move(fault);
}

bool CDataBackup::Check(const QString& backup, const QString& dataDirectory, QString* error) {
    const StoreCopy copy(dataDirectory);
    QByteArray settings;
    if (PrepareCopy(backup, copy.Path(), &settings, error))
        return true;
    *error = CText::tr("%1; the data is unchanged").arg(*error);
    return false;
}

QString CDataBackup::DataDirectory() const {
    return QFileInfo(m_store.RecordStore().FilePath()).absolutePath();
}

bool CDataBackup::Fail(const QString& error) {
    m_error = error;
    return false;
}

bool CDataBackup::Backup(const QString& target) {
    m_error.clear();
    // The open car's categories without entries live in memory until it is closed.
    if (m_store.IsCarOpen() && !m_store.KeepCategories())
        return Fail(CText::tr("the categories of the car %1 cannot be written: %2")
                        .arg(m_store.CurrentCarName(), m_store.LastError()));
    // The paths are taken here: the worker must not read what this thread may change.
    const QString storeFile = m_store.RecordStore().FilePath();
    const QString settingsFile = SettingsFilePath();
    bool written = false;
    QString error;
    m_worker([&] { written = CBackupFile::Write(storeFile, settingsFile, target, &error); });
    return written || Fail(error);
}

bool CDataBackup::Restore(const QString& backup, const QDateTime& now) {
    m_error.clear();
    m_kept.clear();
    m_remark.clear();
    const StoreCopy copy(DataDirectory());
    QByteArray settings;
    QString error;
    bool prepared = false;
    QString remark;
    m_worker([&] { prepared = PrepareCopy(backup, copy.Path(), &settings, &error, &remark); });
    if (!prepared)
        return Fail(CText::tr("%1; the data is unchanged").arg(error));
    m_remark = remark;
    return KeepCurrentData(backup, now) && ReplaceAll(copy.Path(), settings);
}

bool CDataBackup::KeepCurrentData(const QString& backup, const QDateTime& now) {
    // The snapshot holds the data as this run has it, with the car's categories that only
    // closing writes.
    const QString car = m_store.CurrentCarName();
    if (!m_store.CloseCar())
        return Fail(
            CText::tr("the categories of the car %1 cannot be written, so the snapshot would miss them; nothing "
               "was restored: %2")
                .arg(car, m_store.LastError()));
    CSnapshotFolder snapshots(DataDirectory());
    // Restoring the oldest snapshot must not rotate it away.
    const QFileInfo source(backup);
    const QString keep = source.absolutePath() == QFileInfo(snapshots.Path()).absoluteFilePath()
                             ? source.fileName()
                             : QString();
    const QString storeFile = m_store.RecordStore().FilePath();
    const QString settingsFile = SettingsFilePath();
    bool taken = false;
    QString kept;
    QString error;
    m_worker([&] {
        taken = snapshots.Take(storeFile, settingsFile, CSnapshotFolder::Kind::BeforeRestore, now, &kept,
                               &error, keep);
    });
    m_kept = kept;
    // A snapshot that was written but an old one that could not be removed leaves the data safe.
    if (!taken && m_kept.isEmpty())
        return Fail(
            CText::tr("the data cannot be kept in a snapshot first, so nothing was restored: %1").arg(error));
    return true;
}

bool CDataBackup::ReplaceAll(const QString& storeCopy, const QByteArray& settings) {
    // The new settings are written aside first and take the file's name only once the cars
    // are in, so a failure on either side leaves both as they were.
    QSaveFile settingsFile(SettingsFilePath());
    if (!settingsFile.open(QIODevice::WriteOnly) || settingsFile.write(settings) != settings.size())
        return Fail(CText::tr("the settings file %1 cannot be written: %2; nothing was restored")
                        .arg(SettingsFilePath(), settingsFile.errorString()));
    if (!m_store.RecordStore().ReplaceContents(storeCopy))
        return Fail(CText::tr("the car data cannot be replaced: %1; nothing was restored")
                        .arg(m_store.RecordStore().LastError()));
    if (SettingsCommitFault() && SettingsCommitFault()())
        settingsFile.cancelWriting();
    if (!settingsFile.commit()) {
        const QString why = settingsFile.errorString();
        if (PutBack(storeCopy))
            return Fail(CText::tr("the settings file %1 cannot be written: %2; nothing was restored")
                            .arg(SettingsFilePath(), why));
        return Fail(
            CText::tr("the settings file %1 cannot be written: %2; the cars are the backup's, the settings are "
               "not; the data as it was is in the snapshot %3")
                .arg(SettingsFilePath(), why, m_kept));
    }
    m_options.ResetToDefaults();
    m_options.LoadOptions();
    return true;
}

bool CDataBackup::PutBack(const QString& storeCopy) {
    const QString kept = CSnapshotFolder(DataDirectory()).PathOf(m_kept);
    bool prepared = false;
    m_worker([&] {
        QByteArray settings;
        QString error;
        // The snapshot this run has just written: its cars opened a moment ago.
        prepared = PrepareCopy(kept, storeCopy, &settings, &error, nullptr, false);
    });
    return prepared && m_store.RecordStore().ReplaceContents(storeCopy);
}
