/*
 * Checks how a view's frame, bounds, centre, transform and anchor point depend on each other, and
 * how points and rectangles are converted between views in a tree. Further tests cover rejected
 * input, sizeToFit and the resizing of subviews by mask when their parent changes size. The
 * expected numbers are worked out by hand, and results that pass through a rotation or a division
 * are compared with a small tolerance.
 */
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::View;

// A quarter turn takes an offset (x, y) from the anchor to (-y, x), which is the step behind the
// rotated numbers below.
constexpr double kHalfPi = std::numbers::pi / 2;

// The cosine of a floating-point quarter turn is not exactly 0, so rotated edges can miss whole
// numbers by a tiny amount and exact equality would fail.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(ViewGeometry, FrameIsTheBoundingBoxUnderTheTransformAboutTheAnchor) {
    auto v = View::create({10, 20, 100, 50});
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));
    // The 100 x 50 box becomes 50 x 100 around the centre (60, 45), so its corner is at 60 - 25 =
    // 35 and 45 - 50 = -5. The bounds do not change.
    v->setTransform(gfx::AffineTransform::rotation(kHalfPi));
    expectRect(v->frame(), {35, -5, 50, 100});
    expectRect(v->bounds(), {0, 0, 100, 50});
    // The transform replaces the rotation instead of adding to it: 200 x 100 about (60, 45) starts
    // at (-40, -5).
    v->setTransform(gfx::AffineTransform::scale(2, 2));
    expectRect(v->frame(), {-40, -5, 200, 100});
    // A new frame under a transform moves the view and keeps its size.
    v->setFrame({0, 0, 10, 10});
    expectRect(v->frame(), {0, 0, 200, 100});
    v->setTransform({});
    v->layer()->setAnchorPoint({0, 0});
    v->setFrame({5, 5, 20, 20});
    EXPECT_EQ(v->center(), (Point{5, 5}));  // the centre is the anchor's position
    // Now the turn is about the top left corner, so the 20 x 20 square swings to the left of x = 5
    // and covers -15 to 5, while y still starts at 5.
    v->setTransform(gfx::AffineTransform::rotation(kHalfPi));
    expectRect(v->frame(), {-15, 5, 20, 20});
}

TEST(ViewGeometry, GeometryThatIsNotANumberIsIgnored) {
    auto v = View::create({1, 2, 3, 4});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad component rejects the whole value: the valid height of 10 is not taken over either.
    v->setFrame({nan, 0, 10, 10});
    // Infinity is refused just as NaN is.
    v->setCenter({0, std::numeric_limits<double>::infinity()});
    v->setBounds({0, 0, nan, 1});
    v->setTransform({nan, 0, 0, 1, 0, 0});
    v->setAlpha(nan);
    EXPECT_EQ(v->frame(), (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(v->transform().isIdentity());
    EXPECT_EQ(v->alpha(), 1.0);
    v->setFrame({0, 0, -5, 10});  // a negative size becomes 0
    EXPECT_EQ(v->frame(), (Rect{0, 0, 0, 10}));
}

TEST(ViewGeometry, BoundsOriginShiftsTheSubviews) {
    auto window = ui::Window::create({0, 0, 100, 100});
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 10, 10, 10});
    window->addSubview(parent);
    parent->addSubview(child);
    // The child's frame does not change, but a bounds origin of y = 30 is subtracted on the way
    // out, giving 10 - 30 = -20 in the window.
    parent->setBounds({0, 30, 100, 100});  // scrolled down by 30
    expectPoint(child->convertPointToView({0, 0}, parent), {10, 10});
    expectPoint(child->convertPointToView({0, 0}, nullptr), {10, -20});
}

TEST(ViewGeometry, ConversionGoesThroughScaledAndRotatedAncestors) {
    auto window = ui::Window::create({0, 0, 400, 400});
    auto outer = View::create({100, 100, 100, 100});
    outer->setTransform(gfx::AffineTransform::scale(2, 2));  // frame (50, 50, 200, 200)
    auto inner = View::create({0, 0, 50, 50});
    inner->setTransform(gfx::AffineTransform::rotation(kHalfPi));  // about its centre (25, 25)
    window->addSubview(outer);
    outer->addSubview(inner);
    // inner's (0, 0) is at (50, 0) in outer after the quarter turn, then doubled from outer's centre.
    expectPoint(inner->convertPointToView({0, 0}, outer), {50, 0});
    // In outer, (50, 0) lies 50 points above the centre (50, 50). Doubled, that is 100 above
    // outer's centre at (150, 150) in the window, hence (150, 50).
    expectPoint(inner->convertPointToView({0, 0}, nullptr), {150, 50});
    expectPoint(inner->convertPointFromView({150, 50}, window), {0, 0});
    // The quarter turn maps the 50 x 50 square onto itself, so just the doubling and outer's
    // position show in the result.
    expectRect(inner->convertRectToView({0, 0, 50, 50}, nullptr), {50, 50, 100, 100});
    auto sibling = View::create({0, 300, 10, 10});
    window->addSubview(sibling);
    // The two views are in different branches, so the point goes through window coordinates: (150,
    // 50) less sibling's origin (0, 300).
    expectPoint(inner->convertPointToView({0, 0}, sibling), {150, -250});
    expectRect(sibling->convertRectFromView({0, 0, 50, 50}, inner), {50, -250, 100, 100});
}

TEST(ViewGeometry, SizeToFitKeepsTheOrigin) {
    class Fixed : public View {
    public:
        // Ignores the size offered, so the result can come from nowhere but this override.
        gfx::Size sizeThatFits(gfx::Size) const override { return {33, 11}; }
    };
    auto v = View::make<Fixed>({5, 6, 100, 100});
    v->sizeToFit();
    EXPECT_EQ(v->frame(), (Rect{5, 6, 33, 11}));
    // A plain view reports its present size as the fitting one, so nothing changes.
    auto plain = View::create({1, 1, 7, 8});
    plain->sizeToFit();
    EXPECT_EQ(plain->frame(), (Rect{1, 1, 7, 8}));
}

// The superview grows from 100 x 100 to 200 x 160; the child starts at (10, 20, 30, 40),
// so its margins are left 10, right 60, top 20, bottom 40.
struct AutoresizeCase {
    const char* name;
    ui::AutoresizingMask mask;
    Rect expected;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const AutoresizeCase& c, std::ostream* os) { *os << c.name; }

class Autoresizing : public ::testing::TestWithParam<AutoresizeCase> {};

TEST_P(Autoresizing, AppliesTheFlagsWhenTheBoundsSizeChanges) {
    using namespace ui::Autoresizing;
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 20, 30, 40});
    child->setAutoresizingMask(GetParam().mask);
    parent->addSubview(child);
    // Setting the frame resizes the child at once; no layout pass or window is needed.
    parent->setFrame({0, 0, 200, 160});
    expectRect(child->frame(), GetParam().expected);
}

using namespace ui::Autoresizing;
// The growth to share out is 100 points in width and 60 in height. With a single flexible part it
// takes everything, as in a left margin of 10 + 100 = 110. With several, each takes its share by
// old length: in TopHeightBottom the parts 20, 40 and 40 gain 12, 24 and 24, so top is 32 and
// height 64. Without flags the child stays at its origin and the far margins absorb the growth.
INSTANTIATE_TEST_SUITE_P(
    Table, Autoresizing,
    ::testing::Values(
        AutoresizeCase{"None", None, {10, 20, 30, 40}},
        AutoresizeCase{"FlexibleWidth", FlexibleWidth, {10, 20, 130, 40}},
        AutoresizeCase{"FlexibleHeight", FlexibleHeight, {10, 20, 30, 100}},
        AutoresizeCase{"FlexibleLeftMargin", FlexibleLeftMargin, {110, 20, 30, 40}},
        AutoresizeCase{"FlexibleRightMargin", FlexibleRightMargin, {10, 20, 30, 40}},
        AutoresizeCase{"FlexibleTopMargin", FlexibleTopMargin, {10, 80, 30, 40}},
        AutoresizeCase{"FlexibleBottomMargin", FlexibleBottomMargin, {10, 20, 30, 40}},
        // Shared in proportion to the flexible parts: left 10 : right 60.
        AutoresizeCase{"LeftAndRightMargins", FlexibleLeftMargin | FlexibleRightMargin, {10 + 100.0 / 7, 20, 30, 40}},
        // width 30 : right 60.
        AutoresizeCase{"WidthAndRightMargin", FlexibleWidth | FlexibleRightMargin, {10, 20, 30 + 100.0 / 3, 40}},
        AutoresizeCase{"WidthAndHeight", FlexibleWidth | FlexibleHeight, {10, 20, 130, 100}},
        // top 20 : height 40 : bottom 40.
        AutoresizeCase{"TopHeightBottom", FlexibleTopMargin | FlexibleHeight | FlexibleBottomMargin, {10, 32, 30, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewGeometry, AutoresizingIsSkippedWhenTurnedOff) {
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 20, 30, 40});
    child->setAutoresizingMask(FlexibleWidth);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 200, 200});
    EXPECT_EQ(child->frame(), (Rect{10, 20, 30, 40}));
    parent->setAutoresizesSubviews(true);
    // Resizing needs both switches: with the parent's back on, the child can still opt out by
    // itself, whatever its mask says.
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->setFrame({0, 0, 300, 300});
    EXPECT_EQ(child->frame(), (Rect{10, 20, 30, 40}));
}

}  // namespace
