/*
 * Pins the exact text of FormatVersion, so a new version number must be entered here too.
 */
#include "core/Version.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatVersionTest, ThisRelease) {
    EXPECT_EQ(FormatVersion(), "1.2.1");
}

} // namespace
