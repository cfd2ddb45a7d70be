/*
 * Drives the value controls with simulated taps and drags in a window, then checks both the value
 * they end with and how many ValueChanged events they sent. The fixture makes a fresh window per
 * test, and its add helper hangs a counter on the control, so changes is a running total that the
 * tests compare as they go. Several tests also set values from code and expect the counter to stay
 * put. The gesture helpers move the test clock before touching, which keeps successive gestures
 * apart.
 */
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "tests/support/TestEnvironment.h"

namespace Event = ui::ControlEvent;

namespace {

class ValueControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    // Targets add up on a control, so calling this twice for one control would count its events
    // double. The lambda writes through this, so the control must not send events once the fixture
    // is gone.
    template <class C>
    std::shared_ptr<C> add(std::shared_ptr<C> control) {
        window->addSubview(control);
        control->addTarget([this](ui::Control&) { ++changes; }, Event::ValueChanged);
        return control;
    }
    // A fresh gesture: far enough in time from the last one not to count as a second tap.
    void tapAt(gfx::Point p) {
        qvtest::advance(1);
        window->tap(p);
    }
    void dragFrom(gfx::Point from, gfx::Point to) {
        qvtest::advance(1);
        window->drag(from, to, 0.3, 6);
    }

    std::shared_ptr<ui::Window> window;
    int changes = 0;
};

}  // namespace

TEST_F(ValueControlsTest, SwitchTogglesByTapAndFollowsADrag) {
    // The 200 x 200 size passed in is dropped, so the touch points below have to fall within x 100
    // to 151 and y 100 to 131.
    auto sw = add(ui::Switch::create({100, 100, 200, 200}));
    EXPECT_EQ(sw->frame(), gfx::Rect(100, 100, 51, 31));  // the platform's fixed size
    struct Step {
        const char* name;
        std::function<void()> act;
        bool on;
        int changes;
    };
    // The steps run in order on one switch, so the expected state and count are those after the
    // whole sequence so far. A drag towards the side the switch is already on leaves the count at
    // 3.
    const std::vector<Step> steps = {
        {"tap", [&] { tapAt({125, 115}); }, true, 1},
        {"tap again", [&] { tapAt({125, 115}); }, false, 2},
        {"drag right", [&] { dragFrom({110, 115}, {145, 115}); }, true, 3},
        {"drag right when on", [&] { dragFrom({110, 115}, {145, 115}); }, true, 3},
        {"drag left", [&] { dragFrom({145, 115}, {105, 115}); }, false, 4},
        {"set in code", [&] { sw->setOn(true, true); }, true, 4},
        {"tap released far away", [&] {
             qvtest::advance(1);
             auto t = window->touchDown({125, 115});
             // The finger lifts 269 points below the switch's bottom edge at y = 131, so the press
             // is not taken as a toggle.
             window->touchUp(t, {125, 400});
         }, true, 4},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(sw->isOn(), s.on) << s.name;
        EXPECT_EQ(changes, s.changes) << s.name;
    }
}

TEST_F(ValueControlsTest, SwitchKeepsSidewaysPansFromAnAncestor) {
    auto sw = add(ui::Switch::create({100, 100, 0, 0}));
    int pans = 0;
    auto pan = ui::PanGestureRecognizer::create();
    pan->addTarget([&](ui::GestureRecognizer& r) {
        // The target can be called for later states of the same pan too, so counting Began alone
        // gives one per recognised pan.
        if (r.state() == ui::GestureRecognizerState::Began) ++pans;
    });
    window->addGestureRecognizer(pan);
    dragFrom({110, 115}, {160, 115});
    EXPECT_EQ(pans, 0);
    EXPECT_TRUE(sw->isOn());
    // Straight down from the same starting point, the switch lets the window's recognizer have the
    // gesture.
    dragFrom({110, 115}, {110, 300});
    EXPECT_EQ(pans, 1);
}

TEST_F(ValueControlsTest, SliderMovesOnlyWhenTheThumbIsGrabbed) {
    auto slider = add(ui::Slider::create({0, 100, 228, 31}));  // thumb travel 200 points
    slider->setValue(0.25);
    EXPECT_EQ(slider->value(), 0.25);
    // The thumb's centre sits at 14 + 200 * 0.25 = 64.
    dragFrom({200, 115}, {220, 115});
    EXPECT_EQ(slider->value(), 0.25);
    EXPECT_EQ(changes, 0);
    // The finger moves 100 of the 200 points of travel, which adds 0.5 to 0.25.
    dragFrom({64, 115}, {164, 115});
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    EXPECT_GT(changes, 1);  // continuous
    changes = 0;
    slider->setContinuous(false);
    // The finger travels 236 points, past the end of the track, so the value stops at 1.0. With
    // continuous off, the whole drag is announced once.
    dragFrom({164, 115}, {400, 115});
    EXPECT_EQ(slider->value(), 1.0);
    EXPECT_EQ(changes, 1);
    slider->setValue(7);
    EXPECT_EQ(slider->value(), 1.0);
    // Lowering the maximum below the current value pulls the value down with it.
    slider->setMaximumValue(0.5);
    EXPECT_EQ(slider->value(), 0.5);
}

TEST_F(ValueControlsTest, SegmentedControlSelectsOnLiftAndAnnouncesChangesOnly) {
    auto segments = add(ui::SegmentedControl::create({"A", "B", "C"}));
    // Three equal segments of 100 points, so x = 50, 150 and 250 fall in segments 0, 1 and 2.
    segments->setFrame({0, 100, 300, 29});
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    tapAt({150, 110});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    tapAt({150, 110});
    EXPECT_EQ(changes, 1);
    segments->setEnabled(false, 2);
    tapAt({250, 110});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    segments->setSelectedSegmentIndex(0);
    // An index past the last segment clears the selection instead of being clamped to 2.
    segments->setSelectedSegmentIndex(9);
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_EQ(changes, 1);

    // Starts at a value that is no segment's index, so finding 0 later proves that the action ran.
    long seenDuringAction = -2;
    segments->setMomentary(true);
    segments->addTarget([&](ui::Control& c) {
        seenDuringAction = static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex();
    }, Event::ValueChanged);
    // In momentary mode the selection exists while the action runs and is cleared afterwards. That
    // is why two taps on the same segment both count, taking changes from 1 to 3.
    tapAt({50, 110});
    tapAt({50, 110});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(seenDuringAction, 0);
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
}

TEST_F(ValueControlsTest, SegmentsShareTheWidthLeftByFixedOnes) {
    auto segments = ui::SegmentedControl::create({"A", "B", "C"});
    segments->setFrame({0, 0, 300, 29});
    // Segment 0 takes 100 of the 300 points and the other two split the remaining 200.
    segments->setWidth(100, 0);
    const auto rects = segments->segmentRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], gfx::Rect(0, 0, 100, 29));
    EXPECT_EQ(rects[2], gfx::Rect(200, 0, 100, 29));
    segments->insertSegmentWithTitle("first", 0);
    segments->setSelectedSegmentIndex(1);
    // The selection follows its segment, not its number: "A" was selected at index 1 and moves to
    // index 0 when "first" goes.
    segments->removeSegmentAtIndex(0);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_EQ(segments->titleForSegmentAtIndex(0), "A");
}

TEST_F(ValueControlsTest, PageControlTapsStepThroughThePages) {
    auto pages = add(ui::PageControl::create({0, 100, 200, 37}));
    pages->setNumberOfPages(3);
    EXPECT_EQ(pages->sizeForNumberOfPages(3), (gfx::Size{39, 37}));
    struct Step {
        gfx::Point at;
        long page;
        int changes;
    };
    // The control is 200 points wide, so x = 100 divides the tap that steps back from the one that
    // steps forward. Page and count carry over from row to row.
    const Step steps[] = {
        {{20, 118}, 0, 0},   // left half on the first page: nothing
        {{150, 118}, 1, 1},  // right half
        {{199, 118}, 2, 2},
        {{150, 118}, 2, 2},  // already the last page
        {{10, 118}, 1, 3},
    };
    for (const auto& s : steps) {
        tapAt(s.at);
        EXPECT_EQ(pages->currentPage(), s.page);
        EXPECT_EQ(changes, s.changes);
    }
    // From here a tap moves currentPage from 1 to 2, but displayedPage stays at 1 until
    // updateCurrentPageDisplay is called.
    pages->setDefersCurrentPageDisplay(true);
    tapAt({150, 118});
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(pages->displayedPage(), 1);
    pages->updateCurrentPageDisplay();
    EXPECT_EQ(pages->displayedPage(), 2);
    // With one page left, the current page 2 no longer exists and falls back to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setCurrentPage(-4);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ValueControlsTest, DatePickerKeepsWithinItsLimitsAndAnnouncesOnlyTheUsersSpin) {
    auto picker = add(ui::DatePicker::create());
    EXPECT_EQ(picker->frame().size, ui::DatePicker::kSize);
    // Comparing for equality relies on now() giving the same moment here as when the picker was
    // created.
    EXPECT_EQ(picker->date(), fnd::Date::now());
    const fnd::Date start = fnd::Date::now();
    picker->setMinimumDate(start);
    picker->setMaximumDate(start.adding(3600));
    picker->setMinimumDate(start.adding(7200));  // after the maximum: ignored
    EXPECT_EQ(picker->minimumDate(), start);
    EXPECT_TRUE(picker->selectDate(start.adding(600)));
    // selectDate stands for the user's spin. The date is cut to the maximum, start + 3600, and the
    // result is true because that still differs from start + 600.
    EXPECT_TRUE(picker->selectDate(start.adding(99999)));
    EXPECT_EQ(picker->date(), start.adding(3600));
    EXPECT_FALSE(picker->selectDate(start.adding(5000)));  // clamps to the same date
    // Set from code, the date is clamped to the minimum in the same way but is not announced, so
    // the count stays at the two spins that changed something.
    picker->setDate(start.adding(-100));
    EXPECT_EQ(picker->date(), start);
    EXPECT_EQ(changes, 2);
}
