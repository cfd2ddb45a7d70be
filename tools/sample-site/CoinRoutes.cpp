#include "CoinRoutes.h"

#include "SiteClock.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGuessHost = "guess.qv.quorvex.test";
constexpr const char* kTippingHost = "coin.qv.quorvex.test";
constexpr long long kLoginNeeded = 10000;
constexpr long long kShanghaiOffset = 8 * 3600;
constexpr long long kBettingSeconds = 3 * 3600;

struct Answer {
    const char* name;
    const char* odds;
};

struct Topic {
    const char* suffix;  // the topic's id is the match id followed by this
    const char* title;
    std::vector<Answer> answers;
};

const std::vector<Topic>& topics() {
    static const std::vector<Topic> list{
        {"1", "本场比赛胜负", {{"主胜", "1.85"}, {"平局", "3.20"}, {"客胜", "2.40"}}},
        {"2", "全场总进球数", {{"大于2.5球", "1.95"}, {"小于2.5球", "1.85"}}},
    };
    return list;
}

// Coins and stakes of the run, shared by the guess and tipping routes.
class CoinLedger {
public:
    long long balance(const std::string& user) {
        const std::lock_guard lock(mutex_);
        return balanceLocked(user);
    }
    // Spends `coins` when the user has them; the balance after, or -1.
    long long spend(const std::string& user, long long coins) {
        const std::lock_guard lock(mutex_);
        const long long left = balanceLocked(user);
        if (coins > left) return -1;
        spent_[user] += coins;
        return left - coins;
    }
    void stake(const std::string& answerId, long long coins) {
        const std::lock_guard lock(mutex_);
        staked_[answerId].first += coins;
        staked_[answerId].second += 1;
    }
    std::pair<long long, long long> staked(const std::string& answerId) {
        const std::lock_guard lock(mutex_);
        return staked_[answerId];
    }

private:
    long long balanceLocked(const std::string& user) { return kStartingCoins - spent_[user]; }

    std::mutex mutex_;
    std::map<std::string, long long> spent_;
    std::map<std::string, std::pair<long long, long long>> staked_;  // coins, bets
};

std::string shanghaiTime(std::time_t at) {
    const std::time_t local = at + kShanghaiOffset;
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

Json topicJson(const std::string& matchId, const Topic& topic, CoinLedger& ledger, std::time_t now) {
    const std::string id = matchId + topic.suffix;
    Json items = Json::array();
    long long gold = 0;
    long long num = 0;
    for (std::size_t i = 0; i < topic.answers.size(); ++i) {
        const std::string answerId = id + std::to_string(i + 1);
        const auto [coins, bets] = ledger.staked(answerId);
        gold += coins;
        num += bets;
        items.push_back({{"id", answerId}, {"guess_id", id}, {"optName", topic.answers[i].name},
                         {"optNum", std::to_string(bets)}, {"odds", topic.answers[i].odds},
                         {"gold", std::to_string(coins)}});
    }
    return {{"id", id},
            {"title", topic.title},
            {"description", "每注" + std::to_string(kLeastStake) + "至" + std::to_string(kMostStake) + "金币"},
            {"type", "1"},
            {"mingold", std::to_string(kLeastStake)},
            {"maxgold", std::to_string(kMostStake)},
            {"status", "normal"},
            {"terminaltime", shanghaiTime(now + kBettingSeconds)},
            {"answer_id", ""},
            {"gold", std::to_string(gold)},
            {"num", std::to_string(num)},
            {"items", std::move(items)}};
}

Json userLine(const std::string& user, CoinLedger& ledger) {
    if (user.empty()) return {{"username", ""}, {"gold", ""}, {"figureurl", ""}};
    return {{"username", user}, {"gold", std::to_string(ledger.balance(user))},
            {"figureurl", "http://img.qvcdn.quorvex.test/avatar/default.png"}};
}

void answerGuessList(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger,
                     const SiteClock& clock) {
    const std::string matchId = requestParam(request, "match_id");
    Json guess = Json::array();
    if (std::atoll(matchId.c_str()) > 0) {
        for (const auto& topic : topics()) guess.push_back(topicJson(matchId, topic, ledger, clock.now()));
    }
    replyJson(response, Json{{"userinfo", userLine(signedInUser(request), ledger)}, {"guess", guess}}.dump());
}

void answerBet(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger, const SiteClock& clock) {
    const std::string user = signedInUser(request);
    if (user.empty()) return replyJson(response, Json{{"info", "请先登录"}}.dump());
    const std::string guessId = requestParam(request, "guess_id");
    const std::string answerId = requestParam(request, "answer_id");
    const long long credit = std::atoll(requestParam(request, "credit").c_str());
    if (requestParam(request, "act") != "add") return replyJson(response, Json{{"info", "参数错误"}}.dump());
    const Topic* found = nullptr;
    std::string matchId;
    for (const auto& topic : topics()) {
        const std::string suffix = topic.suffix;
        if (guessId.size() > suffix.size() && guessId.compare(guessId.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            answerId.rfind(guessId, 0) == 0 && answerId.size() == guessId.size() + 1) {
            found = &topic;
            matchId = guessId.substr(0, guessId.size() - suffix.size());
        }
    }
    const long long answerIndex = found ? answerId.back() - '1' : -1;
    if (!found || answerIndex < 0 || answerIndex >= static_cast<long long>(found->answers.size()))
        return replyJson(response, Json{{"info", "竞猜不存在"}}.dump());
    if (credit < kLeastStake || credit > kMostStake) return replyJson(response, Json{{"info", "投注金币不符合要求"}}.dump());
    const long long left = ledger.spend(user, credit);
    if (left < 0) return replyJson(response, Json{{"info", "您的金币不足"}}.dump());
    ledger.stake(answerId, credit);
    Json data = topicJson(matchId, *found, ledger, clock.now());
    data["user_gold"] = std::to_string(left);
    replyJson(response, Json{{"info", "投注成功"}, {"data", std::move(data)}}.dump());
}

struct RewardAmount {
    long long sum;
    const char* productId;
};

const std::vector<RewardAmount>& rewardAmounts() {
    static const std::vector<RewardAmount> list{
        {10, "qv.reward.10"}, {50, "qv.reward.50"}, {100, "qv.reward.100"}, {200, "qv.reward.200"}, {500, "qv.reward.500"}};
    return list;
}

void refuseReward(httplib::Response& response, long long code, const std::string& message) {
    replyJson(response, Json{{"status", false}, {"code", code}, {"msg", message}, {"data", nullptr}}.dump());
}

void answerRewardList(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    if (user.empty()) return refuseReward(response, kLoginNeeded, "请先登录");
    if (requestParam(request, "match_id").empty()) return refuseReward(response, 1, "比赛不存在");
    Json amounts = Json::array();
    for (const auto& amount : rewardAmounts()) {
        amounts.push_back({{"sum", std::to_string(amount.sum)}, {"name", std::to_string(amount.sum) + "金币"},
                           {"status", "1"}, {"product_id", amount.productId}});
    }
    const std::string left = std::to_string(ledger.balance(user));
    replyJson(response, Json{{"status", true},
                             {"code", 0},
                             {"msg", ""},
                             {"data",
                              {{"user_id", siteMd5Hex(user).substr(0, 8)},
                               {"username", user},
                               {"remain_sum", left},
                               {"remain_sum_word", "剩余金币："},
                               {"remain_sum_cn", left + "金币"},
                               {"reward_list", std::move(amounts)},
                               {"custom", "充值"}}}}
                            .dump());
}

void answerReward(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    if (user.empty()) return refuseReward(response, kLoginNeeded, "请先登录");
    const long long sum = std::atoll(requestParam(request, "reward_sum").c_str());
    const std::string product = requestParam(request, "product_id");
    bool offered = false;
    for (const auto& amount : rewardAmounts()) offered = offered || (amount.sum == sum && product == amount.productId);
    if (!offered || requestParam(request, "match_id").empty()) return refuseReward(response, 2, "打赏金额不存在");
    const long long left = ledger.spend(user, sum);
    if (left < 0) return refuseReward(response, 3, "金币不足，请先充值");
    replyJson(response, Json{{"status", true},
                             {"code", 0},
                             {"msg", ""},
                             {"data", {{"msg", "打赏成功，谢谢支持"}, {"remain_sum", std::to_string(left)}}}}
                            .dump());
}

}  // namespace

std::vector<DynamicRoute> coinRoutes(const std::shared_ptr<const SiteClock>& clock) {
    auto ledger = std::make_shared<CoinLedger>();
    return {
        {kGuessHost, "/guess/",
         [ledger, clock](const auto& request, auto& response, const auto&) {
             answerGuessList(request, response, *ledger, *clock);
         }},
        {kGuessHost, "/guess/ajax/guessOrderSave.php",
         [ledger, clock](const auto& request, auto& response, const auto&) {
             answerBet(request, response, *ledger, *clock);
         }},
        {kTippingHost, "/api/user/rewardlist",
         [ledger](const auto& request, auto& response, const auto&) { answerRewardList(request, response, *ledger); }},
        {kTippingHost, "/api/user/reward",
         [ledger](const auto& request, auto& response, const auto&) { answerReward(request, response, *ledger); }},
    };
}

}  // namespace site
