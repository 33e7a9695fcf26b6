// The question on the controlling terminal, which stands in for the message box when no
// handler is set, and the uninstall step program. Each run gets a session of its own: with a
// pseudo-terminal on which the answer is typed, or with no terminal at all.

#include "setup/CarDataFixture.h"

#include "Carrowind.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SessionRun {
    int exitCode = -1;
    std::string screen; // what the terminal showed, typed answers echoed
};

bool ScreenShowsQuestion(const std::string& screen, size_t prompts) {
    size_t found = 0;
    for (size_t at = screen.find("[N]"); at != std::string::npos; at = screen.find("[N]", at + 1))
        ++found;
    return found >= prompts;
}

// Runs body in a child process that leads a new session. With typed set, the session's
// controlling terminal is a pseudo-terminal and typed is entered once the question shows.
SessionRun RunInOwnSession(const std::function<int()>& body, const std::optional<std::string>& typed) {
    SessionRun run;
    int master = -1;
    std::string slaveName;
    if (typed) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return run;
        slaveName = ptsname(master);
    }
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        setsid(); // no controlling terminal from here on
        if (master >= 0) {
            close(master);
            const int slave = open(slaveName.c_str(), O_RDWR);
            if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0)
                _exit(100);
        }
        _exit(body());
    }
    if (master >= 0) {
        bool typedYet = false;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0)
                break; // a child that hangs fails the exit code below
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break; // the child has closed the terminal
            run.screen.append(buffer, size_t(n));
            if (!typedYet && ScreenShowsQuestion(run.screen, 1)) {
                EXPECT_EQ(write(master, typed->data(), typed->size()), ssize_t(typed->size()));
                typedYet = true;
            }
        }
        close(master);
    }
    int status = 0;
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        usleep(100 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return run;
}

class TerminalTest : public ::testing::Test {
protected:
    ScopedEnv lcAll{"LC_ALL", std::nullopt};
    ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang{"LANG", "en_US.UTF-8"};
    CarDataFixture data;

    void SetUp() override {
        Carrowind_SetQuestionHandler(nullptr);
        data.AddCars({"Van", "Bike"});
    }
    static int UninstallInit() { return Uninstall_Init(nullptr, ""); }
};

const QStringList kCars = {"PendraluxGravelynthVan", "PendraluxGravelynthBike"};

} // namespace

TEST_F(TerminalTest, WithoutATerminalNothingIsDeleted) {
    const SessionRun run = RunInOwnSession(&UninstallInit, std::nullopt);
    EXPECT_EQ(run.exitCode, CARROWIND_UNINSTALL_INIT_CONTINUE);
    EXPECT_EQ(data.DatabaseNames(), kCars);
}

TEST_F(TerminalTest, TypedAnswers) {
    struct Case {
        const char* typed;
        int expected;
        bool deleted;
        size_t prompts;
    };
    const Case cases[] = {
        {"y\n", CARROWIND_UNINSTALL_INIT_CONTINUE, true, 1},
        {"\n", CARROWIND_UNINSTALL_INIT_CONTINUE, false, 1}, // No is the default
        {"n\n", CARROWIND_UNINSTALL_INIT_CONTINUE, false, 1},
        {"C\n", CARROWIND_UNINSTALL_INIT_CANCEL, false, 1},
        {"\x04", CARROWIND_UNINSTALL_INIT_CONTINUE, false, 1},             // end of input
        {"maybe\nwhy\nhm\n", CARROWIND_UNINSTALL_INIT_CONTINUE, false, 3}, // gives up as No
        {"sure\n Yes \n", CARROWIND_UNINSTALL_INIT_CONTINUE, true, 2},     // asked again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (data.DatabaseNames().isEmpty())
            data.AddCars({"Van", "Bike"});
        const SessionRun run = RunInOwnSession(&UninstallInit, std::string(c.typed));
        EXPECT_EQ(run.exitCode, c.expected);
        EXPECT_TRUE(ScreenShowsQuestion(run.screen, c.prompts)) << run.screen;
        EXPECT_NE(run.screen.find("Gravelynth: Remove all Gravelynth data? [y]es/[N]o/[c]ancel "),
                  std::string::npos)
            << run.screen;
        EXPECT_EQ(data.DatabaseNames(), c.deleted ? QStringList() : kCars);
    }
}

TEST_F(TerminalTest, GermanQuestionTakesGermanAnswers) {
    ScopedEnv swiss("LANG", "de_CH.UTF-8");
    const SessionRun run = RunInOwnSession(&UninstallInit, std::string("j\n"));
    EXPECT_EQ(run.exitCode, CARROWIND_UNINSTALL_INIT_CONTINUE);
    EXPECT_NE(run.screen.find("Gravelynt: Alle Gravelynt-Daten l\xC3\xB6schen? [j]a/[N]ein/[a]bbrechen "),
              std::string::npos)
        << run.screen;
    EXPECT_EQ(data.DatabaseNames(), QStringList());
}

TEST_F(TerminalTest, UninstallStepExitsOneOnlyWhenCancelled) {
    struct Case {
        std::optional<std::string> typed;
        int exitCode;
        bool deleted;
    };
    const Case cases[] = {
        {std::nullopt, 0, false},
        {"c\n", 1, false},
        {"n\n", 0, false},
        {"y\n", 0, true},
    };
    // The step finds the data through the environment, as an installer would run it.
    ScopedEnv folder("GRAVELYNTH_DATA_DIR", QFile::encodeName(data.Folder()).toStdString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(no terminal)"));
        if (data.DatabaseNames().isEmpty())
            data.AddCars({"Van", "Bike"});
        const SessionRun run = RunInOwnSession(
            [] {
                execl(CARROWIND_UNINSTALL, CARROWIND_UNINSTALL, "/opt/gravelynth",
                      static_cast<char*>(nullptr));
                return 127;
            },
            c.typed);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.screen;
        EXPECT_EQ(data.DatabaseNames(), c.deleted ? QStringList() : kCars);
    }
}
