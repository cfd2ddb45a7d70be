/*
 * Shows the part of a data source's items that the layout places inside the current bounds. Item
 * counts are loaded first, the layout is prepared from them, and updateVisibleViews() then
 * compares the layout's attributes with the views on screen: those that left go to the reuse pool,
 * and missing ones are requested from the data source, which can dequeue them from that pool.
 * Scrolling, layout passes and reloads all end in that one method. Selection is stored as index
 * paths, separate from the cells, and touches change it through the delegate's should/did calls.
 */
#include "platform/ui/collection/CollectionView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/collection/CollectionViewLayout.h"

#include <algorithm>
#include <set>

namespace ui {

using DS = CollectionViewDataSource::Op;
using DL = CollectionViewDelegate::Op;

namespace {

// Cells use an empty kind, so identifier "Item" is pooled under "|Item", apart from a
// supplementary view's "Header|Item".
std::string poolKey(const std::string& kind, const std::string& id) { return kind + "|" + id; }

}  // namespace


std::shared_ptr<CollectionView> CollectionView::create(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout) {
    auto view = make<CollectionView>(frame);
    // The layout is set after construction because attaching it needs a shared pointer to the
    // finished view.
    view->setCollectionViewLayout(std::move(layout));
    return view;
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool /*animated*/) {
    if (layout == layout_) return;
    if (layout_) layout_->detach();
    layout_ = std::move(layout);
    if (layout_) layout_->attach(sharedAs<CollectionView>());
    // Before the first load there is nothing to rebuild. Afterwards the views are pooled and
    // placed again by the new layout, with counts and selection kept.
    if (loaded_) {
        dropAllVisible();
        updateVisibleViews();
    }
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Marks the counts as stale; the new source is asked for them in the next update. Cells on
    // screen whose paths still exist stay until reloadData() replaces them.
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    collectionDelegate_ = delegate;
    // The same object also serves as the base class's scroll delegate, so both references have to
    // be changed together.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    if (layout_) layout_->invalidateLayout();
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 keeps the background beneath the cells, which updateVisibleViews() inserts at
        // index 1 while a background exists.
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

// ---- Reuse ----

void CollectionView::registerClassForCellWithReuseIdentifier(ViewFactory factory, const std::string& reuseIdentifier) {
    registerClassForSupplementaryViewOfKind(std::move(factory), "", reuseIdentifier);
}

void CollectionView::registerClassForSupplementaryViewOfKind(ViewFactory factory, const std::string& kind,
                                                             const std::string& reuseIdentifier) {
    // An empty factory removes the registration, but views already in the pool can still be
    // dequeued, since dequeue() looks there first.
    if (factory) {
        factories_[poolKey(kind, reuseIdentifier)] = std::move(factory);
    } else {
        factories_.erase(poolKey(kind, reuseIdentifier));
    }
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeue(const std::string& kind, const std::string& id) {
    const std::string key = poolKey(kind, id);
    auto pool = pool_.find(key);
    if (pool != pool_.end() && !pool->second.empty()) {
        auto view = std::move(pool->second.back());
        pool->second.pop_back();
        // Cleanup runs when a view leaves the pool, not when it enters, so a pooled view keeps its
        // old content until then.
        view->prepareForReuse();
        return view;
    }
    auto factory = factories_.find(key);
    if (factory == factories_.end()) {
        fnd::log("CollectionView: could not dequeue a view of kind \"" + kind + "\" with identifier \"" + id +
                 "\": nothing is registered for it");
        return nullptr;
    }
    auto view = factory->second(id);
    if (view) {
        ++viewsCreated_;
        // enqueue() discards views without an identifier, so a new view that has none takes the
        // one it was requested under and becomes reusable.
        if (view->reuseIdentifier().empty()) view->setReuseIdentifier(id);
    }
    return view;
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& id,
                                                                                           const IndexPath&) {
    // The cast yields null when the registered factory made a view that is not a cell.
    return std::dynamic_pointer_cast<CollectionViewCell>(dequeue("", id));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                               const std::string& id,
                                                                                               const IndexPath&) {
    return dequeue(kind, id);
}

void CollectionView::enqueue(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind) {
    if (view->reuseIdentifier().empty()) return;
    pool_[poolKey(kind, view->reuseIdentifier())].push_back(view);
}

// ---- Data ----

void CollectionView::loadCounts() {
    // Set before the data source is called, so a geometry query made from its callbacks does not
    // start a second load.
    loaded_ = true;
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    // A source that does not answer the section count has one section. Negative counts are treated
    // as zero, and without a source there are no sections.
    const long sections = std::max(0L, ds->responds(DS::NumberOfSectionsInCollectionView) ? ds->numberOfSectionsInCollectionView(*this) : 1);
    for (long s = 0; s < sections; ++s) counts_.push_back(std::max(0L, ds->collectionViewNumberOfItemsInSection(*this, s)));
}

long CollectionView::numberOfItemsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

// The order matters: old views are pooled first so the data source can reuse them, and counts are
// refreshed before the layout is prepared again. The selection is cleared without telling the
// delegate.
void CollectionView::reloadData() {
    dropAllVisible();
    selected_.clear();
    loadCounts();
    if (layout_) layout_->invalidateLayout();
    updateVisibleViews();
}

void CollectionView::prepareLayout() {
    if (!layout_) return;
    layout_->prepareIfNeeded();
    setContentSize(layout_->collectionViewContentSize());
}

// ---- Visible views ----

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Only a change of size is checked here; a change of origin, which is scrolling, is handled by
    // contentOffsetDidChange().
    if (layout_ && laidOutSize_ != bounds().size && layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
        layout_->invalidateLayout();
    laidOutSize_ = bounds().size;
    updateVisibleViews();
}

void CollectionView::contentOffsetDidChange() {
    // Before the first load there are no views to move; the first layout pass will create them.
    if (!loaded_) return;
    if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    updateVisibleViews();
}

void CollectionView::updateVisibleViews() {
    // Setting the content size, adding subviews or calling the delegate may lead back here. A
    // nested call returns at once, because it would otherwise change the maps being walked below.
    if (updatingVisible_ || !layout_) return;
    updatingVisible_ = true;
    if (!loaded_) loadCounts();
    prepareLayout();
    // The bounds' origin moves with the content offset, so the background has to be moved along to
    // stay in place on screen.
    if (backgroundView_) backgroundView_->setFrame(bounds());
    auto attributes = layout_->layoutAttributesForElementsInRect(bounds());
    // Both maps point into `attributes`, which must stay alive and unmodified until the end of the
    // method. If the layout returns a path twice, the later entry wins.
    std::map<IndexPath, const CollectionViewLayoutAttributes*> cells;
    std::map<SupplementaryKey, const CollectionViewLayoutAttributes*> supplementary;
    for (const auto& a : attributes) {
        if (a.category == CollectionElementCategory::Cell) {
            // Skips attributes past the loaded counts: in a section of 3 items, row 3 is ignored,
            // so the data source is not asked for an item it did not report.
            if (a.indexPath.section < numberOfSections() && a.indexPath.row < numberOfItemsInSection(a.indexPath.section))
                cells[a.indexPath] = &a;
        } else if (a.category == CollectionElementCategory::SupplementaryView) {
            supplementary[{a.representedElementKind, a.indexPath}] = &a;
        }
    }
    auto d = collectionDelegate();
    // Departed cells are pooled before new ones are requested. When the visible items go from 0-5
    // to 2-7, the cells of 0 and 1 can serve 6 and 7 in the same pass.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (cells.count(it->first)) {
            ++it;
            continue;
        }
        // The cell and path are copied because erasing the entry destroys the map's own, and both
        // are still needed for the callback and the pool.
        auto cell = it->second;
        const IndexPath path = it->first;
        it = visibleCells_.erase(it);
        cell->removeFromSuperview();
        if (d && d->responds(DL::CollectionViewDidEndDisplayingCellForItemAtIndexPath))
            d->collectionViewDidEndDisplayingCellForItemAtIndexPath(*this, *cell, path);
        // Pooled after the callback, so the delegate sees the cell before it can be handed out
        // again.
        enqueue(cell, "");
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (supplementary.count(it->first)) {
            ++it;
            continue;
        }
        // Works as for cells, except that the kind held in the key selects the pool.
        auto view = it->second;
        const SupplementaryKey key = it->first;
        it = visibleSupplementary_.erase(it);
        view->removeFromSuperview();
        if (d && d->responds(DL::CollectionViewDidEndDisplayingSupplementaryViewForElementOfKindAtIndexPath))
            d->collectionViewDidEndDisplayingSupplementaryViewForElementOfKindAtIndexPath(*this, *view, key.first, key.second);
        enqueue(view, key.first);
    }
    auto ds = dataSource();
    for (const auto& [path, a] : cells) {
        auto it = visibleCells_.find(path);
        if (it == visibleCells_.end()) {
            if (!ds) break;
            auto cell = ds->collectionViewCellForItemAtIndexPath(*this, path);
            // The path is not recorded as visible, so the data source is asked again at the next
            // update.
            if (!cell) {
                fnd::log("CollectionView: the data source gave no cell for item " + path.description());
                continue;
            }
            // A reused cell may carry another item's state, so selection is set both ways from the
            // stored paths.
            cell->setSelected(std::find(selected_.begin(), selected_.end(), path) != selected_.end());
            it = visibleCells_.emplace(path, cell).first;
            // Cells go to the bottom, above any background, while supplementary views are appended
            // on top.
            insertSubview(cell, backgroundView_ ? 1 : 0);
        }
        // Applied to cells that stayed as well as new ones, so a changed layout moves them.
        it->second->applyLayoutAttributes(*a);
    }
    for (const auto& [key, a] : supplementary) {
        auto it = visibleSupplementary_.find(key);
        if (it == visibleSupplementary_.end()) {
            if (!ds || !ds->responds(DS::CollectionViewViewForSupplementaryElementOfKindAtIndexPath)) break;
            auto view = ds->collectionViewViewForSupplementaryElementOfKindAtIndexPath(*this, key.first, key.second);
            if (!view) continue;
            it = visibleSupplementary_.emplace(key, view).first;
            addSubview(view);
        }
        it->second->applyLayoutAttributes(*a);
    }
    updatingVisible_ = false;
}

// Pools the visible views without sending the delegate any end-of-display calls, unlike the
// removal in updateVisibleViews().
void CollectionView::dropAllVisible() {
    for (auto& [path, cell] : visibleCells_) {
        cell->removeFromSuperview();
        enqueue(cell, "");
    }
    visibleCells_.clear();
    for (auto& [key, view] : visibleSupplementary_) {
        view->removeFromSuperview();
        enqueue(view, key.first);
    }
    visibleSupplementary_.clear();
}

// ---- Geometry ----

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) {
    if (!layout_) return std::nullopt;
    if (!loaded_) loadCounts();
    prepareLayout();
    // The layout is queried with a 1 x 1 square centred on the point: (50, 80) gives x 49.5 to
    // 50.5 and y 79.5 to 80.5. That can also touch a neighbour, so the exact frame is tested next.
    for (const auto& a : layout_->layoutAttributesForElementsInRect({point.x - 0.5, point.y - 0.5, 1, 1})) {
        if (a.category == CollectionElementCategory::Cell && !a.hidden && a.frame.contains(point)) return a.indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    // Compares addresses among visible cells, so a cell that has gone back to the pool has no
    // path.
    for (const auto& [path, visible] : visibleCells_)
        if (visible.get() == &cell) return path;
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    // Gives null for an item that exists but is off screen; callers that change cell state have to
    // allow for that.
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                       const IndexPath& indexPath) const {
    auto it = visibleSupplementary_.find({kind, indexPath});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    // Answers for off-screen items too, since it asks the layout and not the visible cells.
    if (!layout_) return std::nullopt;
    if (!loaded_) loadCounts();
    prepareLayout();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated) {
    auto a = layoutAttributesForItemAtIndexPath(indexPath);
    if (!a) return;
    namespace P = CollectionViewScrollPositions;
    const gfx::Rect b = bounds();
    // Starting from the current offset leaves an axis without a flag where it is. For a frame
    // spanning y 400 to 500 and a height of 300, Top gives 400, CenteredVertically 300 and Bottom
    // 200. If several flags of one axis are set, the last one tested wins.
    gfx::Point offset = b.origin;
    const gfx::Rect f = a->frame;
    if (position & P::Top) offset.y = f.minY();
    if (position & P::CenteredVertically) offset.y = f.midY() - b.height() / 2;
    if (position & P::Bottom) offset.y = f.maxY() - b.height();
    if (position & P::Left) offset.x = f.minX();
    if (position & P::CenteredHorizontally) offset.x = f.midX() - b.width() / 2;
    if (position & P::Right) offset.x = f.maxX() - b.width();
    if (position == P::None) {
        scrollRectToVisible(f, animated);
        return;
    }
    const gfx::Point min = minimumContentOffset();
    const gfx::Point max = maximumContentOffset();
    // Keeps the target inside the scrollable range: with a maximum y of 350, the 400 asked for by
    // Top becomes 350.
    setContentOffset({std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)}, animated);
}

// ---- Selection ----

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    // selected_ is in order of selection, so a copy is sorted. The copy also lets callers deselect
    // items while looping over the result.
    auto sorted = selected_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                           CollectionViewScrollPosition position) {
    // A missing path clears the whole selection, even with multiple selection allowed. This
    // programmatic route sends no selection calls to the delegate.
    if (!allowsMultipleSelection_ || !indexPath) {
        for (const auto& p : indexPathsForSelectedItems())
            if (!indexPath || p != *indexPath) deselectItemAtIndexPath(p, animated);
    }
    if (!indexPath) return;
    if (std::find(selected_.begin(), selected_.end(), *indexPath) == selected_.end()) selected_.push_back(*indexPath);
    // An item off screen has no cell to update here; it gets its selected state when
    // updateVisibleViews() creates the cell.
    if (auto cell = cellForItemAtIndexPath(*indexPath)) cell->setSelected(true);
    if (position != CollectionViewScrollPositions::None) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool /*animated*/) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), indexPath), selected_.end());
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
}

// The delegate can refuse, in which case the item stays selected and no did-deselect call follows.
void CollectionView::userDeselect(const IndexPath& path) {
    auto d = collectionDelegate();
    if (d && d->responds(DL::CollectionViewShouldDeselectItemAtIndexPath) && !d->collectionViewShouldDeselectItemAtIndexPath(*this, path))
        return;
    deselectItemAtIndexPath(path, false);
    if (d && d->responds(DL::CollectionViewDidDeselectItemAtIndexPath)) d->collectionViewDidDeselectItemAtIndexPath(*this, path);
}

void CollectionView::userSelect(const IndexPath& path) {
    auto d = collectionDelegate();
    const bool already = std::find(selected_.begin(), selected_.end(), path) != selected_.end();
    // With multiple selection, tapping a selected item toggles it off. With single selection it
    // stays selected, and the delegate is asked and told again.
    if (allowsMultipleSelection_ && already) {
        userDeselect(path);
        return;
    }
    // Asked before other items are deselected, so a refusal leaves the existing selection
    // untouched.
    if (d && d->responds(DL::CollectionViewShouldSelectItemAtIndexPath) && !d->collectionViewShouldSelectItemAtIndexPath(*this, path))
        return;
    if (!allowsMultipleSelection_) {
        for (const auto& p : indexPathsForSelectedItems()) {
            if (p == path) continue;
            deselectItemAtIndexPath(p, false);
            if (d && d->responds(DL::CollectionViewDidDeselectItemAtIndexPath)) d->collectionViewDidDeselectItemAtIndexPath(*this, p);
        }
    }
    if (!already) selected_.push_back(path);
    if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(true);
    if (d && d->responds(DL::CollectionViewDidSelectItemAtIndexPath)) d->collectionViewDidSelectItemAtIndexPath(*this, path);
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event&) {
    pressed_.reset();
    if (!allowsSelection_ || touches.empty()) return;
    auto path = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (!path) return;
    auto d = collectionDelegate();
    if (d && d->responds(DL::CollectionViewShouldHighlightItemAtIndexPath) && !d->collectionViewShouldHighlightItemAtIndexPath(*this, *path))
        return;
    // Set only once highlighting is permitted. A refused highlight therefore also prevents
    // selection, since touchesEnded() needs a pressed path.
    pressed_ = path;
    if (auto cell = cellForItemAtIndexPath(*path)) cell->setHighlighted(true);
    if (d && d->responds(DL::CollectionViewDidHighlightItemAtIndexPath)) d->collectionViewDidHighlightItemAtIndexPath(*this, *path);
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!pressed_) return;
    // Copied first because touchesCancelled() clears pressed_. Reusing it here means the highlight
    // ends before selection starts.
    const IndexPath path = *pressed_;
    touchesCancelled(touches, event);
    // The touch has to end on the item where it began; lifting the finger over another item or a
    // gap selects nothing.
    if (!touches.empty() && indexPathForItemAtPoint(touches.front()->locationInView(this)) == path) userSelect(path);
}

void CollectionView::touchesCancelled(const TouchSet&, const Event&) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    // Cleared before the delegate is called, so one press is not reported as unhighlighted twice.
    pressed_.reset();
    if (auto cell = cellForItemAtIndexPath(path)) cell->setHighlighted(false);
    auto d = collectionDelegate();
    if (d && d->responds(DL::CollectionViewDidUnhighlightItemAtIndexPath)) d->collectionViewDidUnhighlightItemAtIndexPath(*this, path);
}

}  // namespace ui
