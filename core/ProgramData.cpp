#include "core/ProgramData.h"

#include "core/CarStore.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString SettingsFileFor(const QString& dataDirectory) {
    return dataDirectory.isEmpty() ? DefaultSettingsFile()
                                   : QDir(dataDirectory).filePath(QLatin1String(kSettingsFileName));
}

} // namespace

CProgramData::CProgramData(const QString& dataDirectory, Access access)
    : m_dataDirectory(dataDirectory.isEmpty() ? DefaultDataDirectory() : dataDirectory), m_access(access),
      m_settingsFile(SettingsFileFor(dataDirectory)), m_lock(m_dataDirectory) {
    CCarStore::HandDownSchemaRewrites();
}

CProgramData::~CProgramData() {
    // The car store closes its car, writing the category placeholders, while the record store
    // is still there.
    m_store.reset();
    m_records.reset();
}

CProgramData::Status CProgramData::Open() {
    const bool readOnly = m_access == Access::ReadOnly;
    const QString storeFile = StoreFile();
    if (readOnly) {
        // Opening a missing or empty car file would make one; with nothing in it there is no car
        // to read. A car file whose data is still all in its log is not empty.
        if (QFileInfo(storeFile).size() == 0 && QFileInfo(storeFile + QStringLiteral("-wal")).size() == 0)
            return Status::NoCars;
    } else if (!EnsurePrivateDirectory(m_dataDirectory)) {
        return Status::NoDataFolder;
    }
    // Nothing of the data is touched before the lock is held, not even the settings.
    switch (m_lock.Lock()) {
    case CDataLock::Result::Locked:
        break;
    case CDataLock::Result::InUse:
        return Status::InUse;
    case CDataLock::Result::Unavailable:
        // Nobody else holds it; reading goes on without, changing does not.
        if (!readOnly)
            return Status::LockFailed;
        break;
    }
    if (!readOnly)
        QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    SetSettingsFilePath(m_settingsFile);
    m_records = std::make_unique<CRecordStore>(
        storeFile, readOnly ? CRecordStore::Mode::ReadOnly : CRecordStore::Mode::ReadWrite);
    if (!m_records->IsOpen())
        return Status::StoreFailed;
    // A car file whose first start could not write its tables (a full disk) has no car either.
    if (m_records->IsEmpty())
        return Status::NoCars;
    m_store = std::make_unique<CCarStore>(*m_records);
    m_options.LoadOptions();
    return Status::Open;
}

QString CProgramData::StoreFile() const {
    return QDir(m_dataDirectory).filePath(QLatin1String(kStoreFileName));
}

bool CProgramData::IsStoreUnusable() const {
    return m_records && m_records->IsUnusableFile();
}

bool CProgramData::PutStoreAside(const QDateTime& now, QString* keptAs, QString* error) {
    m_store.reset();
    m_records.reset();
    const QString storeFile = StoreFile();
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside;
    for (int n = 0;
         aside.isEmpty() || QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));
         ++n)
        aside = QDir(m_dataDirectory)
                    .filePath(QStringLiteral("gravelynth-damaged-%1%2.sqlite3")
                                  .arg(stamp, n == 0 ? QString() : QStringLiteral("-%1").arg(n)));
    // The log first: a file whose log is gone would lose what only the log holds.
    const QString log = storeFile + QStringLiteral("-wal");
    if (QFileInfo::exists(log) && !QFile::rename(log, aside + QStringLiteral("-wal"))) {
        *error = CText::tr("%1 cannot be moved aside").arg(log);
        return false;
    }
    if (!QFile::rename(storeFile, aside)) {
        QFile::rename(aside + QStringLiteral("-wal"), log);
        *error = CText::tr("%1 cannot be moved aside").arg(storeFile);
        return false;
    }
    // The log's index is rebuilt from the log by whoever opens the file next.
    QFile::remove(storeFile + QStringLiteral("-shm"));
    *keptAs = aside;
    return true;
}

QString CProgramData::StoreError() const {
    return m_records ? m_records->LastError() : QString();
}
