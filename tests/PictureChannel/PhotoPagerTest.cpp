// The full-screen photo pager over a row of thumbnails on a window: its pages by kind, the
// progress bar, the page after paging, the flight back on closing, its buttons and the status
// bar.

#include "PictureChannel/FullPhotoViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/PictureChannel/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

using picturetest::PictureServerTest;
using ImgUrl = FullPhotoViewController::ImgUrl;

// The same value in all three channels and over the whole picture, so one pixel's red tells which
// picture a page shows.
gfx::Image shade(int value) { return gfx::Image::filled(gfx::Color::rgb255(value, value, value), gfx::Size{8, 8}); }

// The screen presents the viewer and also holds the thumbnails. They are kept as plain views
// because the pager accepts buttons as well as image views.
class PhotoPagerTest : public PictureServerTest {
protected:
    // The thumbnails stand at x = 10, 80 and 150 with shades 50, 100 and 150. Those numbers return
    // below as the pages' fallback pictures and as the place where the closing flight must end.
    void SetUp() override {
        PictureServerTest::SetUp();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        for (int i = 0; i < 3; ++i) {
            auto thumbnail = ui::ImageView::create({10.0 + 70 * i, 100, 60, 60});
            thumbnail->setImage(shade(50 * (i + 1)));
            screen->view()->addSubview(thumbnail);
            thumbnails.push_back(thumbnail);
        }
        fnd::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        // A viewer keeps the screen that presents it: close the one still shown.
        if (screen->presentedViewController()) screen->dismissViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
        PictureServerTest::TearDown();
    }
    // Having no address list at all and having an empty one are different inputs, hence the
    // optional. By the time this returns the loads are over, so it can't serve a test that looks
    // at a page while it is loading. Callbacks left out mean that their buttons are absent.
    std::shared_ptr<FullPhotoViewController> show(std::optional<std::vector<ImgUrl>> urls, std::uint64_t index,
                                                  FullPhotoViewController::PhotoBlock share = nullptr,
                                                  FullPhotoViewController::PhotoBlock save = nullptr) {
        auto viewer = FullPhotoViewController::create(thumbnails, std::move(urls), index, std::move(share), std::move(save));
        viewer->showOnViewController(screen);
        fnd::RunLoop::main().runUntilIdle();
        // The flight, then the pages and their loads.
        qvtest::advance(0.5);
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        // The pictures' fade-in.
        qvtest::advance(0.5);
        return viewer;
    }
    // A page without a picture gives -1, which keeps it apart from a black one.
    static int shadeOf(const gfx::Image& image) { return image ? image.colorAt(0, 0).red255() : -1; }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create<ui::ViewController>();
    std::vector<std::shared_ptr<ui::View>> thumbnails;
};

TEST_F(PhotoPagerTest, PagesShowWhatTheirEntryAndThumbnailGive) {
    // The three routes give the three outcomes of a load: a picture, an error status, and a
    // successful answer whose body can't be decoded.
    serveBytes("/ok.png", pngBytes(gfx::Color::rgb255(200, 10, 10)));
    server.route("GET", "/missing.png", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("no", 404); });
    serveBytes("/text.png", "not a picture", "text/plain");
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    auto button = ui::Button::create(gfx::Rect{0, 200, 60, 60});
    screen->view()->addSubview(button);
    // In the third row page 0 shows the ready picture (7), page 1 the loaded one (200), and page 2
    // falls back from the 404 to its thumbnail (150). In the last row pages 1 and 2 have no
    // address in a list that isn't empty, so they stay blank (-1), whereas an empty list shows the
    // thumbnails throughout.
    const struct {
        const char* name;
        std::optional<std::vector<ImgUrl>> urls;
        std::vector<int> shades;
    } cases[] = {
        {"no addresses", std::nullopt, {50, 100, 150}},
        {"empty list", std::vector<ImgUrl>{}, {50, 100, 150}},
        {"ready picture, loaded, 404", std::vector<ImgUrl>{shade(7), server.url("/ok.png"), server.url("/missing.png")},
         {7, 200, 150}},
        {"not a picture, fewer addresses", std::vector<ImgUrl>{server.url("/text.png")}, {50, -1, -1}},
    };
    for (const auto& row : cases) {
        const auto viewer = show(row.urls, 0);
        ASSERT_EQ(viewer->photos.size(), 3u) << row.name;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(shadeOf(viewer->photos[j]->image()), row.shades[j]) << row.name << " page " << j;
            // A bar may either never have grown or be hidden after its load; both mean that no
            // progress is visible now.
            EXPECT_TRUE(!viewer->pageBar(j)->frame().size.width || viewer->pageBar(j)->isHidden()) << row.name;
            EXPECT_EQ(viewer->pageZoomView(j)->tag(), 9999 + static_cast<long>(j));
        }
        // The screen presents one viewer at a time, so each row closes its own before the next
        // opens.
        viewer->dismissViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
    }
    // The button replaces the second thumbnail after the table has run, as the rows above count on
    // shade 100 there. It has no picture of its own to lend, so the failed load must fall back to
    // the placeholder.
    thumbnails[1] = button;
    const auto viewer = show(std::vector<ImgUrl>{shade(7), server.url("/missing.png")}, 0);
    EXPECT_EQ(viewer->photos[1]->image().pixelWidth(), placeholder.pixelWidth()) << "a button thumbnail: placehold1";
    EXPECT_TRUE(viewer->pageBar(1)->isHidden());
}

TEST_F(PhotoPagerTest, TheBarFollowsAKnownExpectedSize) {
    serveStalledPicture("/slow.png", 1.0);
    // Built by hand because show() waits until the loads have ended, and by then the bar is
    // hidden.
    auto viewer = FullPhotoViewController::create(thumbnails, std::vector<ImgUrl>{server.url("/slow.png")}, 0, nullptr,
                                                  nullptr);
    viewer->showOnViewController(screen);
    fnd::RunLoop::main().runUntilIdle();
    qvtest::advance(0.5);
    // Time moves on inside the condition, so the bar can animate between two looks. The bar may
    // not exist yet on the first rounds, so it is tested for null before it is used.
    ASSERT_TRUE(qvtest::runUntil([&] {
        qvtest::advance(0.2);
        return viewer->pageBar(0) && !viewer->pageBar(0)->isHidden() && viewer->pageBar(0)->frame().size.width > 0;
    }));
    // A quarter of 375 is 93.75. The width is a share of the view and not a count of bytes, so it
    // depends on the server announcing the full size.
    EXPECT_DOUBLE_EQ(viewer->pageBar(0)->frame().size.width, 93.75) << "a quarter of the view's width";
    EXPECT_EQ(viewer->pageBar(0)->frame().size.height, 5);
    // The load ends without a usable picture; the bar must go in that case too and not stand still
    // at a quarter.
    ASSERT_TRUE(qvtest::runUntil([&] { return viewer->pageBar(0)->isHidden(); }));
    EXPECT_EQ(shadeOf(viewer->photos[0]->image()), 50) << "the thumbnail stays as the placeholder";
}

TEST_F(PhotoPagerTest, PagingSettlesOnTheNearestPageAndClosingFliesBackToItsThumbnail) {
    bool dismissed = false;
    const auto viewer = show(std::nullopt, 0);
    // The callback writes to a local declared before the viewer, so the flag is still there
    // whenever the callback runs within this test.
    viewer->setDismissBlock([&dismissed] { dismissed = true; });
    EXPECT_TRUE(ui::Application::sharedApplication().isStatusBarHidden());
    // Pages start at 0, 375 and 750. Rounding to the nearest gives 1 for both 374 and 376, where
    // cutting off would give 0 for 374 and rounding up 2 for 376. The last row leaves the pager on
    // page 2, which the closing below depends on.
    const struct {
        double offset;
        std::uint64_t index;
    } cases[] = {{374, 1}, {376, 1}, {749, 2}, {1, 0}, {751, 2}};
    for (const auto& row : cases) {
        viewer->scrollView->setContentOffset({row.offset, 0});
        viewer->scrollViewDidEndDecelerating(*viewer->scrollView);
        EXPECT_EQ(viewer->imageIndex, row.index) << row.offset;
    }
    viewer->onDismiss();
    // The picture in flight lies directly on the window, outside the viewer, whose pages are
    // emptied as soon as the closing starts. It shows the third thumbnail's shade, 150.
    const auto flying = viewer->flyingView();
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->superview(), window);
    EXPECT_EQ(shadeOf(flying->image()), 150);
    EXPECT_TRUE(viewer->photos.empty());
    qvtest::advance(0.5);
    fnd::RunLoop::main().runUntilIdle();
    // The flight ends on the third thumbnail, at x = 10 + 2 * 70 = 150. The local pointer keeps
    // the view readable after it has left the window.
    EXPECT_EQ(flying->frame(), (gfx::Rect{150, 100, 60, 60}));
    EXPECT_FALSE(flying->superview());
    // The callback, the dismissal and the return of the status bar all belong to the end of the
    // flight, so they are checked after the time has passed.
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(ui::Application::sharedApplication().isStatusBarHidden());
}

TEST_F(PhotoPagerTest, ButtonsExistOnlyWithTheirCallbacksAndHandOverThePage) {
    // Opened without callbacks, the pager must not create the buttons at all, rather than create
    // them hidden.
    const auto bare = show(std::nullopt, 0);
    EXPECT_FALSE(bare->shareBtn);
    EXPECT_FALSE(bare->saveBtn);
    bare->dismissViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();

    std::vector<std::string> calls;
    // Makes a callback that notes its label, the address and the thumbnail's shade. The list is
    // captured by reference, so both buttons write into the same one and their order is kept.
    const auto record = [&calls](const char* what) {
        return [&calls, what](const std::string& url, const gfx::Image& thumbnail, FullPhotoViewController&) {
            calls.push_back(std::string(what) + " " + url + " " + std::to_string(shadeOf(thumbnail)));
        };
    };
    // The page in the middle has an address that no test server answers, so what it hands over is
    // the address and its thumbnail (100). The ready pictures on both sides need no load.
    const auto viewer = show(std::vector<ImgUrl>{shade(1), std::string("http://127.0.0.1:9/b.png"), shade(3)}, 1,
                             record("share"), record("save"));
    ASSERT_TRUE(viewer->shareBtn);
    ASSERT_TRUE(viewer->saveBtn);
    // Both buttons are 50 wide and keep 8 points from the edges: 375 - 8 - 50 = 317 across and 667
    // - 8 - 50 = 609 down.
    EXPECT_EQ(viewer->shareBtn->frame(), (gfx::Rect{317, 609, 50, 50}));
    EXPECT_EQ(viewer->saveBtn->frame(), (gfx::Rect{8, 609, 50, 50}));
    window->tap(viewer->shareBtn);
    window->tap(viewer->saveBtn);
    EXPECT_EQ(calls, (std::vector<std::string>{"share http://127.0.0.1:9/b.png 100", "save http://127.0.0.1:9/b.png 100"}));
    // The load of the middle page may still be running; it has to end before the test does.
    EXPECT_TRUE(qvtest::waitForPictureLoads());
}

// Only the current page and its neighbours hold full pictures: opening on a middle page loads
// three, a page turn loads the next one and lets the page that fell behind go back to its
// thumbnail.
TEST_F(PhotoPagerTest, OnlyTheCurrentPageAndItsNeighboursLoadTheirPictures) {
    // The three added thumbnails form a second row at y = 200, with i % 3 repeating the x
    // positions. Their shades are 30, 40 and 50, so pages 0 and 5 have equal thumbnails.
    for (int i = 3; i < 6; ++i) {
        auto thumbnail = ui::ImageView::create({10.0 + 70 * (i % 3), 200, 60, 60});
        thumbnail->setImage(shade(10 * i));
        screen->view()->addSubview(thumbnail);
        thumbnails.push_back(thumbnail);
    }
    std::vector<ImgUrl> urls;
    for (int i = 0; i < 6; ++i) {
        // The served reds run from 200 to 205, above the highest thumbnail shade of 150, so a
        // page's shade tells both which picture it shows and whether it is the full one.
        serveBytes("/p" + std::to_string(i) + ".png", pngBytes(gfx::Color::rgb255(200 + i, 0, 0)));
        urls.emplace_back(server.url("/p" + std::to_string(i) + ".png"));
    }
    // Opening on page 2 loads it and its neighbours 1 and 3, and the list of requests proves that
    // the other pages asked for nothing.
    const auto viewer = show(urls, 2);
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/p1.png", "/p2.png", "/p3.png"}));
    for (const int j : {1, 2, 3}) EXPECT_EQ(shadeOf(viewer->photos[j]->image()), 200 + j) << j;
    // The other pages show their thumbnails (shades 50, 40 and 50).
    for (const auto& [j, thumbnailShade] : {std::pair{0, 50}, std::pair{4, 40}, std::pair{5, 50}}) {
        EXPECT_EQ(shadeOf(viewer->photos[j]->image()), thumbnailShade) << j;
    }

    // Moves to page 3, at 3 * 375 = 1125. The callback is called by hand because the pager settles
    // on a page when the scrolling ends.
    viewer->scrollView->setContentOffset({3 * viewer->scrollView->bounds().size.width, 0});
    viewer->scrollViewDidEndDecelerating(*viewer->scrollView);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    qvtest::advance(0.5);
    // One request is added, for page 4. Pages 2 and 3 stay within reach and keep what they have,
    // so they don't ask again.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/p1.png", "/p2.png", "/p3.png", "/p4.png"}));
    EXPECT_EQ(shadeOf(viewer->photos[4]->image()), 204);
    EXPECT_EQ(shadeOf(viewer->photos[1]->image()), 100) << "the page left behind shows its thumbnail again";
    // Page 2 has become the left neighbour and still holds its full picture, while page 1, now two
    // away, has gone back to shade 100.
    EXPECT_EQ(shadeOf(viewer->photos[2]->image()), 202);
}

}  // namespace
