// Batch updates: validation against the data source's new counts, then a new layout.
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewLayout.h"

#include <algorithm>
#include <set>

namespace ui {

using DS = CollectionViewDataSource::Op;

// The changes asked for so far. Deletes, reloads and the first half of a move are positions before
// the update; inserts and the second half of a move are positions after it, whatever order the
// calls came in.
struct CollectionView::Batch {
    std::vector<IndexPath> insertItems, deleteItems, reloadItems;
    std::vector<std::pair<IndexPath, IndexPath>> moveItems;
    std::vector<long> insertSections, deleteSections, reloadSections;
    std::vector<std::pair<long, long>> moveSections;
};

// Defined here because the unique_ptr to Batch needs the complete type to destroy it, and Batch is
// defined just above.
CollectionView::CollectionView() = default;

CollectionView::~CollectionView() {
    if (layout_) layout_->detach();
}

namespace {

template <class T>
bool has(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string num(long v) { return std::to_string(v); }

}  // namespace

// Within performBatchUpdates() the change is just collected and true is returned before any check.
// Outside it, the change is applied alone at once, so the data source must already give the new
// counts when the method is called.
bool CollectionView::queue(const std::function<void(Batch&)>& add) {
    if (batch_) {
        add(*batch_);
        return true;
    }
    Batch batch;
    add(batch);
    return apply(batch);
}

// The outermost call owns the batch; nested calls add to it, and their completion runs right away,
// before the changes are applied.
bool CollectionView::performBatchUpdates(const std::function<void()>& updates, Completion completion) {
    const bool outer = !batch_;
    if (outer) batch_ = std::make_unique<Batch>();
    if (updates) updates();
    if (!outer) {
        if (completion) completion(true);
        return true;
    }
    // batch_ is empty from here on, so a change requested while apply() calls the data source is
    // applied by itself rather than added to the batch being read.
    auto batch = std::move(batch_);
    const bool ok = apply(*batch);
    if (!completion) return ok;
    if (!ok || !View::areAnimationsEnabled()) {
        completion(ok);
        return ok;
    }
    // The wait is as long as the fade of inserted cells. The view is held weakly so the pending
    // completion doesn't keep it alive; the completion gets false if the view is gone by then.
    std::weak_ptr<CollectionView> weak = sharedAs<CollectionView>();
    fnd::RunLoop::main().postAfter(kUpdateAnimationDuration, [weak, completion] { completion(!weak.expired()); });
    return ok;
}

bool CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    return queue([&](Batch& b) { b.insertItems.insert(b.insertItems.end(), paths.begin(), paths.end()); });
}
bool CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    return queue([&](Batch& b) { b.deleteItems.insert(b.deleteItems.end(), paths.begin(), paths.end()); });
}
bool CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    return queue([&](Batch& b) { b.reloadItems.insert(b.reloadItems.end(), paths.begin(), paths.end()); });
}
bool CollectionView::moveItemAtIndexPath(const IndexPath& from, const IndexPath& to) {
    return queue([&](Batch& b) { b.moveItems.emplace_back(from, to); });
}
bool CollectionView::insertSections(const std::vector<long>& sections) {
    return queue([&](Batch& b) { b.insertSections.insert(b.insertSections.end(), sections.begin(), sections.end()); });
}
bool CollectionView::deleteSections(const std::vector<long>& sections) {
    return queue([&](Batch& b) { b.deleteSections.insert(b.deleteSections.end(), sections.begin(), sections.end()); });
}
bool CollectionView::reloadSections(const std::vector<long>& sections) {
    return queue([&](Batch& b) { b.reloadSections.insert(b.reloadSections.end(), sections.begin(), sections.end()); });
}
bool CollectionView::moveSection(long from, long to) {
    return queue([&](Batch& b) { b.moveSections.emplace_back(from, to); });
}

// Turns a rejected update into a full reload; the constant false lets the checks in apply() end
// with a plain return of this call.
bool CollectionView::fail(const std::string& message) {
    lastUpdateError_ = message;
    fnd::log("CollectionView: " + message + " The collection view reloads all its data instead.");
    reloadData();
    return false;
}

// Checks the whole batch before changing counts_ or selected_, so a rejected update goes to
// reloadData() with both as they were. The old counts come from counts_, the new ones are read
// from the data source, and the batch has to explain the difference.
bool CollectionView::apply(const Batch& b) {
    if (!loaded_) return true;  // the next layout loads the current data
    auto ds = dataSource();
    if (!ds) return fail("Invalid update: no data source.");
    const std::vector<long> old = counts_;
    const long oldCount = static_cast<long>(old.size());
    const long newCount = std::max(0L, ds->responds(DS::NumberOfSectionsInCollectionView) ? ds->numberOfSectionsInCollectionView(*this) : 1);
    std::vector<long> now(static_cast<std::size_t>(newCount));
    for (long s = 0; s < newCount; ++s) now[static_cast<std::size_t>(s)] = std::max(0L, ds->collectionViewNumberOfItemsInSection(*this, s));

    // Old positions are checked against the old counts and new ones against the new: with a
    // section going from 3 items to 4, row 3 may be inserted but not deleted.
    auto oldValid = [&](const IndexPath& p) { return p.section >= 0 && p.section < oldCount && p.row >= 0 && p.row < old[static_cast<std::size_t>(p.section)]; };
    auto newValid = [&](const IndexPath& p) { return p.section >= 0 && p.section < newCount && p.row >= 0 && p.row < now[static_cast<std::size_t>(p.section)]; };
    for (long s : b.deleteSections) if (s < 0 || s >= oldCount) return fail("Invalid update: attempt to delete section " + num(s) + ".");
    for (long s : b.reloadSections) if (s < 0 || s >= oldCount) return fail("Invalid update: attempt to reload section " + num(s) + ".");
    for (long s : b.insertSections) if (s < 0 || s >= newCount) return fail("Invalid update: attempt to insert section " + num(s) + ".");
    for (const auto& [f, t] : b.moveSections)
        if (f < 0 || f >= oldCount || t < 0 || t >= newCount) return fail("Invalid update: attempt to move section " + num(f) + ".");
    for (const auto& p : b.deleteItems) if (!oldValid(p)) return fail("Invalid update: attempt to delete item " + p.description() + ".");
    for (const auto& p : b.reloadItems) if (!oldValid(p)) return fail("Invalid update: attempt to reload item " + p.description() + ".");
    for (const auto& p : b.insertItems) if (!newValid(p)) return fail("Invalid update: attempt to insert item " + p.description() + ".");
    for (const auto& [f, t] : b.moveItems)
        if (!oldValid(f) || !newValid(t)) return fail("Invalid update: attempt to move item " + f.description() + " to " + t.description() + ".");

    // Sections that stay (and moved ones) map onto the new sections.
    std::vector<long> oldToNew(static_cast<std::size_t>(oldCount), -1);
    std::set<long> movedFrom, movedTo;
    for (const auto& [f, t] : b.moveSections) {
        oldToNew[static_cast<std::size_t>(f)] = t;
        movedFrom.insert(f);
        movedTo.insert(t);
    }
    // Old sections neither deleted nor moved pair up in order with new sections neither inserted
    // nor the target of a move. Deleting section 1 of 3 leaves survivors 0 and 2 and slots 0 and
    // 1, so old section 2 becomes 1.
    std::vector<long> survivors, slots;
    for (long s = 0; s < oldCount; ++s)
        if (!has(b.deleteSections, s) && !movedFrom.count(s)) survivors.push_back(s);
    for (long s = 0; s < newCount; ++s)
        if (!has(b.insertSections, s) && !movedTo.count(s)) slots.push_back(s);
    if (survivors.size() != slots.size()) {
        return fail("Invalid update: invalid number of sections. The number of sections contained in the collection view after the update (" +
                    num(newCount) + ") must be equal to the number of sections contained in the collection view before the update (" + num(oldCount) +
                    "), plus or minus the number of sections inserted or deleted (" + num(static_cast<long>(b.insertSections.size())) +
                    " inserted, " + num(static_cast<long>(b.deleteSections.size())) + " deleted).");
    }
    for (std::size_t i = 0; i < survivors.size(); ++i) oldToNew[static_cast<std::size_t>(survivors[i])] = slots[i];
    for (long o = 0; o < oldCount; ++o) {
        const long n = oldToNew[static_cast<std::size_t>(o)];
        // A deleted section has no new place to compare with, and a reloaded one may change its
        // item count freely.
        if (n < 0 || has(b.reloadSections, o)) continue;
        long deleted = 0, inserted = 0, out = 0, in = 0;
        for (const auto& p : b.deleteItems) deleted += p.section == o;
        for (const auto& p : b.insertItems) inserted += p.section == n;
        for (const auto& [f, t] : b.moveItems) {
            out += f.section == o;
            in += t.section == n;
        }
        const long before = old[static_cast<std::size_t>(o)];
        const long after = now[static_cast<std::size_t>(n)];
        // For example 5 items, 2 deleted, 1 moved out and 1 inserted must leave 3. A move within
        // the section counts once out and once in, so it cancels.
        if (before - deleted - out + inserted + in != after) {
            return fail("Invalid update: invalid number of items in section " + num(n) +
                        ". The number of items contained in an existing section after the update (" + num(after) +
                        ") must be equal to the number of items contained in that section before the update (" + num(before) +
                        "), plus or minus the number of items inserted or deleted from that section (" + num(inserted) + " inserted, " +
                        num(deleted) + " deleted) and plus or minus the number of items moved into or out of that section (" + num(in) +
                        " moved in, " + num(out) + " moved out).");
        }
    }
    lastUpdateError_.clear();

    // Selection follows its items; deleted ones drop out.
    std::vector<IndexPath> kept;
    for (const auto& p : selected_) {
        const long n = p.section < oldCount ? oldToNew[static_cast<std::size_t>(p.section)] : -1;
        if (n < 0 || has(b.deleteItems, p)) continue;
        bool moved = false;
        for (const auto& [f, t] : b.moveItems)
            if (f == p) {
                kept.push_back(t);
                moved = true;
            }
        if (moved) continue;
        // First the row among the items that stay: one less for each item above that is deleted or
        // moved away. The comparison is with p.row, not the shrinking row, since these paths are
        // old positions.
        long row = p.row;
        for (const auto& d : b.deleteItems) row -= (d.section == p.section && d.row < p.row);
        for (const auto& [f, t] : b.moveItems) row -= (f.section == p.section && f.row < p.row);
        std::set<long> taken;
        for (const auto& i : b.insertItems) if (i.section == n) taken.insert(i.row);
        for (const auto& [f, t] : b.moveItems) if (t.section == n) taken.insert(t.row);
        // Then room for arriving items, in ascending order, as each shift can bring the next one
        // into reach. Old row 4 with row 1 deleted becomes 3; inserts at rows 0 and 2 push it to
        // 4, then 5.
        for (long t : taken) {
            if (t <= row) ++row;
            else break;
        }
        kept.push_back({n, row});
    }
    selected_ = std::move(kept);

    dropAllVisible();
    // The next update is checked against these counts.
    counts_ = now;
    if (layout_) layout_->invalidateLayout();
    updateVisibleViews();
    if (View::areAnimationsEnabled()) {
        for (auto& [path, cell] : visibleCells_) {
            // The fade is for paths listed in insertItems; the cells of an inserted section get
            // none unless their paths are listed too.
            if (!has(b.insertItems, path)) continue;
            auto appearing = cell;
            // Alpha 0 is set outside any animation, so that the fade starts from transparent
            // instead of animating towards it.
            View::performWithoutAnimation([appearing] { appearing->setAlpha(0); });
            View::animate(kUpdateAnimationDuration, [appearing] { appearing->setAlpha(1); });
        }
    }
    return true;
}

}  // namespace ui
