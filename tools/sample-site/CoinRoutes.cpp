/*
 * Answers the guess pages of the sample site and gathers the coin routes into one list. Topics are
 * fixed data or are built from a match id on each request, while the stakes, bets and balances of
 * the run live in the shared CoinLedger. A list request turns topics into JSON with the ledger's
 * stakes added. A bet request finds the topic and option again from their ids, checks them, then
 * changes the ledger.
 */
#include "CoinRoutes.h"

#include "CoinLedger.h"
#include "CoinTaskRoutes.h"
#include "GuessBoardRoutes.h"
#include "SiteHosts.h"
#include "TippingRoutes.h"
#include "TopUpRoutes.h"

#include "SiteClock.h"
#include "SiteNumbers.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr long long kShanghaiOffset = 8 * 3600;
// The deadline of topics that set none of their own, such as those of a match.
constexpr long long kBettingSeconds = 3 * 3600;

// Match topics give just a name and odds, so their coins and bets start at 0.
struct Answer {
    const char* name;
    const char* odds;
    // Coins and bets on the option before the run.
    long long coins = 0;
    long long bets = 0;
};

// The topic lists below fill this by position, so the order of the fields must not change without
// them.
struct Topic {
    std::string id;
    std::string title;
    std::vector<Answer> answers;
    long long least = kLeastStake;
    long long most = kMostStake;
    std::string status = "normal";
    // 1-based index of the settled answer, 0 while open.
    std::size_t answer = 0;
    // The deadline, seconds from now.
    long long deadline = kBettingSeconds;
};

// The two topics of every match, ids made of the match id and a digit.
std::vector<Topic> matchTopics(const std::string& matchId) {
    // Match "12" gives topics "121" and "122". Both keep the defaults: stakes of 10 to 500, status
    // "normal" and no settled answer.
    return {{matchId + "1", "本场比赛胜负", {{"主胜", "1.85"}, {"平局", "3.20"}, {"客胜", "2.40"}}},
            {matchId + "2", "全场总进球数", {{"大于2.5球", "1.95"}, {"小于2.5球", "1.85"}}}};
}

// The guess home's topics: one open, one settled, one voided, one stopped.
const std::vector<Topic>& homeTopics() {
    // Deadlines are offsets from the time of the request, so the open topic always has two days
    // left and the settled one always closed a day ago.
    static const std::vector<Topic> list{
        {"9001", "今晚焦点战谁能取胜？", {{"主队胜", "1.85", 3200, 41}, {"平局", "3.20", 900, 12}, {"客队胜", "2.60", 1500, 19}},
         10, 1000, "normal", 0, 2 * 86400},
        {"9002", "昨夜德比谁先进球？", {{"主队先进球", "1.70", 2600, 30}, {"客队先进球", "2.10", 1800, 22}},
         10, 500, "opened", 1, -86400},
        {"9003", "周末杯赛点球大战会发生吗？", {{"会", "3.50", 400, 6}, {"不会", "1.25", 2100, 25}}, 10, 500, "drop", 0, -3600},
        {"9004", "本轮射手榜榜首能否破门？", {{"能", "1.60", 1200, 15}, {"不能", "2.30", 700, 9}}, 10, 500, "stop", 0, 7200},
    };
    return list;
}

// The topic with the id: a home topic, or one of a match's.
std::optional<Topic> findTopic(const std::string& guessId) {
    // Home topics are looked up first, so "9001" means the home topic and not the first topic of
    // match "900".
    for (const auto& topic : homeTopics())
        if (topic.id == guessId) return topic;
    // A match topic's id needs at least one character for the match and one for the topic digit.
    if (guessId.size() < 2) return std::nullopt;
    // Cuts off the last digit and rebuilds that match's topics: "122" gives match "12" and finds
    // its second topic, while "123" finds none. The id must also read as a number above 0.
    for (auto& topic : matchTopics(guessId.substr(0, guessId.size() - 1)))
        if (topic.id == guessId && clampedNumber(guessId, 0, std::numeric_limits<long long>::max()) > 0) return topic;
    return std::nullopt;
}

}  // namespace

std::string shanghaiTime(std::time_t at) {
    // Shifts the time by eight hours and then formats it as UTC, so the time zone of the machine
    // plays no part. A time of 0 gives "1970-01-01 08:00:00".
    const std::time_t local = at + kShanghaiOffset;
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

namespace {

// Indexes start at 0 but ids at 1: index 1 of topic "9001" is "90012". The ledger keeps stakes
// under this id, so lists and bets must both build it here.
std::string answerIdOf(const Topic& topic, std::size_t index) { return topic.id + std::to_string(index + 1); }

// Adds the run's stakes to the starting figures. Topic "9001" starts at 5600 coins and 72 bets; a
// bet of 100 on its first option makes that option 3300 and 42, and the topic 5700 and 73.
Json topicJson(const Topic& topic, CoinLedger& ledger, std::time_t now) {
    Json items = Json::array();
    long long gold = 0;
    long long num = 0;
    for (std::size_t i = 0; i < topic.answers.size(); ++i) {
        const std::string answerId = answerIdOf(topic, i);
        const auto [coins, bets] = ledger.staked(answerId);
        const long long optionCoins = topic.answers[i].coins + coins;
        const long long optionBets = topic.answers[i].bets + bets;
        gold += optionCoins;
        num += optionBets;
        items.push_back({{"id", answerId}, {"guess_id", topic.id}, {"optName", topic.answers[i].name},
                         {"optNum", std::to_string(optionBets)}, {"odds", topic.answers[i].odds},
                         {"gold", std::to_string(optionCoins)}});
    }
    // Amounts and counts go out as strings. The settled answer is counted from 1, so topic "9002"
    // with answer 1 sends "90021"; an open topic sends an empty answer_id.
    return {{"id", topic.id},
            {"title", topic.title},
            {"description", "每注" + std::to_string(topic.least) + "至" + std::to_string(topic.most) + "金币"},
            {"type", "1"},
            {"mingold", std::to_string(topic.least)},
            {"maxgold", std::to_string(topic.most)},
            {"status", topic.status},
            {"terminaltime", shanghaiTime(now + topic.deadline)},
            {"answer_id", topic.answer > 0 ? answerIdOf(topic, topic.answer - 1) : ""},
            {"gold", std::to_string(gold)},
            {"num", std::to_string(num)},
            {"items", std::move(items)}};
}

void answerGuessList(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger,
                     const SiteClock& clock) {
    const std::string matchId = requestParam(request, "match_id");
    Json guess = Json::array();
    // A positive match id lists that match's two topics and an empty one the home topics. Any
    // other value leaves "guess" an empty array.
    if (clampedNumber(matchId, 0, std::numeric_limits<long long>::max()) > 0) {
        for (const auto& topic : matchTopics(matchId)) guess.push_back(topicJson(topic, ledger, clock.now()));
    } else if (matchId.empty()) {
        for (const auto& topic : homeTopics()) guess.push_back(topicJson(topic, ledger, clock.now()));
    }
    replyJson(response, Json{{"userinfo", coinUserLine(signedInUser(request), ledger)}, {"guess", guess}}.dump());
}

// The checks come before the ledger is touched, so a refused bet leaves balance, stakes and
// history as they were.
void answerBet(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger, const SiteClock& clock) {
    const std::string user = signedInUser(request);
    if (user.empty()) return replyJson(response, Json{{"info", "请先登录"}}.dump());
    const std::string guessId = requestParam(request, "guess_id");
    const std::string answerId = requestParam(request, "answer_id");
    // The widest range is used so that a stake outside the topic's limits is refused below instead
    // of being moved to the nearest limit.
    const long long credit = clampedNumber(requestParam(request, "credit"), std::numeric_limits<long long>::min(),
                                           std::numeric_limits<long long>::max());
    if (requestParam(request, "act") != "add") return replyJson(response, Json{{"info", "参数错误"}}.dump());
    const auto topic = findTopic(guessId);
    // The number of answers stands for "not found", as no valid index reaches it.
    std::size_t answerIndex = topic ? topic->answers.size() : 0;
    for (std::size_t i = 0; topic && i < topic->answers.size(); ++i)
        if (answerIdOf(*topic, i) == answerId) answerIndex = i;
    if (!topic || answerIndex >= topic->answers.size()) return replyJson(response, Json{{"info", "竞猜不存在"}}.dump());
    // Both conditions count: topic "9004" has two hours left but is refused for its status.
    if (topic->status != "normal" || topic->deadline <= 0) return replyJson(response, Json{{"info", "竞猜已停止投注"}}.dump());
    // Both limits are allowed, so "9001" takes 10 and 1000. The lower limit also keeps zero and
    // negative stakes away from spend, which does not check for them.
    if (credit < topic->least || credit > topic->most) return replyJson(response, Json{{"info", "投注金币不符合要求"}}.dump());
    // Spending comes first because it alone can still fail; stake and bet are recorded after the
    // coins are taken.
    const long long left = ledger.spend(user, credit);
    if (left < 0) return replyJson(response, Json{{"info", "您的金币不足"}}.dump());
    ledger.stake(answerId, credit);
    // The empty id is filled in by recordBet. Title and odds are copied into the bet, so its
    // record does not need the topic later.
    ledger.recordBet(user, {"", topic->id, topic->title, answerId, topic->answers[answerIndex].name,
                            topic->answers[answerIndex].odds, credit, shanghaiTime(clock.now())});
    // Built after the stake is recorded, so the totals sent back include this bet.
    Json data = topicJson(*topic, ledger, clock.now());
    data["user_gold"] = std::to_string(left);
    replyJson(response, Json{{"info", "投注成功"}, {"data", std::move(data)}}.dump());
}

}  // namespace

Json coinUserLine(const std::string& user, CoinLedger& ledger) {
    // A signed-out user gets the same keys with empty values, and the ledger is not asked.
    if (user.empty()) return {{"username", ""}, {"gold", ""}, {"figureurl", ""}};
    return {{"username", user}, {"gold", std::to_string(ledger.balance(user))},
            {"figureurl", "http://img.qvcdn.quorvex.test/avatar/default.png"}};
}

std::vector<DynamicRoute> coinRoutes(const std::shared_ptr<const SiteClock>& clock,
                                     const std::shared_ptr<CoinLedger>& ledger) {
    // The same ledger goes to each group of routes, so coins earned or spent through one show in
    // the others.
    auto routes = guessBoardRoutes(ledger);
    const std::vector<DynamicRoute> own{
        {kGuessHost, "/guess/",
         [ledger, clock](const auto& request, auto& response, const auto&) {
             // The handlers hold their own shared pointers, which keep ledger and clock alive as
             // long as the routes.
             answerGuessList(request, response, *ledger, *clock);
         }},
        {kGuessHost, "/guess/ajax/guessOrderSave.php",
         [ledger, clock](const auto& request, auto& response, const auto&) {
             answerBet(request, response, *ledger, *clock);
         }},
    };
    routes.insert(routes.end(), own.begin(), own.end());
    for (auto& route : tippingRoutes(clock, ledger)) routes.push_back(std::move(route));
    for (auto& route : coinTaskRoutes(ledger)) routes.push_back(std::move(route));
    for (auto& route : topUpRoutes(clock, ledger)) routes.push_back(std::move(route));
    return routes;
}

}  // namespace site
