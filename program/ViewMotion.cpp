/*
 * Answers whether views are shown and whether they move, by reading the view tree and its layers
 * at the moment of the call. Questions about one view climb the superview chain, while searches
 * under a root walk down with forEachView and gather their result in a captured local. Nothing is
 * kept between calls, so code that waits for stillness has to ask again.
 */
#include "program/ViewMotion.h"

#include "program/ViewDump.h"
#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollView.h"

// Alpha is tested level by level and not multiplied: a view at 0.1 inside a holder at 0.1 passes,
// though together they show at 0.01. A single ancestor at exactly 0.01 already fails.
bool onScreen(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() <= 0.01) return false;
    }
    return view.window() != nullptr;
}

void forEachView(const std::shared_ptr<ui::View>& view, const std::function<void(const ui::View&)>& visit) {
    visit(*view);
    for (const auto& subview : view->subviews()) forEachView(subview, visit);
}

// Looks only at this view's own layer and scroll state, so a still view inside a sliding holder
// gives false; carriedBySlide covers that case by asking at each ancestor.
bool slides(const ui::View& view) {
    const auto& layer = *view.layer();
    const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
    return layer.animationForKey("position") || layer.animationForKey("bounds") || (scroll && scroll->isScrollAnimating());
}

bool carriedBySlide(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (slides(*v)) return true;
    }
    return false;
}

bool slidingViewAt(const std::shared_ptr<ui::View>& root, gfx::Point point) {
    bool sliding = false;
    // The walk cannot be cut short, so once `sliding` is true the `||` skips the tests for the
    // remaining views.
    forEachView(root, [&](const ui::View& view) {
        // An animation that takes no touches (a view animated without letting the user in) hides
        // the view from the finger until it ends: the touch would reach whatever lies under it.
        sliding = sliding || (onScreen(view) && frameInWindow(view).contains(point) &&
                              (slides(view) || view.layer()->blocksUserInteraction()));
    });
    return sliding;
}

const ui::View* movingViewUnder(const std::shared_ptr<ui::View>& root, std::string* how) {
    const ui::View* moving = nullptr;
    forEachView(root, [&](const ui::View& view) {
        // Keeps the first match: later views still get visited, but return here before they can
        // overwrite `moving` or `how`.
        if (moving || !onScreen(view)) return;
        const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
        // The order settles which word is given when several motions run at once: a view that both
        // slides and fades is reported as "slides".
        const char* motion = slides(view)                                  ? "slides"
                             : view.layer()->animationForKey("opacity")    ? "fades"
                             : scroll && scroll->isDragging()              ? "is dragged"
                             : scroll && scroll->isDecelerating()          ? "glides"
                             : scroll && scroll->isZoomBouncing()          ? "bounces back"
                                                                           : nullptr;
        if (!motion) return;
        // The result is a bare pointer that owns nothing, so it is good only while something else,
        // such as the tree, keeps the view alive.
        moving = &view;
        if (how) *how = motion;
    });
    return moving;
}
