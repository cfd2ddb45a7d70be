/*
 * Forwards table, scroll and label bar callbacks to the screen that screen_ refers to weakly. Each
 * forwarding method locks the pointer first, which keeps the screen alive until the forwarded call
 * returns. Once the screen has gone, the same methods give neutral answers instead: zero, a null
 * header, a blank cell or view, or no action. The two drag callbacks also narrow the scroll view
 * to a table before passing it on. No answers are cached here, so what a table shows is decided by
 * the screen alone.
 */
#include "schedule/HomeTableSource.h"

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "schedule/RootViewController.h"
#include "ui/KRTSelectionLabelBar.h"

// The answer does not depend on screen_, so the callbacks below must cope with an expired screen
// themselves.
bool HomeTableSource::responds(ui::TableViewDelegate::Op) const { return true; }

// Claims just the two drag events that are overridden below. Another scroll override would also
// need its op added here, because all other ops are answered with false.
bool HomeTableSource::responds(ui::ScrollViewDelegate::Op op) const {
    return op == ui::ScrollViewDelegate::Op::ScrollViewWillBeginDragging ||
           op == ui::ScrollViewDelegate::Op::ScrollViewDidEndDraggingWillDecelerate;
}

long HomeTableSource::numberOfSectionsInTableView(ui::TableView& table) {
    const auto screen = screen_.lock();
    return screen ? screen->numberOfSectionsInTableView(table) : 0;
}

long HomeTableSource::tableViewNumberOfRowsInSection(ui::TableView& table, long section) {
    const auto screen = screen_.lock();
    return screen ? screen->tableViewNumberOfRowsInSection(table, section) : 0;
}

std::shared_ptr<ui::TableViewCell> HomeTableSource::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& indexPath) {
    if (const auto screen = screen_.lock()) return screen->tableViewCellForRowAtIndexPath(table, indexPath);
    // A blank cell rather than null, so the caller still gets an object for the row after the
    // screen has gone.
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

double HomeTableSource::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto screen = screen_.lock();
    return screen ? screen->tableViewHeightForRowAtIndexPath(table, indexPath) : 0;
}

double HomeTableSource::tableViewHeightForHeaderInSection(ui::TableView& table, long section) {
    const auto screen = screen_.lock();
    return screen ? screen->tableViewHeightForHeaderInSection(table, section) : 0;
}

std::shared_ptr<ui::View> HomeTableSource::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    const auto screen = screen_.lock();
    // Null stands for no header and agrees with the zero header height given in the same state.
    return screen ? screen->tableViewViewForHeaderInSection(table, section) : nullptr;
}

void HomeTableSource::tableViewWillDisplayHeaderViewForSection(ui::TableView& table, ui::View& view, long section) {
    if (const auto screen = screen_.lock()) screen->tableViewWillDisplayHeaderViewForSection(table, view, section);
}

void HomeTableSource::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                                const ui::IndexPath& indexPath) {
    if (const auto screen = screen_.lock()) screen->tableViewWillDisplayCellForRowAtIndexPath(table, cell, indexPath);
}

void HomeTableSource::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                                     const ui::IndexPath& indexPath) {
    if (const auto screen = screen_.lock()) {
        screen->tableViewDidEndDisplayingCellForRowAtIndexPath(table, cell, indexPath);
    }
}

void HomeTableSource::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (const auto screen = screen_.lock()) screen->tableViewDidSelectRowAtIndexPath(table, indexPath);
}

void HomeTableSource::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    const auto screen = screen_.lock();
    // The pointer form of dynamic_cast yields null for a scroll view that is not a table, where
    // the reference form would throw. Such a drag is ignored.
    if (auto* table = dynamic_cast<ui::TableView*>(&scrollView); screen && table) {
        screen->tableViewWillBeginDragging(*table);
    }
}

void HomeTableSource::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    const auto screen = screen_.lock();
    if (auto* table = dynamic_cast<ui::TableView*>(&scrollView); screen && table) {
        screen->tableViewDidEndDragging(*table, decelerate);
    }
}

long HomeTableSource::numberOfItemOnSelectionLabelBar(ui::View& asking) {
    const auto screen = screen_.lock();
    return screen ? screen->numberOfItemOnSelectionLabelBar(asking) : 0;
}

std::shared_ptr<ui::View> HomeTableSource::selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) {
    const auto screen = screen_.lock();
    // The item count is already 0 when the screen is gone, so the empty view serves a bar that
    // still asks by an earlier count.
    return screen ? screen->selectionLabelBarCellForItemAtIndex(asking, index) : ui::View::create();
}

long HomeTableSource::selectionLabelBarAlignmentForItemAtIndex(ui::View& asking, long index) {
    const auto screen = screen_.lock();
    return screen ? screen->selectionLabelBarAlignmentForItemAtIndex(asking, index) : 0;
}

void HomeTableSource::selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& bar, long index) {
    if (const auto screen = screen_.lock()) screen->selectionLabelBarDidClickedButtonAtIndex(bar, index);
}
