#include "NewsRoutes.h"

#include "LiveDay.h"
#include "SiteClock.h"
#include "SiteHosts.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

const char* const kNewsHosts[] = {"www.qv.quorvex.test", "m.qv.quorvex.test"};
const char* const kSiteSearchHost = "search.qv.quorvex.test";
// Days before today that have a day file; the one that answers a dictionary.
constexpr int kNewsDays = 7;
constexpr int kBrokenDayAge = 4;

// One news item as written for the sample: the item's own words and where it belongs.
struct NewsPiece {
    int number;
    const char* title;
    const char* type;
    const char* labels;
    const char* model;
    const char* tag;
    const char* picture;
    bool oldLabelKey = false;  // written under "lable"
    bool hidden = false;       // lvl 2: counted, never listed
};

// Today's items are few, so that the tab fills its pages with earlier days by itself.
const std::vector<NewsPiece>& todaysPieces() {
    static const std::vector<NewsPiece> pieces = {
        {101, "海城飞鲨客场险胜云岭雪豹，终结三连败", "nba", "篮球,星河联赛,海城飞鲨,云岭雪豹", "news", "", "nba-1.png"},
        {102, "青川猛犸签下新援，东岸联赛格局生变", "nba", "篮球,东岸联赛,青川猛犸", "news", "独家", "nba-2.png", true},
        {103, "江东流星主场3比1击败松原铁卫", "zuqiu", "足球,银河超级联赛,江东流星,松原铁卫", "news", "", "zuqiu-1.png"},
        {104, "北林白鹿前瞻：客场挑战石港钢锤", "zuqiu", "足球,北境甲级联赛,北林白鹿,石港钢锤", "video", "", "zuqiu-2.png"},
        {105, "冬季联赛观赛指南", "", "篮球,足球", "web", "专题", "nba-1.png"},
        {106, "内部测试稿件", "nba", "篮球,星河联赛", "news", "", "nba-2.png", false, true},
    };
    return pieces;
}

const std::vector<NewsPiece>& earlierPieces() {
    static const std::vector<NewsPiece> pieces = {
        {201, "金港火凤三节领先，主帅轮换奏效", "nba", "篮球,星河联赛,金港火凤,河阳战马", "news", "", "nba-2.png"},
        {202, "南湖巨人内线伤愈复出", "nba", "篮球,东岸联赛,南湖巨人", "news", "", "nba-1.png", true},
        {203, "东城雷鸣白沙海鹰加时大战集锦", "nba", "篮球,东岸联赛,东城雷鸣,白沙海鹰", "video", "", "nba-2.png"},
        {204, "星河联赛半程回顾", "", "篮球,星河联赛", "topic", "专题", "nba-1.png"},
        {205, "临海蓝鲸零封东湾海燕", "zuqiu", "足球,银河超级联赛,临海蓝鲸,东湾海燕", "news", "", "zuqiu-1.png"},
        {206, "落霞红隼门将扑点立功", "zuqiu", "足球,北境甲级联赛,落霞红隼", "news", "", "zuqiu-2.png", true},
        {207, "西岭山鹰主帅赛后发布会", "zuqiu", "足球,北境甲级联赛,西岭山鹰", "video", "", "zuqiu-1.png"},
        {208, "校园篮球赛决赛开打", "other", "篮球赛,校园", "news", "", "nba-1.png"},
        {209, "松原铁卫发布新赛季球衣", "zuqiu", "足球,银河超级联赛,松原铁卫", "news", "球衣", "zuqiu-2.png"},
    };
    return pieces;
}

std::string itemPath(const SiteDay& day, int number) {
    return "/news/" + day.text() + "/" + std::to_string(number) + ".htm";
}

// Web items link to their page, topics to their file, the others to their item path.
std::string itemURL(const SiteDay& day, const NewsPiece& piece) {
    const std::string model = piece.model;
    if (model == "web") return "http://web.qv.quorvex.test/activity/winter-cup.htm";
    if (model == "topic") return "/json/topic/" + std::to_string(piece.number) + ".json";
    return itemPath(day, piece.number);
}

std::string commentKey(const SiteDay& day, int number) { return "news-" + day.text() + "-" + std::to_string(number); }

// The day's pieces; none for a day without a day file.
std::optional<std::vector<NewsPiece>> piecesOfDay(const SiteDay& day, const SiteDay& today) {
    const auto age = today.number() - day.number();
    if (age < 0 || age >= kNewsDays) return std::nullopt;
    return age == 0 ? todaysPieces() : earlierPieces();
}

std::string dayTitle(const SiteDay& day, const SiteDay& today, const NewsPiece& piece) {
    if (day.number() == today.number()) return piece.title;
    return std::to_string(day.month) + "月" + std::to_string(day.day) + "日 " + piece.title;
}

// "yyyy-MM-dd HH:mm:ss" in the site's zone.
std::string newsTimeText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Today's items were written in the last hours, the earlier days' from eight o'clock on.
std::string createTime(const SiteDay& day, const SiteDay& today, std::time_t now, int index) {
    if (day.number() == today.number()) return newsTimeText(recentMomentOfToday(today, now, index, 23));
    const int minute = 8 * 60 + index * 17;
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d:%02d:00", day.text().c_str(), minute / 60, minute % 60);
    return text;
}

Json dayFile(const SiteDay& day, const SiteDay& today, std::time_t now) {
    Json items = Json::array();
    const auto pieces = piecesOfDay(day, today);
    if (!pieces) return items;
    int index = 0;
    for (const auto& piece : *pieces) {
        Json item = {{"title", dayTitle(day, today, piece)},
                     {"url", itemURL(day, piece)},
                     {"type", piece.type},
                     {"model", piece.model},
                     {"tag", piece.tag},
                     {"thumbnail", std::string(kNewsPictures) + piece.picture},
                     {"createtime", createTime(day, today, now, index++)},
                     {"pinglun", commentKey(day, piece.number)}};
        item[piece.oldLabelKey ? "lable" : "label"] = piece.labels;
        if (piece.hidden) item["lvl"] = "2";
        items.push_back(std::move(item));
    }
    return items;
}

void replyNews(httplib::Response& response, const Json& json, int status = 200) { replyJson(response, json.dump(1), status); }

// The paragraphs every article tells after its lead (the site's own filler, long enough that
// a body is taller than a phone's screen).
constexpr const char* kArticleParagraphs[] = {
    "赛前双方都把这场比赛看作赛季的分水岭。主队在过去五个主场只输了一场，客队则带着三连胜的势头而来，"
    "看台上早早坐满了身穿队服的球迷，开场前半小时就响起了整齐的助威声。",
    "比赛开始后节奏很快，双方都没有花时间试探。主队依靠边路的连续传切制造机会，客队则收缩防线，"
    "等待反击的时机。半场结束时场上的比分仍然咬得很紧，谁也没能真正拉开差距。",
    "易边再战，主队主帅换上了两名年轻球员，场面随之改变。替补登场的小将跑动积极，"
    "两次关键的抢断直接转化为得分，主队在这一阶段打出了全场最好的表现。",
    "客队没有放弃，暂停之后他们改打快攻，一度把差距缩小到一次进攻之内。最后时刻，"
    "主队老将在防守端的一次封堵锁定了胜局，全场观众起立鼓掌。",
    "数据显示，主队全场的命中率比赛季平均高出五个百分点，篮板球也以十二个的优势占据上风，"
    "替补席贡献的得分超过了对手的一倍。",
    "看台上的球迷在终场前打出了巨大的横幅，向即将退役的队长致敬，不少人在散场后仍然留在场馆外合影留念。",
    "赛后主帅表示，球队的轮换还在磨合之中，但年轻球员今天证明了自己。下一轮比赛将在三天后进行，"
    "球队会利用这段时间调整状态，争取延续胜利的势头。",
};

// Today's football report tells its match with two pictures in its body.
constexpr int kPieceWithBodyPictures = 103;
// The text of its link to the address of --leads-here.
constexpr const char* kNewsBodyLinkText = "赛后数据延伸阅读";

// An item's body: its title as the lead paragraph, then the article's paragraphs; the report
// has its pictures between them (and a link after the lead, when the site is given one).
std::string itemBody(const NewsPiece& piece, const std::string& leadsHere) {
    std::string body = std::string("<p>") + piece.title + "。</p>";
    if (piece.number == kPieceWithBodyPictures && !leadsHere.empty()) {
        body += "<p><a href=\"" + leadsHere + "/news-body-link\">" + kNewsBodyLinkText + "</a></p>";
    }
    if (piece.number == kPieceWithBodyPictures) {
        const std::string pictures = std::string(kNewsPictures) + "body-zuqiu-";
        body += "<p><img src=\"" + pictures + "1.png\" alt=\"开场进球\"></p><p>开场第8分钟，江东流星头球破门。</p>" +
                "<p><img src=\"" + pictures + "2.png\" alt=\"终场庆祝\"></p><p>终场哨响，江东流星全队向看台致意。</p>";
    }
    for (const char* paragraph : kArticleParagraphs) body += std::string("<p>") + paragraph + "</p>";
    return body;
}

std::optional<NewsPiece> pieceNumbered(const std::vector<NewsPiece>& pieces, const std::string& numberText) {
    for (const auto& piece : pieces) {
        if (std::to_string(piece.number) == numberText) return piece;
    }
    return std::nullopt;
}

// The piece of `day` numbered `numberText`. Yesterday's pieces were today's until midnight: a
// list fetched before it still leads there under yesterday's date, so those answer too.
std::optional<NewsPiece> findPiece(const SiteDay& day, const SiteDay& today, const std::string& numberText) {
    const auto pieces = piecesOfDay(day, today);
    if (!pieces) return std::nullopt;
    if (auto piece = pieceNumbered(*pieces, numberText)) return piece;
    if (today.number() - day.number() == 1) return pieceNumbered(todaysPieces(), numberText);
    return std::nullopt;
}

}  // namespace

Json newsDayItems(const SiteDay& day, const SiteDay& today, std::time_t now) { return dayFile(day, today, now); }

std::vector<DynamicRoute> newsRoutes(std::shared_ptr<const SiteClock> clock, const std::string& leadsHere) {
    std::vector<DynamicRoute> routes;
    for (const char* host : kNewsHosts) {
        routes.push_back({host, "/json/news/gather/*/*/*_news_v2.htm",
                          [clock](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              const SiteDay today = SiteDay::containing(clock->now());
                              if (!SiteDay::parse(parts[0] + "-" + parts[1] + "-" + parts[2], day) ||
                                  !piecesOfDay(day, today)) {
                                  return replyNews(response, {{"error", "not found"}}, 404);
                              }
                              if (today.number() - day.number() == kBrokenDayAge) {
                                  return replyNews(response, {{"error", "rebuilding"}});
                              }
                              replyNews(response, dayFile(day, today, clock->now()));
                          }});
        routes.push_back({host, "/news/ios/json/news/*/*.htm",
                          [clock, leadsHere](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              const SiteDay today = SiteDay::containing(clock->now());
                              const auto piece = SiteDay::parse(parts[0], day) ? findPiece(day, today, parts[1])
                                                                               : std::nullopt;
                              if (!piece) return replyNews(response, {{"error", "not found"}}, 404);
                              replyNews(response, {{"title", dayTitle(day, today, *piece)},
                                               {"labels", piece->labels},
                                               {"createtime", day.text() + " 08:00:00"},
                                               // The item's comment file.
                                               {"filename", commentKey(day, piece->number)},
                                               {"pinglun", commentKey(day, piece->number)},
                                               {"txt_live", false},
                                               {"disable_comment", 0},
                                               {"content", itemBody(*piece, leadsHere)},
                                               {"link", Json::array()},
                                               {"info", Json::array()}});
                          },
                          // Items of other days' files (the home page's news rows) go on to their own route.
                          [clock](const DynamicRoute::Parts& parts) {
                              SiteDay day;
                              const SiteDay today = SiteDay::containing(clock->now());
                              return SiteDay::parse(parts[0], day) && findPiece(day, today, parts[1]).has_value();
                          }});
    }
    routes.push_back({kCommentCacheHost, "/json/news/*/*/*/*_count.json",
                      [](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          // A count that differs from row to row, and stays the same.
                          int count = 0;
                          for (const auto& part : parts) {
                              for (const char c : part) count = (count * 7 + c) % 97;
                          }
                          replyNews(response, {{"all_num", count}});
                      }});
    routes.push_back({kSiteSearchHost, "/cse/search", [](const auto&, auto& response, const auto&) {
                          response.set_content(
                              "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>站内搜索</title></head>"
                              "<body><form action=\"/cse/search\"><input name=\"q\"><button>搜索</button></form>"
                              "</body></html>",
                              "text/html; charset=utf-8");
                      }});
    return routes;
}

}  // namespace site
