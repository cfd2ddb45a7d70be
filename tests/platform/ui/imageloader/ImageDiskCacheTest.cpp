// The image cache's folder: its byte budget (the oldest files go first) and the age past which
// a file is neither served nor kept, both on the manual clock.

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "tests/platform/ui/imageloader/ImageLoaderTestSupport.h"
#include "tests/support/DamagedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace imageloadertest;
using ui::ImageCache;

namespace {

constexpr double kDay = 24 * 60 * 60;

class ImageDiskCacheTest : public ManualClockTest {
protected:
    ImageCache cache{fnd::AppFolders::caches() / "budget.images"};
};

TEST_F(ImageDiskCacheTest, DefaultsAreAHundredMebibytesAndAWeek) {
    EXPECT_EQ(cache.diskBudget(), 100u << 20);
    EXPECT_EQ(cache.maxCacheAge(), 7 * kDay);
}

TEST_F(ImageDiskCacheTest, AWritePastTheBudgetRemovesTheOldest) {
    cache.setDiskBudget(1000);
    const std::string bytes(400, 'p');
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(cache.storeOnDisk(key, bytes));
        advance(1);
    }
    EXPECT_FALSE(cache.diskImageExists("a")) << "the oldest goes first";
    EXPECT_TRUE(cache.diskImageExists("b"));
    EXPECT_TRUE(cache.diskImageExists("c"));
    EXPECT_EQ(cache.diskSize(), 800u);

    // What is read is not made younger: the oldest written still goes first.
    ASSERT_TRUE(cache.diskData("b"));
    ASSERT_TRUE(cache.storeOnDisk("d", bytes));
    advance(1);
    EXPECT_FALSE(cache.diskImageExists("b"));
    EXPECT_TRUE(cache.diskImageExists("c"));

    // A smaller budget applies at once.
    cache.setDiskBudget(500);
    EXPECT_FALSE(cache.diskImageExists("c"));
    EXPECT_TRUE(cache.diskImageExists("d"));

    // The newest stays even when it alone is past the budget: its reader comes right after. A
    // file other than an entry (a write under way) is not the cache's to remove.
    const auto temporary = cache.folder() / ".write.tmp";
    ASSERT_TRUE(fnd::AtomicFile::write(temporary, std::string(100, 't')));
    ASSERT_TRUE(cache.storeOnDisk("e", std::string(1500, 'e')));
    EXPECT_FALSE(cache.diskImageExists("d"));
    EXPECT_TRUE(cache.diskImageExists("e"));
    EXPECT_TRUE(std::filesystem::exists(temporary));
    EXPECT_EQ(cache.diskSize(), 1600u);
}

TEST_F(ImageDiskCacheTest, AnEntryPastTheAgeIsAMissAndIsRemoved) {
    ASSERT_TRUE(cache.storeOnDisk("old", "bytes"));
    advance(7 * kDay - 1);
    ASSERT_TRUE(cache.diskData("old"));
    ASSERT_TRUE(cache.storeOnDisk("young", "bytes"));
    advance(2);
    EXPECT_FALSE(cache.diskImageExists("old"));
    EXPECT_FALSE(cache.diskData("old"));
    EXPECT_FALSE(std::filesystem::exists(cache.diskPathForKey("old"))) << "read past its age, it is removed";
    EXPECT_TRUE(cache.diskData("young"));

    // A write removes the files past the age that nobody read.
    advance(7 * kDay);
    ASSERT_TRUE(cache.storeOnDisk("new", "bytes"));
    EXPECT_FALSE(std::filesystem::exists(cache.diskPathForKey("young")));
    EXPECT_EQ(cache.diskCount(), 1u);
}

// The total is kept as files come and go, not measured by listing the folder at each write.
TEST_F(ImageDiskCacheTest, TheTotalIsKeptAcrossWritesAndEvictionsWithoutListingTheFolder) {
    const auto entryBytes = [&] {
        std::uint64_t total = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cache.folder())) {
            if (entry.path().filename().string().size() == 32) total += entry.file_size();
        }
        return total;
    };
    cache.setDiskBudget(1000);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(cache.storeOnDisk("key" + std::to_string(round % 7), std::string(100 + round * 10, 'x')));
        advance(1);
        ASSERT_EQ(cache.diskEntryBytes(), entryBytes()) << "after write " << round;
        ASSERT_LE(cache.diskEntryBytes(), 1000u);
    }
    cache.removeFromDisk("key3");
    EXPECT_EQ(cache.diskEntryBytes(), entryBytes());
    advance(8 * kDay);
    EXPECT_FALSE(cache.diskData("key4"));
    ASSERT_TRUE(cache.storeOnDisk("late", "bytes"));
    EXPECT_EQ(cache.diskEntryBytes(), 5u) << "the write removed every file past the age";
    EXPECT_EQ(cache.diskEntryBytes(), entryBytes());
    EXPECT_EQ(cache.diskFolderScans(), 1u);
}

// Files left by an earlier run are counted once; a folder removed from outside (the settings'
// cache cleaning) starts from nothing at the next write.
TEST_F(ImageDiskCacheTest, TheTotalCountsWhatAnEarlierRunLeftAndStartsAnewWhenTheFolderGoes) {
    {
        ImageCache earlier{cache.folder()};
        ASSERT_TRUE(earlier.storeOnDisk("old", std::string(600, 'o')));
        advance(1);
    }
    cache.setDiskBudget(1000);
    ASSERT_TRUE(cache.storeOnDisk("new", std::string(600, 'n')));
    EXPECT_FALSE(cache.diskImageExists("old")) << "what the earlier run left counts against the budget";
    EXPECT_EQ(cache.diskEntryBytes(), 600u);

    std::filesystem::remove_all(cache.folder());
    advance(1);
    ASSERT_TRUE(cache.storeOnDisk("after", std::string(700, 'a')));
    EXPECT_EQ(cache.diskEntryBytes(), 700u);
    advance(1);
    ASSERT_TRUE(cache.storeOnDisk("next", std::string(300, 'b')));
    EXPECT_TRUE(cache.diskImageExists("after")) << "nothing stale is counted";
    EXPECT_EQ(cache.diskEntryBytes(), 1000u);
    EXPECT_EQ(cache.diskFolderScans(), 1u);
}

// An entry that is no picture file (a sparse terabyte, a folder, a FIFO) is a miss, read no
// further than its size and kind, and leaves its place.
TEST_F(ImageDiskCacheTest, AnItemThatIsNoEntryFileIsAMissUnread) {
    for (const auto& damage : qvtest::damagesOfAnyFormat()) {
        SCOPED_TRACE(damage.name);
        ASSERT_TRUE(cache.storeOnDisk("planted", "bytes"));
        const auto path = cache.diskPathForKey("planted");
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path.string() + ".unreadable");
        damage.plant(path);
        EXPECT_FALSE(cache.diskData("planted"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    }
}

// Through the manager: a picture whose file has passed the age is downloaded again.
TEST_F(ImageDiskCacheTest, AManagerDownloadsAgainWhatHasPassedTheAge) {
    qvtest::LoopbackServer server;
    server.route("GET", "/red.png", [](const auto&) { return picture(pngBytes(gfx::Color::red(), {8, 6})); });
    const auto manager = ui::ImageManager::create("aged.images");
    const std::string url = server.url("/red.png");
    ASSERT_TRUE(loadAndWait(*manager, url));
    manager->clearMemory();
    advance(7 * kDay + 1);
    const auto again = loadAndWait(*manager, url);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->error.has_value());
    EXPECT_EQ(again->cacheType, ui::ImageCacheType::none);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(manager->diskImageExists(url));
}

}  // namespace
