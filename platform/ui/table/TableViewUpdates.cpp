// Row and section updates: validation against the data source's new counts, then the
// remapping of visible cells and selection, animated by the clock.
#include "platform/foundation/Log.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <algorithm>
#include <set>

namespace ui {

// Collects the changes of one beginUpdates/endUpdates group, or of a single call outside a group,
// until applyUpdates checks and applies them together. Each kind has its own list, so the order of
// calls of different kinds is not kept and has no effect on the result.
struct TableView::PendingUpdate {
    std::vector<IndexPath> insertRows, deleteRows, reloadRows;
    std::vector<long> insertSections, deleteSections, reloadSections;
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    TableViewRowAnimation animation = TableViewRowAnimation::None;
    bool animationSet = false;

    // The first animation given holds for the whole group: an insert with Fade followed by a
    // delete with Left fades both. Moves never call this, so a group of moves alone keeps None and
    // is applied without animation.
    void animate(TableViewRowAnimation kind) {
        if (!animationSet) animation = kind;
        animationSet = true;
    }
};

// Defined in this file because PendingUpdate is a complete type only here, and the unique_ptr in
// pending_ needs the complete type to destroy it.
TableView::TableView() = default;
TableView::~TableView() = default;

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string text(long v) { return std::to_string(v); }

}  // namespace

void TableView::beginUpdates() {
    // Only the outermost call starts a batch; nested groups add to the same one.
    if (updateDepth_++ == 0) pending_ = std::make_unique<PendingUpdate>();
}

bool TableView::endUpdates() {
    // An unmatched call does nothing. Inner calls return true without any check, so only the
    // outermost result tells whether the batch was accepted.
    if (updateDepth_ == 0) return true;
    if (--updateDepth_ > 0) return true;
    auto update = std::move(pending_);
    return applyUpdates(*update);
}

// Adds to the open batch, or applies the change at once when no group is open. add runs before
// queue returns, which is why the callers' lambdas can capture their arguments by reference.
// Inside a group, true means only that the change was noted.
bool TableView::queue(std::function<void(PendingUpdate&)> add) {
    if (updateDepth_ > 0 && pending_) {
        add(*pending_);
        return true;
    }
    PendingUpdate update;
    add(update);
    return applyUpdates(update);
}

bool TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.insertRows.insert(u.insertRows.end(), paths.begin(), paths.end());
        u.animate(animation);
    });
}

bool TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.deleteRows.insert(u.deleteRows.end(), paths.begin(), paths.end());
        u.animate(animation);
    });
}

bool TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.reloadRows.insert(u.reloadRows.end(), paths.begin(), paths.end());
        u.animate(animation);
    });
}

bool TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to) {
    // Sets no animation, so a move in a mixed group takes the one given by the group's other
    // changes.
    return queue([&](PendingUpdate& u) { u.moves.emplace_back(from, to); });
}

bool TableView::insertSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.insertSections.insert(u.insertSections.end(), sections.begin(), sections.end());
        u.animate(animation);
    });
}

bool TableView::deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.deleteSections.insert(u.deleteSections.end(), sections.begin(), sections.end());
        u.animate(animation);
    });
}

bool TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    return queue([&](PendingUpdate& u) {
        u.reloadSections.insert(u.reloadSections.end(), sections.begin(), sections.end());
        u.animate(animation);
    });
}

// Drops the whole batch and falls back on a full reload. Returning false lets each check end with
// a single return statement.
bool TableView::failUpdate(const std::string& message) {
    lastUpdateError_ = message;
    fnd::log("TableView: " + message + " The table reloads all its data instead.");
    reloadData();
    return false;
}

// Runs in two stages: the checks first, then the changes to selection, cells and sections. A
// rejected batch therefore never leaves those half updated, and no check can fail once the second
// stage has begun.
bool TableView::applyUpdates(const PendingUpdate& u) {
    // True in this case says nothing about the batch, whose indexes and counts are not checked.
    if (!loaded_) {
        // Nothing shown yet: the next layout loads the current data.
        lastUpdateError_.clear();
        return true;
    }
    auto ds = dataSource();
    if (!ds) return failUpdate("Invalid update: the table has no data source.");
    // The old counts have to be taken now, because sections_ is replaced further down.
    const long oldCount = numberOfSections();
    std::vector<long> oldRows(static_cast<std::size_t>(oldCount));
    for (long s = 0; s < oldCount; ++s) oldRows[static_cast<std::size_t>(s)] = numberOfRowsInSection(s);

    // The new counts are asked for here, so the data source must already hold the changed data
    // when endUpdates, or a single call outside a group, is made.
    const long newCount = askNumberOfSections();
    std::vector<long> newRows(static_cast<std::size_t>(newCount));
    // A negative answer is treated as an empty section.
    for (long s = 0; s < newCount; ++s) newRows[static_cast<std::size_t>(s)] = std::max(0L, ds->tableViewNumberOfRowsInSection(*this, s));

    // Index checks against the counts before (deletes, reloads, move sources) and after
    // (inserts, move destinations).
    for (long s : u.deleteSections)
        if (s < 0 || s >= oldCount) return failUpdate("Invalid update: attempt to delete section " + text(s) + ", but there are only " + text(oldCount) + " sections before the update.");
    for (long s : u.reloadSections)
        if (s < 0 || s >= oldCount) return failUpdate("Invalid update: attempt to reload section " + text(s) + ", but there are only " + text(oldCount) + " sections before the update.");
    for (long s : u.insertSections)
        if (s < 0 || s >= newCount) return failUpdate("Invalid update: attempt to insert section " + text(s) + ", but there are only " + text(newCount) + " sections after the update.");
    auto oldValid = [&](const IndexPath& p) { return p.section >= 0 && p.section < oldCount && p.row >= 0 && p.row < oldRows[static_cast<std::size_t>(p.section)]; };
    auto newValid = [&](const IndexPath& p) { return p.section >= 0 && p.section < newCount && p.row >= 0 && p.row < newRows[static_cast<std::size_t>(p.section)]; };
    for (const auto& p : u.deleteRows)
        if (!oldValid(p)) return failUpdate("Invalid update: attempt to delete row " + p.description() + ", which does not exist before the update.");
    for (const auto& p : u.reloadRows)
        if (!oldValid(p)) return failUpdate("Invalid update: attempt to reload row " + p.description() + ", which does not exist before the update.");
    for (const auto& p : u.insertRows)
        if (!newValid(p)) return failUpdate("Invalid update: attempt to insert row " + p.description() + ", which does not exist after the update.");
    for (const auto& [from, to] : u.moves)
        if (!oldValid(from) || !newValid(to)) return failUpdate("Invalid update: attempt to move row " + from.description() + " to " + to.description() + ".");

    // Sections: the survivors keep their order in the slots left by the inserted ones.
    std::vector<long> oldToNew(static_cast<std::size_t>(oldCount), -1);
    {
        // For example, with 4 sections, section 1 deleted and a new one inserted at 0, the
        // survivors are 0, 2, 3 and the free slots 1, 2, 3. So 0 goes to 1, while 2 and 3 stay,
        // and the deleted section 1 keeps the -1.
        std::vector<long> survivors;
        for (long s = 0; s < oldCount; ++s)
            if (!contains(u.deleteSections, s)) survivors.push_back(s);
        std::vector<long> slots;
        for (long s = 0; s < newCount; ++s)
            if (!contains(u.insertSections, s)) slots.push_back(s);
        // The pairing below works index by index, so both lists must have the same length.
        if (survivors.size() != slots.size()) {
            return failUpdate("Invalid update: invalid number of sections. The number of sections contained in the table view after the update (" +
                              text(newCount) + ") must be equal to the number of sections contained in the table view before the update (" +
                              text(oldCount) + "), plus or minus the number of sections inserted or deleted (" +
                              text(static_cast<long>(u.insertSections.size())) + " inserted, " + text(static_cast<long>(u.deleteSections.size())) + " deleted).");
        }
        for (std::size_t i = 0; i < survivors.size(); ++i) oldToNew[static_cast<std::size_t>(survivors[i])] = slots[i];
    }
    for (long o = 0; o < oldCount; ++o) {
        const long n = oldToNew[static_cast<std::size_t>(o)];
        // Deleted sections have no new count to compare with, and a reloaded section may change
        // its number of rows freely.
        if (n < 0 || contains(u.reloadSections, o)) continue;
        long deleted = 0, inserted = 0, movedOut = 0, movedIn = 0;
        // Deletes are matched by the old section number and inserts by the new one. A path listed
        // twice counts twice.
        for (const auto& p : u.deleteRows) deleted += p.section == o;
        for (const auto& p : u.insertRows) inserted += p.section == n;
        for (const auto& [from, to] : u.moves) {
            movedOut += from.section == o;
            movedIn += to.section == n;
        }
        const long before = oldRows[static_cast<std::size_t>(o)];
        const long after = newRows[static_cast<std::size_t>(n)];
        // For example, 5 rows with 2 deleted, 1 inserted and 1 moved in must give 5 - 2 - 0 + 1 +
        // 1 = 5.
        if (before - deleted - movedOut + inserted + movedIn != after) {
            return failUpdate("Invalid update: invalid number of rows in section " + text(n) +
                              ". The number of rows contained in an existing section after the update (" + text(after) +
                              ") must be equal to the number of rows contained in that section before the update (" + text(before) +
                              "), plus or minus the number of rows inserted or deleted from that section (" + text(inserted) +
                              " inserted, " + text(deleted) + " deleted) and plus or minus the number of rows moved into or out of that section (" +
                              text(movedIn) + " moved in, " + text(movedOut) + " moved out).");
        }
    }
    lastUpdateError_.clear();

    // Where each old row goes (none when it is deleted or its section goes away).
    auto mapRow = [&](const IndexPath& p) -> std::optional<IndexPath> {
        if (p.section < 0 || p.section >= oldCount) return std::nullopt;
        const long n = oldToNew[static_cast<std::size_t>(p.section)];
        if (n < 0 || contains(u.deleteRows, p)) return std::nullopt;
        // Comes before the section reload test, so a row moved out of a reloaded section still has
        // a target and can keep its cell.
        for (const auto& [from, to] : u.moves)
            if (from == p) return to;
        // Rows of a reloaded section have no target, so they lose both their cells and their
        // selection.
        if (contains(u.reloadSections, p.section)) return std::nullopt;
        // rank becomes the row's position among the rows that stay: old row 4 with row 1 deleted
        // and row 2 moved away has rank 2.
        long rank = p.row;
        for (const auto& d : u.deleteRows) rank -= (d.section == p.section && d.row < p.row);
        for (const auto& [from, to] : u.moves) rank -= (from.section == p.section && from.row < p.row);
        // Holds the new positions claimed by inserted and arriving rows. The set's ascending order
        // is what makes the single pass below correct.
        std::set<long> taken;
        for (const auto& i : u.insertRows)
            if (i.section == n) taken.insert(i.row);
        for (const auto& [from, to] : u.moves)
            if (to.section == n) taken.insert(to.row);
        long row = rank;
        // Each claimed position at or before the row pushes it down by one. With rank 2 and
        // positions 0 and 3 taken, 0 moves it to 3, then 3 moves it to 4.
        for (long t : taken) {
            if (t <= row) ++row;
            else break;
        }
        return IndexPath{n, row};
    };

    // Must happen while visibleCells_ is still keyed by old paths, because confirmingRow_ is an
    // old path as well.
    hideDeleteConfirmation();
    // mapRow takes no account of reloadRows, so a row reloaded on its own stays selected.
    remapSelection(mapRow);
    auto oldVisible = std::move(visibleCells_);
    // A moved-from map is valid but its contents are unspecified, so it is emptied before it is
    // filled again.
    visibleCells_.clear();
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> removed;
    for (auto& [path, cell] : oldVisible) {
        auto target = mapRow(path);
        // A reloaded row has a target, yet its cell is taken out so that the row can get a new
        // one.
        if (target && !contains(u.reloadRows, path)) {
            visibleCells_.emplace(*target, cell);
        } else {
            removed.emplace_back(path, cell);
        }
    }
    updateSectionViews(0, -1);
    // Sections start afresh at the checked counts, with row heights of 0, before the geometry is
    // rebuilt.
    sections_.assign(static_cast<std::size_t>(newCount), Section{});
    for (long s = 0; s < newCount; ++s)
        sections_[static_cast<std::size_t>(s)].rowHeights.assign(static_cast<std::size_t>(newRows[static_cast<std::size_t>(s)]), 0);
    rebuildGeometry();

    const bool animated = u.animation != TableViewRowAnimation::None && View::areAnimationsEnabled();
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    for (auto& [path, cell] : removed) {
        // The path reported is the one from before the update, which may now belong to another
        // row.
        tellDidEndDisplayingCell(*cell, path);
        if (!animated) {
            cell->removeFromSuperview();
            enqueueCell(cell);
            continue;
        }
        // The table keeps the fading cell (the animation holds it weakly, so a table that
        // goes away lets go of it).
        fadingCells_.push_back(cell);
        std::weak_ptr<TableViewCell> leaving = cell;
        View::animate(kUpdateAnimationDuration, [leaving] {
            if (auto c = leaving.lock()) c->setAlpha(0);
        },
                      [weak, leaving](bool) {
                          auto self = weak.lock();
                          auto c = leaving.lock();
                          if (!self || !c) return;
                          c->removeFromSuperview();
                          auto& fading = self->fadingCells_;
                          fading.erase(std::remove(fading.begin(), fading.end(), c), fading.end());
                          // Reusable only after the fade has ended: queued any earlier, the cell
                          // could be handed out for a new row while still disappearing from its
                          // old place.
                          self->enqueueCell(c);
                      });
    }
    if (animated) {
        View::animate(kUpdateAnimationDuration, [this] {
            // The geometry is already the new one, so the remaining cells slide from their old
            // frames to their new places.
            for (auto& [path, cell] : visibleCells_) cell->setFrame(rectForRowAtIndexPath(path));
        });
    }
    // Notes the rows that kept their cells, so that the cells added by updateVisibleViews can be
    // told apart and faded in.
    std::set<IndexPath> before;
    for (const auto& [path, cell] : visibleCells_) before.insert(path);
    updateVisibleViews();
    if (animated) {
        for (auto& [path, cell] : visibleCells_) {
            if (before.count(path)) continue;
            auto appearing = cell;
            // The starting alpha is set without animation, so the cell begins fully transparent
            // even if the update was made inside an animation block.
            View::performWithoutAnimation([appearing] { appearing->setAlpha(0); });
            View::animate(kUpdateAnimationDuration, [appearing] { appearing->setAlpha(1); });
        }
    }

    // Only batches that were applied to a loaded table get a record; rejected ones have returned
    // long before.
    UpdateRecord record;
    record.insertedRows = u.insertRows;
    record.deletedRows = u.deleteRows;
    record.reloadedRows = u.reloadRows;
    record.insertedSections = u.insertSections;
    record.deletedSections = u.deleteSections;
    record.reloadedSections = u.reloadSections;
    record.movedRows = u.moves;
    record.animation = u.animation;
    updateRecords_.push_back(std::move(record));
    // Keeps the latest 32 records: the 33rd pushes out the oldest, at the front.
    if (updateRecords_.size() > 32) updateRecords_.erase(updateRecords_.begin());
    return true;
}

}  // namespace ui
