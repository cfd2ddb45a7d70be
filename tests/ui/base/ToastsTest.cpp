/*
 * Checks banners that slide into a host view and short bubbles raised for a controller or the
 * window. Tosat::showToast() returns nothing, so the tests fetch each banner from
 * registeredToasts(), where new ones go to the back and finished ones disappear. Time moves only
 * through advance(), which makes the slide-in, the stay and the slide-out exact. buttonsOf() finds
 * a banner's buttons so that taps can be sent to them directly.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "platform/foundation/Json.h"
#include "ui/ToastExtensions.h"
#include "ui/Tosat.h"

namespace {

class ToastsTest : public ManualClockTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::View> host = ui::View::create({0, 0, 375, 667});
    void SetUp() override {
        // Fixed character widths make line breaks, and so banner heights, independent of the fonts
        // installed. 18 characters take 18 x 16 = 288 of the 294 points; a 19th would need 304.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window->addSubview(host);
        window->makeKeyAndVisible();
    }
    // 40 CJK characters: three lines of at most 18 at 16 pt in 294 pt.
    const std::string threeLines = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "字";
        return text;
    }();
};

// Collects buttons at any depth, each one before those nested in it and siblings from back to
// front. The tests rely on this order: index 0 is the cancelling button, index 1 the confirming
// one.
std::vector<std::shared_ptr<ui::Button>> buttonsOf(const ui::View& view) {
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& sub : view.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) found.push_back(button);
        for (auto& deeper : buttonsOf(*sub)) found.push_back(deeper);
    }
    return found;
}

}  // namespace

TEST_F(ToastsTest, BannerHeightFollowsTheTextAndTheButtons) {
    Tosat::showToast(threeLines, std::nullopt, std::nullopt, 2, host, std::nullopt);
    Tosat::showToast(threeLines, "取消", std::nullopt, 2, host, std::nullopt);
    const auto toasts = Tosat::registeredToasts();
    ASSERT_EQ(toasts.size(), 2u);
    // Three lines of text take 57 points; 20 are added without buttons and 70 with them.
    EXPECT_EQ(toasts[0]->viewHeight, 57 + 20);
    EXPECT_EQ(toasts[1]->viewHeight, 57 + 70);
    EXPECT_EQ(toasts[0]->toastView->tag(), 1);
    EXPECT_EQ(toasts[1]->toastView->tag(), 2);
    EXPECT_EQ(host->subviews().back(), toasts[1]->toastView);  // the second on top
    const auto buttons = buttonsOf(*toasts[1]->toastView);
    // One given title is enough to get both buttons.
    ASSERT_EQ(buttons.size(), 2u);
    // The buttons start 10 points below the text, at 57 + 10, and end at 127, the full height of
    // the banner.
    EXPECT_EQ(buttons[0]->frame(), (gfx::Rect{30, 67, 100, 60}));
    EXPECT_EQ(buttons[1]->frame(), (gfx::Rect{194, 67, 100, 60}));
    advance(0.3);
    EXPECT_EQ(toasts[0]->toastView->frame(), (gfx::Rect{0, 2, 375, 77}));
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "toast.png"));
}

TEST_F(ToastsTest, EachBannerStaysItsOwnTimeThenLeavesTheRegistry) {
    Tosat::showToast("短", std::nullopt, std::nullopt, 0.2f, host, std::nullopt);   // raised to 0.5 s
    Tosat::showToast("长", std::nullopt, std::nullopt, 3.8f, host, std::nullopt);
    EXPECT_EQ(Tosat::registeredToasts().front()->duration, 0.5f);
    // Slide-in, stay and slide-out of the first banner, plus a little slack: 1.11 s. The second
    // needs 0.3 + 3.8 + 0.3 = 4.4 s and is gone after the next step, at 4.91 s.
    advance(0.3 + 0.5 + 0.3 + 0.01);
    EXPECT_EQ(Tosat::registeredToasts().size(), 1u);
    advance(3.8);
    EXPECT_TRUE(Tosat::registeredToasts().empty());
    EXPECT_EQ(host->subviews().size(), 0u);
}

TEST_F(ToastsTest, ConfirmPostsOnceCancelPostsNothing) {
    int posted = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(this, "kBuyNotify", [&](const fnd::Notification&) { ++posted; });
    Tosat::showToast("购买?", "取消", "确定", 5, host, "kBuyNotify");
    auto toast = Tosat::registeredToasts().front();
    auto buttons = buttonsOf(*toast->toastView);
    // The buttons act on touch-down, so no matching touch-up is sent.
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchDown);  // already sliding out
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(toast->notifyID);

    Tosat::showToast("购买?", "取消", "确定", 5, host, "kBuyNotify");
    // The clock has not moved since the first banner was confirmed, so that one may still be
    // registered; the new one is at the back.
    toast = Tosat::registeredToasts().back();
    buttonsOf(*toast->toastView)[0]->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
    EXPECT_EQ(posted, 1);
    // Well short of the 5 s stay, so an empty registry shows that the taps dismissed the banners,
    // not the timer.
    advance(1);
    EXPECT_TRUE(Tosat::registeredToasts().empty());
    // The handler refers to a local counter and must be gone before this function returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ToastsTest, AToastNeverShownIsNotRegistered) {
    // Two separate reasons for not showing: no text, and no view to show it in.
    Tosat::showToast("", std::nullopt, std::nullopt, 2, host, std::nullopt);
    Tosat::showToast("没有视图", std::nullopt, std::nullopt, 2, nullptr, std::nullopt);
    EXPECT_TRUE(Tosat::registeredToasts().empty());
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ToastsTest, ControllerBubbleGoesOnTheStackViewAndIgnoresNonText) {
    auto screen = ui::ViewController::create();
    auto nav = ui::NavigationController::create(screen);
    window->setRootViewController(nav);
    fnd::RunLoop::main().runUntilIdle();
    showToast(*screen, fnd::Json(42));
    // The bubble is looked for on the navigation controller's view, which holds the stack, not on
    // the view of the screen passed in.
    EXPECT_EQ(ui::Toast::currentToast(*nav->view()), nullptr);
    showToast(*screen, fnd::Json("已收藏"));
    EXPECT_NE(ui::Toast::currentToast(*nav->view()), nullptr);
    // Without a controller the bubble goes on the window, which SetUp() made the key window.
    showToast("已复制");
    EXPECT_NE(ui::Toast::currentToast(*window), nullptr);
}
