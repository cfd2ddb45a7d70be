/*
 * Loads the ranking menu, fetches the rows of single rankings into it and answers a table's
 * questions from it. The menu has to arrive first, since a ranking is found by its league and
 * ranking positions. Its rows are then stored in the ranking's element, where the row count and
 * row lookup read them. Before that these give 0 and null.
 */
#include "stats/ZRankingTool.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/IndexPath.h"
#include "stats/RankDataClass.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankModuleNBA.h"
#include "stats/ZRankingElement.h"
#include "stats/ZRankingRequest.h"
#include "stats/SuccessfulReply.h"

namespace {

// Gives null for an absent list or an index outside it: with 3 items, 0 to 2 are valid.
template <typename T>
std::shared_ptr<T> itemAt(const std::optional<std::vector<std::shared_ptr<T>>>& list, std::int64_t index) {
    if (!list || index < 0 || index >= static_cast<std::int64_t>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

// Walks from menu to league to ranking, and a miss at any step gives null.
std::shared_ptr<ZRankingElement> rankingAt(const std::shared_ptr<ZDataRankModule>& menu, std::int64_t league,
                                           std::int64_t ranking) {
    const auto info = menu ? menu->leagueAtIndex(league) : nullptr;
    return info ? itemAt(info->infoList, ranking) : nullptr;
}

}  // namespace

std::string ZRankingTool::menuURL() {
    return fnd::stringWithFormat("%@/json/paihang/", AppConfig::sharedManager().urlDomain());
}

void ZRankingTool::requstInitOverAllRankingWithFeedBackBlock(SuccessBlock block) {
    RequsetManager::requestFeedBackBlock(
        [weak = weak_from_this(), block = std::move(block)](const RequestResultPtr& result) {
            bool success = false;
            const auto self = weak.lock();
            if (self && result && isSuccessfulReply(*result) && result->data && result->data->is_object()) {
                // Replaces the whole tree, including rows already loaded; a failed reply keeps the
                // old menu.
                self->rankingData = BaseObject::create<ZDataRankModule>(*result->data);
                success = true;
            }
            if (block) block(success);
        },
        menuURL());
}

void ZRankingTool::requestEachElementContentIndex(const ui::IndexPath& indexPath,
                                                  const std::shared_ptr<ui::ViewController>& controller,
                                                  SuccessBlock block) {
    // Here the section is the league and the row is the ranking.
    const auto ranking = rankingAt(rankingData, indexPath.section, indexPath.row);
    if (!ranking || !ranking->isLoadable()) {
        if (block) block(false);
        return;
    }
    // Shown only after the checks above, so the early exit has no indicator to hide.
    Common::showWaitingOnViewControl(controller);
    // A menu reload may drop this ranking before its reply arrives; the rows are then discarded,
    // but the indicator is still hidden and the block called.
    const std::weak_ptr<ZRankingElement> weakRanking = ranking;
    ZRankingRequest::requestRankingDataWithItem(
        ranking, [weakRanking, controller, block = std::move(block)](std::shared_ptr<ZRankModuleNBA> answer) {
            // A null answer is stored too, so after a failed load the ranking has no rows.
            if (const auto held = weakRanking.lock()) held->infoData = answer;
            Common::hideWaitingOnViewControl(controller);
            if (block) block(answer != nullptr);
        });
}

std::int64_t ZRankingTool::tableviewNumOfRowsInLevel1Num(std::int64_t league, std::int64_t ranking,
                                                         std::int64_t /*section*/) const {
    const auto element = rankingAt(rankingData, league, ranking);
    if (!element || !element->infoData || !element->infoData->list) return 0;
    return static_cast<std::int64_t>(element->infoData->list->size());
}

std::shared_ptr<RankDataClass> ZRankingTool::tableviewCurrentShowAtIndexPath(const ui::IndexPath& indexPath,
                                                                             std::int64_t league) const {
    // Unlike in the request, the section is the ranking here and the row is a line of its table;
    // the league comes separately.
    const auto element = rankingAt(rankingData, league, indexPath.section);
    if (!element || !element->infoData) return nullptr;
    return itemAt(element->infoData->list, indexPath.row);
}
