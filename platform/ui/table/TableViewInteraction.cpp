// Selection by touch and by code, editing, swipe to delete.
#include "platform/ui/controls/Control.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <algorithm>

namespace ui {

namespace {

// Only the first touch of a set counts. An empty set gives null, which the callers check for.
std::shared_ptr<Touch> firstTouch(const TouchSet& touches) { return touches.empty() ? nullptr : touches.front(); }

}  // namespace

// ---- Selection ----

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // selected_ is not kept sorted, so the lowest path has to be searched for.
    return *std::min_element(selected_.begin(), selected_.end());
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    auto sorted = selected_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Selection by code: it calls none of the will/did select methods that userSelect goes through. No
// path at all clears the selection, while an invalid path leaves it as it was.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                     TableViewScrollPosition position) {
    if (!indexPath) {
        // Loops over a sorted copy, since each deselect erases from selected_.
        for (const auto& p : indexPathsForSelectedRows()) deselectRowAtIndexPath(p, animated);
        return;
    }
    if (!isValid(*indexPath)) return;
    if (!allowsMultipleSelection_) {
        for (const auto& p : indexPathsForSelectedRows())
            if (p != *indexPath) deselectRowAtIndexPath(p, animated);
    }
    if (std::find(selected_.begin(), selected_.end(), *indexPath) == selected_.end()) selected_.push_back(*indexPath);
    // The row may have no cell at the moment; selected_ is the record of the selection and the
    // cell only displays it.
    if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), indexPath), selected_.end());
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::remapSelection(const std::function<std::optional<IndexPath>(const IndexPath&)>& map) {
    std::vector<IndexPath> kept;
    // Rows for which map gives no result drop out of the selection without a deselect message.
    for (const auto& p : selected_)
        if (auto q = map(p)) kept.push_back(*q);
    selected_ = std::move(kept);
}

void TableView::userDeselect(const IndexPath& indexPath) {
    // The answer decides the row: none keeps the selection as it is, and another path is
    // deselected in place of the tapped one.
    const std::optional<IndexPath> target = askWillDeselect(indexPath);
    if (!target) return;
    deselectRowAtIndexPath(*target, false);
    tellDidDeselect(*target);
}

void TableView::userSelect(const IndexPath& indexPath) {
    const bool already = std::find(selected_.begin(), selected_.end(), indexPath) != selected_.end();
    // With multiple selection a tap on a selected row turns it off. With single selection the same
    // tap runs through the select path again and repeats tellDidSelect.
    if (allowsMultipleSelection_ && already) {
        userDeselect(indexPath);
        return;
    }
    const std::optional<IndexPath> target = askWillSelect(indexPath);
    // The answer can name a different row than the tapped one, so it needs its own validity check.
    if (!target || !isValid(*target)) return;
    if (!allowsMultipleSelection_) {
        // Other rows are let go before the new one is recorded, so their deselect messages come
        // before tellDidSelect.
        for (const auto& p : indexPathsForSelectedRows())
            if (p != *target) userDeselect(p);
    }
    if (std::find(selected_.begin(), selected_.end(), *target) == selected_.end()) selected_.push_back(*target);
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
    tellDidSelect(*target);
}

// ---- Touches (they reach the table from its cells through the responder chain) ----

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    pressed_.reset();
    auto touch = firstTouch(touches);
    if (!touch) return;
    // pressed_ stays empty here, so lifting the finger later selects nothing.
    if (confirmingRow_) {
        // A touch anywhere but on the confirmation button only hides it.
        hideDeleteConfirmation();
        return;
    }
    const bool selectable = editing_ ? allowsSelectionDuringEditing_ : allowsSelection_;
    if (!selectable) return;
    auto path = indexPathForRowAtPoint(touch->locationInView(this));
    if (!path) return;
    // A refused highlight also prevents the selection, because touchesEnded acts only when
    // pressed_ is set.
    if (!askShouldHighlight(*path)) return;
    pressed_ = path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true, false);
    tellDidHighlight(*path);
    (void)event;
}

void TableView::touchesMoved(const TouchSet& /*touches*/, const Event& /*event*/) {}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    // Cleared before the delegate is told, so a callback finds no press in progress.
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setHighlighted(false, false);
    tellDidUnhighlight(path);
    auto touch = firstTouch(touches);
    // The finger must lift over the row where it went down: pressing row 3 and lifting over row 4,
    // or over no row, selects nothing.
    if (touch && indexPathForRowAtPoint(touch->locationInView(this)) == path) userSelect(path);
    (void)event;
}

void TableView::touchesCancelled(const TouchSet& /*touches*/, const Event& /*event*/) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setHighlighted(false, false);
    tellDidUnhighlight(path);
}

// ---- Editing ----

void TableView::setEditing(bool editing, bool animated) {
    if (editing_ == editing) return;
    // Must run before editing_ changes: hideDeleteConfirmation looks at the old mode to decide
    // whether tellDidEndEditing is due.
    hideDeleteConfirmation();
    editing_ = editing;
    for (auto& [path, cell] : visibleCells_) {
        applyEditingState(*cell, path);
        cell->setEditing(editing, animated);
    }
}

void TableView::applyEditingState(TableViewCell& cell, const IndexPath& path) {
    cell.setEditing(editing_, false);
    if (!editing_) return;
    const bool canEdit = askCanEdit(path);
    TableViewCellEditingStyle style = askEditingStyle(path);
    if (!canEdit) style = TableViewCellEditingStyle::None;
    // The cell keeps this handler, so strong pointers to the cell or its table could form an
    // ownership cycle.
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.sharedAs<TableViewCell>();
    cell.setEditingStyle(style, [weak, weakCell, style] {
        auto self = weak.lock();
        auto c = weakCell.lock();
        if (!self || !c) return;
        // The path is looked up at the moment of the tap, because updates may have moved the cell
        // to another row since the handler was set.
        auto p = self->indexPathForCell(*c);
        if (!p) return;
        // Delete first asks for confirmation, whereas an insert is committed at once.
        if (style == TableViewCellEditingStyle::Delete) {
            self->showDeleteConfirmationForRow(*p);
        } else {
            self->tellCommitEditingStyle(TableViewCellEditingStyle::Insert, *p);
        }
    });
}

// Returns true only when the button is shown. It needs a valid, editable row with the Delete
// style, an answer to commit messages and a cell on hand.
bool TableView::showDeleteConfirmationForRow(const IndexPath& path) {
    if (!isValid(path) || !answersCommitEditingStyle() || !askCanEdit(path)) return false;
    if (askEditingStyle(path) != TableViewCellEditingStyle::Delete) return false;
    // Only one row confirms at a time. This comes before confirmingRow_ is set, since hiding
    // clears it.
    hideDeleteConfirmation();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return false;
    const std::string title = askDeleteConfirmationTitle(path);
    // Outside editing mode the confirmation counts as a short edit of one row;
    // hideDeleteConfirmation sends the matching end message.
    if (!editing_) tellWillBeginEditing(path);
    confirmingRow_ = path;
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    cell->showDeleteConfirmation(title, [weak] {
        auto self = weak.lock();
        if (self && self->confirmingRow_) self->commitDelete(*self->confirmingRow_);
    });
    return true;
}

void TableView::hideDeleteConfirmation() {
    if (!confirmingRow_) return;
    const IndexPath path = *confirmingRow_;
    // Cleared ahead of the calls below, so a nested call returns at once and the end message is
    // not sent twice.
    confirmingRow_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->hideDeleteConfirmation();
    if (!editing_) tellDidEndEditing(path);
}

void TableView::commitDelete(const IndexPath& path) {
    hideDeleteConfirmation();
    tellCommitEditingStyle(TableViewCellEditingStyle::Delete, path);
}

void TableView::accessoryButtonTappedForCell(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    if (path) tellAccessoryButtonTapped(*path);
}

void TableView::handleSwipe() {
    // In editing mode the cells' own controls lead to the confirmation, so swipes are ignored.
    if (editing_) return;
    auto path = indexPathForRowAtPoint(swipe_->locationInView(this));
    if (path) showDeleteConfirmationForRow(*path);
}

}  // namespace ui
