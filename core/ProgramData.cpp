#include "core/ProgramData.h"

#include "core/CarStore.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString SettingsFileFor(const QString& dataDirectory) {
    return dataDirectory.isEmpty() ? DefaultSettingsFile()
                                   : QDir(dataDirectory).filePath(QLatin1String(kSettingsFileName));
}

} // namespace

CProgramData::CProgramData(const QString& dataDirectory)
    : m_dataDirectory(dataDirectory.isEmpty() ? DefaultDataDirectory() : dataDirectory),
      m_settingsFile(SettingsFileFor(dataDirectory)), m_lock(m_dataDirectory) {}

CProgramData::~CProgramData() {
    // The car store closes its car, writing the category placeholders, while the record store
    // is still there.
    m_store.reset();
    m_records.reset();
}

CProgramData::Status CProgramData::Open() {
    if (!EnsurePrivateDirectory(m_dataDirectory))
        return Status::NoDataFolder;
    // Nothing of the data is touched before the lock is held, not even the settings.
    if (!m_lock.TryLock())
        return Status::InUse;
    QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    SetSettingsFilePath(m_settingsFile);
    m_records = std::make_unique<CRecordStore>(StoreFile());
    if (!m_records->IsOpen())
        return Status::StoreFailed;
    m_store = std::make_unique<CCarStore>(*m_records);
    m_options.LoadOptions();
    return Status::Open;
}

QString CProgramData::StoreFile() const {
    return QDir(m_dataDirectory).filePath(QLatin1String(kStoreFileName));
}

QString CProgramData::StoreError() const {
    return m_records ? m_records->LastError() : QString();
}
