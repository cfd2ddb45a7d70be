/*
 * Answers the coin top-up endpoints: the packages on sale, placing an order, marking it as being
 * paid, checking the store's receipt, and the user's orders by page or singly. An order takes its
 * coins and price from a package and becomes done only in answerCheckSign, which verifies the
 * receipt, claims one of its transactions through TopUpOrders::complete and then credits the
 * ledger. The order handlers share one TopUpOrders, made in topUpRoutes. Every handler turns a
 * signed-out user away before doing anything else.
 */
#include "TopUpRoutes.h"

#include "CoinLedger.h"
#include "CoinRoutes.h"
#include "SiteClock.h"
#include "SiteSigning.h"
#include "TopUpOrders.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kCoinHost = "coin.qv.quorvex.test";
constexpr std::size_t kOrderPage = 5;
// A receipt's Base64 text past this is refused undecoded: the store's receipts list only the
// purchases left unfinished and stay far below it.
constexpr std::size_t kMaxReceiptTextBytes = 64 * 1024;
// Nesting past this is refused before parsing: checking a receipt copies and writes it, which
// recurses once per level.
constexpr int kMaxReceiptDepth = 512;

struct Package {
    const char* id;
    long long coins;
    long long yuan;
};

// The sale list and answerOrderAdd both read this table, so a package added here can be ordered at
// once.
const std::vector<Package>& packages() {
    static const std::vector<Package> list{{"1", 60, 6}, {"2", 300, 30}, {"3", 980, 98}};
    return list;
}

// 60 coins give "com.quorvex.coins.60". The same text is later compared with a purchase's
// "product_id" in the receipt, so changing the form here would stop new orders from matching their
// purchases.
std::string productNoOf(long long coins) { return "com.quorvex.coins." + std::to_string(coins); }

// Every refusal made here has code 1, so only the message tells the causes apart; a missing login
// has its own code, 10000.
void refuseTopUp(httplib::Response& response, const std::string& message) {
    replyJson(response, Json{{"status", false}, {"code", 1}, {"msg", message}, {"data", nullptr}}.dump());
}

// `data` is taken by value and moved into the reply, so a caller can hand over a large list
// without a copy.
void answerTopUp(httplib::Response& response, Json data, const std::string& message = "") {
    replyJson(response, Json{{"status", true}, {"code", 0}, {"msg", message}, {"data", std::move(data)}}.dump());
}

// The signed-in user, or empty after answering the refusal.
std::string signedInOrRefuse(const httplib::Request& request, httplib::Response& response) {
    std::string user = signedInUser(request);
    if (user.empty()) {
        replyJson(response, Json{{"status", false}, {"code", 10000}, {"msg", "请先登录"}, {"data", nullptr}}.dump());
    }
    return user;
}

void answerRechargeLists(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    if (user.empty()) {
        replyJson(response, Json{{"status", false}, {"code", 10000}, {"msg", "请先登录"}, {"data", nullptr}}.dump());
        return;
    }
    Json list = Json::array();
    for (const auto& package : packages()) {
        const std::string coins = std::to_string(package.coins);
        // "sum" is a number here, while orderRow sends an order's coins as text. "product_id"
        // repeats "id" because answerOrderAdd expects the package id under that name.
        list.push_back({{"id", package.id},
                        {"price", std::to_string(package.yuan) + "元"},
                        {"price_cn", "¥" + std::to_string(package.yuan) + ".00"},
                        {"name", coins + "金币"},
                        {"sum", package.coins},
                        {"product_no", productNoOf(package.coins)},
                        {"product_id", package.id},
                        {"status", "1"}});
    }
    // Read once, so the number and its caption in the reply agree.
    const long long balance = ledger.balance(user);
    replyJson(response, Json{{"status", true},
                             {"code", 0},
                             {"msg", ""},
                             {"data",
                              {{"username", user},
                               {"user_id", siteMd5Hex(user).substr(0, 8)},
                               {"remain_sum", balance},
                               {"rate", 10},
                               {"recharge_list", std::move(list)},
                               {"remain_sum_cn", std::to_string(balance) + "金币"},
                               {"price_word", "应付金额："},
                               {"warn", "金币仅用于打赏与竞猜，充值后不可退款"},
                               {"username_word", "充值账号："},
                               {"remain_sum_word", "金币余额："}}}}
                            .dump());
}

void answerOrderAdd(const httplib::Request& request, httplib::Response& response, TopUpOrders& orders,
                    const SiteClock& clock) {
    const std::string user = signedInOrRefuse(request, response);
    if (user.empty()) return;
    const std::string productId = requestParam(request, "product_id");
    const std::string sum = requestParam(request, "sum");
    for (const auto& package : packages()) {
        // Id and coins must name the same package: "2" with "300" passes, "2" with "60" does not.
        // The comparison is on text, so "0300" is refused too.
        if (productId != package.id || sum != std::to_string(package.coins)) continue;
        // Coins and price come from the package, never from the request, and these stored coins
        // are what is credited later.
        const auto order = orders.add(user, productNoOf(package.coins), package.coins, package.yuan, shanghaiTime(clock.now()));
        // The data is an array holding one object, unlike the plain objects the other order
        // answers send.
        answerTopUp(response, Json::array({{{"order_no", order.orderNo}, {"product_no", order.productNo}}}));
        return;
    }
    refuseTopUp(response, "充值套餐不存在");
}

void answerChangePay(const httplib::Request& request, httplib::Response& response, TopUpOrders& orders) {
    const std::string user = signedInOrRefuse(request, response);
    if (user.empty()) return;
    // markPaying is also true for an order already being paid or done, so a repeated call is
    // answered as a success and changes nothing.
    if (!orders.markPaying(user, requestParam(request, "order_no"))) return refuseTopUp(response, "订单不存在");
    replyJson(response, Json{{"status", true}, {"code", 0}, {"msg", ""}, {"data", nullptr}}.dump());
}

// The public key of the store's receipt signatures (tools/sample-site/store.json): the site
// can check a receipt, never make one.
const std::string& receiptPublicKey() {
    // Read on first use and kept for the rest of the run, so a later change to the file has no
    // effect. A missing or malformed file leaves the key empty, and signedPurchases then refuses
    // every receipt.
    static const std::string key = [] {
        std::ifstream file(QV_SAMPLE_SITE_STORE);
        const auto store = Json::parse(file, nullptr, false);
        return store.is_object() ? store.value("receiptPublicKey", std::string()) : std::string();
    }();
    return key;
}

// Whether the JSON text nests objects and arrays no deeper than `limit` (strings skipped); stops
// counting once past it.
bool nestedWithin(std::string_view text, int limit) {
    // Counts open brackets without recursion, so deep input cannot exhaust the stack here. With a
    // limit of 2, "[[1]]" passes and "[[[1]]]" stops at the third bracket.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and expose
            // the brackets after it.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take the count below zero; the parser rejects such text
            // afterwards.
            --depth;
        }
    }
    return true;
}

// The receipt's purchases when the store signed it for the client: Base64 of
// {"bundle_id", "in_app", "signature"}, the signature the store's Ed25519 signature (Base64) of
// the rest written compactly. None for a text past kMaxReceiptTextBytes or a receipt nested past
// kMaxReceiptDepth.
std::optional<Json> signedPurchases(const std::string& sign) {
    // The cheap limits come first: length before decoding, nesting before parsing.
    if (sign.size() > kMaxReceiptTextBytes) return std::nullopt;
    const auto bytes = siteBase64Decoded(sign);
    if (!bytes || !nestedWithin(*bytes, kMaxReceiptDepth)) return std::nullopt;
    // With exceptions turned off, bad text gives a discarded value, which fails the object test
    // below.
    Json receipt = Json::parse(*bytes, nullptr, false);
    if (!receipt.is_object() || receiptPublicKey().empty()) return std::nullopt;
    // The signature covers the rest of the receipt, so it is taken out and erased before the
    // remainder is written again for the check.
    const Json signature = receipt.value("signature", Json());
    receipt.erase("signature");
    // dump() without arguments writes compactly, and ordered_json keeps the keys in the order
    // received, so the signed text is reproduced. A Json type that sorts its keys would break the
    // check for receipts written in another order.
    if (!signature.is_string() || !siteEd25519Verify(receiptPublicKey(), receipt.dump(), signature.get<std::string>()))
        return std::nullopt;
    // A genuine signature is not enough: the receipt must also be for this client. The Json
    // default makes a missing "bundle_id" compare unequal instead of throwing.
    if (receipt.value("bundle_id", Json()) != "com.quorvex.client" || !receipt.contains("in_app") ||
        !receipt["in_app"].is_array())
        return std::nullopt;
    return receipt["in_app"];
}

void answerCheckSign(const httplib::Request& request, httplib::Response& response, TopUpOrders& orders,
                     CoinLedger& ledger, const SiteClock& clock) {
    const std::string user = signedInOrRefuse(request, response);
    if (user.empty()) return;
    const std::string orderNo = requestParam(request, "order_no");
    // This is a copy, and its status may be out of date by the time the loop runs; complete tests
    // the stored order again under the lock.
    const auto order = orders.find(user, orderNo);
    if (!order) return refuseTopUp(response, "订单不存在");
    // A repeated check of a finished order is answered as a success without crediting the coins
    // again.
    if (order->status == "3") return replyJson(response, Json{{"status", true}, {"code", 0}, {"msg", "订单已完成"}}.dump());
    // The store lists the purchase just made last: the newest unused transaction of the
    // product is this order's, older ones belong to orders still waiting for their check.
    const auto purchases = signedPurchases(requestParam(request, "sign")).value_or(Json::array());
    // If the receipt lists T1 and then T2 for the product and T2 has already paid another order,
    // complete refuses T2 and the loop goes on to T1.
    for (auto each = purchases.rbegin(); each != purchases.rend(); ++each) {
        const Json& purchase = *each;
        // Compared as Json values, so a purchase whose "product_id" is missing or not text is
        // passed over without an exception.
        if (!purchase.is_object() || purchase.value("product_id", Json()) != order->productNo) continue;
        const Json transaction = purchase.value("transaction_id", Json());
        // complete claims the order and the transaction in one locked step, so of two simultaneous
        // checks with the same receipt only one gets past this line.
        if (!transaction.is_string() || !orders.complete(user, orderNo, transaction, shanghaiTime(clock.now()))) continue;
        // Must stay behind a successful complete, which is what keeps the coins from being
        // credited twice.
        ledger.earn(user, order->coins);
        return replyJson(response, Json{{"status", true}, {"code", 0}, {"msg", "充值成功"}}.dump());
    }
    // Reached for an unreadable or wrongly signed receipt as well as for one with no unused
    // purchase of the product; the client gets the same message for all of them.
    refuseTopUp(response, "支付凭证无效");
}

// Anything but "1" and "2" reads as done, so a new state needs its own line here.
std::string statusText(const std::string& status) {
    if (status == "1") return "未支付";
    if (status == "2") return "待确认";
    return "已完成";
}

std::string yuanText(long long yuan) { return std::to_string(yuan) + ".00元"; }

// Cuts the fixed "yyyy-MM-dd HH:mm:ss" form by position: "2026-12-14 20:31:05" gives "2026-12-14"
// and "20:31". A time shorter than 11 characters would make the second substr throw.
Json orderRow(const TopUpOrders::Order& order) {
    return {{"order_no", order.orderNo},
            {"status", order.status},
            {"status_cn", statusText(order.status)},
            {"date", order.addTime.substr(0, 10)},
            {"time", order.addTime.substr(11, 5)},
            {"sum", std::to_string(order.coins)},
            {"product_no", order.productNo}};
}

// The order's number without its letters: the paging cursor.
std::string cursorOf(const TopUpOrders::Order& order) { return order.orderNo.substr(2); }

// A page of 5 orders after the one of `last_id` (from the newest without).
void answerOrderPage(const httplib::Request& request, httplib::Response& response, TopUpOrders& orders, bool more) {
    const std::string user = signedInOrRefuse(request, response);
    if (user.empty()) return;
    const std::string lastId = more ? requestParam(request, "last_id") : std::string();
    const auto list = orders.orders(user);
    std::size_t from = 0;
    if (more) {
        // Starting at the end gives an unknown cursor an empty page. With only the earlier orders,
        // "8797" is at index 4, so `from` becomes 5 and the page holds just "QV8796". Orders added
        // meanwhile go in front and do not shift the page, since the position is found by number.
        from = list.size();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (cursorOf(list[i]) == lastId) from = i + 1;
    }
    Json rows = Json::array();
    // An empty page returns the cursor it was given.
    std::string last = lastId;
    for (std::size_t i = from; i < list.size() && rows.size() < kOrderPage; ++i) {
        rows.push_back(orderRow(list[i]));
        last = cursorOf(list[i]);
    }
    answerTopUp(response, {{"last_id", last}, {"list", std::move(rows)}});
}

void answerOrderDetail(const httplib::Request& request, httplib::Response& response, TopUpOrders& orders) {
    const std::string user = signedInOrRefuse(request, response);
    if (user.empty()) return;
    const auto order = orders.find(user, requestParam(request, "order_no"));
    if (!order) return refuseTopUp(response, "订单不存在");
    Json detail = orderRow(*order);
    // update adds to the row's keys and shares none with them, so the row's values stay as they
    // are. "update_time" is the time of crediting, or the order time while nothing has been
    // credited.
    detail.update(Json{{"order_no_word", "订单编号："},
                       {"trade_no", order->tradeNo},
                       {"trade_no_word", "交易编号："},
                       {"type", "应用内购买"},
                       {"type_word", "支付方式："},
                       {"add_time", order->addTime},
                       {"add_time_word", "下单时间："},
                       {"transfer_time", order->transferTime},
                       {"transfer_time_word", "到账时间："},
                       {"sum_word", "支付金额："},
                       {"pay_price", yuanText(order->yuan)},
                       {"admin_id", "0"},
                       {"remark", ""},
                       {"update_time", order->transferTime.empty() ? order->addTime : order->transferTime},
                       {"user_id", siteMd5Hex(user).substr(0, 8)}});
    answerTopUp(response, std::move(detail));
}

}  // namespace

std::vector<DynamicRoute> topUpRoutes(const std::shared_ptr<const SiteClock>& clock,
                                      const std::shared_ptr<CoinLedger>& ledger) {
    // Made anew on each call and shared by the handlers that capture it, so an order placed
    // through one route is seen by the others and lives as long as the routes.
    const auto orders = std::make_shared<TopUpOrders>();
    return {
        {kCoinHost, "/api/user/rechargelists",
         [ledger](const auto& request, auto& response, const auto&) { answerRechargeLists(request, response, *ledger); }},
        {kCoinHost, "/api/order/add",
         [orders, clock](const auto& request, auto& response, const auto&) {
             answerOrderAdd(request, response, *orders, *clock);
         }},
        {kCoinHost, "/api/order/changepay",
         [orders](const auto& request, auto& response, const auto&) { answerChangePay(request, response, *orders); }},
        {kCoinHost, "/api/alipay/checksign",
         [orders, ledger, clock](const auto& request, auto& response, const auto&) {
             answerCheckSign(request, response, *orders, *ledger, *clock);
         }},
        {kCoinHost, "/api/order/lists",
         [orders](const auto& request, auto& response, const auto&) { answerOrderPage(request, response, *orders, false); }},
        {kCoinHost, "/api/order/downmores",
         [orders](const auto& request, auto& response, const auto&) { answerOrderPage(request, response, *orders, true); }},
        {kCoinHost, "/api/order/detail",
         [orders](const auto& request, auto& response, const auto&) { answerOrderDetail(request, response, *orders); }},
    };
}

}  // namespace site
