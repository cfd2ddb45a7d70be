#pragma once

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

#include <memory>

// A reusable cell of the class `Cell` dequeued from the table under "cellID", or a new one of
// that class (made with the same identifier) when none waits.
template <class Cell = ui::TableViewCell>
std::shared_ptr<Cell> cellWithTableView(ui::TableView& tableView) {
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier("cellID"))) {
        return reused;
    }
    return ui::TableViewCell::create<Cell>(ui::TableViewCellStyle::Default, "cellID");
}
