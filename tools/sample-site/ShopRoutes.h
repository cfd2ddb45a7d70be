#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The partner shops that the mall's trade kits show (their pages are content files; these are
// the parts that change with the run).
//
// The first shop (host shop.quorvex.test), its goods in content/shop.quorvex.test/items.json:
// - GET "/api/pay" (`item`): the kit pays an item: a new order of the item, paid ("待发货") while
//   the item is in stock, closed ("交易关闭") when it is sold out; the answer names it
//   {"paid": [order], "failed": []} or {"paid": [], "failed": [order]}. An unknown item: 404.
// - GET "/coupon/ID": the item's coupon page ("领券后" and its price, paid as the item); an
//   unknown coupon: "优惠券已领完" (404).
// - GET "/orders" (`state`: 0 all, 1 待付款, 2 待发货, 3 待收货, 4 待评价; `all`: 1 for every
//   state): "我的订单", the run's orders newest first, each with its number, title, price and state.
// - GET "/oauth/authorize" (`redirect_uri`, an app's "SCHEME://login" address; `state`): the
//   partner login's authorisation page: "同意授权" goes back to the address with a code and the
//   state, "拒绝" with "error=access_denied".
// - GET "/oauth/token" (`code`): the account the code stands for, {"nick"}; another code: 400.
// The second shop (host mart.quorvex.test), its goods in content/mart.quorvex.test/items.json:
// - GET "/api/pay" (`sku`): {"paid": [order]} for a known item, 404 otherwise.
std::vector<DynamicRoute> shopRoutes();

}  // namespace site
