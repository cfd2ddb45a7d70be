/*
 * Builds a user's comments, notices, fans and follows from fixed tables and the index of each
 * entry, and acknowledges two kinds of report without keeping them. A list request first settles
 * whose list it is and refuses when there is no such user; the page then fixes the range of
 * entries. An entry's index decides its text, item key, counters and client, so the same request
 * gives the same page as long as the day's keys stay the same. The clock matters only for those
 * keys and is read on each list request.
 */
#include "UserTalkRoutes.h"

#include "LiveDay.h"
#include "ProfileRoutes.h"
#include "SiteClock.h"
#include "SiteHosts.h"
#include "SiteSigning.h"
#include "UserCentreRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTalkAvatarBase = "http://img.qvcdn.quorvex.test/avatar/";
// Page 1 holds indexes 0 to 4 and page 2 holds 5 to 7, eight entries in all. The first size is
// also the point where answerFriends splits its pages.
constexpr int kFirstPageSize = 5;
constexpr int kLastPageSize = 3;

std::string replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// The item keys of the entries, in turn: today's first news item, the live day's first
// basketball match, a video, a mall product and a promotion.
std::vector<std::string> itemKeys(const SiteDay& today) {
    // This default stands when the day has no basketball match, so the list still has five keys.
    // Otherwise the first one in the order of matchesOfDay replaces it.
    std::string match = today.compactText() + "-nba-1";
    for (const auto& planned : matchesOfDay(today)) {
        if (planned.sport != Sport::Basketball) continue;
        match = today.compactText() + "-nba-" + std::to_string(planned.id);
        break;
    }
    // The order matters: talkComment picks its texts by the same index, so the remark on a price
    // falls on the mall product and the one on rules on the promotion. Only the news key takes the
    // date with underscores.
    return {replaced(today.text(), '-', '_') + "-news-news-101", match, today.compactText() + "-nba-video-301",
            "daogou_product-556677", "daogou_promotion-88"};
}

// The user the list is for: a sample member by `usercode`, else the signed-in user.
std::string listedUser(const httplib::Request& request) {
    // A given `usercode` outranks the sign-in. An unknown code yields "" and does not fall back to
    // the signed-in user, so the callers answer it with their sign-in refusal.
    const std::string code = requestParam(request, "usercode");
    if (code.empty()) return signedInUser(request);
    for (const auto& member : kTalkMembers)
        if (code == member.code) return member.name;
    return code == kProfileMemberCode ? kProfileMemberName : "";
}

// An absent or non-numeric page reads as 0 and counts as page 1. From page 3 on there are no
// entries, and the answer is still a success with an empty list.
int entriesOnPage(const httplib::Request& request) {
    const long page = std::atol(requestParam(request, "page").c_str());
    return page <= 1 ? kFirstPageSize : page == 2 ? kLastPageSize : 0;
}

// Raises 0 and negative numbers to 1, in step with entriesOnPage, so that the first index is never
// negative.
int pageNumber(const httplib::Request& request) { return std::max(1, std::atoi(requestParam(request, "page").c_str())); }

// A comment of the user; the clients vary from entry to entry.
Json talkComment(const std::string& user, int index, const std::string& key, bool hot) {
    static const char* const kTexts[] = {"今天这场打得真精彩，防守端进步很大", "下半场的换人很关键",
                                         "门将今天状态爆棚，扑出了三个必进球", "这个价格很划算，已经下单了",
                                         "活动规则写得很清楚，支持一下"};
    // Index 2 gets the id "88002x", the one id that is not a number. Day and hour repeat every
    // four entries, which keeps the hour between 20 and 23. Likes fall along the hot list and rise
    // along the recent one: index 6 has 84 there and 9 here.
    Json comment{{"id", std::to_string(88000 + index) + (index == 2 ? "x" : "")},
                 {"content", std::string(hot ? "【热】" : "") + kTexts[index % 5] + "（" + std::to_string(index + 1) + "）"},
                 {"username", user},
                 {"createtime", "2026-12-1" + std::to_string(index % 4) + " 2" + std::to_string(index % 4) + ":0" +
                                    std::to_string(index % 10) + ":00"},
                 {"up", std::to_string(hot ? 90 - index : 3 + index)},
                 {"down", std::to_string(index % 3)},
                 {"filename", key},
                 {"floor", index + 1}};
    // Clients meet "device" in three forms: with a name, empty, and left out altogether (cases 2
    // and 3). Index 5 starts the round again.
    switch (index % 5) {
        case 0: comment["device"] = "手机客户端"; comment["platform"] = "ios"; break;
        case 1: comment["device"] = ""; comment["platform"] = "pc"; break;
        case 2: comment["platform"] = "android"; break;
        case 3: comment["platform"] = "wap"; break;
        default: comment["device"] = ""; comment["platform"] = "ios"; break;
    }
    return comment;
}

// A reply to one of the user's comments.
Json talkNotice(const std::string& user, int index, const std::string& key) {
    static const char* const kRepliers[] = {"江边看球", "老李说球", "河畔小陈", "北看台", "夜猫子看球"};
    // `p_id` uses the same base as the comment ids, so notice 3 points at comment 88003. When the
    // replier would be the user, another name steps in that is not among the five, so no user
    // replies to himself.
    Json content{{"c_id", std::to_string(99000 + index)},
                 {"c_filename", key},
                 {"c_uid", "0"},
                 {"p_id", std::to_string(88000 + index)},
                 {"c_username", std::string(kRepliers[index % 5]) == user ? "橙子不甜" : kRepliers[index % 5]},
                 {"c_muid", "0"},
                 {"p_content", "今天这场打得真精彩（" + std::to_string(index + 1) + "）"},
                 {"c_content", "同意楼主的看法，" + std::to_string(index + 1) + "号说得对"},
                 {"floor", index + 1},
                 {"status", index == 1 ? "locked" : "1"}};
    // Tests the index itself, not its remainder, as does the "locked" status above; both special
    // notices are therefore on page 1 only.
    if (index == 2) content["info"] = "该回复含有不当内容，已被屏蔽";
    return Json{{"id", 5000 + index},
                {"content", content},
                {"createtime", "2026-12-14 1" + std::to_string(index % 10) + ":30"},
                {"level", 1},
                {"platform", index % 2 == 0 ? "mobile" : "web"},
                {"status", "1"},
                {"type", "reply"},
                {"usercode", 20000}};
}

// Serves all three kinds: "notice" gives replies, and another kind gives comments, marked as hot
// only for "hot".
void answerTalkList(const std::shared_ptr<const SiteClock>& clock, const std::string& kind,
                    const httplib::Request& request, httplib::Response& response) {
    const std::string user = listedUser(request);
    if (user.empty()) return replyJson(response, Json{{"status", "error"}, {"info", "请先登录"}}.dump());
    const auto keys = itemKeys(SiteDay::containing(clock->now()));
    // Page 2 starts at (2 - 1) * 5 = 5, and its three entries use keys 0, 1 and 2 again.
    const int first = (pageNumber(request) - 1) * kFirstPageSize;
    Json list = Json::array();
    for (int i = 0; i < entriesOnPage(request); ++i) {
        const int index = first + i;
        const std::string& key = keys[static_cast<std::size_t>(index) % keys.size()];
        list.push_back(kind == "notice" ? talkNotice(user, index, key) : talkComment(user, index, key, kind == "hot"));
    }
    replyJson(response, Json{{"status", "success"}, {"list", list}}.dump());
}

Json friendEntry(const TalkMember& member) {
    Json user{{"uid", member.code}, {"userid", member.code}, {"username", member.name}};
    // A member without a picture gets no "logo" field at all, rather than an empty one.
    if (*member.logo) user["logo"] = std::string(kTalkAvatarBase) + member.logo;
    return Json{{"platform", "mobile"}, {"userid", member.code}, {"updatetime", "2026-12-01 10:00"}, {"user", user}};
}

// Fans list the members from the first on, follows from the last back; the user is left out.
void answerFriends(const httplib::Request& request, httplib::Response& response) {
    const std::string user = listedUser(request);
    if (user.empty()) return replyJson(response, Json{{"status", "error"}, {"info", "请先登录"}}.dump());
    // Anything but "follow", an absent type included, lists the fans.
    const bool fans = requestParam(request, "type") != "follow";
    std::vector<const TalkMember*> members;
    // The comparison is by name, so a signed-in user outside the table sees all seven members. The
    // pointers stay valid because the table is static.
    for (const auto& member : kTalkMembers)
        if (member.name != user) members.push_back(&member);
    // Reversing after the user is left out keeps the pages filled from the front: page 1 has five
    // members in both directions.
    if (!fans) std::reverse(members.begin(), members.end());
    const int page = pageNumber(request);
    const std::size_t from = page == 1 ? 0 : kFirstPageSize;
    // With seven members page 2 covers indexes 5 and 6, or just 5 when the user is one of them.
    // From page 3 on the end is 0, so the loop does not run.
    const std::size_t to = page == 1 ? kFirstPageSize : page == 2 ? members.size() : 0;
    Json list = Json::array();
    for (std::size_t i = from; i < to && i < members.size(); ++i) list.push_back(friendEntry(*members[i]));
    Json reply{{"status", "success"}, {"list", list}};
    // Pages past the second take the text form as well, with "page_max" still "2" beside their own
    // number.
    if (page == 1) {
        reply["current_page"] = 1;
        reply["page_max"] = 2;
    } else {
        reply["current_page"] = std::to_string(page);
        reply["page_max"] = "2";
    }
    replyJson(response, reply.dump());
}

void answerCommentReport(const httplib::Request& request, httplib::Response& response) {
    if (requestParam(request, "cid").empty() || requestParam(request, "content").empty())
        return replyJson(response, Json{{"status", "error"}, {"info", "举报信息不完整"}}.dump());
    replyJson(response, Json{{"status", "success"}, {"info", "举报成功，我们会尽快处理"}}.dump());
}

void answerPostReport(const httplib::Request& request, httplib::Response& response) {
    const bool complete = !requestParam(request, "pid").empty() && !requestParam(request, "reason").empty();
    // This answer has no "status" field; the caption alone tells success from refusal.
    replyJson(response, Json{{"mesg", complete ? "举报成功，感谢您的反馈" : "举报信息不完整"}}.dump());
}

}  // namespace

// Only the codes, name, counts and logo differ between members; the other fields are the same for
// each. "isfollow" is a number while "isauth" is text, so a reader has to accept both forms.
std::optional<Json> talkMemberRecord(const std::string& code) {
    for (const auto& member : kTalkMembers) {
        if (code != member.code) continue;
        Json record{{"uid", member.code},    {"userid", member.code},         {"username", member.name},
                    {"platform", "mobile"},  {"regtime", "2025-05-20"},       {"follownum", member.follows},
                    {"fansnum", member.fans}, {"isfollow", 0},                {"isauth", "0"},
                    {"gender", "男"},        {"city", "上海"},                 {"change", 0}};
        if (*member.logo) record["logo"] = std::string(kTalkAvatarBase) + member.logo;
        return record;
    }
    return std::nullopt;
}

std::vector<DynamicRoute> userTalkRoutes(const std::shared_ptr<const SiteClock>& clock) {
    std::vector<DynamicRoute> routes;
    for (const char* kind : {"recent", "hot", "notice"}) {
        routes.push_back({kUserCentreHost, std::string("/usercenter/") + kind + ".php",
                          [clock, kind = std::string(kind)](const auto& request, auto& response, const auto&) {
                              answerTalkList(clock, kind, request, response);
                          }});
    }
    routes.push_back(userCentreRoute(kUserCentreHost, "/usercenter/friend.php", answerFriends));
    routes.push_back(userCentreRoute(kCommentHost, "/code/report_new.php", answerCommentReport));
    routes.push_back(userCentreRoute(kForumHost, "/user/report", answerPostReport));
    return routes;
}

}  // namespace site
