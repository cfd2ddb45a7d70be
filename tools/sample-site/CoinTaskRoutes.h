#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;

// The coin tasks on the guess host, on the run's ledger:
// - "/guess/ajax/encourageInfo.php": "userinfo" and "tasks": "每日签到" ("daily_sign", 10
//   coins, claimable), "完成一次竞猜" ("bet_once", 20 coins, claimable once the user has bet in
//   this run) and "分享一场比赛" ("share_match", claimed).
// - "/guess/ajax/doEncourage.php" (`name`): "status" "success", "info" "领取成功" and the new
//   "usergold"; a claimed, unfinished or unknown task (or a signed-out user) gets its "info".
std::vector<DynamicRoute> coinTaskRoutes(const std::shared_ptr<CoinLedger>& ledger);

}  // namespace site
