/*
 * Checks that makeAppFolderPrivate leaves an app folder open to its owner alone, or refuses and
 * leaves the modes as they were. Its result carries a refusal text or the number of items it
 * tightened, and the tests compare this with the modes on disk. Part of the refusal test depends
 * on who runs it: the read-only folder is tried without root, the folder of another user with
 * root.
 */
#include "platform/foundation/files/AppFolderPrivacy.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

using fnd::makeAppFolderPrivate;
namespace fs = std::filesystem;

namespace {

// A user id other than this process's, as the nobody account has it.
constexpr uid_t kOtherUser = 65534;

}  // namespace

class AppFolderPrivacyTest : public AppFolderTest {
protected:
    fs::path folder() const { return home() / "app"; }

    // An app folder as an older version or another tool left it: open to everyone to read.
    void makeLooseFolder() const {
        // Modes are set after creation, because the umask takes bits away from the mode a new item
        // asks for. Five items end up open: the folder, Library, Cookies and the two files.
        fs::create_directories(folder() / "Library" / "Cookies");
        qvtest::writeText(folder() / "Library" / "Cookies" / "Cookies.json", "{\"cookies\":[]}");
        qvtest::writeText(folder() / "notes", "kept");
        for (const auto& item : {fs::path(), fs::path("Library"), fs::path("Library/Cookies")})
            ::chmod((folder() / item).c_str(), 0755);
        for (const auto& item : {"notes", "Library/Cookies/Cookies.json"}) ::chmod((folder() / item).c_str(), 0644);
    }
};

TEST_F(AppFolderPrivacyTest, AMissingFolderIsMadePrivateWithItsParents) {
    // With a umask of 0 nothing is masked off, so 0700 has to come from the code under test.
    const qvtest::ScopedUmask open(0);
    const auto privacy = makeAppFolderPrivate(folder() / "inner");
    EXPECT_FALSE(privacy.refusal);
    // Folders made private from the start do not count as tightened.
    EXPECT_EQ(privacy.tightened, 0u);
    EXPECT_EQ(qvtest::modeOf(folder()), 0700u);
    EXPECT_EQ(qvtest::modeOf(folder() / "inner"), 0700u);
}

TEST_F(AppFolderPrivacyTest, AnOpenFolderIsTightenedAndKeepsItsContents) {
    makeLooseFolder();
    const fs::path outside = home() / "outside";
    qvtest::writeText(outside, "theirs");
    ::chmod(outside.c_str(), 0644);
    fs::create_symlink(outside, folder() / "link");

    const auto privacy = makeAppFolderPrivate(folder());
    EXPECT_FALSE(privacy.refusal);
    EXPECT_EQ(privacy.tightened, 5u);
    EXPECT_TRUE(qvtest::itemsNotPrivate(folder()).empty()) << ::testing::PrintToString(qvtest::itemsNotPrivate(folder()));
    EXPECT_EQ(qvtest::readText(folder() / "Library" / "Cookies" / "Cookies.json"), "{\"cookies\":[]}");
    EXPECT_EQ(qvtest::readText(folder() / "notes"), "kept");
    EXPECT_EQ(qvtest::modeOf(outside), 0644u);  // a link is not followed

    EXPECT_EQ(makeAppFolderPrivate(folder()).tightened, 0u);  // once private, nothing to do
}

TEST_F(AppFolderPrivacyTest, AFolderThatCannotBeMadePrivateIsRefusedAndLeftAsItIs) {
    qvtest::writeText(home() / "file", "not a folder");
    const auto notFolder = makeAppFolderPrivate(home() / "file");
    ASSERT_TRUE(notFolder.refusal);
    EXPECT_EQ(*notFolder.refusal, "it is not a folder");

    makeLooseFolder();
    // Root passes permission checks, so a 0555 folder would count as writable for it, while giving
    // a folder away with chown needs root. GTEST_SKIP returns, so the part below runs for root
    // alone.
    if (::geteuid() != 0) {
        ::chmod(folder().c_str(), 0555);
        const auto readOnly = makeAppFolderPrivate(folder());
        ASSERT_TRUE(readOnly.refusal);
        EXPECT_EQ(*readOnly.refusal, "it is not writable");
        EXPECT_EQ(qvtest::modeOf(folder()), 0555u);
        ::chmod(folder().c_str(), 0755);
        GTEST_SKIP() << "a folder of another user needs root to make";
    }
    ASSERT_EQ(::chown(folder().c_str(), kOtherUser, kOtherUser), 0);
    const auto theirs = makeAppFolderPrivate(folder());
    ASSERT_TRUE(theirs.refusal);
    EXPECT_EQ(*theirs.refusal, "it belongs to another user");
    EXPECT_EQ(qvtest::modeOf(folder()), 0755u);
    // notes still belongs to this user, as chown changed the folder alone; its old mode shows that
    // the refusal came before this file was touched.
    EXPECT_EQ(qvtest::modeOf(folder() / "notes"), 0644u);
}
