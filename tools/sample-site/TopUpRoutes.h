#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;

// The top-up side of the coin host (coin.qv.quorvex.test), on the run's ledger:
// "/api/user/rechargelists": who pays ("充值账号："), the balance ("金币余额："), the packages of
// 60, 300 and 980 coins ("6元", "30元", "98元"; `product_no` "com.quorvex.coins.60" …), "应付金额："
// and a notice; a signed-out user gets "code" 10000.
std::vector<DynamicRoute> topUpRoutes(const std::shared_ptr<CoinLedger>& ledger);

}  // namespace site
