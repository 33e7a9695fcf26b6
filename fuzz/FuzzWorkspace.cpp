#include "fuzz/FuzzWorkspace.h"

#include "core/CarHeader.h"
#include "core/CarStore.h"
#include "core/RecordStore.h"

#include <QDir>
#include <QFile>

namespace {

QString ScratchTemplate() {
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
    return base + QStringLiteral("/gravelynth-fuzz-XXXXXX");
}

const QString kCarName = QStringLiteral("My Car");

} // namespace

CFuzzWorkspace& CFuzzWorkspace::Instance() {
    // Statics are destroyed in the reverse order of their making: Qt's locale data, which the
    // car store reads on its way out, is made first here, so it outlives the workspace.
    static const CCarHeader warmUp;
    static CFuzzWorkspace workspace;
    return workspace;
}

CFuzzWorkspace::CFuzzWorkspace() : m_dir(ScratchTemplate()) {}

QString CFuzzWorkspace::PathOf(const QString& name) const {
    return m_dir.filePath(name);
}

QString CFuzzWorkspace::WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = PathOf(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

void CFuzzWorkspace::MakeStore() {
    m_store.reset();
    // In memory (SQLite's name for that): the store under test is the same, but no input waits
    // for a file to be made, synced and removed.
    m_records = std::make_unique<CRecordStore>(QStringLiteral(":memory:"));
    {
        // Every input starts from a car; without one the run would test nothing.
        CCarStore store(*m_records);
        if (!store.OpenCar(kCarName))
            qFatal("the fuzz workspace cannot make its car: %s", qPrintable(store.LastError()));
        if (!store.CloseCar())
            qFatal("the fuzz workspace cannot close its car: %s", qPrintable(store.LastError()));
    }
    if (!m_records->KeepCheckpoint())
        qFatal("the fuzz workspace cannot keep its store's state: %s", qPrintable(m_records->LastError()));
}

void CFuzzWorkspace::ReleaseCar() {
    if (!m_store)
        return;
    // Closing the car may still write; the checkpoint undoes that along with the rest.
    m_store.reset();
    // A store that cannot go back is made anew: slower, but the next input starts clean.
    if (!m_records->RestoreCheckpoint())
        MakeStore();
}

CCarStore& CFuzzWorkspace::TakeCar() {
    ReleaseCar();
    if (!m_records)
        MakeStore();
    m_store = std::make_unique<CCarStore>(*m_records);
    if (!m_store->OpenCar(kCarName))
        qFatal("the fuzz workspace cannot open its car: %s", qPrintable(m_store->LastError()));
    return *m_store;
}
