/*
 * Checks how readStoredFile sorts what lies at a path into read, missing, set aside or
 * unavailable, and what it leaves on disk each time. A test plants an item at file(), reads it
 * with a format that fixes the limits and the expected root, then looks at the result and often at
 * both paths. The table cases reuse the same two paths, so the aside path is cleared first;
 * otherwise an item from the previous case could pass for this one's.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "platform/foundation/files/StoredFile.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/PropertyListBytes.h"
#include "tests/support/TestEnvironment.h"

#include <string>

using fnd::Json;
using fnd::StoredFileState;
using fnd::StoredRoot;
namespace fs = std::filesystem;

class StoredFileTest : public AppFolderTest {
protected:
    fs::path file() const { return home() / "Library" / "store.json"; }
    // The suffix goes after the full name, giving store.json.unreadable, rather than replacing the
    // extension.
    fs::path aside() const { return file().string() + ".unreadable"; }
};

// One rule for what the reader finds: read, defaults for no file, set aside when damaged.
TEST_F(StoredFileTest, EachKindOfFileGetsTheOneRule) {
    constexpr std::size_t kLimit = 64;
    const auto format = fnd::jsonFormat(StoredRoot::list, kLimit);
    // Brackets and quotes take 4 bytes, so 60 x's make exactly 64. The case with a space added is
    // still valid JSON at 65 bytes, so only its size can have it set aside.
    const std::string atLimit = "[\"" + std::string(kLimit - 4, 'x') + "\"]";
    const struct {
        const char* name;
        std::string bytes;
        StoredFileState state;
    } cases[] = {
        {"a list", "[1,2]", StoredFileState::read},
        {"at the size limit", atLimit, StoredFileState::read},
        {"one byte past it", atLimit + " ", StoredFileState::setAside},
        {"cut short", "[1,2", StoredFileState::setAside},
        {"a dictionary at the root", "{}", StoredFileState::setAside},
        {"empty", "", StoredFileState::setAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(aside());
        qvtest::plantBytes(file(), c.bytes);
        const auto read = fnd::readStoredFile(file(), format);
        EXPECT_EQ(read.state, c.state);
        if (c.state == StoredFileState::read) {
            EXPECT_EQ(read.value, Json::parse(c.bytes));
            EXPECT_EQ(qvtest::readText(file()), c.bytes);
        } else {
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(qvtest::readText(aside()), c.bytes);
        }
    }
    // The last case was set aside, so there is nothing to remove, which fs::remove accepts; a
    // final case that is read would leave its file here.
    fs::remove(file());
    EXPECT_EQ(fnd::readStoredFile(file(), format).state, StoredFileState::missing);
}

// Deep text is refused before any recursive parse sees it; the limit itself is read.
TEST_F(StoredFileTest, NestingIsBoundedInEveryFormat) {
    const struct {
        const char* name;
        fnd::StoredFileFormat format;
        std::string bytes;
        StoredFileState state;
    } cases[] = {
        {"JSON at the limit", fnd::jsonFormat(StoredRoot::list, 1 << 20), qvtest::deepJson(fnd::kMaxJsonDepth),
         StoredFileState::read},
        {"JSON one past it", fnd::jsonFormat(StoredRoot::list, 1 << 20), qvtest::deepJson(fnd::kMaxJsonDepth + 1),
         StoredFileState::setAside},
        {"JSON 200,000 deep", fnd::jsonFormat(StoredRoot::list, 1 << 20), qvtest::deepJson(200000),
         StoredFileState::setAside},
        {"a property list 200,000 deep", fnd::propertyListFormat(StoredRoot::dictionary),
         qvtest::deepBinaryPropertyList(200000), StoredFileState::setAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(aside());
        qvtest::plantBytes(file(), c.bytes);
        EXPECT_EQ(fnd::readStoredFile(file(), c.format).state, c.state);
    }
}

// Items that are no regular file are refused without a read that would block or fill memory,
// and moved aside as they are.
TEST_F(StoredFileTest, ItemsOtherThanARegularFileAreSetAsideAtOnce) {
    for (const auto& damage : qvtest::damagesOfAnyFormat()) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(aside());
        damage.plant(file());
        // symlink_status looks at the item itself, where status would follow a link to its target.
        // The size is taken for regular files only, as file_size fails on folders and other kinds.
        const auto kind = fs::symlink_status(file()).type();
        const auto size = kind == fs::file_type::regular ? fs::file_size(file()) : 0;
        EXPECT_EQ(fnd::readStoredFile(file(), fnd::textFormat(1024)).state, StoredFileState::setAside);
        // Asking exists about the path alone would follow a link and call a dangling one gone
        // while it still lay there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
        EXPECT_EQ(fs::symlink_status(aside()).type(), kind);
        if (kind == fs::file_type::regular) EXPECT_EQ(fs::file_size(aside()), size);
    }
}

// A file that cannot be opened now (here a link whose file is gone) stays in place and is
// reported as not to be written; it is read once it can be.
TEST_F(StoredFileTest, AFileThatCannotBeOpenedNowIsLeftInPlace) {
    fs::create_directories(file().parent_path());
    fs::create_symlink(home() / "gone.json", file());
    const auto format = fnd::jsonFormat(StoredRoot::dictionary, 1024);
    const auto read = fnd::readStoredFile(file(), format);
    // Not the same as missing: the link is still there, so the caller is told not to write over
    // it.
    EXPECT_EQ(read.state, StoredFileState::unavailable);
    EXPECT_FALSE(read.mayBeWritten());
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(aside())));

    // Creates the link's target, after which the same path opens: the earlier failure left nothing
    // that blocks a later read.
    qvtest::plantBytes(home() / "gone.json", R"({"kept":1})");
    EXPECT_EQ(fnd::readStoredFile(file(), format).value, Json::parse(R"({"kept":1})"));
}
