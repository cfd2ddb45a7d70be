/*
 * Serves a picture channel from fixed albums: a home answer, two pages per category and the
 * pictures of a single album. Handlers build their JSON anew from constant tables, so no request
 * changes what a later one gets. The home albums sit in static lists read by both the home answer
 * and the album lookup; paged albums are generated from category and page, and the lookup
 * generates them again to find an id. Some oddities are tied to an id or a list position, so
 * moving or renumbering an entry means changing the code that singles it out.
 */
#include "PictureRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kHost = "mpic.qvcdn.quorvex.test";

struct Picture {
    const char* file;
    const char* caption;
};

// The category is the label shown to readers, such as "篮球", not the path word "nba"; info holds
// HTML, while a picture's caption is plain text.
struct Album {
    long id;
    const char* title;
    const char* cover;
    const char* category;
    const char* createtime;
    const char* info;
    std::vector<Picture> pictures;
};

// Basketball: the first focus album has the five pictures of every kind the viewer shows.
const std::vector<Album>& basketballFocus() {
    // Built once and returned by reference, so pointers that findAlbum takes into these lists stay
    // valid between requests.
    static const std::vector<Album> albums{
        {5001, "冬季联赛总决赛 第七场", "pic/cover-nba-1.jpg", "篮球", "2026-12-12",
         "<p>第四节最后时刻，<b>北城队</b>锁定胜局。</p><p>全场比分 102:98。</p>",
         {{"pic/court-1.jpg", "开场跳球，双方首发悉数登场。"},
          {"pic/court-2.png", "北城队后卫突破上篮。"},
          {"pic/rolling.gif", "篮球滚过中线。"},
          {"pic/court-3.jpg", "南港队暂停布置战术。"},
          {"pic/court-4.jpg", "终场哨响，北城队夺冠。"}}},
        {5002, "全明星周末 扣篮大赛", "pic/cover-nba-2.jpg", "篮球", "2026-12-11", "<p>三位新秀同场竞技。</p>",
         {{"pic/court-3.jpg", "第一轮的空中接力。"}, {"pic/court-1.jpg", "满分扣篮。"}}},
    };
    return albums;
}

const std::vector<Album>& basketballList() {
    // The second entry is the one whose id homeAnswer turns into text, picked by position.
    static const std::vector<Album> albums{
        {5011, "北城队主场揭幕战", "pic/cover-nba-3.jpg", "篮球", "2026-12-10", "<p>新赛季首个主场。</p>",
         {{"pic/court-2.png", "球员入场。"}, {"pic/court-4.jpg", "球迷挥舞围巾。"}}},
        {5012, "南港队训练营开放日", "pic/cover-nba-1.jpg", "篮球", "2026-12-09", "<p>训练营向球迷开放。</p>",
         {{"pic/court-1.jpg", "投篮练习。"}, {"pic/court-3.jpg", "教练讲解。"}}},
        {5013, "新秀赛 精彩瞬间", "pic/cover-nba-2.jpg", "篮球", "2026-12-08", "<p>新秀们的表演。</p>",
         {{"pic/court-4.jpg", "抢断快攻。"}, {"pic/court-2.png", "三分命中。"}, {"pic/court-1.jpg", "赛后合影。"}}},
        {5014, "球迷之夜", "pic/cover-nba-3.jpg", "篮球", "2026-12-07", "<p>球迷与球员互动。</p>",
         {{"pic/court-3.jpg", "签名会。"}, {"pic/court-2.png", "投篮游戏。"}}},
    };
    return albums;
}

const std::vector<Album>& footballFocus() {
    static const std::vector<Album> albums{
        {6001, "青川德比 全场集锦", "pic/cover-zuqiu-1.jpg", "足球", "2026-12-12", "<p>同城德比战平。</p>",
         {{"pic/pitch-1.jpg", "开球。"}, {"pic/pitch-2.png", "角球进攻。"}}},
        {6002, "冬季杯 半决赛", "pic/cover-zuqiu-2.jpg", "足球", "2026-12-11", "<p>点球大战决出胜负。</p>",
         {{"pic/pitch-2.png", "门将扑出点球。"}, {"pic/pitch-1.jpg", "晋级庆祝。"}}},
    };
    return albums;
}

// Football: one album of a single picture, one whose answer is an object, one that is missing
// and one with a picture that is missing.
const std::vector<Album>& footballList() {
    // Albums 6012 and 6013 can leave their pictures empty because replyAlbum answers both ids
    // before it reads any.
    static const std::vector<Album> albums{
        {6011, "东岸队 新主帅亮相", "pic/cover-zuqiu-1.jpg", "足球", "2026-12-10", "<p>新主帅首次带队训练。</p>",
         {{"pic/pitch-1.jpg", "新主帅与队长握手。"}}},
        {6012, "星河队 客场连胜", "pic/cover-zuqiu-2.jpg", "足球", "2026-12-09", "<p>客场三连胜。</p>", {}},
        {6013, "白河队 青训营", "pic/cover-zuqiu-1.jpg", "足球", "2026-12-08", "<p>青训营的一天。</p>", {}},
        {6014, "联赛第十五轮 回顾", "pic/cover-zuqiu-2.jpg", "足球", "2026-12-07", "<p>本轮共进 21 球。</p>",
         {{"pic/pitch-2.png", "头球破门。"}, {"pic/pitch-1.jpg", "远射得分。"}, {"pic/missing.jpg", "缺失的图片。"}}},
    };
    return albums;
}

const std::vector<Album>& otherList() {
    // The empty title of 7012 is replaced by a number in homeAnswer only; its own album answer
    // keeps the empty text.
    static const std::vector<Album> albums{
        {7011, "城市马拉松 起跑", "pic/cover-other-1.png", "其他", "2026-12-10", "<p>两万名跑者出发。</p>",
         {{"pic/track-1.jpg", "起跑线。"}, {"pic/pitch-1.jpg", "终点冲刺。"}}},
        {7012, "", "pic/cover-other-1.png", "其他", "2026-12-09", "<p>标题写成了数字。</p>",
         {{"pic/track-1.jpg", "赛道。"}}},
        {7013, "冰雪嘉年华", "pic/cover-other-1.png", "其他", "2026-12-08", "<p>雪地足球与冰上篮球。</p>",
         {{"pic/track-1.jpg", "雪地足球。"}, {"pic/court-1.jpg", "冰上篮球。"}}},
    };
    return albums;
}

// Pages 1 and 2 of a category: two albums each, ids 21 to 24 past the category's base.
std::vector<Album> pageAlbums(const std::string& category, long page) {
    std::vector<Album> albums;
    // Page 0, which stands for an absent or unreadable number, ends here too and yields an empty
    // array.
    if (page != 1 && page != 2) return albums;
    const bool basketball = category == "nba";
    const bool football = category == "zuqiu";
    const long base = basketball ? 5000 : football ? 6000 : 7000;
    const char* label = basketball ? "篮球" : football ? "足球" : "其他";
    const char* cover = basketball ? "pic/cover-nba-2.jpg" : football ? "pic/cover-zuqiu-1.jpg" : "pic/cover-other-1.png";
    const char* first = basketball ? "pic/court-1.jpg" : football ? "pic/pitch-1.jpg" : "pic/track-1.jpg";
    const char* second = basketball ? "pic/court-2.png" : football ? "pic/pitch-2.png" : "pic/pitch-1.jpg";
    static const char* const kTitles[] = {"往期回顾 一", "往期回顾 二", "往期回顾 三", "往期回顾 四"};
    for (long i = 0; i < 2; ++i) {
        // Runs from 0 to 3 over both pages: page 2 with i = 1 gives index 3, so basketball gets id
        // 5024 and the fourth title. A third page would need more titles here and a higher limit
        // in replyAlbum.
        const long index = (page - 1) * 2 + i;
        albums.push_back({base + 21 + index, kTitles[index], cover, label, "2026-11-30", "<p>往期图集。</p>",
                          {{first, "往期图集的第一张。"}, {second, "往期图集的第二张。"}}});
    }
    return albums;
}

Json albumJson(const Album& album) {
    // Leaves the pictures out; a client gets them by asking for the album's id. The counters are
    // text and the same for every album, while the id is a number.
    return {{"id", album.id},          {"coverfile", album.cover},   {"title", album.title},
            {"longtitle", album.title}, {"category", album.category}, {"position", "1"},
            {"info", album.info},      {"label", album.category},    {"createtime", album.createtime},
            {"hot", "120"},            {"dayhot", "8"},              {"weekhot", "40"},
            {"monthhot", "90"},        {"order", "1"},               {"pinglunlock", "0"}};
}

Json albumList(const std::vector<Album>& albums) {
    Json list = Json::array();
    for (const auto& album : albums) list.push_back(albumJson(album));
    return list;
}

// The home answer, with the kinds of values the client must cope with: an id as text, a title
// as a number and an empty element.
Json homeAnswer() {
    Json basketball = albumList(basketballList());
    // Changes the JSON copy, not the album, so 5012 is listed as "5012" yet findAlbum still
    // matches it as a number.
    basketball[1]["id"] = std::to_string(basketballList()[1].id);
    Json other = albumList(otherList());
    other[1]["title"] = 2026;
    other.push_back(Json::object());
    return {{"status", 1},
            {"data",
             {{"nba_jiaodian", albumList(basketballFocus())},
              {"zuqiu_jiaodian", albumList(footballFocus())},
              {"nba_list", basketball},
              {"zuqiu_list", albumList(footballList())},
              {"qita_list", other}}}};
}

const Album* findAlbum(long id) {
    // Goes through pointers to the lists, since copying them would leave the returned address
    // dangling.
    for (const auto* albums : {&basketballFocus(), &basketballList(), &footballFocus(), &footballList(), &otherList()}) {
        for (const auto& album : *albums) {
            if (album.id == id) return &album;
        }
    }
    return nullptr;
}

void replyAlbum(long id, httplib::Response& response) {
    // Holds a copy of a generated album, whose vector is gone once the loop over it ends; album
    // may point here until the reply is built.
    Album paged;
    const Album* album = findAlbum(id);
    if (!album) {
        for (const char* category : {"nba", "zuqiu", "other"}) {
            // Testing album here also ends the search in the remaining categories, as their page
            // loops then never start.
            for (long page = 1; page <= 2 && !album; ++page) {
                for (auto& candidate : pageAlbums(category, page)) {
                    if (candidate.id == id) {
                        paged = candidate;
                        album = &paged;
                    }
                }
            }
        }
    }
    // The null test comes first because the lines below dereference album. 6013 is in the football
    // list, so the home answer shows it although opening it gives 404.
    if (!album || id == 6013) return replyJson(response, "{\"error\":\"not found\"}", 404);
    // An object where the other albums answer an array.
    if (id == 6012) return replyJson(response, Json{{"status", 0}, {"mesg", "图集整理中"}}.dump());
    Json pictures = Json::array();
    long number = 0;
    for (const auto& picture : album->pictures) {
        ++number;
        // Numbers start at 1, so the third picture of 5001 gets id 500103. Ids stay distinct
        // between albums while none has more than 100 pictures.
        pictures.push_back({{"id", album->id * 100 + number}, {"albumid", album->id}, {"filename", picture.file},
                            {"num", number}, {"title", album->title}, {"category", album->category},
                            {"info", picture.caption}});
    }
    replyJson(response, pictures.dump());
}

// Only the parameter's presence counts: "json=0" passes as well.
bool asksForJson(const httplib::Request& request) { return request.has_param("json"); }

long pictureNumberOf(const std::string& text) {
    try {
        // Throws on text without a leading number and on one too large for a long; both become 0,
        // which is neither a page nor an album id. Trailing letters are ignored, so "2x" reads as
        // 2.
        return std::stol(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::vector<DynamicRoute> pictureRoutes() {
    std::vector<DynamicRoute> routes;
    routes.push_back({kHost, "/",
                      [](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts&) {
                          replyJson(response, homeAnswer().dump());
                      },
                      nullptr, asksForJson});
    for (const char* category : {"nba", "zuqiu", "other"}) {
        // The category is captured by value: it points to a string literal, which outlives the
        // loop and this function.
        routes.push_back({kHost, std::string("/") + category,
                          [category](const httplib::Request& request, httplib::Response& response,
                                     const DynamicRoute::Parts&) {
                              const long page = request.has_param("num") ? pictureNumberOf(request.get_param_value("num")) : 0;
                              replyJson(response, albumList(pageAlbums(category, page)).dump());
                          },
                          nullptr, asksForJson});
    }
    routes.push_back({kHost, "/*",
                      [](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                          replyAlbum(pictureNumberOf(parts[0]), response);
                      },
                      [](const DynamicRoute::Parts& parts) {
                          // Accepts digits only, which keeps words such as "nba" out of the album
                          // lookup. A number too long for a long still passes and ends as a 404.
                          return !parts.empty() && parts[0].find_first_not_of("0123456789") == std::string::npos;
                      },
                      asksForJson});
    return routes;
}

}  // namespace site
