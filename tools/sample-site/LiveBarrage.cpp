/*
 * Serves a match's barrage as numbered page files and a count file. barrageUntil merges the live
 * comments with the posted ones up to the given time, sorts them and inserts tips; answerBarrage
 * rebuilds that list for each request and cuts one page from it. The route check and the reply
 * both use matchOfParts, so they agree on which files exist.
 */
#include "LiveBarrage.h"

#include "LiveComments.h"
#include "PostedComments.h"
#include "SiteClock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kBarrageHost = "danmu.qv.quorvex.test";
constexpr int kTipRoom = 3;
// kBarragePerPage must be a multiple of this, or pages would no longer start with a tip.
constexpr std::size_t kTipEvery = 10;

int roomOfPost(const PostedComment& comment) {
    const std::string& room = comment.roomId;
    // Accepts one to three digits, so stoi can't throw: "007" gives 7, while an empty, longer or
    // non-numeric room falls back to 0.
    if (room.empty() || room.size() > 3 || room.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(room);
}

// "/data/<parts...>_<what>.htm" of a comment key's parts: the match and the page ("count" or a
// number), or none.
std::optional<PlannedMatch> matchOfParts(const DynamicRoute::Parts& parts, std::string& what) {
    if (parts.size() < 2) return std::nullopt;
    what = parts.back();
    std::string key;
    // Joins all parts but the last with dashes to restore the comment key; the last part is the
    // page or "count".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) key += (i ? "-" : "") + parts[i];
    return liveDayMatchOfCommentFile(key);
}

void answerBarrage(const PlannedMatch& match, const std::string& what, std::time_t now, const PostedComments& posted,
                   httplib::Response& response) {
    const auto entries = barrageUntil(match, now, posted);
    if (what == "count") {
        // "num" includes the inserted tips, because pages are cut from the same list.
        replyJson(response, Json{{"num", entries.size()}, {"per_page", kBarragePerPage}}.dump());
        return;
    }
    // At most nine digits are let through, so stoll can't throw. Other text gets 404, but a number
    // past the last page gets an empty array.
    if (what.empty() || what.size() > 9 || what.find_first_not_of("0123456789") != std::string::npos) {
        response.status = 404;
        return;
    }
    const std::size_t first = static_cast<std::size_t>(std::stoll(what)) * kBarragePerPage;
    Json page = Json::array();
    for (std::size_t order = first; order < entries.size() && order < first + kBarragePerPage; ++order) {
        page.push_back({{"order_id", order}, {"room", entries[order].room}, {"content", entries[order].content}});
    }
    replyJson(response, page.dump());
}

}  // namespace

std::string tipText() { return "收到球迷打赏10金币"; }

std::vector<BarrageEntry> barrageUntil(const PlannedMatch& match, std::time_t now, const PostedComments& posted) {
    std::vector<BarrageEntry> comments;
    for (const auto& comment : liveCommentsUntil(match, now)) comments.push_back({comment.time, comment.room, comment.content});
    for (const auto& comment : posted.ofFile(match.commentKey())) {
        // Posts dated after `now` are held back until the clock reaches them.
        if (comment.time <= now) comments.push_back({comment.time, roomOfPost(comment), comment.content});
    }
    // Stable, so at equal times the live comments, added first, stay ahead of the posted ones.
    std::stable_sort(comments.begin(), comments.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // A tip opens every ten entries, so every page file starts with one.
    std::vector<BarrageEntry> entries;
    for (auto& comment : comments) {
        // The tip takes the time of the comment it precedes, which keeps the list in time order.
        // It counts as an entry, so nine comments follow each tip: 25 comments get tips at 0, 10
        // and 20, 28 entries in all. Without comments there are no tips.
        if (entries.size() % kTipEvery == 0) entries.push_back({comment.time, kTipRoom, tipText()});
        entries.push_back(std::move(comment));
    }
    return entries;
}

std::vector<DynamicRoute> liveBarrageRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<const PostedComments>& posted) {
    std::vector<DynamicRoute> routes;
    // Football keys have three parts ("quorvex-<day>-<id>"), basketball keys four.
    for (const char* path : {"/data/*/*/*_*.htm", "/data/*/*/*/*_*.htm"}) {
        DynamicRoute route;
        route.host = kBarrageHost;
        route.path = path;
        route.reply = [clock, posted](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts& parts) {
            std::string what;
            // The check below returns only a yes or no, so the match and page are worked out again
            // here.
            const auto match = matchOfParts(parts, what);
            if (match) answerBarrage(*match, what, clock->now(), *posted, response);
        };
        route.accepts = [](const DynamicRoute::Parts& parts) {
            std::string what;
            return matchOfParts(parts, what).has_value();
        };
        routes.push_back(std::move(route));
    }
    return routes;
}

}  // namespace site
