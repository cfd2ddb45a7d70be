/*
 * Shows text labels in a bordered table and hands a tapped one to a callback.
 * updateTableDataWithData replaces resultList, and the table methods then take the row count, the
 * cell text and the tapped label from that same vector. Taps reach whoever set searchPassValue.
 */
#include "news/DDList.h"

#include "core/AppConfig.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableViewCell.h"

void DDList::viewDidLoad() {
    QVTableViewController::viewDidLoad();
    resultList.reserve(5);
    view()->layer()->setBorderWidth(1);
    view()->layer()->setBorderColor(gfx::Color::rgba(0, 0, 0, 0.3));
}

void DDList::updateTableDataWithData(const std::vector<std::string>& data, bool animation) {
    // The labels are stored before the reload because the table's callbacks read resultList.
    resultList = data;
    const auto table = tableView();
    if (animation) table->reloadSections({0}, ui::TableViewRowAnimation::Fade);
    else table->reloadData();
}

long DDList::tableViewNumberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(resultList.size()); }

std::shared_ptr<ui::TableViewCell> DDList::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->textLabel()->setFont(AppConfig::fontCustomWithSize(13));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A dequeued cell can still carry its former text, so a row past the end gets empty text
    // instead of being skipped.
    cell->textLabel()->setText(row < resultList.size() ? resultList[row] : std::string());
    return cell;
}

void DDList::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Calling an empty std::function throws, so a tap without a receiver is dropped.
    if (row < resultList.size() && searchPassValue) searchPassValue(resultList[row]);
}
