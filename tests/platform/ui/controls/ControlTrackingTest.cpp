/*
 * Drives a control with simulated touches in a key window and checks which events it sends, and in
 * what order. The fixture registers a logging action for each touch event, so a test acts on the
 * window and then compares the log with the expected names. A star after a name means the control
 * was highlighted when that action ran. Later tests cover disabled controls, actions whose owner
 * has died, and a control released by its own action.
 */
#include "platform/ui/controls/Control.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using ui::Control;
using ui::ControlEvents;
namespace Event = ui::ControlEvent;

namespace {

const std::vector<std::pair<ControlEvents, std::string>> kEventNames = {
    {Event::TouchDown, "down"},          {Event::TouchDownRepeat, "repeat"},   {Event::TouchDragInside, "dragIn"},
    {Event::TouchDragOutside, "dragOut"}, {Event::TouchDragEnter, "enter"},     {Event::TouchDragExit, "exit"},
    {Event::TouchUpInside, "upIn"},      {Event::TouchUpOutside, "upOut"},     {Event::TouchCancel, "cancel"},
};

// A window with one control at (100, 100, 100, 44) whose events are written to `log`.
class ControlTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        control = ui::View::make<Control>({100, 100, 100, 44});
        window->addSubview(control);
        for (const auto& [bit, name] : kEventNames) {
            // The action lasts only as long as its owner, so the fixture has to keep owner alive
            // or nothing would be logged. C++17 lambdas cannot capture a structured binding by
            // name, hence the copy in n.
            control->addTarget(owner, [this, n = name](Control& c) {
                log.push_back(n + (c.isHighlighted() ? "*" : ""));
            }, bit);
        }
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Control> control;
    // Only the lifetime and the address of this object matter; its value is not read.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ControlTrackingTest, SequencesGiveThePlatformsEvents) {
    struct Case {
        const char* name;
        std::vector<gfx::Point> moves;  // after touch-down at (150, 120)
        bool cancel;
        // In "out and back", (150, 300) is below y 214, so that move gives exit and then dragOut.
        // (150, 130) is inside again and gives enter and then dragIn, so the release counts as
        // inside.
        Log expected;
    };
    // The control's bounds grown by 70 points: x 30..270, y 30..214 in the window.
    const std::vector<Case> cases = {
        {"tap", {}, false, {"down*", "upIn"}},
        {"drag within the margin", {{260, 200}}, false, {"down*", "dragIn*", "upIn"}},
        {"drag out", {{150, 300}}, false, {"down*", "exit", "dragOut", "upOut"}},
        {"out and back", {{150, 300}, {150, 130}}, false, {"down*", "exit", "dragOut", "enter*", "dragIn*", "upIn"}},
        {"cancelled", {{160, 120}}, true, {"down*", "dragIn*", "cancel"}},
    };
    for (const auto& c : cases) {
        log.clear();
        qvtest::advance(1);  // no double tap
        auto touch = window->touchDown({150, 120});
        for (const auto& p : c.moves) window->touchMove(touch, p);
        if (c.cancel) {
            window->touchCancel(touch);
        } else {
            window->touchUp(touch);
        }
        EXPECT_EQ(log, c.expected) << c.name;
        // However the touch ends, neither the highlight nor the tracking state may outlive it.
        EXPECT_FALSE(control->isHighlighted()) << c.name;
        EXPECT_FALSE(control->isTracking()) << c.name;
    }
}

TEST_F(ControlTrackingTest, SecondTapSoonAfterIsARepeat) {
    window->tap(gfx::Point{150, 120});
    // The clock does not move between the taps, so the second touch-down still counts as a repeat.
    log.clear();
    window->tap(gfx::Point{150, 120});
    EXPECT_EQ(log, (Log{"down*", "repeat*", "upIn"}));
}

namespace {

// Counts the touches that come up the responder chain to it.
class TouchCounter : public ui::View {
public:
    // Counts calls, not touches: a set of several touches adds one.
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { ++began; }
    int began = 0;
};

}  // namespace

TEST_F(ControlTrackingTest, DisabledControlTakesTouchesButSendsNothing) {
    auto holder = ui::View::make<TouchCounter>({0, 0, 375, 400});
    window->addSubview(holder);
    // Moves the control out of the window and into the holder. The holder starts at the window's
    // origin, so (150, 120) still hits the control.
    holder->addSubview(control);
    control->setEnabled(false);
    EXPECT_EQ(control->state(), ui::ControlStates::Disabled);
    auto touch = window->touchDown({150, 120});
    EXPECT_FALSE(control->isHighlighted());
    window->touchUp(touch);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(holder->began, 0);
    // This point misses the control but lies in the holder, which proves that the zero above is
    // not due to a holder that gets no touches.
    window->tap(gfx::Point{300, 300});
    EXPECT_EQ(holder->began, 1);
}

TEST_F(ControlTrackingTest, ActionsOfDeadOwnersAreSkippedAndTargetsCanBeRemoved) {
    auto other = std::make_shared<int>(1);
    int ran = 0;
    control->addTarget(other, [&] { ++ran; }, Event::TouchUpInside);
    // Without an owner this action stays until it is removed. It adds 10 when a touch event comes
    // with the call and 100 when the send comes from code.
    control->addTarget([&](Control&, const ui::Event* event) { ran += event ? 10 : 100; }, Event::TouchUpInside);
    window->tap(gfx::Point{150, 120});
    EXPECT_EQ(ran, 11);
    other.reset();
    qvtest::advance(1);
    window->tap(gfx::Point{150, 120});
    EXPECT_EQ(ran, 21);
    control->removeTarget(owner.get(), Event::TouchDown);
    EXPECT_FALSE(control->hasActionsForControlEvents(Event::TouchDown));
    EXPECT_TRUE(control->hasActionsForControlEvents(Event::TouchUpInside));
    // Sent without an event, so the ownerless action adds 100 to the 21 so far.
    control->sendActionsForControlEvents(Event::TouchDown | Event::TouchUpInside);
    EXPECT_EQ(log.back(), "upIn");
    EXPECT_EQ(ran, 121);
    // A null target matches every registration, with or without an owner.
    control->removeTarget(nullptr);
    EXPECT_EQ(control->actionCount(), 0u);
}

TEST_F(ControlTrackingTest, AnActionMayReleaseTheControl) {
    std::weak_ptr<Control> weak = control;
    // Drops the window's reference and then the fixture's, so the control loses both while it is
    // still sending the event.
    control->addTarget([this](Control& c) {
        c.removeFromSuperview();
        control.reset();
    }, Event::TouchUpInside);
    window->tap(gfx::Point{150, 120});
    EXPECT_TRUE(weak.expired());
}
