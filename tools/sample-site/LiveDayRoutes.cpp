#include "LiveDayRoutes.h"

#include "LiveDayFiles.h"
#include "SiteClock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <set>

namespace site {

namespace {

const char* const kMainHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kScoreHost = "bifen.qv.quorvex.test";

void replyLiveJson(httplib::Response& response, const nlohmann::ordered_json& json) {
    replyJson(response, json.dump(1));
}

void replyMissing(httplib::Response& response) { replyJson(response, "{\"error\":\"not found\"}", 404); }

// The match files that failed once already; the next request for them is served.
class FailOnceRecord {
public:
    bool firstRequest(std::int64_t id) {
        std::lock_guard lock(mutex_);
        return failed_.insert(id).second;
    }

private:
    std::mutex mutex_;
    std::set<std::int64_t> failed_;
};

std::int64_t idOfText(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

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
        routes.push_back({host, "/json/record/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              if (!SiteDay::parse(parts[0], day)) return replyMissing(response);
                              replyLiveJson(response, live_files::finishedRecord(day, clock->now()));
                          }});
        // The alternative main host names its news day files "..._news.htm".
        for (const char* pattern : {"/json/news/gather/*/*/*.htm", "/json/news/gather/*/*/*_news.htm"}) {
            routes.push_back({host, pattern, [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                                  SiteDay day;
                                  if (!SiteDay::parse(parts[0] + "-" + parts[1] + "-" + parts[2], day)) {
                                      return replyMissing(response);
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
                          if (!SiteDay::parse(parts[0], day)) return replyMissing(response);
                          replyLiveJson(response, live_files::finishedScores(day, clock->now()));
                      }});
    auto failOnce = std::make_shared<FailOnceRecord>();
    // After "/json/*/list.htm": a day's list is not a match file.
    routes.push_back({kScoreHost, "/json/*/*_code.htm",
                      [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          if (!SiteDay::parse(parts[0], day)) return replyMissing(response);
                          const auto match = live_files::findMatch(day, idOfText(parts[1]));
                          if (!match || match->file == MatchFileKind::Missing) return replyMissing(response);
                          replyLiveJson(response, live_files::matchCodeFile(*match, clock->now()));
                      }});
    routes.push_back({kScoreHost, "/json/*/*.htm",
                      [clock, failOnce](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          SiteDay day;
                          if (!SiteDay::parse(parts[0], day)) return replyMissing(response);
                          const auto match = live_files::findMatch(day, idOfText(parts[1]));
                          if (!match || match->file == MatchFileKind::Missing) return replyMissing(response);
                          if (match->file == MatchFileKind::FailsOnce && failOnce->firstRequest(match->id)) {
                              return replyJson(response, "{\"error\":\"busy\"}", 503);
                          }
                          replyLiveJson(response, live_files::matchFile(*match, clock->now()));
                      }});
}

}  // namespace

std::vector<DynamicRoute> liveDayRoutes(std::shared_ptr<const SiteClock> clock) {
    std::vector<DynamicRoute> routes;
    addMainHostRoutes(routes, clock);
    addScoreHostRoutes(routes, clock);
    return routes;
}

}  // namespace site
