/*
 * Checks what downAppInnerOwnerAppWithAPPURL() does with an address: a store address with digits
 * after "/id" loads that item into a product sheet, and other addresses open a web page. The
 * fixture puts a plain screen in a navigation controller, and the tests watch that controller for
 * the overlay and for what it presents. Recorded loads, injected errors and opened addresses live
 * in shared objects, not in the fixture. A last test covers a controller that holds the sheet as a
 * child.
 */
#include "core/StoreProductPage.h"
#include "core/SystemAppStoreViewController.h"

#include "platform/services/Store.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class StoreProductPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Web pages opened here reach a closed loopback port instead of resolving names.
        setenv("QUORVEX_CONNECT_TO", "::127.0.0.1:9", 1);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        screen = ui::ViewController::create();
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    // Looks the overlay up by its tag in the navigation controller's view, so an overlay placed
    // directly on the window would not be found.
    bool overlayShown() const { return navigation->view()->viewWithTag(9998) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(StoreProductPage, StoreAddressesWithAnIdOpenTheSheetAndOthersAWebPage) {
    const std::string store = "https://apps.quorvex.test/cn/app/";
    const struct {
        std::string address;
        std::string item;  // empty: the web page opens
    } cases[] = {
        {store + "quorvex/id42?mt=8", "42"},
        {store + "id1234567", "1234567"},              // no "?": the digits up to the end
        {store + "quorvex/id77?x=/id99", "77"},        // the first "/id" counts
        {store + "quorvex?mt=8", ""},                  // no "/id": a web page
        {store + "quorvex/id?mt=8", ""},               // no digits
        {store + "quorvex/idabc", ""},
        {"https://www.qv.quorvex.test/app/id42?mt=8", ""},  // not the store
    };
    // Every address needs a new window and stack, or the screen presented for the previous one
    // would satisfy the wait below. The shared store is reset as well because its recorded loads
    // are compared as a whole list.
    for (const auto& c : cases) {
        SetUp();
        svc::Store::shared().resetForTesting();
        downAppInnerOwnerAppWithAPPURL(screen, c.address);
        EXPECT_TRUE(overlayShown()) << c.address;
        // The overlay is checked before this wait because it is up as soon as the call returns,
        // while the presentation comes later. The extra second afterwards lets the presentation
        // settle.
        ASSERT_TRUE(qvtest::runUntil([&] { return navigation->presentedViewController() != nullptr; }))
            << c.address;
        qvtest::advance(1);
        const auto presented = navigation->presentedViewController();
        if (c.item.empty()) {
            EXPECT_TRUE(svc::Store::shared().productPageLoads().empty()) << c.address;
            // The web page arrives wrapped in a navigation controller of its own, so the page is
            // that stack's top screen. It receives the full address, query included.
            const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented);
            ASSERT_TRUE(stack) << c.address;
            const auto page = std::dynamic_pointer_cast<WebViewController>(stack->topViewController());
            ASSERT_TRUE(page) << c.address;
            EXPECT_EQ(std::get<std::string>(page->data), c.address);
        } else {
            EXPECT_EQ(svc::Store::shared().productPageLoads(), std::vector<std::string>{c.item}) << c.address;
            const auto sheet = std::dynamic_pointer_cast<svc::StoreProductViewController>(presented);
            ASSERT_TRUE(sheet) << c.address;
            EXPECT_EQ(sheet->itemIdentifier(), c.item);
            EXPECT_FALSE(overlayShown()) << c.address;
            // The sheet's finish report dismisses it.
            sheet->finishForTesting();
            qvtest::advance(1);
            EXPECT_FALSE(navigation->presentedViewController()) << c.address;
        }
    }
}

TEST_F(StoreProductPage, AFailedLoadHidesTheOverlayAndShowsNothing) {
    // The error has to be in place before the call that starts the load. The attempt is still
    // recorded, so the load count is 1 although nothing is presented.
    svc::Store::shared().setProductPageErrorForTesting(fnd::Error{"SKErrorDomain", 0, "Cannot connect", {}});
    downAppInnerOwnerAppWithAPPURL(screen, "https://apps.quorvex.test/cn/app/x/id42");
    EXPECT_TRUE(overlayShown());
    qvtest::advance(0.5);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(svc::Store::shared().productPageLoads().size(), 1u);
    EXPECT_FALSE(overlayShown());
}

TEST_F(StoreProductPage, AnEmptyAddressOnlyShowsAToastAndOldSystemsLeaveTheApp) {
    downAppInnerOwnerAppWithAPPURL(screen, "");
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "下载的地址是空的");
    EXPECT_EQ(toast->duration(), 1);
    EXPECT_FALSE(overlayShown());

    // From here the device reports 5.1, so the same kind of store address goes to the application
    // to open, with no overlay in this one.
    ui::Device::currentDevice().setSystemVersion("5.1");
    downAppInnerOwnerAppWithAPPURL(screen, "https://apps.quorvex.test/cn/app/x/id42");
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
              std::vector<std::string>{"https://apps.quorvex.test/cn/app/x/id42"});
    EXPECT_FALSE(overlayShown());
}

TEST_F(StoreProductPage, EmbeddedSheetIsAChildThatLoadsTheEmptyItem) {
    auto embedding = ui::ViewController::create<SystemAppStoreViewController>();
    // Asking for the view comes first, since the child sheet and its place in the view tree are
    // checked right after.
    embedding->view();
    const auto sheet = embedding->storeProductViewController();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentViewController(), embedding);
    EXPECT_EQ(sheet->view()->superview(), embedding->view());
    EXPECT_EQ(sheet->itemIdentifier(), "");
    // The cast picks the delegate base of the embedding controller, so both sides compare as the
    // same pointer type.
    EXPECT_EQ(sheet->delegate().get(), static_cast<svc::StoreProductViewControllerDelegate*>(embedding.get()));
    sheet->finishForTesting();  // does nothing
    qvtest::advance(0.1);
}

}  // namespace
