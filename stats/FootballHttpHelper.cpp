#include "stats/FootballHttpHelper.h"

#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/StringFunctions.h"
#include "stats/MatchDataPaths.h"

namespace {

bool succeeded(const RequestResultObj& result) {
    if (result.flag != 1) return false;
    const int status = result.httpURLResponse ? result.httpURLResponse->statusCode : 0;
    return status >= 200 && status < 300;
}

// The id of the last entry of the day list whose two team names hold both names.
std::optional<std::string> matchIdInDayList(const fnd::Json& list, const std::string& host, const std::string& visit) {
    std::optional<std::string> candidate;
    if (host.empty() || visit.empty()) return candidate;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const std::string joined =
            stripNullWithString(entry.value("team_a", fnd::Json())) + stripNullWithString(entry.value("team_b", fnd::Json()));
        if (!fnd::contains(joined, host) || !fnd::contains(joined, visit)) continue;
        const auto id = entry.find("id");
        candidate = id == entry.end() || id->is_null() ? std::nullopt : std::optional<std::string>(stripNullWithString(*id));
    }
    return candidate;
}

}  // namespace

void FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(const std::string& matchDate,
                                                                         const std::string& matchId,
                                                                         const std::string& type, CodeBlock block) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            const bool usable = succeeded(*result) && result->jsonStr;
            block(usable ? fnd::textLongLongValue(*result->jsonStr) : 0);
        },
        match_data_paths::basketballCodeURL(matchDate, type, matchId));
}

void FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
    const std::string& matchDate, const std::string& hostTeam, const std::string& visitTeam, MatchIdBlock finish,
    const std::optional<std::string>& knownMatchId) {
    if (knownMatchId) {
        if (finish) finish(knownMatchId);
        return;
    }
    const std::string url = match_data_paths::dayFileURL(matchDate);
    fnd::log(url);
    RequsetManager::requestFeedBackBlock(
        [finish = std::move(finish), hostTeam, visitTeam](const RequestResultPtr& result) {
            if (!finish) return;
            if (!result->data || !result->data->is_array()) {
                finish(std::nullopt);
                return;
            }
            finish(matchIdInDayList(*result->data, hostTeam, visitTeam));
        },
        url);
}
