/*
 * Checks the shared UserDefaults store from two sides: through its typed setters and getters, and
 * through the property list file it saves to. A change lives in memory first and reaches the file
 * by synchronize() or by an autosave that the main run loop performs after kAutosaveDelaySeconds,
 * which the tests reach with advance(). resetForTesting() stands in for a restart: it drops the
 * memory, so the next getter has to load from the file. Reading the file with
 * PropertyList::readDictionary shows what was saved without relying on the store's own memory.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/platform/foundation/files/WriteFault.h"
#include "tests/support/PropertyListBytes.h"
#include "tests/support/TestEnvironment.h"

#include <thread>
#include <vector>

using fnd::Json;
using fnd::UserDefaults;
namespace fs = std::filesystem;

class UserDefaultsTest : public ManualClockTest {
protected:
    static UserDefaults& defaults() { return UserDefaults::standard(); }
    // Has to be the path the store itself writes to. With a wrong path, checks that the file does
    // not exist yet would pass without proving anything.
    static fs::path file() { return qvtest::appHome() / "Library/Preferences/com.quorvex.client.plist"; }
};

TEST_F(UserDefaultsTest, TypedValuesReadBackAndAbsentKeysGiveDefaults) {
    defaults().setString("2", "com.quorvex.client.topline");
    defaults().setInteger(-7, "popBannerShowTime12");
    defaults().setDouble(0.7, "night");
    defaults().setFloat(100.0f, "GetWebFontSizeConstants");
    defaults().setBool(true, "otherWayLoginqq");
    defaults().setData({1, 2, 3}, "KRTNoticeMessageIdentifier");
    // setObject reports whether the value was accepted, since a Json value can hold things a
    // property list cannot; the result is therefore checked here.
    EXPECT_TRUE(defaults().setObject(Json::object({{"roomid", 5}}), "kKRTCommentOnRoomLocalName"));
    EXPECT_TRUE(defaults().setObject(Json::array({"a", "b"}), "com.quorvex.searchHistoryList"));

    EXPECT_EQ(defaults().stringForKey("com.quorvex.client.topline"), "2");
    EXPECT_EQ(defaults().integerForKey("popBannerShowTime12"), -7);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey("night"), 0.7);
    EXPECT_EQ(defaults().floatForKey("GetWebFontSizeConstants"), 100.0f);
    EXPECT_TRUE(defaults().boolForKey("otherWayLoginqq"));
    EXPECT_EQ(defaults().dataForKey("KRTNoticeMessageIdentifier"), (fnd::Bytes{1, 2, 3}));
    EXPECT_EQ(defaults().dictionaryForKey("kKRTCommentOnRoomLocalName"), Json::object({{"roomid", 5}}));
    EXPECT_EQ(defaults().arrayForKey("com.quorvex.searchHistoryList"), Json::array({"a", "b"}));

    // An absent key shows up differently by getter: a null Json here, nullopt for text, and zero
    // or false for numbers and flags. Callers of the numeric getters cannot tell a stored 0 from
    // no value.
    EXPECT_EQ(defaults().objectForKey("absent"), nullptr);
    EXPECT_EQ(defaults().stringForKey("absent"), std::nullopt);
    EXPECT_EQ(defaults().integerForKey("absent"), 0);
    EXPECT_EQ(defaults().doubleForKey("absent"), 0.0);
    EXPECT_FALSE(defaults().boolForKey("absent"));
    // Data, dictionaries and arrays are not converted from other kinds. "night" holds the number
    // 0.7, so asking for data gives nullopt, and a list is not a dictionary or the reverse.
    EXPECT_EQ(defaults().dataForKey("night"), std::nullopt);
    EXPECT_EQ(defaults().dictionaryForKey("com.quorvex.searchHistoryList"), std::nullopt);
    EXPECT_EQ(defaults().arrayForKey("kKRTCommentOnRoomLocalName"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesConvertBetweenKindsLikeThePlatform) {
    // One row gives a stored value and what the four getters make of it. The flag is not derived
    // from the integer: "YES" reads as 0 but true, and 0.25 truncates to 0 but is true as a
    // number. Integers truncate toward zero, so -9.9 gives -9, and twenty nines stop at the
    // largest long long while the double reads 1e20.
    const struct {
        Json stored;
        // Is nullopt for the array row, the one kind here that has no text form.
        std::optional<std::string> text;
        long long integer;
        double real;
        bool flag;
    } cases[] = {
        {"12abc", "12abc", 12, 12, true},
        {"  -3.75", "  -3.75", -3, -3.75, true},
        {"YES", "YES", 0, 0, true},
        {"true", "true", 0, 0, true},
        {"NO", "NO", 0, 0, false},
        {"0", "0", 0, 0, false},
        {"007", "007", 7, 7, true},
        {"", "", 0, 0, false},
        {"99999999999999999999", "99999999999999999999", std::numeric_limits<long long>::max(), 1e20, true},
        {42, "42", 42, 42, true},
        {2.0, "2", 2, 2, true},
        {0.25, "0.25", 0, 0.25, true},
        {-9.9, "-9.9", -9, -9.9, true},
        {true, "1", 1, 1, true},
        {false, "0", 0, 0, false},
        {Json::array({1}), std::nullopt, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        // The rows share one key, so a refused value would leave the previous row's value in place
        // and the getters would be checked against the wrong data. ASSERT stops the test there.
        ASSERT_TRUE(defaults().setObject(c.stored, "key"));
        EXPECT_EQ(defaults().stringForKey("key"), c.text);
        EXPECT_EQ(defaults().integerForKey("key"), c.integer);
        EXPECT_DOUBLE_EQ(defaults().doubleForKey("key"), c.real);
        EXPECT_EQ(defaults().boolForKey("key"), c.flag);
    }
}

TEST_F(UserDefaultsTest, ValuesSurviveARestartAfterSynchronize) {
    defaults().setString("YES", "com.quorvex.once-changeImageShowMode");
    defaults().setInteger(3, "2026-12-13AdFromBackgroundKey");
    // The archive is stored as plain data, so the restart check covers bytes as well as texts and
    // numbers.
    defaults().setData(*fnd::KeyedArchive::archiveValue(Json::array({"read"}), "list"), "archived");
    EXPECT_FALSE(fs::exists(file()));  // kept in memory until saved
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file())->at("2026-12-13AdFromBackgroundKey"), 3);

    // From here the getters can only answer from the file, because the memory is gone.
    defaults().resetForTesting();
    EXPECT_EQ(defaults().stringForKey("com.quorvex.once-changeImageShowMode"), "YES");
    EXPECT_EQ(defaults().integerForKey("2026-12-13AdFromBackgroundKey"), 3);
    EXPECT_EQ(fnd::KeyedArchive::unarchiveValue(*defaults().dataForKey("archived"), "list"), Json::array({"read"}));

    // A removal has to be saved like any other change; otherwise the 3 written earlier would come
    // back after the reset.
    defaults().removeObjectForKey("2026-12-13AdFromBackgroundKey");
    ASSERT_TRUE(defaults().synchronize());
    defaults().resetForTesting();
    EXPECT_EQ(defaults().objectForKey("2026-12-13AdFromBackgroundKey"), nullptr);
    EXPECT_EQ(defaults().stringForKey("com.quorvex.once-changeImageShowMode"), "YES");
}

TEST_F(UserDefaultsTest, ChangesAreSavedSoonAfterwardsByTheMainLoopAndLostWithoutIt) {
    defaults().setBool(true, "lost");
    // The reset discards the scheduled save along with the value, which the count of 0 below
    // confirms. A save left over would disturb the count of 1 expected further on.
    defaults().resetForTesting();  // a crash before any save
    EXPECT_FALSE(defaults().boolForKey("lost"));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);

    defaults().setBool(true, "kept");
    defaults().setInteger(1, "also kept");
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 1u);  // one save for both changes
    // The two steps add up to exactly the delay: 0.01 seconds before it there is no file, and at
    // the delay there is one.
    advance(UserDefaults::kAutosaveDelaySeconds - 0.01);
    EXPECT_FALSE(fs::exists(file()));
    advance(0.01);
    // Compares the whole dictionary, so "lost" turning up here would also fail the test.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"kept", true}, {"also kept", 1}}));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAreConsultedAfterStoredValuesAndNeverSaved) {
    defaults().registerDefaults({{"UserAgent", "Mozilla/5.0 Quorvex"}, {"GetWebFontSizeConstants", 100}});
    // Registering again merges into the earlier defaults: UserAgent is replaced, while
    // GetWebFontSizeConstants, which this call does not name, keeps its 100.
    defaults().registerDefaults({{"UserAgent", "Mozilla/5.0 Quorvex/2"}});
    EXPECT_EQ(defaults().stringForKey("UserAgent"), "Mozilla/5.0 Quorvex/2");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 100);

    defaults().setInteger(120, "GetWebFontSizeConstants");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 120);
    // Removing the stored 120 uncovers the registered 100 again, so removal does not mean that the
    // key reads as absent.
    defaults().removeObjectForKey("GetWebFontSizeConstants");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 100);

    defaults().setBool(true, "stored");
    ASSERT_TRUE(defaults().synchronize());
    // The file holds the stored key alone. Registered defaults live in memory, so they have to be
    // registered again after a start, as the null after the reset shows.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"stored", true}}));
    defaults().resetForTesting();
    EXPECT_EQ(defaults().objectForKey("UserAgent"), nullptr);
}

// A preferences file whose bytes do not read as a dictionary is kept aside at first use, before
// any save could write over what it still holds (the receipts of paid orders among it).
TEST_F(UserDefaultsTest, AFileThatDoesNotReadIsKeptAsideAndTheNewValuesAreSaved) {
    const Json kept = {{"com.quorvex.client.payment_product", {{"2026121300001", "TUlJVG9wLXVw"}}}};
    // The lambda writes a real property list and hands back its path, so the "cut short" case is
    // the writer's own output without its last 20 bytes.
    const std::string whole = qvtest::readText([&] {
        fnd::PropertyList::write(qvtest::appHome() / "whole.plist", kept);
        return qvtest::appHome() / "whole.plist";
    }());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 20)},
        {"a list at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        {"XML 200,000 deep", qvtest::deepXmlPropertyList(200000)},
        {"binary 200,000 deep", qvtest::deepBinaryPropertyList(200000)},
        {"XML one past the depth limit", qvtest::deepXmlPropertyList(fnd::PropertyListLimits::kMaxDepth + 1)},
    };
    const fs::path aside = file().string() + ".unreadable";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the store forget the previous case, so that the next getter loads the bytes
        // written below.
        defaults().resetForTesting();
        // Without this, the copy set aside by the previous case could be mistaken for this one's.
        fs::remove(aside);
        fs::create_directories(file().parent_path());
        qvtest::writeText(file(), c.bytes);

        // This read is the first use: it loads the file, finds no dictionary in it and sets it
        // aside before the getter returns null.
        EXPECT_EQ(defaults().objectForKey("com.quorvex.client.payment_product"), nullptr);
        EXPECT_EQ(qvtest::readText(aside), c.bytes);
        defaults().setString("fresh", "b");
        advance(UserDefaults::kAutosaveDelaySeconds);
        EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"b", "fresh"}}));
        // Checked again after the autosave, because the save must write the new file and leave the
        // copy as it was.
        EXPECT_EQ(qvtest::readText(aside), c.bytes);
    }
    // A file at the depth limit is read.
    defaults().resetForTesting();
    // Together with the kMaxDepth + 1 case above, this pins the limit as inclusive.
    qvtest::writeText(file(), qvtest::deepXmlPropertyList(fnd::PropertyListLimits::kMaxDepth));
    EXPECT_TRUE(defaults().objectForKey("deep").is_array());
}

// A file that cannot be opened now (here a link whose file is gone) may be readable at the next
// start: no save of this run goes over it.
TEST_F(UserDefaultsTest, AFileThatCannotBeOpenedNowIsLeftAloneForTheRun) {
    const fs::path target = qvtest::appHome() / "elsewhere.plist";
    ASSERT_TRUE(fnd::PropertyList::write(target, {{"receipt", "kept"}}));
    const std::string before = qvtest::readText(target);
    fs::create_directories(file().parent_path());
    // The link points at a name that does not exist yet, so opening the preferences fails although
    // the link itself is there.
    fs::create_symlink(qvtest::appHome() / "gone.plist", file());

    EXPECT_EQ(defaults().objectForKey("receipt"), nullptr);
    defaults().setString("new", "b");
    advance(UserDefaults::kAutosaveDelaySeconds);
    // The autosave has already had its turn; an explicit save is refused as well and says so by
    // returning false. The new value stays readable from memory.
    EXPECT_FALSE(defaults().synchronize());
    EXPECT_EQ(defaults().stringForKey("b"), "new");
    // is_symlink looks at the link and not at its target. A save that renamed a new file over this
    // path would have turned it into a regular file.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_FALSE(fs::exists(fs::path(file().string() + ".unreadable")));

    // The next start finds the file again.
    fs::rename(target, qvtest::appHome() / "gone.plist");
    // The refusal to save lasts until the reset. The link now leads to a real file, which loads
    // normally and, as the last check shows, keeps its exact bytes.
    defaults().resetForTesting();
    EXPECT_EQ(defaults().stringForKey("receipt"), "kept");
    EXPECT_EQ(qvtest::readText(qvtest::appHome() / "gone.plist"), before);
}

// Kept as read, a text that is not UTF-8 made every later save fail.
TEST_F(UserDefaultsTest, AStoredTextThatIsNotUtf8IsRepairedAndLaterChangesReachTheFile) {
    fs::create_directories(file().parent_path());
    qvtest::writeText(file(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                              "<key>name</key><string>caf\xE9</string>"
                              "<key>receipt</key><string>TUlJ</string></dict></plist>");
    // 0xE9 opens a three-byte UTF-8 sequence, but the next byte is "<", so the lone byte is
    // replaced by U+FFFD.
    EXPECT_EQ(defaults().stringForKey("name"), "caf\uFFFD");
    defaults().setBool(true, "later");
    advance(UserDefaults::kAutosaveDelaySeconds);
    // The repaired text is what gets saved, and the intact receipt next to it survives the
    // rewrite.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()),
              Json::parse(R"({"name": "caf\ufffd", "receipt": "TUlJ", "later": true})"));
}

TEST_F(UserDefaultsTest, KeysThatAreNotPropertyListTextsAreRefused) {
    EXPECT_FALSE(defaults().setObject("x", "\xFF"));
    // The explicit length keeps the NUL inside the key; a plain literal would end at "k" and be
    // accepted. setInteger's result is not looked at, so the refusal is seen from the save that
    // was not scheduled.
    defaults().setInteger(1, std::string("k\0", 2));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
    defaults().setInteger(1, "fine");
    advance(UserDefaults::kAutosaveDelaySeconds);
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"fine", 1}}));
}

// A failed autosave is logged; the next change schedules the next try, which saves it all.
TEST_F(UserDefaultsTest, AFailedAutosaveIsLoggedAndTheNextChangeSavesEverything) {
    defaults().setInteger(1, "first");
    testing::internal::CaptureStderr();
    {
        // Lives only inside this block, so the hook is gone again before the second autosave.
        const qvtest::WriteFault fault(fnd::AtomicWriteStep::rename);
        advance(UserDefaults::kAutosaveDelaySeconds);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the preferences could not be saved"), std::string::npos);
    // The failing step is the rename that would give the file its final name, so nothing appears
    // at that path.
    EXPECT_FALSE(fs::exists(file()));
    defaults().setInteger(2, "second");
    advance(UserDefaults::kAutosaveDelaySeconds);
    // "first" was still waiting from the failed try, so one later change is enough to save both.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"first", 1}, {"second", 2}}));
}

TEST_F(UserDefaultsTest, AFailedSaveKeepsTheOldFileAndTheChangesForTheNextTry) {
    defaults().setInteger(1, "version");
    ASSERT_TRUE(defaults().synchronize());
    defaults().setInteger(2, "version");
    {
        const qvtest::WriteFault fault(fnd::AtomicWriteStep::rename);
        EXPECT_FALSE(defaults().synchronize());
    }
    // A failed rename leaves the earlier file whole: it still says 1 while memory already says 2.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"version", 1}}));
    EXPECT_EQ(defaults().integerForKey("version"), 2);
    // No new change is made before this call; the store still knows that the 2 has not been saved.
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"version", 2}}));
}

TEST_F(UserDefaultsTest, ChangesPostTheDidChangeNotificationAndRefusedValuesDoNot) {
    int posted = 0;
    const void* sender = nullptr;
    // The counter is checked right after the setters, without running the loop, so changes made on
    // this thread must be delivered at once.
    fnd::NotificationCenter::defaultCenter().addObserver(this, UserDefaults::kDidChangeNotification,
                                                         [&](const fnd::Notification& n) {
                                                             ++posted;
                                                             sender = n.sender;
                                                         });
    defaults().setBool(true, "a");
    defaults().removeObjectForKey("a");
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(sender, &defaults());

    // Null inside a dictionary and a NUL inside a text have no property list form. The whole value
    // is refused, nothing is posted and "a" stays absent.
    EXPECT_FALSE(defaults().setObject(Json::object({{"bad", nullptr}}), "a"));
    EXPECT_FALSE(defaults().setObject(Json::array({std::string("\0", 1)}), "a"));
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(defaults().objectForKey("a"), nullptr);
    EXPECT_TRUE(defaults().setObject(nullptr, "a"));  // null removes
    // "a" was already absent, so removing a missing key also counts as a change and posts.
    EXPECT_EQ(posted, 3);
}

TEST_F(UserDefaultsTest, BackgroundThreadsMaySetAndRead) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // The thread number in the key keeps the threads apart, so a value read back can
                // only be the thread's own.
                const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
                UserDefaults::standard().setInteger(i, key);
                EXPECT_EQ(UserDefaults::standard().integerForKey(key), i);
            }
            // Runs while other threads may still be setting values, so saves and changes overlap.
            EXPECT_TRUE(UserDefaults::standard().synchronize());
        });
    }
    for (auto& thread : threads) thread.join();
    fnd::RunLoop::main().runUntilIdle();  // deliver the change notifications posted to the main loop
    ASSERT_TRUE(defaults().synchronize());
    // 4 threads times 50 keys; a smaller number would mean that a concurrent change was lost.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file())->size(), 200u);
}
