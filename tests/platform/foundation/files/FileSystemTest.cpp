/*
 * Checks the file helpers against a real folder tree: creating, removing, copying, reading,
 * listing and measuring. Failures come back through the result, as false, null, an empty optional
 * or an empty list, and several tests then look at the disk to see that a refused call changed
 * nothing. New folders and streams must be private to the owner whatever the umask, and sizes must
 * hold beyond 32 bits.
 */
#include "platform/foundation/files/FileSystem.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestEnvironment.h"

#include <cstdint>
#include <cstdio>
#include <vector>

using fnd::FileSystem;
namespace fs = std::filesystem;

class FileSystemTest : public AppFolderTest {
protected:
    // Not created by the fixture; a test that uses it first creates it or a folder below it.
    fs::path root() const { return home() / "root"; }
};

TEST_F(FileSystemTest, CreateWithIntermediatesExistsAndIsDirectory) {
    const fs::path deep = root() / "a" / "b" / "c";
    EXPECT_FALSE(FileSystem::exists(deep));
    EXPECT_TRUE(FileSystem::createDirectory(deep));
    EXPECT_TRUE(FileSystem::createDirectory(deep));  // already there
    EXPECT_TRUE(FileSystem::isDirectory(deep));

    const fs::path file = root() / "a" / "file";
    qvtest::writeText(file, "x");
    EXPECT_TRUE(FileSystem::exists(file));
    EXPECT_FALSE(FileSystem::isDirectory(file));
    // A file in the way is a failure, unlike a folder that is already there, and the file must
    // survive the attempt.
    EXPECT_FALSE(FileSystem::createDirectory(file));
    EXPECT_FALSE(FileSystem::createDirectory(file / "below"));
    EXPECT_EQ(qvtest::readText(file), "x");
}

TEST_F(FileSystemTest, NewFoldersArePrivateWhateverTheUmaskAndOldOnesKeepTheirMode) {
    const qvtest::ScopedUmask open(0);
    ASSERT_TRUE(FileSystem::createDirectory(root()));
    ::chmod(root().c_str(), 0755);
    // The missing folders on the way, here a and b, get 0700; root, which was there before, keeps
    // its 0755.
    ASSERT_TRUE(FileSystem::createDirectory(root() / "a" / "b"));
    EXPECT_EQ(qvtest::modeOf(root()), 0755u);
    EXPECT_EQ(qvtest::modeOf(root() / "a"), 0700u);
    EXPECT_EQ(qvtest::modeOf(root() / "a" / "b"), 0700u);
}

TEST_F(FileSystemTest, PrivateStreamsWriteOrAppendAndLeaveTheFilePrivate) {
    const qvtest::ScopedUmask open(0);
    const fs::path file = home() / "stream";
    qvtest::writeText(file, "old ");
    ::chmod(file.c_str(), 0644);
    // The order counts: "ab" appends to "old " and gives "old new", then "wb" empties that and
    // leaves "new". The first round also has to tighten 0644 to 0600.
    for (const auto& [mode, expected] : {std::pair{"ab", "old new"}, std::pair{"wb", "new"}}) {
        SCOPED_TRACE(mode);
        std::FILE* stream = FileSystem::openPrivateStream(file, mode);
        ASSERT_NE(stream, nullptr);
        std::fputs("new", stream);
        ASSERT_EQ(std::fclose(stream), 0);
        EXPECT_EQ(qvtest::readText(file), expected);
        EXPECT_EQ(qvtest::modeOf(file), 0600u);
    }
    // Unlike "wb" below, the reading mode does not create the missing file.
    EXPECT_EQ(FileSystem::openPrivateStream(home() / "fresh", "rb"), nullptr);
    EXPECT_FALSE(FileSystem::exists(home() / "fresh"));
    std::FILE* fresh = FileSystem::openPrivateStream(home() / "fresh", "wb");
    ASSERT_NE(fresh, nullptr);
    std::fclose(fresh);
    EXPECT_EQ(qvtest::modeOf(home() / "fresh"), 0600u);
}

TEST_F(FileSystemTest, RemoveItemTakesFilesAndWholeTreesAndReportsMissingItems) {
    ASSERT_TRUE(FileSystem::createDirectory(root() / "tree" / "sub"));
    qvtest::writeText(root() / "tree" / "sub" / "f", "1");
    qvtest::writeText(root() / "single", "2");
    fs::create_symlink(root() / "single", root() / "link");

    EXPECT_TRUE(FileSystem::removeItem(root() / "link"));
    EXPECT_TRUE(fs::exists(root() / "single"));  // the link's target stays
    EXPECT_TRUE(FileSystem::removeItem(root() / "single"));
    EXPECT_TRUE(FileSystem::removeItem(root() / "tree"));
    EXPECT_FALSE(FileSystem::exists(root() / "tree"));
    EXPECT_FALSE(FileSystem::removeItem(root() / "tree"));
    EXPECT_TRUE(FileSystem::isDirectory(root()));
}

TEST_F(FileSystemTest, CopyItemCopiesFilesAndTreesButNeverOverAnExistingItem) {
    ASSERT_TRUE(FileSystem::createDirectory(root() / "tree" / "sub"));
    qvtest::writeText(root() / "tree" / "sub" / "f", "deep");
    qvtest::writeText(root() / "file", "one");

    EXPECT_TRUE(FileSystem::copyItem(root() / "file", root() / "copy"));
    EXPECT_EQ(qvtest::readText(root() / "copy"), "one");
    EXPECT_TRUE(FileSystem::copyItem(root() / "tree", root() / "tree2"));
    EXPECT_EQ(qvtest::readText(root() / "tree2" / "sub" / "f"), "deep");

    // The source now differs from the copy, so an overwrite would show as "two".
    qvtest::writeText(root() / "file", "two");
    EXPECT_FALSE(FileSystem::copyItem(root() / "file", root() / "copy"));
    EXPECT_EQ(qvtest::readText(root() / "copy"), "one");
    EXPECT_FALSE(FileSystem::copyItem(root() / "missing", root() / "other"));
    // The target's parent folder has to exist; it is not made on the way.
    EXPECT_FALSE(FileSystem::copyItem(root() / "file", root() / "no-folder" / "copy"));
    EXPECT_FALSE(FileSystem::exists(root() / "other"));
}

TEST_F(FileSystemTest, ReadFileGivesExactBytesOrNone) {
    ASSERT_TRUE(FileSystem::createDirectory(root()));
    const std::string contents("a\0b\xff\n", 5);
    qvtest::writeText(root() / "f", contents);
    qvtest::writeText(root() / "empty", "");

    EXPECT_EQ(FileSystem::readFile(root() / "f"), fnd::Bytes(contents.begin(), contents.end()));
    // An empty file gives an empty value, not none; that is how it is told from a missing one.
    EXPECT_EQ(FileSystem::readFile(root() / "empty"), fnd::Bytes());
    EXPECT_EQ(FileSystem::readFile(root() / "missing"), std::nullopt);
    EXPECT_EQ(FileSystem::readFile(root()), std::nullopt);
}

TEST_F(FileSystemTest, ListingPutsEachFolderRightBeforeItsContentsInNameOrder) {
    // "a-b" sorts between "a" and "a/x" as plain text; the listing must still finish "a" first.
    for (const char* folder : {"a", "a/sub", "a-b", "c"}) ASSERT_TRUE(FileSystem::createDirectory(root() / folder));
    for (const char* file : {"a/x", "a/sub/deep", "a-b/y", "a.txt", "b", "c/.hidden"}) {
        qvtest::writeText(root() / file, "1");
    }
    // Expected as a single entry: the link is not entered, or a's contents would be listed twice.
    fs::create_directory_symlink(root() / "a", root() / "d-link");

    // Names are compared level by level: as plain text "a-b" and "a.txt" would come before
    // "a/sub", since '-' and '.' sort below '/'.
    const std::vector<fs::path> expected = {"a",   "a/sub", "a/sub/deep", "a/x", "a-b",       "a-b/y",
                                            "a.txt", "b",   "c",          "c/.hidden", "d-link"};
    EXPECT_EQ(FileSystem::listRecursive(root()), expected);
    EXPECT_TRUE(FileSystem::listRecursive(root() / "missing").empty());
    EXPECT_TRUE(FileSystem::listRecursive(root() / "b").empty());
}

TEST_F(FileSystemTest, SizesAreSixtyFourBit) {
    ASSERT_TRUE(FileSystem::createDirectory(root() / "videos" / "part"));
    // That is 5368709127 bytes; cut to 32 bits it would read 1073741831.
    const std::uint64_t large = 5ULL * 1024 * 1024 * 1024 + 7;  // sparse: takes no disk space
    { std::ofstream(root() / "videos" / "part" / "big"); }
    // resize_file needs an existing file, so an empty one is made first.
    fs::resize_file(root() / "videos" / "part" / "big", large);
    qvtest::writeText(root() / "videos" / "small", "12345");

    EXPECT_EQ(FileSystem::fileSize(root() / "videos" / "part" / "big"), large);
    EXPECT_EQ(FileSystem::fileSize(root() / "videos" / "small"), 5u);
    EXPECT_EQ(FileSystem::fileSize(root() / "missing"), std::nullopt);
    // Files at any depth are added up and the folders themselves count for nothing: 5368709127 +
    // 5. A missing folder gives 0, where fileSize gives none.
    EXPECT_EQ(FileSystem::folderSize(root() / "videos"), large + 5);
    EXPECT_EQ(FileSystem::folderSize(root() / "missing"), 0u);
}
