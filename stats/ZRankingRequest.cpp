/*
 * Requests a ranking's file and turns the reply into a record for the block. A missing item, a
 * failed transfer, a reply that is no object or a league without a native record all end in a null
 * answer.
 */
#include "stats/ZRankingRequest.h"

#include "net/RequsetManager.h"
#include "stats/SuccessfulReply.h"
#include "stats/ZRankModuleNBA.h"
#include "stats/ZRankingElement.h"

#include <algorithm>
#include <cctype>
#include <string>

bool ZRankingRequest::leagueHasNativeRecord(const std::string& leagueName) {
    std::string lower = leagueName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The match is by substring, so "WNBA" passes as well.
    return lower.find("nba") != std::string::npos || lower.find("cba") != std::string::npos;
}

void ZRankingRequest::requestRankingDataWithItem(const std::shared_ptr<ZRankingElement>& item, FeedBackBlock block) {
    if (!item) {
        if (block) block(nullptr);
        return;
    }
    // Copied now, so the reply handler does not need the item to be alive.
    const std::string leagueName = item->infoLeagueName.value_or("");
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block), leagueName](const RequestResultPtr& result) {
            if (!block) return;
            if (!result || result->error || !isSuccessfulReply(*result) || !result->data || !result->data->is_object() ||
                !leagueHasNativeRecord(leagueName)) {
                block(nullptr);
                return;
            }
            const auto data = result->data->find("data");
            // A missing "data" is passed on as JSON null, giving a record without title or list,
            // not a null answer.
            block(ZRankModuleNBA::modelObjectWithDictionary(data == result->data->end() ? fnd::Json() : *data));
        },
        item->infoUrl);
}
