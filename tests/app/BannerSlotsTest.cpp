/*
 * Follows the banner slot list from its request into the shared configuration. A list that arrives
 * is cached without its nulls, and each slot with a known name fills a field of AppConfig; if no
 * answer has come two seconds after requestBanner, the cached list is applied instead. Tests then
 * look at those fields, the cache file and the screen's timer and views. The configuration
 * outlives a single step, so some tests clear a field first to see whether it is filled again.
 */
#include "tests/app/LaunchAdTestSupport.h"

#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/ui/controls/ImageView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using qvtest::Reply;

fnd::Json slotNamed(const std::string& name, const std::string& url = "") {
    return {{"name", name}, {"enable", true}, {"url", url}, {"content", fnd::Json::array()}};
}

class BannerSlotsTest : public qvtest::AdShellTest {
protected:
    void SetUp() override {
        AdShellTest::SetUp();
        AppConfig::sharedManager().bannerURL = url("/slots");
    }
    void answer(fnd::Json list, double delay = 0) {
        // The handler runs after answer() has returned, so it holds its own copies of the list and
        // the delay.
        server.route("GET", "/slots", [list, delay](const auto&) {
            Reply reply = Reply::json(list.dump());
            reply.delaySeconds = delay;
            return reply;
        });
    }
};

// Of the 28 names, 首页关注 and 首页重要 share their fields with the two 赛程头条列表(带图) names, which leaves 28
// - 2 = 26 filled fields.
TEST(BannerSlotTableTest, TwentyEightNamesFillTwentySevenSlots) {
    const std::vector<std::string> names = {
        "首页关注", "首页重要", "首页全部", "首页已结束", "足球新闻内页", "篮球新闻内页", "足球新闻顶",
        "篮球新闻顶", "开屏", "篮球新闻焦点图", "足球新闻焦点图", "足球新闻列表", "关注新闻列表", "篮球新闻列表",
        "首页新闻", "关注赛程头条列表(带图)", "重要赛程头条列表(带图)", "足球视频列表_推荐", "足球视频列表_最新",
        "足球视频列表_录像", "篮球视频列表_推荐", "篮球视频列表_最新", "篮球视频列表_录像", "关注视频列表",
        "篮球视频内页", "足球视频内页", "首页弹窗", "商城弹窗"};
    std::set<const KRTBannerItem*> filled;
    for (const auto& name : names) {
        auto slot = std::make_shared<KRTBannerItem>();
        slot->name = name;
        ASSERT_TRUE(KRTAdViewController::applyBannerSlot(name, slot)) << name;
        filled.insert(slot.get());
    }
    auto& config = AppConfig::sharedManager();
    EXPECT_EQ(config.bannerRootFocusHead->name, "关注赛程头条列表(带图)") << "the later name wins";
    EXPECT_EQ(config.bannerRootImportantHead->name, "重要赛程头条列表(带图)");
    EXPECT_EQ(config.startupScreen->name, "开屏");
    EXPECT_EQ(config.bannerPopMallHomePage->name, "商城弹窗");
    // 首页关注 and 首页重要 were accepted above, but these two fields are not the ones they fill.
    EXPECT_FALSE(config.bannerFocus);
    EXPECT_FALSE(config.bannerImprotant);
    std::set<const KRTBannerItem*> held;
    for (const auto* slot : {&config.bannerRootFocusHead, &config.bannerRootImportantHead, &config.bannerALl,
                             &config.bannerOver, &config.bannerNewsZuqiuNeiye, &config.bannerNewsNBANeiye,
                             &config.bannerZuqiuNewsTop, &config.bannerNBANewsTop, &config.startupScreen,
                             &config.bannerNBAFocusImage, &config.bannerZuqiuFocusImage, &config.bannerZuqiuNewsList,
                             &config.bannerFocusNewsList, &config.bannerNbaNewsList, &config.bannerHomePageNewsList,
                             &config.bannerVideoZuqiuRecommend, &config.bannerVideoZuqiuNewest,
                             &config.bannerVideoZuqiuReplay, &config.bannerVideoNBARecommend,
                             &config.bannerVideoNBANewest, &config.bannerVideoNBAReplay, &config.bannerVideoFocus,
                             &config.bannerVideoNBANeiye, &config.bannerVideoZuqiuNeiye, &config.bannerPopHomePage,
                             &config.bannerPopMallHomePage}) {
        ASSERT_TRUE(*slot);
        held.insert(slot->get());
    }
    EXPECT_EQ(held.size(), 26u) << "two names share a slot: 26 slots, the launch ad among them";
    // Names are matched whole: one with an inner space, or an empty one, is refused, and the
    // return value says so.
    EXPECT_FALSE(KRTAdViewController::applyBannerSlot("首页 关注", nullptr));
    EXPECT_FALSE(KRTAdViewController::applyBannerSlot("", nullptr));
}

TEST_F(BannerSlotsTest, AnAnswerInTimeIsCachedAndAppliedAndTheFallbackNeverFires) {
    // One known name, one unknown name and one element that is no object: the first fills its slot
    // and the others are passed over, yet the cache keeps all three.
    answer(fnd::Json::array({slotNamed("首页全部", "http://ad.quorvex.test/all"), slotNamed("未知位置"), 5}));
    const auto screen = showScreen();
    screen->requestBanner();
    ASSERT_TRUE(qvtest::runUntil([] { return AppConfig::sharedManager().bannerALl != nullptr; }));
    EXPECT_EQ(AppConfig::sharedManager().bannerALl->url, "http://ad.quorvex.test/all");
    // This timer is the two-second wait for the cache; an answer in time clears it.
    EXPECT_FALSE(screen->delayLoadTimer);
    const auto cached = Common::plistReadArrFormFile(KRTAdViewController::kAdCachePath);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), 3u);
    EXPECT_FALSE(screen->adImageView->superview()) << "no launch slot in the list";
    // The cache now holds this slot, so a timer still alive would fill the field again within the
    // next three seconds.
    AppConfig::sharedManager().bannerALl.reset();
    qvtest::advance(3);
    EXPECT_FALSE(AppConfig::sharedManager().bannerALl) << "no fall-back after the answer";
    EXPECT_EQ(server.lastRequest("/slots")->param("isboot"), "0");
}

TEST_F(BannerSlotsTest, AnAnswerWithNullsIsCachedWithoutThemAndAFailedWriteIsLogged) {
    // An older list on disk shows that the new one replaces it and is not added to it: one slot is
    // expected afterwards.
    Common::plistWriteArrToFile(fnd::Json::array({slotNamed("首页已结束", "old")}), KRTAdViewController::kAdCachePath);
    auto withNulls = slotNamed("首页全部", "fresh");
    withNulls["title"] = nullptr;
    // Nulls are dropped at each depth: the null slot, the null title, the null content element,
    // and the null img inside the element that remains.
    withNulls["content"] = fnd::Json::array({nullptr, {{"id", "1"}, {"img", nullptr}}});
    const auto screen = showScreen();
    screen->handleBannerWithDict(fnd::Json::array({withNulls, nullptr}));
    ASSERT_TRUE(AppConfig::sharedManager().bannerALl);
    const auto cached = Common::plistReadArrFormFile(KRTAdViewController::kAdCachePath);
    ASSERT_TRUE(cached) << "the older list was replaced";
    ASSERT_EQ(cached->size(), 1u);
    const auto& slot = cached->front();
    EXPECT_EQ(slot["url"], "fresh");
    EXPECT_FALSE(slot.contains("title"));
    EXPECT_EQ(slot["content"], fnd::Json::array({{{"id", "1"}}}));

    // A cache that cannot be written says so.
    const auto cache = fnd::AppFolders::documents() / KRTAdViewController::kAdCachePath;
    std::filesystem::remove(cache);
    // A directory with an entry in it now stands at the cache's path, so no file can be written
    // over it. The file from the first call has to be removed before, or the directory could not
    // be made.
    std::filesystem::create_directories(cache / "in-the-way");
    testing::internal::CaptureStderr();
    screen->handleBannerWithDict(fnd::Json::array({slotNamed("首页全部", "later")}));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("banner slot list not cached"), std::string::npos) << logged;
    EXPECT_EQ(AppConfig::sharedManager().bannerALl->url, "later") << "the answer is applied all the same";
}

TEST_F(BannerSlotsTest, WithoutAnAnswerTheCacheIsAppliedAfterTwoSecondsAndALateAnswerOnTop) {
    Common::plistWriteArrToFile(fnd::Json::array({slotNamed("首页已结束", "cached")}), KRTAdViewController::kAdCachePath);
    // Held back for half a second so that the cache has been applied before the answer arrives.
    answer(fnd::Json::array({slotNamed("首页已结束", "fresh")}), 0.5);
    const auto screen = showScreen();
    screen->requestBanner();
    qvtest::advance(1);
    EXPECT_FALSE(AppConfig::sharedManager().bannerOver);
    qvtest::advance(1);
    ASSERT_TRUE(AppConfig::sharedManager().bannerOver);
    EXPECT_EQ(AppConfig::sharedManager().bannerOver->url, "cached");
    ASSERT_TRUE(qvtest::runUntil([] { return AppConfig::sharedManager().bannerOver->url == "fresh"; }));
}

TEST_F(BannerSlotsTest, AnAnswerThatIsNotAListIsIgnoredAndNoCacheFillsNothing) {
    // This is an object with a known name, not a list: the load itself succeeds, but the answer
    // has the wrong shape.
    answer({{"name", "首页全部"}});
    const auto screen = showScreen();
    screen->requestBanner();
    ASSERT_TRUE(qvtest::runUntil([this] { return server.lastRequest("/slots").has_value(); }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the answer came and was passed over";
    // The clock passes the two seconds after the load has ended, so the empty slot below covers
    // both the ignored answer and the missing cache.
    qvtest::advance(2);
    EXPECT_FALSE(AppConfig::sharedManager().bannerALl);
    EXPECT_FALSE(screen->delayLoadTimer) << "the fall-back ran and found no cache";
    EXPECT_TRUE(screen->adImageView->superview()) << "nothing applied, the picture view stays";
}

TEST_F(BannerSlotsTest, TheLaunchSlotStartsTheAdOnceAndALateListAfterTheEndStillFillsTheSlots) {
    auto launch = slotNamed("开屏");
    launch["content"] = fnd::Json::array({{{"id", "1"}, {"showTimes", "1"}, {"duration", "2"}, {"img", url("/ad.png")}}});
    answer(fnd::Json::array({launch}));
    const auto screen = showScreen();
    // Handed over directly, so the ad begins without waiting for the server; the route above
    // serves the request further down.
    screen->handleBannerWithDict(fnd::Json::array({launch}));
    EXPECT_FALSE(screen->isShowStartScreen) << "the picture load began";
    screen->dismiss();
    // The controller in the window after dismiss is kept, to show that the late list does not
    // install another one.
    const auto next = delegate->window->rootViewController();
    // Cleared before asking, so only the late answer can fill the slot again (clearing after the
    // request was seen could come after the answer was applied).
    AppConfig::sharedManager().startupScreen.reset();
    screen->requestBanner();
    ASSERT_TRUE(qvtest::runUntil([this] { return server.lastRequest("/slots").has_value(); }));
    ASSERT_TRUE(qvtest::runUntil([] { return AppConfig::sharedManager().startupScreen != nullptr; }));
    EXPECT_EQ(delegate->window->rootViewController(), next) << "installed once";
    // The late launch slot fills its field but gives the dismissed screen no player.
    EXPECT_FALSE(screen->player);
}

TEST_F(BannerSlotsTest, TheOldConfigurationAddressOnTheMobileSiteIsRewrittenExactly) {
    const struct {
        const char* given;
        const char* requested;
    } cases[] = {{"http://www.qv.quorvex.test/activities/ios.php", "http://www.qv.quorvex.test/activities/config.php"},
                 {"https://www.qv.quorvex.test/activities/ios.php", "https://www.qv.quorvex.test/activities/ios.php"},
                 {"http://www.qv.quorvex.test/activities/ios.php?x=1", "http://www.qv.quorvex.test/activities/ios.php?x=1"}};
    for (const auto& c : cases) {
        AppConfig::sharedManager().bannerURL = c.given;
        const auto screen = showScreen();
        screen->requestBanner();
        // The rewrite is done in the shared configuration itself by the time requestBanner
        // returns. The plain http address changes; https or an added query leaves the address as
        // it was given.
        EXPECT_EQ(AppConfig::sharedManager().bannerURL, c.requested) << c.given;
        screen->dismiss();
    }
}

}  // namespace
