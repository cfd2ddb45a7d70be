/*
 * Checks three kinds of alert: one laid out by the app itself inside a window, one shared by the
 * whole run, and one whose taps go to a handler kept with a view controller. The first kind is
 * measured with a fixed text measurer and a hand-driven clock, so frames and removal times can be
 * compared with exact numbers. The other two are tapped directly by index or title, and the checks
 * look at which receiver hears of it. Ownership matters in these: neither a delegate nor a
 * controller may be kept alive by its alert.
 */
#include "core/ColorExtensions.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/KRTAlertView.h"
#include "ui/SingleShowAlert.h"
#include "ui/ViewControllerAlert.h"

#include <gtest/gtest.h>

namespace {

class AlertViewsTest : public ManualClockTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    void SetUp() override {
        // The measurer must be in place before an alert is laid out, since the expected frames are
        // worked out from its text heights. The alerts are shown without naming a window, and the
        // tests look for them in this one.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window->makeKeyAndVisible();
    }
    std::vector<std::shared_ptr<KRTAlertView>> alertsOnScreen() const {
        std::vector<std::shared_ptr<KRTAlertView>> found;
        for (const auto& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<KRTAlertView>(view)) found.push_back(alert);
        }
        return found;
    }
};

// Tags count from 1 in the order of `otherButtons`. The result is null when no view has the tag or
// the view is not a button.
std::shared_ptr<ui::Button> button(const KRTAlertView& alert, long tag) {
    return std::dynamic_pointer_cast<ui::Button>(alert.mainView->viewWithTag(tag));
}

TEST_F(AlertViewsTest, TwoButtonsSideBySideCancelLastAndTapReportsItsNumber) {
    std::vector<long> taps;
    const auto alert = KRTAlertView::showAlertWithTitle("推送", "m", "忽略", [&](long n) { taps.push_back(n); }, "查看");
    alert->layoutIfNeeded();
    EXPECT_EQ(alert->tag(), KRTAlertView::kAlertTag);
    EXPECT_EQ(alert->otherButtons, (std::vector<std::string>{"查看", "忽略"}));
    // Title 16 pt CJK: 19.2 high, label 34.2; message 16.8 at 44.7; buttons at 71.5.
    const double y = 34.2 + 0.5 + 10 + 16.8 + 10;
    const auto view = button(*alert, 1);
    const auto ignore = button(*alert, 2);
    ASSERT_TRUE(view && ignore);
    EXPECT_EQ(view->currentTitle(), "查看");
    EXPECT_EQ(view->currentTitleColor(), colorWithHex("#82bdfc", 1));
    EXPECT_EQ(ignore->currentTitleColor(), colorWithHex("#ababab", 1));
    EXPECT_NEAR(view->frame().origin.y, y, 1e-9);
    EXPECT_NEAR(view->frame().origin.x, 0, 1e-9);
    EXPECT_NEAR(ignore->frame().origin.x, 115, 1e-9);
    EXPECT_NEAR(ignore->frame().size.width, 115, 1e-9);
    EXPECT_NEAR(alert->mainView->frame().size.height, y + 33, 1e-9);
    EXPECT_EQ(alert->mainView->center(), alert->center());
    ASSERT_TRUE(alert->titleLine);
    EXPECT_NEAR(alert->titleLine->frame().origin.y, 34.2, 1e-9);

    // The handler gets the button's tag, so the first button reports 1, not 0. The alert leaves
    // the window only once the removal delay has passed, hence the clock step before the last
    // check.
    view->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, std::vector<long>{1});
    advance(KRTAlertView::kRemoveDelay);
    EXPECT_TRUE(alertsOnScreen().empty());
}

TEST_F(AlertViewsTest, RendersToAPictureThatCanBeLookedAt) {
    const auto alert = KRTAlertView::showAlertWithTitle("推送", "比赛即将开始", "忽略", nullptr, "查看");
    advance(1);
    const auto path = qvtest::appHome() / "alert.png";
    ASSERT_TRUE(ui::renderToPNG(window, path));
    const auto picture = gfx::Image::fromFile(path);
    ASSERT_FALSE(picture.isNull());
    // The panel sits in the middle of the screen; its corner is outside it.
    const gfx::Rect panel = alert->mainView->convertRectToView(alert->mainView->bounds(), nullptr);
    // The factor 2 turns points into pixels of the picture: the middle of the 375-point window,
    // 187.5, becomes column 375. The sample is taken 3 points below the panel's top edge.
    const auto inside = picture.colorAt(static_cast<int>(panel.midX() * 2), static_cast<int>((panel.minY() + 3) * 2));
    const auto corner = picture.colorAt(2, 2);
    EXPECT_NE(inside, corner);
}

TEST_F(AlertViewsTest, ThreeButtonsStackWithALineAboveEachAndNoTitleStartsAtTen) {
    // No cancel title is given, yet a default one is added, so "A" and "B" make three buttons, and
    // three are stacked instead of set side by side. Without a title the message starts at 10, the
    // buttons at 36.8, 69.8 and 102.8, and the panel is 36.8 + 99 = 135.8 high.
    const auto alert = KRTAlertView::showAlertWithTitle("", "m", std::nullopt, nullptr, "A", {"B"});
    alert->layoutIfNeeded();
    EXPECT_FALSE(alert->lblTitle);
    EXPECT_FALSE(alert->titleLine);
    EXPECT_NEAR(alert->lblMessage->frame().origin.y, 10, 1e-9);
    const double first = 10 + 16.8 + 10;
    EXPECT_NEAR(alert->mainView->frame().size.height, first + 99, 1e-9);
    ASSERT_EQ(alert->buttonLines().size(), 3u);
    for (long i = 1; i <= 3; ++i) {
        const double y = first + 33.0 * static_cast<double>(i - 1);
        EXPECT_NEAR(button(*alert, i)->frame().origin.y, y, 1e-9) << i;
        EXPECT_NEAR(button(*alert, i)->frame().size.width, 230, 1e-9);
        EXPECT_NEAR(alert->buttonLines()[static_cast<std::size_t>(i - 1)]->frame().origin.y, y, 1e-9);
    }
    // Laying out again does not pile up lines.
    alert->setNeedsLayout();
    alert->layoutIfNeeded();
    EXPECT_EQ(alert->buttonLines().size(), 3u);
    // A tap without a handler only removes the alert; the missing cancel title is "取消".
    EXPECT_EQ(button(*alert, 3)->currentTitle(), "取消");
    button(*alert, 3)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    advance(KRTAlertView::kRemoveDelay);
    EXPECT_TRUE(alertsOnScreen().empty());
}

TEST_F(AlertViewsTest, FurtherTitlesSkipNonTextsAndStopAtNull) {
    // The missing first title is passed over, but a null inside the list ends it: "B" is taken, 7
    // and the object are skipped, "C" is taken and "D" is never reached. The cancel title then
    // goes last.
    const auto alert = KRTAlertView::showAlertWithTitle(
        "t", "m", "否", nullptr, std::nullopt, {"B", 7, fnd::Json::object(), "C", nullptr, "D"});
    EXPECT_EQ(alert->otherButtons, (std::vector<std::string>{"B", "C", "否"}));
}

TEST_F(AlertViewsTest, ASecondAlertLeavesOnlyItselfAfterTheRemovalDelay) {
    const auto first = KRTAlertView::showAlertWithTitle("a", "m", "OK", nullptr, std::nullopt);
    const auto second = KRTAlertView::showAlertWithTitle("b", "m", "OK", nullptr, std::nullopt);
    EXPECT_EQ(alertsOnScreen().size(), 2u);
    // Showing the second alert starts the removal of the first. Both are still there at 0.12 s and
    // one is left at 0.13 s, so the delay lies between these two.
    advance(0.12);
    EXPECT_EQ(alertsOnScreen().size(), 2u);
    advance(0.01);
    EXPECT_EQ(alertsOnScreen(), std::vector<std::shared_ptr<KRTAlertView>>{second});
}

struct RecordingDelegate : ui::AlertViewDelegate {
    std::vector<long> clicks;
    void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override { clicks.push_back(index); }
};

// Needs the first `sharedWithTitle` call of the process, because only that call's delegate hears
// the tap. The later call gets the same object back, and its title, message, delegate and extra
// button "X" are all ignored.
TEST(SingleShowAlertTest, FirstCallFixesTextsAndDelegateForTheRun) {
    const auto first = std::make_shared<RecordingDelegate>();
    const auto alert = SingleShowAlert::sharedWithTitle("您的网络不给力", "", first, "确定", std::nullopt);
    const auto later = std::make_shared<RecordingDelegate>();
    const auto again = SingleShowAlert::sharedWithTitle("提醒", "您的网络不给力", later, "确定", "X");
    EXPECT_EQ(again, alert);
    EXPECT_EQ(again->title(), "您的网络不给力");
    EXPECT_EQ(again->message(), "");
    EXPECT_EQ(again->numberOfButtons(), 1);
    again->show();
    EXPECT_TRUE(again->tapButtonAtIndex(0));
    EXPECT_EQ(first->clicks, std::vector<long>{0});
    EXPECT_TRUE(later->clicks.empty());
}

// Holds alone or after the test above: the texts are the same, and whichever delegate was fixed
// first is gone by the time of the tap.
TEST(SingleShowAlertTest, DelegateIsHeldWeaklyAndStaysTheFirstOneWhenGone) {
    std::weak_ptr<RecordingDelegate> watch;
    {
        // This is the only owning pointer, so the delegate dies at the end of the block unless the
        // alert holds on to it.
        const auto screen = std::make_shared<RecordingDelegate>();
        watch = screen;
        SingleShowAlert::sharedWithTitle("您的网络不给力", "", screen, "确定", std::nullopt);
    }
    EXPECT_TRUE(watch.expired());
    const auto later = std::make_shared<RecordingDelegate>();
    const auto alert = SingleShowAlert::sharedWithTitle("提醒", "", later, "确定", std::nullopt);
    EXPECT_EQ(alert->delegate(), nullptr);
    alert->show();
    // With no delegate left the tap is still accepted and closes the alert; the later delegate
    // does not step in.
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_TRUE(later->clicks.empty());
    EXPECT_FALSE(alert->isVisible());
}

TEST(ViewControllerAlertTest, TapsReachTheControllersHandlerWithSystemIndexes) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::optional<std::string>> more;
        std::string tap;
        long index;
        long buttons;
    };
    // Cancel takes index 0 when present, "A" comes next, then the further titles. With cancel, "A"
    // and "B" the last is 2; without cancel "A" moves down to 0. In the last row the null ends the
    // list, so "C" is not added and two buttons remain.
    const std::vector<Case> cases = {
        {"取消", {"B"}, "B", 2, 3},
        {"取消", {}, "取消", 0, 2},
        {std::nullopt, {"B"}, "A", 0, 2},
        {"取消", {std::nullopt, "C"}, "A", 1, 2},
    };
    for (const auto& c : cases) {
        const auto controller = ui::ViewController::create();
        std::vector<long> seen;
        const auto alert = showAlertWithTitle(
            controller, "t", "m", [&](long index, ui::AlertView&) { seen.push_back(index); }, c.cancel, "A", c.more);
        ASSERT_TRUE(alert && alert->isVisible());
        EXPECT_EQ(alert->numberOfButtons(), c.buttons) << c.tap;
        EXPECT_TRUE(alert->tapButtonWithTitle(c.tap));
        EXPECT_EQ(seen, std::vector<long>{c.index}) << c.tap;
        EXPECT_TRUE(AlertClickBlick(*controller)) << "the handler stays set";
    }
}

TEST(ViewControllerAlertTest, NewAlertReplacesTheHandlerAndAGoneControllerDropsIt) {
    auto controller = ui::ViewController::create();
    int firstCalls = 0;
    int secondCalls = 0;
    const auto old = showAlertWithTitle(controller, "t", "m", [&](long, ui::AlertView&) { ++firstCalls; }, "取消", "A");
    showAlertWithTitle(controller, "t", "m", [&](long, ui::AlertView&) { ++secondCalls; }, "取消", "A");
    // The handler belongs to the controller, not to the alert: the tap on the old alert runs the
    // handler set by the newer one.
    EXPECT_TRUE(old->tapButtonAtIndex(1));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);

    const std::weak_ptr<ui::ViewController> watch = controller;
    const auto late = showAlertWithTitle(controller, "t", "m", [&](long, ui::AlertView&) { ++secondCalls; }, "取消", "A");
    // Drops the test's only reference to the controller, and its handler goes with it. The tap
    // below is still accepted, but the count stays at 1.
    controller.reset();
    EXPECT_TRUE(watch.expired()) << "the alert does not keep its controller";
    EXPECT_TRUE(late->tapButtonAtIndex(1));
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FALSE(showAlertWithTitle(nullptr, "t", "m", nullptr, "取消", "A"));
}

}  // namespace
