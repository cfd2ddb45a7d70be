#pragma once

#include "DynamicRoutes.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace site {

class CoinLedger;

// Guessing and tipping with coins, on the run's one ledger (CoinLedger):
// - guess host "/guess/" (`match_id`): "userinfo" (empty for a signed-out user) and two open
//   topics of the match ("guess"), each with its answers, stakes and counts; without `match_id`
//   the guess home's topics: an open one (stakes 10 to 1000, two days to go), a settled one, a
//   voided one and a stopped one.
// - guess host "/guess/ajax/guessOrderSave.php" (act "add", `answer_id`, `guess_id`, `credit`):
//   records the bet and lowers the balance; "info" and, for a placed bet, "data" with
//   "user_gold" and the topic's new "title", "gold", "num" and "items". A stake outside the
//   topic's limits, above the balance, or on a closed topic gets an "info" only.
// - guess host "/guess/rank.php" and "/guess/guessOrder.php": see guessBoardRoutes.
// - the tipping host: see tippingRoutes and topUpRoutes; the coin tasks: see coinTaskRoutes.
std::vector<DynamicRoute> coinRoutes(const std::shared_ptr<const SiteClock>& clock,
                                     const std::shared_ptr<CoinLedger>& ledger);

// The user line of the guess pages ("username", "gold", "figureurl"; empty when signed out).
nlohmann::ordered_json coinUserLine(const std::string& user, CoinLedger& ledger);

// A time as "yyyy-MM-dd HH:mm:ss" in the site's zone (UTC+8).
std::string shanghaiTime(std::time_t at);

inline constexpr long long kLeastStake = 10;
inline constexpr long long kMostStake = 500;

}  // namespace site
