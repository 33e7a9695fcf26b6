// A writer killed with SIGKILL at a random moment: reopening must find an intact file that
// holds every write the writer saw acknowledged, and no half of a transaction.

#include "common/TempDataDir.h"
#include "core/RecordStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

// The parent forks a writer, collects its acknowledgements through a pipe, kills it, and then
// compares the reopened file with them. Records sort by this sequence number, so the last one in
// order tells a later round where to continue.
constexpr uint32_t kSeqKey = MakePropId(1, CePropType::UInt32);
// Zero marks a single write. The writer raises its batch counter before each transaction, so a
// transaction's records carry a number from 1 up.
constexpr uint32_t kBatch = MakePropId(6, CePropType::UInt32);
constexpr uint32_t kLabel = MakePropId(2, CePropType::Text);
constexpr uint32_t kBatchSize = 5;

// What the writer reports after each call that answered success.
struct Ack {
    // Deleting goes out before the delete is tried, the other two only after their call has
    // succeeded.
    enum Kind : uint32_t { Written = 1, Deleted = 2, Deleting = 3 };
    // Four 32-bit fields make 16 bytes without padding, so the struct can cross the pipe as raw
    // bytes.
    uint32_t kind;
    uint32_t id;
    uint32_t seq;
    uint32_t batch;
};

// Order counts: a record read back must list its properties as RecordFor does. The four-iterator
// std::equal also rejects lists of different length.
bool SameProps(const CePropertyList& a, const CePropertyList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CeProperty& x, const CeProperty& y) {
        return x.id == y.id && x.number == y.number && x.text == y.text && x.blob == y.blob;
    });
}

// Sixteen bytes are far below the size up to which a pipe write is atomic, so a kill leaves a
// whole acknowledgement or none. _exit skips the exit handlers and stdio buffers the child
// inherited from the test process.
void Report(int fd, const Ack& ack) {
    if (write(fd, &ack, sizeof ack) != sizeof ack)
        _exit(4);
}

// Depends on its arguments alone, so the parent can rebuild the expected record from an
// acknowledgement. Sequence 100 gives 100 % 97 = 3, "Record 100" and 300 times 'w' (100 % 26 =
// 22).
CePropertyList RecordFor(uint32_t seq, uint32_t batch) {
    return {CeProperty::UInt32(1, seq), CeProperty::UInt32(0, seq % 97),
            CeProperty::Text(2, QString("Record %1").arg(seq)), CeProperty::UInt32(6, batch),
            CeProperty::Blob(5, QByteArray(300, char('a' + seq % 26)))};
}

// The child: single writes, five-record transactions and deletes, until it is killed.
[[noreturn]] void RunWriter(const QString& file, int fd) {
    CRecordStore store(file);
    if (!store.IsOpen())
        _exit(2);
    auto db = store.OpenDatabase("Crash", {}, true);
    if (!db) {
        store.CreateDatabase("Crash", 1, {kSeqKey});
        db = store.OpenDatabase("Crash", {}, true);
    }
    if (!db)
        _exit(3);
    // Continue numbering after an earlier round.
    uint32_t seq = 0;
    CePropertyList props;
    // The count is tested first because an empty database has no last position to seek to.
    if (db->RecordCount() > 0 && db->SeekBeginning(db->RecordCount() - 1) && db->ReadRecord(props))
        for (const CeProperty& p : props)
            if (p.id == kSeqKey)
                seq = p.number + 1;
    // A transaction adds one to batch but five to seq, so batch never overtakes seq, and
    // restarting from seq cannot meet a batch already in the file.
    uint32_t batch = seq; // unique per round as well
    std::vector<CeOid> singles;
    // Rounds 0 to 2 write singles, 3 commits a transaction, 4 and 5 write singles and 6 deletes
    // one. Where both conditions hold, as in round 27, the transaction wins.
    for (uint32_t round = 0;; ++round) {
        if (round % 4 == 3) {
            ++batch;
            // Held back until the commit has succeeded: a kill before that takes the records away,
            // so reporting them earlier would promise too much.
            std::vector<Ack> pending;
            if (!store.BeginTransaction())
                _exit(5);
            for (uint32_t i = 0; i < kBatchSize; ++i, ++seq) {
                const CeOid id = db->WriteRecord(0, RecordFor(seq, batch));
                if (!id)
                    _exit(6);
                pending.push_back({Ack::Written, id, seq, batch});
            }
            if (!store.CommitTransaction())
                _exit(7);
            for (const Ack& a : pending)
                Report(fd, a);
        } else if (round % 7 == 6 && singles.size() > 2) {
            // Taking the third newest single leaves newer records in place, so the highest
            // sequence number survives and a later round does not reuse it.
            const CeOid victim = singles[singles.size() - 3];
            singles.erase(singles.end() - 3);
            // A kill between the delete and its report may leave the record either way.
            Report(fd, {Ack::Deleting, victim, 0, 0});
            if (!db->DeleteRecord(victim))
                _exit(8);
            Report(fd, {Ack::Deleted, victim, 0, 0});
        } else {
            const CeOid id = db->WriteRecord(0, RecordFor(seq, 0));
            if (!id)
                _exit(9);
            singles.push_back(id);
            Report(fd, {Ack::Written, id, seq++, 0});
        }
    }
}

// Returns "ok" for an intact file and SQLite's messages otherwise. A failed open or prepare gives
// an empty string, which the caller's comparison rejects too. Opening read-write lets SQLite
// recover a log the killed writer left.
QString IntegrityCheck(const QString& file) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // SQLite wants the handle closed even when opening failed; closing or finalizing null does
    // nothing.
    sqlite3_close(db);
    return result;
}

// Reads whole acknowledgements from the pipe until the deadline (or the pipe's end when none
// is given); with untilAny, also stops as soon as there is one.
void Collect(int fd, std::vector<Ack>& acks, std::optional<std::chrono::steady_clock::time_point> deadline,
             bool untilAny = false) {
    // Keeps the tail of a split acknowledgement for the next call: 40 bytes yield two of them and
    // leave 8 waiting.
    static thread_local std::vector<char> partial;
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            // Also keeps a negative number from reaching poll, which would take it as a wait
            // without limit.
            if (left.count() <= 0)
                return;
            timeout = int(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout) <= 0)
            return;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        partial.insert(partial.end(), buffer, buffer + n);
        size_t whole = partial.size() / sizeof(Ack);
        for (size_t i = 0; i < whole; ++i) {
            Ack a;
            std::memcpy(&a, partial.data() + i * sizeof(Ack), sizeof a);
            acks.push_back(a);
        }
        partial.erase(partial.begin(), partial.begin() + ptrdiff_t(whole * sizeof(Ack)));
        if (untilAny && !acks.empty())
            return;
    }
}

TEST(RecordStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    TempDataDir dir;
    const QString file = dir.StoreFile();
    // The seed fixes the delays only; where in the writer's work the kill lands still varies.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(10, 250);

    // These outlive the rounds, so records from the first round are checked again after the last.
    // An id used twice would confuse the check, since a deleted id is expected to stay missing.
    std::map<CeOid, Ack> written;
    std::set<CeOid> deleted, deleting;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        // Without this the parent would hold a write end itself, and the last Collect, which has
        // no deadline, would never see the pipe end.
        close(fds[1]);

        std::vector<Ack> acks;
        // Wait for the first acknowledgement, so the kill lands while writing, not while opening.
        Collect(fds[0], acks, std::chrono::steady_clock::now() + std::chrono::seconds(20), true);
        // A writer that exits early closes the pipe, so this is reached without the full wait, and
        // the status then carries its exit code.
        if (acks.empty()) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            FAIL() << "the writer acknowledged nothing, status " << status;
        }
        Collect(fds[0], acks, std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random)));
        // Until now Collect kept draining the pipe, so the writer was not stalled by a full one.
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer failed before it was killed, status " << status;
        // What the writer sent before it died is still in the pipe. A Deleted left unread would
        // make a missing record look lost.
        Collect(fds[0], acks, std::nullopt);
        close(fds[0]);
        for (const Ack& a : acks) {
            if (a.kind == Ack::Written)
                written[a.id] = a;
            else if (a.kind == Ack::Deleted)
                deleted.insert(a.id);
            else
                deleting.insert(a.id);
        }

        ASSERT_EQ(IntegrityCheck(file), "ok");
        CRecordStore store(file);
        ASSERT_TRUE(store.IsOpen()) << store.LastError().toStdString();
        auto db = store.OpenDatabase("Crash", {kSeqKey}, false);
        ASSERT_TRUE(db);
        CePropertyList props;
        for (const auto& [id, ack] : written) {
            // A confirmed delete must be gone and an unconfirmed one may be either; all other
            // records must be there. An unconfirmed one that is found still has its contents
            // compared.
            const bool gone = deleted.count(id) > 0;
            const bool found = db->SeekRecord(id);
            if (!gone && !found && deleting.count(id))
                continue;
            ASSERT_EQ(found, !gone) << "record " << id;
            if (gone)
                continue;
            ASSERT_EQ(db->ReadRecord(props), id);
            EXPECT_TRUE(SameProps(props, RecordFor(ack.seq, ack.batch))) << "record " << id;
        }
        // Transactions land whole: every batch present holds all its records.
        std::map<uint32_t, uint32_t> batchSizes;
        auto walker = store.OpenDatabase("Crash", {}, true);
        // This walks the file's records, not the acknowledgements, so it also covers a transaction
        // whose commit finished but was not reported.
        while (walker->ReadRecord(props))
            for (const CeProperty& p : props)
                if (p.id == kBatch && p.number != 0)
                    ++batchSizes[p.number];
        for (const auto& [batch, count] : batchSizes)
            EXPECT_EQ(count, kBatchSize) << "batch " << batch;
    }
    // Each round waits for at least one acknowledgement, so more than three records show that the
    // writer got beyond its first write.
    EXPECT_GT(written.size(), 3u);
}

} // namespace
