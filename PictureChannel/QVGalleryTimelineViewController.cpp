/*
 * Serves a fixed number of identical timeline rows from constants, with no fetch and no stored
 * model. The first call to tableView() builds the table and makes this controller its data source
 * and delegate; from then on the table asks back for row count, height and cells.
 */
#include "PictureChannel/QVGalleryTimelineViewController.h"

#include "PictureChannel/QVGalleryTimelineViewCell.h"
#include "core/HostTable.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/table/TableView.h"

std::string QVGalleryTimelineViewController::testImageURL() {
    return HostTable::shared().host("picture") + "/pic/court-1.jpg";
}

const std::shared_ptr<ui::TableView>& QVGalleryTimelineViewController::tableView() {
    // Later calls return the same table, so it is added to the page and its cell class registered
    // just once.
    if (tableView_) return tableView_;
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView_);
    ui::LayoutConstraint::pinEdgesToSuperview(tableView_);
    tableView_->registerCellClass<QVGalleryTimelineViewCell>(QVGalleryTimelineViewCell::kIdentifier);
    return tableView_;
}

long QVGalleryTimelineViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> QVGalleryTimelineViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // The identifier must be the one registered in tableView(). The cast gives null for a cell of
    // another class, and that null is then returned without being filled.
    auto cell = std::dynamic_pointer_cast<QVGalleryTimelineViewCell>(
        table.dequeueReusableCellWithIdentifier(QVGalleryTimelineViewCell::kIdentifier, indexPath));
    if (cell) cell->setGalleryTimelineModel({kTestTitle, kTestTimeline, testImageURL()});
    return cell;
}

double QVGalleryTimelineViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}
