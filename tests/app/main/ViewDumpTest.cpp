/*
 * Builds a small window tree, then checks how the program dumps it as text, finds and taps views
 * by their text, and writes dumps and screenshots to files. The fixture makes its window key and
 * visible, and the program finds it there without being handed it, so the same tree serves direct
 * calls to dumpVisibleViews and calls through Program. The tree mixes views that must be listed
 * with ones that must not, and a counter records the button's taps. The alert test adds a second
 * root above that window, and the last test checks the number format that frames are printed in.
 */
#include "app/main/DeviceProfiles.h"
#include "app/main/Program.h"
#include "app/main/ProgramClock.h"
#include "app/main/ViewDump.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ui::Label> label(const std::string& text, const gfx::Rect& frame) {
    auto view = ui::Label::create(frame);
    view->setText(text);
    return view;
}

class ViewDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        // The fractions are there for the rounding: 10.25 is dumped as 10.3 and 30.04 as 30.
        window->addSubview(label("比分", {10.25, 20, 100, 30.04}));
        auto panel = ui::View::create({0, 50, 375, 200});
        window->addSubview(panel);
        // The frame is relative to the panel at y 50, so the dump must show y 100 + 50 = 150.
        button = ui::Button::create(gfx::Rect{10, 100, 80, 40});
        button->setTitle("关注", ui::ControlStates::Normal);
        button->addTarget(std::weak_ptr<const void>(button), std::function<void()>([this] { ++taps; }),
                          ui::ControlEvent::TouchUpInside);
        panel->addSubview(button);
        auto hidden = label("隐藏", {0, 0, 50, 20});
        hidden->setHidden(true);
        panel->addSubview(hidden);
        auto faded = ui::View::create({0, 0, 50, 20});
        // Not quite zero, yet the view counts as invisible, and so does its label, which is not
        // faded itself.
        faded->setAlpha(0.005);
        faded->addSubview(label("透明", {0, 0, 50, 20}));
        panel->addSubview(faded);
        // Outside the window itself, but its child reaches into it.
        auto outside = ui::View::create({-200, 0, 100, 20});
        // In window points the label starts at -200 + 150 = -50 and is 100 wide, so its right half
        // is on screen.
        outside->addSubview(label("边缘", {150, 0, 100, 20}));
        window->addSubview(outside);
        // Starts at y 700, below the window's height of 667, so the dump must leave it out.
        window->addSubview(label("屏幕外", {0, 700, 100, 20}));
    }

    // The profile's screen has the fixture window's size, 375 x 667, which the dump and screenshot
    // checks rely on. The name must be a known one, as the lookup's result is dereferenced at
    // once.
    std::unique_ptr<Program> program() {
        auto clock = std::make_shared<ProgramClock>(std::make_shared<fnd::ManualClock>());
        return std::make_unique<Program>(*findDeviceProfile("iphone6"), clock, nullptr);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> button;
    int taps = 0;
};

TEST_F(ViewDumpTest, ListsTheVisibleViewsWithFramesInWindowPointsAndTheirTexts) {
    window->layoutIfNeeded();
    // The title's place depends on text measuring, so the expected line is built from the real
    // frame; layout has to run first for that frame to be final.
    const gfx::Rect title = frameInWindow(*button->titleLabel());
    const std::string titleFrame = dumpNumber(title.origin.x) + "," + dumpNumber(title.origin.y) + "," +
                                   dumpNumber(title.size.width) + "," + dumpNumber(title.size.height);
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    // Each level indents by two spaces. The view at x -200 has no line of its own, and its child
    // moves up to the level the parent would have had.
    EXPECT_EQ(dump,
              "UIWindow 0,0,375,667\n"
              "  UILabel 10.3,20,100,30 \"比分\"\n"
              "  UIView 0,50,375,200\n"
              "    UIButton 10,150,80,40 \"关注\"\n"
              "      UILabel " + titleFrame + " \"关注\"\n"
              "  UILabel -50,0,100,20 \"边缘\"\n")
        << dump;
}

TEST_F(ViewDumpTest, TapByTextHitsTheFirstVisibleViewShowingExactlyThatText) {
    auto running = program();
    std::string message;
    EXPECT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    EXPECT_EQ(taps, 1);
    // A part of the button's title is no match, and neither is a hidden label's full text.
    EXPECT_EQ(running->tapText("关", message), ExitStatus::kTextNotFound);
    EXPECT_EQ(running->tapText("隐藏", message), ExitStatus::kTextNotFound);
    EXPECT_NE(message.find("隐藏"), std::string::npos);
    EXPECT_EQ(taps, 1);
}

TEST_F(ViewDumpTest, AShownAlertIsDumpedAboveTheWindowAndItsButtonsTap) {
    // Starts at a value that is no button index, so a click that never arrives cannot pass for
    // one.
    long clicked = -1;
    struct Delegate : ui::AlertViewDelegate {
        long* clicked;
        explicit Delegate(long* target) : clicked(target) {}
        bool responds(Op) const override { return true; }
        void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override { *clicked = index; }
    };
    auto delegate = std::make_shared<Delegate>(&clicked);
    auto alert = ui::AlertView::create("更新提醒", "有新版本", delegate, "取消", {"立即更新"});
    alert->show();
    auto running = program();
    running->frame();
    const std::string dump = dumpVisibleViews(running->screenRoots(), running->screenSize());
    EXPECT_NE(dump.find("UILabel"), std::string::npos);
    EXPECT_NE(dump.find("\"更新提醒\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("UIButton"), std::string::npos);

    std::string message;
    ASSERT_EQ(running->tapText("立即更新", message), ExitStatus::kDone);
    running->frame();
    // The cancel button has index 0, so the first other title has index 1.
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(alert->isVisible());
    // With the alert gone, the fixture's window is the one root left.
    EXPECT_EQ(running->screenRoots().size(), 1u);
}

TEST_F(ViewDumpTest, DumpAndScreenshotWriteFilesOrReportThatTheyCannot) {
    auto running = program();
    std::string message;
    const auto tree = qvtest::appHome() / "tree.txt";
    ASSERT_EQ(running->dump(tree, message), ExitStatus::kDone);
    EXPECT_EQ(qvtest::readTextFile(tree), dumpVisibleViews({window}, {375, 667}));
    const auto picture = qvtest::appHome() / "screen.png";
    ASSERT_EQ(running->screenshot(picture, message), ExitStatus::kDone);
    const gfx::Image image = gfx::Image::fromFile(picture, 1);
    // The screen is 375 x 667 points at scale 2, hence 750 x 1334 pixels.
    EXPECT_EQ(image.pixelWidth(), 750);
    EXPECT_EQ(image.pixelHeight(), 1334);

    // The parent folder does not exist and is not created; the failure comes back as a status.
    EXPECT_EQ(running->dump(qvtest::appHome() / "missing" / "tree.txt", message), ExitStatus::kCannotWrite);
    EXPECT_EQ(running->screenshot(qvtest::appHome() / "missing" / "s.png", message), ExitStatus::kCannotWrite);
}

TEST(ViewDumpNumbersTest, RoundToOneDecimalWithoutTrailingZeros) {
    EXPECT_EQ(dumpNumber(12), "12");
    EXPECT_EQ(dumpNumber(12.04), "12");
    // A tie goes away from zero: 12.25 is exact in binary, and rounding half to even would give
    // 12.2.
    EXPECT_EQ(dumpNumber(12.25), "12.3");
    // A small negative rounds to plain 0, without a minus sign.
    EXPECT_EQ(dumpNumber(-0.01), "0");
    EXPECT_EQ(dumpNumber(-3.5), "-3.5");
}

}  // namespace
