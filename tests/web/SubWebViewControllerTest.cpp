/*
 * Checks the in-app web page that either opens clicked links in new pages or loads everything in
 * place. The fixture pushes a page onto the shell's first stack and then either lets it really
 * load from the loopback server or asks its link policy directly for a decision. Real waiting
 * covers the transfer, and the hand-driven clock covers animations and delayed steps, so most
 * tests use both. The refresh button's spin and the thin progress line serve as the visible signs
 * of a load.
 */
#include "web/SubWebViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/net/NameResolvingHere.h"
#include "tests/web/WebTestShell.h"
#include "web/WebPageNight.h"

namespace {

constexpr const char* kHelpPage = "http://web.qv.quorvex.test/help/index.html";
constexpr const char* kSubForumTopic = "http://bbs.qv.quorvex.test/topic.html?tid=5";

class SubWebViewControllerTest : public WebShellTest {
protected:
    // The mode is changed before the address is set and the page is pushed, so the first load
    // already runs under it. Pages start in push mode, which is why there is a call for switching
    // it off but none for switching it on.
    std::shared_ptr<SubWebViewController> push(bool pushMode = true) {
        auto page = ui::ViewController::create<SubWebViewController>();
        if (!pushMode) page->setWEbViewLinkTagIsNotPush();
        page->setWebViewUrl(*fnd::Url::parse(kHelpPage));
        navigation()->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    // An ASSERT in a helper returns from the helper alone, so after a timeout the calling test
    // still goes on. The two seconds of clock time afterwards let the progress line fade and the
    // spin end.
    void waitForLoad(const std::shared_ptr<SubWebViewController>& page) {
        ASSERT_TRUE(waitFor([&] { return !page->subWebView()->isLoading(); }));
        advance(2);
    }
    // Asks the policy without starting a load. True means the page would load the request in
    // place; false means it declined and may have opened something else instead.
    static bool decide(SubWebViewController& page, const std::string& text, ui::WebViewNavigationType type) {
        return page.webViewShouldStartLoadWithRequestNavigationType(*page.subWebView(),
                                                                   fnd::UrlRequest(*fnd::Url::parse(text)), type);
    }
    // The spin is an animation stored on the button's layer under a fixed key, so its presence
    // there is the test for spinning.
    static bool spinning(const SubWebViewController& page) {
        return page.refreshButton()->layer()->animationForKey(SubWebViewController::kRotationAnimationKey) != nullptr;
    }
};

}  // namespace

TEST_F(SubWebViewControllerTest, TheEntryBuildsTheBarSpinsAndUsesTheForumLayout) {
    const auto page = ui::ViewController::create<SubWebViewController>();
    page->setWebViewUrl(*fnd::Url::parse(kHelpPage));
    // The button spins as soon as the address is set, before the page is on a stack.
    EXPECT_TRUE(spinning(*page));
    navigation()->pushViewController(page, false);
    const auto& items = page->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1]->customView(), page->refreshButton());
    EXPECT_EQ(page->urlShow()->text(), kHelpPage);
    // The label carries the address but has an empty frame, so it takes up no room on the page.
    EXPECT_EQ(page->urlShow()->frame(), gfx::Rect{});
    EXPECT_DOUBLE_EQ(page->progressBackgroundView()->frame().size.height, 2);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    // Setting the flag to false has no effect on what the getter answers: the page keeps the forum
    // layout.
    page->setIsComeformLuntang(false);
    EXPECT_TRUE(page->isComeformLuntang());
    waitForLoad(page);
    EXPECT_FALSE(spinning(*page));
    // A finished line keeps its full width and is hidden by its alpha, so both values are needed
    // to tell a finished load from one that has not begun.
    EXPECT_DOUBLE_EQ(page->progressBackgroundView()->frame().size.width, 320);
    EXPECT_DOUBLE_EQ(page->progressBackgroundView()->alpha(), 0);
}

TEST_F(SubWebViewControllerTest, RefreshSpinsResetsTheLineAndIgnoresPressesWhileSelected) {
    const auto page = push();
    waitForLoad(page);
    // Taken before the presses, so that one more request at the end proves two presses caused a
    // single reload.
    const auto loadsBefore = server->requestCount();
    page->selectRightAction();
    EXPECT_TRUE(page->refreshButton()->isSelected());
    EXPECT_TRUE(spinning(*page));
    // The line starts again from 0 with the reload's first progress.
    EXPECT_LT(page->progressBackgroundView()->frame().size.width, 320);
    page->selectRightAction();  // still selected: nothing
    waitForLoad(page);
    EXPECT_EQ(server->requestCount(), loadsBefore + 1);
    EXPECT_FALSE(page->refreshButton()->isSelected());
}

TEST_F(SubWebViewControllerTest, WithoutPushModeEveryRequestLoadsInPlace) {
    const auto page = push(false);
    EXPECT_TRUE(decide(*page, kSubForumTopic, ui::WebViewNavigationType::Other));
    EXPECT_TRUE(decide(*page, "https://apps.quorvex.test/cn/app/id12", ui::WebViewNavigationType::Other));
    EXPECT_TRUE(decide(*page, kSubForumTopic, ui::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(page->isRedirection);
    // The root screen and this page: none of the three decisions pushed anything, not even the one
    // for a click.
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_F(SubWebViewControllerTest, InPushModeAClickOpensANewPageThatDoesTheSame) {
    const auto page = push();
    EXPECT_FALSE(decide(*page, "http://fans.quorvex.test/links.html", ui::WebViewNavigationType::LinkClicked));
    advance(1);
    const auto second = std::dynamic_pointer_cast<SubWebViewController>(navigation()->topViewController());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isPushMode());
    EXPECT_FALSE(decide(*second, kHelpPage, ui::WebViewNavigationType::LinkClicked));
    advance(1);
    // Root, first page, second page and the one opened from the second. Push mode is therefore
    // passed on to pages opened by a click.
    EXPECT_EQ(navigation()->viewControllers().size(), 4u);
}

// A link clicked in a page of the web is kept from this machine in the page it opens, as it
// would have been in place: a name that resolves here reaches nothing.
TEST_F(SubWebViewControllerTest, AClickedLinkOfAPageOfTheWebKeepsItsReachInTheNewPage) {
    // A second server that counts its own requests. The shell's entry sends every host and port to
    // the sample server, so it is narrowed to port 80 below; otherwise zero requests here would
    // prove nothing.
    qvtest::LoopbackServer target;
    target.route("GET", "/page.html", [](const auto&) { return qvtest::Reply::text("<p>本机</p>"); });
    // The site's pages (port 80) stay placed on the test server; the target's port is not.
    setenv("QUORVEX_CONNECT_TO", (":80:127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
    const qvtest::NameResolvingHere here("sub.here.example", target.port());
    const auto page = push();
    waitForLoad(page);
    // The policy declines the click in place and opens a new page for it.
    EXPECT_FALSE(page->subWebView()->clickLink(here.url("/page.html")));
    advance(1);
    const auto second = std::dynamic_pointer_cast<SubWebViewController>(navigation()->topViewController());
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->subWebView()->request());
    // The restriction travels with the new page's request, so it has to be set before that page
    // starts loading.
    EXPECT_FALSE(second->subWebView()->request()->allowsLocalNetwork);
    // This waits for loading to end, whatever the outcome, so a load that is refused gets past it
    // too.
    waitForLoad(second);
    EXPECT_EQ(target.requestCount(), 0u);
}

TEST_F(SubWebViewControllerTest, InPushModeOwnNativePagesGoToTheRouter) {
    ui::Device::currentDevice().setSystemVersion("8.4");
    const auto page = push();
    EXPECT_FALSE(decide(*page, kSubForumTopic, ui::WebViewNavigationType::Other));
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(navigation()->topViewController()));
    // Still two controllers: the native topic page has taken the place of the web page instead of
    // being stacked on it.
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_F(SubWebViewControllerTest, NightScriptsAndTheShareOfTheCurrentPage) {
    // The theme is chosen before the page is pushed, so the load already finds it when the scripts
    // are injected.
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    const auto page = push();
    waitForLoad(page);
    EXPECT_EQ(page->subWebView()->injectedScripts(), webnight::jqueryScripts());
    page->shareEvent();
    ASSERT_TRUE(kit::ShareService::shared().selectPlatformForTesting(kit::kSharePlatformQQ));
    const auto& object = std::get<kit::ShareWebPageObject>(kit::ShareService::shared().shareCalls().front().message.object);
    EXPECT_EQ(object.title, "");  // no title: the empty text, still the current address
    EXPECT_EQ(object.webpageUrl, kHelpPage);
    // The address stands before the dash and again after the blank line. With an empty title
    // nothing comes between the dash and the line breaks.
    EXPECT_EQ(object.descr, std::string("来自  ") + kHelpPage + "-\n\n" + kHelpPage);
    advance(5);
}
