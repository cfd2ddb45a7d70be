// The line-up tab of a football match: the fetch of the match info and the line-up, the choice
// between the pitch page and the own list, and the list itself.

#include "stats/FootballLiveUpView.h"

#include "core/Common.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/ui/table/TableView.h"
#include "stats/FootballHttpHelper.h"
#include "stats/FootballItem.h"
#include "stats/FootballLiveUpCell.h"
#include "stats/FootballLiveUpModule.h"
#include "stats/QVCastViewController.h"
#include "ui/QVTableView.h"
#include "ui/TableViewAlert.h"

#include <algorithm>

namespace {

const char* const kLiveUpCellIdentifier = "cellIDentify";
// Must agree with the 40 high frames that FootballLiveUpCell lays out; updateTableV also computes
// the view's height from it.
constexpr double kRowHeight = 40;

// Gives null past the end, which happens when the teams' lists differ in length: with 11 and 14
// players, row 12 has no player on the shorter side. The pointer leads into the list itself, so it
// must not outlive a change of that list.
const FootballLiveUpItem* playerAt(const std::optional<std::vector<FootballLiveUpItem>>& list, long index) {
    if (!list || index < 0 || index >= static_cast<long>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// A team id as the line-up file keys it: the whole 64-bit value in decimal.
std::string idText(std::int64_t id) { return fnd::stringWithFormat("%lld", static_cast<long long>(id)); }

}  // namespace

// The inner table does not scroll because updateTableV makes the view tall enough for all its
// rows; the scrolling is left to the outer table that has this view as its header.
void FootballLiveUpView::initWithFrame(const gfx::Rect& frame) {
    MatchStatsPanel::initWithFrame(frame);
    tableV_ = QVTableView::create(bounds());
    tableV_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableV_->setTableFooterView(ui::View::create());
    tableV_->setRowHeight(kRowHeight);
    tableV_->setScrollEnabled(false);
    tableV_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableV_->setDataSource(sharedAs<FootballLiveUpView>());
    tableV_->setDelegate(sharedAs<FootballLiveUpView>());
    addSubview(tableV_);
}

void FootballLiveUpView::setMatchId(const std::string& matchId) {
    // An empty id must become none here: the lookup takes any id it is given as known, even an
    // empty one, and would then skip the day file.
    matchId_ = matchId.empty() ? std::nullopt : std::optional<std::string>(matchId);
}

void FootballLiveUpView::creatContentViewWithHostTeam(const std::string& host, const std::string& visit,
                                                      const std::string& date, std::weak_ptr<ui::ViewController> owner,
                                                      std::weak_ptr<ui::TableView> table) {
    // The names, date and table have to be bound first, since the refresh reads them at once.
    bind(host, visit, date, std::move(owner), std::move(table));
    refreshLiveUpView();
}

void FootballLiveUpView::cleanBifen() {
    MatchStatsPanel::cleanBifen();
    dropPageAndTable();
}

// Starts a chain of three requests, each begun by the completion of the one before: match id,
// match info, line-up. The counter goes up even when the refresh stops early for want of a name or
// date.
void FootballLiveUpView::refreshLiveUpView() {
    ++refreshes_;
    if (const auto superTable = table()) {
        superTable->setTableFooterView(ui::View::create());
        superTable->setBackgroundView(nullptr);
    }
    if (hostTeam.empty() || visitTeam.empty() || matchDate.empty()) {
        report(false);
        showNoData();
        return;
    }
    // The completions may run after the view is gone; a weak pointer lets them end quietly without
    // keeping it alive.
    const std::weak_ptr<FootballLiveUpView> weakSelf = sharedAs<FootballLiveUpView>();
    FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
        matchDate, hostTeam, visitTeam,
        [weakSelf](const std::optional<std::string>& matchId) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Storing the id makes the next refresh pass it as known, so the day file is not read
            // again. When none was found the chain still goes on, and the next refresh looks
            // again.
            self->matchId_ = matchId;
            self->requestMatchInfo();
        },
        matchId_);
}

void FootballLiveUpView::requestMatchInfo() {
    const std::weak_ptr<FootballLiveUpView> weakSelf = sharedAs<FootballLiveUpView>();
    FootballHttpHelper::footballHttpNetworkRequestMatchInfoWithHostTeam(
        hostTeam, visitTeam, matchDate,
        [weakSelf](const std::shared_ptr<FootballItem>& info) {
            if (const auto self = weakSelf.lock()) self->requestLineUp(info);
        },
        fnd::textLongLongValue(matchId()));
}

// The line-up file keys its lists by team id, so the ids must be settled before the request. They
// come from the match info, or failing that from the line-up already held, whose integer ids are
// turned back into decimal text. With neither, both ids are "0" and the names are empty.
void FootballLiveUpView::requestLineUp(const std::shared_ptr<FootballItem>& info) {
    std::string host;
    std::string visit;
    std::string hostId;
    std::string visitId;
    std::string code;
    if (info) {
        host = info->infoTeam1.value_or("");
        visit = info->infoTeam2.value_or("");
        hostId = info->infoTeam1_ID.value_or("");
        visitId = info->infoTeam2_ID.value_or("");
        code = idText(info->infoCode);
    } else {
        // Without match info the line-up shown before says which lists to take.
        host = showItem ? showItem->infoHostName : "";
        visit = showItem ? showItem->infoVisitName : "";
        hostId = idText(showItem ? showItem->infoHostID : 0);
        visitId = idText(showItem ? showItem->infoVisitID : 0);
        // The earlier match-info code is carried over, so the line-up that arrives next still
        // holds it.
        code = idText(showItem ? fnd::textLongLongValue(showItem->infoCodeMatch.value_or("")) : 0);
    }
    const std::weak_ptr<FootballLiveUpView> weakSelf = sharedAs<FootballLiveUpView>();
    FootballHttpHelper::footballHttpNetworkRequestShoufaWithHostTeam(
        host, visit, matchDate,
        [weakSelf, code](const std::shared_ptr<FootballLiveUpModule>& lineUp) {
            if (const auto self = weakSelf.lock()) self->lineUpArrived(lineUp, code);
        },
        hostId, visitId, fnd::textLongLongValue(matchId()));
}

// A formation leads to the pitch page and leaves showItem untouched. A line-up without one
// replaces showItem and the list is rebuilt. When nothing came, a line-up already held stays as it
// is.
void FootballLiveUpView::lineUpArrived(const std::shared_ptr<FootballLiveUpModule>& lineUp,
                                       const std::string& matchCode) {
    Common::hideWaitingOnViewControl(owner());
    if (lineUp && lineUp->formation != 0) {
        // The pitch is a loaded line-up too: the owner ends its pull and records the load.
        showPitch();
        report(true);
        return;
    }
    if (lineUp) {
        showItem = lineUp;
        showItem->infoCodeMatch = matchCode;
        updateTableV();
    } else if (!showItem) {
        showNoData();
    }
    report(true);
}

void FootballLiveUpView::showPitch() {
    tableV_->removeFromSuperview();
    // The page is created and wired on the first formation only; later ones reuse it.
    if (!castVC) {
        castVC = ui::ViewController::create<QVCastViewController>();
        castVC->setMatchId(fnd::textLongLongValue(matchId()));
        castVC->setDateString(matchDate);
        // The view owns the page and the page holds these callbacks, so a strong pointer in them
        // would keep both alive for good.
        const std::weak_ptr<FootballLiveUpView> weakSelf = sharedAs<FootballLiveUpView>();
        castVC->setClickedPlayer([weakSelf](const std::string& club, const std::string& player) {
            const auto self = weakSelf.lock();
            if (self && self->clickedPlayer) self->clickedPlayer(club, player);
        });
        castVC->setUpdateTableHeader([weakSelf] {
            if (const auto self = weakSelf.lock()) self->updateTableV();
        });
        addSubview(castVC->view());
    }
    if (const auto superTable = table()) superTable->setTableHeaderView(sharedAs<ui::View>());
    const std::weak_ptr<FootballLiveUpView> weakSelf = sharedAs<FootballLiveUpView>();
    // This method does not size the view itself. The height follows from this delayed update, or
    // earlier if the page asks for one through its header callback.
    fnd::RunLoop::main().postAfter(0.2, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->updateTableV();
    });
}

void FootballLiveUpView::showNoData() {
    const auto superTable = table();
    if (!superTable) return;
    superTable->reloadData();
    tableviewAlertWithText(*superTable, "暂无数据", 1);
}

void FootballLiveUpView::report(bool loaded) {
    if (stateBlock) stateBlock(loaded, table());
}

// Rows pair the two teams, so the longer list decides how many are needed; an absent list counts
// as 0.
std::size_t FootballLiveUpView::longerListSize() const {
    if (!showItem) return 0;
    const std::size_t host = showItem->infoHostList ? showItem->infoHostList->size() : 0;
    const std::size_t visit = showItem->infoVisitList ? showItem->infoVisitList->size() : 0;
    return std::max(host, visit);
}

// Resizes the view to its content and hands it to the outer table again. Call it after any change
// to showItem or to the page's height.
void FootballLiveUpView::updateTableV() {
    double pitchPage = 0;
    if (castVC) {
        // The page has to be laid out before its height is read.
        castVC->layoutPage();
        pitchPage = castVC->view()->frame().size.height;
    }
    gfx::Rect frame = this->frame();
    // One row is added for the team names: lists of 11 and 14 players need 40 * 14 + 40 = 600. A
    // pitch page of 700 would win over that.
    frame.size.height = std::max(pitchPage, kRowHeight * static_cast<double>(longerListSize()) + kRowHeight);
    // The order matters: the outer table must receive the header at its new height, and bounds()
    // below must already give the new size to the inner table.
    setFrame(frame);
    if (const auto superTable = table()) superTable->setTableHeaderView(sharedAs<ui::View>());
    tableV_->setFrame(bounds());
    tableV_->reloadData();
}

void FootballLiveUpView::rotateAction() {
    countRotation();
    // The page reloads first, so that the update below measures it afterwards.
    if (castVC) castVC->reloadData();
    updateTableV();
}

// Section 0 is the row of team names, section 1 the players. Without a line-up both are empty,
// which is why the cell method can use showItem without a check.
long FootballLiveUpView::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) return showItem ? 1 : 0;
    return static_cast<long>(longerListSize());
}

std::shared_ptr<ui::TableViewCell> FootballLiveUpView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<FootballLiveUpCell>(table.dequeueReusableCellWithIdentifier(kLiveUpCellIdentifier));
    // The cast gives null when there is no cell to reuse, and a new one is then made under the
    // same identifier so that it can be reused later.
    if (!cell) cell = FootballLiveUpCell::create(ui::TableViewCellStyle::Default, kLiveUpCellIdentifier);
    if (indexPath.section == 0) {
        cell->creatCellContentWithLeftTitle(showItem->infoHostName, showItem->infoVisitName);
    } else {
        cell->creatCellContentWithLeftItem(playerAt(showItem->infoHostList, indexPath.row),
                                           playerAt(showItem->infoVisitList, indexPath.row));
    }
    return cell;
}
