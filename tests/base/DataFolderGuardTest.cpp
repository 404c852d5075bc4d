/*
 * Checks that the test run keeps its home, data and temporary folders away from the player's, and
 * that DataFolderGuard reports intrusions into a given folder. A temporary folder plays the
 * player's part, and each intrusion is made, seen and then undone.
 */
#include "support/DataFolderGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Folders.h"
#include "support/TempDir.h"

namespace {
bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

// The run itself stands outside the player's folder: the default data folder is the run's own.
TEST(DataFolderGuard, TheRunsDataFolderIsATemporaryOne) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(std::string(home).starts_with(std::filesystem::temp_directory_path().string())) << home;
    EXPECT_TRUE(
        platform::Folders::data().string().starts_with(std::filesystem::temp_directory_path().string()))
        << platform::Folders::data();
}

// Temporary files of fixed names are this process's own, not those of another test run beside it.
TEST(DataFolderGuard, TheTemporaryFolderIsTheRunsOwn) {
    // The run's folder is the parent of HOME, and the temporary folder must lie under it as well.
    const std::filesystem::path run = std::filesystem::path(std::getenv("HOME")).parent_path();
    const std::string tmp = ::testing::TempDir();
    EXPECT_TRUE(tmp.starts_with(run.string())) << tmp << " outside " << run;
    EXPECT_TRUE(std::filesystem::is_directory(tmp)) << tmp;
}

TEST(DataFolderGuard, SeesAFileHeldOpenAndTheDataFolderInsideAFolder) {
    TempDir player;
    EXPECT_TRUE(DataFolderGuard::intrusionsInto(player.path()).empty());
    {
        // The stream stays open until the block ends. Afterwards the file still exists but is no
        // longer reported, so it is the open handle that counts.
        std::ofstream store(player / "local_data_.sqlite");
        EXPECT_TRUE(mentions(DataFolderGuard::intrusionsInto(player.path()), "local_data_.sqlite"));
    }
    EXPECT_TRUE(DataFolderGuard::intrusionsInto(player.path()).empty());

    platform::Folders::setRoot(player / "match3");
    EXPECT_TRUE(mentions(DataFolderGuard::intrusionsInto(player.path()), "data folder"));
    // The root is shared by the whole process; without the reset later tests would use this
    // folder.
    platform::Folders::reset();
    EXPECT_TRUE(DataFolderGuard::intrusionsInto(player.path()).empty());
}
