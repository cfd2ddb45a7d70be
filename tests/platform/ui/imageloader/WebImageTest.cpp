/*
 * Loads pictures from a loopback server into image views and buttons through setImageWithUrl and
 * checks what is shown at each stage. The call puts the placeholder in place before it returns;
 * the result arrives later, so the tests pump with runUntil or settle before they look again.
 * Fades run on the manual clock and end only when a test advances it. The picture sizes differ, so
 * a pixel width is enough to tell which one is showing.
 */
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/imageloader/WebImage.h"
#include "tests/platform/ui/imageloader/ImageLoaderTestSupport.h"

using namespace imageloadertest;
using qvtest::LoopbackServer;
using ui::ImageCacheType;

class WebImageTest : public ManualClockTest {
protected:
    void SetUp() override {
        server.route("GET", "/red.png", [](const auto&) { return picture(pngBytes(gfx::Color::red(), {8, 6})); });
        // The delay keeps this load in flight long enough for a test to replace it or to drop its
        // view.
        server.route("GET", "/slow.png", [](const auto&) {
            auto reply = picture(pngBytes(gfx::Color::green(), {5, 5}));
            reply.delaySeconds = 0.3;
            return reply;
        });
        // The request itself succeeds here and the body is no picture, so the failure comes from
        // decoding, unlike a path that has no route.
        server.route("GET", "/junk.png", [](const auto&) { return picture("junk bytes"); });
    }
    LoopbackServer server;
    const gfx::Image placeholder = gfx::Image::filled(gfx::Color::blue(), {2, 2});
};

TEST_F(WebImageTest, PlaceholderAtOnceThenThePictureFadingIn) {
    auto view = ui::ImageView::create({0, 0, 50, 50});
    std::optional<ui::ImageLoadResult> result;
    ui::setImageWithUrl(view, server.url("/red.png"), placeholder, ui::ImageLoadOption::FadeIn, nullptr,
                        [&](const ui::ImageLoadResult& r) { result = r; });
    // Nothing has pumped since the call, so this sees what setImageWithUrl did before returning.
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    EXPECT_EQ(ui::imageUrlOf(*view), server.url("/red.png"));
    ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(view->image().pixelWidth(), 8);
    EXPECT_NE(view->layer()->animationForKey(ui::kTransitionKey), nullptr);
    // The extra 0.01 s steps past the end of the fade, so the check does not sit exactly on the
    // boundary.
    advance(ui::kImageFadeInDuration + 0.01);
    EXPECT_EQ(view->layer()->animationForKey(ui::kTransitionKey), nullptr);

    // From the memory cache: set at once, without a fade.
    auto other = ui::ImageView::create({0, 0, 50, 50});
    ui::setImageWithUrl(other, server.url("/red.png"), placeholder, ui::ImageLoadOption::FadeIn);
    EXPECT_EQ(other->image().pixelWidth(), 8);
    EXPECT_EQ(other->layer()->animationForKey(ui::kTransitionKey), nullptr);
}

TEST_F(WebImageTest, LastRequestedUrlWins) {
    auto view = ui::ImageView::create({0, 0, 50, 50});
    int slowCompletions = 0;
    std::optional<ui::ImageLoadResult> fast;
    ui::setImageWithUrl(view, server.url("/slow.png"), placeholder, ui::ImageLoadOption::None, nullptr,
                        [&](const auto&) { ++slowCompletions; });
    ui::setImageWithUrl(view, server.url("/red.png"), placeholder, ui::ImageLoadOption::None, nullptr,
                        [&](const ui::ImageLoadResult& r) { fast = r; });
    ASSERT_TRUE(qvtest::runUntil([&] { return fast.has_value(); }));
    // The red picture can finish well within the slow reply's 0.3 s, so the zero count below means
    // little until the remaining work has settled.
    ASSERT_TRUE(settle());
    EXPECT_EQ(slowCompletions, 0);
    EXPECT_EQ(view->image().pixelWidth(), 8);
    EXPECT_EQ(ui::imageUrlOf(*view), server.url("/red.png"));
    // The slow picture did not even reach the cache through this view's cancelled load.
    EXPECT_FALSE(ui::ImageManager::shared()->imageFromMemoryCache(server.url("/slow.png")).has_value());
}

TEST_F(WebImageTest, FailedLoadKeepsThePlaceholder) {
    auto view = ui::ImageView::create({0, 0, 50, 50});
    // The view is shared by both passes, so the second also starts from a view whose last load
    // failed.
    for (const std::string path : {"/junk.png", "/nothing-here.png"}) {
        SCOPED_TRACE(path);
        std::optional<ui::ImageLoadResult> result;
        ui::setImageWithUrl(view, server.url(path), placeholder, ui::ImageLoadOption::FadeIn, nullptr,
                            [&](const ui::ImageLoadResult& r) { result = r; });
        ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
        EXPECT_TRUE(result->error.has_value());
        EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    }
}

TEST_F(WebImageTest, ButtonImagePerStateWithItsOwnManager) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    auto manager = ui::ImageManager::create("buttons");
    std::optional<ui::ImageLoadResult> result;
    ui::setImageWithUrl(button, ui::ControlStates::Highlighted, server.url("/red.png"), placeholder,
                        ui::ImageLoadOption::None, [&](const ui::ImageLoadResult& r) { result = r; }, manager);
    EXPECT_TRUE(button->imageForState(ui::ControlStates::Highlighted).sharesPixelsWith(placeholder));
    ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
    // The none cache type shows that the picture came over the network, not from a cache.
    EXPECT_EQ(result->cacheType, ImageCacheType::none);
    EXPECT_EQ(button->imageForState(ui::ControlStates::Highlighted).pixelWidth(), 8);
    // A picture set for Highlighted must not leak into Normal, which reads as null here instead of
    // falling back to another state.
    EXPECT_TRUE(button->imageForState(ui::ControlStates::Normal).isNull());
    EXPECT_TRUE(manager->imageFromMemoryCache(server.url("/red.png")).has_value());
    // Each manager keeps its own memory cache, so a load through "buttons" leaves the shared one
    // without the picture.
    EXPECT_FALSE(ui::ImageManager::shared()->imageFromMemoryCache(server.url("/red.png")).has_value());
}

TEST_F(WebImageTest, ViewGoneBeforeThePictureArrives) {
    bool called = false;
    {
        auto view = ui::ImageView::create({0, 0, 50, 50});
        ui::setImageWithUrl(view, server.url("/slow.png"), placeholder, ui::ImageLoadOption::None, nullptr,
                            [&](const auto&) { called = true; });
    }
    ASSERT_TRUE(settle());
    EXPECT_FALSE(called);
}
