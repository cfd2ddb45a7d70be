/*
 * Serves the match-data files over HTTP and a small player page on a second host. A handler takes
 * the day and the match id from the wildcards of its path, finds the match of the right sport, and
 * has the file built for the current time of the site's clock. Whatever cannot be found ends in
 * the same JSON 404. The handlers hold no state of their own apart from the shared clock.
 */
#include "MatchDataRoutes.h"

#include "FootballDataFiles.h"
#include "LiveDayFiles.h"
#include "MatchDataFiles.h"
#include "SiteClock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace site {

namespace {

const char* const kMatchDataHost = "match.qv.quorvex.test";
const char* const kStatisticsHost = "data.qv.quorvex.test";

// The id must be 1 to 18 digits, which keeps std::stoll from throwing: 18 digits always fit 64
// bits, 19 may not. A match of the other sport counts as not found, so a football id under a
// basketball path gets the 404.
std::optional<PlannedMatch> matchOfSport(const std::string& dayText, const std::string& idText, Sport sport) {
    SiteDay day;
    if (!SiteDay::parse(dayText, day) || idText.empty() || idText.size() > 18 ||
        idText.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    auto match = live_files::findMatch(day, std::stoll(idText));
    if (!match || match->sport != sport) return std::nullopt;
    return match;
}

std::optional<PlannedMatch> basketballMatch(const std::string& dayText, const std::string& idText) {
    return matchOfSport(dayText, idText, Sport::Basketball);
}

void replyNoData(httplib::Response& response) { replyJson(response, "{\"error\":\"not found\"}", 404); }

}  // namespace

std::vector<DynamicRoute> matchDataRoutes(std::shared_ptr<const SiteClock> clock) {
    std::vector<DynamicRoute> routes;
    routes.push_back({kMatchDataHost, "/dc/matchs/data/*.htm", [](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          // Any day that parses gets an answer; one without basketball matches
                          // gives an empty list and not a 404.
                          if (!SiteDay::parse(parts[0], day)) return replyNoData(response);
                          replyJson(response, match_data::dayFile(day).dump(1));
                      }});
    for (const char* kind : {"bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt"}) {
        // Copied into a string that the handlers capture by value, since they run long after this
        // loop has ended. The clock is captured as a shared pointer for the same reason.
        const std::string name = kind;
        // Registered ahead of the file route, whose pattern is the wider one. Were that route to
        // take "bifen_123_code.htm", its wildcard would be "123_code" and the digit test would
        // answer 404.
        routes.push_back({kMatchDataHost, "/dc/matchs/data/*/" + name + "_*_code.htm",
                          [clock, name](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              const auto match = basketballMatch(parts[0], parts[1]);
                              if (!match) return replyNoData(response);
                              // Before the tip-off this answers "0" with status 200, while the
                              // file itself is still a 404. A client can thus poll the code until
                              // it leaves 0.
                              response.set_content(std::to_string(match_data::kindCode(*match, name, clock->now())),
                                                   "text/html; charset=utf-8");
                          }});
        routes.push_back({kMatchDataHost, "/dc/matchs/data/*/" + name + "_*.htm",
                          [clock, name](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              const auto match = basketballMatch(parts[0], parts[1]);
                              // An unknown match and a match that has not begun both give an empty
                              // optional, and so the same 404.
                              const auto file = match ? match_data::kindFile(*match, name, clock->now()) : std::nullopt;
                              if (!file) return replyNoData(response);
                              replyJson(response, file->dump(1));
                          }});
    }
    for (const char* file : {"match_high_speed", "match_team_statics", "match_event", "match_lineup"}) {
        const std::string name = file;
        routes.push_back({kMatchDataHost, "/dc/matchs/data/*/" + name + "_*.htm",
                          [clock, name](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              const auto match = matchOfSport(parts[0], parts[1], Sport::Football);
                              const auto found = match ? football_data::footballFile(*match, name, clock->now()) : std::nullopt;
                              if (!found) return replyNoData(response);
                              replyJson(response, found->dump(1));
                          }});
    }
    // The player pages of both sports.
    for (const char* page : {"/m_basketball/player.html", "/html/mobile/player.html"}) {
        routes.push_back({kStatisticsHost, page, [](const httplib::Request& request, auto& response,
                                                    const DynamicRoute::Parts&) {
                              // The query values are put into the HTML, so they go through
                              // escapeHtml first. A parameter that was not sent reads as an empty
                              // string and leaves its place blank.
                              const auto value = [&](const char* key) { return escapeHtml(request.get_param_value(key)); };
                              response.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>球员资料</title></head>\n"
                                                   "<body>\n<h1>" + value("player") + "</h1>\n<p>" + value("team") + " · " +
                                                       value("match") + "</p>\n</body></html>\n",
                                                   "text/html; charset=utf-8");
                          }});
    }
    return routes;
}

}  // namespace site
