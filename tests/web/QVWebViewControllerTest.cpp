/*
 * Checks how the web page controller loads an address, turns its spinner and decides which
 * requests its web view may make. Each case pushes a page onto the shell's navigation stack
 * through push(), then reads the page's state or calls its web view callbacks directly. Cases that
 * must see a load in progress hold the server's reply behind a gate: they add the route, push,
 * check, open the gate and wait for isLoadFinish(). The request callback returns true to let the
 * web view go on, and false when the router opens a native screen instead.
 */
#include "web/QVWebViewController.h"

#include <gtest/gtest.h>

#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"
#include "tests/web/WebTestShell.h"

#include <filesystem>

namespace {

constexpr const char* kForumTopic = "http://bbs.qv.quorvex.test/topic.html?tid=5";
const std::filesystem::path kHelpPageFile = std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools" /
                                            "sample-site" / "content" / "web.qv.quorvex.test" / "help" / "index.html";

class QVWebViewControllerTest : public WebShellTest {
protected:
    // Sets the address and the trade flag before the push, so the page has both when the stack
    // shows it. With nullopt, setWebURL() is not called at all. The half second lets the push and
    // the start of a load happen before the case looks.
    std::shared_ptr<QVWebViewController> push(const std::optional<std::string>& address, bool openAli = false) {
        auto page = ui::ViewController::create<QVWebViewController>();
        if (address) page->setWebURL(fnd::Url::parse(*address));
        page->setIsOpenAli(openAli);
        navigation()->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    // Answers the help page once `gate` opens: a quick answer would end the load during the
    // push's half second, before the case has seen it loading.
    void holdHelpPage(qvtest::ReplyGate& gate) {
        // The handler keeps a reference to the gate, so the gate must outlive the requests; the
        // cases declare it as a local before they push.
        server->route("GET", "/help/index.html", [&gate](const auto&) {
            auto reply = qvtest::Reply::text(qvtest::readTextFile(kHelpPageFile));
            reply.contentType = "text/html; charset=utf-8";
            return gate.pass(reply);
        });
    }
};

}  // namespace

TEST_F(QVWebViewControllerTest, LoadsItsAddressSpinsAndStylesNightPages) {
    qvtest::ReplyGate helpPage;
    holdHelpPage(helpPage);
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    const auto page = push("http://web.qv.quorvex.test/help/index.html");
    EXPECT_EQ(page->navigationItem().rightBarButtonItems().size(), 1u);
    EXPECT_TRUE(page->activityController()->isAnimating());
    EXPECT_FALSE(page->isLoadFinish());
    helpPage.open();
    ASSERT_TRUE(waitFor([&] { return page->isLoadFinish(); }));
    EXPECT_FALSE(page->activityController()->isAnimating());
    EXPECT_TRUE(drawsNightPage(*page->webView()));
    EXPECT_TRUE(page->webView()->scalesPageToFit());
}

TEST_F(QVWebViewControllerTest, ATradeContainerAndANilAddressLoadNothing) {
    const auto container = push("http://web.qv.quorvex.test/help/index.html", true);
    // The address is set, but the flag holds the load back, so the web view has no request. A
    // nullopt address afterwards adds none either.
    EXPECT_FALSE(container->webView()->request());
    container->loadWebViewWithURL(std::nullopt);
    EXPECT_FALSE(container->webView()->request());
    EXPECT_FALSE(container->isLoadFinish());
    // Nothing was loaded, yet clearing marks the load as finished.
    container->clearWebView();
    EXPECT_TRUE(container->isLoadFinish());
}

TEST_F(QVWebViewControllerTest, OnlyOwnNativePagesReachedWithoutAClickGoToTheRouter) {
    const auto page = push(std::nullopt);
    const auto request = fnd::UrlRequest(*fnd::Url::parse(kForumTopic));
    EXPECT_TRUE(page->webViewShouldStartLoadWithRequestNavigationType(*page->webView(), request,
                                                                     ui::WebViewNavigationType::LinkClicked));
    // The forum address stands only in the query and the host is a foreign one, so the request is
    // allowed even though its type is Other.
    EXPECT_TRUE(page->webViewShouldStartLoadWithRequestNavigationType(
        *page->webView(), fnd::UrlRequest(*fnd::Url::parse("http://fans.quorvex.test/t?u=qv.quorvex.test/topic.html")),
        ui::WebViewNavigationType::Other));
    // First screen plus page: the two allowed requests pushed nothing.
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
    // The same forum request as the first one; only the navigation type differs, and that alone
    // turns it over to the router.
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequestNavigationType(*page->webView(), request,
                                                                      ui::WebViewNavigationType::Other));
    advance(1);
    // The router opens from the selected tab's first screen; this page stays.
    ASSERT_EQ(navigation()->viewControllers().size(), 3u);
    EXPECT_EQ(navigation()->viewControllers()[1], page);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(navigation()->topViewController()));
}

TEST_F(QVWebViewControllerTest, AFailingSubRequestDuringALoadLeavesTheSpinnerTurning) {
    qvtest::ReplyGate helpPage;
    holdHelpPage(helpPage);
    const auto page = push("http://web.qv.quorvex.test/help/index.html");
    ASSERT_TRUE(page->webView()->isLoading());
    fnd::Error error;
    error.code = -1001;
    // Called by hand while the gate still holds the main page, so the view is loading and the
    // spinner must go on.
    page->webViewDidFailLoadWithError(*page->webView(), error);
    EXPECT_TRUE(page->activityController()->isAnimating());
    helpPage.open();
    ASSERT_TRUE(waitFor([&] { return page->isLoadFinish(); }));
    // With the real load over, the same error after a start callback finds no load running and
    // stops the spinner.
    page->webViewDidStartLoad(*page->webView());
    page->webViewDidFailLoadWithError(*page->webView(), error);
    EXPECT_FALSE(page->activityController()->isAnimating());
}
