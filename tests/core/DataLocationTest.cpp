#include "core/DataLocation.h"
#include "common/TempDataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(DataLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDataDir dir;
    auto first = std::make_unique<CDataLock>(dir.Path());
    ASSERT_TRUE(first->TryLock());
    CDataLock second(dir.Path());
    EXPECT_FALSE(second.TryLock());
    first.reset();
    EXPECT_TRUE(second.TryLock());
}

TEST(DataLock, ALockFileNoRunningProcessHoldsIsStaleWhateverItHolds) {
    const struct {
        const char* what;
        QByteArray contents;
    } cases[] = {
        {"empty, as a power cut leaves it", ""},
        {"garbage", "\x01\x02not a lock\n"},
        // Our own, live process id, as QLockFile writes it, but nobody holds the file.
        {"a live process id", QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                                  QCoreApplication::applicationName().toUtf8() + "\n" +
                                  QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    for (const auto& c : cases) {
        TempDataDir dir;
        QFile file(dir.Path() + "/gravelynth.lock");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        CDataLock lock(dir.Path());
        EXPECT_EQ(lock.Lock(), CDataLock::Result::Locked) << c.what;
        CDataLock second(dir.Path());
        EXPECT_EQ(second.Lock(), CDataLock::Result::InUse) << c.what;
    }
}

TEST(DataLock, ALockThatCannotBeTakenSaysWhy) {
    TempDataDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir("gravelynth.lock"));
    CDataLock lock(dir.Path());
    EXPECT_EQ(lock.Lock(), CDataLock::Result::Unavailable);
    EXPECT_TRUE(lock.ErrorString().contains("is a folder")) << lock.ErrorString().toStdString();

    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDataDir readOnly;
    ASSERT_TRUE(QFile::setPermissions(readOnly.Path(), QFile::ReadOwner | QFile::ExeOwner));
    CDataLock denied(readOnly.Path());
    EXPECT_EQ(denied.Lock(), CDataLock::Result::Unavailable);
    EXPECT_TRUE(denied.ErrorString().contains("ermission")) << denied.ErrorString().toStdString();
    QFile::setPermissions(readOnly.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Lock files no running process holds, whatever they are: taken over, and a regular file of our
// own afterwards. On today's main a dangling link or mode 000 locked the user out for good.
TEST(DataLock, AStaleLockThatIsALinkOrUnreadableIsTakenOver) {
    const struct {
        const char* what;
        std::function<bool(const QString& lock)> make;
    } cases[] = {
        {"a dangling link", [](const QString& lock) { return QFile::link(lock + ".gone", lock); }},
        {"a link to a device",
         [](const QString& lock) { return QFile::link(QStringLiteral("/dev/null"), lock); }},
        {"mode 000",
         [](const QString& lock) {
             QFile file(lock);
             return file.open(QIODevice::WriteOnly) && file.write("1\n") == 2 &&
                    ::chmod(QFile::encodeName(lock).constData(), 0) == 0;
         }},
        {"a link to a stale regular file",
         [](const QString& lock) {
             QFile file(lock + ".elsewhere");
             return file.open(QIODevice::WriteOnly) && QFile::link(lock + ".elsewhere", lock);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir dir;
        const QString lockFile = dir.Path() + "/gravelynth.lock";
        ASSERT_TRUE(c.make(lockFile));
        CDataLock lock(dir.Path());
        ASSERT_EQ(lock.Lock(), CDataLock::Result::Locked) << lock.ErrorString().toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(lockFile).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        CDataLock second(dir.Path());
        EXPECT_EQ(second.Lock(), CDataLock::Result::InUse);
    }
}

// A held lock stays held whatever happens to its file's mode or name.
TEST(DataLock, AHeldLockIsNeverTakenOver) {
    TempDataDir dir;
    const QString lockFile = dir.Path() + "/gravelynth.lock";
    CDataLock holder(dir.Path());
    ASSERT_TRUE(holder.TryLock());
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0), 0);
    CDataLock second(dir.Path());
    EXPECT_EQ(second.Lock(), CDataLock::Result::InUse);
    // Reached through a link (moved aside while held, a link in its place).
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0600), 0);
    ASSERT_TRUE(QFile::rename(lockFile, lockFile + ".moved"));
    ASSERT_TRUE(QFile::link(lockFile + ".moved", lockFile));
    CDataLock third(dir.Path());
    EXPECT_EQ(third.Lock(), CDataLock::Result::InUse);
}

// A FIFO in the lock file's place made every start wait for a writer that never comes. Refused
// at once with the reason; the lock is tried on a thread so that a hang fails the test instead
// of stopping it.
TEST(DataLock, ALockFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDataDir dir;
    const QString lockFile = dir.Path() + "/gravelynth.lock";
    ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    CDataLock lock(dir.Path());
    auto result = std::async(std::launch::async, [&] { return lock.Lock(); });
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the waiting reader go: a writer comes and leaves at once.
        const int fd = ::open(QFile::encodeName(lockFile).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        result.wait();
        FAIL() << "taking the lock waited on the FIFO";
    }
    EXPECT_EQ(result.get(), CDataLock::Result::Unavailable);
    EXPECT_TRUE(lock.ErrorString().contains("is not a regular file")) << lock.ErrorString().toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "what is not ours is left as it is";
}

TEST(DataLocation, PrivateDirectoryIsCreatedForTheOwnerOnly) {
    TempDataDir dir;
    const QString path = dir.Path() + "/a/b";
    ASSERT_TRUE(EnsurePrivateDirectory(path));
    const QFileInfo info(path);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(DataLocation, FollowsXdgFolders) {
    EXPECT_TRUE(DefaultDataDirectory().endsWith("/Pendralux/Gravelynth"));
    EXPECT_TRUE(DefaultSettingsFile().endsWith("/Pendralux/Gravelynth/Gravelynth.conf"));
}
