/*
 * Opens plain web addresses through the router in a small window built here, with no test server.
 * Each case gives the router an address, directly or through a banner, advances the manual clock
 * so the push can finish, and then looks at the top of the navigation stack. The web page is
 * judged by the address it was given and the request it made, not by loaded content.
 */
#include "web/Router.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "app/KRTBannerContent.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/BaseViewController.h"
#include "web/WebViewController.h"

namespace {

class RouterTest : public ManualClockTest {
protected:
    void SetUp() override {
        // Pages opened here reach a closed loopback port instead of resolving names.
        setenv("QUORVEX_CONNECT_TO", "::127.0.0.1:9", 1);
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    // Null when the top screen is not the web page, for example when nothing was pushed; callers
    // assert it first.
    std::shared_ptr<WebViewController> topPage() const {
        return std::dynamic_pointer_cast<WebViewController>(navigation->topViewController());
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    // Must stay declared before the navigation controller, which takes it as its root: members are
    // initialised in the order of their declaration.
    std::shared_ptr<BaseViewController> screen = ui::ViewController::create<BaseViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(screen);
};

}  // namespace

TEST_F(RouterTest, AnAddressOpensTheWebPageWhichLoadsIt) {
    const std::string address = "https://bbs.quorvex.test/list.html?fid=12";
    Router::displayWebViewOrNativeFromViewController(screen, address);
    advance(1);
    const auto page = topPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(page->data, address);
    EXPECT_TRUE(page->title().empty());
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    // Asserted because the next line reads through the optional request.
    ASSERT_TRUE(page->webView()->request());
    EXPECT_EQ(page->webView()->request()->url.absoluteString(), address);
}

TEST_F(RouterTest, BadTextsAndScreensOutsideAStackOpenNothing) {
    for (const std::string text : {"", "not a url", "://x"}) {
        Router::displayWebViewOrNativeFromViewController(screen, text);
    }
    // The address is good in both calls; what is lacking is first a screen, then a navigation
    // stack around it.
    Router::displayWebViewOrNativeFromViewController(nullptr, "https://www.quorvex.test/");
    Router::displayWebViewOrNativeFromViewController(ui::ViewController::create(), "https://www.quorvex.test/");
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// With only the address filled in, the banner has nothing else to open and ends at the same web
// page as a direct call.
TEST_F(RouterTest, ABannerWithoutShopFieldsOpensItsAddressThroughTheRouter) {
    KRTBannerContent banner;
    banner.url = "https://www.quorvex.test/news/1.html";
    screen->openBanner(banner);
    advance(1);
    const auto page = topPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->data, banner.url);
}
