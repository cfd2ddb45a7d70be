/*
 * Adds, reorders and removes subviews, and keeps superview links, window pointers and
 * notifications in step. The add and insert methods end in insertAt, which also takes the view out
 * of its former superview; removeFromSuperview is its counterpart. Both record window and tint
 * first, send the "will" calls while the old links stand, change the links, and then send the
 * "did" calls. The subview list runs from back to front, so its last entry is the topmost view.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"

#include <algorithm>

namespace ui {

namespace {

// Visits parents before children. The child list is copied after fn has run on the parent, so
// changes fn makes there count, while later changes do not disturb the loop.
void forEachInTree(const std::shared_ptr<View>& root, const std::function<void(const std::shared_ptr<View>&)>& fn) {
    fn(root);
    for (const auto& sub : std::vector(root->subviews())) forEachInTree(sub, fn);
}

}  // namespace

// A view counts as its own descendant; moveToWindow relies on this to catch a first responder that
// is the moved view itself.
bool View::isDescendantOfView(ViewRef view) const {
    if (!view) return false;
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == view.get()) return true;
    }
    return false;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertAt(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, long index) {
    const long count = static_cast<long>(subviews_.size());
    // With four subviews, index -3 becomes 0 and index 10 becomes 4, which is the top.
    insertAt(view, static_cast<std::size_t>(std::clamp(index, 0L, count)));
}

void View::insertSubviewBelowSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) {
        // A sibling that is not a subview: the view goes on top rather than being lost.
        addSubview(view);
        return;
    }
    // The index is counted with the view still in the list; insertAt corrects it when the view is
    // already a subview. Moving A below C in [A, B, C] passes 2 and gives [B, A, C].
    insertAt(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAboveSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertAt(view, static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // The copy holds the view while its entry is erased, and stays valid if the argument refers to
    // that very entry.
    const auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    const auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

void View::exchangeSubviewAtIndex(long index1, long index2) {
    const long count = static_cast<long>(subviews_.size());
    if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count) return;
    std::swap(subviews_[static_cast<std::size_t>(index1)], subviews_[static_cast<std::size_t>(index2)]);
}

void View::insertAt(const std::shared_ptr<View>& view, std::size_t index) {
    QV_CHECK_MAIN_THREAD();
    if (!view || view.get() == this) return;
    // True when the view is an ancestor of this one; accepting it would close the superview chain
    // into a loop.
    if (isDescendantOfView(view)) {
        fnd::log("View: a view cannot become a subview of its own descendant; ignored");
        return;
    }
    const auto self = sharedAs<View>();
    // The argument may refer to an entry in a subview list that is erased below, so a copy of the
    // pointer is used from here on.
    const auto keep = view;
    const auto oldSuper = view->superview();
    if (oldSuper.get() == this) {
        // Already a subview: only the order changes.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const auto from = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifts later entries down by one. Adding the first of three subviews again
        // passes index 3, which becomes 2, the end of the shortened list.
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
        return;
    }
    // Tint and window are read before the move, as both can depend on where the view sits.
    const gfx::Color tintBefore = view->tintColor();
    const auto oldWindow = view->window();
    const auto newWindow = window();
    const bool windowChanges = oldWindow != newWindow;

    // The former superview is handled here rather than through removeFromSuperview, so the view
    // gets a single willMoveToSuperview with its new superview and no step through nullptr.
    if (oldSuper) oldSuper->willRemoveSubview(keep);
    keep->willMoveToSuperview(self);
    if (windowChanges) forEachInTree(keep, [&](const auto& v) { v->willMoveToWindow(newWindow); });
    if (oldSuper) {
        std::erase(oldSuper->subviews_, keep);
        oldSuper->setNeedsLayout();
    }
    // The calls above can change this list after the index was worked out, so it is limited again
    // to the current size.
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
    keep->superview_ = self;
    if (windowChanges) keep->moveToWindow(oldWindow, newWindow);
    keep->didMoveToSuperview();
    didAddSubview(keep);
    // A view with its own tint color does not depend on the new superview, so it needs no notice.
    if (!keep->tintColor_ && keep->tintColor() != tintBefore) keep->notifyTintChange();
    setNeedsLayout();
}

void View::removeFromSuperview() {
    const auto parent = superview();
    if (!parent) return;
    // Keeps the view alive after the parent's list, perhaps its last owner, lets go of it.
    const auto self = sharedAs<View>();
    const gfx::Color tintBefore = tintColor();
    const auto oldWindow = window();
    parent->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    if (oldWindow) forEachInTree(self, [](const auto& v) { v->willMoveToWindow(nullptr); });
    std::erase(parent->subviews_, self);
    superview_.reset();
    parent->setNeedsLayout();
    if (oldWindow) moveToWindow(oldWindow, nullptr);
    didMoveToSuperview();
    if (!tintColor_ && tintColor() != tintBefore) notifyTintChange();
}

void View::moveToWindow(const std::shared_ptr<Window>& oldWindow, const std::shared_ptr<Window>& newWindow) {
    const auto self = sharedAs<View>();
    // A first responder leaving its window resigns.
    if (oldWindow && !newWindow) {
        if (auto first = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder())) {
            if (first->isDescendantOfView(this)) first->resignFirstResponder();
        }
    }
    forEachInTree(self, [&](const std::shared_ptr<View>& v) {
        if (!dynamic_cast<Window*>(v.get())) v->window_ = newWindow;
        // The platform drops the animations of layers that leave the screen.
        if (oldWindow && !newWindow) v->layer_->removeAllAnimations();
    });
    // A second pass, so that didMoveToWindow runs when the window pointers of the whole tree are
    // already set.
    forEachInTree(self, [](const auto& v) { v->didMoveToWindow(); });
}

}  // namespace ui
