#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace site {

// The top-up orders of one site run. Every user starts with six orders, the newest "QV8801"
// (60 coins) unpaid and the others done; orders made during the run come before them. An order
// goes from "1" (unpaid) to "2" (being paid) to "3" (done); a store transaction completes one
// order at most.
class TopUpOrders {
public:
    struct Order {
        std::string orderNo;
        std::string productNo;
        long long coins = 0;
        long long yuan = 0;
        std::string status;
        std::string addTime;       // "yyyy-MM-dd HH:mm:ss"
        std::string tradeNo;       // the store transaction that paid it
        std::string transferTime;  // when its coins were credited
    };

    // The user's orders, newest first.
    std::vector<Order> orders(const std::string& user);
    std::optional<Order> find(const std::string& user, const std::string& orderNo);
    // A new unpaid order of the user, numbered after all others.
    Order add(const std::string& user, const std::string& productNo, long long coins, long long yuan,
              const std::string& addTime);
    // An unpaid order becomes "2"; false when the user has no such order.
    bool markPaying(const std::string& user, const std::string& orderNo);
    // Completes the order with the transaction unless that transaction paid an order already;
    // false then (or when the user has no such order).
    bool complete(const std::string& user, const std::string& orderNo, const std::string& transactionId,
                  const std::string& transferTime);
    bool transactionUsed(const std::string& transactionId);

private:
    std::vector<Order>& ordersLocked(const std::string& user);
    Order* findLocked(const std::string& user, const std::string& orderNo);

    std::mutex mutex_;
    std::map<std::string, std::vector<Order>> orders_;
    std::set<std::string> usedTransactions_;
    long long nextOrder_ = 8802;
};

}  // namespace site
