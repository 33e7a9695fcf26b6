// The snapshots beside the data at uninstall: removed with the cars on yes, kept on any other
// answer, and only the program's own files, told by their names.

#include "setup/CarDataFixture.h"

#include "Carrowind.h"
#include "SnapshotCleaner.h"
#include "core/DataLocation.h"
#include "core/SnapshotFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a data folder with a car, settings and a snapshots folder in a chosen state, runs
// Uninstall_Init with a scripted answer and compares what is on disk before and after. The
// DataWithSnapshots constructor registers Answer as the question handler, and Answer returns
// g_answer, which the Uninstall helper sets just before the call. A DataWithSnapshots must
// therefore exist before Uninstall runs. The last test needs no folder: it hands names straight to
// CSnapshotCleaner::IsProgramFile.
int g_answer = CARROWIND_ANSWER_NO;

int Answer(const char*, const char*) {
    return g_answer;
}

// WithForeignFile holds what WithSnapshots holds plus my-notes.txt, so it tests the mix and not a
// foreign file on its own.
enum class Folder { Absent, Empty, WithSnapshots, WithForeignFile };

// There is no default label, so a compiler can warn when an enumerator is added without a name.
// The return after the switch is reached just for values outside the enumeration.
std::string NameOf(Folder f) {
    switch (f) {
    case Folder::Absent:
        return "absent";
    case Folder::Empty:
        return "empty";
    case Folder::WithSnapshots:
        return "with snapshots";
    case Folder::WithForeignFile:
        return "with a foreign file";
    }
    return "";
}

// A data folder with a car, settings and a snapshots folder in one of its states.
class DataWithSnapshots {
public:
    explicit DataWithSnapshots(Folder folder) {
        data.AddCars({"Van"});
        data.WriteSettings();
        Carrowind_SetQuestionHandler(&Answer);
        if (folder == Folder::Absent)
            return;
        // EXPECT_ and not ASSERT_, because the fatal macros contain a return that a constructor
        // does not accept. The folder has to be there before Write, which creates a file but no
        // folder.
        EXPECT_TRUE(EnsurePrivateDirectory(SnapshotsPath()));
        if (folder == Folder::WithSnapshots || folder == Folder::WithForeignFile)
            TakeSnapshots();
        if (folder == Folder::WithForeignFile)
            Write("my-notes.txt");
    }

    QString SnapshotsPath() const { return CSnapshotFolder(data.Folder()).Path(); }
    // isDir follows links, so a link to a folder counts as a folder here; the test with a link in
    // place of the folder asks isSymLink instead.
    bool FolderExists() const { return QFileInfo(SnapshotsPath()).isDir(); }
    // Every entry of the snapshots folder, hidden ones too; empty when there is no folder.
    QStringList Entries() const {
        // Hidden is needed for the partial files, whose names start with a dot: without it
        // TakeSnapshots would count 2 entries and not 4. Sorting by name lets two lists be
        // compared with ==.
        return QDir(SnapshotsPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void Write(const QString& name) {
        QFile file(QDir(SnapshotsPath()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contents");
    }

    CarDataFixture data;

private:
    // Snapshots as the program takes them, and what a crash while writing one leaves behind.
    void TakeSnapshots() {
        CSnapshotFolder snapshots(data.Folder());
        // A fixed moment in UTC, because the date ends up in the file names and the replace below
        // relies on finding 2024-05-02 there.
        const QDateTime now(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
        QString name;
        QString error;
        ASSERT_TRUE(snapshots.Take(data.StoreFile(), data.SettingsFile(), CSnapshotFolder::Kind::Daily, now,
                                   &name, &error))
            << error.toStdString();
        ASSERT_TRUE(snapshots.Take(data.StoreFile(), data.SettingsFile(),
                                   CSnapshotFolder::Kind::BeforeRestore, now.addDays(1), &name, &error))
            << error.toStdString();
        // The second Take has overwritten name, which now carries 2024-05-02. Moving it on to
        // 2024-05-03 and adding the dot and the ending gives the leftover a name of its own beside
        // the two finished snapshots.
        const QString partial = "." + name.replace("2024-05-02", "2024-05-03") + ".Xy12Zq.partial";
        Write(partial);
        Write(partial + "-journal");
        // Two finished snapshots, the partial file and its journal.
        ASSERT_EQ(Entries().size(), 4);
    }
};

class SnapshotRemovalTest : public ::testing::Test {
protected:
    // The language must come from the test, never from the machine.
    ScopedEnv lcAll{"LC_ALL", std::nullopt};
    // Unset like LC_ALL, because both rank before LANG and would override the English set below.
    ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang{"LANG", "en_US.UTF-8"};

    static int Uninstall(int answer) {
        g_answer = answer;
        return Uninstall_Init(nullptr, "/opt/gravelynth");
    }
};

} // namespace

TEST_F(SnapshotRemovalTest, GoWithTheCarsOnlyWhenTheUserAgrees) {
    struct Case {
        int answer;
        Folder folder;
        bool folderStays;
        QStringList left; // what stays in the folder when the user agreed
    };
    // With yes and a foreign file the four program files go, and my-notes.txt keeps the folder in
    // place. For no and cancel the last column is not read, since the entries are compared with
    // those from before.
    const Case cases[] = {
        {CARROWIND_ANSWER_YES, Folder::Absent, false, {}},
        {CARROWIND_ANSWER_YES, Folder::Empty, false, {}},
        {CARROWIND_ANSWER_YES, Folder::WithSnapshots, false, {}},
        {CARROWIND_ANSWER_YES, Folder::WithForeignFile, true, {"my-notes.txt"}},
        {CARROWIND_ANSWER_NO, Folder::Absent, false, {}},
        {CARROWIND_ANSWER_NO, Folder::Empty, true, {}},
        {CARROWIND_ANSWER_NO, Folder::WithSnapshots, true, {}},
        {CARROWIND_ANSWER_NO, Folder::WithForeignFile, true, {}},
        {CARROWIND_ANSWER_CANCEL, Folder::WithSnapshots, true, {}},
    };
    for (const Case& c : cases) {
        const bool yes = c.answer == CARROWIND_ANSWER_YES;
        SCOPED_TRACE((yes                               ? "yes, folder "
                      : c.answer == CARROWIND_ANSWER_NO ? "no, folder "
                                                        : "cancel, folder ") +
                     NameOf(c.folder));
        // Built anew in each round, so that what one case removes is not missing in the next.
        DataWithSnapshots data(c.folder);
        const QStringList before = data.Entries();
        const QByteArray settings = data.data.FileBytes(data.data.SettingsFile());

        Uninstall(c.answer);

        EXPECT_EQ(data.FolderExists(), c.folderStays);
        EXPECT_EQ(data.Entries(), yes ? c.left : before);
        // One comparison covers both directions: after yes the list of cars must be empty, after
        // no or cancel Van must still be in it.
        EXPECT_EQ(data.data.DatabaseNames().isEmpty(), yes) << "the snapshots go with the cars, never alone";
        EXPECT_EQ(data.data.FileBytes(data.data.SettingsFile()), settings);
    }
}

TEST_F(SnapshotRemovalTest, StayWhileTheProgramRuns) {
    DataWithSnapshots data(Folder::WithSnapshots);
    const QStringList before = data.Entries();
    // Held by this process until the test ends, so the clean-up meets a taken lock although the
    // answer is yes.
    CDataLock program(data.data.Folder());
    ASSERT_TRUE(program.TryLock());

    Uninstall(CARROWIND_ANSWER_YES);

    EXPECT_EQ(data.Entries(), before);
}

TEST_F(SnapshotRemovalTest, GoAlsoWhenTheStoreIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(CarDataFixture&)> spoil;
    };
    // In both cases there are no cars the clean-up could delete: the first store is too new for
    // it, the second is gone. The snapshots must go all the same, so their removal cannot hang on
    // the outcome for the store.
    const Case cases[] = {
        {"a store of a newer version",
         [](CarDataFixture& d) { d.Execute("UPDATE meta SET value = 3 WHERE key = 'schema_version'"); }},
        {"no store", [](CarDataFixture& d) { ASSERT_TRUE(QFile::remove(d.StoreFile())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataWithSnapshots data(Folder::WithSnapshots);
        c.spoil(data.data);
        Uninstall(CARROWIND_ANSWER_YES);
        EXPECT_FALSE(data.FolderExists());
    }
}

// What is not the program's own stays where it is, and what it stands in with it.
TEST_F(SnapshotRemovalTest, LeaveWhatIsNotThePrograms) {
    DataWithSnapshots data(Folder::WithSnapshots);
    const QString outside = data.data.Folder() + "/elsewhere";
    // This folder shows whether the link made below was followed: it lies in the link's target and
    // would be in danger if the clean-up went through the link.
    ASSERT_TRUE(QDir().mkpath(outside + "/2024-05-04-080000-000-daily.gravelynth-backup"));
    // A folder and a link that carry a snapshot's name are no snapshots.
    ASSERT_TRUE(QDir().mkpath(data.SnapshotsPath() + "/2024-05-05-080000-000-daily.gravelynth-backup"));
    ASSERT_TRUE(
        QFile::link(outside, data.SnapshotsPath() + "/2024-05-06-080000-000-daily.gravelynth-backup"));

    Uninstall(CARROWIND_ANSWER_YES);

    // The four program files are gone, while the folder and the link stay although their names
    // fit; so the name alone does not decide, the kind of entry counts too.
    EXPECT_EQ(data.Entries(), QStringList({"2024-05-05-080000-000-daily.gravelynth-backup",
                                           "2024-05-06-080000-000-daily.gravelynth-backup"}));
    EXPECT_TRUE(QFileInfo(outside + "/2024-05-04-080000-000-daily.gravelynth-backup").isDir());
}

TEST_F(SnapshotRemovalTest, ALinkInPlaceOfTheFolderIsNotFollowed) {
    // Absent leaves the path free, so that the link can be created there.
    DataWithSnapshots data(Folder::Absent);
    const QString elsewhere = data.data.Folder() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The file carries a valid snapshot name, so it would be deleted if the clean-up listed the
    // folder through the link.
    QFile file(elsewhere + "/2024-05-01-080000-000-daily.gravelynth-backup");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(elsewhere, data.SnapshotsPath()));

    Uninstall(CARROWIND_ANSWER_YES);

    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(QFileInfo(data.SnapshotsPath()).isSymLink());
}

TEST(SnapshotNames, AreTheProgramsOnlyWhenWhollyAlike) {
    struct Case {
        const char* name;
        bool ours;
    };
    // The accepted shape is date, six digits, three digits, then daily or before-restore and the
    // ending. After it may come one of -journal, -wal or -shm, or, with a leading dot, six letters
    // or digits and .partial, itself with -journal at most in this table. For example 143005-12
    // fails with two digits where three belong, and a1B2c with five characters where six belong.
    const Case cases[] = {
        {"2024-05-01-143005-123-daily.gravelynth-backup", true},
        {"2024-05-01-143005-123-before-restore.gravelynth-backup", true},
        {".2024-05-01-143005-123-daily.gravelynth-backup.a1B2c3.partial", true}, // being written
        {".2024-05-01-143005-123-daily.gravelynth-backup.a1B2c3.partial-journal", true},
        {"2024-05-01-143005-123-daily.gravelynth-backup-wal", true},
        {"2024-05-01-143005-123-daily.gravelynth-backup-shm", true},
        {"2024-05-01-143005-123-weekly.gravelynth-backup", false},    // another reason
        {"2024-05-01-143005-123-daily.gravelynth-backup.bak", false}, // renamed by the user
        {"mine-2024-05-01-143005-123-daily.gravelynth-backup", false},
        {"2024-05-01-143005-12-daily.gravelynth-backup", false}, // a digit short
        {"2024-05-01-1430051-123-daily.gravelynth-backup", false},
        {"2024-05-0x-143005-123-daily.gravelynth-backup", false},
        {"2024_05-01-143005-123-daily.gravelynth-backup", false},
        {"2024-05-01-143005-123-daily.GRAVELYNTH-BACKUP", false},
        {"2024-05-01-143005-123-daily.gravelynth-backup-journal-wal", false},
        {"2024-05-01-143005-123-daily.gravelynth-backup.a1B2c3.partial", false}, // not hidden
        {".2024-05-01-143005-123-daily.gravelynth-backup.a1B2c.partial", false}, // five letters
        {".2024-05-01-143005-123-daily.gravelynth-backup.a1B2c!.partial", false},
        {".notes.txt.a1B2c3.partial", false},
        {".gravelynth-backup", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSnapshotCleaner::IsProgramFile(c.name), c.ours) << c.name;
}
