#pragma once

#include <cstdint>
#include <string>

// The six kinds of basketball statistics files and the names their paths carry.
class BifenTongjiConstant {
public:
    // 0 "bifen", 1 "player", 2 "score_team", 3 "score_rank", 4 "stats_team", 5 "roster_oncourt";
    // any other kind "".
    static std::string getTongjiStrWithType(std::int64_t type);
};
