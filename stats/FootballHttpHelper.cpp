/*
 * Fetches match files for football and basketball and hands each caller's block either a finished
 * record or an empty answer. The football requests build an address from date, file name and code,
 * check that "data" has the expected shape, and then create the record; three of them share
 * requestFootballFile and add the team names the caller gave. The basketball pair looks up a match
 * id in the day's list and a numeric code for a match. Blocks are kept inside the request
 * callbacks, and an empty block is skipped.
 */
#include "stats/FootballHttpHelper.h"

#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/hud/Toast.h"
#include "stats/FootballItem.h"
#include "stats/FootballLiveUpModule.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTongjiModule.h"
#include "stats/MatchDataPaths.h"
#include "stats/SuccessfulReply.h"

namespace {

// The id of the last entry of the day list whose two team names hold both names.
std::optional<std::string> matchIdInDayList(const fnd::Json& list, const std::string& host, const std::string& visit) {
    // Overwritten by each further match, so the whole list is walked and the last match wins.
    std::optional<std::string> candidate;
    // An empty name says nothing about which match is meant, so the search ends with no id.
    if (host.empty() || visit.empty()) return candidate;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const std::string joined =
            stripNullWithString(entry.value("team_a", fnd::Json())) + stripNullWithString(entry.value("team_b", fnd::Json()));
        // Searching the joined names makes the order of the teams irrelevant and accepts longer
        // names: for "AB United" and "CD City", the names "CD" and "AB" both match.
        if (!fnd::contains(joined, host) || !fnd::contains(joined, visit)) continue;
        const auto id = entry.find("id");
        // A later matching entry whose id is missing or null sets the candidate back to none, even
        // if an earlier one had an id.
        candidate = id == entry.end() || id->is_null() ? std::nullopt : std::optional<std::string>(stripNullWithString(*id));
    }
    return candidate;
}

// The parsed reply of a football file when its "data" has the shape the file needs.
std::optional<fnd::Json> usableFootballReply(const RequestResultObj& result, bool dataIsList) {
    if (!result.data || !result.data->is_object()) return std::nullopt;
    const auto data = result.data->find("data");
    // The missing-key test must come first, since the end iterator may not be dereferenced.
    if (data == result.data->end() || (dataIsList ? !data->is_array() : !data->is_object())) return std::nullopt;
    // Returns the whole reply, not just "data", because the records are built from the outer
    // object.
    return result.data;
}

// Fetches one football file and hands the record `build` makes of a usable reply, or none.
template <class Record>
void requestFootballFile(const std::string& url, bool dataIsList,
                         std::function<std::shared_ptr<Record>(const fnd::Json&)> build,
                         std::function<void(const std::shared_ptr<Record>&)> block) {
    RequsetManager::requestFeedBackBlock(
        [dataIsList, build = std::move(build), block = std::move(block)](const RequestResultPtr& result) {
            // Tested only when the reply comes in, so the request is sent even without a block.
            if (!block) return;
            const auto reply = usableFootballReply(*result, dataIsList);
            // The builder runs only on a reply that passed the shape check; the block is called in
            // both cases, with null for an unusable reply.
            block(reply ? build(*reply) : nullptr);
        },
        url);
}

// Makes a builder that creates the record from the reply and then sets the two team names. The
// names are captured by value because the builder runs after the calling method's references may
// have ended.
template <class Record>
std::function<std::shared_ptr<Record>(const fnd::Json&)> labelled(const std::string& host, const std::string& visit) {
    return [host, visit](const fnd::Json& reply) {
        auto record = BaseObject::create<Record>(reply);
        record->infoHostName = host;
        record->infoVisitName = visit;
        return record;
    };
}

}  // namespace

// Selects the match by date and code alone; the team names play no part. It does not use
// requestFootballFile because an error reply needs its own handling before the shape check.
void FootballHttpHelper::footballHttpNetworkRequestMatchInfoWithHostTeam(const std::string& /*hostTeam*/,
                                                                         const std::string& /*visitTeam*/,
                                                                         const std::string& date, MatchInfoBlock block,
                                                                         std::int64_t code) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            // The server's refusal is said to the user; nothing is handed on.
            if (result->data && result->data->is_object() && result->data->value("status", fnd::Json()) == "error") {
                ui::Toast::showText(stripNullWithString(result->data->value("info", fnd::Json())));
                block(nullptr);
                return;
            }
            // Comes after the refusal test, so an error reply shows its info text first; any other
            // reply without an object in "data" ends as null with no message.
            const auto reply = usableFootballReply(*result, false);
            block(reply ? BaseObject::create<FootballItem>(*reply) : nullptr);
        },
        match_data_paths::footballFileURL(date, "match_high_speed", code));
}

void FootballHttpHelper::footballHttpNetworkRequestTongjiWithHostTeam(const std::string& hostTeam,
                                                                      const std::string& visitTeam,
                                                                      const std::string& date, TongjiBlock block,
                                                                      std::int64_t code) {
    // The false says that "data" must be an object in this file; a list there gives the block
    // null.
    requestFootballFile<FootballTongjiModule>(match_data_paths::footballFileURL(date, "match_team_statics", code), false,
                                              labelled<FootballTongjiModule>(hostTeam, visitTeam), std::move(block));
}

void FootballHttpHelper::footballHttpNetworkRequestTimeLineWithHostTeam(const std::string& hostTeam,
                                                                        const std::string& visitTeam,
                                                                        const std::string& date, TimeLineBlock block,
                                                                        std::int64_t code) {
    // Here "data" must be a list, unlike the other football files, hence the true.
    requestFootballFile<FootballTimeLineModule>(match_data_paths::footballFileURL(date, "match_event", code), true,
                                                labelled<FootballTimeLineModule>(hostTeam, visitTeam), std::move(block));
}

void FootballHttpHelper::footballHttpNetworkRequestShoufaWithHostTeam(const std::string& hostTeam,
                                                                      const std::string& visitTeam,
                                                                      const std::string& date, ShoufaBlock block,
                                                                      const std::string& hostID,
                                                                      const std::string& visitID, std::int64_t code) {
    // Needs its own builder because this record is filled with the two team ids as well as the
    // reply. The names are set after the content is read, so the caller's names are the ones that
    // stand.
    const auto build = [hostTeam, visitTeam, hostID, visitID](const fnd::Json& reply) {
        auto record = std::make_shared<FootballLiveUpModule>();
        record->initContentWithDic(reply, hostID, visitID);
        record->infoHostName = hostTeam;
        record->infoVisitName = visitTeam;
        return record;
    };
    requestFootballFile<FootballLiveUpModule>(match_data_paths::footballFileURL(date, "match_lineup", code), false, build,
                                              std::move(block));
}

void FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(const std::string& matchDate,
                                                                         const std::string& matchId,
                                                                         const std::string& type, CodeBlock block) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            // The code is read from the reply's raw text, not from parsed JSON, so the text must
            // be present as well as the reply successful; otherwise the block gets 0.
            const bool usable = isSuccessfulReply(*result) && result->jsonStr;
            block(usable ? fnd::textLongLongValue(*result->jsonStr) : 0);
        },
        match_data_paths::basketballCodeURL(matchDate, type, matchId));
}

void FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
    const std::string& matchDate, const std::string& hostTeam, const std::string& visitTeam, MatchIdBlock finish,
    const std::optional<std::string>& knownMatchId) {
    // A known id is handed straight back before this method returns, with no request made. Any
    // present value counts as known, even an empty text.
    if (knownMatchId) {
        if (finish) finish(knownMatchId);
        return;
    }
    const std::string url = match_data_paths::dayFileURL(matchDate);
    fnd::log(url);
    RequsetManager::requestFeedBackBlock(
        [finish = std::move(finish), hostTeam, visitTeam](const RequestResultPtr& result) {
            if (!finish) return;
            // The day file must be a list at its top level; anything else ends as no id, the same
            // answer as a list without the match.
            if (!result->data || !result->data->is_array()) {
                finish(std::nullopt);
                return;
            }
            finish(matchIdInDayList(*result->data, hostTeam, visitTeam));
        },
        url);
}
