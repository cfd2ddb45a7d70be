#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/platform/foundation/files/WriteFault.h"
#include "tests/support/TestEnvironment.h"

#include <thread>
#include <vector>

using fnd::Json;
using fnd::UserDefaults;
namespace fs = std::filesystem;

class UserDefaultsTest : public ManualClockTest {
protected:
    static UserDefaults& defaults() { return UserDefaults::standard(); }
    static fs::path file() { return qvtest::appHome() / "Library/Preferences/com.quorvex.client.plist"; }
};

TEST_F(UserDefaultsTest, TypedValuesReadBackAndAbsentKeysGiveDefaults) {
    defaults().setString("2", "com.quorvex.client.topline");
    defaults().setInteger(-7, "popBannerShowTime12");
    defaults().setDouble(0.7, "night");
    defaults().setFloat(100.0f, "GetWebFontSizeConstants");
    defaults().setBool(true, "otherWayLoginqq");
    defaults().setData({1, 2, 3}, "KRTNoticeMessageIdentifier");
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

    EXPECT_EQ(defaults().objectForKey("absent"), nullptr);
    EXPECT_EQ(defaults().stringForKey("absent"), std::nullopt);
    EXPECT_EQ(defaults().integerForKey("absent"), 0);
    EXPECT_EQ(defaults().doubleForKey("absent"), 0.0);
    EXPECT_FALSE(defaults().boolForKey("absent"));
    EXPECT_EQ(defaults().dataForKey("night"), std::nullopt);
    EXPECT_EQ(defaults().dictionaryForKey("com.quorvex.searchHistoryList"), std::nullopt);
    EXPECT_EQ(defaults().arrayForKey("kKRTCommentOnRoomLocalName"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesConvertBetweenKindsLikeThePlatform) {
    const struct {
        Json stored;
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
    defaults().setData(*fnd::KeyedArchive::archiveValue(Json::array({"read"}), "list"), "archived");
    EXPECT_FALSE(fs::exists(file()));  // kept in memory until saved
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file())->at("2026-12-13AdFromBackgroundKey"), 3);

    defaults().resetForTesting();
    EXPECT_EQ(defaults().stringForKey("com.quorvex.once-changeImageShowMode"), "YES");
    EXPECT_EQ(defaults().integerForKey("2026-12-13AdFromBackgroundKey"), 3);
    EXPECT_EQ(fnd::KeyedArchive::unarchiveValue(*defaults().dataForKey("archived"), "list"), Json::array({"read"}));

    defaults().removeObjectForKey("2026-12-13AdFromBackgroundKey");
    ASSERT_TRUE(defaults().synchronize());
    defaults().resetForTesting();
    EXPECT_EQ(defaults().objectForKey("2026-12-13AdFromBackgroundKey"), nullptr);
    EXPECT_EQ(defaults().stringForKey("com.quorvex.once-changeImageShowMode"), "YES");
}

TEST_F(UserDefaultsTest, ChangesAreSavedSoonAfterwardsByTheMainLoopAndLostWithoutIt) {
    defaults().setBool(true, "lost");
    defaults().resetForTesting();  // a crash before any save
    EXPECT_FALSE(defaults().boolForKey("lost"));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);

    defaults().setBool(true, "kept");
    defaults().setInteger(1, "also kept");
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 1u);  // one save for both changes
    advance(UserDefaults::kAutosaveDelaySeconds - 0.01);
    EXPECT_FALSE(fs::exists(file()));
    advance(0.01);
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"kept", true}, {"also kept", 1}}));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAreConsultedAfterStoredValuesAndNeverSaved) {
    defaults().registerDefaults({{"UserAgent", "Mozilla/5.0 Quorvex"}, {"GetWebFontSizeConstants", 100}});
    defaults().registerDefaults({{"UserAgent", "Mozilla/5.0 Quorvex/2"}});
    EXPECT_EQ(defaults().stringForKey("UserAgent"), "Mozilla/5.0 Quorvex/2");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 100);

    defaults().setInteger(120, "GetWebFontSizeConstants");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 120);
    defaults().removeObjectForKey("GetWebFontSizeConstants");
    EXPECT_EQ(defaults().integerForKey("GetWebFontSizeConstants"), 100);

    defaults().setBool(true, "stored");
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"stored", true}}));
    defaults().resetForTesting();
    EXPECT_EQ(defaults().objectForKey("UserAgent"), nullptr);
}

TEST_F(UserDefaultsTest, ADamagedFileReadsAsEmptyAndStaysUntilTheNextSave) {
    fs::create_directories(file().parent_path());
    qvtest::writeText(file(), "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    EXPECT_EQ(defaults().objectForKey("a"), nullptr);
    EXPECT_TRUE(defaults().synchronize());  // nothing changed: nothing written
    EXPECT_EQ(qvtest::readText(file()), "<?xml version=\"1.0\"?><plist><dict><key>a</key>");

    defaults().setString("fresh", "b");
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"b", "fresh"}}));

    qvtest::writeText(file(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    defaults().resetForTesting();
    EXPECT_EQ(defaults().objectForKey("b"), nullptr);  // a list at the root is no preferences file
}

TEST_F(UserDefaultsTest, AFailedSaveKeepsTheOldFileAndTheChangesForTheNextTry) {
    defaults().setInteger(1, "version");
    ASSERT_TRUE(defaults().synchronize());
    defaults().setInteger(2, "version");
    {
        const qvtest::WriteFault fault(fnd::AtomicWriteStep::rename);
        EXPECT_FALSE(defaults().synchronize());
    }
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"version", 1}}));
    EXPECT_EQ(defaults().integerForKey("version"), 2);
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()), Json::object({{"version", 2}}));
}

TEST_F(UserDefaultsTest, ChangesPostTheDidChangeNotificationAndRefusedValuesDoNot) {
    int posted = 0;
    const void* sender = nullptr;
    fnd::NotificationCenter::defaultCenter().addObserver(this, UserDefaults::kDidChangeNotification,
                                                         [&](const fnd::Notification& n) {
                                                             ++posted;
                                                             sender = n.sender;
                                                         });
    defaults().setBool(true, "a");
    defaults().removeObjectForKey("a");
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(sender, &defaults());

    EXPECT_FALSE(defaults().setObject(Json::object({{"bad", nullptr}}), "a"));
    EXPECT_FALSE(defaults().setObject(Json::array({std::string("\0", 1)}), "a"));
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(defaults().objectForKey("a"), nullptr);
    EXPECT_TRUE(defaults().setObject(nullptr, "a"));  // null removes
    EXPECT_EQ(posted, 3);
}

TEST_F(UserDefaultsTest, BackgroundThreadsMaySetAndRead) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
                UserDefaults::standard().setInteger(i, key);
                EXPECT_EQ(UserDefaults::standard().integerForKey(key), i);
            }
            EXPECT_TRUE(UserDefaults::standard().synchronize());
        });
    }
    for (auto& thread : threads) thread.join();
    fnd::RunLoop::main().runUntilIdle();  // deliver the change notifications posted to the main loop
    ASSERT_TRUE(defaults().synchronize());
    EXPECT_EQ(fnd::PropertyList::readDictionary(file())->size(), 200u);
}
