/*
 * Checks how cache folders are measured, listed and cleared, using real files written below the
 * test home. Every case but the large-file one starts from cacheTree, whose round sizes let the
 * expected megabytes be worked out by hand. The clearing cases depend on the order of their steps,
 * because each deletion decides what the next call answers.
 */
#include "core/KRTCleanCachesHelper.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/files/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Parent folders come first because an ofstream does not create them. The temporary stream closes
// at the end of its statement, so the full size is on disk when the call returns.
void writeFile(const fs::path& path, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// The three files hold 524288 + 262144 + 262144 = 1048576 bytes, exactly 1 MB, at three depths, so
// a sum that misses a level falls short.
fs::path cacheTree() {
    const fs::path root = qvtest::appHome() / "Library" / "Caches" / "tree";
    writeFile(root / "a.bin", 524288);
    writeFile(root / "folder" / "b.bin", 262144);
    writeFile(root / "folder" / "inner" / "c.bin", 262144);
    fs::create_directories(root / "empty");
    return root;
}

TEST(CacheSize, FilesAndFoldersInMegabytes) {
    const fs::path root = cacheTree();
    const fs::path two = qvtest::appHome() / "two";
    writeFile(two / "x", 524288);
    writeFile(two / "y", 524288);
    fs::create_directories(qvtest::appHome() / "nothing");
    const struct {
        fs::path path;
        double megabytes;
    } cases[] = {{two, 1.0},
                 {root, 1.0},
                 {root / "a.bin", 0.5},
                 {root / "empty", 0.0},
                 {qvtest::appHome() / "nothing", 0.0},
                 {qvtest::appHome() / "missing", 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(KRTCleanCachesHelper::sizeWithFilePath(c.path), c.megabytes) << c.path;
}

TEST(CacheSize, FoldersBeyondTwoGigabytesSumIn64Bits) {
    const fs::path folder = qvtest::appHome() / "videos";
    writeFile(folder / "small", 0);
    fs::resize_file(folder / "small", 3ULL << 30);  // sparse: takes no disk space
    writeFile(folder / "deep" / "more", 0);
    fs::resize_file(folder / "deep" / "more", 1ULL << 30);
    // 3 GB and 1 GB add up to 2^32 bytes, which would wrap to 0 in an unsigned 32-bit sum.
    EXPECT_DOUBLE_EQ(KRTCleanCachesHelper::sizeWithFilePath(folder), 4096.0);
    EXPECT_DOUBLE_EQ(QVCleanCachesHelper::sizeWithFilePath(folder / "small"), 3072.0);
}

TEST(CacheListing, FoldersComeBeforeTheirContents) {
    const fs::path root = cacheTree();
    const auto names = KRTCleanCachesHelper::getAllFileNames(root.string());
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.bin", "empty", "folder", "folder/b.bin", "folder/inner",
                                                 "folder/inner/c.bin"}));
    // A missing folder and a plain file give no value, which callers can tell from the empty list
    // of an empty folder.
    EXPECT_FALSE(KRTCleanCachesHelper::getAllFileNames((root / "missing").string()).has_value());
    EXPECT_FALSE(KRTCleanCachesHelper::getAllFileNames((root / "a.bin").string()).has_value());
}

TEST(CacheClearing, NestedFoldersAreClearedCompletely) {
    const fs::path root = cacheTree();
    EXPECT_TRUE(KRTCleanCachesHelper::clearCachesFromDirectoryPath(root.string()));
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    // An empty, a missing or an unreadable folder answers NO.
    EXPECT_FALSE(KRTCleanCachesHelper::clearCachesFromDirectoryPath(root.string()));
    EXPECT_FALSE(QVCleanCachesHelper::clearCachesFromDirectoryPath((root / "missing").string()));
}

TEST(CacheClearing, AnEntryThatCannotBeRemovedAnswersNo) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path root = cacheTree();
    // Without write permission on the folder its entries cannot be unlinked, while a.bin next to
    // it still can: a failure is reported, but what was removed stays removed.
    chmod((root / "folder").c_str(), 0500);
    EXPECT_FALSE(KRTCleanCachesHelper::clearCachesFromDirectoryPath(root.string()));
    EXPECT_FALSE(fs::exists(root / "a.bin"));
    // Gives the permission back so that the tree can be deleted afterwards.
    chmod((root / "folder").c_str(), 0700);
}

TEST(CacheClearing, SingleItems) {
    const fs::path root = cacheTree();
    EXPECT_TRUE(KRTCleanCachesHelper::clearCachesWithFilePath((root / "folder").string()));
    EXPECT_FALSE(fs::exists(root / "folder"));
    EXPECT_TRUE(KRTCleanCachesHelper::clearCachesWithFilePath((root / "a.bin").string()));
    EXPECT_FALSE(KRTCleanCachesHelper::clearCachesWithFilePath((root / "a.bin").string()));
}

}  // namespace
