#include "app/AppDelegate.h"
#include "app/KRTAdViewController.h"
#include "app/RootNAViewController.h"

#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "core/AppConfig.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "match/QVDetailViewController.h"
#include "news/NewslistViewController.h"
#include "platform/foundation/Json.h"
#include "platform/kits/PushService.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"
#include "ui/KRTAlertView.h"
#include "web/RouterHosts.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kContentDomain = "http://m.qv.quorvex.test";

enum class Opened { Nothing, MatchPage, ForumTopic, WebPage, Other };

Opened openedKind(const std::shared_ptr<ui::ViewController>& screen) {
    if (std::dynamic_pointer_cast<QVDetailViewController>(screen)) return Opened::MatchPage;
    if (std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(screen)) return Opened::ForumTopic;
    if (std::dynamic_pointer_cast<WebViewController>(screen)) return Opened::WebPage;
    return screen ? Opened::Other : Opened::Nothing;
}

class PushRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig::sharedManager().setUrlDomain(kContentDomain);
        auto& application = ui::Application::sharedApplication();
        application.launch();  // no delegate yet: the start-up sequence is not under test here
        delegate = AppDelegate::create();
        application.setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        delegate->creatSideMenuAndMainViewController();
        delegate->window->setRootViewController(delegate->rootNAVC);
        delegate->window->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::AlertView::cancelAllForTesting();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "what the routed screens asked for came";
    }

    std::shared_ptr<ui::ViewController> pushedScreen() const {
        const auto& stack = delegate->rootNAVC->viewControllers();
        return stack.size() > 1 ? stack.back() : nullptr;
    }
    std::shared_ptr<KRTAlertView> messageAlert() const {
        for (const auto& view : delegate->window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<KRTAlertView>(view)) return alert;
        }
        return nullptr;
    }
    // Opens something to be closed: the drawer open, another tab selected, a screen pushed.
    void clutterTheNavigation() {
        delegate->tabBarCtrl->setSelectedIndex(3);
        delegate->rootNAVC->pushViewController(ui::ViewController::create<QVDetailViewController>(), false);
        delegate->menuController->openDrawerSide(ui::DrawerSide::Left, false);
    }

    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(PushRoutingTest, PayloadsLeadToTheirScreen) {
    const std::string forumTopic = RouterHosts::forumHost() + "/topic.html?tid=9";
    const struct {
        const char* what;
        fnd::Json payload;
        Opened screen;
        const char* link;    // the match page's link
        const char* matchId;
        long tab;
    } cases[] = {
        {"video item on the content host",
         {{"type", "video"}, {"url", std::string(kContentDomain) + "/m/ios/json/video/x"}, {"matchID", 123}},
         Opened::MatchPage, "/video/x", "123", 0},
        {"live item without match id", {{"type", "live"}, {"url", "/live/5.json"}}, Opened::MatchPage,
         "/live/5.json", "0", 0},
        {"news item, android link, match id as text",
         {{"type", "news"}, {"url", std::string(kContentDomain) + "/m/android/json/news/7.json"}, {"matchID", "77"}},
         Opened::MatchPage, "/news/7.json", "77", 0},
        {"forum topic through the router", {{"url", forumTopic}}, Opened::ForumTopic, "", "", 0},
        {"web page of type other", {{"webviewtype", "other"}, {"url", "http://www.quorvex.test/guide.html"}},
         Opened::WebPage, "", "", 0},
        {"module news", {{"module_name", "news"}, {"module_no", 2}}, Opened::Nothing, "", "", 2},
        {"module video", {{"module_name", "video"}, {"module_no", "1"}}, Opened::Nothing, "", "", 1},
        {"unknown module", {{"module_name", "forum"}}, Opened::Nothing, "", "", 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        clutterTheNavigation();
        delegate->pushDetailVCWithDic(item.payload);
        EXPECT_EQ(delegate->menuController->openSide(), ui::DrawerSide::None) << "the drawer closed";
        EXPECT_EQ(delegate->tabBarCtrl->selectedIndex(), item.tab);
        const auto screen = pushedScreen();
        if (item.screen == Opened::Nothing) {
            EXPECT_FALSE(screen);
            EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(openedKind(screen), item.screen);
        EXPECT_EQ(delegate->rootNAVC->viewControllers().size(), 2u) << "the earlier screen was popped";
        if (const auto page = std::dynamic_pointer_cast<QVDetailViewController>(screen)) {
            EXPECT_EQ(page->filename, item.link);
            EXPECT_EQ(page->matchID, item.matchId);
            EXPECT_TRUE(page->hidesBottomBarWhenPushed());
        }
    }
    const auto news = std::dynamic_pointer_cast<NewslistViewController>(
        delegate->navNewsController->viewControllers().front());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->appointedIndex(), 2);
}

TEST_F(PushRoutingTest, BareAlertsAndReminders) {
    delegate->pushDetailVCWithDic({{"aps", {{"alert", "比赛提醒"}}}});
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "比赛提醒");
    EXPECT_EQ(alert->message(), "比赛提醒");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    alert->tapButtonAtIndex(0);
    EXPECT_FALSE(pushedScreen());

    delegate->pushDetailVCWithDic(fnd::Json::object());
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->message(), "") << "nothing to say: an empty message";
    ui::AlertView::topAlert()->tapButtonAtIndex(0);

    // A reminder notification: "取消" does nothing, "去看看" opens the match page.
    delegate->tabBarCtrl->setSelectedIndex(2);
    const fnd::Json reminder = {{"activityid", "a1"}, {"title", "星河联赛 东港 vs 西岭 即将开始"},
                                {"url", "/live/88.json"}, {"matchID", "88"}};
    delegate->applicationDidReceiveLocalNotification(ui::Application::sharedApplication(), reminder);
    EXPECT_EQ(delegate->tabBarCtrl->selectedIndex(), 0);
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), AppDelegate::kReminderAlertTag);
    EXPECT_EQ(alert->message(), "星河联赛 东港 vs 西岭 即将开始");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "去看看");
    alert->tapButtonWithTitle("取消");
    EXPECT_FALSE(pushedScreen());
    delegate->applicationDidReceiveLocalNotification(ui::Application::sharedApplication(), reminder);
    ui::AlertView::topAlert()->tapButtonWithTitle("去看看");
    const auto page = std::dynamic_pointer_cast<QVDetailViewController>(pushedScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->matchID, "88");
    EXPECT_EQ(page->filename, "/live/88.json");

    // A push with a title and no link asks the same way.
    delegate->pushDetailVCWithDic({{"title", "提醒"}});
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->tag(), AppDelegate::kReminderAlertTag);
    EXPECT_EQ(delegate->receiveNotifitionInfo, (fnd::Json{{"title", "提醒"}}));
}

TEST_F(PushRoutingTest, CustomMessagesGoToTheMessageCentre) {
    delegate->messagePushNotification({{"extras", {{"type", "other"}, {"m_title", "x"}}}});
    EXPECT_FALSE(messageAlert()) << "other types are ignored";
    EXPECT_FALSE(KRTMessageHelper::sharedInstacetype().countOfIsNeedRead());

    delegate->messagePushNotification({{"extras", {{"type", "notice"}, {"m_title", "新版本上线"}}}});
    EXPECT_TRUE(qvtest::runUntil([] { return KRTMessageHelper::sharedInstacetype().countOfIsNeedRead(); }));
    const auto alert = messageAlert();
    ASSERT_TRUE(alert);
    alert->btnAction(1);  // 查看
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(pushedScreen()->className(), "QVUserMessageDetailViewController");
}

TEST_F(PushRoutingTest, ReturningUrlsGoToTheKitOfTheAuthorisationType) {
    auto& application = ui::Application::sharedApplication();
    for (const long long type : {1LL, 2LL, 3LL, 4LL, 5LL, 0LL}) {
        SCOPED_TRACE(type);
        AuthorizeManager::sharedManager().setAuthType(type);
        // No hand-off is in progress in any kit, so none takes the URL; each is asked without a crash.
        EXPECT_FALSE(application.openURLFromSourceApplication("qvx://return?x=1", "com.example.other"));
    }
}

// ---- Waiting pushes, on the manual clock ----

TEST_F(PushRoutingTest, TwoPushesAtAColdStartAreBothRoutedWhenTheLaunchScreenEnds) {
    delegate->window->setRootViewController(ui::ViewController::create<KRTAdViewController>());
    auto& application = ui::Application::sharedApplication();
    application.resignActive();  // launched, not yet active
    application.receiveRemoteNotification({{"aps", {{"alert", "赛程更新"}}}, {"module_name", "video"}, {"module_no", 1}});
    application.receiveRemoteNotification({{"aps", {{"alert", "新闻"}}}, {"type", "news"}, {"url", "/news/3.json"}});
    EXPECT_TRUE(delegate->isOpenByPushing);
    EXPECT_EQ(delegate->waitingPushCount(), 2u);
    EXPECT_EQ(kit::PushService::shared().badge(), 0);
    application.becomeActive();
    EXPECT_EQ(delegate->waitingPushCount(), 2u) << "the launch screen is still on the window";
    qvtest::advance(5);
    EXPECT_FALSE(pushedScreen());

    delegate->window->setRootViewController(delegate->rootNAVC);
    delegate->adViewControllerDidDismiss();
    EXPECT_FALSE(delegate->isOpenByPushing);
    EXPECT_EQ(delegate->waitingPushCount(), 0u);
    const auto page = std::dynamic_pointer_cast<QVDetailViewController>(pushedScreen());
    ASSERT_TRUE(page) << "the second push was routed after the first";
    EXPECT_EQ(page->filename, "/news/3.json");
    delegate->adViewControllerDidDismiss();
    EXPECT_EQ(delegate->rootNAVC->viewControllers().size(), 2u) << "each push is routed once";
}

TEST_F(PushRoutingTest, APushWhileInactiveOnScreenIsRoutedWhenTheAppBecomesActive) {
    auto& application = ui::Application::sharedApplication();
    application.becomeActive();
    application.resignActive();
    application.receiveRemoteNotification({{"type", "live"}, {"url", "/live/1.json"}});
    EXPECT_FALSE(pushedScreen());
    application.becomeActive();
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(delegate->waitingPushCount(), 0u);
}

TEST_F(PushRoutingTest, APushWhileInTheBackgroundWaitsHalfASecondAfterTheReturn) {
    AppConfig::sharedManager().advert_config = nullptr;
    auto& application = ui::Application::sharedApplication();
    application.becomeActive();
    application.enterBackground();
    application.receiveRemoteNotification({{"type", "live"}, {"url", "/live/2.json"}});
    application.enterForeground();
    EXPECT_FALSE(pushedScreen()) << "not at once on becoming active";
    qvtest::advance(0.4);
    EXPECT_FALSE(pushedScreen());
    qvtest::advance(0.1);
    ASSERT_TRUE(pushedScreen());
    EXPECT_FALSE(delegate->isOpenByPushing);
}

TEST_F(PushRoutingTest, AnActiveAppShowsTheBannerForThreeSeconds) {
    auto& application = ui::Application::sharedApplication();
    application.becomeActive();
    const fnd::Json payload = {{"aps", {{"alert", "东港 2:1 西岭"}}}, {"type", "live"}, {"url", "/live/4.json"}};
    application.receiveRemoteNotification(payload);
    ASSERT_TRUE(delegate->pushBanner());
    EXPECT_EQ(delegate->pushBanner()->superview(), delegate->window);
    qvtest::advance(2.9);
    EXPECT_TRUE(delegate->pushBanner());
    qvtest::advance(0.1);
    EXPECT_FALSE(delegate->pushBanner());
    EXPECT_FALSE(pushedScreen()) << "without a tap nothing else happens";

    application.receiveRemoteNotification(payload);
    delegate->pushBannerTapped();
    EXPECT_FALSE(delegate->pushBanner());
    ASSERT_TRUE(pushedScreen());

    // A message-centre push while active goes to the message centre, no banner.
    application.receiveRemoteNotification({{"mode", "msg"}, {"type", "message"}, {"m_title", "私信"}});
    EXPECT_FALSE(delegate->pushBanner());
    EXPECT_TRUE(messageAlert());
}

TEST_F(PushRoutingTest, OlderSystemsIgnoreThePlainRemoteCallback) {
    ui::Device::currentDevice().setSystemVersion("9.3");
    ui::Application::sharedApplication().becomeActive();
    delegate->applicationDidReceiveRemoteNotification(ui::Application::sharedApplication(),
                                                      {{"aps", {{"alert", "x"}}}});
    EXPECT_FALSE(delegate->pushBanner());
    ui::Device::currentDevice().setSystemVersion("10.0");
    delegate->applicationDidReceiveRemoteNotification(ui::Application::sharedApplication(),
                                                      {{"aps", {{"alert", "x"}}}});
    EXPECT_TRUE(delegate->pushBanner());
}

}  // namespace
