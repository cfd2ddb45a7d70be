// The comment input bar rides on a shown keyboard only while it is told to follow it.

#include "comments/InputTextView.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/core/Window.h"

#include <gtest/gtest.h>

namespace {

class InputTextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        // A page view below a 64-point bar, so window and page coordinates differ.
        page = ui::View::create({0, 64, 375, 603});
        window->addSubview(page);
        bar = InputTextView::create({0, 603 - InputTextView::kBarHeight, 375, InputTextView::kBarHeight});
        page->addSubview(bar);
    }
    void TearDown() override { ui::Keyboard::shared().resetForTesting(); }

    // The keyboard's top in the page's coordinates.
    double keyboardTopInPage() const { return page->convertRectFromView(ui::Keyboard::shared().shownFrame(), nullptr).minY(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> page;
    std::shared_ptr<InputTextView> bar;
};

TEST_F(InputTextViewTest, AFollowingBarRestsOnTheKeyboardAndGoesBackWhenItHides) {
    const gfx::Rect resting = bar->frame();
    bar->addNotifition();
    ui::Keyboard::shared().show();
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), keyboardTopInPage());
    EXPECT_EQ(bar->frame().size, resting.size);
    ui::Keyboard::shared().hide();
    EXPECT_EQ(bar->frame(), resting);
}

TEST_F(InputTextViewTest, ABarThatDoesNotFollowStaysWhereItIs) {
    // Moved out of the way (below the page), as the page does while the barrage holds the bottom.
    const gfx::Rect below{0, 603, 375, InputTextView::kBarHeight};
    bar->setFrame(below);
    bar->removeNotifition();
    ui::Keyboard::shared().show();
    EXPECT_EQ(bar->frame(), below);
    ui::Keyboard::shared().hide();
    EXPECT_EQ(bar->frame(), below);
}

}  // namespace
