/*
 * Runs layout down the view tree and places subviews by their constraints. A constraint is held by
 * one view but also listed weakly with its first item, and the first item's superview collects it
 * from there during layout. Adding or removing one updates both lists and marks layout; the work
 * waits for layoutIfNeeded.
 */
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/View.h"

#include <algorithm>
#include <map>
#include <set>

namespace ui {

void View::setNeedsLayout() { needsLayout_ = true; }

void View::layoutIfNeeded() {
    // Stops a call made from within this view's own layoutSubviews from starting a nested pass.
    if (inLayout_) return;
    if (needsLayout_) {
        // Cleared before the call, so a request made during layoutSubviews survives for the next
        // pass.
        needsLayout_ = false;
        inLayout_ = true;
        layoutSubviews();
        inLayout_ = false;
    }
    // Runs even when this view needed nothing, since setNeedsLayout marks one view and does not
    // tell its ancestors.
    for (const auto& sub : std::vector(subviews_)) sub->layoutIfNeeded();
}

void View::layoutSubviews() { applyConstraintsOfSubviews(); }

void View::applyConstraintsOfSubviews() {
    std::vector<std::shared_ptr<LayoutConstraint>> active;
    for (const auto& sub : subviews_) {
        std::erase_if(sub->placingConstraints_, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : sub->placingConstraints_) {
            auto constraint = weak.lock();
            if (constraint && constraint->isActive()) active.push_back(constraint);
        }
    }
    if (active.empty()) return;
    // Subview order would otherwise decide; sorting by serial applies constraints in the order
    // they were activated.
    std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a->serial() < b->serial(); });
    std::map<const View*, LayoutConstraint::AxisState> fixed;
    std::set<const View*> constrained;
    for (const auto& constraint : active) constrained.insert(constraint->firstItem().get());
    // Constraints that read a sibling still being placed wait until it is settled; what is left
    // when nothing more settles is applied in order.
    for (bool progress = true; progress && !active.empty();) {
        progress = false;
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->waitsForSibling(fixed, constrained)) {
                ++it;
                continue;
            }
            (*it)->apply(fixed);
            it = active.erase(it);
            progress = true;
        }
    }
    for (const auto& constraint : active) constraint->apply(fixed);
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) return;
    // A constraint has one holder: adding it again to the same view does nothing, while another
    // holder gives it up first.
    if (auto holder = constraint->holder_.lock()) {
        if (holder.get() == this) return;
        holder->removeConstraint(constraint);
    }
    const auto first = constraint->firstItem();
    if (!first) return;
    constraints_.push_back(constraint);
    constraint->holder_ = sharedAs<View>();
    constraint->active_ = true;
    constraint->serial_ = LayoutConstraint::nextSerial();
    std::erase_if(first->placingConstraints_, [&](const auto& weak) { return weak.lock() == constraint; });
    first->placingConstraints_.push_back(constraint);
    constraint->markLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end()) return;
    // Keeps the constraint alive through the cleanup, as the erased entry may have been its last
    // owner.
    const auto keep = *it;
    constraints_.erase(it);
    keep->holder_.reset();
    keep->active_ = false;
    if (auto first = keep->firstItem()) {
        std::erase_if(first->placingConstraints_, [&](const auto& weak) { return weak.lock() == keep; });
    }
    keep->markLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) removeConstraint(c);
}

}  // namespace ui
