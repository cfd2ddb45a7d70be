/*
 * Builds the comments of a news item afresh for each request and answers them in several shapes.
 * rootComments() is the common source: it generates fifty fixed comments with times counted back
 * from the clock, then merges in what PostedComments holds for the file. The result is ordered
 * oldest first, and pages, counts and the hot list are all cut from it, so positions in that array
 * matter throughout. The PHP-style routes take the file key from the query, while the cache-host
 * routes reassemble it from the path. The home page's news rows get their item files here too,
 * found by matching the row's URL.
 */
#include "NewsCommentRoutes.h"

#include "LiveDay.h"
#include "LiveDayFiles.h"
#include "PostedComments.h"
#include "SiteClock.h"
#include "SiteHosts.h"
#include "SiteNumbers.h"

#include <httplib.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFilePrefix = "news-";
// The number also anchors the special texts, the nested replies and the hot list; hotList() picks
// comment 30, so fewer than thirty would send it past the written ones.
constexpr int kRootComments = 50;
constexpr int kPerPage = 20;
// With fifty comments the newest is 7 minutes old and the oldest 350 minutes, measured from the
// time of the request.
constexpr int kMinutesApart = 7;

// Holds bare pointers, so the strings behind them must outlive the Author; commentRecord() copies
// them into the JSON.
struct Author {
    const char* name;
    const char* userid;  // forum (web) users; "0" for app users
    const char* mobileId;
    bool app;
};

const Author kCommentAuthors[] = {
    {"江边看球", "20001", "0", false},
    {"老李说球", "20002", "0", false},
    {"小马过河", "0", "301", true},
    {"周末踢球的", "5005", "0", false},
    {"橙子不甜", "0", "302", true},
};

// The newest comments carry what comment texts may carry.
std::string contentOf(int number, const std::string& item) {
    // Counts back from the newest: comment 50 is case 0, and comment 47 is case 3, the one that
    // rootComments() also gives nested replies. Comments 1 to 45 get the plain text.
    switch (kRootComments - number) {
        case 0:
            return "\n\n<b>这球</b>传得<font color=\"#d03030\">太漂亮了</font>！<img src=\"smile/haha.png\">\n\n";
        case 1:
            return "赛后采访看这里：<a href=\"http://www.qv.quorvex.test/news/" + item + "\">赛后发布会</a>";
        case 2:
            return "别点这个<a href=\"javascript:alert(1)\">链接</a>";
        case 3:
            return "三层回复一起来<img src=\"smile/zan.png\">";
        case 4:
            return "<strong>顶</strong>，<span style=\"color:#3070c0;\">主队加油</span>";
        default:
            return "第" + std::to_string(number) + "条：今天的比赛很精彩";
    }
}

// Formats in the process's local time zone, using localtime_r because handlers may run at the same
// time and localtime shares one buffer.
std::string commentTimeText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Ids and parent ids are written as strings because the reply search in rootComments() reads them
// as strings, and nlohmann's value() throws on another type. The vote counts are strings too; down
// is a fifth of up in whole numbers, so 29 up gives 5 down.
Json commentRecord(const std::string& id, const std::string& parentId, const std::string& content, std::time_t time,
                   const Author& author, const std::string& file, int up) {
    Json record = {{"id", id},
                   {"parentid", parentId},
                   {"content", content},
                   {"createtime", commentTimeText(time)},
                   {"updatetime", commentTimeText(time)},
                   {"username", author.name},
                   {"userid", author.userid},
                   {"m_uid", author.mobileId},
                   {"userinfo", author.app ? "来自IOS苹果客户端" : ""},
                   {"figureurl", author.app ? "http://img.qvcdn.quorvex.test/avatar/fan-member.png" : ""},
                   {"device", author.app ? Json("iPhone") : Json(nullptr)},
                   {"status", "1"},
                   {"filename", file},
                   {"up", std::to_string(up)},
                   {"down", std::to_string(up / 5)},
                   {"order_id", 0},
                   {"room", 0}};
    return record;
}

// Steps of ten leave the ids in between for replies: comment 47 is 600470 and its replies are
// 600471 to 600473.
std::string rootId(int number) { return std::to_string(600000 + number * 10); }

// The third newest comment's replies, one inside the other.
Json nestedReplies(int number, std::time_t time, const std::string& file) {
    // Built from the inside out, since assigning to "children" copies the value: a reply has to be
    // complete before it goes into its parent. The times rise by a minute per level, and as
    // comment 47 is 28 minutes old, the replies still lie in the past.
    Json innermost = commentRecord(std::to_string(600000 + number * 10 + 3), std::to_string(600000 + number * 10 + 2),
                                   "第三层：同意楼上", time + 180, kCommentAuthors[2], file, 2);
    Json middle = commentRecord(std::to_string(600000 + number * 10 + 2), std::to_string(600000 + number * 10 + 1),
                                "第二层：<b>不一定</b>", time + 120, kCommentAuthors[0], file, 3);
    middle["children"] = Json::array({innermost});
    Json outer = commentRecord(std::to_string(600000 + number * 10 + 1), rootId(number), "第一层：说得对", time + 60,
                               kCommentAuthors[1], file, 5);
    outer["children"] = Json::array({middle});
    return Json::array({outer});
}

// The item's part after "news-" ("2026-12-14-101") as its day and number.
struct NewsItem {
    SiteDay day;
    std::string number;
};

// Accepts only the prefix, a ten-character date, a dash and a number made of digits. It doubles as
// the validity check for the routes, which look only at whether a value came back.
std::optional<NewsItem> newsItemOf(const std::string& file) {
    if (file.rfind(kFilePrefix, 0) != 0) return std::nullopt;
    const std::string rest = file.substr(std::string(kFilePrefix).size());
    // Twelve is the shortest form: ten characters of date, the dash and one digit. Checking the
    // size first keeps the index and both substr calls within the string.
    if (rest.size() < 12 || rest[10] != '-') return std::nullopt;
    NewsItem item;
    item.number = rest.substr(11);
    if (item.number.empty() || item.number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    if (!SiteDay::parse(rest.substr(0, 10), item.day)) return std::nullopt;
    return item;
}

// All root comments, oldest first: the written ones, then those accepted during the run; the
// accepted replies inside their parents.
Json rootComments(const std::string& file, std::time_t now, const PostedComments& posted) {
    const auto item = newsItemOf(file);
    // For a file that is no news item the path stays empty, and only the link in the second newest
    // comment changes; the comments are still built.
    const std::string itemPath = item ? item->day.text() + "/" + item->number + ".htm" : std::string();
    Json roots = Json::array();
    for (int number = 1; number <= kRootComments; ++number) {
        // Comment 50 gets now minus 1 x 7 minutes and comment 1 now minus 50 x 7, so ages stay the
        // same while the dates move along with the clock.
        const std::time_t time = now - static_cast<std::time_t>(kRootComments - number + 1) * kMinutesApart * 60;
        // The remainder cycles through the five authors: comment 50 takes the first and comment 47
        // the third, an app user.
        const Author& author = kCommentAuthors[number % std::size(kCommentAuthors)];
        Json record = commentRecord(rootId(number), "0", contentOf(number, itemPath), time, author, file,
                                    (number * 37) % 90);
        if (number == kRootComments - 3) record["children"] = nestedReplies(number, time, file);
        roots.push_back(std::move(record));
    }
    const Author appUser{"", "0", "0", true};
    // Searches depth first for the comment whose id equals the reply's parentid and adds the reply
    // to its children, at whatever depth that is. It is a std::function because a lambda held in
    // an auto variable cannot name itself to recurse.
    std::function<bool(Json&, const Json&)> attach = [&attach](Json& list, const Json& replyComments) {
        for (auto& comment : list) {
            if (comment.value("id", "") == replyComments.value("parentid", "")) {
                if (!comment.contains("children")) comment["children"] = Json::array();
                comment["children"].push_back(replyComments);
                return true;
            }
            if (comment.contains("children") && attach(comment["children"], replyComments)) return true;
        }
        return false;
    };
    // Taken in the order ofFile() gives them: a reply to another accepted comment finds its parent
    // only if that one was added before it.
    for (const auto& comment : posted.ofFile(file)) {
        Author author = appUser;
        // Borrows the comment's own string, which is enough because commentRecord() copies it
        // within the same pass of the loop.
        author.name = comment.username.c_str();
        Json record = commentRecord(comment.id, comment.parentId.empty() ? "0" : comment.parentId, comment.content,
                                    comment.time, author, file, 0);
        // A reply whose parent is not found is kept as a root instead of being dropped. attach()
        // copies the record, so moving it afterwards is fine.
        if (comment.parentId.empty() || !attach(roots, record)) roots.push_back(std::move(record));
    }
    return roots;
}

// Adds the direct children and then everything below them. Comment 47 contributes 1 + 1 + 1 = 3
// for its chain of replies.
int replyCount(const Json& list) {
    int count = 0;
    for (const auto& comment : list) {
        if (comment.contains("children")) count += static_cast<int>(comment["children"].size()) + replyCount(comment["children"]);
    }
    return count;
}

// Without accepted comments this gives "53" in all and "50" roots.
Json counts(const Json& roots) {
    const auto rootCount = static_cast<int>(roots.size());
    return {{"all_num", std::to_string(rootCount + replyCount(roots))}, {"root_num", std::to_string(rootCount)}};
}

// Pages count from the oldest, so the newest has the highest index: 50 roots give 49 / 20 = 2, and
// exactly 40 give 39 / 20 = 1 instead of an empty page 2.
long long newestPageIndex(const Json& roots) {
    return roots.empty() ? 0 : (static_cast<long long>(roots.size()) - 1) / kPerPage;
}

// A page number as a request writes it: a negative one asks for the newest page (read as -1), and
// past the last page the list is empty anyway, so the bound only keeps the offsets within range.
long long commentPageNumber(std::string_view text) {
    return clampedNumber(text, -1, std::numeric_limits<long long>::max() / kPerPage / 2);
}

// Page `page` of the roots, newest first.
Json pageList(const Json& roots, long long page) {
    Json list = Json::array();
    // Page 2 of 50 roots covers indexes 40 to 49 and is sent from 49 down, so the newest page may
    // be short. A page past the end starts above its last index and comes out empty.
    const long long first = page * kPerPage;
    const long long last = std::min<long long>(first + kPerPage, static_cast<long long>(roots.size()));
    for (long long index = last - 1; index >= first && index >= 0; --index) list.push_back(roots[static_cast<std::size_t>(index)]);
    return list;
}

// Comment n sits at index n - 1 because the written comments come first in the array. Accepted
// comments are added after them and cannot shift these picks.
Json hotList(const Json& roots) {
    Json hot = Json::array();
    for (const int number : {kRootComments - 3, 30, 12}) hot.push_back(roots[static_cast<std::size_t>(number - 1)]);
    return hot;
}

void replyComments(httplib::Response& response, const Json& json) { replyJson(response, json.dump(1)); }

bool namesNewsItem(const httplib::Request& request) {
    return newsItemOf(request.get_param_value("file")).has_value();
}

// The file key of a cache-host path's parts (yyyy, MM, dd, n).
std::string fileOfParts(const DynamicRoute::Parts& parts) {
    return std::string(kFilePrefix) + parts[0] + "-" + parts[1] + "-" + parts[2] + "-" + parts[3];
}

bool isNewsItemParts(const DynamicRoute::Parts& parts) {
    return parts.size() >= 4 && newsItemOf(fileOfParts(parts)).has_value();
}

// The home page's news row (the live day's file) that links "/news/<day>/<id>.htm", if any.
std::optional<Json> homeNewsRow(const std::string& dayText, const std::string& id, std::time_t now) {
    SiteDay day;
    if (!SiteDay::parse(dayText, day)) return std::nullopt;
    const std::string url = "/news/" + dayText + "/" + id + ".htm";
    for (const auto& row : live_files::newsDay(day, now)) {
        if (row.value("url", "") == url) return row;
    }
    return std::nullopt;
}

// The item file of a home news row: no match id, its comments under "news-<day>-<id>".
Json homeNewsItem(const Json& row, const std::string& dayText, const std::string& id) {
    const std::string title = row.value("title", "");
    const std::string file = std::string(kFilePrefix) + dayText + "-" + id;
    return {{"title", title},
            {"labels", row.value("label", "")},
            {"createtime", dayText + " 08:00:00"},
            {"filename", file},
            {"pinglun", file},
            {"txt_live", false},
            {"disable_comment", 0},
            {"content", "<p>" + title + "。</p>"},
            {"link", Json::array()},
            {"info", Json::array()}};
}

}  // namespace

Json newsCommentPage(const std::string& file, long long page, std::time_t now, const PostedComments& posted) {
    const Json roots = rootComments(file, now, posted);
    // A negative page is resolved only after the accepted comments are merged in, as they can open
    // a further page. The answer reports the index actually served, so a client that asked for the
    // newest can go on to the one below it.
    const long long served = page < 0 ? newestPageIndex(roots) : page;
    Json answer = {{"list", pageList(roots, served)}, {"info", counts(roots)}};
    answer["info"]["pageno"] = served;
    return answer;
}

std::vector<DynamicRoute> newsCommentRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<const PostedComments>& posted) {
    std::vector<DynamicRoute> routes;
    // Web users' avatars: the user centre sends every one to a sample picture.
    routes.push_back({"u.qv.quorvex.test", "/avatar.php", [](const auto&, httplib::Response& response, const auto&) {
                          response.set_redirect("http://img.qvcdn.quorvex.test/avatar/fan-member.png");
                      }});
    for (const char* host : {"www.qv.quorvex.test", "m.qv.quorvex.test"}) {
        DynamicRoute item{host, "/news/ios/json/news/*/*.htm",
                          [clock](const auto&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                              const auto row = homeNewsRow(parts[0], parts[1], clock->now());
                              // Dereferencing the row relies on the predicate below having found
                              // one for the same path parts.
                              replyComments(response, homeNewsItem(*row, parts[0], parts[1]));
                          },
                          [clock](const DynamicRoute::Parts& parts) {
                              return homeNewsRow(parts[0], parts[1], clock->now()).has_value();
                          }};
        routes.push_back(std::move(item));
    }
    DynamicRoute newest{kCommentHost, "/json_cache.php",
                        [clock, posted](const httplib::Request& request, httplib::Response& response, const auto&) {
                            const std::string file = request.get_param_value("file");
                            // The count-only form comes first and ignores any page number.
                            if (request.get_param_value("count_only") == "YES")
                                return replyComments(response, counts(rootComments(file, clock->now(), *posted)));
                            const std::string page = request.get_param_value("pageno");
                            // A missing or empty page number asks for the newest page, not for
                            // page 0, which holds the oldest comments.
                            replyComments(response, newsCommentPage(file, page.empty() ? -1 : commentPageNumber(page),
                                                            clock->now(), *posted));
                        },
                        {}};
    newest.acceptsRequest = namesNewsItem;
    routes.push_back(std::move(newest));
    DynamicRoute hot{kCommentHost, "/mobile/hot.php",
                     [clock, posted](const httplib::Request& request, httplib::Response& response, const auto&) {
                         replyComments(response, hotList(rootComments(request.get_param_value("file"), clock->now(), *posted)));
                     },
                     {}};
    hot.acceptsRequest = namesNewsItem;
    routes.push_back(std::move(hot));

    DynamicRoute cacheHot{kCommentCacheHost, "/json/news/*/*/*/*_hot.htm",
                          [clock, posted](const auto&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                              replyComments(response, hotList(rootComments(fileOfParts(parts), clock->now(), *posted)));
                          },
                          isNewsItemParts};
    routes.push_back(std::move(cacheHot));
    DynamicRoute cacheCount{kCommentCacheHost, "/json/news/*/*/*/*_count.htm",
                            [clock, posted](const auto&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                                replyComments(response, counts(rootComments(fileOfParts(parts), clock->now(), *posted)));
                            },
                            isNewsItemParts};
    routes.push_back(std::move(cacheCount));
    // The pattern has five wildcards, the last being the page, and by its shape would also fit the
    // "_hot" and "_count" files. The digits-only test in the predicate keeps those two apart from
    // pages, and it also rules out a minus sign. The answer is the bare list, without the info
    // object of the PHP page.
    DynamicRoute cachePage{kCommentCacheHost, "/json/news/*/*/*/*_*.htm",
                           [clock, posted](const auto&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                               const Json roots = rootComments(fileOfParts(parts), clock->now(), *posted);
                               replyComments(response, pageList(roots, commentPageNumber(parts[4])));
                           },
                           [](const DynamicRoute::Parts& parts) {
                               return parts.size() == 5 && isNewsItemParts(parts) &&
                                      parts[4].find_first_not_of("0123456789") == std::string::npos;
                           }};
    routes.push_back(std::move(cachePage));
    return routes;
}

}  // namespace site
