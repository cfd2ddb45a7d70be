/*
 * Tests the small display controls: frame animation and highlighting in an image view, the placing
 * of content by its mode, and the limits of progress and activity views. The animation tests move
 * the clock by hand, and the timer test reads the main run loop's count to see that nothing stays
 * scheduled. The layout cases call rectForContentMode directly and need no view.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ContentModeLayout.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/ProgressView.h"
#include "tests/support/TestEnvironment.h"

using gfx::Color;
using gfx::Image;

namespace {

Image swatch(Color c) { return Image::filled(c, {4, 4}); }

}  // namespace

TEST(ImageViewTest, FrameAnimationRunsByTheClockAndStopsAfterItsRepeats) {
    const Image still = swatch(Color::white());
    const Image frames[] = {swatch(Color::red()), swatch(Color::green()), swatch(Color::blue())};
    auto view = ui::ImageView::create(still);
    // No frame was given, so the view takes the size of its picture.
    EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 4, 4));
    view->setAnimationImages({frames[0], frames[1], frames[2]});
    // The duration covers one pass over all three frames, so each shows for 0.1 seconds and two
    // passes end at 0.6.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    struct Step {
        double advance;
        int frame;  // -1: the still picture
    };
    // The elapsed times are 0, 0.1, 0.2, 0.3, 0.55 and 0.65. At 0.55 the second pass is 0.25 in,
    // so frame 2 shows although frame 1 was jumped over; 0.65 is past the end, so the still
    // picture returns.
    const Step steps[] = {{0, 0}, {0.1, 1}, {0.1, 2}, {0.1, 0}, {0.25, 2}, {0.1, -1}};
    for (const auto& s : steps) {
        qvtest::advance(s.advance);
        const Image& expected = s.frame < 0 ? still : frames[s.frame];
        EXPECT_TRUE(view->displayedImage().sharesPixelsWith(expected)) << s.frame;
    }
    EXPECT_FALSE(view->isAnimating());
}

TEST(ImageViewTest, StoppingOrDroppingTheViewCancelsItsTimer) {
    auto view = ui::ImageView::create();
    view->setAnimationImages({swatch(Color::red()), swatch(Color::green())});
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    // The count is for the whole main run loop, so nothing else in this test may schedule a timer.
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
    // Starts again so that the view is dropped with its timer running and without a call to
    // stopAnimating.
    view->startAnimating();
    view.reset();
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST(ImageViewTest, HighlightedPictureShowsWhileHighlighted) {
    auto view = ui::ImageView::create(swatch(Color::red()), swatch(Color::blue()));
    view->setHighlighted(true);
    EXPECT_EQ(view->displayedImage().colorAt(0, 0), Color::blue());
    EXPECT_FALSE(view->isUserInteractionEnabled());
}

TEST(ContentModeLayoutTest, PlacesContentAsTheModeSays) {
    using M = ui::ContentMode;
    // These bounds and the content below share the ratio 2:1, so ScaleAspectFit gives the same
    // result as ScaleToFill in the table. The square content further down tells them apart.
    const gfx::Rect b{0, 0, 100, 50};
    const gfx::Size s{20, 10};
    struct Case {
        M mode;
        gfx::Rect expected;
    };
    // Modes that do not scale only share out the spare 80 by 40 points: Center takes half of each,
    // giving (40, 20), and BottomRight takes all of it.
    const Case cases[] = {
        {M::ScaleToFill, {0, 0, 100, 50}}, {M::ScaleAspectFit, {0, 0, 100, 50}},
        {M::Center, {40, 20, 20, 10}},     {M::TopLeft, {0, 0, 20, 10}},
        {M::BottomRight, {80, 40, 20, 10}}, {M::Left, {0, 20, 20, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::rectForContentMode(c.mode, s, b), c.expected);
    // For a 10 by 10 square, fit scales by the smaller ratio, 5, and fill by the larger, 10. Fill
    // therefore overhangs the bounds by 25 points above and below.
    EXPECT_EQ(ui::rectForContentMode(M::ScaleAspectFit, {10, 10}, b), gfx::Rect(25, 0, 50, 50));
    EXPECT_EQ(ui::rectForContentMode(M::ScaleAspectFill, {10, 10}, b), gfx::Rect(0, -25, 100, 100));
}

TEST(ProgressAndActivityTest, ValuesAreClampedAndStoppedSpinnersHide) {
    auto progress = ui::ProgressView::create();
    progress->setProgress(1.7);
    EXPECT_EQ(progress->progress(), 1.0);
    // Even an animated change reads back its clamped value at once.
    progress->setProgress(-1, true);
    EXPECT_EQ(progress->progress(), 0.0);
    EXPECT_EQ(progress->frame().height(), 2);

    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // The change applies at once to a spinner that is already stopped.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}
