#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace site {

// What the coin routes of one site run share: every signed-in user's balance (kStartingCoins at
// the start, one balance for the guess and tipping hosts), the coins and bets staked on each
// guess option, each user's bets and tips of the run, oldest first, and the coin tasks each
// user has claimed.
class CoinLedger {
public:
    static constexpr long long kStartingCoins = 1000;

    struct Bet {
        std::string id;
        std::string guessId;
        std::string guessTitle;
        std::string answerId;
        std::string optionTitle;
        std::string odds;
        long long credit = 0;
        std::string createtime;
    };

    struct Tip {
        std::string id;
        std::string matchId;
        long long sum = 0;
        std::string time;
    };

    long long balance(const std::string& user);
    // Adds coins to the balance; the balance after.
    long long earn(const std::string& user, long long coins);
    // Spends `coins` when the user has them; the balance after, or -1.
    long long spend(const std::string& user, long long coins);
    void stake(const std::string& answerId, long long coins);
    // Coins and bets staked on the option during the run.
    std::pair<long long, long long> staked(const std::string& answerId);
    // Records a placed bet (its id is given here).
    void recordBet(const std::string& user, Bet bet);
    std::vector<Bet> bets(const std::string& user);
    // Records a tip (its id is given here) and returns it.
    Tip recordTip(const std::string& user, Tip tip);
    std::vector<Tip> tips(const std::string& user);
    // Marks the task claimed; false when it already was.
    bool claimTask(const std::string& user, const std::string& task);
    bool taskClaimed(const std::string& user, const std::string& task);

private:
    long long balanceLocked(const std::string& user) { return kStartingCoins - spent_[user]; }

    std::mutex mutex_;
    std::map<std::string, long long> spent_;
    std::map<std::string, std::pair<long long, long long>> staked_;  // coins, bets
    std::map<std::string, std::vector<Bet>> bets_;
    std::map<std::string, std::vector<Tip>> tips_;
    std::map<std::string, std::vector<std::string>> claimed_;
    long long nextBetId_ = 70001;
    // After the records every user starts with.
    long long nextTipId_ = 30008;
};

}  // namespace site
