// One program per app folder: the lock is held while its object lives, a second attempt (another
// open of the lock file, as another process makes) is refused without a change to the folder, and
// a lock file that is a link is not followed.

#include "platform/foundation/files/AppFolderLock.h"
#include "platform/foundation/files/FileSystem.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using fnd::AppFolderLock;

TEST(AppFolderLockTest, TheFolderIsHeldByOneLockAtATimeAndASecondAttemptChangesNothing) {
    const fs::path folder = qvtest::appHome() / "locked home";
    auto first = AppFolderLock::acquire(folder);
    ASSERT_TRUE(first.lock) << first.reason;
    struct stat status{};
    ASSERT_EQ(::stat((folder / AppFolderLock::kLockFileName).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const auto before = fnd::FileSystem::listRecursive(folder);

    const auto second = AppFolderLock::acquire(folder);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.refusal, AppFolderLock::Refusal::InUse);
    EXPECT_EQ(second.reason, "the app folder " + folder.string() + " is in use by another copy of the program");
    EXPECT_EQ(fnd::FileSystem::listRecursive(folder), before);

    // Moved, the lock is still one; released, the folder is free again.
    std::optional<AppFolderLock> held = std::move(first.lock);
    EXPECT_FALSE(AppFolderLock::acquire(folder).lock);
    held.reset();
    EXPECT_TRUE(AppFolderLock::acquire(folder).lock);
}

TEST(AppFolderLockTest, ALockFileThatIsALinkIsNotFollowed) {
    const fs::path folder = qvtest::appHome() / "linked home";
    fs::create_directories(folder);
    const fs::path elsewhere = qvtest::appHome() / "elsewhere.lock";
    fs::create_symlink(elsewhere, folder / AppFolderLock::kLockFileName);
    const auto attempt = AppFolderLock::acquire(folder);
    EXPECT_FALSE(attempt.lock);
    EXPECT_EQ(attempt.refusal, AppFolderLock::Refusal::Unavailable);
    EXPECT_FALSE(fs::exists(elsewhere));
}
