// The two box scores of the basketball statistics: players with starter and on-court marks,
// team totals and extras; a tap on a name goes to the page.

#include "stats/BifenView.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "stats/BifenGridStyle.h"
#include "stats/BifenItem.h"
#include "stats/BifenOnCourt.h"
#include "stats/BifenPlayerItem.h"
#include "stats/BifenReading.h"
#include "stats/BifenScoreTeam.h"

#include <algorithm>

namespace style = bifen_grid_style;

namespace {

const char* const kLegend = "首发球员蓝色背景标识\n场上球员红色名字标识";

// Twelve widths, one for each head in headTexts, with a wider first column for the name. Outside
// the pad layout they add up to 70 + 11 * 40 = 510, on the pad to 120 + 11 * 80 = 1000.
std::vector<std::int64_t> columnWidths() {
    const bool pad = style::isPad();
    std::vector<std::int64_t> widths(12, pad ? 80 : 40);
    widths.front() = pad ? 120 : 70;
    return widths;
}

std::vector<GridCellValue> headTexts() {
    const char* const heads[] = {"球员", "时间", "得分", "篮板", "助攻", "抢断",
                                 "盖帽", "投篮", "三分", "罚球", "失误", "犯规"};
    return {std::begin(heads), std::end(heads)};
}

// The cells follow the order of headTexts; a column added or moved there has to change here, in
// totalTexts and in the counts of 12 as well.
std::vector<GridCellValue> playerTexts(const PlayerInfo& p) {
    return {p.infoPlayerNameCN, p.infoPlayerTime, p.infoPlayerPoints, p.infoPlayerOffAndDef,
            p.infoPlayerAss,    p.infoPlayerSte,  p.infoPlayerBlo,    p.infoPlayerField,
            p.infoPlayerThree,  p.infoPlayerFree, p.infoPlayerTurn,   p.infoPlayerFouls};
}

// The three shooting columns are texts and go through stripNullWithString; the other figures are
// integers and are formatted.
std::vector<GridCellValue> totalTexts(const BifenPlayerTotal& t) {
    const auto number = [](std::int64_t value) { return fnd::stringWithFormat("%d", value); };
    const auto text = [](const std::string& value) { return stripNullWithString(fnd::Json(value)); };
    return {std::string("总计"), number(t.infoMinutes), number(t.infoPoints), number(t.infoOffDef),
            number(t.infoAss),   number(t.infoSte),     number(t.infoBlo),    text(t.infoField),
            text(t.infoThree),   text(t.infoFree),      number(t.infoTurn),   number(t.infoFouls)};
}

std::string extrasText(const ZScoreTeam& team) {
    const std::string parts[] = {
        fnd::stringWithFormat("快攻得分 %d", team.infoFast_points),
        fnd::stringWithFormat("内线得分 %d", team.infoPoints_paint),
        fnd::stringWithFormat("利用对方失误得分 %d", team.infoOff_turnovers),
        fnd::stringWithFormat("最大领先分数 %d", team.infoBiggest),
        fnd::stringWithFormat("技术犯规 %d", team.infoTec_fouls),
        fnd::stringWithFormat("恶意犯规 %d", team.infoFlag),
        fnd::stringWithFormat("六犯离场 %d", team.infoDisqualfications),
        fnd::stringWithFormat("被逐离场 %d", team.infoEjections),
    };
    std::string joined;
    // The separator goes in front of a part, and `joined` is empty only before the first, so the
    // line neither starts nor ends with one.
    for (const auto& part : parts) joined += (joined.empty() ? "" : "   |  ") + part;
    return joined;
}

}  // namespace

// Host first: the guest grid is placed under the host grid, so it needs that grid's final frame.
void BifenView::creatPlayerView() {
    creatPlayerViewIsHost(true);
    creatPlayerViewIsHost(false);
}

// False as long as no on-court record has arrived. The player's id is converted to an integer
// first, so that it can be compared with the ids of the on-court list.
bool BifenView::isOnCourtPlayerHost(bool isHost, const PlayerInfo& player) const {
    if (!itemOnCourt) return false;
    const auto& onCourt = isHost ? itemOnCourt->itemListHost : itemOnCourt->itemListVisit;
    const std::int64_t id = bifen_reading::integer(fnd::Json(player.infoPlayerID));
    return std::any_of(onCourt.begin(), onCourt.end(), [id](const OnCourtItem& item) { return item.infoPlayerID == id; });
}

// Rebuilds one side's grid from the stored records: title with legend, heads, players, totals and,
// if known, the extras. It runs again when the player, score_team or on-court record changes and
// on rotation, so it must depend on nothing but those records.
void BifenView::creatPlayerViewIsHost(bool isHost) {
    if (!itemPlayer) return;
    const auto& box = *itemPlayer;
    auto grid = isHost ? placeGrid(kHostBoxScoreTag, kPeriodsGridTag) : placeGrid(kGuestBoxScoreTag, kHostBoxScoreTag);
    grid->setIsUserInteraction(true);
    // Passed as a weak reference, since this view holds the grid as a subview and a strong one
    // back would keep both alive.
    grid->setTappedDelegate(std::weak_ptr<GridTableVDelegate>(sharedAs<BifenView>()));
    const auto plain = style::plainRow();
    const auto widths = columnWidths();
    const auto height = style::rowHeight();

    const std::string team = stripNullWithString(fnd::Json(isHost ? box.itemNameHost : box.itemNameGuest));
    grid->addRecord({std::vector<std::string>{team, kLegend}}, {}, style::isPad() ? 56 : 35, {}, {}, plain.text,
                    plain.background);
    grid->addRecord(headTexts(), widths, height, style::headBackgrounds(12), {}, style::headText(), std::nullopt);

    // Players on court are marked only while the match is not over.
    const bool ended = itemBifen && itemBifen->itemStatus == 3;
    for (const auto& player : isHost ? box.itemPlayerInfoListHost : box.itemPlayerInfoListGuest) {
        // One colour per column. Only the first entry, the name cell, is changed below, and the
        // two marks are independent: a starter who is on court gets both the background and the
        // text colour.
        std::vector<gfx::Color> backgrounds(12, style::playerBackground());
        std::vector<gfx::Color> textColors(12, style::playerText());
        if (fnd::contains(player.infoPlayerPosition, "首发")) backgrounds.front() = style::starterBackground();
        if (!ended && isOnCourtPlayerHost(isHost, player)) textColors.front() = style::onCourtText();
        grid->addRecord(playerTexts(player), widths, height, backgrounds, textColors, std::nullopt, std::nullopt);
    }

    // Without totals in the record, the row is still drawn, from a default-constructed total.
    const auto& total = isHost ? box.itemTotalHost : box.itemTotalVisit;
    grid->addRecord(totalTexts(total.value_or(BifenPlayerTotal{})), widths, height, {}, {}, plain.text, plain.background);

    // The cycle fetches score_team after the players, so a first drawing usually lacks this row;
    // drawKind draws both box scores again once the record is there.
    if (itemScoreTeam) {
        fnd::log("score_team " + itemScoreTeam->itemID + " code " + std::to_string(itemScoreTeam->itemCode));
        const auto& side = isHost ? itemScoreTeam->itemHost : itemScoreTeam->itemVisit;
        grid->addRecord({extrasText(side.value_or(ZScoreTeam{}))}, {}, height, {}, {}, plain.text, plain.background, true);
    }
    installGrid(grid, 10);
}

// The grid's tap callback, passed on to the block the page has set; without a block the tap does
// nothing.
void BifenView::gridContentTitleDidTappedAndTeam(const std::string& title, const std::string& team) {
    if (playerTapped) playerTapped(title, team);
}
