/*
 * Answers the reading pages around the news: topic files, the label list, the search's day files
 * per sport, the topic web page and the polls. Most of the content is fixed text stamped with the
 * clock's current day, while the search days are filtered from newsDayItems(). The poll routes are
 * the only ones here with state of their own: showing and voting share one mutex-guarded VoteBook,
 * so a vote is visible the next time the polls are shown.
 */
#include "NewsReadingRoutes.h"

#include "LiveDay.h"
#include "NewsRoutes.h"
#include "SiteClock.h"
#include "SiteHosts.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <set>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

// Both hosts get the same topic, label and search routes from the loop in newsReadingRoutes().
const char* const kContentHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kMainWebHost = "web.qv.quorvex.test";
const char* const kVoteHost = "vote.qv.quorvex.test";
// The search's basketball day file that is missing, in days before today.
constexpr int kMissingBasketballDay = 2;

void replyReading(httplib::Response& response, const Json& json, int status = 200) { replyJson(response, json.dump(1), status); }

// Echoes the requested id over the same content. The three entries differ in model (news, video
// and web), and the web one has an empty comment key. Links, comment keys and times all carry
// today's date, so they move on with the clock.
Json topicFile(const SiteDay& today, const std::string& id) {
    const std::string day = today.text();
    return {{"id", id},
            {"topic_title", "星河联赛半程回顾"},
            {"title", "星河联赛半程回顾：强弱分明，悬念犹存"},
            {"image", std::string(kNewsPictures) + "nba-1.png"},
            {"thumbnail", std::string(kNewsPictures) + "nba-2.png"},
            {"label", "篮球,星河联赛"},
            {"type", "nba"},
            {"description", "半个赛季的看点一次读完"},
            {"createtime", day + " 07:30:00"},
            {"list",
             Json::array({
                 {{"title", "海城飞鲨客场险胜云岭雪豹，终结三连败"},
                  {"url", "http://news.qv.quorvex.test/news/" + day + "/101.htm"},
                  {"thumbnail", std::string(kNewsPictures) + "nba-1.png"},
                  {"model", "news"},
                  {"pinglun", "news-" + day + "-101"},
                  {"createtime", day + " 08:00:00"}},
                 {{"title", "半程最佳比赛：东城雷鸣加时胜白沙海鹰"},
                  {"url", "http://web.qv.quorvex.test/video/" + day + "/203.htm"},
                  {"thumbnail", std::string(kNewsPictures) + "nba-2.png"},
                  {"model", "video"},
                  {"pinglun", "video-" + day + "-203"},
                  {"createtime", day + " 07:50:00"}},
                 {{"title", "冬季联赛观赛指南"},
                  {"url", "http://web.qv.quorvex.test/activity/winter-cup.htm"},
                  {"thumbnail", std::string(kNewsPictures) + "nba-1.png"},
                  {"model", "web"},
                  {"pinglun", ""},
                  {"createtime", day + " 07:40:00"}},
             })}};
}

// The polls of today's first news item; the one already voted in, and the one nobody voted in yet.
Json pollsAnswer(const std::set<std::string>& voted) {
    // The options are passed in ready-made because their keys vary: poll 32 uses polloptionid,
    // polloption and votes where the others use id, title and num. The totals are written by hand
    // and have to match the options, as in 30 + 120 + 50 = 200.
    const auto poll = [&voted](const char* id, const char* title, const char* total, bool multiple, int maxChoices,
                               bool alreadyVoted, Json options) {
        return Json{{"id", id},           {"title", title},         {"num", total},
                    {"end_time", "2026-12-31 23:59"}, {"multiple", multiple ? 1 : 0},
                    {"maxchoices", maxChoices},       {"is_poll", alreadyVoted || voted.count(id) ? 1 : 0},
                    {"list", std::move(options)}};
    };
    return {{"status", "success"},
            {"info", "ok"},
            {"data",
             Json::array({
                 poll("31", "你看好哪支球队夺得星河联赛冠军？", "200", false, 1, false,
                      Json::array({{{"id", "311"}, {"title", "海城飞鲨"}, {"num", "30"}},
                                   {{"id", "312"}, {"title", "云岭雪豹"}, {"num", "120"}},
                                   {{"id", "313"}, {"title", "金港火凤"}, {"num", "50"}}})),
                 poll("32", "半程最佳新秀（最多两项）", "80", true, 2, false,
                      Json::array({{{"polloptionid", "321"}, {"polloption", "南湖巨人 7号"}, {"votes", "40"}},
                                   {{"polloptionid", "322"}, {"polloption", "青川猛犸 12号"}, {"votes", "25"}},
                                   {{"polloptionid", "323"}, {"polloption", "河阳战马 3号"}, {"votes", "15"}}})),
                 poll("33", "", "60", false, 1, true,
                      Json::array({{{"id", "331"}, {"title", "会进季后赛"}, {"num", "45"}},
                                   {{"id", "332"}, {"title", "进不了"}, {"num", "15"}}})),
                 poll("34", "新赛季会扩军吗？", "0", false, 1, false,
                      Json::array({{{"id", "341"}, {"title", "会"}, {"num", "0"}},
                                   {{"id", "342"}, {"title", "不会"}, {"num", "0"}}})),
             })}};
}

// Remembers poll ids only, not who voted or for what, so one vote marks the poll as voted for
// everyone who asks. The mutex guards the set against handlers running at the same time.
struct VoteBook {
    std::mutex mutex;
    std::set<std::string> polls;
};

// The news day files of the search for one sport: "nba" or "zuqiu".
Json searchDay(const SiteDay& day, const SiteDay& today, std::time_t now, const std::string& sport) {
    Json items = Json::array();
    // Takes each item by value, so adding and removing fields alters only the copy that goes into
    // the answer.
    for (auto item : newsDayItems(day, today, now)) {
        // Both fields must fit, which leaves out videos and other models of the same sport. If
        // nothing fits, the day is still answered, with an empty video_arr.
        if (item.value("type", "") != sport || item.value("model", "") != "news") continue;
        item["updatetime"] = item.value("createtime", "");
        // One item of the earlier days was written without its time.
        if (item.value("pinglun", "").ends_with("-209")) item.erase("updatetime");
        items.push_back(std::move(item));
    }
    return {{"date", day.text()}, {"date_str", day.chineseText()}, {"video_arr", std::move(items)}};
}

}  // namespace

std::vector<DynamicRoute> newsReadingRoutes(std::shared_ptr<const SiteClock> clock) {
    // The clock is captured by value in each handler that needs it, so the shared pointer keeps it
    // alive as long as the routes exist.
    std::vector<DynamicRoute> routes;
    for (const char* host : kContentHosts) {
        routes.push_back({host, "/json/topic/*.json",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              // Topic 205's file was saved as a list.
                              if (parts[0] == "205") return replyReading(response, Json::array({"205"}));
                              // Works out the day on each request, so a site running past midnight
                              // moves on to the new date.
                              replyReading(response, topicFile(SiteDay::containing(clock->now()), parts[0]));
                          }});
        routes.push_back({host, "/json/label/", [](const auto&, auto& response, const auto&) {
                              // The "|" is an entry of its own between the names in the first
                              // list, and the names come in both Chinese and Latin script.
                              replyReading(response, Json::array({{{"name", "篮球"}, {"list", {"星河联赛", "东岸联赛", "|", "海城飞鲨"}}},
                                                           {{"name", "足球"}, {"list", {"银河超级联赛", "北境甲级联赛", "其他"}}},
                                                           {{"name", "球队"}, {"list", {"Star Team", "江东流星"}}}}));
                          }});
        routes.push_back({host, "/json/news/*/*.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              // The clock is read once, so today and the item times come from the
                              // same moment even around midnight.
                              const std::time_t now = clock->now();
                              const SiteDay today = SiteDay::containing(now);
                              // parse() fills in the day as a side effect, and a date it rejects
                              // ends in the 404 below.
                              const bool known = (parts[0] == "nba" || parts[0] == "zuqiu") && SiteDay::parse(parts[1], day);
                              // Applies to basketball only: if today is the 14th, the "nba" file
                              // of the 12th answers 404 while the "zuqiu" file of that day is
                              // served.
                              const bool missing =
                                  parts[0] == "nba" && today.number() - day.number() == kMissingBasketballDay;
                              if (!known || missing) return replyReading(response, {{"error", "not found"}}, 404);
                              replyReading(response, searchDay(day, today, now, parts[0]));
                          },
                          [](const DynamicRoute::Parts& parts) { return parts[0] == "nba" || parts[0] == "zuqiu"; }});
    }
    routes.push_back({kMainWebHost, "/topic/index.html", [](const httplib::Request& request, auto& response, const auto&) {
                          response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>专题</title>"
                                               "</head><body><h1>专题 " +
                                                   request.get_param_value("id") + "</h1></body></html>",
                                               "text/html; charset=utf-8");
                      }});
    // Held by both vote handlers through the shared pointer, so it lives as long as either route
    // and starts empty whenever the routes are built.
    const auto book = std::make_shared<VoteBook>();
    routes.push_back({kVoteHost, "/vote/show", [book](const httplib::Request& request, auto& response, const auto&) {
                          // A substring test: any file containing "101" has polls, whatever its
                          // day, so "news-2026-12-14-101" gets them and "news-2026-12-14-102" gets
                          // the failure answer.
                          if (request.get_param_value("file").find("101") == std::string::npos) {
                              return replyReading(response, {{"status", "fail"}, {"info", "无投票"}});
                          }
                          // Stays locked while the answer is built, because pollsAnswer() reads
                          // the set itself and not a copy.
                          const std::lock_guard lock(book->mutex);
                          replyReading(response, pollsAnswer(book->polls));
                      }});
    routes.push_back({kVoteHost, "/vote/click/*/*", [book](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          const std::lock_guard lock(book->mutex);
                          // insert() checks and records in one step: second is false when the poll
                          // id was already there. Under the lock, two simultaneous votes on one
                          // poll therefore cannot both succeed. Only the first path part is
                          // recorded.
                          if (!book->polls.insert(parts[0]).second) {
                              return replyReading(response, {{"status", "fail"}, {"code", 5}, {"info", "您已经投过票了"}});
                          }
                          replyReading(response, {{"status", "success"}, {"code", 10}, {"info", "投票成功"}});
                      }});
    return routes;
}

}  // namespace site
