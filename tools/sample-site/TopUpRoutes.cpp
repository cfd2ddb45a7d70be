#include "TopUpRoutes.h"

#include "CoinLedger.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kCoinHost = "coin.qv.quorvex.test";

struct Package {
    const char* id;
    long long coins;
    long long yuan;
};

const std::vector<Package>& packages() {
    static const std::vector<Package> list{{"1", 60, 6}, {"2", 300, 30}, {"3", 980, 98}};
    return list;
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
        list.push_back({{"id", package.id},
                        {"price", std::to_string(package.yuan) + "元"},
                        {"price_cn", "¥" + std::to_string(package.yuan) + ".00"},
                        {"name", coins + "金币"},
                        {"sum", package.coins},
                        {"product_no", "com.quorvex.coins." + coins},
                        {"product_id", package.id},
                        {"status", "1"}});
    }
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

}  // namespace

std::vector<DynamicRoute> topUpRoutes(const std::shared_ptr<CoinLedger>& ledger) {
    return {{kCoinHost, "/api/user/rechargelists",
             [ledger](const auto& request, auto& response, const auto&) { answerRechargeLists(request, response, *ledger); }}};
}

}  // namespace site
