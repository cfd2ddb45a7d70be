// Selection by touch and by code, editing, swipe to delete.
#include "platform/ui/controls/Control.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <algorithm>

namespace ui {

using DS = TableViewDataSource::Op;
using DL = TableViewDelegate::Op;

namespace {

std::shared_ptr<Touch> firstTouch(const TouchSet& touches) { return touches.empty() ? nullptr : touches.front(); }

}  // namespace

// ---- Selection ----

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *std::min_element(selected_.begin(), selected_.end());
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    auto sorted = selected_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                     TableViewScrollPosition position) {
    if (!indexPath) {
        for (const auto& p : indexPathsForSelectedRows()) deselectRowAtIndexPath(p, animated);
        return;
    }
    if (!isValid(*indexPath)) return;
    if (!allowsMultipleSelection_) {
        for (const auto& p : indexPathsForSelectedRows())
            if (p != *indexPath) deselectRowAtIndexPath(p, animated);
    }
    if (std::find(selected_.begin(), selected_.end(), *indexPath) == selected_.end()) selected_.push_back(*indexPath);
    if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), indexPath), selected_.end());
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::remapSelection(const std::function<std::optional<IndexPath>(const IndexPath&)>& map) {
    std::vector<IndexPath> kept;
    for (const auto& p : selected_)
        if (auto q = map(p)) kept.push_back(*q);
    selected_ = std::move(kept);
}

void TableView::userDeselect(const IndexPath& indexPath) {
    auto d = tableDelegate();
    std::optional<IndexPath> target = indexPath;
    if (d && d->responds(DL::TableViewWillDeselectRowAtIndexPath)) target = d->tableViewWillDeselectRowAtIndexPath(*this, indexPath);
    if (!target) return;
    deselectRowAtIndexPath(*target, false);
    d = tableDelegate();
    if (d && d->responds(DL::TableViewDidDeselectRowAtIndexPath)) d->tableViewDidDeselectRowAtIndexPath(*this, *target);
}

void TableView::userSelect(const IndexPath& indexPath) {
    auto d = tableDelegate();
    const bool already = std::find(selected_.begin(), selected_.end(), indexPath) != selected_.end();
    if (allowsMultipleSelection_ && already) {
        userDeselect(indexPath);
        return;
    }
    std::optional<IndexPath> target = indexPath;
    if (d && d->responds(DL::TableViewWillSelectRowAtIndexPath)) target = d->tableViewWillSelectRowAtIndexPath(*this, indexPath);
    if (!target || !isValid(*target)) return;
    if (!allowsMultipleSelection_) {
        for (const auto& p : indexPathsForSelectedRows())
            if (p != *target) userDeselect(p);
    }
    if (std::find(selected_.begin(), selected_.end(), *target) == selected_.end()) selected_.push_back(*target);
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
    d = tableDelegate();
    if (d && d->responds(DL::TableViewDidSelectRowAtIndexPath)) d->tableViewDidSelectRowAtIndexPath(*this, *target);
}

// ---- Touches (they reach the table from its cells through the responder chain) ----

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    pressed_.reset();
    auto touch = firstTouch(touches);
    if (!touch) return;
    if (confirmingRow_) {
        // A touch anywhere but on the confirmation button only hides it.
        hideDeleteConfirmation();
        return;
    }
    const bool selectable = editing_ ? allowsSelectionDuringEditing_ : allowsSelection_;
    if (!selectable) return;
    auto path = indexPathForRowAtPoint(touch->locationInView(this));
    if (!path) return;
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewShouldHighlightRowAtIndexPath) && !d->tableViewShouldHighlightRowAtIndexPath(*this, *path))
        return;
    pressed_ = path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true, false);
    if (d && d->responds(DL::TableViewDidHighlightRowAtIndexPath)) d->tableViewDidHighlightRowAtIndexPath(*this, *path);
    (void)event;
}

void TableView::touchesMoved(const TouchSet& /*touches*/, const Event& /*event*/) {}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setHighlighted(false, false);
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidUnhighlightRowAtIndexPath)) d->tableViewDidUnhighlightRowAtIndexPath(*this, path);
    auto touch = firstTouch(touches);
    if (touch && indexPathForRowAtPoint(touch->locationInView(this)) == path) userSelect(path);
    (void)event;
}

void TableView::touchesCancelled(const TouchSet& /*touches*/, const Event& /*event*/) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setHighlighted(false, false);
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewDidUnhighlightRowAtIndexPath)) d->tableViewDidUnhighlightRowAtIndexPath(*this, path);
}

// ---- Editing ----

void TableView::setEditing(bool editing, bool animated) {
    if (editing_ == editing) return;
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
    auto ds = dataSource();
    auto d = tableDelegate();
    const bool canEdit = ds && (!ds->responds(DS::TableViewCanEditRowAtIndexPath) || ds->tableViewCanEditRowAtIndexPath(*this, path));
    TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
    if (d && d->responds(DL::TableViewEditingStyleForRowAtIndexPath)) style = d->tableViewEditingStyleForRowAtIndexPath(*this, path);
    if (!canEdit) style = TableViewCellEditingStyle::None;
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.sharedAs<TableViewCell>();
    cell.setEditingStyle(style, [weak, weakCell, style] {
        auto self = weak.lock();
        auto c = weakCell.lock();
        if (!self || !c) return;
        auto p = self->indexPathForCell(*c);
        if (!p) return;
        if (style == TableViewCellEditingStyle::Delete) {
            self->showDeleteConfirmationForRow(*p);
        } else if (auto ds2 = self->dataSource(); ds2 && ds2->responds(DS::TableViewCommitEditingStyleForRowAtIndexPath)) {
            ds2->tableViewCommitEditingStyleForRowAtIndexPath(*self, TableViewCellEditingStyle::Insert, *p);
        }
    });
}

bool TableView::showDeleteConfirmationForRow(const IndexPath& path) {
    auto ds = dataSource();
    if (!ds || !isValid(path) || !ds->responds(DS::TableViewCommitEditingStyleForRowAtIndexPath)) return false;
    if (ds->responds(DS::TableViewCanEditRowAtIndexPath) && !ds->tableViewCanEditRowAtIndexPath(*this, path)) return false;
    auto d = tableDelegate();
    if (d && d->responds(DL::TableViewEditingStyleForRowAtIndexPath) &&
        d->tableViewEditingStyleForRowAtIndexPath(*this, path) != TableViewCellEditingStyle::Delete)
        return false;
    hideDeleteConfirmation();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return false;
    std::string title = "Delete";
    if (d && d->responds(DL::TableViewTitleForDeleteConfirmationButtonForRowAtIndexPath))
        title = d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path);
    if (!editing_ && d && d->responds(DL::TableViewWillBeginEditingRowAtIndexPath))
        d->tableViewWillBeginEditingRowAtIndexPath(*this, path);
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
    confirmingRow_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->hideDeleteConfirmation();
    auto d = tableDelegate();
    if (!editing_ && d && d->responds(DL::TableViewDidEndEditingRowAtIndexPath)) d->tableViewDidEndEditingRowAtIndexPath(*this, path);
}

void TableView::commitDelete(const IndexPath& path) {
    hideDeleteConfirmation();
    auto ds = dataSource();
    if (ds && ds->responds(DS::TableViewCommitEditingStyleForRowAtIndexPath))
        ds->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Delete, path);
}

void TableView::accessoryButtonTappedForCell(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    auto d = tableDelegate();
    if (path && d && d->responds(DL::TableViewAccessoryButtonTappedForRowWithIndexPath))
        d->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, *path);
}

void TableView::handleSwipe() {
    if (editing_) return;
    auto path = indexPathForRowAtPoint(swipe_->locationInView(this));
    if (path) showDeleteConfirmationForRow(*path);
}

}  // namespace ui
