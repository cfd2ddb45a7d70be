/*
 * Exercises the progress overlay in its two uses: one attached to a given view, and one status
 * overlay reached through static calls. The fixture puts a full-size content view with a tap
 * counter in the key window, so a test can tell whether touches get past the overlay. Hiding runs
 * through a delay and a fade on the manual clock, and the overlay's place among its parent's
 * subviews shows whether it has really left.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>

using ui::ProgressHUD;

class ProgressHUDTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
        content = ui::View::create({0, 0, 320, 480});
        window->addSubview(content);
        content->addGestureRecognizer(ui::TapGestureRecognizer::create(content, [this](auto&) { ++taps; }));
    }
    // Looks at direct subviews only, by pointer identity, so a view nested deeper is not found.
    static bool contains(const std::shared_ptr<ui::View>& parent, const std::shared_ptr<ui::View>& child) {
        const auto& subviews = parent->subviews();
        return std::find(subviews.begin(), subviews.end(), child) != subviews.end();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> content;
    int taps = 0;
};

TEST_F(ProgressHUDTest, HidesAfterTheDelayThenLeavesAndCompletes) {
    auto hud = ProgressHUD::showHUDAddedTo(content, true);
    ASSERT_TRUE(hud);
    EXPECT_EQ(ProgressHUD::HUDForView(content), hud);
    hud->setLabelText("正在保存");
    hud->setDetailsLabelText("details");
    int completions = 0;
    hud->setCompletionBlock([&] { ++completions; });
    hud->hide(true, 2.0);
    advance(1.99);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_TRUE(contains(content, hud));
    // 1.99 + 0.01 completes the two-second delay, then comes the fade; the extra 0.001 steps past
    // its end, so rounding can't leave it unfinished.
    advance(0.01 + ProgressHUD::kFadeDuration + 0.001);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_FALSE(contains(content, hud));
    EXPECT_EQ(completions, 1);
    // With the overlay gone from the view there is nothing to hide, which the call reports as
    // false.
    EXPECT_FALSE(ProgressHUD::hideHUDForView(content, false));
}

TEST_F(ProgressHUDTest, ShowingAgainCancelsADelayedHide) {
    auto hud = ProgressHUD::create(content);
    content->addSubview(hud);
    hud->show(false);
    hud->hide(false, 1.0);
    hud->show(false);
    // Two seconds is past the cancelled hide's one second, so a timer left running would have
    // hidden the overlay by now.
    advance(2);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_TRUE(contains(content, hud));  // removeFromSuperViewOnHide is off for a made HUD
    hud->hide(false);
    EXPECT_TRUE(contains(content, hud));
}

TEST_F(ProgressHUDTest, ModesChooseTheIndicator) {
    auto hud = ProgressHUD::showHUDAddedTo(content, false);
    const auto holds = [&](const std::shared_ptr<ui::View>& view) { return contains(hud->bezel(), view); };
    EXPECT_TRUE(holds(hud->indicator()));
    EXPECT_TRUE(hud->indicator()->isAnimating());
    hud->setMode(ui::ProgressHUDMode::Determinate);
    hud->setProgress(1.5);
    // Progress above the range is held at its end: 1.5 becomes 1.0.
    EXPECT_DOUBLE_EQ(hud->progress(), 1.0);
    EXPECT_FALSE(holds(hud->indicator()));
    auto custom = ui::View::create({0, 0, 30, 30});
    hud->setCustomView(custom);
    hud->setMode(ui::ProgressHUDMode::CustomView);
    EXPECT_TRUE(holds(custom));
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText("only text");
    EXPECT_FALSE(holds(custom));
    // The bezel is centred during layout, so its position can be read only after this; the middle
    // of 320 by 480 is (160, 240).
    hud->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(hud->bezel()->center().x, 160);
    EXPECT_DOUBLE_EQ(hud->bezel()->center().y, 240);
}

TEST_F(ProgressHUDTest, StatusHUDBlocksOrPassesTouches) {
    auto hud = ProgressHUD::showWithStatus("正在下载图片");
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "正在下载图片");
    window->tap(gfx::Point{100, 100});
    EXPECT_EQ(taps, 1);  // touches pass
    // A second call reuses the overlay on screen, replacing its text and, through the flag, its
    // handling of touches.
    EXPECT_EQ(ProgressHUD::showWithStatus("正在删除", true), hud);
    EXPECT_EQ(hud->labelText(), "正在删除");
    window->tap(gfx::Point{100, 100});
    EXPECT_EQ(taps, 1);  // blocked
    ProgressHUD::dismiss();
    advance(ProgressHUD::kFadeDuration + 0.001);
    EXPECT_FALSE(contains(window, hud));
    // The shared pointer is cleared as well as the view removed, so a finished status overlay is
    // not found again.
    EXPECT_EQ(ProgressHUD::statusHUD(), nullptr);
}

TEST_F(ProgressHUDTest, DrawsEveryMode) {
    auto hud = ProgressHUD::showHUDAddedTo(content, false);
    hud->setLabelText("下载中");
    hud->setDimBackground(true);
    for (auto mode : {ui::ProgressHUDMode::Indeterminate, ui::ProgressHUDMode::Determinate, ui::ProgressHUDMode::Text}) {
        hud->setMode(mode);
        hud->setProgress(0.4);
        // Scale 1 makes pixels equal points, so (160, 240) below is the window's centre.
        const gfx::Image picture = ui::renderToImage(window, 1);
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(picture.colorAt(160, 240).a, 0.5);  // the bezel in the middle
    }
}
