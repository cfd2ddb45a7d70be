/*
 * Checks a view that shows a blurred snapshot of what lies behind it, the box blur function, and a
 * two-point-high bar that grows with progress and fades when done. Views are built in a plain
 * window and read back as pixels, so colours tell whether the snapshot is right or stale. The bar
 * is judged by its final frame and alpha together with the recorded animations, because the
 * setters put the end values in place at once.
 */
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/BlurView.h"
#include "platform/ui/hud/ImageBlur.h"
#include "platform/ui/hud/WebProgressBar.h"
#include "tests/support/TestEnvironment.h"

class BlurViewTest : public ManualClockTest {};

TEST_F(BlurViewTest, BlursWhatLiesBehindOnlyOnce) {
    auto window = ui::Window::create({0, 0, 100, 100});
    auto left = ui::View::create({0, 0, 50, 100});
    left->setBackgroundColor(gfx::Color::red());
    auto right = ui::View::create({50, 0, 50, 100});
    right->setBackgroundColor(gfx::Color::blue());
    window->addSubview(left);
    window->addSubview(right);
    auto blur = ui::BlurView::create({20, 20, 60, 60});
    blur->setBackgroundColor(gfx::Color::green());  // must not show in its own snapshot
    window->addSubview(blur);
    const gfx::Image picture = blur->blurredImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), (gfx::Size{60, 60}));
    // The middle (the red/blue edge) mixes both; the far sides keep their colour; no green.
    const gfx::Color middle = picture.colorAt(picture.pixelWidth() / 2, picture.pixelHeight() / 2);
    EXPECT_GT(middle.red255(), 60);
    EXPECT_GT(middle.blue255(), 60);
    EXPECT_LT(middle.green255(), 10);
    // Column 0 of the picture is window x 20, thirty points left of the colour edge at x 50, so
    // red must still outweigh blue there.
    EXPECT_GT(picture.colorAt(0, 30).red255(), picture.colorAt(0, 30).blue255());
    // Static: a later change behind is not picked up until updateBlur().
    left->setBackgroundColor(gfx::Color::blue());
    // Shared pixels prove that the stored picture came back, where an equal colour could also come
    // from a new blur.
    EXPECT_TRUE(blur->blurredImage().sharesPixelsWith(picture));
    blur->updateBlur();
    EXPECT_GT(blur->blurredImage().colorAt(0, 30).blue255(), 200);
}

TEST_F(BlurViewTest, BoxBlurKeepsAUniformPictureAndTransparency) {
    const gfx::Image flat = gfx::Image::filled(gfx::Color::rgba(0.2, 0.4, 0.6, 1), {20, 10});
    const gfx::Image blurred = ui::boxBlurredImage(flat, 6);
    // Averaging equal pixels must give back the exact colour, so rounding may not drift.
    EXPECT_EQ(blurred.colorAt(10, 5), flat.colorAt(10, 5));
    // An amount of 0.5 is too small to blur, so the input itself is returned without a copy.
    EXPECT_TRUE(ui::boxBlurredImage(flat, 0.5).sharesPixelsWith(flat));
    EXPECT_TRUE(ui::boxBlurredImage(gfx::Image(), 10).isNull());
}

class WebProgressBarTest : public ManualClockTest {};

TEST_F(WebProgressBarTest, FillsAnimatedAndFadesOutAtOne) {
    auto bar = ui::WebProgressBar::create({0, 0, 200, 2});
    const auto fill = bar->progressBarView();
    bar->setProgress(0.5);
    // The frame has its end value, 0.5 * 200 = 100, before the clock moves; the growth exists only
    // as a "bounds" record.
    EXPECT_DOUBLE_EQ(fill->frame().size.width, 100);
    EXPECT_DOUBLE_EQ(fill->alpha(), 1);
    EXPECT_FALSE(ui::ViewAnimation::recordsFor(fill.get(), "bounds").empty());

    // Dropping the earlier records leaves just those of the next call, so the count of one fade
    // below is exact.
    ui::ViewAnimation::clearRecords();
    bar->setProgress(1);
    EXPECT_DOUBLE_EQ(fill->frame().size.width, 200);
    EXPECT_DOUBLE_EQ(fill->alpha(), 0);
    const auto fades = ui::ViewAnimation::recordsFor(fill.get(), "opacity");
    ASSERT_EQ(fades.size(), 1u);
    // The fade waits for the bar to finish growing and then for its own delay, so a full bar is
    // seen before it goes.
    EXPECT_DOUBLE_EQ(fades[0].delay, bar->fadeOutDelay + bar->barAnimationDuration);
    advance(1);

    // A new load shows the bar again from its first value.
    bar->setProgress(0.1);
    EXPECT_DOUBLE_EQ(fill->alpha(), 1);
    EXPECT_DOUBLE_EQ(fill->frame().size.width, 20);
    bar->setProgress(-3);
    // Progress below zero is held at 0, so -3 gives no negative width.
    EXPECT_DOUBLE_EQ(bar->progress(), 0);
}
