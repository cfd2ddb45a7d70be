// The table of the football statistics: the timeline and statistics sections, their headers
// and the view's height.

#include "stats/FootballTongjiView.h"

#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"
#include "stats/FootballItem.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTimelineViewCell.h"
#include "stats/FootballTongjiCell.h"
#include "ui/QVTableView.h"

#include <algorithm>

namespace {

const char* const kTongjiIdentifier = "cellIDentifyTongji";
// updateTableV adds up these heights and the height callback returns them. Both must agree,
// because the inner table cannot scroll to rows beyond its frame.
constexpr double kTimelineRow = 40;
constexpr double kStatisticsRow = 60;
// Fifteen statistics rows of 60 and the two section headers of 30.
constexpr double kFixedPart = FootballTongjiCell::kRows * kStatisticsRow + 2 * 30;

// The clear background lets the title and the two team names lie over each other in one header
// without hiding the text beneath.
std::shared_ptr<ui::Label> headerLabel(const gfx::Rect& frame, gfx::TextAlignment alignment, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setTextAlignment(alignment);
    label->setTextColor(gfx::Color::rgb255(150, 150, 150));
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(AppConfig::fontCustomWithSize(14));
    label->setText(text);
    return label;
}

}  // namespace

void FootballTongjiView::initWithFrame(const gfx::Rect& frame) {
    MatchStatsPanel::initWithFrame(frame);
    tableV_ = QVTableView::create(bounds());
    tableV_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableV_->setTableFooterView(ui::View::create());
    // updateTableV makes this table as tall as its content, so the scrolling is left to the page's
    // table that carries this view as its header.
    tableV_->setScrollEnabled(false);
    tableV_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableV_->setSectionHeaderHeight(30);
    // Registering the class lets the timeline branch of tableViewCellForRowAtIndexPath use the
    // dequeued cell without creating one itself.
    tableV_->registerCellClass(FootballTimelineViewCell::kReuseIdentifier, [](const std::string& identifier) {
        return FootballTimelineViewCell::create(ui::TableViewCellStyle::Default, identifier);
    });
    tableV_->setDataSource(sharedAs<FootballTongjiView>());
    tableV_->setDelegate(sharedAs<FootballTongjiView>());
    addSubview(tableV_);
}

// Fits the view to its rows, but never below the page table's height, and adds 20. With 10 events
// and a table 600 high: 10 * 40 + 960 = 1360, so the view becomes 1380. Without events and with a
// table 1000 high it becomes 1020.
void FootballTongjiView::updateTableV() {
    const std::size_t events = showItemTimeLine && showItemTimeLine->infoDataList ? showItemTimeLine->infoDataList->size() : 0;
    const auto superTable = table();
    const double superHeight = superTable ? superTable->frame().size.height : 0;
    gfx::Rect frame = this->frame();
    frame.size.height = std::max(superHeight, kTimelineRow * static_cast<double>(events) + kFixedPart) + 20;
    setFrame(frame);
    // Set again, so that the page's table takes the new height.
    if (superTable) superTable->setTableHeaderView(sharedAs<ui::View>());
    // Follows setFrame because bounds() must already have the new size. The reload is needed on
    // each call, since the records may have changed and the row count with them.
    tableV_->setFrame(bounds());
    tableV_->reloadData();
}

long FootballTongjiView::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The statistics rows are there even before any statistics have arrived.
    if (section == 1) return FootballTongjiCell::kRows;
    // Uses the same null checks as updateTableV, so that the number of rows and the computed
    // height stay in step.
    return showItemTimeLine && showItemTimeLine->infoDataList ? static_cast<long>(showItemTimeLine->infoDataList->size())
                                                              : 0;
}

std::shared_ptr<ui::TableViewCell> FootballTongjiView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    // Both team ids are empty texts until a match info has been received.
    const std::string hostID = showItemInfo ? showItemInfo->infoTeam1_ID.value_or("") : "";
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<FootballTimelineViewCell>(
            table.dequeueReusableCellWithIdentifier(FootballTimelineViewCell::kReuseIdentifier));
        const std::string visitID = showItemInfo ? showItemInfo->infoTeam2_ID.value_or("") : "";
        // Needs no null check because section 0 has rows only while the timeline and its list
        // exist. Whoever replaces showItemTimeLine must therefore reload the table, as showEvents
        // does through updateTableV; at() throws if a row lies beyond the list.
        const auto& events = *showItemTimeLine->infoDataList;
        cell->creatContentWithItem(events.at(static_cast<std::size_t>(indexPath.row)), hostID, visitID);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<FootballTongjiCell>(table.dequeueReusableCellWithIdentifier(kTongjiIdentifier));
    // This identifier is not registered in initWithFrame, so a cell is created whenever none can
    // be reused.
    if (!cell) cell = FootballTongjiCell::create(ui::TableViewCellStyle::Default, kTongjiIdentifier);
    // The pointer is null until the first statistics reply has been taken.
    cell->creatContentWithItem(showItemTongji.get(), indexPath.row, hostID);
    return cell;
}

double FootballTongjiView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? kTimelineRow : kStatisticsRow;
}

std::shared_ptr<ui::View> FootballTongjiView::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.frame().size.width;
    auto header = ui::View::create({0, 0, width, 30});
    header->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    header->addSubview(headerLabel({10, 0, width - 20, 30}, gfx::TextAlignment::Center, section == 0 ? "时间轴" : "比赛统计"));
    // The member pointer chooses the host's or the visitor's name, so one lambda serves both
    // labels; a missing info or name gives an empty text.
    const auto name = [this](const std::optional<std::string> FootballItem::*team) {
        return showItemInfo ? (showItemInfo.get()->*team).value_or("") : std::string();
    };
    header->addSubview(headerLabel({5, 0, 200, 30}, gfx::TextAlignment::Left, name(&FootballItem::infoTeam1)));
    // Ends 5 points before the right edge, mirroring the host's label: in a table 600 wide it runs
    // from 395 to 595.
    header->addSubview(headerLabel({width - 205, 0, 200, 30}, gfx::TextAlignment::Right, name(&FootballItem::infoTeam2)));
    return header;
}
