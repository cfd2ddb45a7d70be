#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

// Guessing and tipping with coins. Every signed-in user starts with kStartingCoins; bets and tips
// spend them for the rest of the run.
// - guess host "/guess/" (`match_id`): "userinfo" (empty for a signed-out user) and two open
//   topics of the match ("guess"), each with its answers, stakes and counts.
// - guess host "/guess/ajax/guessOrderSave.php" (act "add", `answer_id`, `guess_id`, `credit`):
//   "info" and, for a placed bet, "data" with "user_gold" and the topic's new "title", "gold",
//   "num" and "items"; stakes from kLeastStake to kMostStake.
// - tipping host "/api/user/rewardlist" (`match_id`, `type`): the panel data, or "code" 10000
//   without a sign-in; "/api/user/reward" (`match_id`, `reward_sum`, `product_id`, `type`): "data"
//   with "msg" and "remain_sum".
std::vector<DynamicRoute> coinRoutes(const std::shared_ptr<const SiteClock>& clock);

inline constexpr long long kStartingCoins = 1000;
inline constexpr long long kLeastStake = 10;
inline constexpr long long kMostStake = 500;

}  // namespace site
