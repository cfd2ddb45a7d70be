/*
 * Fills the native ranking pages. Showing a page makes this controller its data source and, while
 * no load time is recorded, builds its segment bar from the league's names. A chosen segment makes
 * the ranking tool request its content, and a successful reply reloads the table. The table then
 * asks back for row counts and cells, taking the league from the button bar and the segment from
 * the table itself. Both bars count from 1, the ranking tool's indexes from 0, hence the "- 1" on
 * each selectIndex.
 */
#include "stats/IntergralRankingVC.h"

#include "platform/ui/controls/Label.h"
#include "platform/ui/table/IndexPath.h"
#include "stats/JiFengCell.h"
#include "stats/PullTableVSegment.h"
#include "stats/RankDataClass.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankingTool.h"

#include <utility>

namespace {

using Filler = std::pair<std::shared_ptr<ui::Label> JiFengCell::*, const char*>;

// Which record value each column of a row shows: standings (layout 0) and players (layout 1).
const std::vector<Filler>& fillersOfLayout(long layout) {
    // The keys are record field names passed to displayText; a layout other than 1 falls back to
    // this list. Each label named here must be one that JiFengCell creates for the same layout,
    // otherwise its value is skipped.
    static const std::vector<Filler> standings = {
        {&JiFengCell::cellPaiMing, "order"}, {&JiFengCell::cellTeam, "team"},
        {&JiFengCell::cellWin, "win"},       {&JiFengCell::cellLost, "lost"},
        {&JiFengCell::cellWining, "winning"}, {&JiFengCell::cellShengCha, "shengcha"},
        {&JiFengCell::cellJinKuang, "jinkuang"}};
    static const std::vector<Filler> players = {
        {&JiFengCell::cellPaiMing, "order"},    {&JiFengCell::cellName, "name"},
        {&JiFengCell::cellAverage, "average"},  {&JiFengCell::cellShooting, "shooting"},
        {&JiFengCell::cellCount, "count"},      {&JiFengCell::cellTime, "time"}};
    return layout == 1 ? players : standings;
}

// The 0-based segment chosen on this table: selectIndex 1 gives 0. A table of another kind, or one
// without its segment bar yet, gives -1.
long segmentOf(ui::TableView& tableView) {
    const auto* page = dynamic_cast<PullTableVSegment*>(&tableView);
    return page && page->switchBtn() ? page->switchBtn()->selectIndex - 1 : -1;
}

}  // namespace

std::shared_ptr<PullTableVSegment> IntergralRankingVC::shownNativePage() {
    return std::dynamic_pointer_cast<PullTableVSegment>(currentViewInScrollV());
}

// The shown page takes the tab as its data source, so every page shows its own league's rows.
void IntergralRankingVC::showNativePage(const std::shared_ptr<ui::View>& page,
                                        const std::optional<fnd::Date>& loadTime) {
    const auto table = std::dynamic_pointer_cast<PullTableVSegment>(page);
    if (!table) return;
    table->setDataSource(sharedAs<ui::TableViewDataSource>());
    table->noneLoadMoewView();
    table->setTableFooterView(ui::View::create());
    table->setRowHeight(30);
    const auto league = rankTool->rankingData->leagueAtIndex(switchBtn->titleIndexInBtnV(switchBtn->currentTitle()));
    // A page with a recorded load time keeps the segment bar it has; without a league entry there
    // are no names to build one from.
    if (loadTime || !league) return;
    const std::weak_ptr<IntergralRankingVC> weakSelf = sharedAs<IntergralRankingVC>();
    table->creatPullTableVHeadVWithNameList(league->infoListName, [weakSelf](long segment) {
        if (const auto self = weakSelf.lock()) self->pullSegmentGetSubViewContentAtIndex(segment);
    });
}

void IntergralRankingVC::pullSegmentGetSubViewContentAtIndex(long segment) {
    if (!switchBtn) return;
    // Taken before the request, so the reply reloads the page that was shown when it was sent,
    // even if the user has paged on. The weak pointer lets a page discarded meanwhile go.
    const std::weak_ptr<PullTableVSegment> weakPage = shownNativePage();
    rankTool->requestEachElementContentIndex({switchBtn->selectIndex - 1, segment}, sharedAs<ui::ViewController>(),
                                             [weakPage](bool success) {
                                                 const auto page = weakPage.lock();
                                                 if (success && page) page->reloadData();
                                             });
}

long IntergralRankingVC::tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) {
    if (!switchBtn) return 0;
    return static_cast<long>(
        rankTool->tableviewNumOfRowsInLevel1Num(switchBtn->selectIndex - 1, segmentOf(tableView), section));
}

std::shared_ptr<ui::TableViewCell> IntergralRankingVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    const auto record = switchBtn ? rankTool->tableviewCurrentShowAtIndexPath({segmentOf(tableView), indexPath.row},
                                                                              switchBtn->selectIndex - 1)
                                  : nullptr;
    // A record with a name is a player row (layout 1); one without, or no record at all, is laid
    // out as standings.
    const long layout = record && record->name ? 1 : 0;
    // Each layout has its own reuse identifier, because a cell's columns are built once and a
    // standings cell lacks the player labels.
    const std::string identifier = "cellIdentify" + std::to_string(layout);
    auto cell = std::dynamic_pointer_cast<JiFengCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = JiFengCell::create(ui::TableViewCellStyle::Default, identifier);
        // The frame has to be set before the columns are added, as their widths are computed from
        // it: in a 320 wide table a column of weight 2 becomes 64 wide.
        cell->setFrame({0, 0, tableView.bounds().size.width, tableView.rowHeight()});
        cell->addCellSubViewsWithTpye(layout);
    }
    for (const auto& [label, key] : fillersOfLayout(layout)) {
        // Without a record the texts are emptied, which removes the column titles of a new cell
        // and the old values of a reused one.
        if (const auto& shown = (*cell).*label) shown->setText(record ? record->displayText(key) : "");
    }
    return cell;
}
