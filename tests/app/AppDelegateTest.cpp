/*
 * Runs the app delegate's configuration loading, update reminder and shell links, with two
 * loopback servers answering for the public host. A load may ask twice for a configuration, while
 * a timer falls back on the cached copy at its second tick. Applying an answer fills AppConfig,
 * rewrites the cache, picks the tabs and leads to the update check. The other tests call single
 * steps directly: version comparison, the reminder alert and the links through which screens reach
 * the shell.
 */
#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "app/RootNAViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/CrashReport.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"
#include "ui/BaseScreenLinks.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
        // An entry reads host:port:address:port and sends connections for the public host's port
        // 443 or 80 to the local port the matching server has in this run. It has to be set before
        // the delegate makes a request.
        const std::string entries = "www.qv.quorvex.test:443:127.0.0.1:" + std::to_string(secure.port()) +
                                    ",www.qv.quorvex.test:80:127.0.0.1:" + std::to_string(plain.port());
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
        delegate = AppDelegate::create();
        // Applying a configuration picks tabs from these controllers, so the bar and its five
        // candidates have to exist before a test starts.
        delegate->tabBarCtrl = ui::TabBarController::create();
        for (auto* nav : {&delegate->navSaishiController, &delegate->navVideoController, &delegate->navNewsController,
                          &delegate->navcJiFengBan, &delegate->navMoreController}) {
            *nav = ui::NavigationController::create();
        }
        fnd::NotificationCenter::defaultCenter().addObserver(this, AppDelegate::kConfigRequestDidFinished,
                                                             [this](const auto&) { ++finished; });
    }
    void TearDown() override {
        // Environment variables belong to the process, so they would otherwise still redirect the
        // tests that follow.
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
    }

    // The update check is answered with a newer version; waiting for its reminder tells that
    // the check's transfer has ended before the test does.
    static void answerUpdateCheck(LoopbackServer& server) {
        // The reminder needs both a version above the app's own, here 999.0, and an update of
        // start.
        server.route("GET", "/ios/", [](const auto&) {
            return Reply::json(R"({"version":"999.0","update":"start","info":"新版本","url":"http://quorvex.test/app"})");
        });
    }
    static bool updateCheckEnded() {
        return qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); });
    }

    LoopbackServer secure{LoopbackServer::Scheme::Https};
    LoopbackServer plain;
    std::shared_ptr<AppDelegate> delegate;
    int finished = 0;
};

TEST_F(AppDelegateTest, FreshConfigurationIsAskedTwiceAtMostAppliedAndCached) {
    answerUpdateCheck(plain);
    int asked = 0;
    // The first reply has a good status but a body that isn't JSON, which must count as a failed
    // asking. The second is applied, and the load ends there.
    plain.route("GET", "/ios/config/", [&asked](const auto&) {
        return ++asked == 1 ? Reply{200, "<html>busy</html>", "text/html"}
                            : Reply::json(R"({"textlive":{"interval":6},"connect":{"protocol":5}})");
    });
    delegate->setAppConfig();
    ASSERT_TRUE(qvtest::runUntil([&] { return finished == 1; }));
    EXPECT_EQ(asked, 2);
    // A fresh answer ends the fall-back timer, so the cached copy isn't applied over it a moment
    // later.
    EXPECT_FALSE(delegate->timer());
    EXPECT_EQ(AppConfig::sharedManager().liveTextTimerInterval(), 6);
    EXPECT_EQ(AppConfig::sharedManager().protocol, "http");
    EXPECT_EQ((*Common::plistReadDicFormFile(AppDelegate::kConfigCachePath))["textlive"]["interval"], 6);
    EXPECT_TRUE(kit::CrashReport::shared().isStarted());
    EXPECT_TRUE(updateCheckEnded());
    EXPECT_TRUE(plain.lastRequest("/ios/").has_value());
}

// With the protocol set to https, a failed first asking mustn't send the retry to http. The plain
// server would answer with an interval of 99, so a wrong turn would show both in its request log
// and in the applied value, which has to be 7.
TEST_F(AppDelegateTest, SecureSettingKeepsTheRetryOnHttps) {
    AppConfig::sharedManager().protocol = "https";
    answerUpdateCheck(secure);
    int asked = 0;
    secure.route("GET", "/ios/config/", [&asked](const auto&) {
        return ++asked == 1 ? Reply{404, "<html>not here</html>", "text/html"}
                            : Reply::json(R"({"textlive":{"interval":7}})");
    });
    plain.route("GET", "/ios/config/", [](const auto&) {
        return Reply::json(R"({"textlive":{"interval":99},"network":{"bak_domain":"http://planted.quorvex.test"}})");
    });
    delegate->setAppConfig();
    ASSERT_TRUE(qvtest::runUntil([&] { return finished == 1; }));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(plain.lastRequest("/ios/config/").has_value());
    EXPECT_EQ(AppConfig::sharedManager().liveTextTimerInterval(), 7);
    EXPECT_EQ((*Common::plistReadDicFormFile(AppDelegate::kConfigCachePath))["textlive"]["interval"], 7);
    EXPECT_TRUE(updateCheckEnded());
    EXPECT_TRUE(secure.lastRequest("/ios/").has_value());
}

// The intervals tell the sources apart: 9 is from the cache, 4 from the late answer, and the
// secure server's array is no configuration. After one second nothing is applied; after two the
// cache is, and finished goes to 1. The late answer then replaces 9 with 4 without announcing a
// second finish.
TEST_F(AppDelegateTest, CachedConfigurationAppliesAtTheSecondTickAndALateAnswerAgain) {
    Common::plistWriteDicToFile({{"textlive", {{"interval", 9}}}}, AppDelegate::kConfigCachePath);
    answerUpdateCheck(plain);
    secure.route("GET", "/ios/config/", [](const auto&) { return Reply::json("[]"); });
    plain.route("GET", "/ios/config/", [](const auto&) {
        Reply reply = Reply::json(R"({"textlive":{"interval":4}})");
        reply.delaySeconds = 0.3;
        return reply;
    });
    delegate->setAppConfig();
    qvtest::advance(1);
    EXPECT_EQ(finished, 0);
    qvtest::advance(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AppConfig::sharedManager().liveTextTimerInterval(), 9);
    EXPECT_FALSE(delegate->timer());
    ASSERT_TRUE(qvtest::runUntil([] { return AppConfig::sharedManager().liveTextTimerInterval() == 4; }));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(updateCheckEnded());
    EXPECT_TRUE(plain.lastRequest("/ios/").has_value());
}

// With neither server nor cache there is nothing to apply, so finished stays 0 after both askings
// and after the second tick. Crash reporting must start all the same, under the account's udid,
// and the timer must be gone.
TEST_F(AppDelegateTest, NoCacheAndNoAnswerOnlyStartsCrashReport) {
    secure.stop();
    plain.stop();
    delegate->setAppConfig();
    // Both askings fail (https, then http) before the fall-back tick.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(finished, 0);
    qvtest::advance(2);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(kit::CrashReport::shared().isStarted());
    EXPECT_EQ(kit::CrashReport::shared().appId(), ServiceKeys::value("crashReportAppId"));
    EXPECT_EQ(kit::CrashReport::shared().userId(), QVAccount::sharedInstance().udid());
    EXPECT_FALSE(delegate->timer());
}

// The same configuration gives different tabs by language. In English the nav list decides: match,
// news and data bring three tabs, bbs adds none, the missing video clears haveBarVideo, and
// pictures are off despite img 1. In Chinese, applied to the same delegate, it has to bring back
// five tabs and turn pictures on.
TEST_F(AppDelegateTest, NavAndLanguageChooseTheTabs) {
    const fnd::Json config = {{"nav", {"match", "news", "data", "bbs"}}, {"img", 1}};
    ui::Device::currentDevice().setPreferredLanguage("en-US");
    delegate->configManagerWithData(config, AppConfig::sharedManager());
    auto& appConfig = AppConfig::sharedManager();
    EXPECT_FALSE(appConfig.haveBarVideo);
    EXPECT_FALSE(appConfig.havePicture);
    EXPECT_TRUE(appConfig.urlIsM245);
    EXPECT_EQ(delegate->tabBarCtrl->viewControllers(),
              (std::vector<std::shared_ptr<ui::ViewController>>{delegate->navSaishiController,
                                                                delegate->navNewsController, delegate->navcJiFengBan}));

    ui::Device::currentDevice().setPreferredLanguage("zh-Hans-CN");
    delegate->configManagerWithData(config, appConfig);
    EXPECT_FALSE(appConfig.urlIsM245);
    EXPECT_TRUE(appConfig.havePicture);
    EXPECT_EQ(delegate->tabBarCtrl->viewControllers().size(), 5u);
}

TEST_F(AppDelegateTest, SectionsKeepTheirFieldsWhenMissingOrMistyped) {
    auto& appConfig = AppConfig::sharedManager();
    // Set beforehand so that a kept field can be told from an emptied one: vote has to survive the
    // empty domain.
    appConfig.teamSupportDomain = "vote";
    // A repeat of " y", with its leading blank, counts as yes. A play_config holding a number and
    // a text yields no entries, and 12abc is read up to the first letter, giving 12.
    delegate->configManagerWithData({{"team_support", {{"domain", ""}, {"repeat", " y"}}},
                                     {"encourage", {{"domain", "coin.quorvex.test"}}},
                                     {"mall", {{"domain", "http://mall.quorvex.test"}}},
                                     {"play_config", {1, "x"}},
                                     {"upload", {{"file_size_limit", "12abc"}}}},
                                    appConfig);
    EXPECT_EQ(appConfig.teamSupportDomain, "vote");
    EXPECT_TRUE(appConfig.teamSupportRepeatAble);
    EXPECT_EQ(appConfig.encourage["domain"], "https://coin.quorvex.test");
    EXPECT_EQ(appConfig.mall["domain"], "http://mall.quorvex.test");
    EXPECT_TRUE(appConfig.play_configs.empty());
    EXPECT_EQ(appConfig.updalodSizeLimit, 12);
}

// Nulls are removed at whatever depth they stand. img goes as a whole, bifen and the nba logo keep
// their other member, and lists close up, so [null,3] becomes [3]. Three of the answer's four
// sections remain.
TEST_F(AppDelegateTest, AnswerHoldingNullsIsCachedWholeWithoutThem) {
    answerUpdateCheck(plain);
    // An earlier cache with a key the answer lacks shows whether the file is replaced or merged;
    // old has to be gone.
    Common::plistWriteDicToFile({{"old", 1}}, AppDelegate::kConfigCachePath);
    const fnd::Json answer = fnd::Json::parse(R"({"img":null,
        "bifen":{"interval":null,"domain":"score.quorvex.test"},
        "suffix":[null,{"origin":"htm","to":null},[null,3]],
        "logo":{"nba":{"domain":null,"type":"png"}}})");
    delegate->configManagerWithData(answer, AppConfig::sharedManager());
    const auto cached = Common::plistReadDicFormFile(AppDelegate::kConfigCachePath);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->size(), 3u);
    EXPECT_FALSE(cached->contains("old"));
    EXPECT_FALSE(cached->contains("img"));
    EXPECT_EQ((*cached)["bifen"], fnd::Json::parse(R"({"domain":"score.quorvex.test"})"));
    EXPECT_EQ((*cached)["suffix"], fnd::Json::parse(R"([{"origin":"htm"},[3]])"));
    EXPECT_EQ((*cached)["logo"], fnd::Json::parse(R"({"nba":{"type":"png"}})"));
    EXPECT_TRUE(updateCheckEnded());
}

// Parts are compared from the left and the first difference decides. 5.0.9 against 5.1.0 is
// settled by 0 being below 1, so its 9 no longer counts; 6 wins at the first part. 5.1 against
// 5.1.0 is not newer, as the missing part makes no difference.
TEST(AppDelegateVersionTest, ServerVersionIsNewerOnlyAtTheFirstDifference) {
    const struct {
        const char* server;
        bool newer;
    } cases[] = {{"5.1.1", true}, {"5.0.9", false}, {"5.1", false}, {"6", true}, {"5.1.0", false}};
    for (const auto& item : cases) EXPECT_EQ(AppDelegate::isNewerVersion(item.server, "5.1.0"), item.newer) << item.server;
}

TEST(AppDelegateVersionTest, DismissedVersionIsNotRemindedAgain) {
    const auto info = [](const char* version) {
        return fnd::Json{{"version", version}, {"update", "start"}, {"info", "新版本"}, {"url", "http://quorvex.test"}};
    };
    // The remembered version silences itself but not its successors: 999.2.1 brings the reminder
    // back.
    fnd::UserDefaults::standard().setObject("999.2.0", AppDelegate::kAutoPopUpdateAlertKey);
    EXPECT_FALSE(AppDelegate::shouldRemindUpdate(info("999.2.0")));
    EXPECT_TRUE(AppDelegate::shouldRemindUpdate(info("999.2.1")));
    // Higher than the remembered version, yet not reminded: here update isn't start, and in the
    // next check the version is a number, not a text.
    EXPECT_FALSE(AppDelegate::shouldRemindUpdate({{"version", "999.3"}, {"update", "later"}}));
    EXPECT_FALSE(AppDelegate::shouldRemindUpdate({{"version", 1000}, {"update", "start"}}));
}

}  // namespace

namespace {

TEST(AppDelegateShellTest, UpdateReminderButtonsRememberTheVersionOrOpenTheAddress) {
    const auto delegate = AppDelegate::create();
    EXPECT_FALSE(delegate->showUpdateReminder({{"version", "9.0"}})) << "no tab bar controller yet";
    delegate->tabBarCtrl = ui::TabBarController::create();
    const fnd::Json info = {{"version", "999.2.0"}, {"update", "start"}, {"info", "新版本"}, {"url", "http://quorvex.test/app"}};
    // Shows three alerts in turn and taps a different button on each. The checks after the loop
    // see the sum of the three taps, so a single opened address means that one button opens it and
    // the other two don't.
    for (const char* tap : {"取消", "立即更新", "不再提醒"}) {
        const auto alert = delegate->showUpdateReminder(info);
        ASSERT_TRUE(alert && alert->isVisible());
        EXPECT_EQ(alert->title(), "更新提醒");
        EXPECT_EQ(alert->message(), "新版本");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "不再提醒");
        EXPECT_EQ(alert->buttonTitleAtIndex(2), "立即更新");
        EXPECT_TRUE(alert->tapButtonWithTitle(tap));
    }
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), std::vector<std::string>{"http://quorvex.test/app"});
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey(AppDelegate::kAutoPopUpdateAlertKey), "999.2.0");
    EXPECT_FALSE(AppDelegate::shouldRemindUpdate(info));
}

TEST(AppDelegateShellTest, BaseScreenLinksReachTheShell) {
    // Screens may ask before the shell exists; the links then give an empty answer instead of
    // failing.
    EXPECT_FALSE(BaseScreenLinks::rootNAVC());
    EXPECT_FALSE(BaseScreenLinks::noNetwork());
    const auto delegate = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(delegate);
    delegate->window = ui::Window::create({0, 0, 375, 667});
    delegate->tabBarCtrl = ui::TabBarController::create();
    // Built from the inside out: the drawer takes the tab bar, and the root navigation controller
    // takes the drawer.
    delegate->menuController = ui::DrawerController::create(delegate->tabBarCtrl, nullptr);
    delegate->rootNAVC = RootNAViewController::create(delegate->menuController);
    delegate->window->addSubview(ui::View::create({0, 0, 10, 10}));
    setNetworkLost(true);

    EXPECT_TRUE(delegate->rootNAVC->isNavigationBarHidden());
    EXPECT_EQ(BaseScreenLinks::rootNAVC(), delegate->rootNAVC);
    EXPECT_EQ(BaseScreenLinks::menuControllerView(), delegate->menuController->view());
    BaseScreenLinks::setCurrentVCClass("NewsViewController");
    EXPECT_EQ(delegate->rootNAVC->currentVCClass(), "NewsViewController");
    EXPECT_TRUE(BaseScreenLinks::noNetwork());
    EXPECT_FALSE(BaseScreenLinks::autoRotateSetting());

    BaseScreenLinks::bringDimmingViewToFront();
    const auto dimming = delegate->ningMaskblockV();
    ASSERT_TRUE(dimming);
    EXPECT_EQ(delegate->window->subviews().back(), dimming);
    // The view covers the whole window, so it must let touches through to what lies below.
    EXPECT_FALSE(dimming->isUserInteractionEnabled());
    EXPECT_EQ(dimming->frame(), delegate->window->frame());
    // A newer view now lies on top, so the second call has to move the existing dimming view to
    // the front, not make another.
    delegate->window->addSubview(ui::View::create({0, 0, 10, 10}));
    BaseScreenLinks::bringDimmingViewToFront();
    EXPECT_EQ(delegate->window->subviews().back(), dimming);
    EXPECT_EQ(delegate->ningMaskblockV(), dimming) << "made once";
}

}  // namespace
