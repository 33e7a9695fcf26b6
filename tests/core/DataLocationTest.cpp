#include "core/DataLocation.h"
#include "common/TempDataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>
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
