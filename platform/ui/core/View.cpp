/*
 * Implements the parts of a view that lean on its layer and its place in the tree: appearance,
 * tint, tags, descriptions, first responder, recognisers and hit-testing. Opacity, visibility,
 * background and clipping live in the layer alone, so the two cannot disagree. Tint is looked up
 * through the superviews on demand, while changes to it are announced downwards. Hit-testing walks
 * subviews_ from the end, because the last subview is the frontmost.
 */
#include "platform/ui/core/View.h"

#include "platform/foundation/Log.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace ui {

namespace {

// Six significant digits without trailing zeros: 10.0 gives "10", 0.5 gives "0.5" and 1234567
// gives "1.23457e+06".
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

View::View() : layer_(Layer::create()) { layer_->owner_ = this; }

View::~View() {
    // The layer is shared and can outlive the view, so its plain back pointer must be cleared
    // here.
    layer_->owner_ = nullptr;
    for (const auto& recognizer : recognizers_) recognizer->detachFromView();
}

void View::initWithFrame(const gfx::Rect& frame) { setFrame(frame); }

// ---- Appearance ----

double View::alpha() const { return layer_->opacity(); }
void View::setAlpha(double alpha) { layer_->setOpacity(alpha); }
bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool hidden) { layer_->setHidden(hidden); }
bool View::isOpaque() const { return layer_->isOpaque(); }
void View::setOpaque(bool opaque) { layer_->setOpaque(opaque); }
std::optional<gfx::Color> View::backgroundColor() const { return layer_->backgroundColor(); }
void View::setBackgroundColor(std::optional<gfx::Color> color) { layer_->setBackgroundColor(color); }
bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

void View::setContentMode(ContentMode mode) {
    // Indexed by the numeric value of ContentMode, so the order must follow that enum; indices 0
    // and 3 share the resize gravity.
    static const char* const gravities[] = {kGravityResize,     kGravityResizeAspect, kGravityResizeAspectFill,
                                            kGravityResize,     kGravityCenter,       kGravityTop,
                                            kGravityBottom,     kGravityLeft,         kGravityRight,
                                            kGravityTopLeft,    kGravityTopRight,     kGravityBottomLeft,
                                            kGravityBottomRight};
    contentMode_ = mode;
    const auto index = static_cast<std::size_t>(mode);
    // A value outside the table, including a negative one that wraps to a huge index, leaves the
    // gravity unchanged.
    if (index < std::size(gravities)) layer_->setContentsGravity(gravities[index]);
    setNeedsDisplay();
}

gfx::Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v->tintColor_) return *v->tintColor_;
    }
    return gfx::Color::rgb255(0, 122, 255);
}

void View::setTintColor(std::optional<gfx::Color> color) {
    // Effective colours are compared, not own ones: setting red on a view that already inherits
    // red notifies nobody.
    const gfx::Color before = tintColor();
    tintColor_ = color;
    if (tintColor() != before) {
        tintColorDidChange();
        // Walks a copy, because a tintColorDidChange() override may add or remove subviews and
        // invalidate the iterators.
        for (const auto& sub : std::vector(subviews_)) {
            // A subview with its own tint shields its whole branch, whose effective colours have
            // not changed.
            if (!sub->tintColor_) sub->notifyTintChange();
        }
    }
}

void View::notifyTintChange() {
    tintColorDidChange();
    for (const auto& sub : std::vector(subviews_)) {
        if (!sub->tintColor_) sub->notifyTintChange();
    }
}

// ---- Tags and descriptions ----

std::shared_ptr<View> View::viewWithTag(long tag) { return findTag(tag); }

// Checks itself before its subviews, so searching for 0, the default tag, returns the starting
// view when that is untagged.
std::shared_ptr<View> View::findTag(long tag) {
    if (tag_ == tag) return sharedAs<View>();
    for (const auto& sub : subviews_) {
        if (auto found = sub->findTag(tag)) return found;
    }
    return nullptr;
}

std::string View::description() const {
    std::ostringstream out;
    const gfx::Rect f = frame();
    out << "<" << className() << ": " << static_cast<const void*>(this) << "; frame = (" << number(f.x()) << " "
        << number(f.y()) << "; " << number(f.width()) << " " << number(f.height()) << ")";
    if (!transform().isIdentity()) {
        const auto& t = transform();
        out << "; transform = [" << number(t.a) << ", " << number(t.b) << ", " << number(t.c) << ", " << number(t.d)
            << ", " << number(t.tx) << ", " << number(t.ty) << "]";
    }
    if (clipsToBounds()) out << "; clipsToBounds = YES";
    if (alpha() != 1) out << "; alpha = " << number(alpha());
    if (isHidden()) out << "; hidden = YES";
    if (autoresizingMask_ != Autoresizing::None) out << "; autoresize = " << autoresizingMask_;
    if (!userInteractionEnabled_) out << "; userInteractionEnabled = NO";
    if (tag_ != 0) out << "; tag = " << tag_;
    out << "; layer = <CALayer: " << static_cast<const void*>(layer_.get()) << ">>";
    return out.str();
}

std::string View::recursiveDescription() const {
    std::string result;
    // A std::function rather than a plain lambda, so that the body can call itself by name.
    std::function<void(const View&, int)> walk = [&](const View& v, int depth) {
        // Three spaces per level: a grandchild's line starts with six spaces and "| ", the root's
        // with neither.
        result += std::string(static_cast<std::size_t>(depth) * 3, ' ');
        result += (depth ? "| " : "") + v.description() + "\n";
        for (const auto& sub : v.subviews_) walk(*sub, depth + 1);
    };
    walk(*this, 0);
    return result;
}

// ---- Responder chain and first responder ----

std::shared_ptr<Responder> View::nextResponder() const {
    // A live controller hides the superview from the chain, so it must pass touches on itself; an
    // expired one falls through to the superview.
    if (auto controller = controller_.lock()) return controller;
    return superview_.lock();
}

bool View::becomeFirstResponder() {
    // Refused before the base class runs, so the current first responder is not asked to resign
    // for a view in no window.
    if (!window()) return false;
    return Responder::becomeFirstResponder();
}

bool View::endEditing(bool force) {
    auto current = Responder::currentFirstResponder();
    auto view = std::dynamic_pointer_cast<View>(current);
    // No first responder, one that is not a view, or one outside this tree counts as success and
    // is left alone.
    if (!view || !view->isDescendantOfView(this)) return true;
    if (!force && !view->canResignFirstResponder()) return false;
    // Keep the call on the left: with force first, the || would short-circuit and
    // resignFirstResponder() would not run.
    return view->resignFirstResponder() || force;
}

// ---- Gesture recognisers ----

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recogniser belongs to one view at a time: adding it here again does nothing, and adding it
    // from elsewhere detaches it there first.
    if (auto owner = recognizer->view()) {
        if (owner.get() == this) return;
        owner->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->attachToView(sharedAs<View>());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end()) return;
    // The copy keeps the recogniser alive past the erase, and stays valid even if the argument
    // refers to the erased element itself.
    const auto keep = *it;
    recognizers_.erase(it);
    keep->detachFromView();
}

// ---- Hit-testing ----

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
    if (isHidden() || alpha() < 0.01 || !userInteractionEnabled_) return nullptr;
    if (layer_->blocksUserInteraction()) return nullptr;
    // Runs before the subviews are asked, so a child's part outside these bounds takes no touches
    // even where it is drawn.
    if (!pointInside(point, event)) return nullptr;
    // A copy, since a subview's hitTest() override may change the hierarchy during the walk.
    const auto children = subviews_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const View& child = **it;
        // The inverse takes the point from this view into the child: for an untransformed child at
        // (100, 50) with a zero bounds origin, (120, 60) becomes (20, 10).
        const gfx::Point local = child.layer_->transformToSuperlayer().inverted().apply(point);
        if (auto hit = (*it)->hitTest(local, event)) return hit;
    }
    return sharedAs<View>();
}

// The bounds origin counts: scrolled to y = 200 with height 100, the view contains y = 250 but not
// y = 50.
bool View::pointInside(gfx::Point point, const Event*) const { return bounds().contains(point); }

}  // namespace ui
