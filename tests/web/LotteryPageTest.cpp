/*
 * Checks how the lottery page loads: which address it opens, how its refresh button shows a
 * running load, when a reload is accepted and what a time-out shows. Each test pushes the page
 * with or without an address and then follows the web view's loading state. A gate in front of the
 * server's reply holds the first load open, so the running state can be checked without depending
 * on timing.
 */
#include "web/CaiPiaoViewController.h"

#include <gtest/gtest.h>

#include "core/AppConfig.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/net/ReplyGate.h"
#include "tests/web/WebTestShell.h"

namespace {

class LotteryPageTest : public WebShellTest {
protected:
    // With nullopt the page picks the configured home address itself; any other value is the
    // address given by an opener. It is set before the push, since the page starts loading once it
    // is shown.
    std::shared_ptr<CaiPiaoViewController> push(const std::optional<std::string>& url) {
        auto page = ui::ViewController::create<CaiPiaoViewController>();
        page->setUrl(url);
        navigation()->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    static bool spinning(const CaiPiaoViewController& page) {
        // The button turns for as long as its layer has an animation under this key, so the key's
        // presence is the loading state.
        return page.navRightBar->layer()->animationForKey("rotationAnimation") != nullptr;
    }
};

}  // namespace

TEST_F(LotteryPageTest, LoadsTheHomePageWithTheUserAgentSuffixAndSpinsWhileLoading) {
    // The home page is answered after the checks of the running load: its request has arrived
    // and the load is still running, however fast or slow the machine is.
    qvtest::ReplyGate firstLoad;
    // The handler refers to the gate, which therefore has to outlive the requests. The same route
    // serves the later reload, which passes because the gate is open by then.
    server->route("GET", "/", [&firstLoad](const qvtest::ReceivedRequest&) {
        return firstLoad.pass(qvtest::Reply::text("<p>彩票</p>"));
    });
    const auto page = push(std::nullopt);
    EXPECT_EQ(page->url(), std::optional<std::string>(AppConfig::sharedManager().caipiaoHome()));
    EXPECT_TRUE(page->barToHiddenCustom);
    ASSERT_EQ(page->navigationItem().rightBarButtonItems().size(), 3u);
    ASSERT_TRUE(page->webView()->request());
    ASSERT_TRUE(waitFor([&] { return firstLoad.held() == 1; }));
    EXPECT_TRUE(spinning(*page));
    EXPECT_TRUE(page->navRightBar->isSelected());
    page->loadRequest();  // a load is running: nothing
    firstLoad.open();
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    // Still one request, so the loadRequest() call made during the load was dropped and not
    // queued.
    EXPECT_EQ(server->requestsTo("/").size(), 1u);
    EXPECT_FALSE(spinning(*page));
    EXPECT_FALSE(page->navRightBar->isSelected());
    // Checks that something was added to the base user agent; the suffix itself is not compared.
    EXPECT_NE(server->lastRequest("/")->header("User-Agent"), ui::WebView::baseUserAgent());
    page->loadRequest();  // the refresh button reloads
    EXPECT_TRUE(spinning(*page));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    EXPECT_EQ(server->requestsTo("/").size(), 2u);
}

TEST_F(LotteryPageTest, AnOpenersAddressKeepsTheBarAndATimeOutShowsTheToast) {
    const auto page = push(std::string("http://web.qv.quorvex.test/help/index.html"));
    EXPECT_TRUE(page->barExit);
    // The real load ends first, so its own outcome cannot mix with the failure reported below.
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    fnd::Error timedOut;
    timedOut.code = -1001;
    // The error is handed straight to the delegate method, so no real time-out has to be waited
    // for. The page must take its progress bar back to zero width and show the toast.
    page->webViewDidFailLoadWithError(*page->webView(), timedOut);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 0);
    EXPECT_EQ(stackToastText(), CaiPiaoViewController::kTimeoutText);
}
