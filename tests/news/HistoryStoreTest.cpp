// The viewing history store: records move to the top, removals, records of another shape and
// clears racing adds from another thread.

#include "core/Common.h"
#include "news/HistoryManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using fnd::Json;

// Sets the file, title and time only. The three values left out are stored as empty strings.
HistoryInfo record(const std::string& file, const std::string& title, const std::string& time) {
    return HistoryInfo::initWithFilename(file, title, std::nullopt, time, std::nullopt, std::nullopt);
}

// Keeps the order the store returns, which is the latest viewing first, so tests can compare
// positions as well as content.
std::vector<std::string> filesInStore() {
    std::vector<std::string> files;
    for (const auto& info : HistoryManager::sharedDownloadManager().hisGetAllRecord()) files.push_back(info.infoFilename);
    return files;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    // The store is one shared object, so records of an earlier test have to be cleared first.
    void SetUp() override { store.hisREmoveAllData(); }
    HistoryManager& store = HistoryManager::sharedDownloadManager();
};

TEST_F(HistoryStoreTest, EdgeCases) {
    // The adds are made first, then the removals, and the files left are compared in order.
    struct Case {
        const char* name;
        std::vector<HistoryInfo> adds;
        std::vector<std::string> removes;
        std::vector<std::string> expected;
    };
    // Records are told apart by file name. In the first case, A then B gives B, A; viewing A again
    // moves it to the top without a second entry, giving A, B. A record with an empty file name is
    // dropped, so it cannot take a place in the list.
    const std::vector<Case> cases = {
        {"A, B, then A again", {record("/a.htm", "A", "1"), record("/b.htm", "B", "2"), record("/a.htm", "A2", "3")}, {},
         {"/a.htm", "/b.htm"}},
        {"removing an absent file changes nothing", {record("/a.htm", "A", "1")}, {"/x.htm"}, {"/a.htm"}},
        {"removing a present file", {record("/a.htm", "A", "1"), record("/b.htm", "B", "2")}, {"/a.htm"}, {"/b.htm"}},
        {"an element without a file name is not stored", {record("/a.htm", "A", "1"), record("", "none", "2")}, {},
         {"/a.htm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case needs its own clear.
        store.hisREmoveAllData();
        for (const auto& add : c.adds) store.hisAddNewRecordWithElement(add);
        for (const auto& file : c.removes) store.hisRemoveRecordWithFilename(file);
        EXPECT_EQ(filesInStore(), c.expected);
    }
}

TEST_F(HistoryStoreTest, ASecondViewingKeepsTheFirstTitleWithTheNewTimeInTheFile) {
    store.hisAddNewRecordWithElement(record("/a.htm", "第一次", "2026-12-13 08:00:00"));
    store.hisAddNewRecordWithElement(record("/a.htm", "第二次", "2026-12-13 09:00:00"));
    // Reads the file itself, which shows that the merged record was saved and not merely held in
    // memory.
    const auto file = Common::plistReadArrFormFile(HistoryManager::kHistoryFileName);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 1u);
    // The record keeps the title of the first viewing and takes the time of the second. The time
    // is stored under history_data, and the unset values are written as empty strings, so every
    // key is present.
    EXPECT_EQ((*file)[0], (Json{{"history_data", "2026-12-13 09:00:00"}, {"history_filename", "/a.htm"},
                                {"history_stitle", "第一次"}, {"history_luxiang", ""}, {"history_match_id", ""},
                                {"history_labels", ""}}));
}

TEST_F(HistoryStoreTest, MissingValuesTakeTheDefaults) {
    const auto info = HistoryInfo::initWithFilename("/a.htm", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                    std::nullopt);
    EXPECT_EQ(info.infoTitle, "");
    EXPECT_EQ(info.infoLuxiang, "");
    EXPECT_EQ(info.infoMatchID, "");
    EXPECT_EQ(info.infoTime, "2026-12-13 10:00:00") << "the time of the viewing, on the manual clock";
    // Moves the clock on by 3 hours, 25 minutes and 7 seconds, so 10:00:00 becomes 13:25:07. The
    // second record must read the clock anew and pad each part to two digits.
    fnd::manualClock()->setNow(fnd::ManualClock::kDefaultStart + 3 * 3600 + 25 * 60 + 7);
    EXPECT_EQ(HistoryInfo::initWithFilename("/b.htm", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            std::nullopt)
                  .infoTime,
              "2026-12-13 13:25:07");
}

TEST_F(HistoryStoreTest, AnUnreadableFileIsKeptAsideBeforeAnAdd) {
    const auto documents = fnd::AppFolders::documents();
    const auto path = documents / HistoryManager::kHistoryFileName;
    const auto aside = documents / (std::string(HistoryManager::kHistoryFileName) + ".unreadable");
    // The text breaks off inside a key, so it cannot be read as a property list.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><array><dict><key>history_filename";
    std::filesystem::create_directories(documents);
    std::ofstream(path, std::ios::binary) << damaged;
    // The add cannot read the old list. It moves the file aside and starts a new one, so only this
    // record is found afterwards.
    store.hisAddNewRecordWithElement(record("/a.htm", "A", "1"));
    EXPECT_EQ(filesInStore(), std::vector<std::string>{"/a.htm"});
    std::ifstream in(aside, std::ios::binary);
    // The bytes set aside must be exactly those written above.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    // A folder in the file's place is kept aside too; the removal then writes an empty list.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inner");
    store.hisRemoveRecordWithFilename("/a.htm");
    // The first copy still holds the plain name, so the next one takes the suffix -2 and neither
    // is overwritten.
    EXPECT_TRUE(std::filesystem::is_directory(documents / (std::string(HistoryManager::kHistoryFileName) + ".unreadable-2")));
    // Even with nothing to remove, the removal leaves a readable empty list where the folder was.
    EXPECT_EQ(Common::plistReadArrFormFile(HistoryManager::kHistoryFileName), Json::array());
}

// A record of another shape (an earlier format's, or no dictionary at all) is skipped wherever it
// lies; the file and the other records are kept.
TEST_F(HistoryStoreTest, ARecordOfAnotherShapeIsSkippedAndTheRestKept) {
    // The first element is a dictionary without a file name, the second no dictionary at all, and
    // the third has just a file name, which is enough to count as a record.
    const Json stored = Json::array({{{"history_stitle", "旧"}}, "text", {{"history_filename", "/b.htm"}}});
    ASSERT_TRUE(Common::plistWriteArrToFile(stored, HistoryManager::kHistoryFileName));
    EXPECT_EQ(filesInStore(), std::vector<std::string>{"/b.htm"});
    // A second read gives the same answer, so skipping does not depend on the first read having
    // changed anything.
    EXPECT_EQ(filesInStore(), std::vector<std::string>{"/b.htm"});
    // Reading leaves the file as it was, with the skipped elements still in it.
    EXPECT_EQ(Common::plistReadArrFormFile(HistoryManager::kHistoryFileName), stored);
}

// Preferences that were set aside or could not be read say nothing of the history's version.
TEST_F(HistoryStoreTest, TheVersionGateKeepsTheHistoryWhenThePreferencesDidNotRead) {
    // Stored first, so that a gate which wrongly cleared the history would be noticed.
    store.hisAddNewRecordWithElement(record("/a.htm", "A", "1"));
    auto& defaults = fnd::UserDefaults::standard();
    std::filesystem::create_directories(defaults.filePath().parent_path());
    // The first round damages the preferences file; the second puts a folder in its place.
    for (const bool folderInItsPlace : {false, true}) {
        SCOPED_TRACE(folderInItsPlace);
        std::filesystem::remove_all(defaults.filePath());
        if (folderInItsPlace) {
            std::filesystem::create_directories(defaults.filePath() / "inner");
        } else {
            std::ofstream(defaults.filePath(), std::ios::binary) << "<?xml version=\"1.0\"?><plist><dict><key>hist";
        }
        // The reset comes after the damage and before the gate, so the gate meets preferences that
        // did not load rather than values held from before.
        defaults.resetForTesting();
        HistoryManager::versionGate();
        EXPECT_EQ(filesInStore(), std::vector<std::string>{"/a.htm"});
    }
}

TEST_F(HistoryStoreTest, TheVersionGateDeletesAnEarlierHistoryOnce) {
    store.hisAddNewRecordWithElement(record("/a.htm", "A", "1"));
    auto& defaults = fnd::UserDefaults::standard();
    // A stored version other than the current "1" marks the history as an earlier one.
    defaults.setObject("0", "history_version1");
    HistoryManager::versionGate();
    // The gate removes the file itself and does not merely empty the list.
    EXPECT_FALSE(Common::plistFileExitAtPath(HistoryManager::kHistoryFileName));
    // Recording the new version is what makes the deletion happen once: the second gate call below
    // finds "1" and leaves /b.htm in place.
    EXPECT_EQ(defaults.objectForKey("history_version1"), Json("1"));
    store.hisAddNewRecordWithElement(record("/b.htm", "B", "2"));
    HistoryManager::versionGate();
    EXPECT_EQ(filesInStore(), std::vector<std::string>{"/b.htm"});
}

// The settings page clears from a thread of its own while pages record viewings.
TEST_F(HistoryStoreTest, OnceAClearHasReturnedNoEarlierRecordComesBack) {
    // The clash depends on how the threads are timed, so it is tried over many rounds.
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> cleared{false};
        std::thread adder([&] {
            for (int i = 0; i < 20; ++i) {
                // The flag is set only after the clear has returned, so an add made in between
                // still gets the "/early-" name and may rightly remain. For that reason the check
                // below looks at "/first.htm" alone.
                const std::string prefix = cleared.load() ? "/late-" : "/early-";
                store.hisAddNewRecordWithElement(record(prefix + std::to_string(i) + ".htm", "t", "1"));
            }
        });
        // Added on the same thread as the clear, so it is certain to come before it whatever the
        // other thread is doing.
        store.hisAddNewRecordWithElement(record("/first.htm", "t", "1"));
        store.hisREmoveAllData();
        cleared = true;
        // The files are read only after the adder has ended, so no add is still to come and a late
        // write-back would be seen.
        adder.join();
        // An add that read the list before the clear must not write "/first.htm" back.
        const auto files = filesInStore();
        EXPECT_EQ(std::count(files.begin(), files.end(), "/first.htm"), 0) << "round " << round;
        // The adder's leftovers must not carry over into the next round.
        store.hisREmoveAllData();
    }
}

}  // namespace
