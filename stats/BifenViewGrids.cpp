// The stack of grids of the basketball statistics: where each grid goes, the header's height,
// and the timeouts, score-by-period, leaders and team-comparison grids.

#include "stats/BifenView.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/table/TableView.h"
#include "stats/BIfenScoreRank.h"
#include "stats/BIfenStateTeam.h"
#include "stats/BifenGridStyle.h"
#include "stats/BifenItem.h"

#include <algorithm>

namespace style = bifen_grid_style;

namespace {

constexpr double kGap = 10;

std::vector<GridCellValue> texts(std::initializer_list<std::string> values) {
    return {values.begin(), values.end()};
}

void addPlainRow(GridTableV& grid, const std::vector<GridCellValue>& cells, std::int64_t height, bool fit = false) {
    const auto colors = style::plainRow();
    grid.addRecord(cells, {}, height, {}, {}, colors.text, colors.background, fit);
}

// Without widths, the empty list is passed on to the grid. The backgrounds are made to match the
// number of cells.
void addHeadRow(GridTableV& grid, const std::vector<GridCellValue>& cells, const std::vector<std::int64_t>& widths = {}) {
    grid.addRecord(cells, widths, style::rowHeight(), style::headBackgrounds(cells.size()), {}, style::headText(),
                   std::nullopt);
}

void addRowWithColors(GridTableV& grid, const std::vector<GridCellValue>& cells, const style::RowColors& colors) {
    grid.addRecord(cells, {}, style::rowHeight(), {}, {}, colors.text, colors.background);
}

double bottomOf(const ui::View& view) { return view.frame().origin.y + view.frame().size.height; }

}  // namespace

// Finds the place for a grid and takes its predecessor off the view. A grid drawn for the first
// time goes below the whole header, so first drawings stack in order of arrival. A rebuilt grid
// goes 10 under the grid that should precede it, or keeps its old top if that one is not there.
// Each call must be followed by installGrid, which puts the new grid into the view.
std::shared_ptr<GridTableV> BifenView::placeGrid(long tag, long predecessor) {
    double y = bounds().size.height + kGap;
    replacedGrid_.reset();
    if (const auto old = std::dynamic_pointer_cast<GridTableV>(viewWithTag(tag))) {
        y = old->frame().origin.y;
        // The lookup may give back this header itself, which is not a grid above and would put the
        // new one under the header's own bottom.
        if (const auto above = viewWithTag(predecessor); above && above.get() != this) y = bottomOf(*above) + kGap;
        // Kept past its removal because installGrid compares the old frame with the new one.
        replacedGrid_ = old;
        old->removeFromSuperview();
    }
    // Starts with height 0; installGrid reads the frame after the rows are in. The width leaves a
    // gap of 10 on both sides.
    auto grid = GridTableV::create({kGap, y, bounds().size.width - 2 * kGap, 0});
    grid->setTag(tag);
    grid->setScrollsToTop(false);
    grid->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin);
    return grid;
}

void BifenView::installGrid(const std::shared_ptr<GridTableV>& grid, double bottomMargin) {
    addSubview(grid);
    // A rebuilt grid that now reaches into the grids below it (it grew, or it went under a
    // predecessor lying lower) pushes them down by that overlap, so that no grid covers
    // another; one that leaves space above them moves nothing. In its old place it keeps the
    // space that lay under it, so a grid that grew pushes by as much as it grew.
    if (const auto old = std::exchange(replacedGrid_, nullptr)) {
        std::vector<std::shared_ptr<ui::View>> below;
        double firstTop = 0;
        for (const auto& view : subviews()) {
            if (view == grid || !std::dynamic_pointer_cast<GridTableV>(view)) continue;
            // Grids that start above the new one stay put; one that starts at the same height
            // counts as below and can be pushed.
            if (view->frame().origin.y < grid->frame().origin.y) continue;
            firstTop = below.empty() ? view->frame().origin.y : std::min(firstTop, view->frame().origin.y);
            below.push_back(view);
        }
        const bool inPlace = old->frame().origin.y == grid->frame().origin.y;
        // Example in place: the old grid ends at 300 and the next starts at 320, so the gap is 20.
        // If the new one ends at 340, the overlap is 340 + 20 - 320 = 40, just what it grew by. If
        // it ends at 280, the result is -20 and nothing moves. For a grid with a new top, the old
        // spacing says nothing, and the plain gap of 10 is used.
        const double gap = inPlace ? std::max(kGap, firstTop - bottomOf(*old)) : kGap;
        const double overlap = below.empty() ? 0 : bottomOf(*grid) + gap - firstTop;
        if (overlap > 0) {
            // The same shift for all of them keeps the distances among the lower grids.
            for (const auto& view : below) {
                auto moved = view->frame();
                moved.origin.y += overlap;
                view->setFrame(moved);
            }
            // The header grows by the same amount, so the margin under the lowest grid survives
            // the push.
            updateTableVHeadHeight(static_cast<float>(bounds().size.height + overlap));
        }
    }
    // Covers the case of a grid that is itself the lowest; if the header already reaches further,
    // its height stays.
    updateTableVHeadHeight(static_cast<float>(bottomOf(*grid) + bottomMargin));
}

void BifenView::updateTableVHeadHeight(float h) {
    auto frame = this->frame();
    frame.size.height = std::max(frame.size.height, static_cast<double>(h));
    setFrame(frame);
    // Handing the header over again makes the table lay it out anew.
    const auto shown = table();
    // Only when this view is the table's header at the moment, so that a header set by someone
    // else is not replaced.
    if (shown && shown->tableHeaderView().get() == this) shown->setTableHeaderView(sharedAs<BifenView>());
}

void BifenView::createBifenData() {
    // Checked before placeGrid, which would remove the grid already shown. With a period of -1 an
    // earlier timeouts grid therefore stays as it is.
    if (!itemBifen || itemBifen->period == -1) return;
    const auto& bifen = *itemBifen;
    auto grid = placeGrid(kTimeoutsGridTag, 0);
    const auto height = style::rowHeight();
    // Team 2 stands in the left column and team 1 in the right; the rows below have to keep that
    // order.
    addPlainRow(*grid, texts({"", bifen.itemTeam2, bifen.itemTeam1}), height);
    addPlainRow(*grid,
                texts({"剩余暂停", fnd::stringWithFormat("%@长%@短", bifen.full_timeouts_2, bifen.short_timeouts_2),
                       fnd::stringWithFormat("%@长%@短", bifen.full_timeouts_1, bifen.short_timeouts_1)}),
                height);
    addPlainRow(*grid, texts({"本节犯规", bifen.team_fouls_2, bifen.team_fouls_1}), height);
    installGrid(grid, 0);
}

void BifenView::creatBifenView() {
    if (!itemBifen) return;
    const auto& bifen = *itemBifen;
    auto grid = placeGrid(kPeriodsGridTag, kTimeoutsGridTag);
    const auto height = style::rowHeight();
    // Sets the column count for the head and both team rows: the name, one cell per period and the
    // total, so 4 periods give 6 cells.
    const std::int64_t periods = bifen.itemPartNum;
    addPlainRow(*grid, texts({"比赛统计"}), height);
    std::vector<GridCellValue> head{std::string("球队")};
    for (std::int64_t i = 0; i < periods; ++i) {
        // The index is zero-based: i = 0 to 3 gives quarters 1 to 4, and i = 4 gives overtime 4 -
        // 3 = 1.
        head.emplace_back(i < 4 ? fnd::stringWithFormat("第%d节", i + 1) : fnd::stringWithFormat("加时%d", i - 3));
    }
    head.emplace_back(std::string("全场"));
    addPlainRow(*grid, head, height);
    const auto teamRow = [periods](const std::string& team, const std::vector<std::optional<std::string>>& scores,
                                   const std::string& total) {
        std::vector<GridCellValue> row{team};
        // Runs over the periods rather than the scores, so a row is as long as the head: with 4
        // periods and 3 scores the fourth cell is blank, and a fifth score would be left out.
        for (std::int64_t i = 0; i < periods; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // A period without a score (or with one that is not a text) is a blank cell.
            if (index < scores.size() && scores[index]) {
                row.emplace_back(*scores[index]);
            } else {
                row.emplace_back(std::monostate{});
            }
        }
        row.emplace_back(total);
        return row;
    };
    addPlainRow(*grid, teamRow(bifen.itemTeam1, bifen.itemTeam1ScoreS, bifen.itemTeam1ScoreTotal), height);
    addPlainRow(*grid, teamRow(bifen.itemTeam2, bifen.itemTeam2ScoreS, bifen.itemTeam2ScoreTotal), height);
    installGrid(grid, 0);
}

// Matches the label exactly and takes the first hit. The pointer leads into the list of
// itemScoreRank, so it is valid only while that record is held.
const ScoreRankItem* BifenView::getPlayInfoWithType(const std::string& type, bool isHost) const {
    if (!itemScoreRank) return nullptr;
    const auto& list = isHost ? itemScoreRank->itemRankListHost : itemScoreRank->itemRankListVisit;
    const auto found = std::find_if(list.begin(), list.end(), [&](const ScoreRankItem& item) { return item.infoName == type; });
    return found == list.end() ? nullptr : &*found;
}

// Works like getPlayInfoWithType on the comparison lists, with the same limit on how long the
// pointer may be used.
const StateTeamItem* BifenView::getTeamStateInfoWithType(const std::string& type, bool isHost) const {
    if (!itemStateTeam) return nullptr;
    const auto& list = isHost ? itemStateTeam->itemStateListHost : itemStateTeam->itemStateListVisit;
    const auto found = std::find_if(list.begin(), list.end(), [&](const StateTeamItem& item) { return item.infoName == type; });
    return found == list.end() ? nullptr : &*found;
}

void BifenView::creatScoreRankView() {
    if (!itemScoreRank) return;
    const auto& rank = *itemScoreRank;
    auto grid = placeGrid(kLeadersGridTag, kGuestBoxScoreTag);
    addPlainRow(*grid, texts({"各项最高统计"}), style::rowHeight());
    addHeadRow(*grid, texts({"最高", rank.itemHostTeamName, "", rank.itemVisitTeamName, ""}));
    // The label list decides which rows appear and in what order. A label found on one side only
    // still gets its row, with empty cells for the other side.
    for (std::size_t i = 0; i < rank.itemScoreRankTypeList.size(); ++i) {
        const auto& label = rank.itemScoreRankTypeList[i];
        const auto* host = getPlayInfoWithType(label, true);
        const auto* guest = getPlayInfoWithType(label, false);
        addRowWithColors(*grid,
                         texts({label, host ? host->infoPlayer_name : "", host ? host->infoPoints : "",
                                guest ? guest->infoPlayer_name : "", guest ? guest->infoPoints : ""}),
                         style::alternatingRow(i));
    }
    installGrid(grid, kGap);
}

void BifenView::creatStateTeamView() {
    if (!itemStateTeam) return;
    const auto& comparison = *itemStateTeam;
    auto grid = placeGrid(kComparisonGridTag, kLeadersGridTag);
    addPlainRow(*grid, texts({"球队数据"}), style::rowHeight());
    // The team names come from the leaders' record, which the cycle visits just before this kind.
    // Without that record the two heads are blank until the grid is built again.
    addHeadRow(*grid, texts({"球队数据", itemScoreRank ? itemScoreRank->itemHostTeamName : "",
                             itemScoreRank ? itemScoreRank->itemVisitTeamName : ""}));
    for (std::size_t i = 0; i < comparison.itemStateTeamTypeList.size(); ++i) {
        const auto& label = comparison.itemStateTeamTypeList[i];
        const auto* host = getTeamStateInfoWithType(label, true);
        const auto* guest = getTeamStateInfoWithType(label, false);
        addRowWithColors(*grid, texts({label, host ? host->infoPoints : "", guest ? guest->infoPoints : ""}),
                         style::alternatingRow(i));
    }
    installGrid(grid, kGap);
}

// Redraws from the stored records without fetching, at the current width. The order runs from top
// to bottom, so that each grid finds its predecessor already at its new place; a kind without a
// record is passed over.
void BifenView::rotateEvent() {
    countRotation();
    creatBifenView();
    creatPlayerView();
    creatScoreRankView();
    creatStateTeamView();
}
