#pragma once
// CFuzzWorkspace: the scratch folder of one fuzzing process. Each input is written to a file
// there and imported into a car store of its own, so every run starts from the same state
// and a finding replays alone. The stores live in memory and the folder in /dev/shm where
// there is one: making, syncing and removing files would cost more than the parsing under test.
// One object per process; the folder vanishes with it.

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

class CCarStore;
class CRecordStore;

class CFuzzWorkspace final {
public:
    // The one workspace of the process, made on first use.
    static CFuzzWorkspace& Instance();

    // Writes the bytes to a file of that name in the folder and answers its path.
    QString WriteInput(const QString& name, const uint8_t* data, size_t size);
    QString PathOf(const QString& name) const;

    // A fresh, empty store with one open car "My Car"; the previous one is thrown away.
    CCarStore& FreshStore();

private:
    CFuzzWorkspace();
    void DropStore();

    QTemporaryDir m_dir;
    std::unique_ptr<CRecordStore> m_records;
    std::unique_ptr<CCarStore> m_store;
};
