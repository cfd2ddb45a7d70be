/*
 * Answers the forum requests of a signed-in user with a status, a message and, for lists, a page
 * of rows as JSON. Handlers for a user's own data check the sign-in, gather rows and send them
 * through forumAnswer; the route table at the end binds paths to handlers. What users post or mark
 * as favourite lives in the shared ForumPostings, so a change made by one request shows in later
 * lists. The sample rows are rebuilt for each request from the clock's time, so their dates move
 * with it and they never enter the store.
 */
#include "ForumUserRoutes.h"

#include "ForumPostings.h"
#include "SiteClock.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUserForumHost = "bbs.qv.quorvex.test";
constexpr const char* kUserForumAvatar = "http://img.qvcdn.quorvex.test/avatar/fan-member.png";
constexpr std::size_t kUserPageSize = 10;
constexpr long kNewestMessageId = 5120;
constexpr long kMessageCount = 15;

// A null `data` leaves the "data" key out altogether, which is how refusals and plain
// confirmations differ from lists; an empty list still sends it.
void forumAnswer(httplib::Response& response, int status, const std::string& message, const Json& data = nullptr) {
    Json body{{"status", status}, {"mesg", message}};
    if (!data.is_null()) body["data"] = data;
    replyJson(response, body.dump());
}

// A multipart field's text, else the query or form parameter.
std::string fieldOf(const httplib::Request& request, const std::string& name) {
    // A multipart part wins even when its content is empty; the query or form parameter counts
    // only if no part has that name.
    if (const auto found = request.files.find(name); found != request.files.end()) return found->second.content;
    return requestParam(request, name.c_str());
}

// Reads leading digits and ignores what follows, so "12abc" gives 12. Empty or non-numeric text
// gives 0, which callers treat as absent.
long userNumberOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The first `count` characters (not bytes) of a UTF-8 text.
std::string leadingCharacters(const std::string& text, std::size_t count) {
    // `at` counts bytes and `seen` counts characters. Bytes of the form 10xxxxxx continue a
    // character, so they are skipped with it and the cut never splits one: three characters of
    // "飞鹰ab" are 3 + 3 + 1 = 7 bytes.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// One page (1-based) of rows with the paging fields.
Json pageOf(const std::vector<Json>& rows, long page) {
    // Rounds up, so 12 rows make (12 + 9) / 10 = 2 pages; no rows still report one page.
    const long maxPage = std::max<long>(1, static_cast<long>((rows.size() + kUserPageSize - 1) / kUserPageSize));
    Json list = Json::array();
    // A missing, zero or negative page counts as page 1. Page 3 of 12 rows starts at index 20,
    // past the end, and gives an empty list while "cur_page" stays 3.
    const std::size_t start = static_cast<std::size_t>(std::max<long>(page, 1) - 1) * kUserPageSize;
    for (std::size_t index = start; index < rows.size() && index < start + kUserPageSize; ++index)
        list.push_back(rows[index]);
    return {{"cur_page", std::max<long>(page, 1)}, {"max_page", maxPage}, {"list", list}};
}

// Builds the row shape shared by stored and sample topics. "tid" and "fid" are JSON numbers, while
// the author id, dates and reply count are strings. The author id cycles through five values by
// topic: tid 4901 gives "30001".
Json ownTopic(long tid, const std::string& subject, const std::string& author, std::time_t dateline, int replies) {
    return {{"tid", tid},           {"fid", 12},
            {"author", author},     {"authorid", std::to_string(30000 + tid % 5)},
            {"subject", subject},   {"dateline", std::to_string(dateline)},
            {"lastpost", std::to_string(dateline)},
            {"replies", std::to_string(replies)},
            {"support", 0},         {"img_list", Json::array()},
            {"forum_name", "篮球讨论区"}, {"avatar_small", kUserForumAvatar}};
}

void answerPost(const httplib::Request& request, httplib::Response& response, ForumPostings& postings,
                std::time_t now) {
    const std::string user = signedInUser(request);
    if (user.empty()) return forumAnswer(response, -1, "请先登录");
    const std::string content = fieldOf(request, "content");
    const long fid = userNumberOf(fieldOf(request, "fid"));
    // A missing or non-numeric board id reads as 0 and gets the same refusal as empty content.
    // Both checks come before the store is touched, so a refused post leaves nothing behind.
    if (content.empty() || fid <= 0) return forumAnswer(response, 0, "发帖失败，内容不能为空");
    const std::string title = fieldOf(request, "title");
    // The topic is built with tid 0 because no id is known here; the board id goes to addTopic as
    // a separate argument.
    Json topic = ownTopic(0, title.empty() ? leadingCharacters(content, 20) : title, user, now, 0);
    topic["message"] = content;
    const long special = userNumberOf(fieldOf(request, "special"));
    topic["special"] = special;
    if (special == 1) {
        Json options = Json::array();
        // Options are read from index 0 up to the first gap, so indexes 0, 1 and 3 yield two
        // options. The test is for presence, not text, so an option sent empty is kept and doesn't
        // end the list.
        for (long index = 0;; ++index) {
            const std::string key = "polloption[" + std::to_string(index) + "]";
            if (request.files.find(key) == request.files.end() && !request.has_param(key.c_str())) break;
            options.push_back(fieldOf(request, key));
        }
        topic["poll"] = {{"options", options},
                         {"maxchoice", userNumberOf(fieldOf(request, "maxchoice"))},
                         {"expiration", fieldOf(request, "expiration")}};
    }
    // Several parts may share the name "post_pic[]", hence equal_range instead of find. Only their
    // bytes are kept, in the order the map holds them.
    std::vector<std::string> pictures;
    const auto range = request.files.equal_range("post_pic[]");
    for (auto part = range.first; part != range.second; ++part) pictures.push_back(part->second.content);
    postings.addTopic(user, fid, topic, std::move(pictures), std::string("http://") + kUserForumHost + "/upload/");
    forumAnswer(response, 1, "发帖成功");
}

void answerPicture(httplib::Response& response, const ForumPostings& postings, const std::string& name) {
    // The name is split at its first dash: "5003-1" asks the store for picture 1 of topic 5003.
    // Without a dash the store isn't asked and the answer is 404, as for a picture the store
    // doesn't have.
    const auto dash = name.find('-');
    const auto picture = dash == std::string::npos
                             ? std::nullopt
                             : postings.picture(userNumberOf(name.substr(0, dash)),
                                                static_cast<std::size_t>(userNumberOf(name.substr(dash + 1))));
    if (!picture) {
        response.status = 404;
        return;
    }
    response.set_content(picture->bytes, picture->mimeType.c_str());
}

// Twelve topics, newest first, enough for a second page: the first has tid 4800, number 12 and an
// age of one hour, the last tid 4789, number 1 and twelve hours.
std::vector<Json> memberTopics(const std::string& uid, std::time_t now) {
    std::vector<Json> rows;
    for (long index = 0; index < 12; ++index)
        rows.push_back(ownTopic(4800 - index, "球友" + uid + "的第" + std::to_string(12 - index) + "个主题", "球友" + uid,
                                now - 3600 * (index + 1), static_cast<int>(index)));
    return rows;
}

void answerThreadList(const httplib::Request& request, httplib::Response& response, const ForumPostings& postings,
                      std::time_t now) {
    const std::string user = signedInUser(request);
    const std::string uid = requestParam(request, "uid");
    const long page = userNumberOf(requestParam(request, "page"));
    // This branch comes before the sign-in check, so another member's topics can be read signed
    // out. It needs both a positive `uid` and `platform`; with only one of them the request is for
    // the user's own topics.
    if (userNumberOf(uid) > 0 && request.has_param("platform"))
        return forumAnswer(response, 1, "", pageOf(memberTopics(uid, now), page));
    if (user.empty()) return forumAnswer(response, -1, "请先登录");
    // Stored topics go ahead of the three samples, so a new post shows on page 1. The samples are
    // added to this local list only.
    std::vector<Json> rows = postings.topicsOf(user);
    rows.push_back(ownTopic(4901, "第一次来论坛，大家好", user, now - 86400 * 3, 6));
    rows.push_back(ownTopic(4902, "求推荐一双适合室外场的球鞋", user, now - 86400 * 5, 11));
    rows.push_back(ownTopic(4903, "周末一起去看主场比赛吗", user, now - 86400 * 9, 3));
    forumAnswer(response, 1, "", pageOf(rows, page));
}

void answerFavouriteList(const httplib::Request& request, httplib::Response& response, ForumPostings& postings) {
    const std::string user = signedInUser(request);
    if (user.empty()) return forumAnswer(response, -1, "请先登录");
    forumAnswer(response, 1, "", pageOf(postings.favouritesOf(user), userNumberOf(requestParam(request, "page"))));
}

// Serves both adding and removing, chosen by `add`; the request's `id` is the topic id in either
// case.
void answerFavouriteChange(const httplib::Request& request, httplib::Response& response, ForumPostings& postings,
                           bool add, std::time_t now) {
    const std::string user = signedInUser(request);
    if (user.empty()) return forumAnswer(response, -1, "请先登录");
    const std::string tid = requestParam(request, "id");
    if (!add) {
        // The store's return value decides the answer: a topic that wasn't a favourite gets status
        // 0 rather than a success.
        if (!postings.removeFavourite(user, tid)) return forumAnswer(response, 0, "该主题不在收藏中");
        return forumAnswer(response, 1, "取消收藏成功");
    }
    // "favid" repeats the topic id, the same value that removal looks up. The title is whatever
    // the request sent.
    Json favourite{{"favid", tid},       {"id", tid},
                   {"idtype", "tid"},    {"title", requestParam(request, "title")},
                   {"description", ""},  {"dateline", std::to_string(now)},
                   {"author", user},     {"replies", "0"},
                   {"forum_name", "篮球讨论区"}};
    // A false return means the topic was already a favourite, so adding it twice is answered with
    // status 0.
    if (!postings.addFavourite(user, std::move(favourite))) return forumAnswer(response, 0, "已经收藏过了");
    forumAnswer(response, 1, "收藏成功");
}

// The titles of board 12's newest topics, which the sample replies answer.
std::string repliedSubject(long tid) {
    switch (tid) {
    case 5001: return "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了";
    case 5000: return "今晚这场的裁判尺度大家怎么看？";
    case 4999: return "晒晒我今天在现场拍的照片";
    default: return "新秀赛季能打出这样的数据已经很不错了";
    }
}

// Twelve replies spread over topics 5001 down to 4998 and dated two hours apart, newest first.
// Index 5 gives topic 5000, pid 90005, position "7" and an age of twelve hours. Positions start at
// 2, so none claims the first floor.
std::vector<Json> sampleReplies(std::time_t now) {
    const std::vector<const char*> texts = {
        "这球太关键了", "裁判这次判得没问题", "现场气氛太好了", "同意楼上", "新秀确实不错",
        "球衣真好看", "投张远航一票", "客场也要赢", "替补得加强", "算我一个",
        "三分要多练", "防守反击漂亮"};
    std::vector<Json> rows;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const long tid = 5001 - static_cast<long>(index % 4);
        rows.push_back({{"fid", 12},
                        {"pid", 90000 + static_cast<long>(index)},
                        {"tid", tid},
                        {"subject", repliedSubject(tid)},
                        {"message", texts[index]},
                        {"position", std::to_string(index + 2)},
                        {"dateline", std::to_string(now - 7200 * static_cast<std::time_t>(index + 1))},
                        {"forum_name", "篮球讨论区"}});
    }
    return rows;
}

void answerUserPosts(const httplib::Request& request, httplib::Response& response, const ForumPostings& postings,
                     std::time_t now) {
    const std::string user = signedInUser(request);
    if (user.empty()) return forumAnswer(response, -1, "请先登录");
    // This run's replies come first and the samples follow; `rows` is local, so the store doesn't
    // grow with each request.
    auto rows = postings.repliesOf(user);
    for (auto& reply : sampleReplies(now)) rows.push_back(std::move(reply));
    forumAnswer(response, 1, "", pageOf(rows, userNumberOf(requestParam(request, "page"))));
}

Json messageRow(long id, std::time_t now) {
    // Age 0 is the newest id and becomes the system message, with no topic to open. Other messages
    // derive author, floor and time from the age: id 5119 has age 1, so author number 20001, floor
    // 2 and thirty minutes ago.
    const long age = kNewestMessageId - id;
    if (age == 0)
        return {{"id", id}, {"type", "system"}, {"author", "系统消息"}, {"note", "欢迎来到论坛，发帖前请先阅读版规。"},
                {"dateline", std::to_string(now - 300)}, {"tid", ""}, {"position", ""}};
    return {{"id", id},
            {"type", "post"},
            {"author", "球友" + std::to_string(20000 + age)},
            {"authorid", std::to_string(20000 + age)},
            {"note", "在你的主题里回复了第" + std::to_string(age + 1) + "楼"},
            {"dateline", std::to_string(now - 1800 * age)},
            {"tid", "5001"},
            {"position", std::to_string(age + 1)},
            {"froum_name", "篮球讨论区"},
            {"avatar_small", kUserForumAvatar}};
}

void answerMessages(const httplib::Request& request, httplib::Response& response, std::time_t now) {
    if (signedInUser(request).empty()) return forumAnswer(response, -1, "请先登录");
    const long lastId = userNumberOf(requestParam(request, "last_id"));
    // The oldest id is included: 5120 - 15 + 1 = 5106.
    const long oldest = kNewestMessageId - kMessageCount + 1;
    Json list = Json::array();
    // `last_id` is the last message the client already has, so the page starts just below it.
    // Without it ids 5120 to 5111 are sent; with 5111 the remaining five, 5110 to 5106; with 5106
    // an empty list.
    for (long id = lastId > 0 ? lastId - 1 : kNewestMessageId; id >= oldest && list.size() < kUserPageSize; --id)
        list.push_back(messageRow(id, now));
    // The page count covers the whole feed, (15 + 9) / 10 = 2, wherever `last_id` stands.
    forumAnswer(response, 1, "", {{"max_page", (kMessageCount + kUserPageSize - 1) / kUserPageSize}, {"list", list}});
}

// Attached to both routes that change favourites, since answerFavouriteChange reads `id` as a
// topic id and nothing else.
bool idTypeIsTopic(const httplib::Request& request) { return requestParam(request, "idtype") == "tid"; }

}  // namespace

std::vector<DynamicRoute> forumUserRoutes(const std::shared_ptr<const SiteClock>& clock,
                                          const std::shared_ptr<ForumPostings>& postings) {
    // The handlers hold shared pointers, so store and clock live as long as the routes, and the
    // time is read anew per request. Both upload paths pass their wildcard to answerPicture, so
    // the small picture is the same as the full one.
    return {
        {kUserForumHost, "/forum/post",
         [postings, clock](const auto& request, auto& response, const auto&) {
             answerPost(request, response, *postings, clock->now());
         }},
        {kUserForumHost, "/upload/small/*",
         [postings](const auto&, auto& response, const auto& parts) { answerPicture(response, *postings, parts[0]); }},
        {kUserForumHost, "/upload/*",
         [postings](const auto&, auto& response, const auto& parts) { answerPicture(response, *postings, parts[0]); }},
        {kUserForumHost, "/forum/thread_list",
         [postings, clock](const auto& request, auto& response, const auto&) {
             answerThreadList(request, response, *postings, clock->now());
         }},
        {kUserForumHost, "/favorite/list",
         [postings](const auto& request, auto& response, const auto&) { answerFavouriteList(request, response, *postings); }},
        {kUserForumHost, "/favorite/add",
         [postings, clock](const auto& request, auto& response, const auto&) {
             answerFavouriteChange(request, response, *postings, true, clock->now());
         },
         nullptr, idTypeIsTopic},
        {kUserForumHost, "/favorite/del",
         [postings, clock](const auto& request, auto& response, const auto&) {
             answerFavouriteChange(request, response, *postings, false, clock->now());
         },
         nullptr, idTypeIsTopic},
        {kUserForumHost, "/user/user_post",
         [postings, clock](const auto& request, auto& response, const auto&) {
             answerUserPosts(request, response, *postings, clock->now());
         }},
        {kUserForumHost, "/message/list",
         [clock](const auto& request, auto& response, const auto&) { answerMessages(request, response, clock->now()); }},
    };
}

}  // namespace site
