#pragma once

#include <cstdint>
#include <string>

// A user's gold statistics as the guess service words them; a plain record.
struct UserMenoy {
    std::string gold;
    std::int64_t bet_gold = 0;
    std::int64_t bet_times = 0;
    std::int64_t win_gold = 0;
    std::int64_t win_times = 0;
    std::int64_t usercode = 0;
    std::string gold_rank;
};
