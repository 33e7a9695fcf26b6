// The snapshots beside the data: names that sort by age, the daily rule, and the newest seven
// kept, whatever else lies in the folder.
#include "core/SnapshotFolder.h"
#include "common/BackupFixture.h"
#include "core/DataLocation.h"

namespace {

// A fixed UTC time keeps the snapshot names, which are built from it, the same on every machine.
const QDateTime kStart(QDate(2024, 3, 30), QTime(22, 15, 0), Qt::UTC);

class SnapshotFolderTest : public BackupFixture {
protected:
    // Returns the name the snapshot was given. The optional keep names an older snapshot that the
    // clean-up after this one must spare.
    QString Take(CSnapshotFolder::Kind kind, const QDateTime& at, const QString& keep = QString()) {
        QString name;
        QString error;
        EXPECT_TRUE(snapshots.Take(dir.StoreFile(), dir.SettingsFile(), kind, at, &name, &error, keep))
            << error.toStdString();
        return name;
    }
    // Keeps the order of List, oldest first, which the tests compare directly.
    QStringList Names() const {
        QStringList names;
        for (const CSnapshotFolder::Snapshot& s : snapshots.List())
            names << s.name;
        return names;
    }

    CSnapshotFolder snapshots{dir.Path()};
};

TEST_F(SnapshotFolderTest, SnapshotsRotateAfterTheSeventh) {
    QStringList taken;
    for (int day = 0; day < 9; ++day) {
        taken << Take(CSnapshotFolder::Kind::Daily, kStart.addDays(day));
        // Up to the seventh snapshot the offset is 0 and all are expected. After the ninth it is 9
        // - 7 = 2, so the first two are gone and the oldest left is from day 2.
        EXPECT_EQ(Names(), taken.mid(std::max(0, int(taken.size()) - 7))) << "day " << day;
    }
    EXPECT_EQ(taken.front(), QStringLiteral("2024-03-30-221500-000-daily.gravelynth-backup"));
    const std::vector<CSnapshotFolder::Snapshot> list = snapshots.List();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list.front().takenAt, kStart.addDays(2));
    EXPECT_EQ(list.back().kind, CSnapshotFolder::Kind::Daily);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(snapshots.Path()) & others, QFile::Permissions()) << "mode 0700";
}

TEST_F(SnapshotFolderTest, AnotherFileIsNeitherListedNorRemovedAndTheKeptOneStays) {
    // The folder is made here because the foreign files must be in it before the first snapshot is
    // taken.
    ASSERT_TRUE(EnsurePrivateDirectory(snapshots.Path()));
    // The second name has the ending of a daily snapshot but no full time stamp, so the ending
    // alone must not make a file count as one.
    const QString foreign[] = {QStringLiteral("notes.txt"),
                               QStringLiteral("2024-bad-daily.gravelynth-backup")};
    for (const QString& name : foreign) {
        QFile file(QDir(snapshots.Path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString oldest = Take(CSnapshotFolder::Kind::BeforeRestore, kStart);
    // With the first one, ten snapshots are taken. The newest seven are those of days 3 to 9, and
    // the kept one stays in addition to them, not in place of one.
    for (int day = 1; day < 10; ++day)
        Take(CSnapshotFolder::Kind::Daily, kStart.addDays(day), oldest);
    const QStringList names = Names();
    EXPECT_EQ(names.size(), 8) << "seven and the one to keep";
    EXPECT_EQ(names.front(), oldest);
    for (const QString& name : foreign)
        EXPECT_TRUE(QFile::exists(QDir(snapshots.Path()).filePath(name))) << name.toStdString();
    // PathOf gives an empty string for a name that is not a snapshot's, including one that leads
    // out of the folder.
    EXPECT_EQ(snapshots.PathOf(QStringLiteral("notes.txt")), QString());
    EXPECT_EQ(snapshots.PathOf(QStringLiteral("../gravelynth.sqlite3")), QString());
    EXPECT_EQ(snapshots.PathOf(oldest), QDir(snapshots.Path()).filePath(oldest));
}

TEST_F(SnapshotFolderTest, TwoInOneMillisecondStillSortInOrder) {
    const QString first = Take(CSnapshotFolder::Kind::Daily, kStart);
    const QString second = Take(CSnapshotFolder::Kind::BeforeRestore, kStart);
    EXPECT_EQ(Names(), (QStringList{first, second}));
    // The three digits after the time go from 000 to 001. With equal digits the kind would decide
    // the order, and "before-restore" would sort ahead of "daily" although it was taken later.
    EXPECT_EQ(second, QStringLiteral("2024-03-30-221500-001-before-restore.gravelynth-backup"));
}

TEST_F(SnapshotFolderTest, TheDailySnapshotIsDueWhenNoneIsYoungerThanADay) {
    EXPECT_TRUE(snapshots.IsDailyDue(kStart)) << "no snapshot yet";
    // A day is 24 hours, so 23 hours is too young and 25 is old enough. A snapshot of either kind
    // counts, but one dated after now does not, or a clock set back would hold up the daily
    // snapshot until time caught up.
    const struct {
        const char* what;
        CSnapshotFolder::Kind kind;
        qint64 secondsBeforeNow; // negative: after now
        bool due;
    } cases[] = {
        {"23 hours old", CSnapshotFolder::Kind::Daily, 23 * 3600, false},
        {"25 hours old", CSnapshotFolder::Kind::Daily, 25 * 3600, true},
        {"an hour old, from a restore", CSnapshotFolder::Kind::BeforeRestore, 3600, false},
        {"from a clock that was set back", CSnapshotFolder::Kind::Daily, -3600, true},
    };
    for (const auto& c : cases) {
        // Each case must see only its own snapshot; one left from the case before could change the
        // answer.
        QDir(snapshots.Path()).removeRecursively();
        Take(c.kind, kStart.addSecs(-c.secondsBeforeNow));
        EXPECT_EQ(snapshots.IsDailyDue(kStart), c.due) << c.what;
    }
}

TEST_F(SnapshotFolderTest, AFolderThatCannotBeMadeIsReported) {
    // A file where the folder belongs.
    QFile blocker(snapshots.Path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Starts with a value to show that a failed Take clears the name, so a caller cannot mistake
    // an old one for a new snapshot.
    QString name = QStringLiteral("stale");
    QString error;
    EXPECT_FALSE(snapshots.Take(dir.StoreFile(), dir.SettingsFile(), CSnapshotFolder::Kind::Daily, kStart,
                                &name, &error));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(error, QStringLiteral("the folder %1 cannot be made").arg(snapshots.Path()));
    EXPECT_TRUE(snapshots.List().empty());
}

// A start killed while it wrote the daily snapshot leaves a hidden partial file of full size;
// the next snapshot removes it, and nothing else.
TEST_F(SnapshotFolderTest, APartialSnapshotOfAKilledStartGoesWithTheNext) {
    ASSERT_TRUE(QDir().mkpath(snapshots.Path()));
    const QString partial =
        snapshots.Path() + QStringLiteral("/.2024-03-30-221500-000-daily.gravelynth-backup.k9Xq2Z.partial");
    const QString mine = snapshots.Path() + QStringLiteral("/my notes.txt");
    // Both files get the same size and contents, so only the name can decide which one is removed.
    for (const QString& path : {partial, mine}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(20000, 'p'));
    }
    Take(CSnapshotFolder::Kind::Daily, kStart);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_TRUE(QFile::exists(mine));
    // The partial file carries the same time as the new snapshot, yet the new name still has 000:
    // an unfinished file does not use up a name.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("2024-03-30-221500-000-daily.gravelynth-backup")});
}

} // namespace
