#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;

// The tipping host (coin.qv.quorvex.test). Every request is signed as the client signs it (the
// "pubkey" header, "signature" in the form, the private value of resources/service-keys.json):
// a wrong signature is answered "status" false, "msg" "签名错误", and so is every request when
// that private value is empty; a signed-out user "code" 10000.
// - "/api/user/rewardlist" (`match_id`, `type`): the panel data: the balance texts, five amounts
//   ("10金币" … "500金币" with their `product_id`s) and `custom` "充值".
// - "/api/user/reward" (`match_id`, `reward_sum`, `product_id`, `type`): lowers the balance and
//   records the tip; "data" with "msg" and "remain_sum"; above the balance "金币不足，请先充值".
// - "/api/reward/list" and "/api/reward/downmore" (`last_id`): the user's tips newest first in
//   pages of 5 (`list`, `last_id`, `anchor_name_word`): this run's, then seven every user has.
// - "/api/reward/detail" (`record_id`): one tip with its captions.
std::vector<DynamicRoute> tippingRoutes(const std::shared_ptr<const SiteClock>& clock,
                                        const std::shared_ptr<CoinLedger>& ledger);

}  // namespace site
