#include "CoinLedger.h"

namespace site {

long long CoinLedger::balance(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return balanceLocked(user);
}

long long CoinLedger::spend(const std::string& user, long long coins) {
    const std::lock_guard lock(mutex_);
    const long long left = balanceLocked(user);
    if (coins > left) return -1;
    spent_[user] += coins;
    return left - coins;
}

void CoinLedger::stake(const std::string& answerId, long long coins) {
    const std::lock_guard lock(mutex_);
    staked_[answerId].first += coins;
    staked_[answerId].second += 1;
}

std::pair<long long, long long> CoinLedger::staked(const std::string& answerId) {
    const std::lock_guard lock(mutex_);
    return staked_[answerId];
}

void CoinLedger::recordBet(const std::string& user, Bet bet) {
    const std::lock_guard lock(mutex_);
    bet.id = std::to_string(nextBetId_++);
    bets_[user].push_back(std::move(bet));
}

std::vector<CoinLedger::Bet> CoinLedger::bets(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return bets_[user];
}

}  // namespace site
