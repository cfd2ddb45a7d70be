/*
 * Runs the application delegate through its start-up and its background and foreground changes,
 * then reads the results from the window, the shared kit objects, the stored settings and a local
 * server's request log. AppLaunchTest performs a real launch with the service's host names routed
 * to loopback servers, so its requests are waited for in real time. ForegroundRulesTest skips the
 * launch, gives the delegate a bare window and calls its two life-cycle methods directly while
 * moving a manual clock. SplashDecisionTest checks the decision behind the return splash as a
 * table of inputs. Stored settings have to be written before the launch, which reads them.
 */
#include "app/AppDelegate.h"
#include "app/KRTAdViewController.h"
#include "app/KRTBannerItem.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"

#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "follow/FocusViewController.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/PushService.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/kits/TradeKit.h"
#include "platform/kits/WeiboKit.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/RootViewController.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

// Counts the notifications of one name for the life of the counter.
struct PostCounter {
    // The callback holds this counter's address and the centre knows the observer by the same
    // address, so the counter has to stay where it was built until its destructor unregisters it.
    explicit PostCounter(const char* name) {
        fnd::NotificationCenter::defaultCenter().addObserver(this, name, [this](const fnd::Notification&) { ++count; });
    }
    ~PostCounter() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

// SetUp only prepares the delegate. Each test calls launch itself, which leaves it room to store
// settings first, or to test a delegate callback with no launch at all.
class AppLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables are set before the delegate exists, so that the first request of a launch
        // already finds the test certificate authority and the routes.
        setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
        const std::string entries = "www.qv.quorvex.test:443:127.0.0.1:" + std::to_string(secure.port()) +
                                    ",www.qv.quorvex.test:80:127.0.0.1:" + std::to_string(plain.port());
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
        setenv("QUORVEX_VIDEO_PORT", "0", 1);
        // Just the first element is well formed: the second has a number for its picture and the
        // third is no object. A later request for /img/a.png therefore shows that the list was
        // read in spite of its bad neighbours.
        plain.route("GET", "/activities/material/json.htm", [](const auto&) {
            return Reply::json(R"([{"img":"http://www.qv.quorvex.test/img/a.png"},{"img":5},"x"])");
        });
        // A 404 is still an answer, so the load ends and TearDown need not wait for a real
        // picture.
        plain.route("GET", "/img/a.png", [](const auto&) { return Reply{404, "", "text/plain"}; });
        delegate = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(delegate);
    }
    void TearDown() override {
        // The wait comes before the variables are cleared and before the servers are destroyed
        // with the fixture. A request still under way would otherwise lose its route or its server
        // and leak into the next test.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "the start-up's requests were answered";
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
        unsetenv("QUORVEX_VIDEO_PORT");
    }

    // Both servers are members, so they exist before SetUp asks for their ports. Members are
    // destroyed in reverse order, which drops the fixture's hold on the delegate before the
    // servers go.
    LoopbackServer secure{LoopbackServer::Scheme::Https};
    LoopbackServer plain;
    std::shared_ptr<AppDelegate> delegate;
};

// Follows one launch from the stored settings to the hand-over. The order of the checks matters:
// each advance moves the launch screen's time on, so whatever is expected during the launch screen
// is checked before kLaunchSeconds is spent.
TEST_F(AppLaunchTest, StartUpRunsItsStepsAndTheLaunchScreenHandsOverToTheRootStack) {
    // The level is stored as text with six decimals, the form that brightnessDidChange writes. It
    // comes back below as the dimming view's alpha of 0.4.
    Common::plistWriteDicToFile({{SettingsFile::key("night"), "0.400000"}}, SettingsFile::kFileName);
    // Past the first run: followed teams stored, a favourite sport chosen.
    Common::plistWriteDicToFile({{AttentionTeamManager::kTeamKey, fnd::Json::array()}}, AttentionTeamManager::kFileName);
    fnd::UserDefaults::standard().setObject("2", KRTOnlyCara::kSelectedKey);
    // Registered ahead of the launch, so that a notification posted too early would be counted as
    // well.
    PostCounter dismissed(AppDelegate::kDidDismissAdViewController);
    auto& application = ui::Application::sharedApplication();
    // Starting from 3 makes the zero expected below a proof that the launch cleared the badge.
    application.setApplicationIconBadgeNumber(3);
    // The options are checked again further down, where the push client must have received them
    // unchanged.
    ASSERT_TRUE(application.launch(fnd::Json{{"from", "test"}}));

    EXPECT_FALSE(ui::ThemeManager::sharedManager().changesStatusBar());
    EXPECT_EQ(kit::PushService::shared().badge(), 0);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
    ASSERT_TRUE(delegate->window);
    EXPECT_EQ(delegate->window->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_TRUE(delegate->window->isKeyWindow());
    EXPECT_EQ(SettingValues::shared().topline, 2);

    // The dimming view was added before the launch screen and fades in to the loaded level.
    const auto dimming = delegate->ningMaskblockV();
    EXPECT_EQ(delegate->window->subviews().front(), dimming);
    // The level is reached by an animation, so the clock has to move before alpha can be compared.
    qvtest::advance(0.25);
    EXPECT_FLOAT_EQ(static_cast<float>(dimming->alpha()), 0.4f);

    // The root stack is already built with the menu at its bottom, but the window still shows the
    // launch screen. The hand-over later just exchanges the window's root controller.
    ASSERT_TRUE(delegate->rootNAVC);
    EXPECT_EQ(delegate->rootNAVC->viewControllers().front(), delegate->menuController);
    EXPECT_TRUE(delegate->window->rootViewControllerAs<KRTAdViewController>());
    EXPECT_TRUE(delegate->timer()) << "the configuration countdown runs";
    EXPECT_EQ(kit::TVPlayerKit::shared().appKey(), ServiceKeys::value("tvKitAppKey"));
    // An exact count, because a second initialisation during the same launch would be an error
    // that a plain "is initialised" check could not show.
    EXPECT_EQ(kit::TradeKit::shared().initCount(), 1);
    EXPECT_EQ(kit::SecondTradeKit::shared().initCount(), 1);
    EXPECT_EQ(kit::SecondTradeKit::shared().appKey(), ServiceKeys::value("secondTradeKitAppKey"));
    EXPECT_FALSE(delegate->isOpenByPushing);

    auto& analytics = kit::Analytics::shared();
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_FALSE(analytics.isCrashReportEnabled());
    EXPECT_EQ(analytics.appKey(), ServiceKeys::value("analyticsAppKey"));
    EXPECT_EQ(analytics.appVersion(), appShortVersion());
    EXPECT_EQ(analytics.onlineConfigUpdates(), 1);
    auto& share = kit::ShareService::shared();
    EXPECT_FALSE(share.isLogEnabled()) << "logging would write tokens";
    EXPECT_EQ(share.appKey(), ServiceKeys::value("analyticsAppKey"));
    // Asserted rather than expected, since the next line dereferences the result. The same holds
    // for the other platforms and for the push set-up call.
    ASSERT_TRUE(share.platformConfig(kit::kSharePlatformWeChatSession));
    EXPECT_EQ(share.platformConfig(kit::kSharePlatformWeChatSession)->appKey, ServiceKeys::value("weChatAppId"));
    ASSERT_TRUE(share.platformConfig(kit::kSharePlatformQQ));
    EXPECT_EQ(share.platformConfig(kit::kSharePlatformQQ)->appSecret, ServiceKeys::value("qqAppKey"));
    ASSERT_TRUE(share.platformConfig(kit::kSharePlatformWeibo));
    EXPECT_EQ(share.platformConfig(kit::kSharePlatformWeibo)->redirectURL, ServiceKeys::value("weiboRedirectURL"));
    EXPECT_TRUE(share.isQQWebViewAuthorizationSupported());
    EXPECT_FALSE(kit::WeiboKit::shared().isDebugMode());
    EXPECT_EQ(kit::WeiboKit::shared().appKey(), ServiceKeys::value("weiboAppKey"));

    auto& push = kit::PushService::shared();
    // Comparing the whole vector also proves that registration happened exactly once. With the
    // push switch off, the same list holds a single 0.
    EXPECT_EQ(push.registeredTypeMasks(), std::vector<int>{7});
    ASSERT_TRUE(push.setupCall());
    EXPECT_EQ(push.setupCall()->channel, "App Store");
    EXPECT_TRUE(push.setupCall()->production);
    EXPECT_EQ(push.setupCall()->appKey, ServiceKeys::value("pushAppKey"));
    EXPECT_EQ(push.setupCall()->launchOptions, (fnd::Json{{"from", "test"}}));

    // The server starts on a later turn of the loop, which the advance above has given it.
    // Directly after launch this check would fail.
    ASSERT_TRUE(delegate->httpServer() && delegate->httpServer()->isRunning());
    EXPECT_EQ(delegate->httpServer()->type(), "_http._tcp.");
    EXPECT_EQ(delegate->httpServer()->documentRoot(), fnd::AppFolders::documents() / "videos");
    EXPECT_TRUE(std::filesystem::is_directory(fnd::AppFolders::documents() / "videos"));
    EXPECT_FALSE(application.isStatusBarHidden());
    // The picture's address is known only once the list has been answered, so this request is the
    // second link of a chain and needs real waiting, not the manual clock.
    EXPECT_TRUE(qvtest::runUntil([&] { return plain.lastRequest("/img/a.png").has_value(); }));

    qvtest::advance(KRTAdViewController::kLaunchSeconds);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
    // The notification follows the change of root controller by its own delay, hence two separate
    // steps of the clock.
    qvtest::advance(KRTAdViewController::kDismissNotificationDelay);
    EXPECT_EQ(dismissed.count, 1);
    // A further full period passes without a second notification, which shows that the launch
    // screen's timing does not repeat.
    qvtest::advance(KRTAdViewController::kLaunchSeconds);
    EXPECT_EQ(dismissed.count, 1);
}

// These screens are looked up by a string, so a class that was not registered would be noticed
// only when someone tried to open it. The test demands all six names right after launch.
TEST_F(AppLaunchTest, ScreensOpenedByClassNameAreKnownFromTheStart) {
    ASSERT_TRUE(ui::Application::sharedApplication().launch());
    // Rules out that a name is known merely because its screen has been displayed already.
    EXPECT_TRUE(delegate->window->rootViewControllerAs<KRTAdViewController>()) << "no screen but the first yet";
    const auto& registry = ui::ControllerRegistry::shared();
    for (const char* name : {"FocusViewController", "SettingViewController", "PushSettingVController",
                             "KRTOnlyCaraViewController", "MoreOptionVController", "QVUserMessageDetailViewController"}) {
        EXPECT_TRUE(registry.isRegistered(name)) << name;
    }
    // The followed page's "点我开始去关注您喜欢的球队" opens the team chooser.
    const auto schedule = std::dynamic_pointer_cast<RootViewController>(
        delegate->navSaishiController->viewControllers().front());
    // The cast gives null if the bottom of this stack is another screen, and the tap below needs
    // the object.
    ASSERT_TRUE(schedule);
    schedule->tapToFocusEvent();
    EXPECT_TRUE(std::dynamic_pointer_cast<FocusViewController>(delegate->navSaishiController->topViewController()));
}

// The switch is read during launch, so it has to be stored first. Sound stays at "1" to show that
// the main switch outweighs the single kinds.
TEST_F(AppLaunchTest, WithThePushSwitchOffNoTypesAreRequestedAndNoClientStarted) {
    fnd::UserDefaults::standard().setObject(fnd::Json{{"on-of", "0"}, {"sound", "1"}}, "PUSH_SETTING_DIC");
    ASSERT_TRUE(ui::Application::sharedApplication().launch());
    // Registration still takes place once, with mask 0, while the client's set-up is skipped
    // altogether.
    EXPECT_EQ(kit::PushService::shared().registeredTypeMasks(), std::vector<int>{0});
    EXPECT_FALSE(kit::PushService::shared().setupCall());
    EXPECT_TRUE(qvtest::runUntil([&] { return plain.lastRequest("/img/a.png").has_value(); }));
}

// The server's library loads with its first start, which waits for the launch's first screen:
// it starts on the loop's next turn, and not at all in the background.
TEST_F(AppLaunchTest, TheVideoServerStartsAfterTheLaunchUnlessTheApplicationLeftForTheBackground) {
    auto& application = ui::Application::sharedApplication();
    ASSERT_TRUE(application.launch());
    // Launch creates the server object at once and puts off just its start, which is why the
    // pointer is valid while isRunning is false.
    ASSERT_TRUE(delegate->httpServer());
    EXPECT_FALSE(delegate->httpServer()->isRunning());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->httpServer()->isRunning());
}

// The application leaves before the loop has turned, so the start queued by the launch comes due
// in the background. It must do nothing then, and the return has to make up for it.
TEST_F(AppLaunchTest, AServerStartLeftPendingByTheLaunchWaitsForTheReturnFromTheBackground) {
    auto& application = ui::Application::sharedApplication();
    ASSERT_TRUE(application.launch());
    ASSERT_TRUE(application.enterBackground());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(delegate->httpServer()->isRunning());
    ASSERT_TRUE(application.enterForeground());
    // No turn of the loop lies between the return and this check: coming back starts the server
    // directly, unlike the launch.
    EXPECT_TRUE(delegate->httpServer()->isRunning());
}

TEST_F(AppLaunchTest, BackgroundStopsTheServerAndTheForegroundStartsItAgain) {
    auto& application = ui::Application::sharedApplication();
    ASSERT_TRUE(application.launch());
    ASSERT_TRUE(application.enterBackground());
    EXPECT_FALSE(delegate->httpServer()->isRunning());
    // Set while in the background, as a push arriving there would do. The return must bring it
    // back to 0.
    application.setApplicationIconBadgeNumber(4);
    ASSERT_TRUE(application.enterForeground());
    EXPECT_TRUE(delegate->httpServer()->isRunning());
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(qvtest::runUntil([&] { return plain.lastRequest("/img/a.png").has_value(); }));
}

// The delegate must store the system's block without running it, because the block reports that
// the transfers are finished. The count stays 0 until the stored handler is called, then becomes
// 1.
TEST_F(AppLaunchTest, BackgroundTransferHandlerIsKeptForTheDownloader) {
    int called = 0;
    ui::Application::sharedApplication().handleEventsForBackgroundURLSession("videos", [&called] { ++called; });
    const auto handler = delegate->backgroundSessionCompletionHandler();
    ASSERT_TRUE(handler);
    EXPECT_EQ(called, 0);
    handler();
    EXPECT_EQ(called, 1);
}

// ---- Return to the foreground, on the manual clock ----

class ForegroundRulesTest : public ::testing::Test {
protected:
    // The full life of a splash, its stay plus its fade. After this time its view must be gone
    // from the window.
    static constexpr double kSplashSeconds =
        KRTAdViewController::kOverlaySeconds + KRTAdViewController::kOverlayFadeSeconds;

    void SetUp() override {
        delegate = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(delegate);
        // Without a launch no window exists, so one is made by hand for the splash and the dimming
        // view.
        delegate->window = ui::Window::create(ui::Screen::mainScreen().bounds());
        auto& config = AppConfig::sharedManager();
        // The limit is text and the show count a number, while SplashDecisionTest has them the
        // other way round. Both forms must be accepted.
        config.advert_config = {{"splash_bk", "enable"}, {"splash_bk_time", "60"}, {"splash_bk_show_times", 2},
                                {"other_bk", "enable"}, {"other_bk_time", 30}};
        // An entry never shown (no show count), so that no picture is requested.
        config.startupScreen = std::make_shared<KRTBannerItem>();
        // One inline entry is enough for the slot to count as filled, even without an address.
        config.startupScreen->content.emplace_back();
    }

    // Leaves for `seconds` and comes back; true when a splash was laid over the window.
    bool returnAfter(double seconds) {
        // A splash is recognised by the growing number of subviews. The comparison comes before
        // the clock moves again, since the splash removes its view within kSplashSeconds.
        const auto before = delegate->window->subviews().size();
        delegate->applicationDidEnterBackground(ui::Application::sharedApplication());
        qvtest::advance(seconds);
        delegate->applicationWillEnterForeground(ui::Application::sharedApplication());
        const bool shown = delegate->window->subviews().size() > before;
        qvtest::advance(kSplashSeconds);  // the splash ends and leaves
        return shown;
    }

    std::shared_ptr<AppDelegate> delegate;
};

// With a limit of 60 seconds and two showings a day, the returns after 61 seconds give yes, yes,
// no. The absence must be longer than the limit, so 60 itself gives no and uses up no showing.
TEST_F(ForegroundRulesTest, SplashOnReturnFollowsAbsenceAndTheDailyCount) {
    EXPECT_FALSE(returnAfter(60)) << "exactly the limit";
    EXPECT_TRUE(returnAfter(61));
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(AppDelegate::splashOnReturnDailyKey()), 1);
    EXPECT_TRUE(returnAfter(61));
    EXPECT_FALSE(returnAfter(61)) << "two a day";
    // The absences add up to 3843 seconds so far, a little over an hour after 10:00, so the day's
    // two showings are still used up.
    EXPECT_FALSE(returnAfter(3600)) << "still the same day (the clock starts at 10:00)";
    // The count belongs to a day, so after 86400 seconds it begins again at 0 although nothing has
    // reset it.
    EXPECT_TRUE(returnAfter(86400)) << "the next day";
}

TEST_F(ForegroundRulesTest, TheSplashCoversTheWindowUnderTheDimmingView) {
    const auto dimming = delegate->ningMaskblockV();
    delegate->applicationDidEnterBackground(ui::Application::sharedApplication());
    qvtest::advance(100);
    delegate->applicationWillEnterForeground(ui::Application::sharedApplication());
    // With the dimming view alone in the window, the next check would pass without any splash, so
    // at least two views are required first.
    ASSERT_GE(delegate->window->subviews().size(), 2u);
    // Later subviews are drawn over earlier ones. The last place keeps the night dimming effective
    // over the splash too.
    EXPECT_EQ(delegate->window->subviews().back(), dimming);
    qvtest::advance(kSplashSeconds);
    EXPECT_EQ(delegate->window->subviews().size(), 1u) << "the splash took its view away";
}

// Most refusals differ from an accepted row in a single input, so a failure points at the
// condition concerned.
TEST(SplashDecisionTest, EveryConditionMustHold) {
    const fnd::Json on = {{"splash_bk", "enable"}, {"splash_bk_time", 60}, {"splash_bk_show_times", "2"}};
    KRTBannerItem withUrl;
    withUrl.enable = true;
    withUrl.url = "http://ad.quorvex.test/list";
    // The enable flag is left alone here and the row still passes, whereas offWithUrl is refused
    // for that same flag. It matters for a slot with an address, not for one with inline entries.
    KRTBannerItem withContent;
    withContent.content.emplace_back();
    KRTBannerItem emptyUrl;
    emptyUrl.enable = true;
    KRTBannerItem offWithUrl;
    offWithUrl.url = "http://ad.quorvex.test/list";
    // The slots are held as plain pointers to the objects above, with null standing for no slot.
    // The "Enable" row shows that the switch is compared with its exact case, and a configuration
    // without a show count permits no showing.
    const struct {
        const char* what;
        long long absence;
        fnd::Json config;
        const KRTBannerItem* slot;
        long long shown;
        bool expected;
    } cases[] = {
        {"all hold", 61, on, &withUrl, 0, true},
        {"entries given inline", 61, on, &withContent, 1, true},
        {"absence equal to the limit", 60, on, &withUrl, 0, false},
        {"shown enough today", 61, on, &withUrl, 2, false},
        {"empty url", 61, on, &emptyUrl, 0, false},
        {"slot switched off", 61, on, &offWithUrl, 0, false},
        {"no slot", 61, on, nullptr, 0, false},
        {"switched off", 61, {{"splash_bk", "Enable"}, {"splash_bk_time", 60}, {"splash_bk_show_times", 2}}, &withUrl,
         0, false},
        {"no configuration", 61, nullptr, &withUrl, 0, false},
        {"no show count", 61, {{"splash_bk", "enable"}, {"splash_bk_time", 60}}, &withUrl, 0, false},
    };
    for (const auto& item : cases) {
        // Expected, not asserted, so one failing row does not hide the others.
        EXPECT_EQ(AppDelegate::shouldShowSplashOnReturn(item.absence, item.config, item.slot, item.shown), item.expected)
            << item.what;
    }
}

// Both limits are strict. The refresh counter goes 0 at 30 seconds, 1 at 31, 2 at the long-absence
// limit and 3 one second beyond it. The long-absence counter moves at that last step alone.
TEST_F(ForegroundRulesTest, LongAbsenceAndBannerRefreshAreStrict) {
    AppConfig::sharedManager().advert_config = {{"other_bk", "enable"}, {"other_bk_time", 30}};
    PostCounter longTime(AppDelegate::kEnterBackGroundLongTime);
    PostCounter refresh(AppDelegate::kShouldRefreshBanner);
    returnAfter(30);
    EXPECT_EQ(refresh.count, 0);
    returnAfter(31);
    EXPECT_EQ(refresh.count, 1);
    const double limit = static_cast<double>(AppConfig::sharedManager().backgroundTime());
    returnAfter(limit);
    EXPECT_EQ(longTime.count, 0);
    returnAfter(limit + 1);
    EXPECT_EQ(longTime.count, 1);
    // Refreshing depends on the configuration and stops without it, so the final refresh count
    // stays at 3 while the long absence is counted once more.
    AppConfig::sharedManager().advert_config = nullptr;
    returnAfter(limit + 1);
    EXPECT_EQ(longTime.count, 2) << "without an ad configuration the long absence still counts";
    EXPECT_EQ(refresh.count, 3);
}

TEST_F(ForegroundRulesTest, BrightnessSetsTheNightLevelOnlyAtNight) {
    const auto dimming = delegate->ningMaskblockV();
    // An unrelated setting is stored first, to show later that saving the night level merges into
    // the file instead of replacing it.
    Common::plistWriteDicToFile({{SettingsFile::key("bell"), "1"}}, SettingsFile::kFileName);
    delegate->brightnessDidChange();
    ui::Screen::mainScreen().setBrightness(0.2);
    delegate->brightnessDidChange();
    // Outside the night theme a brightness change must leave both the level in memory and the file
    // alone.
    EXPECT_EQ(nightBrightness(), 0.0f);
    EXPECT_FALSE(Common::plistReadDicFormFile(SettingsFile::kFileName)->contains(SettingsFile::key("night")));

    ASSERT_TRUE(ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight));
    delegate->brightnessDidChange();
    // The screen brightness of 0.2 set above becomes a level of 0.4. The view takes it without the
    // clock moving, and the file receives it as "0.400000".
    EXPECT_FLOAT_EQ(nightBrightness(), 0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(dimming->alpha()), 0.4f);
    const auto stored = Common::plistReadDicFormFile(SettingsFile::kFileName);
    EXPECT_EQ((*stored)[SettingsFile::key("night")], "0.400000");
    EXPECT_EQ((*stored)[SettingsFile::key("bell")], "1");
}

}  // namespace
