#pragma once
// Test helper: a car store on a temporary data directory, with shortcuts to add entries,
// take a snapshot of what the store holds (to prove that a refused file changed nothing),
// and write or read the bytes of files beside it.

#include "common/MakeEntry.h"
#include "common/TempStore.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

// Everything of an entry that a file carries, comparable as a whole.
struct EntryRow {
    uint32_t dateKey;
    uint32_t odometer;
    uint32_t cost;
    uint32_t fuel;
    uint16_t flags;
    QString note;
    QString category;
    friend bool operator==(const EntryRow&, const EntryRow&) = default;
    friend std::ostream& operator<<(std::ostream& out, const EntryRow& r) {
        return out << r.dateKey << " " << r.odometer << " " << r.cost << " " << r.fuel << " " << r.flags
                   << " \"" << r.note.toStdString() << "\" \"" << r.category.toStdString() << "\"";
    }
};

class StoreFixture : public ::testing::Test, public TempStore {
protected:
    CLogEntry Add(CDate date, uint32_t odometer, uint32_t fuel, uint32_t cost, const QString& category,
                  const QString& note = QString(), uint16_t flags = 0) {
        CLogEntry e = MakeEntry(date, odometer, fuel, cost, category, note, flags);
        EXPECT_TRUE(store->SaveEntry(e));
        return e;
    }

    std::vector<EntryRow> Entries() {
        std::vector<EntryRow> rows;
        CLogEntry e;
        for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
            rows.push_back(
                {e.Date().DateKey(), e.Odometer(), e.Cost(), e.Fuel(), e.Flags(), e.Note(), e.Category()});
        return rows;
    }

    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadFile(const QString& name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
};
