/*
 * Checks the centred pop-up box, the sliding bottom sheet with its touch catcher, and the layer
 * animations for half turns and shakes. Tests start an animation, inspect what was recorded or
 * stored on the layer, then move the clock by hand to see the state part-way or after the end.
 * Views take their final frame as soon as a slide starts, so frames are compared before the clock
 * moves. The catcher belongs to one shared instance, which tests ask for it again after each step.
 */
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/render/Render.h"
#include "tests/ui/popups/PopupsTestSupport.h"
#include "ui/LayerAnimations.h"
#include "ui/PopAnimationV.h"
#include "ui/QVPopAnimation.h"

#include <vector>

namespace {

class PopAnimationTest : public PopupsTest {
protected:
    std::shared_ptr<ui::View> part(double width, double height, gfx::Color color) {
        auto view = ui::View::create({0, 0, width, height});
        view->setBackgroundColor(color);
        return view;
    }
};

// A pop-up whose background taps are counted.
class CountingPop : public PopAnimationV {
public:
    void tapBackgroundEvent() override { ++backgroundTaps; }
    int backgroundTaps = 0;

protected:
    // The constructor is protected, so ui::View needs this friendship to construct the class.
    friend class ui::View;
    CountingPop() = default;
};

class StopRecorder : public ui::AnimationDelegate {
public:
    // Answering true for every operation makes sure that stop messages are delivered here.
    bool responds(Op) const override { return true; }
    void animationDidStopFinished(ui::Animation&, bool finished) override { stops.push_back(finished); }
    std::vector<bool> stops;
};

}  // namespace

TEST_F(PopAnimationTest, StacksThePartsIntoACentredBox) {
    const auto pop = PopAnimationV::create({1, 2, 3, 4}, window);
    EXPECT_EQ(pop->frame(), (gfx::Rect{0, 0, 320, 568}));
    const auto top = part(300, 100, gfx::Color::white());
    const auto middle = part(300, 50, gfx::Color::yellow());
    pop->creatContentVWithTop(top, nullptr, middle, true);
    EXPECT_EQ(pop->popContentV()->frame(), (gfx::Rect{10, 139, 300, 150}));
    EXPECT_EQ(pop->popTopV()->frame(), (gfx::Rect{0, 0, 300, 100}));
    EXPECT_EQ(pop->popMiddleV()->frame(), (gfx::Rect{0, 100, 300, 50}));
    EXPECT_EQ(pop->popMiddleV()->backgroundColor(), gfx::Color::yellow());
    EXPECT_EQ(top->superview(), pop->popTopV());
    EXPECT_EQ(top->frame(), (gfx::Rect{0, 0, 300, 100}));
    ASSERT_EQ(pop->popTopV()->subviews().size(), 2u);
    EXPECT_EQ(pop->popTopV()->subviews()[1]->frame(), (gfx::Rect{0, 99.5, 300, 0.5}));
    ASSERT_EQ(pop->popMiddleV()->subviews().size(), 2u);
    EXPECT_EQ(pop->popMiddleV()->subviews()[1]->frame(), (gfx::Rect{0, 49.5, 300, 0.5}));
    EXPECT_TRUE(pop->popBottomV()->subviews().empty());
}

// The box takes the widest part, so x is (320 - 281) / 2 = 19.5, and the sum of the heights, 40 +
// 61 = 101. A missing middle part has height 0, so the bottom part follows the top one directly.
TEST_F(PopAnimationTest, TheBottomPartGetsNoLineAndWidthsMayDiffer) {
    const auto pop = PopAnimationV::create({}, window);
    pop->creatContentVWithTop(part(200, 40, gfx::Color::white()), part(281, 61, gfx::Color::red()), nullptr, true);
    EXPECT_EQ(pop->popContentV()->frame(), (gfx::Rect{19.5, 155, 281, 101}));
    EXPECT_EQ(pop->popBottomV()->frame(), (gfx::Rect{0, 40, 281, 61}));
    EXPECT_EQ(pop->popBottomV()->subviews().size(), 1u);
    EXPECT_EQ(pop->popMiddleV()->frame().height(), 0);
}

TEST_F(PopAnimationTest, ShowsWithAScaleSequenceAndShrinksAway) {
    const auto pop = PopAnimationV::create<CountingPop>({}, window);
    pop->creatContentVWithTop(part(300, 100, gfx::Color::white()), part(300, 44, gfx::Color::green()),
                              part(300, 50, gfx::Color::yellow()), true);
    pop->popShow();
    EXPECT_EQ(pop->superview(), window);
    EXPECT_EQ(pop->autoresizingMask(), 63u);
    const auto shown = std::dynamic_pointer_cast<ui::KeyframeAnimation>(
        pop->popContentV()->layer()->animationForKey("popAnimation"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->keyPath, "transform");
    const std::vector<double> scales{0.5, 1.1, 0.95, 1.0};
    ASSERT_EQ(shown->values.size(), scales.size());
    for (std::size_t i = 0; i < scales.size(); ++i) {
        EXPECT_EQ(std::get<gfx::AffineTransform>(shown->values[i]), gfx::AffineTransform::scale(scales[i], scales[i]));
    }
    // This is the float 0.3 widened to double; the comparison is exact, so a plain 0.3 would not
    // match.
    EXPECT_EQ(shown->duration, 0.30000001192092896);
    EXPECT_EQ(shown->fillMode, ui::FillMode::Forwards);
    qvtest::advance(0.1);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "pop-box.png", 1));

    // The point lies above the box, so it reaches the background even while the box is still
    // growing. The counting override replaces the usual reaction, and the pop-up stays for the
    // dismissal below.
    window->tap(gfx::Point{20, 20});
    EXPECT_EQ(pop->backgroundTaps, 1);

    pop->popDismiss();
    const auto shrink = ui::ViewAnimation::recordsFor(pop->popContentV().get(), "transform").back();
    EXPECT_EQ(std::get<gfx::AffineTransform>(shrink.to), gfx::AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(pop->alpha(), 0.3);
    // The alpha changes at once, but the pop-up leaves the window only when the shrink has run
    // out.
    qvtest::advance(0.11);
    EXPECT_FALSE(pop->superview());
}

TEST_F(PopAnimationTest, BottomSheetSlidesUpAndTheCatcherSlidesItBack) {
    const auto sheet = ui::View::create({0, 0, 320, 200});
    sheet->setBackgroundColor(gfx::Color::white());
    window->addSubview(sheet);
    QVPopAnimation::popAnimationOnView(sheet);
    const auto catcher = QVPopAnimation::sharedInstance().touchView();
    ASSERT_TRUE(catcher);
    ASSERT_EQ(window->subviews().size(), 2u);
    // The catcher sits below the sheet, so touches on the sheet still reach the sheet and only
    // those beside it reach the catcher.
    EXPECT_EQ(window->subviews()[0], catcher);
    EXPECT_EQ(sheet->frame().origin.y, 368);
    const auto slide = ui::ViewAnimation::recordsFor(sheet.get(), "position").back();
    // The animated position is the centre of the sheet: just below the window that is 568 + 200 /
    // 2 = 668, while the frame already has its resting y of 568 - 200 = 368.
    EXPECT_EQ(std::get<gfx::Point>(slide.from).y, 668);
    EXPECT_EQ(slide.duration, 0.44999998807907104);
    EXPECT_EQ(slide.curve, ui::AnimationCurve::Linear);
    qvtest::advance(0.46);
    window->layoutIfNeeded();
    EXPECT_EQ(catcher->frame(), (gfx::Rect{0, 0, 320, 568}));
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "bottom-sheet.png", 1));

    // A tap above the sheet removes the catcher at once and sends the sheet back down. The sheet
    // itself stays in the window after the slide, so removing it is up to the caller.
    window->tap(gfx::Point{160, 100});
    EXPECT_FALSE(catcher->superview());
    EXPECT_FALSE(QVPopAnimation::sharedInstance().touchView());
    EXPECT_EQ(sheet->frame().origin.y, 568);
    qvtest::advance(0.46);
    EXPECT_EQ(sheet->superview(), window);
}

TEST_F(PopAnimationTest, DismissOnViewAlsoRemovesTheCatcher) {
    const auto sheet = ui::View::create({0, 0, 320, 200});
    window->addSubview(sheet);
    QVPopAnimation::popAnimationOnView(sheet);
    qvtest::advance(0.46);
    const auto catcher = QVPopAnimation::sharedInstance().touchView();
    ASSERT_TRUE(catcher);
    QVPopAnimation::dismissOnView(sheet);
    EXPECT_FALSE(catcher->superview());
    EXPECT_EQ(sheet->frame().origin.y, 568);
    qvtest::advance(0.46);
    ASSERT_EQ(window->subviews().size(), 1u);

    // Another view's dismissal leaves the current sheet's catcher alone.
    QVPopAnimation::popAnimationOnView(sheet);
    const auto other = ui::View::create({0, 568, 320, 100});
    window->addSubview(other);
    QVPopAnimation::dismissOnView(other);
    EXPECT_EQ(QVPopAnimation::sharedInstance().touchView()->superview(), window);
}

// Without a superview there is nowhere to put a catcher or slide to, so both calls leave the view
// untouched, and a null view is accepted.
TEST_F(PopAnimationTest, ASheetWithoutSuperviewIsLeftAlone) {
    const auto loose = ui::View::create({0, 10, 320, 200});
    QVPopAnimation::popAnimationOnView(loose);
    EXPECT_FALSE(QVPopAnimation::sharedInstance().touchView());
    EXPECT_EQ(loose->frame().origin.y, 10);
    QVPopAnimation::dismissOnView(loose);
    QVPopAnimation::dismissOnView(nullptr);
    EXPECT_EQ(loose->frame().origin.y, 10);
}

TEST_F(PopAnimationTest, HalfTurnReplacesItself) {
    const auto view = ui::View::create({100, 100, 50, 50});
    view->setBackgroundColor(gfx::Color::red());
    window->addSubview(view);
    auto& layer = *view->layer();
    const auto recorder = std::make_shared<StopRecorder>();
    const auto first = anim_revers(layer, 2, 1.0, true, 3, "easeIn");
    EXPECT_EQ(first->keyPath, "transform.rotation.z");
    EXPECT_TRUE(first->autoreverses);
    EXPECT_EQ(first->repeatCount, 3);
    // Both turns use the same layer key, so starting the second one removes the first, which then
    // reports that it did not finish. The recorder has to be attached before that happens.
    layer.animationForKey("reversAnim")->setDelegate(recorder);

    const auto second = anim_revers(layer, 0, 0.5, false, 1, "linear");
    qvtest::advance(0);
    EXPECT_EQ(recorder->stops, (std::vector<bool>{false}));
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"reversAnim"}));
    const auto running = std::dynamic_pointer_cast<ui::BasicAnimation>(layer.animationForKey("reversAnim"));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->keyPath, "transform.rotation.x");
    EXPECT_EQ(std::get<double>(running->fromValue), 0);
    EXPECT_EQ(std::get<double>(running->toValue), 3.141592653589793);
    EXPECT_FALSE(running->autoreverses);
    EXPECT_TRUE(running->removedOnCompletion);
    EXPECT_FALSE(running->timingFunction);
    EXPECT_EQ(second->duration, 0.5);
    qvtest::advance(0.2);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "half-turn.png", 1));
    qvtest::advance(0.4);
    EXPECT_TRUE(layer.animationKeys().empty());
}

// Four angles make three equal steps of 0.4 / 3 seconds. After 0.1 s the first step is three
// quarters done, so the angle is -0.1 + 0.75 * 0.2 = 0.05. Two runs last 0.8 s, so the animation
// is still there at 0.79 and gone at 0.81.
TEST_F(PopAnimationTest, ShakeRunsThroughItsAngles) {
    const auto view = ui::View::create({100, 100, 50, 50});
    view->setBackgroundColor(gfx::Color::blue());
    window->addSubview(view);
    auto& layer = *view->layer();
    const auto shake = anim_shake(layer, {-0.1, 0.1, -0.1, 0}, 0.4, 2);
    EXPECT_EQ(shake->keyPath, "transform.rotation.z");
    EXPECT_EQ(shake->repeatCount, 2);
    EXPECT_EQ(shake->duration, 0.4);
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"rotation"}));
    qvtest::advance(0.1);
    const auto angle = ui::numberOf(layer.presentationLayer()->valueForKeyPath("transform.rotation.z"));
    ASSERT_TRUE(angle);
    EXPECT_NEAR(*angle, 0.05, 1e-6);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "shake.png", 1));
    qvtest::advance(0.69);
    EXPECT_EQ(layer.animationKeys().size(), 1u);
    qvtest::advance(0.02);
    EXPECT_TRUE(layer.animationKeys().empty());
}

// Axis 7 still stores an animation under the usual key, but half-way through its second the shown
// transform has not changed.
TEST_F(PopAnimationTest, AnUnknownAxisMovesNothing) {
    const auto view = ui::View::create({0, 0, 50, 50});
    window->addSubview(view);
    anim_revers(*view->layer(), 7, 1.0, false, 1, "");
    qvtest::advance(0.5);
    const auto shown = view->layer()->presentationLayer();
    EXPECT_TRUE(shown->transform().isIdentity());
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"reversAnim"}));
}
