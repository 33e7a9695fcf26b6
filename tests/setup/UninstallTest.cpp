// The uninstall clean-up through the library's exports, with a question handler in place of
// the message box.

#include "setup/CarDataFixture.h"

#include "Carrowind.h"
#include "InstallerDataLock.h"
#include "core/DataLocation.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Calls Uninstall_Init with a scripted answer and checks which databases, records, settings and
// lock files are left. RecordingHandler stands in for the message box: it appends the question to
// g_asked and returns g_answer, which has to be set before the call. The fixture registers it anew
// for each of its tests. Further tests outside the fixture check the lock against the program's
// own CDataLock, and the folder that is found through the environment.
constexpr uint32_t kCarType = 0x4D667A56;

// Holds copies of the texts, so that a test can compare them after Uninstall_Init has returned,
// however long the handler's pointers last.
struct Asked {
    std::string title;
    std::string text;
};
// Grows with each question, so a test that counts questions over several runs must clear it in
// between.
std::vector<Asked> g_asked;
int g_answer = CARROWIND_ANSWER_NO;

int RecordingHandler(const char* title, const char* text) {
    g_asked.push_back({title, text});
    return g_answer;
}

class UninstallTest : public ::testing::Test {
protected:
    // The language must come from the test, never from the machine.
    ScopedEnv lcAll{"LC_ALL", std::nullopt};
    // Both variables rank before LANG, so they have to be unset for the English in LANG to take
    // effect.
    ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang{"LANG", "en_US.UTF-8"};
    CarDataFixture data;

    // The handler and g_asked outlive a single test, so both are put into a known state here;
    // otherwise the questions of an earlier test would be counted again.
    void SetUp() override {
        g_asked.clear();
        Carrowind_SetQuestionHandler(&RecordingHandler);
    }
    int Uninstall(int answer) {
        g_answer = answer;
        return Uninstall_Init(nullptr, "/opt/gravelynth");
    }
};

// The prefix PendraluxGravelynth followed by the car's name, in the order the cars are added. The
// comparison is of lists, so the order matters.
const QStringList kThreeCars = {"PendraluxGravelynthMy Car", "PendraluxGravelynthVan",
                                "PendraluxGravelynthBike"};

} // namespace

TEST_F(UninstallTest, YesRemovesEveryCarAndLeavesTheSettings) {
    data.AddCars({"My Car", "Van", "Bike"});
    data.WriteSettings();
    // Makes sure the three cars were there at first; without this the empty list at the end would
    // prove nothing.
    ASSERT_EQ(data.DatabaseNames(), kThreeCars);
    const QByteArray settings = data.FileBytes(data.SettingsFile());
    ASSERT_FALSE(settings.isEmpty());

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    // One question for all three cars, not one for each.
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].title, "Gravelynth");
    EXPECT_EQ(g_asked[0].text, "Remove all Gravelynth data?");
    EXPECT_EQ(data.DatabaseNames(), QStringList());
    // Counted over the whole store, so records left behind by a deleted database would show up
    // here.
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_EQ(data.FileBytes(data.SettingsFile()), settings);
    EXPECT_FALSE(QFile::exists(data.Folder() + "/gravelynth.lock")) << "the library's lock is released";
    EXPECT_EQ(Uninstall_Exit(nullptr), CARROWIND_UNINSTALL_EXIT_DONE);
}

TEST_F(UninstallTest, AnswersOtherThanYesDeleteNothing) {
    struct Case {
        int answer;
        int expected;
    };
    // Only the cancel answer stops the uninstall. Any other value in the table lets it go on and
    // is treated as No, so a broken handler cannot cause a deletion.
    const Case cases[] = {
        {CARROWIND_ANSWER_NO, CARROWIND_UNINSTALL_INIT_CONTINUE},
        {CARROWIND_ANSWER_CANCEL, CARROWIND_UNINSTALL_INIT_CANCEL},
        {0, CARROWIND_UNINSTALL_INIT_CONTINUE},  // a handler that failed to ask
        {-1, CARROWIND_UNINSTALL_INIT_CONTINUE}, // an answer no button gives
        {1, CARROWIND_UNINSTALL_INIT_CONTINUE},  // OK is no yes
    };
    // Added once for all rounds: no round may delete anything, so each one starts from the same
    // three cars and the same record count.
    data.AddCars({"My Car", "Van", "Bike"});
    const int records = data.RecordCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(Uninstall(c.answer), c.expected);
        EXPECT_EQ(data.DatabaseNames(), kThreeCars);
        EXPECT_EQ(data.RecordCount(), records);
    }
}

TEST_F(UninstallTest, QuestionIsGermanForTheGermanSpeakingLanguages) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool german;
    };
    // The order of rank is LC_ALL, LC_MESSAGES, LANG, and the first one that is set and not empty
    // decides. With C, de_CH, de_CH the C wins and the question is English; with two empty strings
    // and de_AT the choice falls to LANG and it is German.
    const Case cases[] = {
        {nullptr, nullptr, "de_CH.UTF-8", true},       // 2055
        {nullptr, nullptr, "de_AT", true},             // 3079
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},  // 1031
        {nullptr, nullptr, "de_LU.UTF-8", false},      // 4103 is no German of the three
        {nullptr, nullptr, "en_GB.UTF-8", false},      //
        {nullptr, nullptr, nullptr, false},            // no locale at all
        {nullptr, "de_CH.UTF-8", "en_US.UTF-8", true}, // messages before the language
        {"C", "de_CH.UTF-8", "de_CH.UTF-8", false},    // LC_ALL before everything
        {"de_CH.UTF-8", "en_US.UTF-8", "en_US", true}, //
        {"", "", "de_AT.UTF-8", true},                 // empty ones do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        // Keeps unset and empty apart: a null pointer becomes nullopt, while "" becomes an empty
        // string, which the last case needs.
        auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        ScopedEnv all("LC_ALL", opt(c.lcAll));
        ScopedEnv messages("LC_MESSAGES", opt(c.lcMessages));
        ScopedEnv language("LANG", opt(c.lang));
        // SetUp runs once for the whole table, so without this the second round would count 2
        // questions and look at the text of the first.
        g_asked.clear();
        Uninstall(CARROWIND_ANSWER_NO);
        ASSERT_EQ(g_asked.size(), 1u);
        EXPECT_EQ(g_asked[0].title, c.german ? "Gravelynt" : "Gravelynth");
        // C3 B6 is the letter ö in UTF-8. The s after it is no hexadecimal digit, so the escape
        // ends where it should.
        EXPECT_EQ(g_asked[0].text,
                  c.german ? "Alle Gravelynt-Daten l\xC3\xB6schen?" : "Remove all Gravelynth data?");
    }
}

TEST_F(UninstallTest, KeepsDatabasesThatAreNoCars) {
    // The one real car, with both prefix and type right; it has to go, which shows that the
    // clean-up did run.
    data.AddCars({"Van"});
    data.AddDatabase("NotesOfAnotherProgram", kCarType);          // the car type, not the prefix
    data.AddDatabase("pendraluxgravelynthLower", kCarType);       // the prefix in another case
    data.AddDatabase("PendraluxGravelynthAddresses", 0x41424344); // the prefix, another type
    data.AddDatabase("PendraluxGravelynt", kCarType);             // one character short

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    // Four databases are kept, and the 4 records below are theirs; none of Van's may be among
    // them.
    EXPECT_EQ(data.DatabaseNames(), QStringList({"NotesOfAnotherProgram", "pendraluxgravelynthLower",
                                                 "PendraluxGravelynthAddresses", "PendraluxGravelynt"}));
    EXPECT_EQ(data.RecordCount(), 4) << "the kept databases keep their records";
}

TEST_F(UninstallTest, ADatabaseThatCannotBeDeletedEndsNothingButItself) {
    // Created first, so every pass finds it first.
    data.AddDatabase("PendraluxGravelynthStuck", kCarType);
    data.AddCars({"Van", "Bike"});
    // The trigger makes SQLite abort the DELETE of this one row with an error, while the rows of
    // Van and Bike can be deleted as usual. Deleting by taking the first match until none is left
    // would not end here, so the clean-up has to step past a failure.
    data.Execute(
        "CREATE TRIGGER keep_stuck BEFORE DELETE ON databases WHEN old.name = 'PendraluxGravelynthStuck'"
        " BEGIN SELECT RAISE(ABORT, 'kept'); END;");

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    EXPECT_EQ(data.DatabaseNames(), QStringList({"PendraluxGravelynthStuck"}));
    EXPECT_EQ(data.RecordCount(), 1) << "its records were deleted in the transaction that failed";
}

TEST_F(UninstallTest, LeavesAStoreOfANewerVersionAlone) {
    data.AddCars({"Van"});
    // Written straight into the store, because 3 is a schema version the clean-up must refuse to
    // touch.
    data.Execute("UPDATE meta SET value = 3 WHERE key = 'schema_version'");
    const int records = data.RecordCount();

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    EXPECT_EQ(data.RecordCount(), records);
    // Set back before the names are read; the record count above was taken while the store still
    // carried version 3.
    data.Execute("UPDATE meta SET value = 1 WHERE key = 'schema_version'");
    EXPECT_EQ(data.DatabaseNames(), QStringList({"PendraluxGravelynthVan"}));
}

TEST_F(UninstallTest, WithoutAStoreCreatesNothing) {
    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);
    EXPECT_FALSE(QFile::exists(data.StoreFile()));
    EXPECT_FALSE(QFile::exists(data.Folder() + "/gravelynth.lock"));

    // Second case: now the folder itself is missing, and the clean-up must not create it just to
    // look for a store or to take a lock.
    const QString missing = data.Folder() + "/not-there";
    Carrowind_SetDataDirectory(QFile::encodeName(missing).constData());
    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(UninstallTest, DeletesNothingWhileTheProgramRuns) {
    data.AddCars({"My Car", "Van"});
    // The program's own lock, held by this test until it ends. The clean-up still returns the
    // continue code, so a running program prevents the deletion but not the uninstall.
    CDataLock program(data.Folder());
    ASSERT_TRUE(program.TryLock());

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    EXPECT_EQ(data.DatabaseNames(), QStringList({"PendraluxGravelynthMy Car", "PendraluxGravelynthVan"}));
    EXPECT_TRUE(QFile::exists(data.Folder() + "/gravelynth.lock")) << "the program's lock stays";
}

TEST_F(UninstallTest, TakesOverTheLockOfAProgramThatHasEnded) {
    data.AddCars({"Van"});
    // Gives a PID that belonged to a real process which has ended. The waitpid below is part of
    // that: until the child is reaped it stays in the process table and its PID still counts as in
    // use.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // _exit skips the exit handlers and the flushing of buffers the child has copied from the test
    // program.
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    QFile lock(data.Folder() + "/gravelynth.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock file holds PID, program name and host name, one to a line. The host must be this
    // one, since a PID from elsewhere says nothing about processes here.
    lock.write(QByteArray::number(ended) + "\ngravelynth\n" + u.nodename + "\n");
    lock.close();

    EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);

    EXPECT_EQ(data.DatabaseNames(), QStringList());
    EXPECT_FALSE(lock.exists());
}

TEST_F(UninstallTest, KeepsALockItCannotJudge) {
    struct Case {
        const char* contents;
    };
    // On Linux no PID reaches 999999999, so by its number alone the last lock would look
    // abandoned; the other host name is what protects it.
    const Case cases[] = {
        {""},                                      // being written right now
        {"12x\ngravelynth\n"},                     // garbled
        {"999999999\ngravelynth\nanother-host\n"}, // a process elsewhere, whatever its PID
    };
    data.AddCars({"Van"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        QFile lock(data.Folder() + "/gravelynth.lock");
        // Truncate clears what the round before has written, so the file holds just this case's
        // contents.
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(c.contents);
        lock.close();
        EXPECT_EQ(Uninstall(CARROWIND_ANSWER_YES), CARROWIND_UNINSTALL_INIT_CONTINUE);
        EXPECT_EQ(data.DatabaseNames(), QStringList({"PendraluxGravelynthVan"}));
        EXPECT_EQ(data.FileBytes(lock.fileName()), QByteArray(c.contents));
    }
}

// The program must see the library's lock as held by a live process, or it could start in
// the middle of the deletions.
TEST(InstallerDataLock, KeepsTheProgramOutWhileHeld) {
    TempDataDir dir;
    // Held by a pointer, so that reset can release the lock in the middle of the test.
    auto installer = std::make_unique<CInstallerDataLock>(
        QFile::encodeName(dir.Path() + "/gravelynth.lock").toStdString());
    ASSERT_TRUE(installer->Acquire());
    {
        CDataLock program(dir.Path());
        EXPECT_FALSE(program.TryLock());
    }
    installer.reset();
    CDataLock program(dir.Path());
    EXPECT_TRUE(program.TryLock());
    // The roles are now swapped: program holds the lock, and the installer's side must fail to
    // take it.
    CInstallerDataLock second(QFile::encodeName(dir.Path() + "/gravelynth.lock").toStdString());
    EXPECT_FALSE(second.Acquire());
}

TEST(DataDirectory, FollowsTheProgramsFolderUnlessGiven) {
    struct Case {
        const char* name;
        const char* gravelynthDataDir; // relative to the temporary folder
        const char* xdgDataHome;       // relative unless it starts with '!' (used as is)
        const char* home;
        const char* expectedFolder;
    };
    // The fixture puts its store in the last column's folder. A relative XDG_DATA_HOME is passed
    // over in favour of HOME, and GRAVELYNTH_DATA_DIR is used as it stands, without
    // Pendralux/Gravelynth added.
    const Case cases[] = {
        {"XDG_DATA_HOME", nullptr, "xdg", "home", "xdg/Pendralux/Gravelynth"},
        {"home", nullptr, nullptr, "home", "home/.local/share/Pendralux/Gravelynth"},
        {"relative XDG_DATA_HOME", nullptr, "!relative", "home", "home/.local/share/Pendralux/Gravelynth"},
        {"GRAVELYNTH_DATA_DIR", "given", "xdg", "home", "given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir temp;
        auto at = [&](const char* v) -> std::optional<std::string> {
            if (v == nullptr)
                return std::nullopt;
            if (v[0] == '!')
                return std::string(v + 1);
            return QFile::encodeName(temp.Path() + '/' + v).toStdString();
        };
        ScopedEnv given("GRAVELYNTH_DATA_DIR", at(c.gravelynthDataDir));
        ScopedEnv xdg("XDG_DATA_HOME", at(c.xdgDataHome));
        // HOME points into the temporary folder as well, so the clean-up, which is answered with
        // yes here, stays away from the real data of whoever runs the test.
        ScopedEnv home("HOME", at(c.home));
        CarDataFixture data(temp.Path() + '/' + c.expectedFolder);
        data.AddCars({"Van"});
        Carrowind_SetDataDirectory(nullptr); // what the environment says, not the fixture
        g_answer = CARROWIND_ANSWER_YES;
        Carrowind_SetQuestionHandler(&RecordingHandler);

        EXPECT_EQ(Uninstall_Init(nullptr, ""), CARROWIND_UNINSTALL_INIT_CONTINUE);
        // Van disappears only if the library looked in expectedFolder, so the empty list is the
        // proof that the right folder was found.
        EXPECT_EQ(data.DatabaseNames(), QStringList());
    }
}
