/*
 * Gathers the routes of the site's areas into one ordered list and holds the helpers they share
 * for path matching, HTML escaping and JSON replies. The order matters where patterns overlap,
 * because a path goes to a later route only if the earlier ones leave it. State that several areas
 * must agree on, such as coins, posted comments and forum postings, is created here once per call
 * and handed to them as shared pointers, which keep it alive as long as a route holds it.
 */
#include "DynamicRoutes.h"

#include "CoinLedger.h"
#include "CoinRoutes.h"
#include "CommentPostRoute.h"
#include "FeedbackRoutes.h"
#include "ForumPostings.h"
#include "ForumRoutes.h"
#include "ForumTopicRoutes.h"
#include "ForumUserRoutes.h"
#include "MallRoutes.h"
#include "LiveBarrage.h"
#include "LiveChannelRoutes.h"
#include "LiveComments.h"
#include "LiveDayRoutes.h"
#include "MatchDataRoutes.h"
#include "MatchPageRoutes.h"
#include "MessageRoutes.h"
#include "NewsCommentRoutes.h"
#include "NewsReadingRoutes.h"
#include "NewsRoutes.h"
#include "ProfileRoutes.h"
#include "ShopRoutes.h"
#include "SignalRoutes.h"
#include "PictureRoutes.h"
#include "PostedComments.h"
#include "SiteClock.h"
#include "StatisticsPages.h"
#include "TvRoutes.h"
#include "UserCentreRoutes.h"
#include "UserTalkRoutes.h"
#include "VideoRoutes.h"

#include <httplib.h>

#include <string>

namespace site {

namespace {

// The server clock that match pages compare a kick-off with: the site clock's seconds since 1970.
void answerClock(const std::shared_ptr<const SiteClock>& clock, httplib::Response& response) {
    // The number is written without quotes, as in {"timestamp":1700000000}.
    replyJson(response, "{\"timestamp\":" + std::to_string(clock->now()) + "}");
}

}  // namespace

std::vector<DynamicRoute> dynamicRoutes(const std::shared_ptr<const SiteClock>& clock, double commentStep,
                                        const std::string& leadsHere) {
    // The news routes come first: the live day's older pattern for day files takes any name.
    auto routes = newsRoutes(clock, leadsHere);
    // The list returned by the call lives until its loop ends, so the routes can be moved out of
    // it rather than copied.
    for (auto& route : videoRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : newsReadingRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : liveDayRoutes(clock, leadsHere)) routes.push_back(std::move(route));
    for (auto& route : matchPageRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : signalRoutes()) routes.push_back(std::move(route));
    for (auto& route : statisticsPageRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : matchDataRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : userCentreRoutes()) routes.push_back(std::move(route));
    // One coin balance per user for the run, on the guess, tipping and user-centre hosts.
    const auto ledger = std::make_shared<CoinLedger>();
    for (auto& route : profileRoutes(ledger)) routes.push_back(std::move(route));
    for (auto& route : userTalkRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : liveCommentRoutes(clock, commentStep)) routes.push_back(std::move(route));
    // The comments accepted during the run, for the routes that list them again.
    const auto posted = std::make_shared<PostedComments>();
    for (auto& route : commentPostRoutes(clock, posted)) routes.push_back(std::move(route));
    for (auto& route : newsCommentRoutes(clock, posted)) routes.push_back(std::move(route));
    // This must be the same ledger that the profile routes got above; a second one would split a
    // user's balance.
    for (auto& route : coinRoutes(clock, ledger)) routes.push_back(std::move(route));
    for (auto& route : messageRoutes()) routes.push_back(std::move(route));
    for (auto& route : feedbackRoutes()) routes.push_back(std::move(route));
    for (auto& route : liveBarrageRoutes(clock, posted)) routes.push_back(std::move(route));
    for (auto& route : tvRoutes()) routes.push_back(std::move(route));
    // The three forum route groups below share these postings, so they must all get this one
    // object.
    const auto forumPostings = std::make_shared<ForumPostings>();
    for (auto& route : forumUserRoutes(clock, forumPostings)) routes.push_back(std::move(route));
    for (auto& route : forumTopicRoutes(clock, forumPostings)) routes.push_back(std::move(route));
    for (auto& route : forumRoutes(clock, forumPostings)) routes.push_back(std::move(route));
    for (auto& route : liveChannelRoutes(clock)) routes.push_back(std::move(route));
    for (auto& route : pictureRoutes()) routes.push_back(std::move(route));
    for (auto& route : mallRoutes()) routes.push_back(std::move(route));
    for (auto& route : shopRoutes()) routes.push_back(std::move(route));
    // Both hosts answer from the same clock object; the handler's copy of the pointer keeps that
    // clock alive.
    for (const char* host : {"www.qv.quorvex.test", "m.qv.quorvex.test"}) {
        routes.push_back({host, "/clock/", [clock](const auto&, auto& response, const DynamicRoute::Parts&) {
                              answerClock(clock, response);
                          }});
    }
    return routes;
}

namespace {

// Plain ASCII ranges keep the result independent of the locale; "/", "." and "_" end a part.
bool isRoutePartCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

bool matchRoutePath(const std::string& pattern, const std::string& path, DynamicRoute::Parts& parts) {
    // Clearing lets a caller reuse one vector for several patterns. After a failed match it may
    // still hold the parts found so far, so use it only when the result is true.
    parts.clear();
    std::size_t at = 0;
    for (const char expected : pattern) {
        if (expected != '*') {
            if (at >= path.size() || path[at] != expected) return false;
            ++at;
            continue;
        }
        const std::size_t from = at;
        while (at < path.size() && isRoutePartCharacter(path[at])) ++at;
        if (at == from) return false;
        parts.push_back(path.substr(from, at - from));
    }
    // Left-over characters in the path mean no match, so a pattern is not a prefix.
    return at == path.size();
}

// Goes over the text once, so the "&" of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b". Text that is already escaped would be escaped twice. UTF-8 characters pass
// through unchanged, as their bytes never equal these four.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The text must already be serialized JSON; it is sent as given.
void replyJson(httplib::Response& response, const std::string& text, int status) {
    response.status = status;
    response.set_content(text, "application/json; charset=utf-8");
}

}  // namespace site
