/*
 * Provides the motion between screens and two image helpers. The reveal transitions are only
 * configured here and handed back for the caller to apply, while pushAnimationWithVC runs a whole
 * slide itself: it places the new view beside the current one, moves both, and makes the real
 * controller change at the end. The image helpers draw into a fresh context and return the result.
 */
#include "core/Common.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/core/View.h"

namespace {

constexpr double kRevealDuration = 0.3;
constexpr double kSlideDuration = 0.25;
constexpr double kSlideAlpha = 0.7;

// The subtype for the status bar's orientation: forward, or backward when `back`.
std::string revealSubtype(bool back) {
    // In each orientation, back uses the side opposite to forward: in portrait, forward comes from
    // the right and back from the left. An orientation not listed gives an empty subtype.
    switch (ui::Application::sharedApplication().statusBarOrientation()) {
    case ui::InterfaceOrientation::Portrait: return back ? ui::kTransitionFromLeft : ui::kTransitionFromRight;
    case ui::InterfaceOrientation::PortraitUpsideDown:
        return back ? ui::kTransitionFromRight : ui::kTransitionFromLeft;
    case ui::InterfaceOrientation::LandscapeRight: return back ? ui::kTransitionFromBottom : ui::kTransitionFromTop;
    case ui::InterfaceOrientation::LandscapeLeft: return back ? ui::kTransitionFromTop : ui::kTransitionFromBottom;
    default: return {};
    }
}

std::shared_ptr<ui::Transition> reveal(bool back) {
    auto transition = ui::Transition::animation();
    transition->type = ui::kTransitionReveal;
    transition->subtype = revealSubtype(back);
    transition->duration = kRevealDuration;
    transition->timingFunction = ui::TimingFunction::defaultTiming();
    return transition;
}

void moveToX(ui::View& view, double x) {
    gfx::Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

}  // namespace

std::shared_ptr<ui::Transition> Common::pushWithCATransitionAnimation() { return reveal(false); }

std::shared_ptr<ui::Transition> Common::popWithCATransitionAnimation() { return reveal(true); }

void Common::pushAnimationWithVC(const std::shared_ptr<ui::ViewController>& vc,
                                 const std::shared_ptr<ui::ViewController>& mainVC, bool directionLeftIn,
                                 bool isPresent) {
    if (!vc || !mainVC) return;
    // Sets the direction of both views. With a width of 320 and directionLeftIn, the new view
    // starts at -320 and the old one ends at 320; otherwise the new view starts at 320 and the old
    // one ends at -320.
    const double sign = directionLeftIn ? 1 : -1;
    const auto mainView = mainVC->view();
    const auto newView = vc->view();
    const double mainWidth = mainView->frame().width();
    mainView->setAlpha(1);
    // The starting position and alpha must be set before the animation block, since the slide runs
    // from these values to those set inside it.
    moveToX(*newView, -sign * newView->frame().width());
    newView->setAlpha(kSlideAlpha);
    // Without a superview the new view isn't inserted, but the animation and the controller change
    // still run.
    if (const auto parent = mainView->superview()) parent->insertSubviewAboveSubview(newView, mainView);
    // Weak references keep the animation from prolonging the life of the old screen; each step
    // checks that its view still exists.
    const std::weak_ptr<ui::View> weakMain = mainView;
    const std::weak_ptr<ui::View> weakNew = newView;
    const std::weak_ptr<ui::ViewController> weakMainVC = mainVC;
    ui::View::animate(
        kSlideDuration,
        [=] {
            if (const auto view = weakMain.lock()) {
                moveToX(*view, sign * mainWidth);
                view->setAlpha(kSlideAlpha);
            }
            if (const auto view = weakNew.lock()) {
                moveToX(*view, 0);
                view->setAlpha(1);
            }
        },
        [weakMainVC, vc, isPresent](bool) {
            // The new controller is captured strongly so that it lives until it is presented. If
            // the old controller has gone, nothing is left to present from or dismiss.
            const auto current = weakMainVC.lock();
            if (!current) return;
            if (isPresent) {
                // Not animated, because the slide has already shown the movement. The other branch
                // doesn't use the new controller and dismisses instead.
                current->presentViewController(vc, false);
            } else {
                current->dismissViewControllerAnimated(false);
            }
        });
}

gfx::Image Common::drawImageWithColor(const gfx::Color& color) {
    // A 10 by 10 tile of one colour, drawn at the scale of the main screen.
    const gfx::Size size{10, 10};
    gfx::DrawingContext context(size, ui::Screen::mainScreen().scale());
    context.setFillColor(color);
    context.fillRect({0, 0, size.width, size.height});
    return context.makeImage();
}

gfx::Image Common::cutImageWithImageSimple(const gfx::Image& image, double scaledToSize) {
    const gfx::Size size = image.size();
    // The width is a divisor below, so a null image or one without width gives an empty image
    // instead.
    if (image.isNull() || size.width <= 0) return {};
    // scaledToSize is the new width, and the height follows in proportion: a 200 by 100 image with
    // 50 becomes 50 by 25. A larger value enlarges the image.
    const gfx::Size target{scaledToSize, size.height * scaledToSize / size.width};
    gfx::DrawingContext context(target, 1);
    context.drawImage(image, gfx::Rect{0, 0, target.width, target.height});
    return context.makeImage();
}
