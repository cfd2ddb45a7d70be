// The favourites file shared by the inside page, the comment page and the favourites page:
// toggles read back from disk with the property-list reader.

#include "news/CollectFile.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using collect_file::ToggleResult;

// Only the title and pingLun vary, as these two decide whether a record matches an item; the other
// values are fixed filler.
Json recordOf(const std::string& title, const std::string& pingLun) {
    return {{"url", "http://qv.quorvex.test/x"}, {"title", title}, {"pingLun", pingLun}, {"stitle", title},
            {"labels", ""}, {"matchID", "9"}};
}

class CollectFileTest : public AppFolderTest {
protected:
    // Reads the file with the property-list reader and not through collect_file, so a mistake made
    // alike in its writing and reading cannot hide. A missing file or one that is no dictionary
    // gives a null value.
    static Json fileOnDisk() {
        return fnd::PropertyList::readDictionary(fnd::AppFolders::documents() / collect_file::kFileName)
            .value_or(Json());
    }
    // The item and the record are built from the same title and pingLun, so a second identical
    // call finds the record of the first.
    static ToggleResult toggle(const std::string& title, const std::string& pingLun,
                               const char* list = collect_file::kLiveListKey) {
        return collect_file::toggleItem(list, {title, pingLun}, recordOf(title, pingLun));
    }
};

TEST_F(CollectFileTest, AToggleAddsThenRemovesAndKeepsTheOtherLists) {
    // Nothing has been written yet, and asking about an item then answers false.
    EXPECT_FALSE(collect_file::containsItem(collect_file::kLiveListKey, {"江东流星 2-1", "/live/1.htm"}));
    // This record in another list is there to show, at the end, that toggling the live list leaves
    // it alone.
    ASSERT_EQ(toggle("新闻一", "/news/1.htm", collect_file::kNewsListKey), ToggleResult::Added);

    EXPECT_EQ(toggle("江东流星 2-1", "/live/1.htm"), ToggleResult::Added);
    Json file = fileOnDisk();
    ASSERT_EQ(file[collect_file::kLiveListKey].size(), 1u);
    EXPECT_EQ(file[collect_file::kLiveListKey][0]["matchID"], "9");
    EXPECT_TRUE(collect_file::containsItem(collect_file::kLiveListKey, {"江东流星 2-1", "/live/1.htm"}));

    EXPECT_EQ(toggle("江东流星 2-1", "/live/1.htm"), ToggleResult::Removed);
    file = fileOnDisk();
    EXPECT_TRUE(file[collect_file::kLiveListKey].empty());
    EXPECT_EQ(file[collect_file::kNewsListKey].size(), 1u);
}

TEST_F(CollectFileTest, RecordsAreTheItemsByTitleAndByFileWhenBothHaveOne) {
    // One stored record set against one looked-up item, with the expected answer.
    struct Case {
        const char* recordTitle;
        const char* recordPingLun;
        const char* itemTitle;
        const char* itemPingLun;
        bool matches;
    };
    // Titles must be equal in every case. The file names are compared only when both sides have
    // one, so an empty name on either side leaves the title to decide.
    const Case cases[] = {
        {"标题", "/a.htm", "标题", "/a.htm", true},
        {"标题", "/a.htm", "标题", "/b.htm", false},  // one title, another file
        {"标题", "", "标题", "/b.htm", true},         // written without a file name
        {"标题", "/a.htm", "标题", "", true},
        {"标题", "/a.htm", "另一个", "/a.htm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collect_file::recordIsItem(recordOf(c.recordTitle, c.recordPingLun), {c.itemTitle, c.itemPingLun}),
                  c.matches)
            << c.recordPingLun << " vs " << c.itemPingLun;
    }
    // A record without a title does not match an item whose title is empty, even though the file
    // names agree.
    EXPECT_FALSE(collect_file::recordIsItem(Json{{"pingLun", "/a.htm"}}, {"", "/a.htm"}));
}

TEST_F(CollectFileTest, SameTitleOfAnotherFileIsAddedBesideTheFirst) {
    ASSERT_EQ(toggle("集锦", "/video/1.htm", collect_file::kVideoListKey), ToggleResult::Added);
    // The title is the same but the file differs, so this is a new record and not the removal of
    // the first.
    EXPECT_EQ(toggle("集锦", "/video/2.htm", collect_file::kVideoListKey), ToggleResult::Added);
    EXPECT_EQ(fileOnDisk()[collect_file::kVideoListKey].size(), 2u);
    // Removal goes by the same rule, so only the second file's record leaves and the first is
    // still there below.
    EXPECT_EQ(toggle("集锦", "/video/2.htm", collect_file::kVideoListKey), ToggleResult::Removed);
    const Json list = fileOnDisk()[collect_file::kVideoListKey];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["pingLun"], "/video/1.htm");
}

TEST_F(CollectFileTest, AnUnreadableFileIsKeptAsideBeforeAToggleAndAnUnwritableRecordChangesNothing) {
    const auto path = fnd::AppFolders::documents() / collect_file::kFileName;
    const auto aside = fnd::AppFolders::documents() / (std::string(collect_file::kFileName) + ".unreadable");
    // The test writes to the path directly, before any toggle could have made the folder.
    std::filesystem::create_directories(path.parent_path());
    // Damaged bytes, a list where a dictionary belongs, and a folder that cannot be opened as a file.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>liveCollect";
    const std::string listRoot = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    // The empty string is no file content: it selects the round in which a folder lies in the
    // file's place.
    for (const auto& bytes : {damaged, listRoot, std::string()}) {
        SCOPED_TRACE(bytes);
        std::filesystem::remove_all(path);
        // A copy set aside in the previous round would otherwise be taken for this round's.
        std::filesystem::remove_all(aside);
        if (bytes.empty()) {
            // The inner folder makes the set-aside copy recognizable, as it must move along with
            // its parent.
            std::filesystem::create_directories(path / "inner");
        } else {
            std::ofstream(path, std::ios::binary) << bytes;
        }
        // The toggle goes through in spite of the old file, starting from an empty collection that
        // then holds just this record.
        EXPECT_EQ(toggle("标题", "/a.htm"), ToggleResult::Added);
        EXPECT_EQ(fileOnDisk()[collect_file::kLiveListKey].size(), 1u);
        if (bytes.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(aside / "inner"));
        } else {
            std::ifstream in(aside, std::ios::binary);
            // The old content must survive byte for byte, so the comparison is with the raw bytes
            // and not with a parsed form.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        }
    }

    // A record that is no property list (a null value) cannot be written: the file stays.
    const Json unwritable = {{"title", "坏记录"}, {"matchID", nullptr}};
    // Failure is reported as a result of its own, and the one record left from the last round
    // above is still in the list.
    EXPECT_EQ(collect_file::toggleItem(collect_file::kLiveListKey, {"坏记录", ""}, unwritable), ToggleResult::Failed);
    EXPECT_EQ(fileOnDisk()[collect_file::kLiveListKey].size(), 1u);
    EXPECT_FALSE(collect_file::containsItem(collect_file::kLiveListKey, {"坏记录", ""}));
}

}  // namespace
