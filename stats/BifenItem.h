#pragma once

#include "stats/BifenEnvelope.h"

#include <optional>
#include <vector>

// The score by period of a basketball match, with the timeouts left and the team fouls of the
// current period (statistics kind "bifen").
class BifenItem : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemTeam1;
    std::string itemTeam2;
    std::string itemTeam1ScoreTotal;
    std::string itemTeam2ScoreTotal;
    // One score per period; an entry that is not a text is kept as none.
    std::vector<std::optional<std::string>> itemTeam1ScoreS;
    std::vector<std::optional<std::string>> itemTeam2ScoreS;
    std::string itemState;
    // The number of periods to show: at least four.
    std::int64_t itemPartNum = 0;
    // 3: the match has ended.
    std::int64_t itemStatus = 0;
    std::string itemStatusStr;
    std::string full_timeouts_1;
    std::string full_timeouts_2;
    std::string short_timeouts_1;
    std::string short_timeouts_2;
    std::string team_fouls_1;
    std::string team_fouls_2;
    std::string status_cn;
    // -1: no timeouts and fouls table.
    std::int64_t period = 0;
};
