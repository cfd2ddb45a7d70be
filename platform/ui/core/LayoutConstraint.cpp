/*
 * Builds layout constraints, attaches them to a view that holds them, and turns each into frame
 * changes. This is no general equation solver: apply() computes one attribute value from the
 * second item and the constant, and setAttribute writes it into the frame at once, so the order of
 * the calls matters. The map passed through a pass records which attributes each view has settled;
 * two on an axis determine it, and a third is turned away. waitsForSibling tells whether a
 * constraint depends on a view that is not settled yet.
 */
#include "platform/ui/core/LayoutConstraint.h"

#include "platform/foundation/Log.h"
#include "platform/ui/core/View.h"

#include <algorithm>
#include <bit>
#include <set>

namespace ui {

namespace {

// One bit for each attribute of an axis, so a mask shows what is settled and its bit count how
// many; low edge and size give 1 | 4 = 5, two bits.
enum AxisBit : unsigned { kLow = 1, kHigh = 2, kSize = 4, kCenter = 8 };

// Whatever is not listed counts as vertical, NotAnAttribute included; apply() uses bitOf() to keep
// that one out before an axis is chosen.
bool isHorizontal(LayoutAttribute a) {
    return a == LayoutAttribute::Left || a == LayoutAttribute::Right || a == LayoutAttribute::Leading ||
           a == LayoutAttribute::Trailing || a == LayoutAttribute::Width || a == LayoutAttribute::CenterX;
}

// Left and top share a bit, as do right and bottom, so the same arithmetic serves both axes.
// Leading means left and trailing means right, whatever the text direction.
unsigned bitOf(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Leading:
        case LayoutAttribute::Top:
            return kLow;
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing:
        case LayoutAttribute::Bottom:
            return kHigh;
        case LayoutAttribute::Width:
        case LayoutAttribute::Height:
            return kSize;
        case LayoutAttribute::CenterX:
        case LayoutAttribute::CenterY:
            return kCenter;
        case LayoutAttribute::NotAnAttribute:
            return 0;
    }
    return 0;
}

double valueOf(const gfx::Rect& r, LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Leading:
            return r.x();
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing:
            return r.x() + r.width();
        case LayoutAttribute::Top:
            return r.y();
        case LayoutAttribute::Bottom:
            return r.y() + r.height();
        case LayoutAttribute::Width:
            return r.width();
        case LayoutAttribute::Height:
            return r.height();
        case LayoutAttribute::CenterX:
            return r.x() + r.width() / 2;
        case LayoutAttribute::CenterY:
            return r.y() + r.height() / 2;
        case LayoutAttribute::NotAnAttribute:
            return 0;
    }
    return 0;
}

// Sets one attribute on an axis given as (low edge, size), keeping what `fixed` already holds.
void setOnAxis(unsigned bit, double v, unsigned fixed, double& lo, double& size) {
    // Both are taken before lo or size changes, because the cases below need the old edge and
    // centre. The examples there start from lo 10 and size 100, so hi is 110 and mid is 60.
    const double hi = lo + size;
    const double mid = lo + size / 2;
    switch (bit) {
        case kLow:
            if (fixed & kHigh) {
                // With the high edge held, moving the low edge to 30 leaves a size of 80. With
                // nothing or only the size held, the box just moves.
                size = hi - v;
            } else if (fixed & kCenter) {
                size = 2 * (mid - v);
            }
            lo = v;
            break;
        case kHigh:
            if (fixed & kLow) {
                size = v - lo;
            } else if (fixed & kCenter) {
                // With the centre held at 60, a high edge of 80 gives size 40 and low edge 40.
                size = 2 * (v - mid);
                lo = v - size;
            } else {
                lo = v - size;
            }
            break;
        case kSize:
            if (fixed & kHigh) {
                // With the high edge held, a size of 40 puts the low edge at 70; with the centre
                // held it would be 40.
                lo = hi - v;
            } else if (fixed & kCenter) {
                lo = mid - v / 2;
            }
            size = v;
            break;
        case kCenter:
            if (fixed & kLow) {
                // With the low edge held, a centre of 50 gives size 80, so the box runs from 10 to
                // 90.
                size = 2 * (v - lo);
            } else if (fixed & kHigh) {
                size = 2 * (hi - v);
                lo = hi - size;
            } else {
                lo = v - size / 2;
            }
            break;
        default:
            break;
    }
    // Edges that cross, such as a low edge of 130 against a held high edge of 110, give an empty
    // size instead of a negative one.
    if (size < 0) size = 0;
}

}  // namespace

std::uint64_t LayoutConstraint::nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithItem(const std::shared_ptr<View>& view1,
                                                                       LayoutAttribute attr1, LayoutRelation relation,
                                                                       const std::shared_ptr<View>& view2,
                                                                       LayoutAttribute attr2, double multiplier,
                                                                       double constant) {
    std::shared_ptr<LayoutConstraint> c(new LayoutConstraint());
    c->first_ = view1;
    c->firstAttribute_ = attr1;
    c->relation_ = relation;
    c->second_ = view2;
    // Without a second view the attribute is dropped, which makes apply() use the constant alone,
    // as for a fixed width.
    c->secondAttribute_ = view2 ? attr2 : LayoutAttribute::NotAnAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

// The constraints come back already active. The result is empty when the view is null or has no
// superview.
std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::pinEdgesToSuperview(const std::shared_ptr<View>& view,
                                                                                     const gfx::EdgeInsets& insets) {
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    const auto parent = view ? view->superview() : nullptr;
    if (!parent) {
        fnd::log("LayoutConstraint: pinEdgesToSuperview needs a view with a superview; nothing pinned");
        return result;
    }
    using A = LayoutAttribute;
    const auto eq = LayoutRelation::Equal;
    result.push_back(constraintWithItem(view, A::Top, eq, parent, A::Top, 1, insets.top));
    result.push_back(constraintWithItem(view, A::Left, eq, parent, A::Left, 1, insets.left));
    // Bottom and right insets point inwards, against the axis, hence the minus: a parent 100 high
    // with an inset of 8 puts the bottom at 92.
    result.push_back(constraintWithItem(view, A::Bottom, eq, parent, A::Bottom, 1, -insets.bottom));
    result.push_back(constraintWithItem(view, A::Right, eq, parent, A::Right, 1, -insets.right));
    activateConstraints(result);
    return result;
}

void LayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(true);
    }
}

void LayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(false);
    }
}

void LayoutConstraint::setConstant(double constant) {
    // An unchanged value asks for no new layout.
    if (constant_ == constant) return;
    constant_ = constant;
    markLayout();
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    if (!active) {
        // The holder may be gone already; the flag is cleared either way.
        if (auto holder = holder_.lock()) holder->removeConstraint(shared_from_this());
        active_ = false;
        return;
    }
    const auto first = firstItem();
    if (!first) return;
    std::shared_ptr<View> holder = first;
    if (const auto second = secondItem()) {
        holder = nullptr;
        // Walks up from the first item, so the nearest ancestor that also contains the second item
        // becomes the holder. A constraint without a second item is held by the first item itself.
        for (auto v = first; v; v = v->superview()) {
            if (second->isDescendantOfView(v)) {
                holder = v;
                break;
            }
        }
        if (!holder) {
            fnd::log("LayoutConstraint: the items have no common ancestor; the constraint stays inactive");
            return;
        }
    }
    holder->addConstraint(shared_from_this());
}

void LayoutConstraint::markLayout() const {
    if (auto first = firstItem()) {
        // The first item's frame is set in its superview's coordinates, so the superview is marked
        // as well as the view.
        if (auto parent = first->superview()) parent->setNeedsLayout();
        first->setNeedsLayout();
    }
}

namespace {

unsigned& axisOf(LayoutConstraint::AxisState& state, LayoutAttribute attribute) {
    return isHorizontal(attribute) ? state.horizontal : state.vertical;
}

// Sets one attribute of `view` in this pass, unless its axis already holds two others.
bool setAttribute(View& view, LayoutAttribute attribute, double value,
                  std::map<const View*, LayoutConstraint::AxisState>& fixed) {
    const unsigned bit = bitOf(attribute);
    unsigned& axis = axisOf(fixed[&view], attribute);
    // A repeat of a settled attribute passes and overwrites the earlier value; only a third,
    // different one is refused.
    if (!(axis & bit) && std::popcount(axis) >= 2) return false;
    const bool horizontal = isHorizontal(attribute);
    gfx::Rect f = view.frame();
    double lo = horizontal ? f.x() : f.y();
    double size = horizontal ? f.width() : f.height();
    // The attribute's own bit is masked out, so on a repeat only the other settled attribute is
    // held in place.
    setOnAxis(bit, value, axis & ~bit, lo, size);
    axis |= bit;
    view.setFrame(horizontal ? gfx::Rect{lo, f.y(), size, f.height()} : gfx::Rect{f.x(), lo, f.width(), size});
    return true;
}

}  // namespace

bool LayoutConstraint::waitsForSibling(const std::map<const View*, AxisState>& fixed,
                                       const std::set<const View*>& constrained) const {
    const auto first = firstItem();
    const auto second = secondItem();
    // The superview is measured by its bounds and the item itself by its current frame, so neither
    // is waited for.
    if (!first || !second || second == first || second == first->superview()) return false;
    // A view outside this set is not waited for; its present frame is used.
    if (!constrained.contains(second.get())) return false;
    const auto it = fixed.find(second.get());
    const unsigned axis = it == fixed.end() ? 0
                          : isHorizontal(secondAttribute_) ? it->second.horizontal
                                                           : it->second.vertical;
    // If b's left follows a's right and only a's width is settled, the count is 1 and b's
    // constraint waits.
    return std::popcount(axis) < 2;
}

void LayoutConstraint::apply(std::map<const View*, AxisState>& fixed) const {
    const auto first = firstItem();
    if (!first) return;
    const auto parent = first->superview();
    if (!parent) return;
    if (relation_ != LayoutRelation::Equal) {
        fnd::log("LayoutConstraint: only equal relations are applied; constraint skipped");
        return;
    }
    const unsigned bit = bitOf(firstAttribute_);
    if (bit == 0) return;
    double value = constant_;
    if (secondAttribute_ != LayoutAttribute::NotAnAttribute) {
        const auto second = secondItem();
        // A second item that no longer exists skips the constraint; the constant alone would give
        // a wrong position.
        if (!second) return;
        gfx::Rect rect;
        if (second == parent) {
            // Frames of subviews are measured in the parent's bounds coordinates, so the parent's
            // own frame would add its offset in its superview.
            rect = parent->bounds();
        } else if (second->superview() == parent) {
            // Siblings already share that coordinate space. This case also covers a view related
            // to itself, such as a height taken from its width.
            rect = second->frame();
        } else if (second->isDescendantOfView(parent) || parent->isDescendantOfView(second)) {
            rect = second->convertRectToView(second->bounds(), parent);
        } else {
            fnd::log("LayoutConstraint: the second item is outside the first item's tree; constraint skipped");
            return;
        }
        value = valueOf(rect, secondAttribute_) * multiplier_ + constant_;
    }
    if (setAttribute(*first, firstAttribute_, value, fixed)) return;
    // The first item is settled on this axis: a relation to a sibling that is not (a chain such
    // as "[a]-[b(==41)]|") settles the sibling's attribute from the first item's instead.
    const auto second = secondItem();
    if (second && second->superview() == parent && multiplier_ != 0 && bitOf(secondAttribute_) != 0) {
        // Solves first = second * multiplier + constant for the second attribute, which is why a
        // multiplier of 0 is excluded. If b's left is settled at 259 and must equal a's right plus
        // 8, a's right becomes 251.
        const double inverse = (valueOf(first->frame(), firstAttribute_) - constant_) / multiplier_;
        if (setAttribute(*second, secondAttribute_, inverse, fixed)) return;
    }
    fnd::log("LayoutConstraint: a third constraint on one axis of a view is not supported; skipped");
}

}  // namespace ui
