#pragma once

#include "DynamicRoutes.h"
#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace site {

class SiteClock;

// One comment of a live-day match's comment room, as the comment server lists it.
struct LiveComment {
    int number = 0;  // 1, 2, ... in time order
    std::time_t time = 0;
    std::string username;
    std::string userid;
    std::string mobileUserId;  // "0" for forum users; the signed-in sample user has its own
    std::string content;
    int room = 0;      // 0 (the first room's), 1 or 2
    int up = 0;
    int down = 0;
    int repliesTo = 0;  // the number of the comment it answers, 0 for none
};

// Comments come every two minutes from half an hour before the kick-off until half an hour
// after the final whistle, the same in every run; some answer an earlier one, some are the
// signed-in sample user's.
std::vector<LiveComment> liveCommentsUntil(const PlannedMatch& match, std::time_t now);

// The live-day match whose comment key is `file` ("quorvex-20261213-2080206"), or none.
std::optional<PlannedMatch> liveDayMatchOfCommentFile(const std::string& file);

// The newest comments first, with the one each answers under "children".
nlohmann::ordered_json newestCommentPage(const PlannedMatch& match, std::time_t now);
// The most voted comments (at most five).
nlohmann::ordered_json hotComments(const PlannedMatch& match, std::time_t now);
// {"all_num", "root_num"} as texts.
nlohmann::ordered_json commentCounts(const PlannedMatch& match, std::time_t now);

// The comment server's answers for the live day's matches ("/json_cache.php" newest pages and
// counts, "/mobile/hot.php"); requests for other files go on to the content files. A room's
// time is the clock's, moved `commentStep` seconds on after each newest page of it served.
std::vector<DynamicRoute> liveCommentRoutes(const std::shared_ptr<const SiteClock>& clock, double commentStep = 0);

}  // namespace site
