/*
 * Answers a topic's posts, its hot replies, new replies with pictures and the poll. Sample posts
 * are computed anew for each request from the topic id, the floor number and the clock, while
 * replies, uploads and votes sent by users are kept in one TopicState shared by the handlers. A
 * sent reply is stored there for the topic's own pages and also handed to ForumPostings for the
 * user's list. TopicState's mutex may be held while ForumPostings takes its own, so the two must
 * not be locked in the opposite order.
 */
#include "ForumTopicRoutes.h"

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

constexpr const char* kPictureHost = "img.qvcdn.quorvex.test";
constexpr long kMainTopic = 5001;
constexpr long kPollTopic = 5002;
constexpr int kReplyCount = 34;

// The index arithmetic below uses the lengths of these arrays as plain numbers (6 authors, 3
// avatars, 7 sayings), so adding or removing an entry means changing the matching modulus too.
const char* const kTopicAuthors[] = {"熊猫不哭", "飞鹰一号", "夜猫子看球", "橙子不甜", "北看台", "老李说球"};
const char* const kAvatarFiles[] = {"fan-member.png", "qiuyou-ajie.png", "kantai-laozhang.png"};
const char* const kTopicSayings[] = {
    "加时赛最后两分钟的防守太关键了，这一场看得心脏都要跳出来。",
    "张远航那记三分出手果断，稳得不像话。",
    "熊猫队的替补今天表现不错，可惜最后体能跟不上。",
    "裁判尺度前后有点不统一，不过不影响结果。",
    "现场气氛太好了，下个主场我还来！",
    "这场的篮板球差距是胜负手。",
    "终于赢下一场硬仗，希望保持住状态。",
};

std::string picture(int index) { return std::string(kForumPictures) + "p" + std::to_string(index) + ".png"; }

// The posts people sent during the run and poll votes.
class TopicState {
public:
    // Guards the members below. They are public, so a function using them either locks this itself
    // or, like pollJson, is called with it held.
    std::mutex mutex;
    std::map<long, std::vector<Json>> sentReplies;  // by topic
    std::map<std::string, std::string> uploads;  // picture name -> PNG bytes
    // Keys 1 and 2 must stay present, as pollJson reads both with at(), which throws on a missing
    // key.
    std::map<long, int> pollCounts{{1, 12}, {2, 7}};
    std::set<std::string> pollVoters;
    // Starts well above the main topic's sample pids, 500101 to 500135.
    long nextPid = 900001;
};

Json postJson(long tid, long pid, int floor, const std::string& author, const std::string& message, std::time_t when,
              Json images = Json::array()) {
    // Avatar, author id and votes all follow from the floor, so a sample post looks the same in
    // each answer. Floor 3 gets the first avatar, author id 20003, 21 up votes and 3 down votes.
    const auto avatarIndex = static_cast<std::size_t>(floor) % 3;
    return {{"pid", pid},
            {"fid", 12},
            {"tid", tid},
            {"author", author},
            {"authorid", std::to_string(20000 + floor % 7)},
            {"dateline", std::to_string(when)},
            {"subject", ""},
            {"message", message},
            {"position", std::to_string(floor)},
            {"avatar_middle", std::string(kAvatars) + kAvatarFiles[avatarIndex]},
            {"support", (floor * 7) % 23},
            {"against", floor % 4},
            {"img_list", std::move(images)}};
}

// Reply `number` (1-based) of the main topic: floor number + 1.
Json mainReply(int number, std::time_t now) {
    // Floor 1 is the head post, so the replies take floors 2 to 35.
    const int floor = number + 1;
    std::string message = kTopicSayings[static_cast<std::size_t>(number) % 7];
    // Replies 3, 10, 17, 24 and 31 carry a picture inside the message text, apart from those in
    // "img_list".
    if (number % 7 == 3) message += " 看这张： <img src=\"" + picture(2) + "\" /> 角度不错吧";
    Json images = Json::array();
    // Every fifth reply from the first has attached pictures, one to four of them: reply 1 has 1 %
    // 4 + 1 = 2, reply 11 has 4.
    if (number % 5 == 1)
        for (int index = 1; index <= number % 4 + 1; ++index) images.push_back(picture(index));
    Json post = postJson(kMainTopic, 500100 + floor, floor, kTopicAuthors[static_cast<std::size_t>(number) % 6], message,
                         now - 3600 + number * 60, images);
    // Replies 4, 10, 16 and so on quote the one two before. The quote is rebuilt with the formulas
    // used above, so its pid, floor, author and time match the quoted reply: reply 4 quotes reply
    // 2, pid 500103 on floor 3. Changing a formula above means changing it here as well.
    if (number % 6 == 4) {
        const int quoted = number - 2;
        Json quote = postJson(kMainTopic, 500100 + quoted + 1, quoted + 1, kTopicAuthors[static_cast<std::size_t>(quoted) % 6],
                              kTopicSayings[static_cast<std::size_t>(quoted) % 7], now - 3600 + quoted * 60);
        post["upost"] = quote;
    }
    return post;
}

// The first post, on floor 1. Other topics than the main one get a generic text for whatever tid
// is asked, and only the poll topic has its own subject and question.
Json headPost(long tid, std::time_t now) {
    if (tid == kMainTopic) {
        Json head = postJson(tid, 500101, 1, "蓝湾老球迷",
                             "<p>飞鹰加时险胜熊猫！</p><p>张远航最后时刻连得5分，太稳了。</p>"
                             "<p><img src=\"" + picture(1) + "\" /></p><p>第四节的追分：</p><p><img src=\"" + picture(3) +
                                 "\" /></p><p>更多讨论去 <a href=\"http://bbs.qv.quorvex.test/list.html?fid=12\">篮球讨论区</a>，"
                                 "赛后报道见 <a href=\"http://www.qv.quorvex.test/news/ios/json/news/2026/1215/1001.htm\">新闻</a>。</p>",
                             now - 7200);
        head["subject"] = "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了";
        head["support"] = 12;
        return head;
    }
    Json head = postJson(tid, tid * 100 + 1, 1, "北看台",
                         tid == kPollTopic ? "<p>常规赛MVP你投谁？</p>" : "<p>欢迎大家来讨论。</p>", now - 7200);
    head["subject"] = tid == kPollTopic ? "这赛季谁能拿常规赛MVP？来投个票" : "主题 " + std::to_string(tid);
    return head;
}

// Locks state.mutex itself, so it must not be called with that lock held. The head post is not
// among the results.
std::vector<Json> topicReplies(long tid, std::time_t now, TopicState& state) {
    std::vector<Json> replies;
    if (tid == kMainTopic) {
        for (int number = 1; number <= kReplyCount; ++number) replies.push_back(mainReply(number, now));
    } else {
        // Pids go on from the head post's tid * 100 + 1: topic 5002 has its head at 500201 and
        // these replies at 500202 to 500204, on floors 2 to 4.
        for (int number = 1; number <= 3; ++number)
            replies.push_back(postJson(tid, tid * 100 + number + 1, number + 1, kTopicAuthors[static_cast<std::size_t>(number)],
                                       kTopicSayings[static_cast<std::size_t>(number)], now - 3600 + number * 60));
    }
    // The sent replies go last, as their floors continue after the samples'.
    const std::lock_guard lock(state.mutex);
    for (const auto& sent : state.sentReplies[tid]) replies.push_back(sent);
    return replies;
}

// Call with state.mutex held. "is_poll" tells whether this user has voted, and the poll's own
// "num" is the sum of both options.
Json pollJson(const TopicState& state, bool voted) {
    Json options = Json::array();
    const char* const titles[] = {"张远航", "李海川"};
    for (long id = 1; id <= 2; ++id)
        options.push_back({{"id", std::to_string(id)}, {"title", titles[id - 1]}, {"num", std::to_string(state.pollCounts.at(id))}});
    return {{"id", "9001"},        {"title", "常规赛MVP"}, {"num", std::to_string(state.pollCounts.at(1) + state.pollCounts.at(2))},
            {"multiple", 0},       {"maxchoices", 1},    {"is_poll", voted ? 1 : 0},
            {"list", options}};
}

void envelope(httplib::Response& response, int status, const std::string& message, const Json& data = nullptr) {
    Json body{{"status", status}, {"mesg", message}};
    if (!data.is_null()) body["data"] = data;
    replyJson(response, body.dump());
}

long number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// A field of a form, a multipart body or the query.
std::string field(const httplib::Request& request, const char* name) {
    // A multipart part wins over a form or query value of the same name.
    if (request.has_file(name)) return request.get_file_value(name).content;
    return requestParam(request, name);
}

void answerPostList(const httplib::Request& request, httplib::Response& response, TopicState& state,
                    ForumPostings& postings, std::time_t now) {
    const long tid = number(requestParam(request, "tid"));
    auto replies = topicReplies(tid, now, state);
    const std::string order = requestParam(request, "order_type") == "desc" ? "desc" : "asc";
    // Turned round before paging, so that page 1 holds the newest replies; the head post is added
    // separately and stays in front in either order.
    if (order == "desc") std::reverse(replies.begin(), replies.end());
    // At least 1, since it is a divisor below and text without a number parses to 0.
    const long perPage = std::max(1L, number(requestParam(request, "per_page_num")));
    long page = std::max(1L, number(requestParam(request, "page")));
    const long floor = number(requestParam(request, "post_position"));
    // A floor asked for overrides the page. In ascending order with 10 to a page, floor 20 of the
    // main topic is index 18, so page 18 / 10 + 1 = 2. A floor that is not found, floor 1 among
    // them, leads to page 1.
    if (floor >= 1) {
        const auto found = std::find_if(replies.begin(), replies.end(),
                                        [floor](const Json& post) { return number(post["position"].get<std::string>()) == floor; });
        page = found == replies.end() ? 1 : static_cast<long>(found - replies.begin()) / perPage + 1;
    }
    const long maxPage = std::max(1L, (static_cast<long>(replies.size()) + perPage - 1) / perPage);
    Json list = Json::array();
    // The head post comes on top of the page's replies and is not counted in perPage; a jump to a
    // floor gets it on later pages too.
    if (page == 1 || floor >= 1) list.push_back(headPost(tid, now));
    for (long index = (page - 1) * perPage; index < page * perPage && index < static_cast<long>(replies.size()); ++index)
        list.push_back(replies[static_cast<std::size_t>(index)]);
    const std::string user = signedInUser(request);
    // Asked only for a signed-in user, because isFavourite creates a favourites entry for the name
    // it is given.
    const bool favourite = !user.empty() && postings.isFavourite(user, std::to_string(tid));
    bool voted = false;
    Json poll;
    {
        // The vote flag and the counts are read under one lock, so they fit together. The empty
        // name of a signed-out visitor is never among the voters, as answerPoll turns it away.
        const std::lock_guard lock(state.mutex);
        voted = state.pollVoters.count(user) > 0;
        poll = pollJson(state, voted);
    }
    Json data{{"cur_page", page},  {"max_page", maxPage},
              {"nav_title", tid == kMainTopic ? "篮球讨论区 · 主题帖" : "主题帖"},
              {"name", "篮球讨论区"}, {"icon", std::string(kForumPictures) + "board-12.png"},
              {"fav", favourite ? 1 : 0}, {"order", order},
              {"special", tid == kPollTopic ? 1 : 0}, {"list", list}};
    if (tid == kPollTopic) data["poll_data"] = poll;
    envelope(response, 1, "", data);
}

void answerHotPosts(const httplib::Request& request, httplib::Response& response, std::time_t now) {
    Json list = Json::array();
    if (number(requestParam(request, "tid")) == kMainTopic) {
        // The new vote figures, 38, 33 and 29, replace those from postJson and fall in list order.
        for (const int reply : {2, 7, 11}) {
            Json post = mainReply(reply, now);
            post["support"] = 40 - reply;
            list.push_back(post);
        }
    }
    envelope(response, 1, "", {{"list", list}});
}

// The reply as the user's own replies list it.
Json ownReplyRow(const Json& post, long tid, std::time_t now) {
    // The subject comes from the topic's head post, because a reply's own subject is empty.
    return {{"fid", 12},
            {"pid", post["pid"]},
            {"tid", tid},
            {"subject", headPost(tid, now)["subject"]},
            {"message", post["message"]},
            {"position", post["position"]},
            {"dateline", post["dateline"]},
            {"forum_name", "篮球讨论区"}};
}

void answerComment(const httplib::Request& request, httplib::Response& response, TopicState& state,
                   ForumPostings& postings, std::time_t now) {
    const std::string user = signedInUser(request);
    if (user.empty()) return envelope(response, -1, "请先登录");
    const std::string content = field(request, "content");
    const long tid = number(field(request, "tid"));
    if (content.empty()) return envelope(response, 0, "回复内容不能为空");
    if (tid <= 0) return envelope(response, 0, "主题不存在");
    // Held to the end, so that pid, floor and place in the list are given out together and two
    // replies sent at once cannot get the same floor.
    const std::lock_guard lock(state.mutex);
    const long pid = state.nextPid++;
    Json images = Json::array();
    int index = 0;
    for (const auto& [name, part] : request.files) {
        // Only file parts named post_pic[] count. The name is built from the pid and a running
        // number, such as 900001-0, and is the key without ".png" under which the picture route
        // looks it up.
        if (name != "post_pic[]" || part.filename.empty()) continue;
        const std::string file = std::to_string(pid) + "-" + std::to_string(index++);
        state.uploads[file] = part.content;
        images.push_back(std::string("http://") + kPictureHost + "/forum/reply/" + file + ".png");
    }
    auto& sent = state.sentReplies[tid];
    // Counts the head post, the sample replies and those already sent, then adds one, so it must
    // come before the push_back. The first sent reply gets 34 + 1 + 0 + 1 = 36 in the main topic
    // and 4 + 0 + 1 = 5 elsewhere.
    const int floor = (tid == kMainTopic ? kReplyCount + 1 : 4) + static_cast<int>(sent.size()) + 1;
    // Messages carry markup, as the samples show, so the user's plain text goes through escapeHtml
    // first.
    Json post = postJson(tid, pid, floor, user, escapeHtml(content), now, images);
    // A new reply starts without votes, in place of the figures postJson derives from the floor.
    post["support"] = 0;
    post["against"] = 0;
    sent.push_back(post);
    postings.addReply(user, ownReplyRow(post, tid, now));
    envelope(response, 1, "回复成功", {{"list", post}});
}

void answerPoll(const httplib::Request& request, httplib::Response& response, TopicState& state) {
    const std::string user = signedInUser(request);
    if (user.empty()) return envelope(response, -1, "请先登录");
    if (number(field(request, "tid")) != kPollTopic) return envelope(response, 0, "投票不存在");
    const std::lock_guard lock(state.mutex);
    // Checked and recorded under the same lock, so two requests at once cannot both count for one
    // user.
    if (state.pollVoters.count(user)) return envelope(response, 0, "您已经投过票了");
    bool counted = false;
    for (int index = 0; index < 2; ++index) {
        const long option = number(field(request, ("options[" + std::to_string(index) + "]").c_str()));
        // The lookup comes before the increment because operator[] would add an unknown id as a
        // new option; a field without a number parses to 0, which is no option.
        if (state.pollCounts.count(option)) {
            ++state.pollCounts[option];
            counted = true;
        }
    }
    // Returns before the user is recorded, so a request without a valid option does not use up the
    // vote.
    if (!counted) return envelope(response, 0, "请选择选项");
    state.pollVoters.insert(user);
    envelope(response, 1, "投票成功", pollJson(state, true));
}

}  // namespace

std::vector<DynamicRoute> forumTopicRoutes(const std::shared_ptr<const SiteClock>& clock,
                                           const std::shared_ptr<ForumPostings>& postings) {
    // One state for the routes that need it, kept alive by the handlers' shared_ptr copies; this
    // is how a picture stored by the comment route is found by the picture route.
    const auto state = std::make_shared<TopicState>();
    return {
        {kForumHost, "/forum/post_list",
         [state, postings, clock](const auto& request, auto& response, const auto&) {
             answerPostList(request, response, *state, *postings, clock->now());
         }},
        {kForumHost, "/forum/hot_post",
         [clock](const auto& request, auto& response, const auto&) { answerHotPosts(request, response, clock->now()); }},
        {kForumHost, "/forum/comment",
         [state, postings, clock](const auto& request, auto& response, const auto&) {
             answerComment(request, response, *state, *postings, clock->now());
         }},
        {kForumHost, "/forum/poll",
         [state](const auto& request, auto& response, const auto&) { answerPoll(request, response, *state); }},
        {kPictureHost, "/forum/reply/*.png",
         [state](const auto&, auto& response, const DynamicRoute::Parts& parts) {
             // Stays locked until the bytes are in the response, since `found` points into the
             // shared map. parts.front() is the text matched by the star, without ".png".
             const std::lock_guard lock(state->mutex);
             const auto found = state->uploads.find(parts.front());
             if (found == state->uploads.end()) {
                 response.status = 404;
                 return;
             }
             response.set_content(found->second, "image/png");
         }},
    };
}

}  // namespace site
