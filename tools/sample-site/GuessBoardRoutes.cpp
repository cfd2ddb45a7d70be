/*
 * Answers the guess host's ranking and order list as JSON. Both handlers find the signed-in user,
 * read that user's bets from the shared CoinLedger and mix them with generated or fixed rows.
 * Nothing is kept here between requests, so a bet entered in the ledger shows up the next time
 * either page is asked for.
 */
#include "GuessBoardRoutes.h"

#include "CoinLedger.h"
#include "CoinRoutes.h"
#include "SiteHosts.h"
#include "SiteNumbers.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

// Both the number of generated rows and the length of the finished board, so a user's extra row
// must push another out.
constexpr std::size_t kBoardRows = 20;
constexpr long long kOrderPage = 10;

// Keep more names than kBoardRows: boardRows takes 20 consecutive entries, wrapping at the end,
// and with fewer names one would appear twice on a board.
const std::array<const char*, 24> kPlayers{
    "看台老张", "江东球迷", "松原铁卫迷", "夜猫子看球", "北岸老炮", "球场边的风", "绿茵小李", "零度射门",
    "凌晨三点半", "禁区之王", "左脚圆月弯", "门线救险", "补时绝杀", "中场发动机", "替补席", "客场之旅",
    "角球战术", "长传冲吊", "越位陷阱", "乌龙球", "帽子戏法", "头球摆渡", "快马边锋", "铁血后腰"};

// The figures stay numeric so that the board sorts by value; they become strings only in the
// reply.
struct Row {
    std::string name;
    long long count;
    long long coins;
};

// The fictional rows of a range: each range starts its list elsewhere and scales the figures.
std::vector<Row> boardRows(const std::string& range) {
    const std::array<std::string, 4> ranges{"day", "week", "month", ""};
    const auto at = std::find(ranges.begin(), ranges.end(), range);
    // An unknown range lands on 3, the same as the empty all-time range.
    const std::size_t period = at == ranges.end() ? 3 : static_cast<std::size_t>(at - ranges.begin());
    const long long scale = std::array<long long, 4>{1, 6, 25, 120}[period];
    std::vector<Row> rows;
    for (std::size_t i = 0; i < kBoardRows; ++i) {
        const long long rank = static_cast<long long>(kBoardRows - i);
        // Rank falls from 20 to 1, so both figures already descend. The first row for "day" has 20
        // / 2 + 20 = 30 bets and 400 * 37 = 14800 coins; for "week" the names start five further
        // on and it has 80 bets and 88800 coins.
        rows.push_back({kPlayers[(i + period * 5) % kPlayers.size()], rank * scale / 2 + rank, rank * rank * 37 * scale});
    }
    return rows;
}

void answerRank(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    // Any type other than "gold" ranks by the number of bets.
    const bool gold = requestParam(request, "type") == "gold";
    auto rows = boardRows(requestParam(request, "range"));
    const std::string user = signedInUser(request);
    const auto bets = user.empty() ? std::vector<CoinLedger::Bet>{} : ledger.bets(user);
    // A user without bets gets no row. The totals cover all the user's bets in the ledger,
    // whatever range was asked for.
    if (!bets.empty()) {
        long long coins = 0;
        for (const auto& bet : bets) coins += bet.credit;
        rows.push_back({user, static_cast<long long>(bets.size()), coins});
    }
    // The user's row was appended last and the sort is stable, so on a tie it stays below the
    // generated row: 30 bets on the "day" board rank second.
    std::stable_sort(rows.begin(), rows.end(), [gold](const Row& a, const Row& b) {
        return gold ? a.coins > b.coins : a.count > b.count;
    });
    // With the user's row there are 21, and the lowest one drops off, whoever it belongs to.
    rows.resize(std::min(rows.size(), kBoardRows));
    Json list = Json::array();
    for (const auto& row : rows) {
        list.push_back({{"username", row.name},
                        {"sum_gold", gold ? std::to_string(row.coins) + ".5" : ""},
                        {"sum", std::to_string(row.count)}});
    }
    replyJson(response, list.dump());
}

// The chosen answer's id is the guess id with "1" appended, so guess "8801" gives "88011".
Json orderJson(const std::string& id, const std::string& guessId, const std::string& title, const std::string& option,
               const std::string& odds, const std::string& credit, const std::string& realAnswer,
               const std::string& status, const std::string& time) {
    return {{"id", id},           {"guess_id", guessId},  {"guess_title", title},   {"answer_id", guessId + "1"},
            {"option_title", option}, {"odds", odds},     {"bet_credit", credit},   {"real_answer", realAnswer},
            {"status", status},   {"platform", "ios"},    {"createtime", time}};
}

void answerOrders(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    Json orders = Json::array();
    // Signed out, the order list stays empty, but the reply keeps its shape and still has
    // "userinfo".
    if (!user.empty()) {
        const auto bets = ledger.bets(user);
        // Walks the ledger's bets backwards so that the last one comes first, ahead of the four
        // fixed orders.
        for (auto bet = bets.rbegin(); bet != bets.rend(); ++bet) {
            orders.push_back(orderJson(bet->id, bet->guessId, bet->guessTitle, bet->optionTitle, bet->odds,
                                       std::to_string(bet->credit), "", "paid", bet->createtime));
        }
        // Of the fixed orders, only the won and the lost one name a real answer: it equals the
        // chosen option for "checkout" and differs for "lose".
        orders.push_back(orderJson("61240", "8801", "周中联赛谁能拿下三分？", "客队胜", "2.40", "60", "", "paid",
                                   "2026-12-12 19:30:00"));
        orders.push_back(orderJson("61102", "8702", "上半场会有进球吗？", "有进球", "1.85", "100", "有进球", "checkout",
                                   "2026-12-10 20:05:00"));
        orders.push_back(orderJson("60987", "8650", "加时赛会出现吗？", "会", "3.10", "30", "", "drop",
                                   "2026-12-08 21:10:00"));
        orders.push_back(orderJson("60811", "8544", "全场角球数单双？", "单", "1.90", "50", "双", "lose",
                                   "2026-12-06 18:45:00"));
    }
    // A page past the last is empty; bounding it keeps page * kOrderPage in range.
    const long long page = clampedNumber(requestParam(request, "page_no"), 0, static_cast<long long>(orders.size()));
    Json pageOrders = Json::array();
    // Pages count from 0. Nine bets and the four fixed orders make 13, so page 1 holds indexes 10
    // to 12.
    for (long long i = page * kOrderPage; i < (page + 1) * kOrderPage && i < static_cast<long long>(orders.size()); ++i)
        pageOrders.push_back(orders[static_cast<std::size_t>(i)]);
    replyJson(response, Json{{"userinfo", coinUserLine(user, ledger)}, {"order_list", pageOrders}}.dump());
}

}  // namespace

// Both handlers share ownership of the ledger, which keeps it alive as long as the routes.
std::vector<DynamicRoute> guessBoardRoutes(const std::shared_ptr<CoinLedger>& ledger) {
    return {
        {kGuessHost, "/guess/rank.php",
         [ledger](const auto& request, auto& response, const auto&) { answerRank(request, response, *ledger); }},
        {kGuessHost, "/guess/guessOrder.php",
         [ledger](const auto& request, auto& response, const auto&) { answerOrders(request, response, *ledger); }},
    };
}

}  // namespace site
