/*
 * Tests two web views against a test server: one that reloads on a pull and reports its load
 * states, and one that grows to the height of its HTML. The fixture puts the refreshing view in a
 * window and sends its state block and its delegate calls to one event list, so a test can compare
 * their order. Loads finish later than the calls that start them, so tests run waitFor or advance
 * before checking an outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/web/WebTestShell.h"
#include "web/PullRefreshWebview.h"
#include "web/QVCommonWebView.h"

namespace {

constexpr const char* kViewsHelpPage = "http://web.qv.quorvex.test/help/index.html";

// Shares its log with the state block set in makePull; the "block" and "delegate" prefixes tell
// the two sources apart.
class Receiver : public PullWebviewDelegate {
public:
    std::vector<std::string> events;
    bool allowClicks = true;
    void pullWebviewState(long state, PullRefreshWebview&) override { events.push_back("delegate " + std::to_string(state)); }
    // Logs the path without the host, so links.html on any host shows up as "ask /links.html".
    bool shouldStartLoadWithRequest(const fnd::UrlRequest& request, ui::WebViewNavigationType) override {
        events.push_back("ask " + request.url.path());
        return allowClicks;
    }
};

class WebViewsTest : public WebShellTest {
protected:
    // The delegate and the block are set before the address is loaded; otherwise the first state
    // of the load could be missed. Without an address nothing is loaded here.
    std::shared_ptr<PullRefreshWebview> makePull(const std::optional<std::string>& address = std::nullopt) {
        auto view = PullRefreshWebview::create({0, 0, 320, 400});
        view->setPullDelegate(receiver);
        view->setWebViewLoadState([this](long state) { receiver->events.push_back("block " + std::to_string(state)); });
        window->addSubview(view);
        if (address) view->loadPullwebWithURL(*address);
        return view;
    }
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

}  // namespace

TEST_F(WebViewsTest, WithoutAnAddressTheRefreshingViewReportsFailureAndLoadsNothing) {
    const auto view = makePull();
    view->loadPage();
    // There is no wait before this check: with no address, loadPage reports state 2 before it
    // returns, to the block first and then to the delegate.
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"block 2", "delegate 2"}));
    EXPECT_FALSE(view->request());
    EXPECT_FALSE(view->webLoaded());
    // The header sits one view height above the content: a 400 high view puts it at y = -400, out
    // of sight until pulled.
    EXPECT_EQ(view->refreshHeaderView()->frame(), (gfx::Rect{0, -400, 320, 400}));
    // An address given to create starts the load by itself, without loadPage.
    const auto loading = PullRefreshWebview::create({0, 0, 320, 400}, kViewsHelpPage);
    EXPECT_TRUE(loading->webLoaded());
    EXPECT_TRUE(loading->request());
    loading->stopLoading();
}

TEST_F(WebViewsTest, TheRefreshingViewLoadsPastTheCacheAndReportsEachState) {
    // The theme is set before the view exists, so the page is loaded under it and drawsNightPage
    // can check the result.
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    const auto view = makePull(kViewsHelpPage);
    EXPECT_TRUE(view->webLoaded());
    ASSERT_TRUE(view->request());
    EXPECT_EQ(view->request()->cachePolicy, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_DOUBLE_EQ(view->request()->timeoutInterval, PullRefreshWebview::kLoadTimeout);
    EXPECT_TRUE(view->reloading());
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_FALSE(view->reloading());
    // State 0 marks the start and 1 the finish, so one good load leaves four events.
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"block 0", "delegate 0", "block 1", "delegate 1"}));
    EXPECT_TRUE(view->refreshTime());
    EXPECT_TRUE(drawsNightPage(*view));
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("WebKitCacheModelPreferenceKey"), 0);
    EXPECT_EQ(view->getRequestURL(), std::optional<std::string>(kViewsHelpPage));
}

TEST_F(WebViewsTest, APullReloadsThePageShownAndReloadDataTheStoredAddress) {
    const auto view = makePull(kViewsHelpPage);
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    // Following the link changes the page shown but not the stored address; the Host headers below
    // tell which of the two was fetched.
    view->clickLink("http://fans.quorvex.test/links.html");
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    // Calls the header's callback directly in place of a drag.
    view->egoRefreshTableHeaderDidTriggerRefresh(*view->refreshHeaderView());
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_EQ(server->lastRequest()->header("Host"), "fans.quorvex.test");
    view->reloadData();
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_EQ(server->lastRequest()->header("Host"), "web.qv.quorvex.test");
}

TEST_F(WebViewsTest, OnlyLinkClicksAreAskedAndARefusedClickLoadsNothing) {
    const auto view = makePull(kViewsHelpPage);
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    // Drops the events of the first load, so that the front of the list is the question about the
    // click.
    receiver->events.clear();
    receiver->allowClicks = false;
    EXPECT_FALSE(view->clickLink("http://fans.quorvex.test/links.html"));
    // The same address is sent as a form while clicks are still refused. It loads without a
    // question, which is why the count below stays at 1.
    EXPECT_TRUE(view->submitForm("http://fans.quorvex.test/links.html", "GET", {}));
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_EQ(receiver->events.front(), "ask /links.html");
    EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "ask /links.html"), 1);
}

TEST_F(WebViewsTest, AFailedLoadReportsStateTwoAndStampsTheTime) {
    const auto view = makePull("https://web.qv.quorvex.test/none.html");
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_EQ(receiver->events.back(), "delegate 2");
    // A refresh time is set after a failure as well as after a success.
    EXPECT_TRUE(view->refreshTime());
    EXPECT_TRUE(view->injectedScripts().empty());
}

TEST_F(WebViewsTest, TheSelfSizingViewFollowsItsContentAndRunsTheBlockEachTime) {
    const auto view = QVCommonWebView::create({0, 0, 320, 1});
    window->addSubview(view);
    int calls = 0;
    view->loadFinshed = [&calls] { ++calls; };
    EXPECT_FALSE(view->scrollView()->scrollsToTop());
    view->loadHTMLString("<p>第一段</p><p>第二段</p><p>第三段</p><p>第四段</p>", std::nullopt);
    advance(1);
    EXPECT_EQ(calls, 2);  // the height change, then the finished load
    EXPECT_GT(view->frame().size.height, 1);
    EXPECT_DOUBLE_EQ(view->frame().size.height, view->scrollView()->contentSize().height);
    EXPECT_TRUE(view->injectedScripts().empty());  // day theme
    const double first = view->frame().size.height;
    std::string longer;
    for (int i = 0; i < 40; ++i) longer += "<p>更长的一页</p>";
    view->loadHTMLString(longer, std::nullopt);
    advance(1);
    // The second page adds two more calls, again one for the height and one for the finish.
    EXPECT_EQ(calls, 4);
    EXPECT_GT(view->frame().size.height, first);
}

TEST_F(WebViewsTest, TheSelfSizingViewLeavesItsSuperviewOnFailure) {
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    const auto view = QVCommonWebView::create({0, 0, 320, 1});
    window->addSubview(view);
    int calls = 0;
    view->loadFinshed = [&calls] { ++calls; };
    view->loadRequest(fnd::UrlRequest(*fnd::Url::parse("https://web.qv.quorvex.test/none.html")));
    // The block also runs on failure, once and with no height change before it, so it can serve as
    // the signal to wait for.
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(calls, 1);
}
