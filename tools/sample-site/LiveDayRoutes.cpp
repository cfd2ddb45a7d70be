/*
 * Builds the table of live-day routes for the main hosts, the score host and the text-live cache
 * host. A handler turns the wildcard parts of a path into a day, an id or line numbers, looks the
 * match up, and replies with JSON from live_files or LiveText, or with 404. The handlers read the
 * shared clock at each request, so replies move on with it. Item and text-live routes also carry a
 * predicate that tells live-day matches from other content. Within a host, narrower patterns are
 * added before wider ones.
 */
#include "LiveDayRoutes.h"

#include "LiveDayFiles.h"
#include "LiveText.h"
#include "SiteClock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>
#include <set>

namespace site {

namespace {

// Every main-host route is added once for each name here.
const char* const kMainHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kScoreHost = "bifen.qv.quorvex.test";
const char* const kTextLiveCacheHost = "livecache.qvcdn.quorvex.test";

// Indents by one space. dump throws on text that is not valid UTF-8, so names and titles must be
// UTF-8.
void replyLiveJson(httplib::Response& response, const nlohmann::ordered_json& json) {
    replyJson(response, json.dump(1));
}

// An unreadable day, an unknown id, a missing file and an empty line range all get this same
// reply.
void replyNoDay(httplib::Response& response) { replyJson(response, "{\"error\":\"not found\"}", 404); }

// The match files that failed once already; the next request for them is served.
class FailOnceRecord {
public:
    // insert reports whether the id was new, so the first call for an id gives true and later ones
    // false. Testing and recording happen under one lock; otherwise two requests at once could
    // both count as the first.
    bool firstRequest(std::int64_t id) {
        std::lock_guard lock(mutex_);
        return failed_.insert(id).second;
    }

private:
    // Guards failed_, since the server may run handlers on several threads.
    std::mutex mutex_;
    std::set<std::int64_t> failed_;
};

// Accepts digits only and gives -1 for anything else. Eighteen digits stay below the 64-bit limit
// of about 9.2e18, so stoll cannot overflow and throw. Leading zeros pass: "007" becomes 7.
std::int64_t idOfText(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

// "20261214" as "2026-12-14" (anything else stays unparseable).
std::string dayTextOfCompact(const std::string& compact) {
    // Only the length is checked here; "2026ab14" becomes "2026-ab-14" and is left for
    // SiteDay::parse to judge.
    if (compact.size() != 8) return {};
    return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2);
}

// The live-day match whose item path is "<folder><day>/<id>.htm" (folder "/quorvex/" or
// "/quorvex/nba/"): only under the folder of its sport.
std::optional<PlannedMatch> liveDayItemMatch(const std::string& folder, const DynamicRoute::Parts& parts) {
    SiteDay day;
    if (!SiteDay::parse(dayTextOfCompact(parts[0]), day)) return std::nullopt;
    auto match = live_files::findMatch(day, idOfText(parts[1]));
    // The lookup by number ignores the folder and any leading zeros in the id. Comparing the whole
    // path with the match's own catches both, so a basketball match is not served under the
    // football folder.
    if (!match || match->itemPath() != folder + parts[0] + "/" + parts[1] + ".htm") return std::nullopt;
    return match;
}

// The handlers capture the shared pointer by value, which keeps the clock alive as long as the
// routes; a captured reference would dangle once the caller's pointer is gone.
void addMainHostRoutes(std::vector<DynamicRoute>& routes, const std::shared_ptr<const SiteClock>& clock) {
    for (const char* host : kMainHosts) {
        routes.push_back({host, "/json/quorvex/saishi.htm",
                          [clock](const auto&, auto& response, const auto&) {
                              replyLiveJson(response, live_files::scheduleFirstPage(clock->now()));
                          }});
        routes.push_back({host, "/json/quorvex/saishi2.htm",
                          [clock](const auto&, auto& response, const auto&) {
                              replyLiveJson(response, live_files::scheduleMorePage(clock->now()));
                          }});
        // A live-day item file, football and basketball; other days' item files are content files.
        const std::pair<const char*, std::string> itemFolders[] = {{"/m/ios/json/quorvex/*/*.htm", "/quorvex/"},
                                                                   {"/m/ios/json/quorvex/nba/*/*.htm", "/quorvex/nba/"}};
        for (const auto& [items, itemFolder] : itemFolders) {
            // A plain copy for both lambdas to capture by value: itemFolders ends with each pass
            // of the host loop, and before C++20 a lambda cannot capture a structured binding.
            const std::string folder = itemFolder;
            routes.push_back({host, items,
                              [folder](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                                  // Only the path parts reach the handler, so it repeats the
                                  // lookup that the predicate below makes.
                                  const auto match = liveDayItemMatch(folder, parts);
                                  if (!match) return replyNoDay(response);
                                  replyLiveJson(response, live_files::matchItem(*match));
                              },
                              [folder](const DynamicRoute::Parts& parts) { return liveDayItemMatch(folder, parts).has_value(); }});
        }
        routes.push_back({host, "/json/record/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              // This path part must already have its dashes, unlike the compact
                              // day in an item path. A valid day with nothing finished is answered
                              // with an empty list, not with 404.
                              if (!SiteDay::parse(parts[0], day)) return replyNoDay(response);
                              replyLiveJson(response, live_files::finishedRecord(day, clock->now()));
                          }});
        // The alternative main host names its news day files "..._news.htm".
        for (const char* pattern : {"/json/news/gather/*/*/*.htm", "/json/news/gather/*/*/*_news.htm"}) {
            routes.push_back({host, pattern, [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                                  SiteDay day;
                                  // The three folders and name parts form one day text: "2026",
                                  // "12" and "14" are parsed as "2026-12-14".
                                  if (!SiteDay::parse(parts[0] + "-" + parts[1] + "-" + parts[2], day)) {
                                      return replyNoDay(response);
                                  }
                                  replyLiveJson(response, live_files::newsDay(day, clock->now()));
                              }});
        }
    }
}

void addScoreHostRoutes(std::vector<DynamicRoute>& routes, const std::shared_ptr<const SiteClock>& clock) {
    routes.push_back({kScoreHost, "/json/list_code.htm", [clock](const auto&, auto& response, const auto&) {
                          replyLiveJson(response, live_files::liveListCode(clock->now()));
                      }});
    routes.push_back({kScoreHost, "/json/list.htm", [clock](const auto&, auto& response, const auto&) {
                          replyLiveJson(response, live_files::liveList(clock->now()));
                      }});
    routes.push_back({kScoreHost, "/json/*/list.htm",
                      [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          if (!SiteDay::parse(parts[0], day)) return replyNoDay(response);
                          replyLiveJson(response, live_files::finishedScores(day, clock->now()));
                      }});
    // Copies of the handler share this one record through the pointer, so a failure is remembered
    // whichever copy runs. Each call of this function starts with an empty record.
    auto failOnce = std::make_shared<FailOnceRecord>();
    // After "/json/*/list.htm": a day's list is not a match file.
    routes.push_back({kScoreHost, "/json/*/*_code.htm",
                      [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          if (!SiteDay::parse(parts[0], day)) return replyNoDay(response);
                          const auto match = live_files::findMatch(day, idOfText(parts[1]));
                          // A match of the Missing kind is found in the plan but has neither a
                          // code file nor a match file. A FailsOnce match is served here at once,
                          // and asking for its code does not use up its one failure.
                          if (!match || match->file == MatchFileKind::Missing) return replyNoDay(response);
                          replyLiveJson(response, live_files::matchCodeFile(*match, clock->now()));
                      }});
    // Has to stay behind the "_code.htm" route: this pattern fits those paths too and would take
    // "2080101_code" for the id, which idOfText turns into -1.
    routes.push_back({kScoreHost, "/json/*/*.htm",
                      [clock, failOnce](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          if (!SiteDay::parse(parts[0], day)) return replyNoDay(response);
                          const auto match = live_files::findMatch(day, idOfText(parts[1]));
                          if (!match || match->file == MatchFileKind::Missing) return replyNoDay(response);
                          // The kind is tested first because firstRequest also records the id. The
                          // failure is counted per match, not per client: the first request gets
                          // 503 and the next one the file.
                          if (match->file == MatchFileKind::FailsOnce && failOnce->firstRequest(match->id)) {
                              return replyJson(response, "{\"error\":\"busy\"}", 503);
                          }
                          replyLiveJson(response, live_files::matchFile(*match, clock->now()));
                      }});
}

bool namesLiveDayMatch(const std::string& idText) {
    return liveDayMatchOfId(idOfText(idText)).has_value();
}

// The lines with sids in (last - span, last] written by now, oldest first; 404 while none is.
void replyTextLiveFile(httplib::Response& response, const SiteClock& clock, const std::string& idText,
                       const std::string& spanText, const std::string& lastText, const std::string& leadsHere) {
    // The match is used below without a test, so callers must have checked the id with
    // namesLiveDayMatch.
    const auto match = liveDayMatchOfId(idOfText(idText));
    const std::int64_t span = idOfText(spanText);
    const std::int64_t last = idOfText(lastText);
    // Refuses zero as well as the -1 that idOfText gives for unreadable text.
    if (span < 1 || last < 1) return replyNoDay(response);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const auto& entry : textLiveUntil(*match, clock.now())) {
        // With span 10 and last 25 the sids 16 to 25 are kept; with span 10 and last 4 the lower
        // bound is -6 and sids 1 to 4 remain. Both numbers have at most 18 digits, so the
        // subtraction cannot overflow.
        if (entry.sid > last - span && entry.sid <= last) lines.push_back(textLiveJson(*match, entry, leadsHere));
    }
    if (lines.empty()) return replyNoDay(response);
    replyLiveJson(response, lines);
}

// The text live's polling files for the live day's matches; other ids are content files.
void addTextLiveCacheRoutes(std::vector<DynamicRoute>& routes, const std::shared_ptr<const SiteClock>& clock,
                            const std::string& leadsHere) {
    // Tests the first wildcard, so the match id must come first in each pattern below. The
    // handlers dereference the match without a check and rely on this predicate having held.
    const auto firstIsLiveDayMatch = [](const DynamicRoute::Parts& parts) { return namesLiveDayMatch(parts[0]); };
    routes.push_back({kTextLiveCacheHost, "/livetext/data/cache/max_sid/*/*.htm",
                      [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          // Sids rise along the list, so the last line has the greatest. Before
                          // the first line is written the answer is 0, sent as bare text and not
                          // as JSON.
                          const auto lines = textLiveUntil(*liveDayMatchOfId(idOfText(parts[0])), clock->now());
                          response.set_content(std::to_string(lines.empty() ? 0 : lines.back().sid),
                                               "text/html; charset=utf-8");
                      },
                      firstIsLiveDayMatch});
    // Newest files hold "lit_page_N" lines each, older files "page_N" (N from the configuration).
    for (const char* pattern : {"/livetext/data/cache/livetext/*/*/lit_page_*/*.htm",
                                "/livetext/data/cache/livetext/*/*/page_*/*.htm"}) {
        routes.push_back({kTextLiveCacheHost, pattern,
                          [clock, leadsHere](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              // The parts are the match id, a folder that is not used, the page
                              // size and the last sid: ".../lit_page_10/25.htm" asks for sids 16
                              // to 25.
                              replyTextLiveFile(response, *clock, parts[0], parts[2], parts[3], leadsHere);
                          },
                          firstIsLiveDayMatch});
    }
}

}  // namespace

// The three helpers serve different hosts, so the order that matters is the one inside each
// helper. Handlers keep their own copy of `leadsHere`.
std::vector<DynamicRoute> liveDayRoutes(std::shared_ptr<const SiteClock> clock, const std::string& leadsHere) {
    std::vector<DynamicRoute> routes;
    addMainHostRoutes(routes, clock);
    addScoreHostRoutes(routes, clock);
    addTextLiveCacheRoutes(routes, clock, leadsHere);
    return routes;
}

}  // namespace site
