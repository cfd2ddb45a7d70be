/*
 * Checks the transitions and simple pictures that Common makes, and its sliding change between two
 * view controllers. The transitions are plain objects whose direction depends on the status bar
 * orientation at the moment of the call. The slide is checked in two stages: positions and
 * recorded animations right after the call, then the presentation or dismissal once the clock has
 * passed the animation's end.
 */
#include "core/Common.h"

#include "platform/graphics/Image.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using ui::InterfaceOrientation;

// Push and pop use opposite edges in each orientation, and an unknown orientation leaves the
// subtype empty. The orientation must be set before both calls, since each reads it when called.
TEST(CommonTransitions, RevealDirectionFollowsTheStatusBar) {
    const struct {
        InterfaceOrientation orientation;
        std::string forward;
        std::string backward;
    } cases[] = {
        {InterfaceOrientation::Portrait, "fromRight", "fromLeft"},
        {InterfaceOrientation::PortraitUpsideDown, "fromLeft", "fromRight"},
        {InterfaceOrientation::LandscapeRight, "fromTop", "fromBottom"},
        {InterfaceOrientation::LandscapeLeft, "fromBottom", "fromTop"},
        {InterfaceOrientation::Unknown, "", ""},
    };
    for (const auto& c : cases) {
        ui::Application::sharedApplication().setStatusBarOrientation(c.orientation);
        const auto push = Common::pushWithCATransitionAnimation();
        const auto pop = Common::popWithCATransitionAnimation();
        EXPECT_EQ(push->type, "reveal");
        EXPECT_EQ(pop->type, "reveal");
        EXPECT_EQ(push->duration, 0.3);
        EXPECT_EQ(pop->duration, 0.3);
        EXPECT_EQ(push->subtype, c.forward) << static_cast<int>(c.orientation);
        EXPECT_EQ(pop->subtype, c.backward) << static_cast<int>(c.orientation);
        EXPECT_NE(push, Common::pushWithCATransitionAnimation());  // a new one every time
    }
}

TEST(CommonTransitions, PlainColourAndRescaledPictures) {
    const gfx::Image red = Common::drawImageWithColor(gfx::Color::red());
    ASSERT_EQ(red.size(), (gfx::Size{10, 10}));
    // 10 points at scale 2 make 20 pixels, and colorAt counts in pixels.
    ASSERT_EQ(red.pixelWidth(), 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(red.colorAt(x, y), gfx::Color::red()) << x << "," << y;
    }
    // The second argument is the target width, and the height keeps the proportions: 100 * 50 /
    // 200 = 25. The result has scale 1 whatever the source had. A null picture stays null.
    const gfx::Image scaled = Common::cutImageWithImageSimple(gfx::Image::filled(gfx::Color::blue(), {200, 100}, 2), 50);
    EXPECT_EQ(scaled.size(), (gfx::Size{50, 25}));
    EXPECT_EQ(scaled.scale(), 1);
    EXPECT_TRUE(Common::cutImageWithImageSimple(gfx::Image{}, 50).isNull());
}

class SlideBetweenScreens : public ::testing::Test {
protected:
    // The main controller needs a view inside a window, because the slide adds the new view next
    // to it in the same superview.
    void SetUp() override {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        main = ui::ViewController::create();
        window->setRootViewController(main);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> main;
};

TEST_F(SlideBetweenScreens, TheNewScreenEntersFromTheLeftThenIsPresented) {
    auto next = ui::ViewController::create();
    Common::pushAnimationWithVC(next, main, true, true);
    const auto nextView = next->view();
    ASSERT_EQ(nextView->superview(), main->view()->superview());
    const auto& siblings = window->subviews();
    EXPECT_EQ(siblings.back(), nextView);  // above the current screen's view
    const auto moves = ui::ViewAnimation::recordsFor(nextView.get(), "position");
    // Frames already hold their final values while the animation runs, so the starting point has
    // to be read from the animation record.
    ASSERT_FALSE(moves.empty());
    EXPECT_LT(std::get<gfx::Point>(moves.front().from).x, 0);  // starts off the left edge
    EXPECT_EQ(moves.front().duration, 0.25);
    EXPECT_EQ(main->view()->frame().x(), 375);  // the current one leaves to the right
    EXPECT_EQ(main->view()->alpha(), 0.7);
    EXPECT_EQ(nextView->frame().x(), 0);
    EXPECT_EQ(nextView->alpha(), 1);
    // Presenting waits for the slide to end: nothing is presented right after the call, and 0.3
    // seconds lies past the 0.25 of the animation.
    EXPECT_FALSE(main->presentedViewController());
    qvtest::advance(0.3);
    EXPECT_EQ(main->presentedViewController(), next);
}

TEST_F(SlideBetweenScreens, LeavingToTheLeftEndsInADismissal) {
    auto shown = ui::ViewController::create();
    main->presentViewController(shown, false);
    ASSERT_EQ(main->presentedViewController(), shown);
    // With both flags false the main view leaves by its full width to the left, and the end of the
    // slide dismisses what is presented. The new controller passed here is not presented.
    Common::pushAnimationWithVC(ui::ViewController::create(), main, false, false);
    EXPECT_EQ(main->view()->frame().x(), -375);
    qvtest::advance(0.3);
    EXPECT_FALSE(main->presentedViewController());
}

}  // namespace
