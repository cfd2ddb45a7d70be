#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;

// The guess host's boards of users and bets:
// - "/guess/rank.php" (`type` "num" or "gold", `range` "day", "week", "month" or empty for all
//   time): 20 rows, best first, different per range; a signed-in user with bets in this run is
//   on the boards with them counted ("sum" bets, "sum_gold" coins staked).
// - "/guess/guessOrder.php" (`page_no`, 0 when absent): "userinfo" and the user's bets newest
//   first, pages of 10: this run's bets ("paid"), then a placed, a won, a voided and a lost one.
std::vector<DynamicRoute> guessBoardRoutes(const std::shared_ptr<CoinLedger>& ledger);

}  // namespace site
