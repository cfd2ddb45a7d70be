/*
 * Serves the pages around a single match: its basic data, report, clips and replay, and the
 * support counts of the two teams. The match pages are computed per request from the planned match
 * and the site's clock, and more of them appears once the match is finished. Their routes carry a
 * check that the path names a known match, and the handlers repeat that lookup without testing it.
 * The support counts are the one thing remembered between requests, in an object shared by the two
 * counting routes.
 */
#include "MatchPageRoutes.h"

#include "LiveDayFiles.h"
#include "LiveText.h"
#include "SiteClock.h"
#include "SignalRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

const char* const kPageMainHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kTeamSupportHost = "vote.qv.quorvex.test";

// Accepts 1 to 18 digits, so std::stoll can neither throw on odd text nor overflow. An id without
// a match on the live day gives nothing.
std::optional<PlannedMatch> pageMatchOfText(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return liveDayMatchOfId(std::stoll(text));
}

// Used as the check of the routes below. Their handlers dereference the same lookup directly, so a
// route without this check would dereference an empty optional for an unknown id.
bool namesPageMatch(const DynamicRoute::Parts& parts) { return pageMatchOfText(parts[0]).has_value(); }

// A finished match has its report.
std::string reportPath(const PlannedMatch& match, std::time_t now) {
    // The empty string doubles as the sign that there is no report yet: matchInfo passes it on as
    // it is, and the report route turns it into a 404.
    return stateAt(match, now).finished ? "/zhanbao/" + std::to_string(match.id) + ".htm" : std::string();
}

// The replay item of a finished match: its item path with "-luxiang" before ".htm".
std::string replayItemPath(const PlannedMatch& match) {
    std::string path = match.itemPath();
    // The 4 is the length of ".htm", so the item path must end in it: "12.htm" becomes
    // "12-luxiang.htm".
    return path.insert(path.size() - 4, "-luxiang");
}

// The live-day match whose replay item is "<folder><day>/<id>-luxiang.htm".
std::optional<PlannedMatch> replayItemMatch(const std::string& folder, const DynamicRoute::Parts& parts) {
    const std::string suffix = "-luxiang";
    const std::string& name = parts[1];
    // A name that is nothing but the suffix is refused too, as no id would be left.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    auto match = pageMatchOfText(name.substr(0, name.size() - suffix.size()));
    // Comparing the whole rebuilt path also checks the folder, the day and the spelling of the id.
    // "007-luxiang" may find match 7, but its path has no leading zeros, so it is refused.
    if (!match || replayItemPath(*match) != folder + parts[0] + "/" + name + ".htm") return std::nullopt;
    return match;
}

// The report's address is present but empty until the match is finished, while the replay's key is
// missing until then. Readers have to handle both forms.
Json matchInfo(const PlannedMatch& match, std::time_t now) {
    const std::string id = std::to_string(match.id);
    Json info = {
        {"match_id", id},
        {"match_date", match.day.text()},
        {"match_time", match.day.text() + " " + match.kickoffText()},
        {"home_team", match.home},
        {"visit_team", match.visit},
        {"home_logo", match.homeLogo},
        {"visit_logo", match.visitLogo},
        {"quorvex_url", match.itemPath()},
        {"zhanbao_url", reportPath(match, now)},
        {"jijin_url", "/jijin/" + id + ".htm"},
    };
    // Once the match is over its replay is up.
    if (stateAt(match, now).finished) info["luxiang_url"] = replayItemPath(match);
    return info;
}

// A finished match's replay item: the match's item with the whole match as its one signal, a
// stream of the outside signal host.
Json replayItem(const PlannedMatch& match) {
    // Starts from the ordinary item, so the other fields stay the same as on the live page; only
    // the title and the list of signals are replaced.
    Json item = live_files::matchItem(match);
    item["title"] = match.home + " vs " + match.visit + " 全场录像";
    item["channel"] = Json::array({{{"name", "全场录像"},
                                    {"url", std::string("http://") + kSignalHost + "/stream/" + std::to_string(match.id)}}});
    return item;
}

// The clips put up so far: one per finished period, once the match has begun.
Json highlights(const PlannedMatch& match, std::time_t now) {
    const std::string id = std::to_string(match.id);
    const MatchState state = stateAt(match, now);
    Json links = Json::array();
    if (state.begun) {
        links.push_back({{"name", match.home + "vs" + match.visit + " 精彩瞬间"},
                         {"url", "http://web.qv.quorvex.test/video/" + id + "-1.html"},
                         {"img", "http://img.qvcdn.quorvex.test/uploads/match/" + id + ".jpg"}});
    }
    // After the match: the replay streams of the outside signal host, one named in colour and
    // without a picture, and a note on where the clips come from.
    Json channels = Json::array();
    Json notes = Json::array();
    if (state.finished) {
        links.push_back({{"name", match.home + "vs" + match.visit + " 全场集锦"},
                         {"url", "http://web.qv.quorvex.test/video/" + id + "-all.html"},
                         {"img", "http://img.qvcdn.quorvex.test/uploads/match/" + id + ".jpg"}});
        const std::string signals = std::string("http://") + kSignalHost;
        channels.push_back({{"name", "<span style=\"color:#e60012;\">全场回放</span>"}, {"url", signals + "/auto/" + id}});
        channels.push_back({{"name", "高清直播源"},
                            {"url", signals + "/match/" + id},
                            {"img", "http://img.qvcdn.quorvex.test/uploads/match/" + id + ".jpg"}});
        notes.push_back({{"content", "集锦由<strong>Quorvex</strong>编辑整理<br>回放信号来自站外"}});
    }
    return {{"title", match.home + " vs " + match.visit + " 集锦"},
            {"createtime", match.day.text() + " " + match.kickoffText() + ":00"},
            {"match_time", match.kickoffText()},
            {"channel", std::move(channels)},
            {"link", std::move(links)},
            {"info", std::move(notes)}};
}

// The report of a finished match: its title, the match's own title, the publishing time (the
// match day, this year), the source and a body with two pictures.
Json report(const PlannedMatch& match, std::time_t now) {
    const std::string id = std::to_string(match.id);
    const MatchState state = stateAt(match, now);
    const std::string score = std::to_string(state.home) + ":" + std::to_string(state.visit);
    const std::string picture = "http://img.qvcdn.quorvex.test/uploads/match/" + id + ".jpg";
    return {{"title", match.home + " " + score + " " + match.visit},
            {"match_title", "战报：" + match.home + " " + score + " " + match.visit},
            {"match_time", match.kickoffText()},
            {"createtime", match.day.text() + " 23:30"},
            {"from_name", "Quorvex体育"},
            {"content", "<p>" + match.home + "与" + match.visit + "在" + match.league + "中战成" + score + "。</p>" +
                            "<img style=\"width:100%\" src=\"" + picture + "\"><p>上半场双方互有攻守。</p>" +
                            "<img src=\"" + picture + "\"><p>下半场比赛更加激烈。</p>" +
                            "<p>" + match.home + "在主场的逼抢给对手制造了不少麻烦，中场的几次长传直接找到了前锋身后的空当。</p>"
                            "<p>" + match.visit + "的替补球员登场后改变了节奏，但终场前的最后一次进攻没能形成威胁。</p>"
                            "<p>两队将在下一轮分别迎来新的对手，积分榜上的争夺仍将继续。</p>"}};
}

// Support counts by file name ("match_<id>_host"); every match starts from a count of its own.
class SupportCounts {
public:
    long count(const std::string& name) {
        std::lock_guard lock(mutex_);
        return countLocked(name);
    }
    void add(const std::string& name) {
        std::lock_guard lock(mutex_);
        // Reading and writing happen under one lock, so two votes at once both count. It calls
        // countLocked because count would lock the same mutex again, which std::mutex does not
        // allow.
        counts_[name] = countLocked(name) + 1;
    }

private:
    // The caller must hold the mutex. A new name starts between 0 and 499, and the same name gives
    // the same start throughout the process. If that start is 137, the first vote stores 138.
    long countLocked(const std::string& name) {
        const auto found = counts_.find(name);
        if (found != counts_.end()) return found->second;
        return static_cast<long>(std::hash<std::string>{}(name) % 500);
    }

    std::mutex mutex_;
    std::map<std::string, long> counts_;
};

// "a,b" as its parts.
std::vector<std::string> supportFileNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t from = 0;
    // The bound includes the size itself, so a trailing comma leads to one last empty name, which
    // is dropped. "a,,b," gives "a" and "b"; an empty list gives no names.
    while (from <= list.size()) {
        const std::size_t comma = list.find(',', from);
        const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // Names of 80 bytes or more are dropped without an error, which also limits the size of
        // the keys kept in the map.
        if (!name.empty() && name.size() < 80) names.push_back(name);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return names;
}

}  // namespace

std::vector<DynamicRoute> matchPageRoutes(std::shared_ptr<const SiteClock> clock) {
    std::vector<DynamicRoute> routes;
    for (const char* host : kPageMainHosts) {
        routes.push_back({host, "/json/match/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              replyJson(response, matchInfo(*pageMatchOfText(parts[0]), clock->now()).dump(1));
                          },
                          namesPageMatch});
        routes.push_back({host, "/news/ios/json/zhanbao/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              const auto match = *pageMatchOfText(parts[0]);
                              // The path check accepts a match that has not finished, so the
                              // handler itself has to answer for a report that does not exist yet.
                              if (reportPath(match, clock->now()).empty()) return replyJson(response, "{}", 404);
                              replyJson(response, report(match, clock->now()).dump(1));
                          },
                          namesPageMatch});
        routes.push_back({host, "/m/ios/json/jijin/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              replyJson(response, highlights(*pageMatchOfText(parts[0]), clock->now()).dump(1));
                          },
                          namesPageMatch});
        // The two folders need separate routes because the handler passes its folder to
        // replayItemMatch, which accepts just the one in the match's own item path.
        for (const std::string folder : {"/quorvex/", "/quorvex/nba/"}) {
            routes.push_back({host, "/m/ios/json" + folder + "*/*.htm",
                              [clock, folder](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                                  const auto match = *replayItemMatch(folder, parts);
                                  // The replay's name is valid before the match ends, but there is
                                  // nothing to show until then.
                                  if (!stateAt(match, clock->now()).finished) return replyJson(response, "{}", 404);
                                  replyJson(response, replayItem(match).dump(1));
                              },
                              [folder](const DynamicRoute::Parts& parts) { return replayItemMatch(folder, parts).has_value(); }});
        }
    }
    // Both counting routes capture this pointer, so a vote shows in the next result. The counts
    // live as long as the routes and start afresh with them.
    auto counts = std::make_shared<SupportCounts>();
    routes.push_back({kTeamSupportHost, "/count/getResult.php",
                      [counts](const httplib::Request& request, auto& response, const auto&) {
                          // Declared as an array so that a request without usable names gets "[]"
                          // and not null. Results keep the order of the request, repeated names
                          // included.
                          Json list = Json::array();
                          for (const auto& name : supportFileNames(request.get_param_value("filenames"))) {
                              list.push_back({{"filename", name}, {"count", counts->count(name)}});
                          }
                          replyJson(response, list.dump());
                      }});
    routes.push_back({kTeamSupportHost, "/count/index.php",
                      [counts](const httplib::Request& request, auto& response, const auto&) {
                          const auto names = supportFileNames(request.get_param_value("filename"));
                          // A vote is for exactly one name: "a,b" and an empty parameter both give
                          // a 400, and nothing is counted.
                          if (names.size() != 1) return replyJson(response, "{\"status\":\"error\"}", 400);
                          counts->add(names.front());
                          replyJson(response, "{\"status\":\"success\"}");
                      }});
    return routes;
}

}  // namespace site
