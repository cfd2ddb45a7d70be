/*
 * Tests the main in-app browser: its bar and progress line, the kinds of data it can show, its
 * link policy, night styling, sharing, and how far a page may reach into the local machine. A page
 * is configured, pushed onto the shell's first stack and then loaded from a loopback server, or
 * its delegate methods are called directly to give it one decision or progress value. Many steps
 * happen after a delay, so the amounts passed to advance() are part of the expectations. The
 * number of controllers on the stack tells whether a page was added, replaced or removed.
 */
#include "web/WebViewController.h"

#include "app/AppDelegate.h"
#include "core/Common.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "match/QVDetailViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/ShareService.h"
#include "platform/services/Store.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/net/NameResolvingHere.h"
#include "tests/web/WebTestShell.h"
#include "ui/BaseViewController.h"
#include "web/WebPageNight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr const char* kNewsPage = "http://news.qv.quorvex.test/news/web/nba/2026-12-13/qv-1213-01.htm";
constexpr const char* kBrowserHelpPage = "http://web.qv.quorvex.test/help/index.html";
// The tid in the query is the topic number that the native forum page must end up with.
constexpr const char* kBrowserForumTopic = "http://bbs.qv.quorvex.test/topic.html?tid=5";

class WebViewControllerTest : public WebShellTest {
protected:
    // `prepare` sets the page up before it is pushed (and starts loading).
    std::shared_ptr<WebViewController> push(WebViewData data, bool noToolBar = false,
                                            const std::function<void(WebViewController&)>& prepare = {}) {
        auto page = ui::ViewController::create<WebViewController>();
        // The data, the tool bar choice and anything in prepare are set before the push, because
        // pushing builds the view and starts the load from them.
        page->data = std::move(data);
        page->noHaveToolBar = noToolBar;
        // An empty function tests as false, so callers that need no preparation can leave it out.
        if (prepare) prepare(*page);
        navigation()->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    void waitForLoad(const std::shared_ptr<WebViewController>& page) {
        // The request is checked too, since a page that has not started yet also reports that it
        // is not loading. The clock step afterwards lets the progress bar finish its fade.
        ASSERT_TRUE(waitFor([&] { return page->webView()->request() && !page->webView()->isLoading(); }));
        advance(1);
    }
    static fnd::UrlRequest requestFor(const std::string& text) { return fnd::UrlRequest(*fnd::Url::parse(text)); }
    // Calls the policy as the web view would, but without a load of its own. True lets the request
    // load in place. False declines it, and the policy may then have pushed a page or set a
    // delayed step going.
    bool decide(WebViewController& page, const std::string& text, ui::WebViewNavigationType type) {
        return page.webViewShouldStartLoadWithRequestNavigationType(*page.webView(), requestFor(text), type);
    }
};

constexpr auto kClick = ui::WebViewNavigationType::LinkClicked;
constexpr auto kOther = ui::WebViewNavigationType::Other;

}  // namespace

TEST_F(WebViewControllerTest, SetUpBuildsTheBarTheProgressBarAndLoadsTheAddress) {
    const auto page = push(std::string(kBrowserHelpPage));
    const auto& items = page->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        EXPECT_EQ(item->customView()->frame().size, (gfx::Size{25, 25}));
    }
    EXPECT_EQ(page->progressBGView()->backgroundColor(), gfx::Color::rgb255(97, 171, 220, 1));
    EXPECT_EQ(page->shareURL(), kBrowserHelpPage);
    EXPECT_EQ(page->titleUMeng, std::optional<std::string>("内页信号打开网页"));
    bool counted = false;
    // Other events may have been recorded as well, so the results are gathered with |= and one
    // event named web is enough.
    for (const auto& event : kit::Analytics::shared().events()) counted |= event.eventId == "web";
    EXPECT_TRUE(counted);
    EXPECT_TRUE(page->webView()->scalesPageToFit());
    waitForLoad(page);
    EXPECT_NE(page->webView()->pageContent().find("帮助中心"), std::string::npos);
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("WebKitCacheModelPreferenceKey"), 0);
    // The value itself is not checked, only that the finished load has left an entry under this
    // key.
    EXPECT_FALSE(fnd::UserDefaults::standard().objectForKey("WebKitDiskImageCacheEnabled").is_null());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "browser.png"));
}

TEST_F(WebViewControllerTest, BarButtonsAreWiderOnATablet) {
    // Set before the page is created, because the bar buttons get their size when the bar is
    // built.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    const auto page = push(std::string(kBrowserHelpPage));
    EXPECT_EQ(page->navigationItem().rightBarButtonItems().front()->customView()->frame().size, (gfx::Size{40, 25}));
    EXPECT_TRUE(page->webView()->allowsInlineMediaPlayback());
}

TEST_F(WebViewControllerTest, APageWithoutToolBarHasNoProgressBarAndAFullWebView) {
    // The address is passed as a URL here and as text in the test above. Both forms must give the
    // same share address.
    const auto page = push(fnd::Url(*fnd::Url::parse(kBrowserHelpPage)), true);
    EXPECT_EQ(page->progressBGView()->frame(), gfx::Rect{});
    EXPECT_EQ(page->toolBar()->frame(), gfx::Rect{});
    EXPECT_EQ(page->webView()->frame(), page->view()->bounds());
    EXPECT_EQ(page->shareURL(), kBrowserHelpPage);
    waitForLoad(page);
    // Checked again after the load, because progress reports arrive during it and must not give
    // the hidden bar a frame.
    EXPECT_EQ(page->progressBGView()->frame(), gfx::Rect{});
}

TEST_F(WebViewControllerTest, ForumPagesDoNotScaleAndDocumentsLoadAsData) {
    const auto forum = push(std::string(kBrowserForumTopic));
    EXPECT_FALSE(forum->webView()->scalesPageToFit());
    navigation()->popViewControllerAnimated(false);
    // Raw bytes have no address, so there is nothing to share. They are shown from memory, and
    // moving the clock is enough without a wait for the network.
    const auto document = push(fnd::Bytes{'P', 'K'});
    EXPECT_FALSE(document->webView()->scalesPageToFit());
    EXPECT_EQ(document->shareURL(), "");
    advance(1);
    EXPECT_EQ(document->webView()->pageContent(), "PK");
}

TEST_F(WebViewControllerTest, ATextThatIsNoAddressShowsATheToastAndLoadsNothing) {
    const auto page = push(std::string("不是 网址"));
    // Read soon after the push, while the banner is still on screen. The text contains a space and
    // cannot be used as an address.
    EXPECT_EQ(bannerTexts(), std::vector<std::string>{"URL错误"});
    EXPECT_FALSE(page->webView()->request());
}

TEST_F(WebViewControllerTest, ShareTitlesLoseTheirBoldAndSpanTags) {
    // Tags are removed with their attributes while the text between and around them stays. A
    // missing title becomes an empty text, and an opening tag that is never closed takes the rest
    // of the string with it.
    const struct {
        std::optional<std::string> title;
        std::string cleaned;
    } cases[] = {
        {std::nullopt, ""},
        {"<span class=\"red\" data-x=\"1\">飞鹰险胜</span>", "飞鹰险胜"},
        {"<strong>张远航</strong>38分", "张远航38分"},
        {"前<span>中</span>后", "前中后"},
        {"<span class=\"x\"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WebViewController::cleanShareTitle(c.title), c.cleaned);
}

TEST_F(WebViewControllerTest, LinkPolicyByNavigationType) {
    const auto page = push(std::string(kBrowserHelpPage));
    waitForLoad(page);
    // An ordinary page reached without a click loads in place.
    EXPECT_TRUE(decide(*page, "http://fans.quorvex.test/links.html", kOther));
    // The flag records that a request was allowed to load in place.
    EXPECT_TRUE(page->isRedirection);
    // The text-live web host loads in place even when the router knows its type.
    EXPECT_TRUE(decide(*page, "http://zhibo.qv.quorvex.test/quorvex/1213/live.htm", kOther));
    // An own page the router shows in a browser loads in place.
    EXPECT_TRUE(decide(*page, kBrowserHelpPage, kOther));
    // A foreign page that only names the own domain in its address is not an own page.
    EXPECT_TRUE(decide(*page, "http://fans.quorvex.test/x.htm?to=qv.quorvex.test/quorvex/1.htm", kOther));
    // The own domain is only the beginning of this host name, which really ends in fans.test. A
    // comparison by prefix or by substring would take it for an own page.
    EXPECT_TRUE(decide(*page, "http://qv.quorvex.test.fans.test/quorvex/1.htm", kOther));
    // The root screen and the browser page: none of the decisions so far has opened anything.
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);

    // A click opens a new page without tool bar; that page's own first load is an own native page, so
    // it goes again and the router opens the inside page.
    EXPECT_FALSE(decide(*page, kNewsPage, kClick));
    // Short enough to catch the clicked page before it hands over to the router. The longer step
    // further down lets that happen.
    advance(0.5);
    ASSERT_EQ(navigation()->viewControllers().size(), 3u);
    const auto clicked = std::dynamic_pointer_cast<WebViewController>(navigation()->topViewController());
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(clicked->noHaveToolBar);
    // Checked first because std::get throws when the variant holds another type. A clicked address
    // is passed on as a URL, not as text.
    ASSERT_TRUE(std::get_if<fnd::Url>(&clicked->data));
    EXPECT_EQ(std::get<fnd::Url>(clicked->data).absoluteString(), kNewsPage);
    advance(3);
    const auto inside = std::dynamic_pointer_cast<QVDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(inside);
    // The inside page gets the path without its leading part:
    // /news/web/nba/2026-12-13/qv-1213-01.htm becomes /nba/2026-12-13/qv-1213-01.htm.
    EXPECT_EQ(inside->filename, "/nba/2026-12-13/qv-1213-01.htm");
    // Still three, because the inside page has replaced the clicked page.
    EXPECT_EQ(navigation()->viewControllers().size(), 3u);
}

TEST_F(WebViewControllerTest, AnOwnNativePageReachedWithoutAClickGoesToTheRouter) {
    // Both system versions lead to the same final stack but get there with different timing, so
    // the version is set anew in each round before the page is created.
    for (const std::string version : {"8.4", "7.1"}) {
        ui::Device::currentDevice().setSystemVersion(version);
        // Observes the page without keeping it alive. The inner block ends the test's own
        // ownership, so the check at the end can show that nothing else still holds the page.
        std::weak_ptr<WebViewController> weak;
        {
            const auto page = push(std::string(kBrowserHelpPage));
            weak = page;
            EXPECT_FALSE(decide(*page, kBrowserForumTopic, kOther)) << version;
        }
        if (version == "7.1") {
            // Counted from the decision, the page is still there at 0.9 seconds and gone at 1.2.
            // At 1.7 the stack still holds the root alone, and by 2.7 the topic page has been
            // pushed. Leaving and opening are thus two separate delayed steps.
            advance(0.9);
            EXPECT_EQ(navigation()->topViewController(), weak.lock());
            advance(0.3);
            EXPECT_EQ(navigation()->viewControllers().size(), 1u);
            advance(0.5);
            EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        }
        advance(1);
        const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(navigation()->topViewController());
        ASSERT_TRUE(topic) << version;
        EXPECT_EQ(topic->tid(), 5);
        // Root and topic: the browser page is not left underneath, so going back from the topic
        // does not return to it.
        EXPECT_EQ(navigation()->viewControllers().size(), 2u);
        navigation()->popToRootViewControllerAnimated(false);
        // Delayed steps may hold the page until they have run, so the clock moves on before the
        // page is expected to be gone.
        advance(3);
        EXPECT_TRUE(weak.expired()) << version;
    }
}

TEST_F(WebViewControllerTest, AStoreLinkLoadedByScriptOpensTheProductPageAndThePageGoes) {
    ui::Device::currentDevice().setSystemVersion("8.4");
    const auto page = push(std::string(kBrowserHelpPage));
    // The product number is the run of digits after id in the path: id123?mt=8 gives 123.
    EXPECT_FALSE(decide(*page, "https://apps.quorvex.test/cn/app/quorvex/id123?mt=8", kOther));
    ASSERT_TRUE(waitFor([&] {
        advance(0.1);  // the presentation's animation ends by the clock
        return navigation()->viewControllers().size() == 1;
    }));
    EXPECT_EQ(svc::Store::shared().productPageLoads(), std::vector<std::string>{"123"});
    // The product page is presented on the drawer at the root, so it does not depend on the
    // browser page, which has already left the stack.
    const auto product = std::dynamic_pointer_cast<svc::StoreProductViewController>(app->menuController->presentedViewController());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->delegate().get(), nullptr);  // the live schedule's first screen does not take it
    product->dismissViewControllerAnimated(false);
    advance(1);
}

TEST_F(WebViewControllerTest, OnOlderSystemsTheLiveScheduleTabPresentsTheProductPage) {
    const auto page = push(std::string(kBrowserHelpPage));
    // Here an ampersand follows the number instead of a question mark. Reading stops at the first
    // character that is not a digit, which gives 456.
    EXPECT_FALSE(decide(*page, "https://apps.quorvex.test/cn/app/id456&mt=8", kOther));
    // The browser page has left after 0.6 seconds. The product page is awaited separately because
    // loading its data takes real time as well as clock time.
    advance(0.6);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    advance(0.5);
    ASSERT_TRUE(waitFor([&] { return app->menuController->presentedViewController() != nullptr; }));
    EXPECT_EQ(svc::Store::shared().productPageLoads(), std::vector<std::string>{"456"});
    app->menuController->presentedViewController()->dismissViewControllerAnimated(false);
    advance(1);
}

TEST_F(WebViewControllerTest, AStoreLinkWithoutAnIdIsAnOrdinaryLink) {
    const auto page = push(std::string(kBrowserHelpPage));
    // This path has no id part at all. The next one has a part that starts with id but goes on
    // with letters, so it holds no product number either, and both are treated as ordinary links.
    EXPECT_TRUE(decide(*page, "https://apps.quorvex.test/cn/app/quorvex", kOther));
    EXPECT_TRUE(decide(*page, "https://apps.quorvex.test/cn/app/quorvex/idea?x=1", kOther));
    EXPECT_TRUE(svc::Store::shared().productPageLoads().empty());
    EXPECT_TRUE(page->isRedirection);
}

TEST_F(WebViewControllerTest, TheProgressBarNeverShrinksWithinALoadAndStartsAgainAfterIt) {
    const auto page = push(std::string(kBrowserHelpPage));
    waitForLoad(page);
    // The progress methods receive the proxy as their sender, so the page's own proxy is passed
    // along with made-up values.
    auto& proxy = *page->progressProxy();
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 320);
    // A new load after a finished one starts the bar again from 0.
    page->webViewProgressUpdateProgress(proxy, 0.1);
    // The width changes in an animation, so the clock must move before the new frame can be
    // compared.
    advance(0.2);
    // The width is the progress times the page width: 0.1 * 320 = 32. The bar stood at 320 before,
    // and it may shrink here only because the earlier load had finished.
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 32);
    page->webViewProgressUpdateProgress(proxy, 1);
    advance(0.5);
    // Reaching 1 fades the bar out. The next value must bring the alpha back to 1 as well as set
    // the width.
    EXPECT_DOUBLE_EQ(page->progressBGView()->alpha(), 0);
    page->webViewProgressUpdateProgress(proxy, 0.5);
    advance(0.2);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 160);
    EXPECT_DOUBLE_EQ(page->progressBGView()->alpha(), 1);
    // A quarter would be 0.25 * 320 = 80, less than the 160 already shown. Within one load the
    // lower value is ignored and the bar stays where it is.
    page->webViewProgressUpdateProgress(proxy, 0.25);
    advance(0.2);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 160);
}

TEST_F(WebViewControllerTest, NightPagesGetTheFiveScriptsInOrderAndDayPagesNone) {
    const auto day = push(std::string(kBrowserHelpPage));
    waitForLoad(day);
    // A day page may still have scripts injected, so the test looks for the night background
    // colour instead of expecting an empty list.
    for (const auto& script : day->webView()->injectedScripts()) EXPECT_EQ(script.find("#18202E"), std::string::npos);
    EXPECT_FALSE(drawsNightPage(*day->webView()));
    navigation()->popViewControllerAnimated(false);

    // The theme must be set before the push, because the styling scripts are chosen for the load
    // that the push starts.
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    // Titled before it loads: a quick page would finish loading during the push.
    const auto night =
        push(std::string(kBrowserHelpPage), false, [](WebViewController& page) { page.shareTitle = "文字直播"; });
    waitForLoad(night);
    std::vector<std::string> styling;
    for (const auto& script : night->webView()->injectedScripts()) {
        // The query for the user agent also goes through script injection. It is left out here
        // because it does no styling.
        if (script != "navigator.userAgent") styling.push_back(script);
    }
    auto expected = webnight::browserScripts();
    // The common list does not contain this script, so it is added for the page titled above.
    // Comparing whole vectors checks the order as well as the contents.
    expected.push_back("$(function(){$(\".sport_tips\").hide();});");
    EXPECT_EQ(styling, expected);
    // The script list shows what was injected; the rendered pixels show that it took effect on the
    // page.
    EXPECT_TRUE(drawsNightPage(*night->webView()));
    EXPECT_EQ(expected.front(), "document.getElementsByTagName('body')[0].style.webkitTextFillColor= '#999999'");
    EXPECT_EQ(expected.back(), "$(function(){$(\".sport_tips\").hide();});");
}

TEST_F(WebViewControllerTest, ForwardAndBackFollowTheHistory) {
    const auto page = push(std::string(kBrowserHelpPage));
    waitForLoad(page);
    const auto& items = page->navigationItem().rightBarButtonItems();
    // Item 2 goes forward and item 3 goes back, and both start disabled since a first load has no
    // history.
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());
    // The navigation comes from a script, so the policy lets it load in place and the history
    // grows. A click would open a new page and leave this history unchanged.
    page->webView()->navigateFromScript("http://fans.quorvex.test/links.html");
    waitForLoad(page);
    EXPECT_TRUE(items[3]->isEnabled());
    page->clickGoBackAction();
    waitForLoad(page);
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());
}

TEST_F(WebViewControllerTest, AFailureOtherThanACancelHidesTheLoadingOverlay) {
    const auto page = push(std::string(kBrowserHelpPage));
    waitForLoad(page);
    // The overlay is put up by hand, because the finished load leaves none to test with.
    Common::showWaitingOnViewControl(page);
    fnd::Error cancelled;
    // -999 is the code for a cancelled load, which must leave the overlay alone. The timeout
    // below, with -1001, is a real failure and must take it down.
    cancelled.code = -999;
    page->webViewDidFailLoadWithError(*page->webView(), cancelled);
    EXPECT_TRUE(Common::isWaitingAnimating(page));
    fnd::Error timedOut;
    timedOut.code = -1001;
    page->webViewDidFailLoadWithError(*page->webView(), timedOut);
    advance(1);  // the overlay fades out
    EXPECT_FALSE(Common::isWaitingAnimating(page));
}

TEST_F(WebViewControllerTest, SharingWritesMissingPiecesAsEmptyTexts) {
    auto page = ui::ViewController::create<WebViewController>();
    page->data = std::string(kBrowserHelpPage);
    // The title is set before the push and still contains markup, so the shared object shows
    // whether it was cleaned on the way.
    page->shareTitle = "<strong>帮助</strong>中心";
    navigation()->pushViewController(page, false);
    advance(0.5);
    page->barBtnEvent();
    ASSERT_TRUE(kit::ShareService::shared().isPlatformMenuShown());
    // Takes the place of the user's choice in the platform menu. The share call is recorded only
    // once a platform has been picked.
    ASSERT_TRUE(kit::ShareService::shared().selectPlatformForTesting(kit::kSharePlatformWeChatSession));
    ASSERT_EQ(kit::ShareService::shared().shareCalls().size(), 1u);
    const auto& object = std::get<kit::ShareWebPageObject>(kit::ShareService::shared().shareCalls().front().message.object);
    EXPECT_EQ(object.title, "帮助中心");
    // Nothing stands between the two spaces and the dash, because that piece of the text is
    // missing here. The cleaned title follows the dash, then a blank line and the address.
    EXPECT_EQ(object.descr, std::string("来自  -帮助中心\n\n") + kBrowserHelpPage);
    EXPECT_EQ(object.webpageUrl, kBrowserHelpPage);
    // Objective-C formatting prints a nil object as (null), and such a text must not reach the
    // person who receives the share.
    EXPECT_EQ(object.descr.find("(null)"), std::string::npos);
    advance(5);
}

// A link clicked on a page of the web opens a page that reaches no more than the link would have
// in place: no address of this machine or a private network. A page of this machine (where the
// app's own servers live) opens its links as before.
TEST_F(WebViewControllerTest, ALinkClickedOnAPageOfTheWebOpensAsOutsideContent) {
    // The first address has an outside host name, although it is served from this machine. The
    // second names the loopback server itself, so its links must not be marked as outside content.
    for (const std::string& shown : {std::string(kBrowserHelpPage), server->url("/help/index.html")}) {
        SCOPED_TRACE(shown);
        const bool ofTheWeb = shown == kBrowserHelpPage;
        const auto page = push(*fnd::Url::parse(shown));
        waitForLoad(page);
        // The policy declines the click in place and opens a new page for it.
        EXPECT_FALSE(page->webView()->clickLink("http://fans.quorvex.test/links.html"));
        advance(0.5);
        const auto clicked = std::dynamic_pointer_cast<WebViewController>(navigation()->topViewController());
        ASSERT_TRUE(clicked);
        // Without this check a click that opened nothing would leave the first page on top, and
        // the flags below would be read from the wrong page.
        ASSERT_NE(clicked, page);
        // The mark is needed on the controller and on its web view, since the web view is what
        // performs the load.
        EXPECT_EQ(clicked->showsOutsideContent, ofTheWeb);
        EXPECT_EQ(clicked->webView()->showsOutsideContent(), ofTheWeb);
        waitForLoad(clicked);
        navigation()->popToRootViewControllerAnimated(false);
        advance(1);
    }
}

// A first load (a push, a banner, a link the router opens) of a host the app does not name is
// judged on the address it dials; a host of the app's table or one a connect-to entry places
// keeps its reach.
TEST_F(WebViewControllerTest, AFirstLoadOfAHostTheAppDoesNotNameReachesNothingHere) {
    // This server counts the requests that really arrive, which is how the test tells a load that
    // got through from one that was stopped.
    qvtest::LoopbackServer target;
    target.route("GET", "/page.html", [](const auto&) { return qvtest::Reply::text("<p>本机</p>"); });
    const std::string port = std::to_string(target.port());
    // (The shell's own entry goes; its tear-down clears this one.)
    setenv("QUORVEX_CONNECT_TO", ("placed.outside.example:" + port + ":127.0.0.1:" + port).c_str(), 1);
    // Both names resolve to this machine; only the second one is the app's own.
    const qvtest::NameResolvingHere stranger("first.here.example", target.port());
    // This name resolves to the same machine and port as the stranger does. The different result
    // can therefore come only from the name being one the app knows.
    const qvtest::NameResolvingHere own("web.qv.quorvex.test", target.port());
    // In order: an unknown name that resolves here, one of the app's own names, a name placed by
    // the connect-to entry, and the server's plain loopback address. Only the first must be kept
    // out.
    const struct {
        std::string address;
        bool reaches;
    } cases[] = {
        {stranger.url("/page.html"), false},
        {own.url("/page.html"), true},
        {"http://placed.outside.example:" + port + "/page.html", true},
        {target.url("/page.html"), true},
    };
    // The page accepts an address as text or as a URL, and the rule has to hold for both, so every
    // case runs twice.
    for (const bool asText : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.address);
            // The count keeps growing through all eight rounds, so each one compares with its own
            // starting value.
            const std::size_t before = target.requestCount();
            const auto page = asText ? push(c.address) : push(*fnd::Url::parse(c.address));
            // A refused load also ends the wait, so this line passes in either case and the
            // request count decides.
            waitForLoad(page);
            EXPECT_EQ(target.requestCount(), before + (c.reaches ? 1 : 0));
            navigation()->popToRootViewControllerAnimated(false);
            advance(1);
        }
    }
}
