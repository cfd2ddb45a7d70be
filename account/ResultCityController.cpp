/*
 * Shows the strings of dataArray as a plain one-line list and reports taps and scrolling to its
 * delegate. The table is created when the view loads and then asks this controller for row counts
 * and cells; dataArray is only read here.
 */
#include "account/ResultCityController.h"

#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVTableViewCell.h"

namespace {
constexpr const char* kResultCell = "Cell";
}

void ResultCityController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Called for its side effect: the first call creates the table and adds it to the view.
    tableView();
}

const std::shared_ptr<ui::TableView>& ResultCityController::tableView() {
    if (tableView_) return tableView_;
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView_);
    return tableView_;
}

long ResultCityController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray.size());
}

std::shared_ptr<ui::TableViewCell> ResultCityController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kResultCell);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, kResultCell);
    // Set on each pass, so new and reused cells look the same.
    cell->textLabel()->setFont(gfx::Font::systemFont(16));
    cell->textLabel()->setTextColor(gfx::Color::rgb255(54, 54, 54));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The row is checked against the current array, which may have shrunk since the table counted
    // it: with three entries, row 3 gets an empty text.
    cell->textLabel()->setText(row < dataArray.size() ? dataArray[row] : "");
    return cell;
}

void ResultCityController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto target = delegate();
    // A stale row is ignored, and the delegate's methods are optional, so responds is asked before
    // the call.
    if (row < dataArray.size() && target && target->responds(ResultCityControllerDelegate::Op::DidSelectedString))
        target->didSelectedString(dataArray[row]);
}

// Passes on each scroll event without the position.
void ResultCityController::scrollViewDidScroll(ui::ScrollView&) {
    const auto target = delegate();
    if (target && target->responds(ResultCityControllerDelegate::Op::DidScroll)) target->didScroll();
}
