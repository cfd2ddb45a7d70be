#pragma once

#include "DynamicRoutes.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace site {

class SiteClock;

// A user's comment pages, fans and follows on the user centre, and the two report endpoints.
// - "/usercenter/recent.php", "hot.php", "notice.php": the signed-in user's (no `usercode`) or
//   a sample member's (kTalkMembers) entries, five on page 1, three on page 2, none after.
//   Their file names lead to today's first news item, the live day's first basketball match, a
//   video, a mall product and a promotion; the clients vary (app, "pc", "android", unknown);
//   the notices come from "mobile" and the web, one locked, one with an "info".
// - "/usercenter/friend.php" (`type` fans or follow): two pages of members, "current_page" and
//   "page_max" as numbers on page 1 and as numeric text on page 2; some without a "logo".
// - comment host "/code/report_new.php": a report of a comment ("info" for the user; refused
//   without `cid` or `content`); forum host "/user/report": a report of a post ({"mesg": ...}).
std::vector<DynamicRoute> userTalkRoutes(const std::shared_ptr<const SiteClock>& clock);

struct TalkMember {
    const char* code;
    const char* name;
    const char* logo;  // "" for none
    int fans;
    int follows;
};
inline constexpr TalkMember kTalkMembers[] = {
    {"20001", "江边看球", "fan-member.png", 3, 5},   {"20002", "老李说球", "", 36, 2},
    {"20003", "河畔小陈", "kantai-laozhang.png", 1, 0}, {"20004", "北看台", "", 0, 4},
    {"20005", "周末踢球的", "", 7, 7},               {"20006", "夜猫子看球", "qiuyou-ajie.png", 2, 9},
    {"20007", "橙子不甜", "", 5, 1},
};

// The member record of a sample member, none for another code.
std::optional<nlohmann::ordered_json> talkMemberRecord(const std::string& code);

}  // namespace site
