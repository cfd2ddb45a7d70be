/*
 * Exercises the keychain against a real property list file in a test's own app folder. Items are
 * found by service and account together, and each operation reports a status that the tests
 * compare along with the stored bytes. Beyond the ordinary add, copy, update and remove, the tests
 * look at the file itself: its permissions, what is left of it when a write fails part way, and
 * what becomes of a store that is damaged or cannot be opened.
 */
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/services/Keychain.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/platform/foundation/files/WriteFault.h"
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>

using svc::Keychain;
using svc::KeychainStatus;
namespace fs = std::filesystem;

namespace {

mode_t permissions(const fs::path& path) {
    struct stat status{};
    ::stat(path.c_str(), &status);
    // The mask drops the file type and keeps the permission bits. The struct starts as zeros, so a
    // failed stat yields 0, which matches neither 0600 nor 0700.
    return status.st_mode & 07777;
}

// Has a zero byte inside, so a store that treated data as a C string would lose the end of it.
const fnd::Bytes kUdid = {'u', 'd', 'i', 'd', 0, 1};
const fnd::Bytes kOther = {9, 8, 7};

}  // namespace

class KeychainTest : public AppFolderTest {};

TEST_F(KeychainTest, AddCopyUpdateDeleteWithTheirStatuses) {
    const std::string name = "com.quorvex.client.udid";
    // On an empty store all three operations report the item as not found; update does not create
    // it.
    EXPECT_EQ(Keychain::copy(name, name).status, KeychainStatus::itemNotFound);
    EXPECT_EQ(Keychain::update(name, name, kOther), KeychainStatus::itemNotFound);
    EXPECT_EQ(Keychain::remove(name, name), KeychainStatus::itemNotFound);

    EXPECT_EQ(Keychain::add(name, name, kUdid), KeychainStatus::success);
    // A second add is refused even with other data, and the copy below shows that the first data
    // stayed.
    EXPECT_EQ(Keychain::add(name, name, kOther), KeychainStatus::duplicateItem);
    auto copied = Keychain::copy(name, name);
    EXPECT_EQ(copied.status, KeychainStatus::success);
    EXPECT_EQ(copied.data, kUdid);

    EXPECT_EQ(Keychain::update(name, name, kOther), KeychainStatus::success);
    EXPECT_EQ(Keychain::copy(name, name).data, kOther);

    EXPECT_EQ(Keychain::remove(name, name), KeychainStatus::success);
    EXPECT_EQ(Keychain::copy(name, name).status, KeychainStatus::itemNotFound);
}

TEST_F(KeychainTest, ItemsAreKeyedByServiceAndAccountTogether) {
    EXPECT_EQ(Keychain::add("svc", "a", kUdid), KeychainStatus::success);
    EXPECT_EQ(Keychain::add("svc", "b", kOther), KeychainStatus::success);
    // The same two names swapped make a third item. Its data is empty, which has to come back as a
    // success with no bytes and not as an item that is not found.
    EXPECT_EQ(Keychain::add("a", "svc", fnd::Bytes{}), KeychainStatus::success);
    EXPECT_EQ(Keychain::copy("svc", "a").data, kUdid);
    EXPECT_EQ(Keychain::copy("svc", "b").data, kOther);
    EXPECT_EQ(Keychain::copy("a", "svc").status, KeychainStatus::success);
    EXPECT_TRUE(Keychain::copy("a", "svc").data.empty());
    EXPECT_EQ(Keychain::remove("svc", "a"), KeychainStatus::success);
    EXPECT_EQ(Keychain::copy("svc", "b").data, kOther);

    // The length is passed because the literal alone would end at its zero byte and become a plain
    // "s". Names with a zero byte or with bytes that are not UTF-8 are refused when adding;
    // copying by such a name just finds nothing.
    EXPECT_EQ(Keychain::add(std::string("s\0", 2), "a", kUdid), KeychainStatus::badParameter);
    EXPECT_EQ(Keychain::add("s", "\xff", kUdid), KeychainStatus::badParameter);
    EXPECT_EQ(Keychain::copy("s", "\xff").status, KeychainStatus::itemNotFound);
    EXPECT_EQ(Keychain::copy("svc", "b").data, kOther);
}

TEST_F(KeychainTest, TheStoreIsAPrivateFileUnderTheAppFolder) {
    ASSERT_EQ(Keychain::add("s", "a", kUdid), KeychainStatus::success);
    EXPECT_EQ(Keychain::storePath(), home() / "Library/Keychains/keychain.plist");
    // Only the owner may read or write the file, and only the owner may enter its folder.
    EXPECT_EQ(permissions(Keychain::storePath()), 0600u);
    EXPECT_EQ(permissions(Keychain::storePath().parent_path()), 0700u);

    fs::permissions(Keychain::storePath(), fs::perms(0644));  // loosened by someone else
    // A write brings the permissions back to 0600 instead of taking over the loosened ones.
    ASSERT_EQ(Keychain::update("s", "a", kOther), KeychainStatus::success);
    EXPECT_EQ(permissions(Keychain::storePath()), 0600u);
}

TEST_F(KeychainTest, AFailedWriteKeepsTheOldItem) {
    ASSERT_EQ(Keychain::add("s", "a", kUdid), KeychainStatus::success);
    const std::string before = qvtest::readText(Keychain::storePath());
    // The write is made to fail at each of its four steps in turn, and every changing operation is
    // tried against each, since all of them have to rewrite the store.
    for (const auto step : {fnd::AtomicWriteStep::createTemporary, fnd::AtomicWriteStep::write,
                            fnd::AtomicWriteStep::sync, fnd::AtomicWriteStep::rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        const qvtest::WriteFault fault(step);
        EXPECT_EQ(Keychain::update("s", "a", kOther), KeychainStatus::ioError);
        EXPECT_EQ(Keychain::add("s", "b", kOther), KeychainStatus::ioError);
        EXPECT_EQ(Keychain::remove("s", "a"), KeychainStatus::ioError);
    }
    // Checked after all twelve failed operations: the file is the same byte for byte, so a failure
    // at any step leaves the old store whole.
    EXPECT_EQ(qvtest::readText(Keychain::storePath()), before);
    EXPECT_EQ(Keychain::copy("s", "a").data, kUdid);
    EXPECT_EQ(Keychain::copy("s", "b").status, KeychainStatus::itemNotFound);
    // No temporary file is left behind in the folder either.
    EXPECT_EQ(fnd::FileSystem::listRecursive(Keychain::storePath().parent_path()),
              std::vector<fs::path>{"keychain.plist"});
}

// A damaged store is moved aside as it is and the store starts anew.
TEST_F(KeychainTest, ADamagedStoreIsSetAsideAndStartedAnew) {
    const fs::path aside = Keychain::storePath().string() + ".unreadable";
    const struct {
        const char* name;
        // Three depths of damage: no property list at all, a valid one without the list of items,
        // and an item that lacks its data.
        std::string contents;
    } cases[] = {
        {"garbage", "not a property list"},
        {"no item list", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"},
        {"item without data",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>items</key><array><dict>"
         "<key>service</key><string>s</string><key>account</key><string>a</string></dict></array></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous round's file, so the comparison below can only see what this
        // round set aside.
        fs::remove_all(aside);
        // The damaged file is written before the keychain has had a reason to make its folder.
        fs::create_directories(Keychain::storePath().parent_path());
        qvtest::writeText(Keychain::storePath(), c.contents);
        // Reading alone is enough to set the damaged store aside; no write is needed first.
        EXPECT_EQ(Keychain::copy("s", "a").status, KeychainStatus::itemNotFound);
        EXPECT_EQ(qvtest::readText(aside), c.contents);
        EXPECT_EQ(Keychain::add("s", "a", kUdid), KeychainStatus::success);
        EXPECT_EQ(Keychain::copy("s", "a").data, kUdid);
        // The new store's write leaves the file set aside untouched.
        EXPECT_EQ(qvtest::readText(aside), c.contents);
    }
}

// A store that cannot be opened now (here a link whose file is gone) is left as it is.
TEST_F(KeychainTest, AStoreThatCannotBeOpenedNowIsLeftAsItIs) {
    fs::create_directories(Keychain::storePath().parent_path());
    // The link exists but its target does not, so opening fails although the store's name is
    // taken. That has to be an ioError: "not found" would tell the caller that he may start
    // afresh.
    fs::create_symlink(Keychain::storePath().parent_path() / "elsewhere.plist", Keychain::storePath());
    EXPECT_EQ(Keychain::copy("s", "a").status, KeychainStatus::ioError);
    EXPECT_EQ(Keychain::add("s", "a", kUdid), KeychainStatus::ioError);
    // The add neither replaced the link by a new file nor wrote through it to create the target.
    EXPECT_TRUE(fs::is_symlink(Keychain::storePath()));
    EXPECT_FALSE(fs::exists(Keychain::storePath().parent_path() / "elsewhere.plist"));
}

TEST_F(KeychainTest, HoldsKeyedArchivesOfValues) {
    const fnd::Json settings = {{"com.quorvex.client.news", "1"}, {"com.quorvex.client.night", "0.700000"}};
    const auto archived = fnd::KeyedArchive::archiveValue(settings, "root");
    ASSERT_TRUE(archived.has_value());
    // The archive is stored as plain bytes; unpacking the copy under the same "root" key has to
    // give back equal settings.
    ASSERT_EQ(Keychain::add("com.quorvex.client.setting", "com.quorvex.client.setting", *archived),
              KeychainStatus::success);
    const auto copied = Keychain::copy("com.quorvex.client.setting", "com.quorvex.client.setting");
    EXPECT_EQ(fnd::KeyedArchive::unarchiveValue(copied.data, "root"), settings);
}
