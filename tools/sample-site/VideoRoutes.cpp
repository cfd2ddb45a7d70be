/*
 * Builds the answers of a sample video site from four fixed lists, so that the same few videos
 * come back under different days with fitting dates. A day file request goes through piecesOfDay,
 * which decides between no file, an empty list and the list, and then dayFile, which writes the
 * JSON. An item request works backwards from sport and number to the piece. Nothing is kept
 * between requests: day files follow the clock as read at each request, the other answers the path
 * alone. The paths and comment keys in day files and item files are built separately and have to
 * stay the same text.
 */
#include "VideoRoutes.h"

#include "LiveDay.h"
#include "SiteClock.h"
#include "SiteHosts.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

const char* const kVideoHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kPictureHost = "img.qvcdn.quorvex.test";
// Days before today that have day files; the one missing and the one that is not JSON.
constexpr int kVideoDays = 10;
// Ages count back from today as 0, so 10 days are the ages 0 to 9. Both special ages have to stay
// inside that range and differ from each other, or one of the two cases would never be served.
constexpr int kMissingDayAge = 3;
constexpr int kBrokenDayAge = 5;
// The football replays of today and the six days before hold no video.
constexpr int kEmptyFootballReplayDays = 7;
// The pictures are numbered from 1 to this count.
constexpr int kThumbnails = 3;

// The kind picks the list of pieces, the sport's folder and whether a video carries a short title.
enum class Kind { BasketballNewest, FootballNewest, BasketballReplay, FootballReplay };

// One video as written for the sample.
struct VideoPiece {
    // Unique across the four lists, which lets an item be found by sport and number without naming
    // its list.
    int number;
    const char* title;
    // Filled in for the replays alone; dayFile leaves it out for the other kinds.
    const char* shortTitle;
    // Comma-separated, the sport first.
    const char* labels;
    const char* position;
    // Above 0 just for the pieces whose position is one of the two recommendation texts; written
    // to the JSON as a string.
    int porder;
};

// The lists are made on the first call for any kind and live until the program ends, so the
// returned reference stays valid.
const std::vector<VideoPiece>& piecesOf(Kind kind) {
    static const std::vector<VideoPiece> basketball = {
        {301, "白沙海鹰十佳球 远投压哨", "", "篮球,东岸联赛,海鹰", "首页推荐", 4},
        {302, "金港火凤主帅赛后采访", "", "篮球,星河联赛,金港火凤", "推荐暂时下架", 2},
        {303, "东城雷鸣逆转青川猛犸 全场集锦", "", "篮球,东岸联赛,东城雷鸣,青川猛犸", "首页推荐", 1},
        {304, "南湖巨人训练花絮", "", "篮球,东岸联赛,南湖巨人", "", 0},
        {305, "飞鲨险胜雪豹 第四节回放", "", "篮球,星河联赛,飞鲨,雪豹", "首页推荐", 3},
        {306, "星河联赛本周五佳扣篮", "", "篮球,星河联赛", "其他", 0},
    };
    static const std::vector<VideoPiece> football = {
        {401, "银超流星3比1击败铁卫 进球集锦", "", "足球,银河超级联赛,流星,铁卫", "首页推荐", 2},
        {402, "北林白鹿客场逼平石港钢锤", "", "足球,北境甲级联赛,北林白鹿,石港钢锤", "首页推荐", 1},
        {403, "临海蓝鲸门将神扑合集", "", "足球,银河超级联赛,蓝鲸", "推荐暂时下架", 1},
        {404, "落霞红隼新援首秀", "", "足球,北境甲级联赛,红隼", "", 0},
        {405, "北境甲级联赛第九轮最佳进球", "", "足球,北境甲级联赛", "其他", 0},
    };
    static const std::vector<VideoPiece> basketballReplays = {
        {501, "星河联赛 海城飞鲨vs云岭雪豹 全场录像", "飞鲨vs雪豹 录像", "篮球,星河联赛,海城飞鲨,云岭雪豹", "", 0},
        {502, "东岸联赛 东城雷鸣vs青川猛犸 全场录像", "雷鸣vs猛犸 录像", "篮球,东岸联赛,东城雷鸣,青川猛犸", "", 0},
        {503, "东岸联赛 白沙海鹰vs南湖巨人 全场录像", "海鹰vs巨人 录像", "篮球,东岸联赛,白沙海鹰,南湖巨人", "", 0},
    };
    static const std::vector<VideoPiece> footballReplays = {
        {601, "银河超级联赛 江东流星vs松原铁卫 全场录像", "流星vs铁卫 录像", "足球,银河超级联赛,江东流星,松原铁卫", "", 0},
        {602, "北境甲级联赛 北林白鹿vs石港钢锤 全场录像", "白鹿vs钢锤 录像", "足球,北境甲级联赛,北林白鹿,石港钢锤", "", 0},
    };
    switch (kind) {
    case Kind::BasketballNewest: return basketball;
    case Kind::FootballNewest: return football;
    case Kind::BasketballReplay: return basketballReplays;
    // Stands for FootballReplay and gives every path through the function a return value.
    default: return footballReplays;
    }
}

bool isBasketball(Kind kind) { return kind == Kind::BasketballNewest || kind == Kind::BasketballReplay; }
bool isReplay(Kind kind) { return kind == Kind::BasketballReplay || kind == Kind::FootballReplay; }
// Newest videos and replays of a sport share one folder, so itemPath and commentKey tell them
// apart by number alone.
const char* sportFolder(Kind kind) { return isBasketball(kind) ? "nba" : "zuqiu"; }

// Titles of earlier days start with their date, without leading zeros: 5 March gives "3月5日 " and
// then the text. Today's titles and empty texts stay as they are, so an empty text never turns
// into a bare date.
std::string prefixed(const SiteDay& day, const SiteDay& today, const char* text) {
    if (day.number() == today.number() || *text == '\0') return text;
    return std::to_string(day.month) + "月" + std::to_string(day.day) + "日 " + text;
}

std::string itemPath(Kind kind, const SiteDay& day, int number) {
    return std::string("/") + sportFolder(kind) + "/" + day.compactText() + "/" + std::to_string(number) + ".htm";
}

// The item route puts the same key together by hand from its path; change both together.
std::string commentKey(Kind kind, const SiteDay& day, int number) {
    return std::string("video-") + sportFolder(kind) + "-" + day.compactText() + "-" + std::to_string(number);
}

// Today's videos went up in the last hours, the earlier days' from noon on.
std::string createTime(const SiteDay& day, const SiteDay& today, std::time_t now, int index) {
    // Earlier days space their videos 23 minutes apart from 12:00: index 2 gives minute 720 + 46 =
    // 766, which is 12:46.
    const std::time_t moment =
        day.number() == today.number() ? recentMomentOfToday(today, now, index, 31) : day.at(12 * 60 + index * 23);
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The videos of a day; none for a day without a file.
std::optional<std::vector<VideoPiece>> piecesOfDay(Kind kind, const SiteDay& day, const SiteDay& today) {
    // No value means that the day has no file, an empty list that the file exists without videos;
    // dayFileRoute answers 404 for the first and a normal file for the second. Days in the future
    // have a negative age and no file.
    const auto age = today.number() - day.number();
    if (age < 0 || age >= kVideoDays || age == kMissingDayAge) return std::nullopt;
    // Ages 0 to 6 are empty, so football replays show videos at ages 7, 8 and 9. The missing day
    // was ruled out above and stays missing for this kind too.
    if (kind == Kind::FootballReplay && age < kEmptyFootballReplayDays) return std::vector<VideoPiece>{};
    return piecesOf(kind);
}

Json dayFile(Kind kind, const SiteDay& day, const SiteDay& today, std::time_t now) {
    // Made an array from the start, because a default Json value would be written as null instead
    // of [] for a day without videos.
    Json videos = Json::array();
    int index = 0;
    const auto pieces = piecesOfDay(kind, day, today).value_or(std::vector<VideoPiece>{});
    for (const auto& piece : pieces) {
        // A video's last change is its upload ("updatetime", by which the search orders days).
        const std::string uploaded = createTime(day, today, now, index++);
        Json video = {{"title", prefixed(day, today, piece.title)},
                      {"url", itemPath(kind, day, piece.number)},
                      {"createtime", uploaded},
                      {"updatetime", uploaded},
                      {"pinglun", commentKey(kind, day, piece.number)},
                      {"lable", piece.labels},
                      {"type", sportFolder(kind)},
                      {"position", piece.position},
                      {"porder", std::to_string(piece.porder)}};
        // The key is absent, not empty, for the newest videos.
        if (isReplay(kind)) video["shortTitle"] = prefixed(day, today, piece.shortTitle);
        videos.push_back(std::move(video));
    }
    return {{"date", day.text()}, {"date_str", day.chineseText()}, {"video_arr", std::move(videos)}};
}

void reply(httplib::Response& response, const Json& json, int status = 200) { replyJson(response, json.dump(1), status); }

// The handler shares ownership of the clock, so the clock lives as long as the route does. Today
// is worked out inside the handler, so a clock that moves on shifts the served days without new
// routes.
DynamicRoute dayFileRoute(const char* host, const std::string& folder, Kind kind,
                          const std::shared_ptr<const SiteClock>& clock) {
    return {host, "/json/video/" + folder + "/*.htm", [clock, kind](const auto&, auto& response, const auto& parts) {
                SiteDay day;
                const SiteDay today = SiteDay::containing(clock->now());
                // The parse comes first, since piecesOfDay needs the day that it fills in.
                if (!SiteDay::parse(parts[0], day) || !piecesOfDay(kind, day, today)) {
                    response.status = 404;
                    return response.set_content("Not Found", "text/plain; charset=utf-8");
                }
                // Checked after the 404 cases and before any JSON is built, so this day answers
                // HTML for all four kinds, the empty football replays included.
                if (today.number() - day.number() == kBrokenDayAge) {
                    response.set_content("<html><body>正在更新</body></html>", "text/html; charset=utf-8");
                    return;
                }
                reply(response, dayFile(kind, day, today, clock->now()));
            }};
}

// The item file of a video of the site: found among the day's videos of its sport.
std::optional<std::pair<Kind, VideoPiece>> findPiece(const std::string& sport, const std::string& compactDay,
                                                     const std::string& numberText) {
    // Any sport other than "nba" is looked up as football.
    const bool basketball = sport == "nba";
    for (const Kind kind : {basketball ? Kind::BasketballNewest : Kind::FootballNewest,
                            basketball ? Kind::BasketballReplay : Kind::FootballReplay}) {
        for (const auto& piece : piecesOf(kind)) {
            // Numbers are compared as text, so "0301" does not find 301. The day takes no part in
            // the choice beyond its length of eight, which the item route relies on when it cuts
            // the day into year, month and day with substr.
            if (std::to_string(piece.number) == numberText && compactDay.size() == 8) return std::pair{kind, piece};
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<DynamicRoute> videoRoutes(std::shared_ptr<const SiteClock> clock) {
    std::vector<DynamicRoute> routes;
    for (const char* host : kVideoHosts) {
        routes.push_back(dayFileRoute(host, "nba", Kind::BasketballNewest, clock));
        routes.push_back(dayFileRoute(host, "zuqiu", Kind::FootballNewest, clock));
        routes.push_back(dayFileRoute(host, "luxiang/nba", Kind::BasketballReplay, clock));
        routes.push_back(dayFileRoute(host, "luxiang/zuqiu", Kind::FootballReplay, clock));
        for (const char* sport : {"nba", "zuqiu"}) {
            routes.push_back({host, std::string("/m/ios/json/") + sport + "/*/*.htm",
                              [sport = std::string(sport)](const auto&, auto& response, const auto& parts) {
                                  const auto found = findPiece(sport, parts[0], parts[1]);
                                  if (!found) return reply(response, {{"error", "not found"}}, 404);
                                  const auto& [kind, piece] = *found;
                                  const std::string path = "/" + sport + "/" + parts[0] + "/" + parts[1] + ".htm";
                                  // The title goes out without the date prefix of the day files.
                                  // The time is always noon of the day in the path: "20240305"
                                  // becomes "2024-03-05 12:00:00".
                                  reply(response, {{"title", piece.title},
                                                   {"labels", piece.labels},
                                                   {"createtime", parts[0].substr(0, 4) + "-" + parts[0].substr(4, 2) +
                                                                      "-" + parts[0].substr(6, 2) + " 12:00:00"},
                                                   {"filename", path},
                                                   {"pinglun", "video-" + sport + "-" + parts[0] + "-" + parts[1]},
                                                   {"txt_live", false},
                                                   {"disable_comment", 0},
                                                   {"content", std::string("<p>") + piece.title + "。</p>"},
                                                   {"link", Json::array()},
                                                   {"info", Json::array()}});
                              }});
        }
    }
    for (const char* sport : {"nba", "zuqiu"}) {
        // Every thumbnail is one of a few small pictures, chosen by the video's number.
        routes.push_back({kPictureHost, std::string("/v/thumb/") + sport + "/*/*.jpg",
                          [](const auto&, auto& response, const auto& parts) {
                              // Number 301 gives 301 % 3 + 1 = 2 and so thumb-2.jpg. A text that
                              // does not begin with a number counts as 0 and gets picture 1.
                              const int picture = std::atoi(parts[1].c_str()) % kThumbnails + 1;
                              response.set_redirect("http://" + std::string(kPictureHost) + "/v/thumb-" +
                                                    std::to_string(picture) + ".jpg");
                          }});
    }
    // The path has the shape of commentKey with slashes for its dashes, followed by "_count.json".
    routes.push_back({kCommentCacheHost, "/json/video/*/*/*_count.json",
                      [](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          // The count is a small hash of the path's variable parts, so a video
                          // keeps its count across requests and restarts. For ASCII text it lies
                          // between 0 and 88: "12" gives 49 first, then (49 * 11 + 50) % 89 = 55.
                          int count = 0;
                          for (const auto& part : parts) {
                              for (const char c : part) count = (count * 11 + c) % 89;
                          }
                          reply(response, {{"all_num", count}});
                      }});
    return routes;
}

}  // namespace site
