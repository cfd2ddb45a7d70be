/*
 * Shows and hides the animated waiting indicator. A tagged veil holds a box with a spinning ring;
 * over a controller's navigation view, a separate clear blocker also catches touches. No pointers
 * are kept: hiding, restarting and the isWaitingAnimating queries find the views again by tag, so
 * the tags have to stay as set. Showing builds box, then veil, then attaches it, while hiding
 * removes the blocker at once and fades the veil out before removing it.
 */
#include "core/Common.h"

#include "core/OverlayTags.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/View.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

constexpr double kBoxSide = 110;
constexpr double kVeilAlpha = 0.1;
constexpr double kFadeDuration = 0.3;
constexpr double kPopDuration = 0.1;
constexpr double kScreenSpinRepeats = 2147483648.0;  // 2 to the 31st
constexpr double kRestartSpinRepeats = 1000;
// spin and restartSpin have to use the same key, or the old animation couldn't be removed.
constexpr const char* kSpinKey = "rotationAnimation";

constexpr ui::AutoresizingMask kWaitingFillMask =
    ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin |
    ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin;

// Gives null both for a null controller and for one outside a navigation controller, so callers
// need only one check.
std::shared_ptr<ui::View> navigationViewOf(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return nullptr;
    const auto navigation = controller->navigationController();
    return navigation ? navigation->view() : nullptr;
}

// A picture read from its resource file, bypassing the image cache.
gfx::Image uncachedImage(const std::string& fileName) {
    // A name that resolves to no path gives an empty image, and the box is built without that
    // picture.
    const auto path = gfx::ImageLibrary::shared().pathForImage(fileName);
    return path ? gfx::Image::fromFile(*path) : gfx::Image{};
}

void spin(ui::View& ring, double repeatCount) {
    auto rotation = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation->toValue = static_cast<double>(static_cast<float>(2 * std::numbers::pi));
    rotation->duration = 1.0;
    // Each turn continues from where the last one ended. At one second a turn, kRestartSpinRepeats
    // lasts 1000 seconds, a little over 16 minutes.
    rotation->cumulative = true;
    rotation->repeatCount = repeatCount;
    ring.layer()->addAnimation(rotation, kSpinKey);
}

// Removes the running animation before adding a new one under the same key. The ring then gets
// kRestartSpinRepeats, even if it was started with kScreenSpinRepeats.
void restartSpin(const std::shared_ptr<ui::View>& ring) {
    if (!ring) return;
    ring->layer()->removeAnimationForKey(kSpinKey);
    spin(*ring, kRestartSpinRepeats);
}

std::shared_ptr<ui::ImageView> imageViewAt(const gfx::Rect& frame, const gfx::Image& image, bool opaque) {
    auto view = ui::ImageView::create(frame);
    view->setImage(image);
    view->setOpaque(opaque);
    return view;
}

// The indicator box at `origin`, popping from half size to full size.
std::shared_ptr<ui::View> makeBox(gfx::Point origin, ui::AutoresizingMask mask, const gfx::Image& ring,
                                  double repeatCount) {
    auto box = ui::View::create({origin.x, origin.y, kBoxSide, kBoxSide});
    box->setBackgroundColor(gfx::Color::clear());
    box->setAutoresizingMask(mask);
    // The half scale is set outside the animation block and the full scale inside it, so only the
    // growth from 55 to 110 is animated. Swapping the steps would lose the pop.
    box->setTransform(gfx::AffineTransform::scale(0.5, 0.5));
    ui::View::beginAnimations("imageViewBig");
    ui::View::setAnimationDuration(kPopDuration);
    box->setTransform(gfx::AffineTransform::identity());
    ui::View::commitAnimations();

    box->addSubview(imageViewAt({0, 0, kBoxSide, kBoxSide}, uncachedImage("loading_bg.png"), false));
    // Insets centre the pictures in the box of 110: (110 - 70) / 2 = 20 here, and (110 - 105) / 2
    // = 2.5 for the ring.
    box->addSubview(imageViewAt({20, 20, 70, 70}, uncachedImage("loading_icon.png"), true));
    auto ringView = imageViewAt({2.5, 2.5, 105, 105}, ring, true);
    // The tag lets beginRotateOnLoadingVOnViewcontrol find this ring again later.
    ringView->setTag(kLoadingRingTag);
    spin(*ringView, repeatCount);
    box->addSubview(ringView);
    box->setTag(kLoadingBoxTag);
    return box;
}

std::shared_ptr<ui::View> makeVeil(const gfx::Rect& frame, ui::AutoresizingMask mask,
                                   const std::shared_ptr<ui::View>& box) {
    auto veil = ui::View::create(frame);
    // The alpha belongs to the background colour, not to the view, so the box on the veil isn't
    // dimmed with it.
    veil->setBackgroundColor(gfx::Color::black().withAlpha(kVeilAlpha));
    // Touches pass through the veil to what lies below; blocking them is the task of the separate
    // blocker.
    veil->setUserInteractionEnabled(false);
    veil->setAutoresizingMask(mask);
    veil->addSubview(box);
    veil->setTag(kLoadingOverlayTag);
    return veil;
}

gfx::Point centredBoxOrigin(const gfx::Rect& hostFrame) {
    // A host of 320 by 480 gives (105, 185). A host smaller than the box gives a negative origin,
    // which still centres it.
    return {(hostFrame.width() - kBoxSide) / 2, (hostFrame.height() - kBoxSide) / 2};
}

void removeWithSubviews(ui::View& view) {
    // A copy of the list, so that removing children doesn't disturb the loop.
    const auto children = view.subviews();
    for (const auto& child : children) child->removeFromSuperview();
    view.removeFromSuperview();
}

// Looks at direct children only and handles each match, so several veils or blockers go in one
// call.
void hideWaitingOn(const std::shared_ptr<ui::View>& host) {
    if (!host) return;
    const auto children = host->subviews();
    for (const auto& child : children) {
        if (child->tag() == kTouchBlockerTag) {
            removeWithSubviews(*child);
        } else if (child->tag() == kLoadingOverlayTag) {
            // The veil may be removed by other means during the fade, so both steps hold it weakly
            // and check it. It keeps its tag until the fade ends, and until then
            // isWaitingAnimating still returns true.
            const std::weak_ptr<ui::View> weakVeil = child;
            ui::View::animate(
                kFadeDuration, 0, ui::AnimationOption::CurveEaseOut,
                [weakVeil] {
                    if (const auto veil = weakVeil.lock()) veil->setAlpha(0);
                },
                [weakVeil](bool) {
                    if (const auto veil = weakVeil.lock()) removeWithSubviews(*veil);
                });
        }
    }
}

// Deeper views don't count, so an indicator shown on a nested view isn't taken for one on this
// host.
bool hasDirectSubviewTagged(const ui::View& host, long tag) {
    const auto& children = host.subviews();
    return std::any_of(children.begin(), children.end(), [tag](const auto& child) { return child->tag() == tag; });
}

}  // namespace

void Common::showWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller) {
    // Keeps a second call from putting another veil and blocker over the first.
    if (isWaitingAnimating(controller)) return;
    const auto host = navigationViewOf(controller);
    // A host also proves that the controller has a navigation controller, which is used without a
    // further check below.
    if (!host) return;
    host->setAutoresizingMask(kWaitingFillMask);
    gfx::Point origin = centredBoxOrigin(host->frame());
    if (ui::isLandscape(ui::Application::sharedApplication().statusBarOrientation())) {
        // In landscape the larger offset becomes x, whichever way round the host's frame is
        // reported: (105, 185) turns into (185, 105), and an origin that is already wide stays the
        // same.
        origin = {std::max(origin.x, origin.y), std::min(origin.x, origin.y)};
    }
    const auto margins = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                         ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    const auto box = makeBox(origin, margins, gfx::ImageLibrary::shared().imageNamed("loading_ani1"),
                             kScreenSpinRepeats);
    const auto veil = makeVeil(host->bounds(), kWaitingFillMask, box);

    auto blocker = ui::View::create(host->bounds());
    blocker->setBackgroundColor(gfx::Color::clear());
    blocker->setAutoresizingMask(kWaitingFillMask);
    blocker->setTag(kTouchBlockerTag);

    // The blocker stops touches on the content but not on the navigation bar; the veil on top
    // lets every touch through.
    host->insertSubviewBelowSubview(blocker, controller->navigationController()->navigationBar());
    host->addSubview(veil);
}

// Adds only the veil and no blocker, so the view can still be used while the indicator spins. The
// view's own autoresizing mask is replaced.
void Common::showWaitingOnView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    view->setAutoresizingMask(kWaitingFillMask);
    const auto box = makeBox(centredBoxOrigin(view->frame()),
                             ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin,
                             gfx::ImageLibrary::shared().imageNamed("loading_ani0.png"), kRestartSpinRepeats);
    view->addSubview(makeVeil(view->frame(), ui::Autoresizing::FlexibleWidth, box));
}

void Common::hideWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller) {
    hideWaitingOn(navigationViewOf(controller));
}

void Common::hideWaitingOnView(const std::shared_ptr<ui::View>& view) { hideWaitingOn(view); }

// Looks for the veil only, so a blocker left alone on the navigation view doesn't count as
// waiting.
bool Common::isWaitingAnimating(const std::shared_ptr<ui::ViewController>& controller) {
    const auto host = navigationViewOf(controller);
    return host && hasDirectSubviewTagged(*host, kLoadingOverlayTag);
}

// Unlike the controller form, this also counts a blocker without a veil, such as the one
// showNoThingView adds.
bool Common::isWaitingAnimating(const std::shared_ptr<ui::View>& view) {
    return view && (hasDirectSubviewTagged(*view, kTouchBlockerTag) || hasDirectSubviewTagged(*view, kLoadingOverlayTag));
}

void Common::showNoThingView(const std::shared_ptr<ui::View>& view,
                             const std::shared_ptr<ui::ViewController>& controller) {
    // Runs before the null check, so the controller's indicator is hidden even when there is no
    // view to cover.
    hideWaitingOnViewControl(controller);
    if (!view) return;
    auto blocker = ui::View::create(view->frame());
    blocker->setBackgroundColor(gfx::Color::clear());
    blocker->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    // Carries the same tag as the waiting blocker, so hideWaitingOnView on this view removes it.
    blocker->setTag(kTouchBlockerTag);
    view->addSubview(blocker);
}

void Common::beginRotateOnLoadingVOnViewcontrol(const std::shared_ptr<ui::ViewController>& controller) {
    // The search starts at the parent controller's view; without a parent or a veil the call does
    // nothing.
    const auto parent = controller ? controller->parentViewController() : nullptr;
    if (!parent) return;
    const auto overlay = parent->view()->viewWithTag(kLoadingOverlayTag);
    if (!overlay) return;
    restartSpin(overlay->viewWithTag(kLoadingRingTag));
    if (const auto box = overlay->viewWithTag(kLoadingBoxTag)) restartSpin(box->viewWithTag(kLoadingRingTag));
}
