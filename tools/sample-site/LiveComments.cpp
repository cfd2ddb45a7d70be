/*
 * Makes up a comment room for each live-day match and answers the comment server's requests from
 * it. A comment is computed from its match and its number alone, so lists, counts and hot comments
 * are rebuilt for each request and still agree with each other. The routes take the match from the
 * request's file name and the moment from the clock plus the room's offset. Those offsets are kept
 * in one RoomSteps shared by both routes, so serving newest pages also moves the hot comments on.
 */
#include "LiveComments.h"

#include "LiveText.h"
#include "SiteClock.h"
#include "SiteHosts.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::time_t kCommentEverySeconds = 120;
constexpr std::time_t kRoomOpensBeforeKickoff = 30 * 60;
constexpr std::time_t kRoomOpenAfterFinish = 30 * 60;
// The sample user the site's sign-in answers for.
constexpr const char* kSampleUserName = "Quorvex示例用户";
constexpr const char* kSampleUserMobileId = "90001";

struct Fan {
    const char* name;
    const char* userid;
};

constexpr std::array<Fan, 8> kFans = {{{"蓝色海风", "5000"},
                                       {"老球迷阿杰", "5001"},
                                       {"猎鹰之翼", "5002"},
                                       {"城南看球人", "5003"},
                                       {"流星十号", "5012"},
                                       {"周末踢球的", "5005"},
                                       {"橙子不甜", "5006"},
                                       {"夜猫子看球", "5007"}}};

// "%H" stands for the home side, "%V" for the visitors, "%L" for the league.
constexpr std::array<const char*, 12> kLiveSayings = {
    "%H今天的压迫太猛了，中场完全被压制", "%V的防守有点松，再这样要丢球", "这场%L的比赛节奏真快",
    "%H加油！主场不能输",                 "%V的反击很有威胁",             "裁判今天尺度有点松",
    "%H的边路突破太犀利了",               "%V的门将状态爆棚",             "换人之后节奏明显快了",
    "期待%H再进一个",                     "%V稳住，还有机会",             "今晚%L最好看的一场",
};

// The search goes on behind the inserted value, so a name that itself holds the mark is not filled
// again and the loop ends.
std::string filled(std::string text, const PlannedMatch& match) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%H", match.home},
                                      {"%V", match.visit},
                                      {"%L", match.league}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

std::time_t roomOpens(const PlannedMatch& match) { return match.kickoff() - kRoomOpensBeforeKickoff; }

// A football room is open for 30 + 105 + 30 = 165 minutes and so gets 83 comments; a basketball
// room is open for 127 minutes and gets 64.
std::time_t roomCloses(const PlannedMatch& match) {
    return match.kickoff() + static_cast<std::time_t>(finishMinute(match.sport)) * 60 + kRoomOpenAfterFinish;
}

// Depends on nothing but the match and the number, which lets threadJson rebuild an answered
// comment without searching a list. Numbers start at 1, the comment written at the moment the room
// opens.
LiveComment commentNumber(const PlannedMatch& match, int number) {
    const std::uint32_t mix = match.seed * 2654435761u + static_cast<std::uint32_t>(number) * 40503u;
    LiveComment comment;
    comment.number = number;
    comment.time = roomOpens(match) + static_cast<std::time_t>(number - 1) * kCommentEverySeconds;
    // Comments 3, 10, 17 and so on are the sample user's, who has a mobile id and the userid "0";
    // fans have it the other way round.
    if (number % 7 == 3) {
        comment.username = kSampleUserName;
        comment.userid = "0";
        comment.mobileUserId = kSampleUserMobileId;
    } else {
        const Fan& fan = kFans[mix % kFans.size()];
        comment.username = fan.name;
        comment.userid = fan.userid;
        comment.mobileUserId = "0";
    }
    // The floor number makes every text of a room its own, so that a newer comment can be told
    // from an older one saying the same.
    comment.content = filled(kLiveSayings[(mix >> 3) % kLiveSayings.size()], match) + "（" + std::to_string(number) + "楼）";
    comment.room = number % 3;
    comment.up = static_cast<int>((mix >> 7) % 40);
    comment.down = static_cast<int>((mix >> 13) % 6);
    // Comment 8 answers 7 or 6. The answered number is never a multiple of 4, so it is no answer
    // itself and a thread is one level deep.
    if (number > 2 && number % 4 == 0) comment.repliesTo = number - 1 - static_cast<int>((mix >> 17) % 2);
    return comment;
}

Json commentJson(const PlannedMatch& match, const LiveComment& comment) {
    // A room holds fewer than 1000 comments, so the ids of two matches do not meet: comment 5 of
    // match 2080001 is 2080001005.
    return {{"id", std::to_string(match.id * 1000 + comment.number)},
            {"parentid", "0"},
            {"content", comment.content},
            {"createtime", timeText(comment.time)},
            {"updatetime", timeText(comment.time)},
            {"username", comment.username},
            {"userid", comment.userid},
            {"m_uid", comment.mobileUserId},
            {"userinfo", ""},
            {"figureurl", ""},
            {"device", "iPhone"},
            {"sysver", "9.3"},
            {"appver", "4.2.0"},
            {"ip", "127.0.0.*"},
            {"status", "1"},
            {"report", "0"},
            {"filename", match.commentKey()},
            {"up", std::to_string(comment.up)},
            {"down", std::to_string(comment.down)},
            {"order_id", comment.number},
            {"room", comment.room}};
}

// The comment with the one it answers under "children".
Json threadJson(const PlannedMatch& match, const LiveComment& comment) {
    Json entry = commentJson(match, comment);
    // The answered comment goes in through commentJson and gets no children of its own;
    // Json::array keeps the single child in a list.
    if (comment.repliesTo > 0) entry["children"] = Json::array({commentJson(match, commentNumber(match, comment.repliesTo))});
    return entry;
}

int replyCount(const std::vector<LiveComment>& comments) {
    return static_cast<int>(std::count_if(comments.begin(), comments.end(), [](const auto& c) { return c.repliesTo > 0; }));
}

// How far each room's time has been moved on by the newest pages it served.
class RoomSteps {
public:
    explicit RoomSteps(double step) : step_(step) {}
    std::time_t offset(const std::string& file) const {
        const std::lock_guard lock(mutex_);
        return offsetLocked(file);
    }
    // The offset for this newest page; the next one's is a step further.
    std::time_t offsetForNewestPage(const std::string& file) {
        // Reading the offset and counting the page happen under one lock, so that two requests at
        // once get successive steps.
        const std::lock_guard lock(mutex_);
        const std::time_t now = offsetLocked(file);
        if (step_ > 0) ++served_[file];
        return now;
    }

private:
    // The caller must hold mutex_; std::mutex is not recursive, so this must not lock it again.
    std::time_t offsetLocked(const std::string& file) const {
        const auto found = served_.find(file);
        // The whole product is rounded down, so that fractional steps add up: a step of 0.5 gives
        // the newest pages the offsets 0, 0, 1, 1, 2.
        return found == served_.end() ? 0 : static_cast<std::time_t>(std::floor(found->second * step_));
    }

    mutable std::mutex mutex_;
    std::map<std::string, int> served_;
    double step_ = 0;
};

// The handlers below dereference the match without a check of their own and rely on this test
// having passed.
bool namesLiveDayFile(const httplib::Request& request) {
    return liveDayMatchOfCommentFile(request.get_param_value("file")).has_value();
}

}  // namespace

std::vector<LiveComment> liveCommentsUntil(const PlannedMatch& match, std::time_t now) {
    std::vector<LiveComment> comments;
    const std::time_t last = std::min(now, roomCloses(match));
    // Before the room opens even comment 1 lies ahead, and the list stays empty.
    for (int number = 1; roomOpens(match) + static_cast<std::time_t>(number - 1) * kCommentEverySeconds <= last; ++number) {
        comments.push_back(commentNumber(match, number));
    }
    return comments;
}

std::optional<PlannedMatch> liveDayMatchOfCommentFile(const std::string& file) {
    const auto dash = file.rfind('-');
    // Between 1 and 18 digits may follow the last dash; that many fit the long long of std::stoll.
    if (dash == std::string::npos || file.size() - dash - 1 == 0 || file.size() - dash - 1 > 18) return std::nullopt;
    const std::string id = file.substr(dash + 1);
    if (id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const auto match = liveDayMatchOfId(std::stoll(id));
    // The key is built again and compared whole, so a real id behind a wrong day, the other
    // sport's prefix or with leading zeros finds nothing.
    if (!match || match->commentKey() != file) return std::nullopt;
    return match;
}

Json newestCommentPage(const PlannedMatch& match, std::time_t now) {
    const auto comments = liveCommentsUntil(match, now);
    Json list = Json::array();
    for (auto comment = comments.rbegin(); comment != comments.rend(); ++comment) list.push_back(threadJson(match, *comment));
    Json page = {{"list", std::move(list)}, {"info", commentCounts(match, now)}};
    page["info"]["pageno"] = 0;
    return page;
}

Json hotComments(const PlannedMatch& match, std::time_t now) {
    auto comments = liveCommentsUntil(match, now);
    // The stable sort leaves comments with equal votes in time order, the older one first.
    std::stable_sort(comments.begin(), comments.end(), [](const auto& a, const auto& b) { return a.up > b.up; });
    if (comments.size() > 5) comments.resize(5);
    Json list = Json::array();
    for (const auto& comment : comments) list.push_back(threadJson(match, comment));
    return list;
}

Json commentCounts(const PlannedMatch& match, std::time_t now) {
    const auto comments = liveCommentsUntil(match, now);
    const int roots = static_cast<int>(comments.size());
    // An answered comment counts once more for each answer that shows it as a child: 83 comments,
    // of which 20 are answers (4, 8 and so on to 80), give an all_num of 103.
    return {{"all_num", std::to_string(roots + replyCount(comments))}, {"root_num", std::to_string(roots)}};
}

std::vector<DynamicRoute> liveCommentRoutes(const std::shared_ptr<const SiteClock>& clock, double commentStep) {
    std::vector<DynamicRoute> routes;
    const auto steps = std::make_shared<RoomSteps>(commentStep);
    DynamicRoute newest{kCommentHost, "/json_cache.php",
                        [clock, steps](const httplib::Request& request, httplib::Response& response, const auto&) {
                            const std::string file = request.get_param_value("file");
                            const auto match = liveDayMatchOfCommentFile(file);
                            const bool countOnly = request.get_param_value("count_only") == "YES";
                            // A count reads the room's offset without moving it; only a newest
                            // page does that. With a step of 120 the first page is served at
                            // offset 0 and a count after it is taken at 120, so in an open room it
                            // already includes the comment that the next page will bring.
                            const auto now = clock->now() + (countOnly ? steps->offset(file) : steps->offsetForNewestPage(file));
                            replyJson(response, (countOnly ? commentCounts(*match, now) : newestCommentPage(*match, now)).dump(1));
                        },
                        {}};
    newest.acceptsRequest = namesLiveDayFile;
    routes.push_back(std::move(newest));
    DynamicRoute hot{kCommentHost, "/mobile/hot.php",
                     [clock, steps](const httplib::Request& request, httplib::Response& response, const auto&) {
                         const std::string file = request.get_param_value("file");
                         const auto match = liveDayMatchOfCommentFile(file);
                         replyJson(response, hotComments(*match, clock->now() + steps->offset(file)).dump(1));
                     },
                     {}};
    hot.acceptsRequest = namesLiveDayFile;
    routes.push_back(std::move(hot));
    return routes;
}

}  // namespace site
