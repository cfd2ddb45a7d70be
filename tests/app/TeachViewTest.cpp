/*
 * Checks the guide view laid over a window, its layout before and after a size change and its
 * removal by a tap, and then the state in which the app's window is set up. The views are laid out
 * and tapped through a real window, so layoutIfNeeded must run before frames are read or taps are
 * aimed.
 */
#include "app/TeachView.h"
#include "app/WindowLaunch.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(TeachViewTest, VeilFillsTheViewAndTheHintSitsRightOfTheCentre) {
    const auto window = ui::Window::create({0, 0, 375, 667});
    const auto teach = TeachView::create(window->bounds());
    window->addSubview(teach);
    window->layoutIfNeeded();
    EXPECT_EQ(teach->backImageView->frame(), teach->bounds());
    EXPECT_DOUBLE_EQ(teach->backImageView->alpha(), 0.3);
    const auto hint = gfx::ImageLibrary::shared().imageNamed("xiala");
    ASSERT_FALSE(hint.isNull());
    const gfx::Rect picture = teach->pullAlertView->frame();
    EXPECT_DOUBLE_EQ(picture.origin.y, 25);
    // The picture's middle lies 65 right of the view's: 187.5 + 65 = 252.5 here, and 333.5 + 65 =
    // 398.5 after the turn below.
    EXPECT_DOUBLE_EQ(picture.origin.x + picture.size.width / 2, 375.0 / 2 + 65);
    EXPECT_EQ(picture.size, hint.size());

    teach->setFrame({0, 0, 667, 375});
    window->layoutIfNeeded();
    EXPECT_EQ(teach->backImageView->frame(), teach->bounds());
    EXPECT_DOUBLE_EQ(teach->pullAlertView->frame().origin.x + picture.size.width / 2, 667.0 / 2 + 65);
}

TEST(TeachViewTest, ATapOnThePictureRemovesTheGuideAndRunsTheActionLater) {
    const auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    const auto teach = TeachView::create(window->bounds());
    int taps = 0;
    teach->teachViewTapAction = [&taps] { ++taps; };
    window->addSubview(teach);
    window->layoutIfNeeded();
    window->tap(teach->pullAlertView);
    EXPECT_FALSE(teach->superview());
    EXPECT_EQ(taps, 0) << "run on the main loop";
    // Lets the main loop run once without time passing; the action comes only after the guide has
    // left the window.
    qvtest::advance(0);
    EXPECT_EQ(taps, 1);
}

TEST(TeachViewTest, WithoutAnActionATapOnlyRemovesIt) {
    const auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    const auto teach = TeachView::create(window->bounds());
    window->addSubview(teach);
    window->layoutIfNeeded();
    // A point low on the left, away from the picture, so the veil takes taps too.
    window->tap(gfx::Point{20, 600});
    EXPECT_FALSE(teach->superview());
}

TEST(WindowLaunchTest, AppWindowIsKeyWhiteAndShowsTheLightStatusBar) {
    auto& application = ui::Application::sharedApplication();
    // Hidden first, so that the check below proves appWindow() shows the bar again.
    application.setStatusBarHidden(true);
    const auto window = appWindow();
    EXPECT_EQ(window->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(window->backgroundColor(), gfx::Color::white());
    EXPECT_FALSE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

}  // namespace
