/*
 * Drives the layout's auto-scroll directly, without a finger, and reads the content offset after
 * each display-link frame. The first test runs a table of directions, speeds, insets and content
 * sizes and compares whole offset sequences, which pins both the size of a step and the place
 * where scrolling stops. The second follows the display link itself: when a repeated start keeps
 * it and when it is invalidated and replaced.
 */
#include "platform/foundation/Json.h"
#include "platform/ui/animation/DisplayLink.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/draggrid/DragGridTestSupport.h"

using draggrid::EditorScreen;

// Content heights of the editor in a 320 x 200 view: 8 chosen and 10 other channels make
// 148 + 500 = 648 points; 4 chosen and none other make 94 + 60 = 154 (shorter than the view).
TEST(AutoScrollTest, StepsAreWholePointsAndStopAtTheEnds) {
    using D = KRTScrollingDirection;
    // Heights add up as header, insets and rows: section 0 is 30 + 10 + 44 + 10 + 44 + 10 = 148
    // with two rows and 94 with one; section 1 is 40 + 10 + 440 + 10 = 500 with ten rows and 60
    // when empty.
    struct Case {
        const char* name;
        D direction;
        double speed;
        int chosen;
        int others;
        gfx::EdgeInsets inset;
        gfx::Point start;
        std::vector<double> expected;  // the offset along the direction's axis after each frame
    };
    // Speed is in points per second, so 300 gives 5 a frame and halves round to the even
    // neighbour. The lower end is 648 - 200 + 6 = 454 in the third case; content shorter than the
    // view counts as view-high, leaving just the inset of 8.
    const std::vector<Case> cases = {
        {"up stops at the top", D::Up, 300, 8, 10, {}, {0, 12}, {7, 2, 0, 0}},
        {"up stops at minus the top inset", D::Up, 300, 8, 10, {20, 0, 0, 0}, {0, 3}, {-2, -7, -12, -17, -20, -20}},
        {"down stops at content minus bounds plus inset", D::Down, 300, 8, 10, {0, 0, 6, 0}, {0, 440}, {445, 450, 454, 454}},
        {"short content scrolls down only by the inset", D::Down, 300, 4, 0, {0, 0, 8, 0}, {0, 0}, {5, 8, 8}},
        {"left stops at the left edge", D::Left, 300, 8, 10, {}, {7, 0}, {2, 0, 0}},
        {"right stops at the right inset", D::Right, 300, 8, 10, {0, 0, 0, 8}, {0, 0}, {5, 8, 8}},
        {"2.5 points a frame round to 2", D::Down, 150, 8, 10, {}, {0, 0}, {2, 4}},
        {"3.5 points a frame round to 4", D::Down, 210, 8, 10, {}, {0, 0}, {4, 8}},
        {"4.5 points a frame round to 4", D::Down, 270, 8, 10, {}, {0, 0}, {4, 8}},
        {"5.5 points a frame round to 6", D::Down, 330, 8, 10, {}, {0, 0}, {6, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreen s(c.chosen, c.others, {0, 0, 320, 200});
        s.view->setContentInset(c.inset);
        s.view->setContentOffset(c.start);
        s.layout->setScrollingSpeed(c.speed);
        s.layout->startAutoScroll(c.direction);
        const bool vertical = c.direction == D::Up || c.direction == D::Down;
        // Half a frame of lead puts each sample midway between two ticks, so each full advance
        // below contains exactly one step.
        qvtest::advance(ui::DisplayLink::kFrameDuration / 2);
        std::vector<double> offsets;
        for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
            qvtest::advance(ui::DisplayLink::kFrameDuration);
            offsets.push_back(vertical ? s.view->contentOffset().y : s.view->contentOffset().x);
        }
        EXPECT_EQ(offsets, c.expected);
        s.layout->stopAutoScroll();
    }
}

TEST(AutoScrollTest, OnlyANewDirectionReplacesTheRunningLink) {
    EditorScreen s(8, 10, {0, 0, 320, 200});
    s.layout->startAutoScroll(KRTScrollingDirection::Down);
    const auto first = s.layout->displayLink();
    ASSERT_TRUE(first);
    s.layout->startAutoScroll(KRTScrollingDirection::Down);
    EXPECT_EQ(s.layout->displayLink(), first);

    first->setPaused(true);  // a paused link is not running: it is replaced
    s.layout->startAutoScroll(KRTScrollingDirection::Down);
    const auto second = s.layout->displayLink();
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isValid());

    s.layout->startAutoScroll(KRTScrollingDirection::Up);
    EXPECT_NE(s.layout->displayLink(), second);
    EXPECT_FALSE(second->isValid());
    // The link carries its direction in userInfo, where Up is stored as 1.
    EXPECT_EQ(s.layout->displayLink()->userInfo().at(kKRTScrollingDirection), 1);
    s.layout->stopAutoScroll();
    EXPECT_FALSE(s.layout->displayLink());
}
