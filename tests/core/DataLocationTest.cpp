#include "core/DataLocation.h"
#include "common/TempDataDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(DataLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDataDir dir;
    auto first = std::make_unique<CDataLock>(dir.Path());
    ASSERT_TRUE(first->TryLock());
    CDataLock second(dir.Path());
    EXPECT_FALSE(second.TryLock());
    first.reset();
    EXPECT_TRUE(second.TryLock());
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
