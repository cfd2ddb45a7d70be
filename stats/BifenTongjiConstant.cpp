/*
 * Looks up the path name of a statistics kind in a fixed table, after a range check that answers
 * an unknown kind with an empty string.
 */
#include "stats/BifenTongjiConstant.h"

#include <array>

std::string BifenTongjiConstant::getTongjiStrWithType(std::int64_t type) {
    static const std::array<const char*, 6> kNames = {"bifen",      "player",     "score_team",
                                                      "score_rank", "stats_team", "roster_oncourt"};
    if (type < 0 || type >= static_cast<std::int64_t>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(type)];
}
