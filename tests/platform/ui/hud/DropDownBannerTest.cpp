/*
 * Drives the banner through its slide in, its stay and its slide out on the manual clock. One
 * banner is current at a time, and showing another takes the first out of the window at once.
 */
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/DropDownBanner.h"
#include "tests/support/TestEnvironment.h"

class DropDownBannerTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 568});
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(DropDownBannerTest, SlidesInStaysAndLeaves) {
    int taps = 0;
    const auto banner = ui::DropDownBanner::show("下载成功", 1, 4.0, [&] { ++taps; });
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->superview(), window);
    advance(ui::DropDownBanner::kSlideDuration);
    EXPECT_EQ(banner->frame().origin.y, 0);
    advance(3.9);
    EXPECT_EQ(ui::DropDownBanner::current(), banner);
    // The stay is now complete, 3.9 + 0.1 = 4.0 seconds, and a second slide takes the banner out.
    advance(0.1 + ui::DropDownBanner::kSlideDuration);
    EXPECT_EQ(ui::DropDownBanner::current(), nullptr);
    EXPECT_EQ(taps, 0);
}

TEST_F(DropDownBannerTest, ATapRunsTheActionOnceAndHides) {
    int taps = 0;
    const auto first = ui::DropDownBanner::show("一", 0, 4.0, [&] { ++taps; });
    const auto second = ui::DropDownBanner::show("二", 2, 4.0, [&] { taps += 10; });
    EXPECT_EQ(first->superview(), nullptr);
    second->tap();
    second->tap();
    // Exactly 10 rules out two errors: the replaced banner's action would add 1, and a repeated
    // tap would make it 20.
    EXPECT_EQ(taps, 10);
    advance(ui::DropDownBanner::kSlideDuration);
    EXPECT_EQ(ui::DropDownBanner::current(), nullptr);
}
