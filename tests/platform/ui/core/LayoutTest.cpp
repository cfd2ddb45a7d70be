/*
 * Checks the layout pass and the constraint solver that runs in it. The first test logs which
 * views lay themselves out and in what order. The others put constraints on small trees, call
 * layoutIfNeeded on the parent and compare the resulting frames, because constraints show in the
 * frames after a pass and not when they are activated. Pinning helpers, constraints built one by
 * one and the visual format are covered, along with combinations that are left out.
 */
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;
using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;
using ui::View;

class LoggingView : public View {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The name is added after the base class has done its work. log must be set by then, which is
    // why views are made through the logging helper.
    void layoutSubviews() override {
        View::layoutSubviews();
        log->push_back(name);
    }
};

std::shared_ptr<LoggingView> logging(std::vector<std::string>* log, std::string name, Rect frame = {}) {
    auto v = View::make<LoggingView>(frame);
    v->log = log;
    v->name = std::move(name);
    return v;
}

TEST(LayoutPass, RunsParentsFirstAndOnlyForMarkedViews) {
    std::vector<std::string> log;
    auto root = logging(&log, "root", {0, 0, 100, 100});
    auto a = logging(&log, "a", {0, 0, 10, 10});
    auto b = logging(&log, "b", {0, 0, 10, 10});
    auto a1 = logging(&log, "a1", {0, 0, 10, 10});
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(a1);
    root->layoutIfNeeded();  // every view lays out once at first
    // Depth first: a1 comes before b because the whole of a's subtree is finished before the next
    // sibling.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "a", "a1", "b"}));
    log.clear();
    root->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
    // Marking a1 does not mark its ancestors for a layout of their own: the pass goes through root
    // and a to reach it, but neither is logged.
    a1->setNeedsLayout();
    b->setFrame({0, 0, 20, 20});  // a new size marks the view
    b->setCenter({50, 50});       // a move does not
    root->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
    log.clear();
    a->addSubview(View::create());  // adding a subview marks the parent
    root->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(Constraints, PinEdgesWithInsetsAndFollowTheSuperview) {
    auto parent = View::create({0, 0, 200, 100});
    auto child = View::create();
    parent->addSubview(child);
    // The insets are read as top, left, bottom, right. The child thus starts at (20, 10) and is
    // 200 - 20 - 40 = 140 wide and 100 - 10 - 30 = 60 high. The helper also activates the
    // constraints, so no separate call follows.
    const auto pins = LayoutConstraint::pinEdgesToSuperview(child, {10, 20, 30, 40});
    ASSERT_EQ(pins.size(), 4u);
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), (Rect{20, 10, 140, 60}));
    parent->setFrame({0, 0, 300, 300});
    // The constraints are solved again against the new size: 300 - 60 = 240 wide and 300 - 40 =
    // 260 high.
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), (Rect{20, 10, 240, 260}));
    EXPECT_EQ(parent->constraints().size(), 4u);  // held by the common ancestor
}

TEST(Constraints, AttributeOfAnotherViewTimesMultiplierPlusAChangeableConstant) {
    auto parent = View::create({0, 0, 300, 300});
    auto anchor = View::create({10, 20, 100, 50});
    auto follower = View::create({0, 0, 40, 40});
    parent->addSubview(anchor);
    parent->addSubview(follower);
    using A = LayoutAttribute;
    const auto eq = LayoutRelation::Equal;
    auto top = LayoutConstraint::constraintWithItem(follower, A::Top, eq, anchor, A::Bottom, 1, 5);
    auto left = LayoutConstraint::constraintWithItem(follower, A::Left, eq, anchor, A::Left, 1, 0);
    auto right = LayoutConstraint::constraintWithItem(follower, A::Right, eq, anchor, A::Right, 1, 0);
    auto height = LayoutConstraint::constraintWithItem(follower, A::Height, eq, nullptr, A::NotAnAttribute, 1, 30);
    // The anchor's width becomes half of 300, so its right edge moves from 110 to 160. The
    // follower's right edge hangs on it and must be worked out from the new width, not the one set
    // at creation.
    auto width = LayoutConstraint::constraintWithItem(anchor, A::Width, eq, parent, A::Width, 0.5, 0);
    LayoutConstraint::activateConstraints({width, top, left, right, height});
    parent->layoutIfNeeded();
    EXPECT_EQ(anchor->frame(), (Rect{10, 20, 150, 50}));
    // The top is the anchor's bottom edge, 20 + 50, plus the constant 5. Left 10 and right 160
    // give the width of 150.
    EXPECT_EQ(follower->frame(), (Rect{10, 75, 150, 30}));
    // Changing the constant of an active constraint marks the view that holds it, so the next pass
    // moves the top from 75 to 95.
    top->setConstant(25);
    EXPECT_TRUE(parent->needsLayout());
    parent->layoutIfNeeded();
    EXPECT_EQ(follower->frame(), (Rect{10, 95, 150, 30}));
    height->setActive(false);
    EXPECT_FALSE(height->isActive());
    // With the height constraint gone, the height of 10 set here survives the pass, while position
    // and width are taken from the remaining constraints again.
    follower->setFrame({0, 0, 10, 10});
    parent->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(follower->frame(), (Rect{10, 95, 150, 10}));
}

TEST(Constraints, CentreAndSizeCombine) {
    auto parent = View::create({0, 0, 200, 100});
    auto child = View::create({0, 0, 10, 10});
    parent->addSubview(child);
    using A = LayoutAttribute;
    const auto eq = LayoutRelation::Equal;
    LayoutConstraint::activateConstraints({
        LayoutConstraint::constraintWithItem(child, A::CenterX, eq, parent, A::CenterX, 1, 10),
        LayoutConstraint::constraintWithItem(child, A::Width, eq, nullptr, A::NotAnAttribute, 1, 40),
        LayoutConstraint::constraintWithItem(child, A::CenterY, eq, parent, A::CenterY, 1, 0),
        LayoutConstraint::constraintWithItem(child, A::Top, eq, parent, A::Top, 1, 30),
    });
    parent->layoutIfNeeded();
    // Horizontally the centre is 100 + 10 = 110, and half of the width 40 to its left gives 90.
    // Vertically the distance from the top, 30, to the centre, 50, is half the height.
    EXPECT_EQ(child->frame(), (Rect{90, 30, 40, 40}));  // top and centre fix the height
}

TEST(Constraints, UnsupportedCombinationsAreSkipped) {
    auto parent = View::create({0, 0, 200, 100});
    auto child = View::create({0, 0, 10, 10});
    auto stranger = View::create({0, 0, 10, 10});
    parent->addSubview(child);
    using A = LayoutAttribute;
    const auto eq = LayoutRelation::Equal;
    // stranger is in no tree with child, so there is no view that could hold the constraint, and
    // activating it has no effect.
    auto outside = LayoutConstraint::constraintWithItem(child, A::Left, eq, stranger, A::Left, 1, 0);
    outside->setActive(true);
    EXPECT_FALSE(outside->isActive());  // no common ancestor
    LayoutConstraint::activateConstraints({
        LayoutConstraint::constraintWithItem(child, A::Left, eq, parent, A::Left, 1, 5),
        LayoutConstraint::constraintWithItem(child, A::Right, eq, parent, A::Right, 1, -5),
        LayoutConstraint::constraintWithItem(child, A::Width, eq, nullptr, A::NotAnAttribute, 1, 20),  // third
        LayoutConstraint::constraintWithItem(child, A::Height, LayoutRelation::GreaterThanOrEqual, nullptr,
                                             A::NotAnAttribute, 1, 50),
    });
    parent->layoutIfNeeded();
    // Left 5 and right 200 - 5 = 195 already settle the horizontal axis at 190, so the width of 20
    // is dropped. The inequality is not applied either, and the height stays at 10 although the
    // constraint asks for at least 50.
    EXPECT_EQ(child->frame(), (Rect{5, 0, 190, 10}));
}

TEST(Constraints, VisualFormatSubset) {
    auto parent = View::create({0, 0, 320, 480});
    auto v = View::create();
    auto w = View::create();
    parent->addSubview(v);
    parent->addSubview(w);
    const std::map<std::string, std::shared_ptr<View>> views{{"v", v}, {"w", w}};
    const std::map<std::string, double> metrics{{"gap", 12}};
    // Returns how many constraints the format produced, so that 0 stands for a string that was
    // rejected or empty.
    auto add = [&](const std::string& format) {
        auto list = LayoutConstraint::constraintsWithVisualFormat(format, 0, metrics, views);
        LayoutConstraint::activateConstraints(list);
        return list.size();
    };
    EXPECT_EQ(add("H:|-(15)-[v]-(15)-|"), 2u);
    EXPECT_EQ(add("V:|-25-[v(44)]"), 2u);
    EXPECT_EQ(add("H:|[w]|"), 2u);
    // The gap comes from the metrics: w starts at 25 + 44 + 12 = 81, below v.
    EXPECT_EQ(add("V:[v]-gap-[w(==30)]"), 2u);
    parent->layoutIfNeeded();
    EXPECT_EQ(v->frame(), (Rect{15, 25, 290, 44}));
    EXPECT_EQ(w->frame(), (Rect{0, 81, 320, 30}));
    // A name missing from the views map voids the whole string; no partial list comes back.
    EXPECT_EQ(add("H:|-[nobody]-|"), 0u);

    // A chain whose middle view is placed from both neighbours: the right one is settled by the
    // superview's edge first, then the middle view's trailing edge follows from it.
    auto a = View::create();
    auto b = View::create();
    auto c = View::create();
    for (const auto& view : {a, b, c}) parent->addSubview(view);
    const std::map<std::string, std::shared_ptr<View>> chain{{"a", a}, {"b", b}, {"c", c}};
    LayoutConstraint::activateConstraints(
        LayoutConstraint::constraintsWithVisualFormat("H:|-12-[a(==40)]-18-[b]-[c(==41)]|", 0, {}, chain));
    parent->layoutIfNeeded();
    EXPECT_EQ(a->frame().x(), 12);
    EXPECT_EQ(b->frame().x(), 70);
    // The bare hyphen between b and c stands for 8 points. The trailing edge of b is therefore 279
    // - 8 = 271, and its leading edge is 12 + 40 + 18 = 70, which leaves 201.
    EXPECT_EQ(b->frame().width(), 320 - 41 - 8 - 70);
    EXPECT_EQ(c->frame().x(), 279);
    EXPECT_EQ(c->frame().width(), 41);
    // The parenthesis is not closed, so parsing gives an empty list instead of the part read so
    // far.
    EXPECT_EQ(add("H:|-(x-[v]"), 0u);
    EXPECT_EQ(add(""), 0u);
}

}  // namespace
