/*
 * Exercises the launch ad from its configured slot to the end of the screen: loading, countdown,
 * daily limit, pings, video, overlay mode and taps. A test puts an entry or a list address into
 * the shared AppConfig, shows a screen, and starts the ad. Loads run in real time against the
 * loopback server, while countdowns and fades move only when the test advances the manual clock. A
 * test therefore waits for the load first and advances the clock afterwards, which keeps the
 * countdown checks exact.
 */
#include "tests/app/LaunchAdTestSupport.h"

#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "follow/AttentionTeamManager.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qvtest::NotificationCount;
using qvtest::Reply;

class LaunchAdTest : public qvtest::AdShellTest {
protected:
    void SetUp() override {
        AdShellTest::SetUp();
        // Past the first run: the launch screen hands over to the root stack.
        Common::plistWriteDicToFile({{AttentionTeamManager::kTeamKey, fnd::Json::array()}}, AttentionTeamManager::kFileName);
        // Both stored values are needed: with an empty team list but no selected sport, the sport
        // screen would become the root instead of the root stack.
        fnd::UserDefaults::standard().setObject("2", KRTOnlyCara::kSelectedKey);
    }

    // The launch slot with one entry inline.
    KRTBannerContent& useEntry(fnd::Json entry) {
        // The patch replaces any ping lists the entry already had. $TS and IT_CLK_PNT_DOWN_X are
        // placeholders that the screen fills in before sending; the tests read the results back as
        // the ts and dx parameters.
        entry.merge_patch(fnd::Json{{"show_ping_urls", {url("/ping/show?ts=$TS")}},
                                    {"ua_ping_urls", {url("/ping/ua")}},
                                    {"down_ping_urls", {url("/ping/down")}},
                                    {"click_ping_urls", {url("/ping/click?dx=IT_CLK_PNT_DOWN_X")}}});
        auto slot = std::make_shared<KRTBannerItem>();
        // value() throws if the entry cannot be turned into a model, so a malformed entry fails
        // the test at once.
        slot->content.push_back(fnd::modelFromJson<KRTBannerContent>(entry).value());
        AppConfig::sharedManager().startupScreen = slot;
        return slot->content.front();
    }

    // The numbers are passed as strings. By default the entry may show twice a day, for three
    // seconds each time.
    static fnd::Json pictureEntry(const char* id = "123", const char* showTimes = "2", const char* duration = "3") {
        return {{"id", id}, {"showTimes", showTimes}, {"duration", duration},
                {"img", "http://img.qvcdn.quorvex.test/ad.png"}, {"url", "http://web.qv.quorvex.test/a.htm"}};
    }

    // Starts the ad and waits (in real time, the manual clock standing) until it shows.
    static bool adShows(const std::shared_ptr<KRTAdViewController>& screen) {
        screen->showOrRequestStartUpScreen();
        const auto& slot = AppConfig::sharedManager().startupScreen;
        // An inline entry that may not be shown leaves this flag set right after the call.
        // Returning here avoids waiting for a picture that will not come.
        if (slot && !slot->content.empty() && screen->isShowStartScreen) return false;  // no load began
        // The wait also stops when the screen ends, so the opacity is checked once more to tell a
        // shown ad from a finished screen.
        return qvtest::runUntil([&] { return screen->adImageView->alpha() == 1 || screen->hasEnded(); }) &&
               screen->adImageView->alpha() == 1;
    }

    static std::string skipTitle(const KRTAdViewController& screen) {
        return screen.skipBtn->titleForState(ui::ControlStates::Normal).value_or("");
    }
};

// Stops just short of each limit and then steps onto it: 4.9 s and 5.0 s for the end, 5.49 s and
// 5.5 s for the notification.
TEST_F(LaunchAdTest, WithoutAnAdTheScreenEndsAfterFiveSecondsAndSignalsHalfASecondLater) {
    NotificationCount dismissed(AppDelegate::kDidDismissAdViewController);
    const auto screen = showScreen();
    EXPECT_EQ(screen->view()->backgroundColor(), gfx::Color::white());
    EXPECT_TRUE(screen->skipBtn->isHidden());
    qvtest::advance(4.9);
    EXPECT_FALSE(screen->hasEnded());
    qvtest::advance(0.1);
    EXPECT_TRUE(screen->hasEnded());
    EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
    qvtest::advance(0.49);
    EXPECT_EQ(dismissed.count, 0);
    qvtest::advance(0.01);
    EXPECT_EQ(dismissed.count, 1);
    // A second dismiss must not start another delayed notification, so well over the half second
    // passes before the count is read again.
    screen->dismiss();
    qvtest::advance(5);
    EXPECT_EQ(dismissed.count, 1) << "one end per screen";
}

TEST_F(LaunchAdTest, TheAdCountsDownItsDurationFromThePictureAndReportsOnce) {
    useEntry(pictureEntry());
    const auto screen = showScreen();
    // One second passes before the ad starts, so a countdown measured from the start of the screen
    // would end a second too early and be noticed.
    qvtest::advance(1);
    ASSERT_TRUE(adShows(screen));
    EXPECT_FALSE(screen->skipBtn->isHidden());
    EXPECT_EQ(skipTitle(*screen), "跳过广告3");
    // The picture is 300 by 450, so at a width of 375 its height becomes 450 * 375 / 300 = 562.5.
    EXPECT_EQ(screen->adImageView->frame(), (gfx::Rect{0, 0, 375, 562.5})) << "scaled to the screen's width";
    delegate->window->layoutIfNeeded();
    EXPECT_TRUE(qvtest::renderForReview(screen->view(), "launch-ad.png"));
    qvtest::advance(1);
    EXPECT_EQ(skipTitle(*screen), "跳过广告2");
    qvtest::advance(1);
    EXPECT_EQ(skipTitle(*screen), "跳过广告1");
    EXPECT_FALSE(screen->hasEnded());
    qvtest::advance(1);
    EXPECT_TRUE(screen->hasEnded()) << "three seconds after the picture, four after the start";
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(KRTAdViewController::dailyShowKey("123")), 1);
    // The key joins the day, the text AdKey and the entry's id, which gives each entry a fresh
    // count every day.
    EXPECT_EQ(KRTAdViewController::dailyShowKey("123"), "2026-12-13AdKey123");
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/show") && requestsFor("/ping/ua") && requestsFor("/ping/down"); }));
    EXPECT_EQ(server.lastRequest("/ping/show")->param("ts"), "1797127201");
}

// Entry 77 may show twice a day: two launches succeed, the third is refused, and one on the next
// day succeeds again. That makes three show pings, but one download and one ua ping. Entry 78 has
// no showTimes and adds nothing.
TEST_F(LaunchAdTest, TheDailyLimitCountsPerEntryAndDay) {
    useEntry(pictureEntry("77", "2", "1"));
    const auto launch = [&] {
        const auto screen = showScreen(true);
        const bool shown = adShows(screen);
        // Runs out both the overlay time and the fade, so each launch is finished before the next
        // screen is added.
        qvtest::advance(KRTAdViewController::kOverlaySeconds + KRTAdViewController::kOverlayFadeSeconds);
        return shown;
    };
    EXPECT_TRUE(launch());
    EXPECT_TRUE(launch());
    EXPECT_FALSE(launch()) << "twice a day";
    // Fourteen hours take the clock into the next day, where dailyShowKey yields a key without a
    // count.
    qvtest::advance(14 * 3600);
    EXPECT_TRUE(launch()) << "a new day, a new key";
    auto uncounted = pictureEntry("78");
    uncounted.erase("showTimes");
    useEntry(uncounted);
    EXPECT_FALSE(launch()) << "no show count: never";
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/show") == 3; }));
    // Lets all remaining requests finish, so that a surplus ping would be counted by the two
    // checks below.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor("/ping/down"), 1u) << "later showings came from the cache";
    EXPECT_EQ(requestsFor("/ping/ua"), 1u) << "once per installation";
}

TEST_F(LaunchAdTest, AFailedPictureShowsNothingReportsNothingAndTheCountdownEndsTheScreen) {
    auto entry = pictureEntry();
    // No route is set up for this path, so the request arrives but brings no picture.
    entry["img"] = url("/missing.png");
    useEntry(entry);
    const auto screen = showScreen();
    screen->showOrRequestStartUpScreen();
    // Seeing the request first proves that a load really began; the next wait then covers its
    // failure.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/missing.png") == 1; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the failed load was reported";
    EXPECT_EQ(screen->adImageView->alpha(), 0);
    EXPECT_TRUE(screen->skipBtn->isHidden());
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(KRTAdViewController::dailyShowKey("123")), 0);
    qvtest::advance(5);
    EXPECT_TRUE(screen->hasEnded());
    // The counts are unsigned, so a sum of zero means each of the three is zero.
    EXPECT_EQ(requestsFor("/ping/show") + requestsFor("/ping/ua") + requestsFor("/ping/down"), 0u);
}

TEST_F(LaunchAdTest, APictureArrivingAfterTheEndIsIgnored) {
    NotificationCount dismissed(AppDelegate::kDidDismissAdViewController);
    server.route("GET", "/slow.png", [](const auto&) {
        Reply reply{200, qvtest::pngBody(300, 450), "image/png"};
        // The delay is real time, not manual clock time. It keeps the answer back long enough for
        // dismiss() to run first.
        reply.delaySeconds = 0.3;
        return reply;
    });
    auto entry = pictureEntry();
    entry["img"] = url("/slow.png");
    useEntry(entry);
    const auto screen = showScreen();
    screen->showOrRequestStartUpScreen();
    screen->dismiss();
    // Taken after the dismissal, so it is the new root. The late picture, the second dismiss and
    // the leftover countdown must all leave it in place.
    const auto root = delegate->window->rootViewController();
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/slow.png") == 1; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the late picture arrived";
    EXPECT_EQ(screen->adImageView->alpha(), 0);
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(KRTAdViewController::dailyShowKey("123")), 0);
    screen->dismiss();
    // Six seconds cover the five-second countdown and the half-second notification delay, either
    // of which could have fired a second time.
    qvtest::advance(6);
    EXPECT_EQ(delegate->window->rootViewController(), root);
    EXPECT_EQ(dismissed.count, 1);
    EXPECT_EQ(requestsFor("/ping/show"), 0u);
}

TEST_F(LaunchAdTest, AnEntryListIsRequestedWithTheBootFlagAndOnlyTheFirstEntryCounts) {
    server.route("GET", "/list/launch", [this](const auto&) {
        fnd::Json first = pictureEntry("501");
        first["img"] = url("/ad.png");
        // The third element is a plain string and gets dropped, which is why two entries remain in
        // bannerContent.
        return Reply::json(fnd::Json::array({first, pictureEntry("502"), "not an entry"}).dump());
    });
    auto slot = std::make_shared<KRTBannerItem>();
    // The slot carries an address and no inline content, so the entries have to be requested
    // before a picture can load.
    slot->enable = true;
    slot->url = url("/list/launch");
    AppConfig::sharedManager().startupScreen = slot;
    const auto screen = showScreen();
    ASSERT_TRUE(adShows(screen));
    EXPECT_EQ(server.lastRequest("/list/launch")->param("isboot"), "1");
    EXPECT_EQ(screen->bannerContent.size(), 2u);
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(KRTAdViewController::dailyShowKey("501")), 1);
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(KRTAdViewController::dailyShowKey("502")), 0);
}

TEST_F(LaunchAdTest, OverlayModeShowsTheAdForTheReturnDurationAndRemovesItsView) {
    // Must be set before the screen is created, because maxTime is already 2 when showScreen
    // returns. It also wins over the entry's own duration of 4.
    AppConfig::sharedManager().advert_config = {{"splash_bk_duration", "2"}};
    useEntry(pictureEntry("9", "5", "4"));
    NotificationCount dismissed(AppDelegate::kDidDismissAdViewController);
    const auto screen = showScreen(true);
    EXPECT_EQ(screen->maxTime, 2);
    ASSERT_TRUE(adShows(screen));
    EXPECT_EQ(skipTitle(*screen), "跳过广告2");
    qvtest::advance(2);
    EXPECT_TRUE(screen->hasEnded());
    // In overlay mode the end and the removal are separate: the view fades for 0.25 s before it
    // leaves its superview, and the notification follows 0.5 s after the end.
    EXPECT_TRUE(screen->view()->superview()) << "fading out";
    qvtest::advance(0.25);
    EXPECT_FALSE(screen->view()->superview());
    EXPECT_NE(delegate->window->rootViewController(), delegate->rootNAVC) << "the root stays";
    qvtest::advance(0.25);
    EXPECT_EQ(dismissed.count, 1);
}

TEST_F(LaunchAdTest, AVideoHidesThePictureUntilItEnds) {
    auto entry = pictureEntry("31", "3", "5");
    entry["videoUrl"] = "http://img.qvcdn.quorvex.test/clip.mp4";
    useEntry(entry);
    const auto screen = showScreen();
    screen->showOrRequestStartUpScreen();
    // Waits for the player, not for the picture as adShows does, because the picture stays
    // transparent while the video runs.
    ASSERT_TRUE(qvtest::runUntil([&] { return screen->player != nullptr; }));
    EXPECT_EQ(screen->adImageView->alpha(), 0);
    EXPECT_EQ(screen->player->contentURL(), "http://img.qvcdn.quorvex.test/clip.mp4");
    const auto& subviews = screen->view()->subviews();
    const auto playerAt = std::find(subviews.begin(), subviews.end(), screen->player->view());
    const auto skipAt = std::find(subviews.begin(), subviews.end(), screen->skipBtn);
    // Subviews are ordered from back to front, so the video covers the picture while the skip
    // button stays visible and can be tapped.
    EXPECT_EQ(playerAt + 1, skipAt) << "just below the skip button";
    // Ends the video by hand. The player is released and the picture takes its place, but the
    // clock has not moved, so the screen must still be open.
    screen->player->finishPlaybackForTesting(svc::MovieFinishReason::PlaybackEnded);
    EXPECT_FALSE(screen->player);
    EXPECT_EQ(screen->adImageView->alpha(), 1);
    EXPECT_FALSE(screen->hasEnded()) << "the countdown goes on";
    delegate->window->tap(screen->skipBtn);
    EXPECT_TRUE(screen->hasEnded()) << "the skip button ends the screen";
}

// ---- Taps ----

struct TapCase {
    const char* name;
    // Merged over the standard picture entry; an empty object leaves that entry as it is, a plain
    // link.
    fnd::Json fields;
    // Zero means the page is pushed during the tap itself, without the clock moving.
    double openedAfter;  // seconds until a page is pushed on the selected tab
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

// Inherits the first-run state and the helpers, so after the tap the root stack with its tabs
// takes over and a page can be pushed there.
class LaunchAdTapTest : public LaunchAdTest, public ::testing::WithParamInterface<TapCase> {};

// The click ping and the end of the screen are the same for every kind of entry; only the delay
// before the page opens differs.
TEST_P(LaunchAdTapTest, ATapReportsTheClickEndsAtOnceAndOpensFromTheSelectedTab) {
    const TapCase& c = GetParam();
    auto entry = pictureEntry();
    entry.merge_patch(c.fields);
    useEntry(entry);
    const auto screen = showScreen();
    ASSERT_TRUE(adShows(screen));
    // Lies on the picture, which covers 375 by 562.5 from the top left corner.
    delegate->window->tap(gfx::Point{187, 200});
    EXPECT_TRUE(screen->hasEnded());
    const auto navigation = home->navigationController();
    // For the delayed kinds the stack must still hold one screen at 0.74 s and two at 0.75 s, so
    // an early push fails as well as a late one.
    if (c.openedAfter > 0) {
        qvtest::advance(c.openedAfter - 0.01);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        qvtest::advance(0.01);
    }
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "opened from the selected tab's first screen";
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/click") == 1; }));
    // The placeholder is replaced by 0.0, not by the tap's x of 187.
    EXPECT_EQ(server.lastRequest("/ping/click")->param("dx"), "0.0");
    navigation->popToRootViewControllerAnimated(false);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LaunchAdTapTest,
    ::testing::Values(TapCase{"Link", fnd::Json::object(), 0.75},
                      TapCase{"ShoppingItem", {{"open_iid", "5566"}}, 0.75},
                      TapCase{"SharePage", {{"web_type", "baichuan"}, {"coupon_url", "http://mall.qv.quorvex.test/c"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs neither the shell nor the server: the method depends only on the picture, the target width
// and the view's own size.
TEST(LaunchAdGeometryTest, PictureSizesKeepTheAspectAndFallBackOnAZeroWidth) {
    const auto screen = ui::ViewController::create<KRTAdViewController>();
    // Gives the view a known size, because the fallback below returns it.
    screen->view()->setFrame({0, 0, 375, 667});
    EXPECT_EQ(screen->imageCompressForWidth(gfx::Image::filled(gfx::Color::white(), {300, 450}), 375),
              (gfx::Size{375, 562.5}));
    // An empty image has no width to divide by, so the aspect ratio is undefined and the view's
    // 375 by 667 is used instead.
    EXPECT_EQ(screen->imageCompressForWidth(gfx::Image(), 375), (gfx::Size{375, 667}))
        << "no picture size: the view's";
    EXPECT_FALSE(screen->shouldAutorotate());
}

}  // namespace
