// The photo browser entry over the root navigation stack against a loopback picture host: the
// browser's settings, its first page, the save button and the share of the current picture, and
// the closing into the source view.

#include "PictureChannel/KRTPhotoBrowser.h"
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/PictureChannel/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

using picturetest::PictureServerTest;

// The browser entry is given no controller to present on, so the fixture makes a root stack
// reachable through the application's delegate. The base class brings the picture server.
class PhotoBrowserEntryTest : public PictureServerTest {
protected:
    // The base comes first, since the pictures below are served through it. The source view is put
    // into the top controller's view so that the browser has a place on the window to open from
    // and close into.
    void SetUp() override {
        PictureServerTest::SetUp();
        ui::Application::sharedApplication().setDelegate(app);
        app->window = ui::Window::create({0, 0, 375, 667});
        app->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
        app->window->setRootViewController(app->rootNAVC);
        app->window->makeKeyAndVisible();
        source->setFrame({20, 200, 80, 60});
        app->rootNAVC->topViewController()->view()->addSubview(source);
        serveBytes("/a.png", pngBytes(gfx::Color::rgb255(200, 0, 0)));
        serveBytes("/b.png", pngBytes(gfx::Color::rgb255(0, 200, 0)));
        fnd::RunLoop::main().runUntilIdle();
    }
    // The application is handed an empty weak pointer, so that later tests don't find this
    // fixture's delegate through it.
    void TearDown() override {
        PictureServerTest::TearDown();
        ui::Application::sharedApplication().setDelegate(std::weak_ptr<ui::ApplicationDelegate>{});
    }
    // Waits in the order things happen: the presentation starts, the opening runs, the pictures
    // load, and what follows a load ends. The cast gives null when nothing or something else is
    // presented, so callers must check the result before using it.
    std::shared_ptr<ui::PhotoBrowser> shown() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(1);
        return std::dynamic_pointer_cast<ui::PhotoBrowser>(app->rootNAVC->presentedViewController());
    }
    // The addresses are built from the running server at each call. Page 0 is the red picture and
    // page 1 the green one.
    std::vector<std::string> addresses() const { return {server.url("/a.png"), server.url("/b.png")}; }

    std::shared_ptr<AppDelegate> app = AppDelegate::create();
    std::shared_ptr<ui::View> source = ui::View::create();
};

TEST_F(PhotoBrowserEntryTest, TheBrowserOpensOverTheRootStackWithTheEntrysSettings) {
    auto& entry = KRTPhotoBrowser::sharedInstance();
    // The index 7 is deliberately beyond the two addresses; it is brought down to 1, the last
    // page, rather than refused.
    entry.showImagesWithUrls(addresses(), source, 7);
    const auto browser = shown();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser, entry.shownBrowser());
    const auto& settings = browser->settings;
    EXPECT_TRUE(settings.useCustomShare);
    EXPECT_TRUE(settings.saveFunction);
    EXPECT_TRUE(settings.dismissOnTouch);
    EXPECT_FALSE(settings.autoHideInterface);
    EXPECT_TRUE(settings.displayActionButton);
    EXPECT_FALSE(settings.displayArrowButton);
    EXPECT_FALSE(settings.displayCounterLabel);
    EXPECT_TRUE(settings.usePopAnimation);
    EXPECT_FALSE(settings.useWhiteBackgroundColor);
    EXPECT_EQ(browser->numberOfPhotos(), 2u);
    EXPECT_EQ(browser->initialPageIndex(), 1) << "an index beyond the list opens the last page";
    EXPECT_EQ(browser->currentPageIndex(), 1);
    EXPECT_EQ(browser->animatedFromView(), source);
    // The entry is cast to the delegate type so that both sides are pointers to the same base; the
    // comparison then asks whether they are one object.
    EXPECT_EQ(browser->delegate().get(), static_cast<ui::PhotoBrowserDelegate*>(&entry));
    EXPECT_EQ(browser->doneButton()->titleForState(ui::ControlStates::Normal), "Save");
    // The pages are as wide as the window, so the second starts at 1 * 375.
    EXPECT_EQ(browser->pagingScrollView()->contentOffset().x, 375);

    // The first browser has to be gone before the same shared entry opens a single picture. That
    // one must keep nothing of the earlier call, neither its source view nor its page index.
    browser->dismissViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    entry.showImageWithUrl(server.url("/a.png"));
    const auto single = shown();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->numberOfPhotos(), 1u);
    EXPECT_EQ(single->initialPageIndex(), 0);
    EXPECT_FALSE(single->animatedFromView());
    EXPECT_EQ(entry.shownUrl(), server.url("/a.png"));
}

TEST_F(PhotoBrowserEntryTest, SaveKeepsTheBrowserOpenAndSavesTheCurrentPage) {
    KRTPhotoBrowser::sharedInstance().showImagesWithUrls(addresses());
    const auto browser = shown();
    ASSERT_TRUE(browser);
    // Moves to the second page first: a save that took the first picture would never create b.png,
    // and the wait below would fail.
    browser->setCurrentPageIndex(1);
    app->window->tap(browser->doneButton());
    // The file's name is the last part of the picture's address, in the album folder that the
    // app's own pictures page lists.
    const auto saved = fnd::AppFolders::documents() / "imgAlbum" / "b.png";
    // The save finishes some time after the tap, so the test waits for the file before it compares
    // anything.
    ASSERT_TRUE(qvtest::runUntil([&] { return fnd::FileSystem::exists(saved); }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(app->rootNAVC->presentedViewController(), browser);
    const auto served = pngBytes(gfx::Color::rgb255(0, 200, 0));
    // The saved file must equal the served bytes exactly, which rules out a picture that was
    // decoded and encoded again. The file's existence has been checked above, so the result can be
    // read directly.
    EXPECT_EQ(*fnd::FileSystem::readFile(saved), fnd::Bytes(served.begin(), served.end()));
    qvtest::advance(2);
}

TEST_F(PhotoBrowserEntryTest, SharingTakesTheLoadedPictureAndNoneBeforeItLoads) {
    // The second address has no test server behind it, so its page stays without a loaded picture
    // while the first one loads.
    KRTPhotoBrowser::sharedInstance().showImagesWithUrls({server.url("/a.png"), "http://127.0.0.1:9/never.png"});
    const auto browser = shown();
    ASSERT_TRUE(browser);
    auto& share = kit::ShareService::shared();
    ASSERT_TRUE(browser->photoAtIndex(0)->underlyingImage());
    EXPECT_FALSE(browser->photoAtIndex(1)->underlyingImage());
    for (const long page : {0L, 1L}) {
        browser->setCurrentPageIndex(page);
        app->window->tap(browser->actionButton());
        ASSERT_TRUE(share.isPlatformMenuShown()) << page;
        ASSERT_TRUE(share.selectPlatformForTesting(kit::kSharePlatformWeibo));
        const auto& object = std::get<kit::ShareImageObject>(share.shareCalls().back().message.object);
        // This share carries a decoded image and not encoded bytes, and std::get would throw on
        // the other kind.
        const auto& image = std::get<gfx::Image>(object.shareImage);
        // The image is tested before its colour is read, as the second page may share none. For
        // that page the result is false both with no image and with one of another colour, so the
        // test doesn't fix which of the two is sent.
        const bool sharedServedPicture = image && image.colorAt(0, 0) == gfx::Color::rgb255(200, 0, 0);
        EXPECT_EQ(sharedServedPicture, page == 0) << page;
        qvtest::advance(4);
    }
}

TEST_F(PhotoBrowserEntryTest, ATapZoomsBackIntoTheSourceOnlyFromTheFirstPageShown) {
    // The browser opens on page 1, the page the source view stands for. In the second round it
    // moves to page 0, so closing must not fly into the source, which belongs to another picture.
    for (const bool paged : {false, true}) {
        KRTPhotoBrowser::sharedInstance().showImagesWithUrls(addresses(), source, 1);
        const auto browser = shown();
        ASSERT_TRUE(browser);
        if (paged) browser->setCurrentPageIndex(0);
        browser->handleSingleTap();
        qvtest::advance(1);
        fnd::RunLoop::main().runUntilIdle();
        // The local pointer keeps the browser alive after its dismissal, so it can still tell how
        // it closed.
        EXPECT_EQ(browser->closedIntoSourceView(), !paged);
        EXPECT_FALSE(app->rootNAVC->presentedViewController()) << paged;
    }
}

// Only the current page and its neighbours hold pictures: opening on the third of six loads
// the second to the fourth; moving to the last lets the pages left behind go.
TEST_F(PhotoBrowserEntryTest, OnlyTheCurrentPageAndItsNeighboursHoldPictures) {
    std::vector<std::string> urls;
    for (int i = 0; i < 6; ++i) {
        // The reds run from 100 to 105, one picture to each address.
        serveBytes("/p" + std::to_string(i) + ".png", pngBytes(gfx::Color::rgb255(100 + i, 0, 0)));
        urls.push_back(server.url("/p" + std::to_string(i) + ".png"));
    }
    KRTPhotoBrowser::sharedInstance().showImagesWithUrls(urls, nullptr, 2);
    const auto browser = shown();
    ASSERT_TRUE(browser);
    // Opening at index 2 asks for 1, 2 and 3. The whole list of requests is compared, so an early
    // load of another page would show here too.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/p1.png", "/p2.png", "/p3.png"}));
    for (long page = 0; page < 6; ++page) {
        EXPECT_EQ(static_cast<bool>(browser->photoAtIndex(page)->underlyingImage()), page >= 1 && page <= 3) << page;
    }
    // Jumps from page 2 to the last. Page 5 has no right neighbour, so just 4 and 5 hold pictures
    // and 1 to 3 are let go.
    browser->setCurrentPageIndex(5);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The list holds the requests since the start, so it grows by the two new pages; page 0 was
    // never near the current one and doesn't appear.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/p1.png", "/p2.png", "/p3.png", "/p4.png", "/p5.png"}));
    for (long page = 0; page < 6; ++page) {
        EXPECT_EQ(static_cast<bool>(browser->photoAtIndex(page)->underlyingImage()), page >= 4) << page;
        // The page's view is checked as well as the photo: a view still showing the picture would
        // keep it in memory after the photo had let it go.
        EXPECT_EQ(static_cast<bool>(browser->pageImageView(page)->image()), page >= 4) << page;
    }
}

}  // namespace
