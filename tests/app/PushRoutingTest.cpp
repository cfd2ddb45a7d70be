/*
 * Checks where pushes, reminders, custom messages and returning URLs take the user. A payload goes
 * to pushDetailVCWithDic(), which resets the navigation and then opens a screen, picks a tab or
 * asks with an alert; custom messages go through the message helper and its own alert. A remote
 * push to an active app shows a banner or, for message-centre pushes, the message alert. Otherwise
 * the push waits in a queue until the app is active and no launch or splash screen is in the way.
 * Half the tests move the clock by hand to pin down that waiting.
 */
#include "app/AppDelegate.h"
#include "app/KRTAdViewController.h"
#include "app/KRTBannerItem.h"
#include "app/RootNAViewController.h"

#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/QVUserMessageDetailViewController.h"
#include "core/AppConfig.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "match/QVDetailViewController.h"
#include "news/NewslistViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/PushService.h"
#include "platform/kits/QQKit.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/TradeKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"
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

#include <optional>
#include <string>
#include <vector>

namespace {

// Links that start with this host are reduced to their path by the routing, so SetUp has to make
// it the configured domain before a payload is routed.
constexpr const char* kContentDomain = "http://m.qv.quorvex.test";

enum class Opened { Nothing, MatchPage, ForumTopic, WebPage, Other };

// A null screen fails each cast and ends as Nothing. Other is kept apart from it, so an unexpected
// screen does not pass for none.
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
        // Alerts belong to the application and not to the delegate, so one left open would still
        // be the top alert in the next test.
        ui::AlertView::cancelAllForTesting();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "what the routed screens asked for came";
    }

    std::shared_ptr<ui::ViewController> pushedScreen() const {
        // The first controller is the root with the tabs, so a screen has been pushed only when
        // the stack holds more than one.
        const auto& stack = delegate->rootNAVC->viewControllers();
        return stack.size() > 1 ? stack.back() : nullptr;
    }
    std::shared_ptr<KRTAlertView> messageAlert() const {
        // Returns the first alert in subview order, which is the earlier one when two messages
        // have arrived.
        for (const auto& view : delegate->window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<KRTAlertView>(view)) return alert;
        }
        return nullptr;
    }
    // Opens something to be closed: the drawer open, another tab selected, a screen pushed.
    void clutterTheNavigation() {
        // None of the routing cases expects tab 3, so a selection that was not reset shows up as a
        // wrong index.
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
        // The navigation is cluttered anew for each case, on top of what the previous case left,
        // so a payload has to pop more than one screen to arrive at a stack of two.
        clutterTheNavigation();
        delegate->pushDetailVCWithDic(item.payload);
        EXPECT_EQ(delegate->menuController->openSide(), ui::DrawerSide::None) << "the drawer closed";
        EXPECT_EQ(delegate->tabBarCtrl->selectedIndex(), item.tab);
        const auto screen = pushedScreen();
        // Module payloads select a tab and push nothing, and an unknown module just falls back to
        // tab 0. None of them may raise an alert either.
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
    // Set by the "module news" case with module_no 2. The cases after it must leave the page of
    // the news tab alone.
    EXPECT_EQ(news->appointedIndex(), 2);
}

TEST_F(PushRoutingTest, BareAlertsAndReminders) {
    delegate->pushDetailVCWithDic({{"aps", {{"alert", "比赛提醒"}}}});
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // With neither link nor title, the alert text of the payload fills both the title and the
    // message, and a single button closes it.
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
    // The reset to the first tab happens on arrival, before the user has answered. The match page
    // itself waits for the answer.
    EXPECT_EQ(delegate->tabBarCtrl->selectedIndex(), 0);
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // The tag sets the asking alert apart from the bare one, whose single button leads nowhere.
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
    // A title is enough to get the asking alert, even when there is no link to open.
    EXPECT_EQ(ui::AlertView::topAlert()->tag(), AppDelegate::kReminderAlertTag);
    EXPECT_EQ(delegate->receiveNotifitionInfo, (fnd::Json{{"title", "提醒"}}));
}

TEST_F(PushRoutingTest, CustomMessagesGoToTheMessageCentre) {
    delegate->messagePushNotification({{"extras", {{"type", "other"}, {"m_title", "x"}}}});
    EXPECT_FALSE(messageAlert()) << "other types are ignored";
    EXPECT_FALSE(KRTMessageHelper::sharedInstacetype().countOfIsNeedRead());

    delegate->messagePushNotification(
        {{"extras", {{"type", "notice"}, {"notice_id", 31}, {"m_title", "新版本上线"}}}});
    // The helper finishes its work after the call returns, so the unread flag is polled first.
    // waitUntilIdle() then makes sure that the alert can be looked for.
    EXPECT_TRUE(qvtest::runUntil([] { return KRTMessageHelper::sharedInstacetype().countOfIsNeedRead(); }));
    KRTMessageHelper::sharedInstacetype().waitUntilIdle();
    const auto alert = messageAlert();
    ASSERT_TRUE(alert);
    alert->btnAction(1);  // 查看
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(pushedScreen()->className(), "QVUserMessageDetailViewController");
    const auto detail = std::dynamic_pointer_cast<QVUserMessageDetailViewController>(pushedScreen());
    ASSERT_TRUE(detail) << "the detail page shows the pushed record";
    // The id comes from notice_id, and type "notice" is recorded as message type 1.
    EXPECT_EQ(detail->receiveMessage().noticeMessageID, 31);
    EXPECT_EQ(detail->receiveMessage().messageType, 1);
}

TEST_F(PushRoutingTest, EachMessageAlertOpensTheMessageItAnnounced) {
    delegate->messagePushNotification({{"extras", {{"type", "notice"}, {"notice_id", 31}, {"m_title", "第一条"}}}});
    delegate->messagePushNotification({{"extras", {{"type", "message"}, {"message_id", 77}, {"m_title", "第二条"}}}});
    KRTMessageHelper::sharedInstacetype().waitUntilIdle();
    // The helper's pending message is already the second one, while the first alert is still on
    // the window. Its button must open notice 31, so an alert has to carry its own message and not
    // read the helper's latest.
    ASSERT_EQ(KRTMessageHelper::sharedInstacetype().messageWillRead()->noticeMessageID, 77);
    const auto first = messageAlert();
    ASSERT_TRUE(first);
    first->btnAction(1);  // 查看
    const auto detail = std::dynamic_pointer_cast<QVUserMessageDetailViewController>(pushedScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->receiveMessage().noticeMessageID, 31);
    EXPECT_EQ(detail->receiveMessage().messageType, 1);
}

TEST_F(PushRoutingTest, ReturningUrlsGoToTheKitOfTheAuthorisationType) {
    // Every kit knows its own return scheme; a URL of each is offered under every type.
    const std::vector<std::string> urls = {"wbweibo-key://response", "tencent1001://auth", "wx-app://oauth",
                                           "tb-return://trade", "jd-return://kepler", "share-none://x"};
    // The authorisation type alone picks the receiver. Types 0 and 9 have no kit of their own and
    // fall to the share service, which accepts none of these URLs: nullopt equals no string, so
    // each call has to answer false.
    const struct {
        long long type;
        const char* receiver;  // the kit the URL goes to
        std::optional<std::string> accepted;
    } cases[] = {
        {1, "weibo", urls[0]},      {2, "qq", urls[1]},         {3, "wechat", urls[2]},
        {4, "trade", urls[3]},      {5, "second trade", urls[4]}, {0, "share", std::nullopt},
        {9, "share", std::nullopt},
    };
    auto& application = ui::Application::sharedApplication();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.type);
        // These three keep a log of the URLs handed to them, which has to start empty for each
        // type.
        kit::TradeKit::shared().resetForTesting();
        kit::SecondTradeKit::shared().resetForTesting();
        kit::ShareService::shared().resetForTesting();
        // Registration is what makes the return schemes known: "weibo-key" answers to
        // "wbweibo-key", the QQ id "1001" to "tencent1001", and "wx-app" to itself.
        kit::WeiboKit::shared().registerApp("weibo-key");
        kit::WeChatKit::shared().registerApp("wx-app");
        // Held in a local so that the object lives while the URLs are offered.
        const auto qq = kit::QQOAuth::create("1001", {});
        kit::TradeKit::shared().addReturnSchemeForTesting("tb-return");
        kit::SecondTradeKit::shared().addReturnSchemeForTesting("jd-return");
        AuthorizeManager::sharedManager().setAuthType(item.type);
        for (const auto& url : urls) {
            EXPECT_EQ(application.openURLFromSourceApplication(url, "com.example.other"), url == item.accepted) << url;
            // The share service takes the type back from the hand-off it started.
            AuthorizeManager::sharedManager().setAuthType(item.type);
        }
        const std::string receiver = item.receiver;
        // The chosen kit is handed all six URLs, including the five it refuses, and the other kits
        // none. For types 1 to 3 the three logs therefore stay empty, and the return value is the
        // evidence.
        const auto expectedOf = [&](const char* name) { return receiver == name ? urls : std::vector<std::string>{}; };
        EXPECT_EQ(kit::TradeKit::shared().openedURLs(), expectedOf("trade"));
        EXPECT_EQ(kit::SecondTradeKit::shared().openedURLs(), expectedOf("second trade"));
        EXPECT_EQ(kit::ShareService::shared().openedURLs(), expectedOf("share"));
    }
}

// ---- Waiting pushes, on the manual clock ----

TEST_F(PushRoutingTest, TwoPushesAtAColdStartAreBothRoutedInOrderWhenTheLaunchScreenEnds) {
    // With the launch screen as the window's root, pushes have to wait even once the app is
    // active.
    delegate->window->setRootViewController(ui::ViewController::create<KRTAdViewController>());
    auto& application = ui::Application::sharedApplication();
    application.resignActive();  // launched, not yet active
    application.receiveRemoteNotification({{"aps", {{"alert", "要闻"}}}, {"module_name", "news"}, {"module_no", 2}});
    application.receiveRemoteNotification({{"aps", {{"alert", "新闻"}}}, {"type", "news"}, {"url", "/news/3.json"}});
    EXPECT_TRUE(delegate->isOpenByPushing);
    EXPECT_EQ(delegate->waitingPushCount(), 2u);
    EXPECT_EQ(kit::PushService::shared().badge(), 0);
    application.becomeActive();
    EXPECT_EQ(delegate->waitingPushCount(), 2u) << "the launch screen is still on the window";
    // Time alone does not release the queue: five seconds later nothing has been routed, and the
    // news tab is still on its first page.
    qvtest::advance(5);
    EXPECT_FALSE(pushedScreen());
    const auto news = std::dynamic_pointer_cast<NewslistViewController>(
        delegate->navNewsController->viewControllers().front());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->appointedIndex(), 0);

    // The root is replaced before the notice is given, because a launch screen still on the window
    // would hold the pushes back.
    delegate->window->setRootViewController(delegate->rootNAVC);
    delegate->adViewControllerDidDismiss();
    EXPECT_FALSE(delegate->isOpenByPushing);
    EXPECT_EQ(delegate->waitingPushCount(), 0u);
    // The first opened the news tab on its page, then the second closed it for the news page.
    EXPECT_EQ(news->appointedIndex(), 2);
    EXPECT_EQ(delegate->tabBarCtrl->selectedIndex(), 0);
    const auto page = std::dynamic_pointer_cast<QVDetailViewController>(pushedScreen());
    ASSERT_TRUE(page) << "the second push was routed after the first";
    EXPECT_EQ(page->filename, "/news/3.json");
    delegate->adViewControllerDidDismiss();
    EXPECT_EQ(delegate->rootNAVC->viewControllers().size(), 2u) << "each push is routed once";
}

// Splashes on return: one after any absence of a second or more, a few a day.
class SplashPushRoutingTest : public PushRoutingTest {
protected:
    // Taken from the controller, so the timelines below follow a change of its delays.
    static constexpr double kSplashSeconds = KRTAdViewController::kOverlaySeconds;
    static constexpr double kDismissSeconds = KRTAdViewController::kDismissNotificationDelay;

    void SetUp() override {
        PushRoutingTest::SetUp();
        auto& config = AppConfig::sharedManager();
        // The splash is switched on, and nine showings leave room for the two that a single test
        // uses.
        config.advert_config = {{"splash_bk", "enable"}, {"splash_bk_time", "0"}, {"splash_bk_show_times", 9}};
        // An entry never shown (no show count), so that no picture is requested.
        config.startupScreen = std::make_shared<KRTBannerItem>();
        config.startupScreen->content.emplace_back();
        // What the start-up, not run here, subscribes the delegate to.
        const std::weak_ptr<AppDelegate> weak = delegate;
        // The centre holds just a weak pointer, so the registration does not keep the delegate
        // alive, and a late notice finds nothing to call. The entry is keyed by the fixture for
        // removal in TearDown.
        fnd::NotificationCenter::defaultCenter().addObserver(this, AppDelegate::kDidDismissAdViewController,
                                                             [weak](const fnd::Notification&) {
                                                                 if (const auto self = weak.lock())
                                                                     self->adViewControllerDidDismiss();
                                                             });
        ui::Application::sharedApplication().becomeActive();
    }
    void TearDown() override {
        // Removed before the base class waits for loads, so a dismissal notice during that wait is
        // not passed on.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        PushRoutingTest::TearDown();
    }
    // Leaves for `seconds` with a push arriving meanwhile (when given) and comes back.
    void leaveAndReturn(double seconds, const std::optional<fnd::Json>& push = std::nullopt) {
        auto& application = ui::Application::sharedApplication();
        application.enterBackground();
        // The push arrives at the start of the absence, before the clock moves, so it is already
        // queued when the app comes back.
        if (push) application.receiveRemoteNotification(*push);
        qvtest::advance(seconds);
        application.enterForeground();
    }
    std::size_t splashViewsOnWindow() const {
        std::size_t count = 0;
        // Counts by exclusion: what is neither the main view nor the mask is taken for a splash,
        // so a leftover of another kind would be noticed as well.
        for (const auto& view : delegate->window->subviews()) count += view != delegate->rootNAVC->view() &&
                                                                        view != delegate->ningMaskblockV();
        return count;
    }
};

TEST_F(SplashPushRoutingTest, APushWaitsForTheSplashOnReturnAndIsRoutedAtItsDismissal) {
    leaveAndReturn(2, fnd::Json{{"type", "live"}, {"url", "/live/2.json"}});
    ASSERT_EQ(splashViewsOnWindow(), 1u);
    // Measured from the return, nothing is routed at 0.5 seconds or at the end of the splash. The
    // push goes through kDismissSeconds after that end.
    qvtest::advance(0.5);
    EXPECT_FALSE(pushedScreen()) << "the half-second rule is for returns without a splash";
    qvtest::advance(kSplashSeconds - 0.5);
    EXPECT_FALSE(pushedScreen()) << "dismissed, the notice comes half a second later";
    qvtest::advance(kDismissSeconds);
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(splashViewsOnWindow(), 0u);
    EXPECT_FALSE(delegate->isOpenByPushing);
}

TEST_F(SplashPushRoutingTest, ASecondReturnWithinASplashEndsItBeforeItsOwn) {
    leaveAndReturn(2);
    ASSERT_EQ(splashViewsOnWindow(), 1u);
    // The second absence begins while the first splash is still up. 1.5 seconds is again long
    // enough to earn a splash of its own.
    leaveAndReturn(1.5, fnd::Json{{"type", "live"}, {"url", "/live/3.json"}});
    qvtest::advance(KRTAdViewController::kOverlayFadeSeconds);
    EXPECT_EQ(splashViewsOnWindow(), 1u) << "the first splash left, the second is shown";
    // The notice of the first splash falls into this stretch. It must not release the push, since
    // the second splash is still on the window.
    qvtest::advance(kDismissSeconds);
    EXPECT_FALSE(pushedScreen()) << "the push waits for the splash still shown";
    // The second splash ends kSplashSeconds after the return, and its notice follows
    // kDismissSeconds later. The steps since the return add up to that plus the fade, so the push
    // must have been routed by now.
    qvtest::advance(kSplashSeconds);
    EXPECT_EQ(splashViewsOnWindow(), 0u) << "no splash view is left behind";
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(delegate->waitingPushCount(), 0u);
}

TEST_F(PushRoutingTest, APushWhileInactiveOnScreenIsRoutedWhenTheAppBecomesActive) {
    auto& application = ui::Application::sharedApplication();
    application.becomeActive();
    application.resignActive();
    application.receiveRemoteNotification({{"type", "live"}, {"url", "/live/1.json"}});
    EXPECT_FALSE(pushedScreen());
    // The app was inactive but did not go to the background, so the push is routed within this
    // call, without the half-second wait of a real return.
    application.becomeActive();
    ASSERT_TRUE(pushedScreen());
    EXPECT_EQ(delegate->waitingPushCount(), 0u);
}

TEST_F(PushRoutingTest, APushWhileInTheBackgroundWaitsHalfASecondAfterTheReturn) {
    // Without an advert configuration no splash comes up on return, which leaves the half-second
    // wait as the only delay.
    AppConfig::sharedManager().advert_config = nullptr;
    auto& application = ui::Application::sharedApplication();
    application.becomeActive();
    application.enterBackground();
    application.receiveRemoteNotification({{"type", "live"}, {"url", "/live/2.json"}});
    application.enterForeground();
    EXPECT_FALSE(pushedScreen()) << "not at once on becoming active";
    qvtest::advance(0.4);
    EXPECT_FALSE(pushedScreen());
    // 0.4 + 0.1 reaches the half second exactly, so the wait may not be any longer.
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
    // The banner is still there at 2.9 seconds and gone at 3.0. Its expiry drops the push without
    // routing it.
    qvtest::advance(2.9);
    EXPECT_TRUE(delegate->pushBanner());
    qvtest::advance(0.1);
    EXPECT_FALSE(delegate->pushBanner());
    EXPECT_FALSE(pushedScreen()) << "without a tap nothing else happens";

    application.receiveRemoteNotification(payload);
    // Stands for the tap: the banner goes at once and the payload is routed, here to the page of
    // /live/4.json.
    delegate->pushBannerTapped();
    EXPECT_FALSE(delegate->pushBanner());
    ASSERT_TRUE(pushedScreen());

    // A message-centre push while active goes to the message centre, no banner.
    application.receiveRemoteNotification({{"mode", "msg"}, {"type", "message"}, {"m_title", "私信"}});
    EXPECT_FALSE(delegate->pushBanner());
    EXPECT_TRUE(messageAlert());
}

TEST_F(PushRoutingTest, OlderSystemsIgnoreThePlainRemoteCallback) {
    // The app is active throughout, so a push that is handled shows as a banner and an ignored one
    // as none. The versions have to be compared as numbers, because as text "10.0" would sort
    // before "9.3".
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
