/*
 * Checks how windows track the key window, host a root controller's view and handle the first
 * responder. The key window and the current first responder are read through static calls, so that
 * state is shared between windows. Objects are dropped partway through the tests to show who still
 * holds them.
 */
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using ui::View;
using ui::Window;

class FakeController : public ui::Responder {
public:
    // Starts at 10 x 10, so a frame equal to the window's bounds shows that the window resized it.
    std::shared_ptr<View> view = View::create({0, 0, 10, 10});
    std::shared_ptr<View> viewForRootInstallation() override { return view; }
};

TEST(WindowTest, DefaultsToTheMainScreenAndKeepsOneKeyWindow) {
    auto first = Window::create();
    EXPECT_EQ(first->frame(), (gfx::Rect{0, 0, 375, 667}));
    EXPECT_EQ(first->window(), first);
    EXPECT_EQ(Window::keyWindow(), nullptr);
    first->makeKeyAndVisible();
    EXPECT_TRUE(first->isKeyWindow());
    auto second = Window::create({0, 0, 100, 100});
    second->makeKeyWindow();
    EXPECT_EQ(Window::keyWindow(), second);
    EXPECT_FALSE(first->isKeyWindow());
    // Being key does not keep a window alive, and first does not become key again when second
    // goes.
    second.reset();
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

TEST(WindowTest, RootViewControllerInstallsItsViewAndReplacingReleasesTheOld) {
    auto window = Window::create();
    auto controller = std::make_shared<FakeController>();
    window->setRootViewController(controller);
    EXPECT_EQ(window->rootViewController(), controller);
    EXPECT_EQ(window->rootViewControllerAs<FakeController>(), controller);
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], controller->view);
    EXPECT_EQ(controller->view->frame(), window->bounds());
    window->setFrame({0, 0, 414, 736});  // the root view follows the window
    EXPECT_EQ(controller->view->frame(), (gfx::Rect{0, 0, 414, 736}));

    // After controller.reset() below the test holds no strong pointer, so expiry proves that
    // replacing the root releases the old controller. oldView is kept separately to be examined
    // afterwards.
    std::weak_ptr<FakeController> old = controller;
    auto oldView = controller->view;
    controller.reset();
    auto replacement = std::make_shared<FakeController>();
    window->setRootViewController(replacement);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(oldView->superview(), nullptr);
    EXPECT_EQ(window->subviews().back(), replacement->view);
}

TEST(WindowTest, FirstResponderNeedsAWindowAndResignsWhenLeavingIt) {
    class Field : public View {
    public:
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto window = Window::create();
    auto field = View::make<Field>({0, 0, 10, 10});
    // Refused although Field accepts the role, because it is in no window yet.
    EXPECT_FALSE(field->becomeFirstResponder());
    window->addSubview(field);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(field->becomeFirstResponder());
    // Leaving the window gives up the role without a call to endEditing.
    field->removeFromSuperview();
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(View::create()->becomeFirstResponder());  // plain views refuse
}

}  // namespace
