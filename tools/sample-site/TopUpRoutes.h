#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;
class SiteClock;

// The top-up side of the coin host (coin.qv.quorvex.test), on the run's ledger:
// "/api/user/rechargelists": who pays ("充值账号："), the balance ("金币余额："), the packages of
// 60, 300 and 980 coins ("6元", "30元", "98元"; `product_no` "com.quorvex.coins.60" …), "应付金额："
// and a notice; a signed-out user gets "code" 10000 (on every route here).
// "/api/order/add" (`user_id`, `sum`, `type`, `product_id` of a package): a new unpaid order,
// `data` [{`order_no`, `product_no`}]; another package or sum is refused.
// "/api/order/changepay" (`order_no`): the order becomes "2".
// "/api/alipay/checksign" (`order_no`, `sign`: the store receipt in Base64): when the receipt is
// signed by the store (its Ed25519 signature, checked with the public key of
// tools/sample-site/store.json) and holds a transaction of the
// order's product that paid no order yet, the order's coins are credited, the order becomes "3"
// and the answer is "充值成功"; a done order answers "订单已完成" and credits nothing; a forged or
// used receipt gets `status` false "支付凭证无效", and so does one whose text passes 64 KiB
// (refused undecoded) or that nests deeper than 512 levels (refused unparsed).
// "/api/order/lists", "/api/order/downmores" (`last_id`): the user's orders in pages of 5, newest
// first (TopUpOrders); "/api/order/detail" (`order_no`): one order with its captions.
std::vector<DynamicRoute> topUpRoutes(const std::shared_ptr<const SiteClock>& clock,
                                      const std::shared_ptr<CoinLedger>& ledger);

}  // namespace site
