/*
 * Answers the forum's board list, topic pages, sticky topics and follow requests from fixed tables
 * and the users' posts. The answer functions read the request, build JSON and send it through
 * replyEnvelope. Sample topics get their times from the clock at each request, so their age stays
 * the same throughout a run. The state kept here is one FollowedBoards object, shared by the
 * routes that read or change it; posted topics come from ForumPostings and are only read.
 */
#include "ForumRoutes.h"

#include "ForumPostings.h"
#include "SiteClock.h"
#include "SiteHosts.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr long kBasketballBoard = 12;
constexpr long kFootballBoard = 21;
constexpr std::size_t kPageSize = 10;

struct Board {
    long fid;
    const char* name;
    int threads;
    int posts;
};

struct Group {
    long fid;
    const char* name;
    std::vector<Board> boards;
};

// The thread counts agree with what boardTopics builds, 25 topics for board 12 and 3 for each
// other board, so a change there needs one here.
const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {1, "篮球", {{12, "篮球讨论区", 25, 1864}, {13, "国际篮球", 3, 212}, {14, "篮球装备", 3, 95}}},
        {2, "足球", {{21, "足球讨论区", 3, 1320}, {22, "星河联赛", 3, 430}, {23, "欧洲足球", 3, 388}}},
    };
    return all;
}

// Points into the static table, so the result stays valid for the whole run. It is null for an id
// that is no board, such as the group ids 1 and 2.
const Board* boardOf(long fid) {
    for (const auto& group : groups())
        for (const auto& board : group.boards)
            if (board.fid == fid) return &board;
    return nullptr;
}

Json boardJson(const Board& board) {
    return {{"fid", board.fid},
            {"name", board.name},
            {"icon", std::string(kForumPictures) + "board-" + std::to_string(board.fid) + ".png"},
            {"threads", board.threads},
            {"posts", board.posts}};
}

// Board 12's topics, newest reply first: subject, author, replies, up votes, pictures.
struct SampleTopic {
    const char* subject;
    const char* author;
    int replies;
    int support;
    int pictures;
};

// A row's place decides its tid and time in boardTopics, so inserting a row shifts the tids of
// those after it, including ones that sampleFavourites names. With ten rows to a page, the
// eleventh and twenty-first open pages two and three, as their titles say, as long as nobody has
// posted on the board.
const std::vector<SampleTopic>& basketballTopics() {
    static const std::vector<SampleTopic> topics = {
        {"【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了", "蓝湾老球迷", 3, 12, 0},
        {"今晚这场的裁判尺度大家怎么看？", "熊猫不哭", 18, 6, 1},
        {"晒晒我今天在现场拍的照片", "飞鹰一号", 25, 30, 3},
        {"新秀赛季能打出这样的数据已经很不错了", "夜猫子看球", 9, 4, 0},
        {"主场新球衣实物图来了", "橙子不甜", 41, 52, 4},
        {"这赛季谁能拿常规赛MVP？来投个票", "北看台", 66, 8, 0},
        {"客场之旅的几点观察", "老李说球", 7, 3, 2},
        {"替补席的深度决定了季后赛能走多远", "河畔小陈", 12, 5, 0},
        {"周末约球，城东体育馆还差两个人", "周末踢球的", 4, 1, 0},
        {"三分命中率下滑的原因分析", "江边看球", 15, 9, 1},
        {"第二页第一帖：防守反击打得太漂亮了", "蓝湾老球迷", 5, 2, 0},
        {"有没有一起去看下周主场的？", "飞鹰一号", 11, 0, 0},
        {"老将复出首秀，手感还在", "熊猫不哭", 20, 14, 2},
        {"关于交易截止日的几个猜测", "夜猫子看球", 33, 7, 0},
        {"青训营开放日见闻", "橙子不甜", 6, 3, 1},
        {"这个战术板你们看得懂吗", "北看台", 8, 2, 0},
        {"最后时刻的暂停用得好不好", "老李说球", 17, 4, 0},
        {"球馆美食推荐", "河畔小陈", 22, 19, 3},
        {"全明星投票开始了", "周末踢球的", 9, 1, 0},
        {"伤病名单更新", "江边看球", 3, 0, 0},
        {"第三页第一帖：历史交锋数据整理", "蓝湾老球迷", 2, 1, 0},
        {"新赛季赛程出炉", "飞鹰一号", 14, 5, 0},
        {"教练赛后发布会要点", "熊猫不哭", 7, 2, 0},
        {"我的球鞋收藏", "夜猫子看球", 28, 21, 4},
        {"论坛新人报到", "橙子不甜", 1, 0, 0},
    };
    return topics;
}

// `pictures` is a count: 3 lists small/p1.png to small/p3.png. The author id follows from the tid
// and not from the author (5001 % 7 is 3, giving 20003), and the topic's start is put two hours
// before its last reply.
Json topicJson(long tid, long fid, const std::string& subject, const std::string& author, int replies, int support,
               int pictures, std::time_t lastpost) {
    Json images = Json::array();
    for (int index = 1; index <= pictures; ++index)
        images.push_back(std::string(kForumPictures) + "small/p" + std::to_string(index) + ".png");
    return {{"tid", tid},
            {"fid", fid},
            {"author", author},
            {"authorid", std::to_string(20000 + tid % 7)},
            {"subject", subject},
            {"dateline", std::to_string(lastpost - 7200)},
            {"lastpost", std::to_string(lastpost)},
            {"replies", std::to_string(replies)},
            {"support", support},
            {"img_list", images},
            {"avatar_small", std::string(kAvatars) + "fan-member.png"}};
}

// A board's whole topic list, newest reply first.
Json boardTopics(long fid, std::time_t now) {
    Json topics = Json::array();
    if (fid == kBasketballBoard) {
        const auto& all = basketballTopics();
        for (std::size_t index = 0; index < all.size(); ++index) {
            const auto& topic = all[index];
            // Tids and times fall together, which keeps the list in order: index 0 is topic 5001,
            // replied to 600 seconds ago, and index 24 is topic 4977, 43800 seconds ago.
            topics.push_back(topicJson(5001 - static_cast<long>(index), fid, topic.subject, topic.author, topic.replies,
                                       topic.support, topic.pictures, now - 600 - static_cast<std::time_t>(index) * 1800));
        }
        return topics;
    }
    const Board* board = boardOf(fid);
    // An unknown board gives an empty list, not an error.
    if (!board) return topics;
    const std::string name = board->name;
    const std::vector<std::string> subjects = {"欢迎来到" + name, name + "本周话题汇总", name + "新人报到帖"};
    // Tids are built from the board's id, such as 2100 to 2102 for board 21, so the boards' topics
    // cannot share one.
    for (std::size_t index = 0; index < subjects.size(); ++index)
        topics.push_back(topicJson(fid * 100 + static_cast<long>(index), fid, subjects[index], "北看台", 2, 1, 0,
                                   now - 3600 - static_cast<std::time_t>(index) * 3600));
    return topics;
}

// The followed boards of each user for the site's run.
class FollowedBoards {
public:
    // Returns a copy, so that the caller can loop over it after the lock is released.
    std::set<long> of(const std::string& user) {
        const std::lock_guard lock(mutex_);
        return entry(user);
    }
    void change(const std::string& user, long fid, bool follow) {
        const std::lock_guard lock(mutex_);
        auto& boards = entry(user);
        if (follow) {
            boards.insert(fid);
        } else {
            boards.erase(fid);
        }
    }

private:
    // Call with mutex_ held. The football board is put in only when a user is first seen, so a
    // user who has left it does not get it back on the next call.
    std::set<long>& entry(const std::string& user) {
        return followed_.try_emplace(user, std::set<long>{kFootballBoard}).first->second;
    }
    std::mutex mutex_;
    std::map<std::string, std::set<long>> followed_;
};

// A null `data` leaves the "data" key out altogether, as the refusals do.
void replyEnvelope(httplib::Response& response, int status, const std::string& message, const Json& data = nullptr) {
    Json body{{"status", status}, {"mesg", message}};
    if (!data.is_null()) body["data"] = data;
    replyJson(response, body.dump());
}

// Text that does not begin with a number gives 0, which is no board's id.
long longParam(const httplib::Request& request, const char* name) {
    return std::strtol(requestParam(request, name).c_str(), nullptr, 10);
}

void answerBoards(const httplib::Request& request, httplib::Response& response, FollowedBoards& followed) {
    Json forumlist = Json::array();
    for (const auto& group : groups()) {
        Json boards = Json::array();
        for (const auto& board : group.boards) boards.push_back(boardJson(board));
        forumlist.push_back({{"fid", group.fid}, {"name", group.name}, {"sun_list", boards}});
    }
    Json favList = Json::array();
    const std::string user = signedInUser(request);
    // The check keeps signed-out visitors from getting an entry of their own, under an empty name,
    // with the football board in it.
    if (!user.empty()) {
        for (const long fid : followed.of(user))
            if (const auto* board = boardOf(fid)) favList.push_back(boardJson(*board));
    }
    replyEnvelope(response, 1, "", {{"forumlist", forumlist}, {"favList", favList}});
}

void answerTopicPage(const httplib::Request& request, httplib::Response& response, FollowedBoards& followed,
                     const ForumPostings& postings, std::time_t now) {
    const long fid = longParam(request, "fid");
    const Board* board = boardOf(fid);
    Json all = Json::array();
    // Posted topics are joined in front of the samples before paging, so the cursor and the page
    // count below cover both.
    for (auto& topic : postings.topicsOfBoard(fid)) all.push_back(std::move(topic));
    for (auto& topic : boardTopics(fid, now)) all.push_back(std::move(topic));
    const std::string lastTid = requestParam(request, "last_tid");
    std::size_t start = 0;
    if (!lastTid.empty()) {
        // The page starts after the last topic the client has, not at a page number, so a topic
        // posted meanwhile at the front repeats or skips nothing. With the samples alone, last_tid
        // 4992 is index 9 and the page starts at 10. A tid not in the list puts the start at the
        // end and gives an empty page.
        const long after = std::strtol(lastTid.c_str(), nullptr, 10);
        const auto found = std::find_if(all.begin(), all.end(), [after](const Json& topic) { return topic["tid"] == after; });
        start = found == all.end() ? all.size() : static_cast<std::size_t>(found - all.begin()) + 1;
    }
    Json page = Json::array();
    for (std::size_t index = start; index < all.size() && index < start + kPageSize; ++index) page.push_back(all[index]);
    const std::string user = signedInUser(request);
    const bool follows = !user.empty() && followed.of(user).count(fid) > 0;
    // Rounds up, so 25 topics make (25 + 9) / 10 = 3 pages; an empty board still counts as one
    // page.
    const long maxPage = std::max<long>(1, static_cast<long>((all.size() + kPageSize - 1) / kPageSize));
    // Two banners are used: the football board has its own, and the other boards take that of
    // board 12.
    const std::string banner = std::string(kForumPictures) + "banner-" + std::to_string(fid == kFootballBoard ? 21 : 12) + ".png";
    replyEnvelope(response, 1, "",
                  {{"cur_page", static_cast<long>(start / kPageSize) + 1},
                   {"max_page", maxPage},
                   {"name", board ? board->name : ""},
                   {"fav", follows ? 1 : 0},
                   {"ban_icon", banner},
                   {"icon", std::string(kForumPictures) + "board-" + std::to_string(fid) + ".png"},
                   {"list", page}});
}

void answerStickyTopics(const httplib::Request& request, httplib::Response& response, std::time_t now) {
    Json list = Json::array();
    if (longParam(request, "fid") == kBasketballBoard) {
        list.push_back(topicJson(4001, kBasketballBoard, "【版规】篮球讨论区发帖须知", "版主小蓝", 2, 10, 0, now - 86400 * 3));
        list.push_back(topicJson(4002, kBasketballBoard, "【公告】周末线下观赛活动报名", "版主小蓝", 36, 25, 0, now - 86400));
    }
    replyEnvelope(response, 1, "", {{"list", list}});
}

void answerFollow(const httplib::Request& request, httplib::Response& response, FollowedBoards& followed, bool follow) {
    const std::string user = signedInUser(request);
    // Status -1 marks a missing sign-in, 0 a refused request and 1 success; the sign-in is checked
    // first.
    if (user.empty()) return replyEnvelope(response, -1, "请先登录");
    const long fid = longParam(request, "id");
    // Checking the board here keeps ids without a board out of the user's set. Following a board
    // twice, or leaving one not followed, still answers success, as the set simply stays the same.
    if (requestParam(request, "idtype") != "fid" || !boardOf(fid)) return replyEnvelope(response, 0, "操作失败");
    followed.change(user, fid, follow);
    replyEnvelope(response, 1, follow ? "关注成功" : "取消关注成功");
}

}  // namespace

std::vector<DynamicRoute> forumRoutes(const std::shared_ptr<const SiteClock>& clock,
                                      const std::shared_ptr<const ForumPostings>& postings) {
    // The handlers hold this by shared_ptr copies, so it lives as long as the routes do, and a
    // follow shows up in the next board list and topic page.
    const auto followed = std::make_shared<FollowedBoards>();
    return {
        {kForumHost, "/forum/forum",
         [followed](const auto& request, auto& response, const auto&) { answerBoards(request, response, *followed); }},
        {kForumHost, "/forum/forum_thread_list",
         [followed, postings, clock](const auto& request, auto& response, const auto&) {
             answerTopicPage(request, response, *followed, *postings, clock->now());
         }},
        {kForumHost, "/forum/top_thread",
         [clock](const auto& request, auto& response, const auto&) { answerStickyTopics(request, response, clock->now()); }},
        {kForumHost, "/favorite/add",
         [followed](const auto& request, auto& response, const auto&) { answerFollow(request, response, *followed, true); }},
        {kForumHost, "/favorite/del",
         [followed](const auto& request, auto& response, const auto&) { answerFollow(request, response, *followed, false); }},
        {kForumHost, "/forum/post_up_down",
         [](const auto& request, auto& response, const auto&) {
             if (signedInUser(request).empty()) return replyEnvelope(response, -1, "请先登录");
             replyEnvelope(response, 1, "顶成功");
         }},
    };
}

}  // namespace site
