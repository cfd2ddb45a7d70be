/*
 * Keeps each user's top-up orders in memory, moves them through their states and notes which store
 * transactions were used. The public methods take the one mutex and then call the Locked helpers,
 * which expect it held; it is not recursive, so no public method may call another. A user's list
 * is created on first touch, even by a lookup. Callers get copies, which later changes do not
 * reach.
 */
#include "TopUpOrders.h"

#include <algorithm>

namespace site {

namespace {

// The orders every user has before the run, newest first.
std::vector<TopUpOrders::Order> earlierOrders() {
    return {
        {"QV8801", "com.quorvex.coins.60", 60, 6, "1", "2026-12-14 20:31:05", "", ""},
        {"QV8800", "com.quorvex.coins.300", 300, 30, "3", "2026-12-10 21:12:40", "1000000000088000", "2026-12-10 21:13:02"},
        {"QV8799", "com.quorvex.coins.60", 60, 6, "3", "2026-12-06 19:45:18", "1000000000087990", "2026-12-06 19:45:41"},
        {"QV8798", "com.quorvex.coins.980", 980, 98, "3", "2026-11-28 22:03:51", "1000000000087980", "2026-11-28 22:04:10"},
        {"QV8797", "com.quorvex.coins.60", 60, 6, "3", "2026-11-20 20:15:09", "1000000000087970", "2026-11-20 20:15:33"},
        {"QV8796", "com.quorvex.coins.300", 300, 30, "3", "2026-11-12 18:50:33", "1000000000087960", "2026-11-12 18:51:00"},
    };
}

}  // namespace

std::vector<TopUpOrders::Order>& TopUpOrders::ordersLocked(const std::string& user) {
    // `added` is true only for a new user, so the earlier orders are filled in once and never
    // overwrite a list in use.
    const auto [entry, added] = orders_.try_emplace(user);
    if (added) entry->second = earlierOrders();
    return entry->second;
}

// The pointer leads into the user's vector and an insert can invalidate it, so use it only under
// the same lock.
TopUpOrders::Order* TopUpOrders::findLocked(const std::string& user, const std::string& orderNo) {
    auto& list = ordersLocked(user);
    const auto it = std::find_if(list.begin(), list.end(), [&](const Order& order) { return order.orderNo == orderNo; });
    return it == list.end() ? nullptr : &*it;
}

std::vector<TopUpOrders::Order> TopUpOrders::orders(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return ordersLocked(user);
}

std::optional<TopUpOrders::Order> TopUpOrders::find(const std::string& user, const std::string& orderNo) {
    const std::lock_guard lock(mutex_);
    const Order* order = findLocked(user, orderNo);
    return order ? std::optional<Order>(*order) : std::nullopt;
}

TopUpOrders::Order TopUpOrders::add(const std::string& user, const std::string& productNo, long long coins, long long yuan,
                                    const std::string& addTime) {
    const std::lock_guard lock(mutex_);
    // One counter serves all users and starts right after the earlier "QV8801".
    Order order{"QV" + std::to_string(nextOrder_++), productNo, coins, yuan, "1", addTime, "", ""};
    auto& list = ordersLocked(user);
    // Inserting at the front keeps the list newest first, which paging relies on.
    list.insert(list.begin(), order);
    return order;
}

bool TopUpOrders::markPaying(const std::string& user, const std::string& orderNo) {
    const std::lock_guard lock(mutex_);
    Order* order = findLocked(user, orderNo);
    if (!order) return false;
    // A done order stays done, and a repeated call still returns true.
    if (order->status == "1") order->status = "2";
    return true;
}

bool TopUpOrders::complete(const std::string& user, const std::string& orderNo, const std::string& transactionId,
                           const std::string& transferTime) {
    const std::lock_guard lock(mutex_);
    Order* order = findLocked(user, orderNo);
    // The insert both tests and claims the transaction. It comes last so that a missing or
    // finished order does not use one up.
    if (!order || order->status == "3" || !usedTransactions_.insert(transactionId).second) return false;
    order->status = "3";
    order->tradeNo = transactionId;
    order->transferTime = transferTime;
    return true;
}

bool TopUpOrders::transactionUsed(const std::string& transactionId) {
    const std::lock_guard lock(mutex_);
    return usedTransactions_.count(transactionId) != 0;
}

}  // namespace site
