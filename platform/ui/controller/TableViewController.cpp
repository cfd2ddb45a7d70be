/*
 * Builds the table, connects it to the controller and prepares it before each appearance.
 * loadView() goes through setTableView(), so the default table and one supplied by a caller are
 * wired alike.
 */
#include "platform/ui/controller/TableViewController.h"

#include "platform/ui/app/Screen.h"

namespace ui {

void TableViewController::loadView() {
    auto table = TableView::create(Screen::mainScreen().bounds(), style_);
    table->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setTableView(table);
}

// Loads the view if needed, through view(); null when that view is not a TableView.
std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::setTableView(std::shared_ptr<TableView> table) {
    if (table) {
        auto self = sharedAs<TableViewController>();
        table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    }
    setView(table);
}

void TableViewController::viewWillAppear(bool animated) {
    auto table = tableView();
    if (!table) return;
    if (!appearedOnce_) {
        // Set only past the null check, so an appearance without a table does not use up the first
        // layout pass.
        appearedOnce_ = true;
        table->layoutIfNeeded();
    }
    if (clearsSelection_) {
        for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, animated);
    }
}

}  // namespace ui
