/*
 * Exercises an on/off switch made of two sliding faces, a knob and a label on each face, checking
 * its size rule, layout, animation, touch handling, setters and rendered pixels. The fixture puts
 * a switch in a key window and counts its ValueChanged events, and touches are sent through that
 * window. Frames hold the target of a move at once, so tests that look at motion read the
 * presentation layer while they step a simulated clock. The event count runs on through a test
 * unless it is reset, which makes the order of steps matter.
 */
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVSwitch.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Text inset of a 31-point track: 1.5 + 15.5 - sqrt(15.5² - 10²), the root in single precision.
const double kInset = 17.0 - static_cast<double>(std::sqrt(140.25f));

// One counter serves all the switches added in a test, so expected counts have to include earlier
// changes.
class QVSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    // Layout runs before returning, so callers can read the frames of the parts at once.
    std::shared_ptr<QVSwitch> add(const gfx::Rect& frame) {
        auto control = QVSwitch::create(frame);
        window->addSubview(control);
        control->addTarget([this](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
        window->layoutIfNeeded();
        return control;
    }
    // One finger down at `points[0]`, moved through the rest (a frame apart), then lifted or
    // cancelled.
    void pan(const std::vector<gfx::Point>& points, bool cancel = false) {
        qvtest::advance(1);  // far from any earlier tap
        auto touch = window->touchDown(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            qvtest::advance(0.016);
            window->touchMove(touch, points[i]);
        }
        if (cancel) window->touchCancel(touch);
        else window->touchUp(touch);
    }
    // Where the view is drawn at this moment of an animation, as opposed to frame(), which already
    // holds the end position.
    static gfx::Rect presented(const std::shared_ptr<ui::View>& view) {
        return view->layer()->presentationLayer()->frame();
    }

    std::shared_ptr<ui::Window> window;
    int changes = 0;
};

// The tolerance of 1.5 / 255 accepts a difference of one 8-bit step, 1 / 255, and rejects two.
// Alpha is compared too, so a transparent pixel does not pass for an opaque one.
bool close(const gfx::Color& a, const gfx::Color& b) {
    const double e = 1.5 / 255;
    return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e && std::abs(a.a - b.a) < e;
}

// For frames that include the label inset, where sums taken in a different order can differ in the
// last bits and an exact comparison would fail.
void expectRectNear(const gfx::Rect& actual, const gfx::Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

}  // namespace

TEST_F(QVSwitchTest, SizeRuleKeepsTheOriginThroughCreationFrameAndBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        gfx::Rect given;
        gfx::Rect frame;
    };
    // Width is raised to at least 51 and height becomes 31, so 100 x 50 turns into 100 x 31 and 30
    // x 10 into 51 x 31. Negative and NaN sizes also end at 51 x 31. Ordered comparisons with NaN
    // are false, so a change to how the minimum is taken has to keep giving 51 for it.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {0, 0, 51, 31}},
        {{10, 20, 100, 50}, {10, 20, 100, 31}},
        {{5, 6, 30, 10}, {5, 6, 51, 31}},
        {{1, 2, -40, -3}, {1, 2, 51, 31}},
        {{1, 2, nan, nan}, {1, 2, 51, 31}},
    };
    auto byFrame = QVSwitch::create();
    for (const auto& c : cases) {
        EXPECT_EQ(QVSwitch::create(c.given)->frame(), c.frame) << c.given.width();
        // One switch takes all the sizes in turn, so after the 100-point frame it also has to come
        // back down to 51.
        byFrame->setFrame(c.given);
        EXPECT_EQ(byFrame->frame(), c.frame) << c.given.width();
        auto byBounds = QVSwitch::create({40, 40, 60, 31});
        byBounds->setBounds(c.given);
        // The given origin stays and the size is corrected: bounds of {5, 6, 30, 10} become {5, 6,
        // 51, 31}.
        EXPECT_EQ(byBounds->bounds(), (gfx::Rect{c.given.origin, c.frame.size})) << c.given.width();
    }
    // The track follows the new size at the next layout.
    byFrame->setFrame({0, 0, 120, 44});
    byFrame->layoutIfNeeded();
    EXPECT_EQ(byFrame->containerView()->frame(), (gfx::Rect{0, 0, 120, 31}));
}

TEST_F(QVSwitchTest, EveryChangeSendsOneValueChangedAndTheSameStateNone) {
    auto control = add({20, 20, 51, 31});
    // The count is the running total after the step, not the events sent by it, so a step cannot
    // be moved or dropped without adjusting the later ones.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool on;
        int changes;
    };
    // Setting the current state again adds nothing, animated or not: the total goes 0, 1, 1, 1, 2,
    // 2.
    const std::vector<Step> steps = {
        {"off again", [&] { control->setOn(false); }, false, 0},
        {"on in code", [&] { control->setOn(true); }, true, 1},
        {"on again", [&] { control->setOn(true); }, true, 1},
        {"on again, animated", [&] { control->setOn(true, true); }, true, 1},
        {"off animated", [&] { control->setOn(false, true); }, false, 2},
        {"off again, animated", [&] { control->setOn(false, true); }, false, 2},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(control->isOn(), s.on) << s.name;
        EXPECT_EQ(changes, s.changes) << s.name;
    }
}

TEST_F(QVSwitchTest, LaysOutFacesKnobAndLabelsForEachState) {
    // Checks the inset against a plain number: the root of 140.25 is about 11.843, and 17 - 11.843
    // = 5.157.
    EXPECT_NEAR(kInset, 5.157, 1e-3);
    struct Case {
        double width;
        bool on;
    };
    for (const Case c : {Case{51, false}, Case{51, true}, Case{100, false}, Case{100, true}}) {
        auto control = add({0, 0, c.width, 31});
        control->setOn(c.on);
        // Forces a layout pass, so the frames below must survive layout in this state and not just
        // follow from what setOn moved.
        control->setNeedsLayout();
        control->layoutIfNeeded();
        const double w = c.width;
        // On 51 points the on label runs from 5.157 to 20 and stops 1.5 short of the knob at 21.5.
        // The off label has the same width, from 31 to 45.843, which leaves the same inset at the
        // right end.
        const double labelWidth = w - kInset - 28 - 3;  // 14.843 on 51 points
        const auto tag = (c.on ? "on, width " : "off, width ") + std::to_string(int(w));
        EXPECT_EQ(control->containerView()->frame(), (gfx::Rect{0, 0, w, 31})) << tag;
        EXPECT_EQ(control->containerView()->layer()->cornerRadius(), 15.5) << tag;
        EXPECT_TRUE(control->containerView()->clipsToBounds()) << tag;
        // The face of the current state fills the track. The other waits one full width outside
        // it, the on face to the left and the off face to the right, where the clipping hides it.
        EXPECT_EQ(control->onContentView()->frame(), (gfx::Rect{c.on ? 0 : -w, 0, w, 31})) << tag;
        EXPECT_EQ(control->offContentView()->frame(), (gfx::Rect{c.on ? w : 0, 0, w, 31})) << tag;
        // The knob keeps 1.5 points from the edge it rests at: when on, 51 - 28 - 1.5 = 21.5.
        EXPECT_EQ(control->knobView()->frame(), (gfx::Rect{c.on ? w - 29.5 : 1.5, 1.5, 28, 28})) << tag;
        EXPECT_EQ(control->knobView()->layer()->cornerRadius(), 14) << tag;
        // Exact to the single-precision root: a double root would differ in the last places.
        EXPECT_DOUBLE_EQ(control->onLabel()->frame().x(), kInset) << tag;
        // Label frames are in the coordinates of their own face, so they are the same whichever
        // face is showing.
        expectRectNear(control->onLabel()->frame(), {kInset, 5.5, labelWidth, 20}, tag.c_str());
        expectRectNear(control->offLabel()->frame(), {31, 5.5, labelWidth, 20}, tag.c_str());
        EXPECT_EQ(control->onLabel()->superview(), control->onContentView()) << tag;
        EXPECT_EQ(control->offLabel()->superview(), control->offContentView()) << tag;
        // The next switch is added at the same place in the window.
        control->removeFromSuperview();
    }
}

TEST_F(QVSwitchTest, AnimatedChangeMovesTheKnobFirstAndSwapsTheFacesWhenItArrives) {
    auto control = add({0, 0, 51, 31});
    control->setOn(true, true);
    EXPECT_EQ(changes, 1);  // at once, before the knob has moved
    // The frame jumps to the end position while the drawn knob is still at its start.
    EXPECT_EQ(control->knobView()->frame(), (gfx::Rect{21.5, 1.5, 28, 28}));
    EXPECT_EQ(presented(control->knobView()), (gfx::Rect{1.5, 1.5, 28, 28}));
    qvtest::advance(0.125);
    // Checked just as lying between the two ends, so the test does not depend on the timing curve.
    const double halfway = presented(control->knobView()).x();
    EXPECT_GT(halfway, 1.5);
    EXPECT_LT(halfway, 21.5);
    EXPECT_EQ(control->onContentView()->frame().x(), -51);  // still the off face
    EXPECT_EQ(control->offContentView()->frame().x(), 0);
    // Completes the 0.25 s move. The faces change places now, and no second event is sent.
    qvtest::advance(0.125);
    EXPECT_EQ(presented(control->knobView()), (gfx::Rect{21.5, 1.5, 28, 28}));
    EXPECT_EQ(control->onContentView()->frame().x(), 0);
    EXPECT_EQ(control->offContentView()->frame().x(), 51);
    EXPECT_EQ(changes, 1);

    // Turned back before the knob arrives: the interrupted move never shows the on face.
    control->setOn(false, true);
    qvtest::advance(0.1);
    control->setOn(true, true);
    qvtest::advance(0.01);
    // The off move was cut short, so the on face is still in place; a completion that ignored the
    // interruption would have brought in the off face.
    EXPECT_EQ(control->onContentView()->frame().x(), 0);
    control->setOn(false, true);
    qvtest::advance(0.01);
    EXPECT_EQ(control->onContentView()->frame().x(), 0);
    // This takes the clock past 0.25 s from the last change, so its uninterrupted move ends and
    // swaps the faces to off.
    qvtest::advance(0.25);
    EXPECT_EQ(control->onContentView()->frame().x(), -51);
    EXPECT_EQ(control->offContentView()->frame().x(), 0);
    // One event for the first change, then one each for off, on and off again. Interrupted moves
    // count too, since the event goes out when the state is set.
    EXPECT_EQ(changes, 4);
}

TEST_F(QVSwitchTest, TapsAnywhereToggle) {
    auto control = add({40, 40, 100, 31});
    // The switch covers x 40 to 140 and y 40 to 71, so these points hit the left end, the right
    // end and the middle near the top. The side touched does not decide the new state.
    for (const gfx::Point p : {gfx::Point{50, 55}, gfx::Point{130, 55}, gfx::Point{90, 45}}) {
        // Keeps the taps apart in time and lets the previous knob move finish.
        qvtest::advance(1);
        const bool before = control->isOn();
        window->tap(p);
        EXPECT_NE(control->isOn(), before) << p.x;
    }
    EXPECT_EQ(changes, 3);
    qvtest::advance(1);
    window->tap(gfx::Point{200, 200});  // beside the switch
    EXPECT_EQ(changes, 3);
}

TEST_F(QVSwitchTest, APanThatEndsTogglesWhereverItEnds) {
    auto control = add({40, 40, 100, 31});
    struct Case {
        const char* name;
        std::vector<gfx::Point> path;
    };
    // What counts is that the pan ended, not where: the second path returns to its start, and the
    // third lets go at y 200, well below the switch's lower edge at 71. Both still toggle.
    const std::vector<Case> cases = {
        {"to the other side", {{50, 55}, {65, 55}, {90, 55}, {130, 55}}},
        {"out and back", {{50, 55}, {65, 55}, {130, 55}, {50, 55}}},
        {"vertically away", {{60, 55}, {60, 70}, {60, 200}}},
    };
    int expected = 0;
    for (const auto& c : cases) {
        const bool before = control->isOn();
        pan(c.path);
        EXPECT_NE(control->isOn(), before) << c.name;
        // One event for each pan, however many moves it had.
        EXPECT_EQ(changes, ++expected) << c.name;
        qvtest::advance(0.3);
        // The knob has to be on the new side and back to its resting width of 28; when on, it
        // starts at 100 - 29.5 = 70.5.
        EXPECT_EQ(control->knobView()->frame(), (gfx::Rect{control->isOn() ? 70.5 : 1.5, 1.5, 28, 28})) << c.name;
    }
}

TEST_F(QVSwitchTest, PanStretchesTheKnobAndACancelledPanPutsItBack) {
    auto control = add({0, 0, 100, 31});
    for (const bool on : {false, true}) {
        control->setOn(on);
        // setOn(true) sends an event of its own, so the counter is cleared after it and not
        // before.
        changes = 0;
        qvtest::advance(1);
        auto touch = window->touchDown({50, 15});
        window->touchMove(touch, {65, 15});  // begins
        // The knob widens from 28 to 34 towards the middle and keeps its outer edge: when on, 64.5
        // + 34 = 98.5, the same right edge as 70.5 + 28 at rest.
        const gfx::Rect stretched{on ? 100 - 1.5 - 34 : 1.5, 1.5, 34, 28};
        EXPECT_EQ(control->knobView()->frame(), stretched) << on;
        qvtest::advance(0.125);
        EXPECT_GT(presented(control->knobView()).width(), 28) << on;
        EXPECT_LT(presented(control->knobView()).width(), 34) << on;
        window->touchMove(touch, {90, 25});  // the knob does not follow
        EXPECT_EQ(control->knobView()->frame(), stretched) << on;
        // Cancelling restores the resting frame at once, and the drawn knob follows within 0.25 s.
        // Neither the state nor the counter changes, unlike a pan that ends.
        window->touchCancel(touch);
        const gfx::Rect rest{on ? 70.5 : 1.5, 1.5, 28, 28};
        EXPECT_EQ(control->knobView()->frame(), rest) << on;
        qvtest::advance(0.25);
        EXPECT_EQ(presented(control->knobView()), rest) << on;
        EXPECT_EQ(control->isOn(), on);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(QVSwitchTest, SettersApplyOnlyValuesThatDiffer) {
    auto control = add({0, 0, 60, 31});
    // Several of these defaults are repeated below as the same-value arguments. If a default
    // changes, both places must, or the setter receives a new value and overwrites the altered
    // part.
    EXPECT_EQ(control->onTintColor(), gfx::Color::rgba(130.0 / 255, 200.0 / 255, 90.0 / 255));
    EXPECT_EQ(control->tintColor(), gfx::Color::white(0.75));
    EXPECT_EQ(control->thumbTintColor(), gfx::Color::white(1));
    EXPECT_EQ(control->textColor(), gfx::Color::white());
    EXPECT_EQ(control->textFont(), gfx::Font::systemFont(12));
    EXPECT_EQ(control->onText(), "");
    EXPECT_FALSE(control->isOn());

    const gfx::Color mark = gfx::Color::magenta();
    const gfx::Color paint = gfx::Color::rgb255(10, 20, 30);
    const gfx::Font big = gfx::Font::systemFont(14);
    // An unset background reads as clear, so it can be compared like any other colour.
    const auto bg = [](const std::shared_ptr<ui::View>& v) { return v->backgroundColor().value_or(gfx::Color::clear()); };
    const auto& on = control->onLabel();
    const auto& off = control->offLabel();
    // Altering a part directly makes a skipped update visible: if the alteration survives setSame,
    // the setter did not touch the part. For the text colour and font just the on label is
    // altered, but the new value is checked on both labels.
    struct Case {
        const char* name;
        std::function<void()> tamper;    // changes the part behind the switch's back
        std::function<void()> setSame;   // the stored value again: must not touch the part
        std::function<bool()> tampered;
        std::function<void()> setNew;
        std::function<bool()> applied;
    };
    const std::vector<Case> cases = {
        {"onText", [&] { on->setText("x"); }, [&] { control->setOnText(""); }, [&] { return on->text() == "x"; },
         [&] { control->setOnText("白天"); }, [&] { return on->text() == "白天" && control->onText() == "白天"; }},
        {"offText", [&] { off->setText("x"); }, [&] { control->setOffText(""); }, [&] { return off->text() == "x"; },
         [&] { control->setOffText("夜间"); }, [&] { return off->text() == "夜间" && control->offText() == "夜间"; }},
        {"onTintColor", [&] { control->onContentView()->setBackgroundColor(mark); },
         [&] { control->setOnTintColor(gfx::Color::rgba(130.0 / 255, 200.0 / 255, 90.0 / 255)); },
         [&] { return bg(control->onContentView()) == mark; }, [&] { control->setOnTintColor(paint); },
         [&] { return bg(control->onContentView()) == paint && control->onTintColor() == paint; }},
        {"tintColor", [&] { control->offContentView()->setBackgroundColor(mark); },
         [&] { control->setTintColor(gfx::Color::white(0.75)); }, [&] { return bg(control->offContentView()) == mark; },
         [&] { control->setTintColor(paint); },
         [&] { return bg(control->offContentView()) == paint && control->tintColor() == paint; }},
        {"thumbTintColor", [&] { control->knobView()->setBackgroundColor(mark); },
         [&] { control->setThumbTintColor(gfx::Color::white(1)); }, [&] { return bg(control->knobView()) == mark; },
         [&] { control->setThumbTintColor(paint); },
         [&] { return bg(control->knobView()) == paint && control->thumbTintColor() == paint; }},
        {"textColor", [&] { on->setTextColor(mark); }, [&] { control->setTextColor(gfx::Color::white()); },
         [&] { return on->textColor() == mark; }, [&] { control->setTextColor(paint); },
         [&] { return on->textColor() == paint && off->textColor() == paint && control->textColor() == paint; }},
        {"textFont", [&] { on->setFont(gfx::Font::systemFont(30)); }, [&] { control->setTextFont(gfx::Font::systemFont(12)); },
         [&] { return on->font() == gfx::Font::systemFont(30); }, [&] { control->setTextFont(big); },
         [&] { return on->font() == big && off->font() == big && control->textFont() == big; }},
    };
    // The order matters: setSame has to run while the part is altered, and setNew comes last
    // because it replaces the stored value that setSame relies on.
    for (const auto& c : cases) {
        c.tamper();
        c.setSame();
        EXPECT_TRUE(c.tampered()) << c.name;
        c.setNew();
        EXPECT_TRUE(c.applied()) << c.name;
    }
    // Changing texts, colours or the font sends no ValueChanged.
    EXPECT_EQ(changes, 0);
}

TEST_F(QVSwitchTest, DayNightSwitchOfTheSideMenuRendersBothStates) {
    const gfx::Color grey = gfx::Color::rgb255(216, 216, 216);
    const gfx::Color backdrop = gfx::Color::rgb255(40, 44, 52);
    auto host = ui::View::create({0, 0, 90, 51});
    host->setBackgroundColor(backdrop);
    auto control = QVSwitch::create({10, 10, 70, 30});
    host->addSubview(control);
    control->setOnText("白天");
    control->setOffText("夜间");
    control->setTextFont(gfx::Font::systemFont(14));
    control->setTextColor(grey);
    // Clear tints let the host's backdrop show through the track, which the far-end pixel check
    // below relies on.
    control->setOnTintColor(gfx::Color::clear());
    control->setTintColor(gfx::Color::clear());
    control->layer()->setCornerRadius(15);
    control->layer()->setBorderWidth(0.5);
    control->layer()->setBorderColor(grey);
    // The requested height of 30 becomes 31, which puts the vertical centre at 10 + 15.5 = 25.5.
    EXPECT_EQ(control->frame(), (gfx::Rect{10, 10, 70, 31}));

    for (const bool on : {true, false}) {
        control->setOn(on);
        const auto name = std::string("day_night_") + (on ? "on" : "off") + ".png";
        ASSERT_TRUE(ui::renderToPNG(host, qvtest::appHome() / name)) << name;
        // Two pixels to a point, so point coordinates are doubled below: when on, the knob centre
        // at 64.5, 25.5 is pixel 129, 51.
        const gfx::Image picture = ui::renderToImage(host, 2);
        ASSERT_FALSE(picture.isNull());
        // Knob centre white; the other end of the clear track shows the backdrop.
        const double knobX = 10 + (on ? 70 - 1.5 - 14 : 1.5 + 14);
        // Both points avoid the text: when on, x 14 lies left of the label, which begins near
        // 15.2; when off, x 76 lies right of its end near 74.8.
        const double farX = 10 + (on ? 4 : 66);
        EXPECT_TRUE(close(picture.colorAt(int(knobX * 2), int(25.5 * 2)), gfx::Color::white())) << name;
        EXPECT_TRUE(close(picture.colorAt(int(farX * 2), int(25.5 * 2)), backdrop)) << name;
        // The text of the state shows beside the knob (light pixels in its label's place).
        const auto& label = on ? control->onLabel() : control->offLabel();
        EXPECT_EQ(label->text(), on ? "白天" : "夜间");
        // In the host the on label ends at 49 and the knob begins at 50.5; when off, the knob ends
        // at 39.5 and the label begins at 41. The white knob therefore adds nothing to the count
        // of light pixels.
        const gfx::Rect place = label->convertRectToView(label->bounds(), host);
        int light = 0;
        for (int y = int(place.minY() * 2); y < int(place.maxY() * 2); ++y) {
            // Each comparison adds 1 or 0. The text's red is 216 / 255, about 0.85, and the
            // backdrop's 40 / 255, about 0.16, so 0.5 separates them.
            for (int x = int(place.minX() * 2); x < int(place.maxX() * 2); ++x) light += picture.colorAt(x, y).r > 0.5;
        }
        EXPECT_GT(light, 20) << name;
    }
}
