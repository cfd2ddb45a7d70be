/*
 * Keeps the coin accounts in memory behind one mutex, which each public method holds for its whole
 * body. The mutex is not recursive, so methods that need a balance while holding it call
 * balanceLocked, not balance. Only net spending is stored, so an unseen user has the full starting
 * amount.
 */
#include "CoinLedger.h"

namespace site {

long long CoinLedger::balance(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return balanceLocked(user);
}

// Check and deduction share one lock, so two requests cannot spend the same coins. From 1000,
// spending 300 returns 700; 800 more returns -1 and changes nothing.
long long CoinLedger::spend(const std::string& user, long long coins) {
    const std::lock_guard lock(mutex_);
    const long long left = balanceLocked(user);
    if (coins > left) return -1;
    spent_[user] += coins;
    return left - coins;
}

// Net spending may drop below zero: earning 50 at the start stores -50 and gives 1050.
long long CoinLedger::earn(const std::string& user, long long coins) {
    const std::lock_guard lock(mutex_);
    spent_[user] -= coins;
    return balanceLocked(user);
}

void CoinLedger::stake(const std::string& answerId, long long coins) {
    const std::lock_guard lock(mutex_);
    staked_[answerId].first += coins;
    staked_[answerId].second += 1;
}

std::pair<long long, long long> CoinLedger::staked(const std::string& answerId) {
    const std::lock_guard lock(mutex_);
    // An option without stakes gets a new entry of 0 and 0.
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

CoinLedger::Tip CoinLedger::recordTip(const std::string& user, Tip tip) {
    const std::lock_guard lock(mutex_);
    tip.id = std::to_string(nextTipId_++);
    tips_[user].push_back(tip);
    return tip;
}

std::vector<CoinLedger::Tip> CoinLedger::tips(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return tips_[user];
}

bool CoinLedger::claimTask(const std::string& user, const std::string& task) {
    const std::lock_guard lock(mutex_);
    auto& claimed = claimed_[user];
    if (std::find(claimed.begin(), claimed.end(), task) != claimed.end()) return false;
    claimed.push_back(task);
    return true;
}

bool CoinLedger::taskClaimed(const std::string& user, const std::string& task) {
    const std::lock_guard lock(mutex_);
    const auto& claimed = claimed_[user];
    return std::find(claimed.begin(), claimed.end(), task) != claimed.end();
}

}  // namespace site
