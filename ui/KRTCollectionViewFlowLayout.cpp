// Attaching to the collection view, the gestures (lift, drag, drop) and the reorder step.
#include "ui/KRTCollectionViewFlowLayout.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "ui/KRTCollectionViewFlowLayoutProtocols.h"
#include "ui/KRTCollectionViewFlowLayoutSnapshot.h"

using MoveOp = KRTCollectionViewDataSource::MoveOp;
using DragOp = KRTCollectionViewDelegateFlowLayout::DragOp;

namespace {

gfx::Point plus(gfx::Point a, gfx::Point b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

std::shared_ptr<KRTCollectionViewFlowLayout> KRTCollectionViewFlowLayout::create() {
    std::shared_ptr<KRTCollectionViewFlowLayout> layout(new KRTCollectionViewFlowLayout());
    layout->init();
    return layout;
}

void KRTCollectionViewFlowLayout::init() {
    scrollingSpeed_ = kDefaultScrollingSpeed;
    // The same band on all four sides; scrollIfNearEdge() uses the two that lie along the scroll
    // direction.
    scrollingTriggerEdgeInsets_ = {kDefaultTriggerInset, kDefaultTriggerInset, kDefaultTriggerInset, kDefaultTriggerInset};
}

// No shared owner is left at this point, so self() would throw. Whatever is called from here has
// to work with this alone, as tearDownCollectionView() does.
KRTCollectionViewFlowLayout::~KRTCollectionViewFlowLayout() {
    stopAutoScroll();
    tearDownCollectionView();
}

// Needs the layout to be owned by a shared_ptr, which create() sees to.
std::shared_ptr<KRTCollectionViewFlowLayout> KRTCollectionViewFlowLayout::self() {
    return std::static_pointer_cast<KRTCollectionViewFlowLayout>(shared_from_this());
}

// Looked up afresh on each call, so a replaced data source is picked up. The result is null
// without a view or when its data source does not implement the reorder interface; callers have to
// test for that.
std::shared_ptr<KRTCollectionViewDataSource> KRTCollectionViewFlowLayout::dataSource() const {
    auto view = collectionView();
    return view ? std::dynamic_pointer_cast<KRTCollectionViewDataSource>(view->dataSource()) : nullptr;
}

std::shared_ptr<KRTCollectionViewDelegateFlowLayout> KRTCollectionViewFlowLayout::delegate() const {
    auto view = collectionView();
    return view ? std::dynamic_pointer_cast<KRTCollectionViewDelegateFlowLayout>(view->collectionDelegate()) : nullptr;
}

// ---- Attaching ----

void KRTCollectionViewFlowLayout::collectionViewDidChange(const std::shared_ptr<ui::CollectionView>& oldView,
                                                          const std::shared_ptr<ui::CollectionView>& newView) {
    // The old view is released first, because setupCollectionView() overwrites longPress_ and pan_
    // and the old recognizers could then no longer be found.
    if (oldView) {
        stopAutoScroll();
        tearDownCollectionView();
    }
    if (newView) setupCollectionView();
}

void KRTCollectionViewFlowLayout::setupCollectionView() {
    auto view = collectionView();
    if (!view) return;
    auto strong = self();
    // The layout holds the recognizers and they hold these handlers, so the handlers capture a
    // weak pointer to avoid a cycle.
    std::weak_ptr<KRTCollectionViewFlowLayout> weak = strong;
    const std::weak_ptr<const void> owner = weak;
    longPress_ = ui::LongPressGestureRecognizer::create(owner, [weak](ui::GestureRecognizer& g) {
        if (auto layout = weak.lock()) layout->handleLongPressGesture(static_cast<ui::LongPressGestureRecognizer&>(g));
    });
    longPress_->setDelegate(strong);
    // Long presses already on the view have to wait until this one fails, so lifting an item wins
    // over them. The loop runs before longPress_ is added, otherwise it would be told to wait for
    // itself.
    for (const auto& recognizer : view->gestureRecognizers()) {
        if (auto other = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer))
            other->requireGestureRecognizerToFail(longPress_);
    }
    view->addGestureRecognizer(longPress_);
    pan_ = ui::PanGestureRecognizer::create(owner, [weak](ui::GestureRecognizer& g) {
        if (auto layout = weak.lock()) layout->handlePanGesture(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pan_->setDelegate(strong);
    view->addGestureRecognizer(pan_);
    // Registered under this and the notification name; tearDownCollectionView() removes the
    // observer by the same pair.
    fnd::NotificationCenter::defaultCenter().addObserver(
        static_cast<const void*>(this), ui::kApplicationWillResignActiveNotification,
        [weak](const fnd::Notification& n) {
            if (auto layout = weak.lock()) layout->handleApplicationWillResignActive(n);
        });
}

void KRTCollectionViewFlowLayout::tearDownCollectionView() {
    auto drop = [](auto& recognizer) {
        // A recognizer that is already gone is skipped, so the tear-down can run twice, for
        // example on detaching and again in the destructor.
        if (!recognizer) return;
        // Asks the recognizer for its view instead of collectionView(), which may name another
        // view by now.
        if (auto view = recognizer->view()) view->removeGestureRecognizer(recognizer);
        recognizer->setDelegate(nullptr);
        recognizer.reset();
    };
    drop(longPress_);
    drop(pan_);
    fnd::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this),
                                                            ui::kApplicationWillResignActiveNotification);
}

void KRTCollectionViewFlowLayout::handleApplicationWillResignActive(const fnd::Notification&) {
    if (!pan_) return;
    // Switching the recognizer off and on again makes it give up a pan in progress and leaves it
    // ready for the next one.
    pan_->setEnabled(false);
    pan_->setEnabled(true);
}

// ---- Layout ----

void KRTCollectionViewFlowLayout::applyLayoutAttributes(ui::CollectionViewLayoutAttributes& attributes) const {
    // Hides the real cell while its copy is dragged. The cell keeps its place in the layout, which
    // shows as a gap where the item would land.
    if (selectedItemIndexPath_ && attributes.indexPath == *selectedItemIndexPath_) attributes.hidden = true;
}

std::vector<ui::CollectionViewLayoutAttributes> KRTCollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect& rect) const {
    auto all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    // Limited to cells, as a header or footer can carry the same index path as the lifted cell and
    // would vanish with it.
    for (auto& attributes : all)
        if (attributes.category == ui::CollectionElementCategory::Cell) applyLayoutAttributes(attributes);
    return all;
}

std::optional<ui::CollectionViewLayoutAttributes> KRTCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const ui::IndexPath& p) const {
    auto attributes = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(p);
    if (attributes && attributes->category == ui::CollectionElementCategory::Cell) applyLayoutAttributes(*attributes);
    return attributes;
}

// ---- Gesture delegate ----

bool KRTCollectionViewFlowLayout::responds(Op op) const {
    return op == Op::GestureRecognizerShouldBegin || op == Op::GestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer;
}

bool KRTCollectionViewFlowLayout::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // The pan may begin once an item is lifted; before that it declines, so ordinary drags are
    // left alone.
    if (&recognizer == pan_.get()) return selectedItemIndexPath_.has_value();
    return true;
}

bool KRTCollectionViewFlowLayout::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) {
    const ui::GestureRecognizer* press = longPress_.get();
    const ui::GestureRecognizer* pan = pan_.get();
    // The two gestures have to run side by side, as the press lifts and drops the item while the
    // pan moves it. Either may be the one that asks, so both orders are accepted; other pairs are
    // refused.
    return (&recognizer == press && &other == pan) || (&recognizer == pan && &other == press);
}

// ---- Lifting and dropping ----

void KRTCollectionViewFlowLayout::handleLongPressGesture(ui::LongPressGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        if (auto view = collectionView()) liftItemAtPoint(recognizer.locationInView(view));
        break;
    case ui::GestureRecognizerState::Ended:
    // A cancelled press drops the item too, at the last position it was moved to; it does not go
    // back to where it was lifted.
    case ui::GestureRecognizerState::Cancelled:
        dropItem();
        break;
    default:
        break;  // the pan moves the copy
    }
}

void KRTCollectionViewFlowLayout::liftItemAtPoint(gfx::Point point) {
    auto view = collectionView();
    const auto path = view ? view->indexPathForItemAtPoint(point) : std::nullopt;
    if (!path) return;
    auto source = dataSource();
    // A data source that does not answer this question leaves the item movable.
    if (source && source->responds(MoveOp::CollectionViewCanMoveItemAtIndexPath) &&
        !source->collectionViewCanMoveItemAtIndexPath(*view, *path))
        return;
    auto cell = view->cellForItemAtIndexPath(*path);
    if (!cell) return;  // not laid out yet: nothing to lift
    // Set before the layout is invalidated below, as applyLayoutAttributes() reads it to hide the
    // cell; it also lets the pan begin.
    selectedItemIndexPath_ = path;
    auto d = delegate();
    if (d && d->responds(DragOp::CollectionViewLayoutWillBeginDraggingItemAtIndexPath))
        d->collectionViewLayoutWillBeginDraggingItemAtIndexPath(*view, *this, *path);

    currentView_ = ui::View::create(cell->frame());
    const ui::AutoresizingMask resizing = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The cell is highlighted just long enough for the first snapshot, then reset for the plain
    // one. Both lie in currentView_, the highlighted one on top, and the animation fades from it
    // to the plain one.
    cell->setHighlighted(true);
    auto highlighted = snapshotView(*cell);
    highlighted->setAutoresizingMask(resizing);
    highlighted->setAlpha(1);
    cell->setHighlighted(false);
    auto plain = snapshotView(*cell);
    plain->setAutoresizingMask(resizing);
    plain->setAlpha(0);
    currentView_->addSubview(plain);
    currentView_->addSubview(highlighted);
    view->addSubview(currentView_);
    // The fixed starting point of the drag: handlePanGesture() adds the pan's offset to it.
    currentViewCenter_ = currentView_->center();

    auto copy = currentView_;
    std::weak_ptr<KRTCollectionViewFlowLayout> weak = self();
    std::weak_ptr<ui::View> weakHighlighted = highlighted;
    ui::View::animate(
        kLiftDuration, 0, ui::AnimationOption::BeginFromCurrentState,
        [&] {
            copy->setTransform(gfx::AffineTransform::scale(kLiftedScale, kLiftedScale));
            highlighted->setAlpha(0);
            plain->setAlpha(1);
        },
        [weak, weakHighlighted](bool) {
            auto layout = weak.lock();
            if (!layout) return;
            if (auto snapshot = weakHighlighted.lock()) snapshot->removeFromSuperview();
            auto view = layout->collectionView();
            auto d = layout->delegate();
            // Dropped within the lift: there is no selected item left to report.
            if (view && d && layout->selectedItemIndexPath_ &&
                d->responds(DragOp::CollectionViewLayoutDidBeginDraggingItemAtIndexPath))
                d->collectionViewLayoutDidBeginDraggingItemAtIndexPath(*view, *layout, *layout->selectedItemIndexPath_);
        });
    // Has the attributes asked for again, so the cell is hidden under its copy.
    invalidateLayout();
}

void KRTCollectionViewFlowLayout::dropItem() {
    auto view = collectionView();
    // Nothing is lifted, or the item was dropped already: there is nothing to end.
    if (!view || !selectedItemIndexPath_) return;
    // A copy, since the field is cleared below and the completion still needs the path. It is the
    // item's current place, as layoutIfNecessary() updates the field on each move.
    const ui::IndexPath path = *selectedItemIndexPath_;
    auto d = delegate();
    if (d && d->responds(DragOp::CollectionViewLayoutWillEndDraggingItemAtIndexPath))
        d->collectionViewLayoutWillEndDraggingItemAtIndexPath(*view, *this, path);
    selectedItemIndexPath_.reset();
    currentViewCenter_ = {};
    const auto attributes = view->layoutAttributesForItemAtIndexPath(path);
    // No new lift may start while the copy is landing, because it would replace currentView_,
    // which the completion removes. The completion turns the press on again.
    if (longPress_) longPress_->setEnabled(false);

    auto copy = currentView_;
    std::weak_ptr<KRTCollectionViewFlowLayout> weak = self();
    ui::View::animate(
        kLiftDuration, 0, ui::AnimationOption::BeginFromCurrentState,
        [&] {
            if (!copy) return;
            copy->setTransform(gfx::AffineTransform::identity());
            // Without attributes the copy just shrinks back to normal size where it is.
            if (attributes) copy->setCenter(attributes->center());
        },
        [weak, path](bool) {
            auto layout = weak.lock();
            if (!layout) return;
            if (layout->longPress_) layout->longPress_->setEnabled(true);
            // The copy goes first, then the new layout shows the real cell, and the delegate hears
            // of the end last. Until then the cell stays hidden, although selectedItemIndexPath_
            // is already empty.
            if (layout->currentView_) layout->currentView_->removeFromSuperview();
            layout->currentView_.reset();
            layout->invalidateLayout();
            auto view = layout->collectionView();
            auto d = layout->delegate();
            if (view && d && d->responds(DragOp::CollectionViewLayoutDidEndDraggingItemAtIndexPath))
                d->collectionViewLayoutDidEndDraggingItemAtIndexPath(*view, *layout, path);
        });
}

// ---- Dragging ----

void KRTCollectionViewFlowLayout::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
    case ui::GestureRecognizerState::Changed: {
        auto view = collectionView();
        if (!view) return;
        panTranslationInCollectionView_ = recognizer.translationInView(view);
        // Added to the stored centre, not to the present one, so repeated events do not pile up: a
        // centre of (100, 200) and an offset of (15, -40) give (115, 160). This comes before the
        // next two calls, which both read the copy's centre.
        if (currentView_) currentView_->setCenter(plus(currentViewCenter_, panTranslationInCollectionView_));
        layoutIfNecessary();
        scrollIfNearEdge();
        break;
    }
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
        // Stops the scrolling and no more; the end of the long press drops the item.
        stopAutoScroll();
        break;
    default:
        break;
    }
}

void KRTCollectionViewFlowLayout::scrollIfNearEdge() {
    auto view = collectionView();
    if (!view || !currentView_) return;
    // The copy is a subview of the collection view, so its centre and the bounds share the
    // content's coordinates. With bounds from y = 300 to 800 and insets of 50, a centre at 340
    // scrolls up, one at 760 scrolls down, and one from 350 to 750 stops the scrolling.
    const gfx::Point center = currentView_->center();
    const gfx::Rect bounds = view->bounds();
    const gfx::EdgeInsets& band = scrollingTriggerEdgeInsets_;
    if (scrollDirection() == ui::CollectionViewScrollDirection::Vertical) {
        if (center.y < bounds.minY() + band.top) {
            startAutoScroll(KRTScrollingDirection::Up);
        } else if (center.y > bounds.maxY() - band.bottom) {
            startAutoScroll(KRTScrollingDirection::Down);
        } else {
            stopAutoScroll();
        }
    } else if (scrollDirection() == ui::CollectionViewScrollDirection::Horizontal) {
        if (center.x < bounds.minX() + band.left) {
            startAutoScroll(KRTScrollingDirection::Left);
        } else if (center.x > bounds.maxX() - band.right) {
            startAutoScroll(KRTScrollingDirection::Right);
        } else {
            stopAutoScroll();
        }
    }
}

// ---- Reorder step ----

bool KRTCollectionViewFlowLayout::layoutIfNecessary() {
    auto view = collectionView();
    if (!view) return false;
    std::optional<ui::IndexPath> source;
    std::optional<ui::IndexPath> target;
    // A move given by both stored paths takes precedence over the dragged copy. Otherwise the
    // target is the item under the copy's centre, and there is none over empty space.
    if (fromIndexPath_ && toIndexPath_) {
        source = fromIndexPath_;
        target = toIndexPath_;
    } else {
        source = selectedItemIndexPath_;
        if (currentView_) target = view->indexPathForItemAtPoint(currentView_->center());
    }
    if (!source || !target || *source == *target) return false;
    auto data = dataSource();
    // The data source can refuse the target. Nothing has been changed by then, so the item keeps
    // its place and the next pan event may try another.
    if (data && data->responds(MoveOp::CollectionViewItemAtIndexPathCanMoveToIndexPath) &&
        !data->collectionViewItemAtIndexPathCanMoveToIndexPath(*view, *source, *target))
        return false;
    // Updated before the batch, so the layout hides the cell at its new place and the next pan
    // event over the same item finds source and target equal.
    selectedItemIndexPath_ = target;
    // Told before the view changes, which lets the data source bring its own order in line with
    // the update that follows.
    if (data && data->responds(MoveOp::CollectionViewItemAtIndexPathWillMoveToIndexPath))
        data->collectionViewItemAtIndexPathWillMoveToIndexPath(*view, *source, *target);
    std::weak_ptr<KRTCollectionViewFlowLayout> weak = self();
    const ui::IndexPath from = *source;
    const ui::IndexPath to = *target;
    view->performBatchUpdates(
        [&] {
            // The first path counts in the old order and the second in the new one: moving item 1
            // to 3 in A B C D takes out B and puts it last, giving A C D B.
            view->deleteItemsAtIndexPaths({from});
            view->insertItemsAtIndexPaths({to});
        },
        [weak, from, to](bool) {
            if (auto layout = weak.lock()) layout->moveDidFinish(from, to);
        });
    return true;
}

void KRTCollectionViewFlowLayout::moveDidFinish(const ui::IndexPath& from, const ui::IndexPath& to) {
    auto view = collectionView();
    auto data = dataSource();
    if (view && data && data->responds(MoveOp::CollectionViewItemAtIndexPathDidMoveToIndexPath))
        data->collectionViewItemAtIndexPathDidMoveToIndexPath(*view, from, to);
    // A move made by dragging ends here; the clean-up below belongs to a move given by both stored
    // paths.
    if (!fromIndexPath_ || !toIndexPath_) return;
    // The clean-up keeps the layout until it has run.
    auto layout = self();
    fnd::RunLoop::main().postAfter(kMoveDuration, [layout] { layout->delayShowCell(); });
    // With the paths cleared, layoutIfNecessary() follows the dragged copy again and does not
    // repeat this move.
    fromIndexPath_.reset();
    toIndexPath_.reset();
}
