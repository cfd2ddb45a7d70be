/*
 * Checks short messages that queue per view: one is shown, later ones wait, and the next appears
 * once the current one has faded out after its time or a tap. Tests hold on to the shown toast and
 * move the manual clock, then look for it among the window's subviews. Another view has its own
 * queue, so toasts in different views can be up together.
 */
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>

using ui::Toast;

class ToastTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    // A null toast counts as not on screen, and only the window's direct subviews are searched, so
    // a toast inside another view would not be found.
    bool onScreen(const std::shared_ptr<Toast>& toast) const {
        const auto& subviews = window->subviews();
        return toast && std::find(subviews.begin(), subviews.end(), toast) != subviews.end();
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(ToastTest, OneAtATimePerViewEachForItsDuration) {
    Toast::show(window, "first");
    Toast::show(window, "second", 1.0);
    const auto first = Toast::currentToast(*window);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "first");
    EXPECT_TRUE(onScreen(first));
    EXPECT_EQ(Toast::queuedCount(*window), 1u);
    // At the bottom, centred.
    EXPECT_DOUBLE_EQ(first->frame().maxY(), 480 - Toast::kEdgeMargin);
    EXPECT_DOUBLE_EQ(first->frame().midX(), 160);

    // The stay is counted from the moment of showing: 0.01 before its end the toast is still up,
    // and the fade comes on top.
    advance(Toast::kDefaultDuration - 0.01);
    EXPECT_TRUE(onScreen(first));
    advance(0.01 + Toast::kFadeDuration + 0.001);
    EXPECT_FALSE(onScreen(first));
    const auto second = Toast::currentToast(*window);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "second");
    EXPECT_TRUE(onScreen(second));
    EXPECT_EQ(Toast::queuedCount(*window), 0u);

    advance(1.0 + Toast::kFadeDuration + 0.001);
    EXPECT_FALSE(onScreen(second));
    EXPECT_EQ(Toast::currentToast(*window), nullptr);
}

TEST_F(ToastTest, TapDismissesAndTheNextFollows) {
    Toast::show(window, "tap me");
    Toast::show(window, "next");
    const auto first = Toast::currentToast(*window);
    ASSERT_TRUE(first);
    // The tap goes through the window at the toast's centre, so the toast must be found by hit
    // testing to be dismissed.
    window->tap(first->center());
    advance(Toast::kFadeDuration + 0.001);
    EXPECT_FALSE(onScreen(first));
    ASSERT_TRUE(Toast::currentToast(*window));
    EXPECT_EQ(Toast::currentToast(*window)->text(), "next");
}

TEST_F(ToastTest, PositionsSeparateViewsAndEmptyText) {
    auto panel = ui::View::create({0, 0, 200, 100});
    window->addSubview(panel);
    Toast::show(panel, "");
    // Empty text shows nothing and takes no place in the queue, so the next toast for this panel
    // appears at once.
    EXPECT_EQ(Toast::currentToast(*panel), nullptr);
    Toast::show(panel, "centre", 2.0, ui::ToastPosition::Center);
    Toast::show(window, "top", 2.0, ui::ToastPosition::Top);
    const auto centre = Toast::currentToast(*panel);
    const auto top = Toast::currentToast(*window);
    ASSERT_TRUE(centre && top);  // one per view, both at once
    EXPECT_DOUBLE_EQ(centre->frame().midY(), 50);
    EXPECT_DOUBLE_EQ(top->frame().minY(), Toast::kEdgeMargin);
    // A toast may take up to 80% of its view's width, here 160 of 200; the 1e-9 allows for
    // rounding.
    EXPECT_LE(centre->frame().size.width, 200 * 0.8 + 1e-9);
}

TEST_F(ToastTest, KeyWindowTextToastStaysOneAndAHalfSeconds) {
    // No view is named, so the toast goes to the key window, which SetUp has to have made key.
    Toast::showText("saved");
    const auto toast = Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_DOUBLE_EQ(toast->duration(), Toast::kTextToastDuration);
    EXPECT_DOUBLE_EQ(toast->label()->font().pointSize(), 14);
    // The literal 1.5 pins the constant's value: a longer one would keep the toast on screen past
    // this step.
    advance(1.5 + Toast::kFadeDuration + 0.001);
    EXPECT_FALSE(onScreen(toast));
}
