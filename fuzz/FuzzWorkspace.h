#pragma once
// CFuzzWorkspace: the scratch folder and the store of one fuzzing process. Each input is
// written to a file there and imported into a car on a store in memory that holds nothing
// else, so every run starts from the same state and a finding replays alone. The store is made
// once and put back to that state after each input (a checkpoint of its rows): making a store
// anew, its schema and its prepared statements, would cost more than most inputs. The folder
// lies in /dev/shm where there is one. One object per process; the folder vanishes with it.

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

    // The car store of one input, with the car "My Car" open on a store that holds nothing
    // else; the store is put back to that state when ReleaseCar is called or the next car taken.
    // See CFuzzCar, which pairs the two.
    CCarStore& TakeCar();
    void ReleaseCar();

private:
    CFuzzWorkspace();
    // A new store with the car, and its checkpoint.
    void MakeStore();

    QTemporaryDir m_dir;
    std::unique_ptr<CRecordStore> m_records;
    std::unique_ptr<CCarStore> m_store;
};
