/*
 * Opens shop pages through the trade helpers and checks what each step leaves in the navigation
 * stack and in the shared singletons. An open pushes a host screen, hands its web view to the kit,
 * remembers the origin screen and sets the auth type to 4 (5 for the second kit). A trade return
 * sets it to 0 and starts a watch that, at its fifth tick, closes the trade page and then opens
 * the orders. Kits, auth type and watch outlive a single open, so looped cases reset what they
 * compare, and kit answers are checked after the main run loop has run.
 */
#include "mall/QVALiTradeHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <variant>

#include "account/AuthorizeManager.h"
#include "app/KRTBannerContent.h"
#include "mall/QVJDKeplerHelper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "tests/support/net/LoopbackServer.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/BaseViewController.h"
#include "web/QVWebViewController.h"

namespace {

// Starts each test with `screen` as the root of a stack in a key window, so a stack of one
// controller means that nothing was pushed. Time moves when a test calls advance, which makes
// pushes and ticks repeatable.
class TradeHelperTest : public ManualClockTest {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    // The one page the kit was asked to show, and the screen it was shown in.
    const kit::TradeKit::ShowCall& onlyShow() const {
        // The kit collects its show calls, so a test that opens several pages has to call
        // resetForTesting before each one, or the count here is no longer one.
        const auto& shows = kit::TradeKit::shared().showCalls();
        EXPECT_EQ(shows.size(), 1u);
        return shows.front();
    }
    void expectShownIn(const std::shared_ptr<QVWebViewController>& host) const {
        ASSERT_TRUE(host);
        const auto& show = onlyShow();
        // The show call refers to the host and its web view weakly. Comparing the locked pointers
        // therefore checks two things: that the kit got this screen, and that the screen is still
        // alive.
        EXPECT_EQ(show.parent.lock(), host);
        EXPECT_EQ(show.webView.lock(), host->webView());
        EXPECT_EQ(show.params.openType, 2);
        EXPECT_TRUE(host->hidesBottomBarWhenPushed());
        EXPECT_TRUE(host->isOpenAli());
        // The kit fills the web view: the screen loads nothing itself.
        EXPECT_FALSE(host->webView()->request());
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<BaseViewController> screen = ui::ViewController::create<BaseViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(screen);
};

}  // namespace

TEST_F(TradeHelperTest, AScreenOutsideAStackPushesNothingAndThePageIsReleased) {
    // Two callers that cannot push: a controller that is in no navigation stack, and no controller
    // at all.
    QVALiTradeHelper::openPageWithItemID("1", ui::ViewController::create());
    QVALiTradeHelper::openPageWithItemID("2", nullptr);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // An expired parent shows that no one kept the unpushed host screen alive. The loop also
    // passes when the kit was not asked to show anything.
    for (const auto& show : kit::TradeKit::shared().showCalls()) EXPECT_FALSE(show.parent.lock());
}

TEST_F(TradeHelperTest, BannersOpenTheShopPagesByTheirFields) {
    // The cases fix the order in which a banner's fields are tried: open_iid first, then
    // coupon_url, then url. The first case fills all three and must open item "77"; the second
    // leaves out the item and gets the coupon address; the third has just the url left.
    const struct {
        std::string openIid, webType, url, couponUrl;
        kit::TradePage::Kind kind;
        std::string value;
    } cases[] = {
        {"77", "baichuan", "https://a.quorvex.test/", "https://c.quorvex.test/", kit::TradePage::Kind::ItemDetail, "77"},
        {"", "baichuan", "https://a.quorvex.test/", "https://c.quorvex.test/", kit::TradePage::Kind::Url,
         "https://c.quorvex.test/"},
        {"", "baichuan", "https://a.quorvex.test/", "", kit::TradePage::Kind::Url, "https://a.quorvex.test/"},
    };
    for (const auto& c : cases) {
        kit::TradeKit::shared().resetForTesting();
        KRTBannerContent banner;
        banner.open_iid = c.openIid;
        banner.web_type = c.webType;
        banner.url = c.url;
        banner.coupon_url = c.couponUrl;
        banner.content = "标题";
        banner.img = "https://img.quorvex.test/b.png";
        screen->openBanner(banner);
        advance(1);
        const auto& show = onlyShow();
        EXPECT_EQ(show.page.kind, c.kind) << c.value;
        EXPECT_EQ(show.page.value, c.value);
        // The kit must have been given the screen that is now on top, not the one the banner was
        // tapped on.
        EXPECT_EQ(show.parent.lock(), navigation->topViewController()) << c.value;
        // Removes the host, so the next case again opens from `screen` on top.
        navigation->popViewControllerAnimated(false);
    }
}

namespace {

using Open = std::function<void(const std::shared_ptr<ui::ViewController>&)>;

// One way of opening a page and what must come of it. webURL stays nullopt for pages the kit finds
// by kind or item id, since their host screen has no address of its own.
struct OpenCase {
    const char* name;
    Open open;
    kit::TradePage::Kind kind;
    std::string value;
    const char* hostClass;
    const char* title;
    std::optional<std::string> webURL;
};

const OpenCase kOpens[] = {
    {"any URL", [](const auto& from) { QVALiTradeHelper::openPageURLWithString("https://shop.quorvex.test/w", from, "活动"); },
     kit::TradePage::Kind::Url, "https://shop.quorvex.test/w", "QVWebViewController", "活动",
     "https://shop.quorvex.test/w"},
    {"a share page",
     [](const auto& from) {
         // The product name passed here does not become the title of the screen: the expected
         // title is the fixed "商品详情".
         QVALiTradeHelper::openSharePageURLWithString("https://shop.quorvex.test/i/9", "球鞋", "https://img.quorvex.test/9.png",
                                                      from);
     },
     kit::TradePage::Kind::Url, "https://shop.quorvex.test/i/9", "QVGoodesDetailWebViewController", "商品详情",
     "https://shop.quorvex.test/i/9"},
    {"an item", [](const auto& from) { QVALiTradeHelper::openPageWithItemID("520", from); },
     kit::TradePage::Kind::ItemDetail, "520", "QVWebViewController", "商品详情", std::nullopt},
    {"the orders", [](const auto& from) { QVALiTradeHelper::openMyOrdersWithMyWebViewController(from); },
     kit::TradePage::Kind::MyOrders, "", "QVMallOrderViewController", "我的订单", std::nullopt},
    {"the cart", [](const auto& from) { QVALiTradeHelper::openShopCarWithViewController(from); },
     kit::TradePage::Kind::MyCart, "", "QVWebViewController", "我的购物车", std::nullopt},
};

// The kit's return trips: "qvtrade" is its scheme, "qvtrade://login" its login's return.
class TradeReturnTest : public TradeHelperTest {
protected:
    // The login prefix starts with the trade scheme, so a login return matches both. The helper
    // has to tell them apart, because a trade return starts the watch and a login return must not.
    void SetUp() override {
        TradeHelperTest::SetUp();
        kit::TradeKit::shared().addReturnSchemeForTesting("qvtrade");
        kit::TradeLoginKit::shared().addLoginReturnPrefixForTesting("qvtrade://login");
    }
    // A trade page opened from the screen, on top of the stack.
    std::shared_ptr<ui::ViewController> openTradePage() {
        QVALiTradeHelper::openSharePageURLWithString("https://shop.quorvex.test/i/1", "球衣", "", screen);
        advance(1);
        return navigation->topViewController();
    }
    // Gives "" when no toast is up, so a test can compare with "" to say that nothing is shown.
    std::string toast() const {
        const auto shown = ui::Toast::currentToast(*window);
        return shown ? shown->text() : std::string();
    }
    // The auth type says which kit owns the next return: 4 after a trade open, 5 after an open of
    // the second kit, 0 once a trade return has been handled.
    static long long owner() { return AuthorizeManager::sharedManager().currentAuthType(); }
};

// Records what a web view was asked to load, with what the user saw at that moment.
class LoadRecorder : public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                         ui::WebViewNavigationType type) override {
        // Notes reloads and ignores other navigation, so the page a test loads by hand leaves no
        // entry. `seen` is called right here, because the toast and the stored flag have to be
        // read at the moment of the reload and not after it.
        if (type == ui::WebViewNavigationType::Reload) reloads.push_back(seen());
        return true;
    }
    std::function<std::string()> seen;
    std::vector<std::string> reloads;
};

}  // namespace

TEST_F(TradeHelperTest, EveryOpenPushesAHostingScreenTheKitFills) {
    for (const auto& c : kOpens) {
        kit::TradeKit::shared().resetForTesting();
        // Without this the 4 left by the previous case would satisfy the check below even if this
        // open set nothing.
        AuthorizeManager::sharedManager().setAuthType(0);
        c.open(screen);
        advance(1);
        const auto host = std::dynamic_pointer_cast<QVWebViewController>(navigation->topViewController());
        expectShownIn(host);
        ASSERT_TRUE(host) << c.name;
        EXPECT_EQ(host->className(), c.hostClass) << c.name;
        EXPECT_EQ(host->title(), c.title) << c.name;
        EXPECT_EQ(onlyShow().page.kind, c.kind) << c.name;
        EXPECT_EQ(onlyShow().page.value, c.value) << c.name;
        // Compared as optionals, so a host with no address is told apart from one whose address is
        // empty.
        EXPECT_EQ(host->webURL() ? std::optional(host->webURL()->absoluteString()) : std::nullopt, c.webURL) << c.name;
        EXPECT_EQ(AuthorizeManager::sharedManager().currentAuthType(), 4) << c.name;
        EXPECT_EQ(QVALiTradeHelper::originScreen(), screen) << c.name;
        navigation->popViewControllerAnimated(false);
    }
    // Checks the page description alone; nothing is opened with it.
    const auto& orders = kit::TradePage::myOrders(0, true);
    EXPECT_EQ(orders.orderState, 0);
    EXPECT_TRUE(orders.allOrders);
    // The next open replaces the origin.
    auto other = ui::ViewController::create<BaseViewController>();
    navigation->pushViewController(other, false);
    QVALiTradeHelper::openPageWithItemID("7", other);
    // No time is advanced first: the origin has to be replaced during the call itself.
    EXPECT_EQ(QVALiTradeHelper::originScreen(), other);
}

// The second kit takes the calling screen as its source, and each way of opening sets the auth
// type to 5 during the call, so no time is advanced here.
TEST_F(TradeHelperTest, TheSecondKitOpensItsPagesAsOwnerFive) {
    const struct {
        std::function<void()> open;
        kit::SecondTradeKit::OpenCall::Kind kind;
        std::string value;
    } cases[] = {
        {[this] { QVJDKeplerHelper::openJDKeplerWithViewController(screen); }, kit::SecondTradeKit::OpenCall::Kind::Navigation, ""},
        {[this] { QVJDKeplerHelper::openJDkeplerGoodsPageWithSku("88", screen); }, kit::SecondTradeKit::OpenCall::Kind::ItemBySku,
         "88"},
        {[this] { QVJDKeplerHelper::openJDkeplerPageWithURL("https://jd.quorvex.test/p", screen); },
         kit::SecondTradeKit::OpenCall::Kind::Url, "https://jd.quorvex.test/p"},
    };
    for (const auto& c : cases) {
        AuthorizeManager::sharedManager().setAuthType(0);
        c.open();
        // The calls of all cases pile up in the kit, so the latest one is the one to check.
        const auto& call = kit::SecondTradeKit::shared().openCalls().back();
        EXPECT_EQ(call.kind, c.kind) << c.value;
        EXPECT_EQ(call.value, c.value);
        EXPECT_EQ(call.jumpType, 2);
        EXPECT_TRUE(call.customParams.is_null());
        EXPECT_EQ(call.source.lock(), screen);
        EXPECT_EQ(AuthorizeManager::sharedManager().currentAuthType(), 5);
    }
    kit::SecondTradeKit::shared().addReturnSchemeForTesting("qvjd");
    EXPECT_TRUE(QVJDKeplerHelper::handleOpenURL("qvjd://back"));
    // Handling the kit's return gives up ownership: the 5 left by the last open becomes 0.
    EXPECT_EQ(AuthorizeManager::sharedManager().currentAuthType(), 0);
}

TEST_F(TradeReturnTest, APurchaseTellsTheObserverThenShowsSuccessStoresTheFlagAndReloads) {
    const auto host = std::dynamic_pointer_cast<QVWebViewController>(openTradePage());
    ASSERT_TRUE(host);
    auto recorder = std::make_shared<LoadRecorder>();
    const auto seen = [this] {
        // Joins both signs of a purchase into one string: "|" means no toast and no flag,
        // "购买成功|bought" means both are there.
        return toast() + "|" + (fnd::UserDefaults::standard().boolForKey("com.quorvex.mall.isBuy") ? "bought" : "");
    };
    recorder->seen = seen;
    host->webView()->setDelegate(recorder);
    // The host loads nothing itself, since the kit fills its web view. A page is loaded by hand
    // and waited for, so that the web view has something to reload.
    host->webView()->loadHTMLString("<p>订单</p>", std::nullopt);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    std::vector<std::string> observed;
    QVALiTradeHelper::payResultCallBack([&](const QVALiTradeHelper::PayOutcome& outcome) {
        observed.push_back(std::holds_alternative<kit::TradeResult>(outcome) ? seen() : "error");
    });
    // The first list holds the paid orders and the second the failed ones, so this result is a
    // plain success.
    ASSERT_TRUE(kit::TradeKit::shared().finishShowForTesting(kit::TradeResult{{"T1"}, {}}));
    fnd::RunLoop::main().runUntilIdle();
    // The observer saw neither toast nor flag, so it ran before the helper showed or stored
    // anything.
    EXPECT_EQ(observed, std::vector<std::string>{"|"});
    // One reload, and both signs were already there when it started. Moving the reload ahead of
    // the toast or the flag would change this string.
    EXPECT_EQ(recorder->reloads, std::vector<std::string>{"购买成功|bought"});
}

TEST_F(TradeReturnTest, AResultWithOnlyFailedOrdersTakesTheFailureRoad) {
    openTradePage();
    // Starts the watch first, so that the last check can show the failure stopping it.
    ASSERT_TRUE(QVALiTradeHelper::handleOpenURL("qvtrade://pay?done"));
    // The return put up its own toast. It is taken down so that the text read at the end can come
    // from the failure.
    ui::Toast::dismissCurrent(*window);
    advance(1);
    int observed = 0;
    QVALiTradeHelper::payResultCallBack([&](const QVALiTradeHelper::PayOutcome&) { ++observed; });
    // A result did arrive, but its paid list is empty and its failed list holds "T7". It must be
    // treated like an error, although the observer is still told once.
    ASSERT_TRUE(kit::TradeKit::shared().finishShowForTesting(kit::TradeResult{{}, {"T7"}}));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(toast(), "购买失败");
    EXPECT_FALSE(fnd::UserDefaults::standard().boolForKey("com.quorvex.mall.isBuy"));
    EXPECT_FALSE(QVALiTradeHelper::isWatching());
}

TEST_F(TradeReturnTest, OnlyAFailureOtherThanATimeOutShowsAndStopsTheWatch) {
    // A time-out is recognised in three ways, each tested alone: by the code with a meaningless
    // text, and by the Chinese or the English text with an unrelated code. The last case matches
    // none of them and counts as a real failure.
    const struct {
        long code;
        const char* description;
        bool timeOut;
    } cases[] = {{fnd::kUrlErrorTimedOut, "x", true},
                 {1, "请求超时。", true},
                 {2, "The request timed out.", true},
                 {3, "支付已取消", false}};
    for (const auto& c : cases) {
        openTradePage();
        ASSERT_TRUE(QVALiTradeHelper::handleOpenURL("qvtrade://pay?done"));
        ui::Toast::dismissCurrent(*window);
        advance(1);
        kit::TradeKit::shared().failShowForTesting(fnd::Error{"TradeErrorDomain", c.code, c.description, nullptr});
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(toast(), c.timeOut ? "" : "购买失败") << c.description;
        EXPECT_EQ(QVALiTradeHelper::isWatching(), c.timeOut) << c.description;
        // The advance(1) above gave one tick. A time-out leaves the watch and its count alone,
        // while a real failure stops it and sets the count back to 0.
        EXPECT_EQ(QVALiTradeHelper::tickCount(), c.timeOut ? 1 : 0) << c.description;
        // After a time-out the watch is still running and would tick on into the next case, so it
        // is stopped here; the toast and the stack are cleared for the same reason.
        QVALiTradeHelper::stopTimer();
        ui::Toast::resetForTesting();
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(TradeReturnTest, ReturnTripsStartTheWatchOnlyForTradeURLsTheKitTook) {
    openTradePage();
    // The login's return: no watch, the owner stays.
    EXPECT_TRUE(QVALiTradeHelper::handleOpenURL("qvtrade://login?code=1"));
    EXPECT_FALSE(QVALiTradeHelper::isWatching());
    // The login's return is handled, yet the trade page is still open and keeps its ownership.
    EXPECT_EQ(owner(), 4);
    // Any other app's URL changes nothing.
    EXPECT_FALSE(QVALiTradeHelper::handleOpenURL("otherapp://pay?done"));
    EXPECT_FALSE(QVALiTradeHelper::isWatching());
    EXPECT_EQ(owner(), 4);
    // Neither of the two URLs above may put up a toast.
    EXPECT_EQ(toast(), "");
    // A trade return: the toast, owner 0, the watch; a second one restarts the count.
    EXPECT_TRUE(QVALiTradeHelper::handleOpenURL("qvtrade://pay?done"));
    EXPECT_EQ(owner(), 0);
    EXPECT_EQ(toast(), "正在更新订单状态");
    advance(3);
    EXPECT_EQ(QVALiTradeHelper::tickCount(), 3);
    EXPECT_TRUE(QVALiTradeHelper::handleOpenURL("qvtrade://pay?again"));
    // The second return restarts the count from 0 instead of going on from 3, so the five ticks
    // run from the latest return.
    EXPECT_EQ(QVALiTradeHelper::tickCount(), 0);
    EXPECT_TRUE(QVALiTradeHelper::isWatching());
}

// Walks through the whole timing: four ticks change nothing, the fifth ends the watch, the trade
// page goes, and the orders open a short moment later.
TEST_F(TradeReturnTest, TheFifthTickClosesTheTradePageAndOpensTheOrdersFromTheOrigin) {
    const auto host = openTradePage();
    QVALiTradeHelper::handleOpenURL("qvtrade://pay?done");
    advance(4);
    EXPECT_EQ(navigation->topViewController(), host);
    advance(1);
    EXPECT_FALSE(QVALiTradeHelper::isWatching());
    // By 0.29 after the fifth tick the trade page is gone and the orders are not there yet, so the
    // stack holds just the origin.
    advance(0.29);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Takes the time past 0.3 after the fifth tick, when the orders are opened; the next advance
    // lets that page arrive.
    advance(0.02);
    advance(1);
    const auto orders = navigation->topViewController();
    EXPECT_EQ(orders->className(), "QVMallOrderViewController");
    EXPECT_EQ(orders->title(), "我的订单");
    // The origin and the orders page: the orders took the place of the trade page and did not pile
    // on top of it.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(TradeReturnTest, TheWatchPopsOnlyItsOwnPageAndOpensNothingForAGoneOrigin) {
    // Another screen came over the trade page: it stays; the orders page opens over it.
    const auto host = openTradePage();
    auto later = ui::ViewController::create<BaseViewController>();
    navigation->pushViewController(later, false);
    QVALiTradeHelper::handleOpenURL("qvtrade://pay?done");
    // Long enough for the five ticks, the short delay and the opening of the orders page.
    advance(6.5);
    // The origin, the trade page, the later screen and the orders. The trade page was no longer on
    // top when the watch ended, so it was left in place.
    ASSERT_EQ(navigation->viewControllers().size(), 4u);
    EXPECT_EQ(navigation->viewControllers()[2], later);
    EXPECT_EQ(navigation->topViewController()->className(), "QVMallOrderViewController");

    // The origin was left and released: nothing is popped or opened.
    navigation->popToRootViewControllerAnimated(false);
    auto middle = ui::ViewController::create<BaseViewController>();
    navigation->pushViewController(middle, false);
    QVALiTradeHelper::openPageWithItemID("1", middle);
    advance(1);
    QVALiTradeHelper::handleOpenURL("qvtrade://pay?done");
    // Takes `middle` off the stack. The test's own pointer is dropped just below, and after that
    // the screen is gone.
    navigation->popToRootViewControllerAnimated(false);
    advance(1);
    middle.reset();
    // The helper refers to its origin weakly; holding it strongly would keep a closed screen alive
    // and this check would fail.
    EXPECT_FALSE(QVALiTradeHelper::originScreen());
    const auto shows = kit::TradeKit::shared().showCalls().size();
    // Enough for the rest of the five ticks and the delay, so orders opened by mistake would show
    // up in the stack or in the show calls.
    advance(6);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(kit::TradeKit::shared().showCalls().size(), shows);
}

TEST_F(TradeHelperTest, StartUpAppliesTheKitSettingsOnlyAfterASuccessfulInit) {
    QVALiTradeHelper::initializeALiTrade();
    EXPECT_EQ(kit::TradeLoginKit::shared().initCount(), 1);
    // The init has been asked for but not answered yet. The settings may be applied once the run
    // loop has delivered the success.
    EXPECT_FALSE(kit::TradeKit::shared().environment());
    fnd::RunLoop::main().runUntilIdle();
    auto& trade = kit::TradeKit::shared();
    EXPECT_EQ(trade.environment(), 2);
    EXPECT_EQ(trade.isDebugLogEnabled(), false);
    ASSERT_TRUE(trade.defaultPartnerParams());
    EXPECT_EQ(trade.defaultPartnerParams()->partnerId + trade.defaultPartnerParams()->unionId +
                  trade.defaultPartnerParams()->subPartnerId,
              "");
    EXPECT_EQ(trade.forceWebPages(), false);

    // Clears what the successful start applied, so the last check speaks about the failed start
    // alone.
    trade.resetForTesting();
    trade.setInitErrorForTesting(fnd::Error{"TradeErrorDomain", 7, "应用未授权", nullptr});
    // The capture has to cover the run loop as well as the call, since the answer with the error
    // arrives while the loop runs.
    testing::internal::CaptureStderr();
    QVALiTradeHelper::initializeALiTrade();
    fnd::RunLoop::main().runUntilIdle();
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Init failed: 应用未授权"), std::string::npos) << console;
    EXPECT_FALSE(trade.environment());
}

TEST_F(TradeHelperTest, LoginWithoutABlockStillLogsInAndRoutesTheReturn) {
    kit::TradeLoginKit::shared().setAuthorizationAnswerForTesting("球迷");
    QVALiTradeHelper::loginFromViewController(screen, nullptr);
    // The owner is set during the call, before the login's answer has come; the login state is
    // checked once the loop has run.
    EXPECT_EQ(AuthorizeManager::sharedManager().currentAuthType(), 4);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(QVALiTradeHelper::isLogin());
    EXPECT_EQ(QVALiTradeHelper::userName(), "球迷");
}
