// One program per app folder: a start on a folder that another process holds says so, ends with
// status 1 and leaves every file of the folder as it was.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/files/AppFolderLock.h"
#include "platform/foundation/files/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every item below `home` with its mode, size and last change, to the nanosecond.
std::vector<std::string> itemsBelow(const fs::path& home) {
    std::vector<std::string> items;
    for (const auto& item : fnd::FileSystem::listRecursive(home)) {
        struct stat status{};
        if (::lstat((home / item).c_str(), &status) != 0) continue;
        items.push_back(item.string() + " " + std::to_string(status.st_mode) + " " + std::to_string(status.st_size) +
                        " " + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
                        " " + std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec));
    }
    return items;
}

TEST(AppFolderLockEndToEndTest, ASecondProgramOnAFolderInUseEndsAtOnceTouchingNothing) {
    const auto home = e2e::seededHome("held-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // This test's process stands for the program that holds the folder.
    const auto held = fnd::AppFolderLock::acquire(home);
    ASSERT_TRUE(held.lock) << held.reason;
    const auto before = itemsBelow(home);

    // A run that would end at once by itself, had it started.
    const auto script = qvtest::appHome() / "held-home-script.txt";
    std::ofstream(script) << "quit\n";
    const auto run =
        qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--home", home.string(), "--script", script.string()},
                           {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 1);
    EXPECT_NE(run.errors.find("quorvex: the app folder " + home.string() + " is in use by another copy of the program"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(itemsBelow(home), before);
}

}  // namespace
