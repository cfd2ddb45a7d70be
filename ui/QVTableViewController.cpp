/*
 * Gives the controller's table its theme colours and an empty footer once the view has loaded;
 * without a table nothing happens.
 */
#include "ui/QVTableViewController.h"

#include "platform/ui/theme/ThemeBindings.h"

void QVTableViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    fitDisplayMode();
}

void QVTableViewController::fitDisplayMode() {
    const auto table = tableView();
    if (!table) return;
    ui::bindSeparatorColor(table, "SEPERATE");
    ui::bindBackgroundColor(table, "TABLEBG");
    table->setTableFooterView(ui::View::create());
}
