#pragma once

#include "DynamicRoutes.h"
#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace site {

class PostedComments;
class SiteClock;

// One comment rolling over a live match's barrage strip.
struct BarrageEntry {
    std::time_t time = 0;
    int room = 0;  // 0, the match's rooms 1 and 2, or 3 for tips
    std::string content;
};

// A match's barrage so far, oldest first: the comments of its rooms and the comments accepted from
// clients (in the room they were written in), with a tip (room 3) opening every ten entries.
std::vector<BarrageEntry> barrageUntil(const PlannedMatch& match, std::time_t now, const PostedComments& posted);

// The text of the tips.
std::string tipText();

// Comments per page file.
inline constexpr int kBarragePerPage = 20;

// The barrage host's files of the live day's matches: "/data/<name>_count.htm" ({"num",
// "per_page"}) and "/data/<name>_<page>.htm" (the page's comments with their "order_id",
// counted from 0 across the pages), the name being the match's comment key with "/" for "-".
std::vector<DynamicRoute> liveBarrageRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<const PostedComments>& posted);

}  // namespace site
