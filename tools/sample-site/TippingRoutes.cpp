/*
 * Answers the tipping endpoints of the coin host: the amounts on offer, paying a tip, and the
 * user's past tips by page or singly. Each handler starts with signedRequestUser, which checks the
 * signature, then the login, and writes the refusal itself, so an empty user means the reply is
 * already done. Balances and this run's tips sit in the shared CoinLedger, while the earlier tips
 * are constants joined on at reading. A tip is recorded only once the coins are taken.
 */
#include "TippingRoutes.h"

#include "CoinLedger.h"
#include "CoinRoutes.h"
#include "RewardSignature.h"
#include "SiteClock.h"
#include "SiteNumbers.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <map>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTippingHost = "coin.qv.quorvex.test";
constexpr long long kLoginNeeded = 10000;
// The other refusals here use 1, 2, 3, 5 and 10000, so each cause keeps a code of its own.
constexpr long long kBadSignature = 4;
constexpr std::size_t kTipPage = 5;
// The commentator of the site's live broadcasts.
constexpr const char* kLiveAnchor = "解说阿杰";

struct RewardAmount {
    long long sum;
    const char* productId;
};

// Both the panel and the check of a payment read this list, so an amount added here is shown and
// accepted at once.
const std::vector<RewardAmount>& rewardAmounts() {
    static const std::vector<RewardAmount> list{
        {10, "qv.reward.10"}, {50, "qv.reward.50"}, {100, "qv.reward.100"}, {200, "qv.reward.200"}, {500, "qv.reward.500"}};
    return list;
}

// One shape for the constant tips and the ledger's, so paging and detail treat both alike. The
// `id` is the paging cursor as well as the detail key and has to be unique within a user's list.
struct TipRecord {
    std::string id;
    long long sum;
    std::string anchor;
    std::string match;
    std::string time;
};

// The tips every user has made before the run, newest first.
const std::vector<TipRecord>& earlierTips() {
    static const std::vector<TipRecord> list{
        {"30007", 50, kLiveAnchor, "江城竞技 vs 东港联", "2026-12-14 21:05:12"},
        {"30006", 100, "解说小楠", "北岸队 vs 松原铁卫", "2026-12-13 20:41:37"},
        {"30005", 10, "主播大鹏", "江城竞技 vs 北岸队", "2026-12-11 19:58:03"},
        {"30004", 200, kLiveAnchor, "东港联 vs 松原铁卫", "2026-12-09 22:17:45"},
        {"30003", 10, "解说老周", "西山星队 vs 江城竞技", "2026-12-06 20:03:29"},
        {"30002", 50, "主播大鹏", "松原铁卫 vs 西山星队", "2026-12-04 21:30:51"},
        {"30001", 500, "解说小楠", "北岸队 vs 东港联", "2026-12-01 19:45:10"},
    };
    return list;
}

// `data` is sent as null so that a refusal has the same four keys as a success.
void refuseReward(httplib::Response& response, long long code, const std::string& message) {
    replyJson(response, Json{{"status", false}, {"code", code}, {"msg", message}, {"data", nullptr}}.dump());
}

void answerTipping(httplib::Response& response, Json data) {
    replyJson(response, Json{{"status", true}, {"code", 0}, {"msg", ""}, {"data", std::move(data)}}.dump());
}

// The request is signed as the client signs (see rewardSigningText); without a signing value
// in the settings no request is taken.
bool rewardSignatureValid(const httplib::Request& request, std::initializer_list<const char*> fields) {
    // The map sorts the fields by name, so the order in which a handler lists them does not
    // matter.
    std::map<std::string, std::string> pairs;
    for (const char* field : fields) pairs[field] = requestParam(request, field);
    const auto text =
        rewardSigningText(request.get_header_value("pubkey"), std::move(pairs), clientServiceKey("rewardSigningKey"));
    // Without a signing text the `&&` stops here, before the dereference, and the request counts
    // as wrongly signed.
    return text && siteMd5Hex(*text) == requestParam(request, "signature");
}

// The signed-in user of a signed request, or empty after answering the refusal.
std::string signedRequestUser(const httplib::Request& request, httplib::Response& response,
                              std::initializer_list<const char*> fields) {
    // The signature comes first: a request that is both wrongly signed and signed out gets code 4,
    // not 10000.
    if (!rewardSignatureValid(request, fields)) {
        refuseReward(response, kBadSignature, "签名错误");
        return {};
    }
    std::string user = signedInUser(request);
    if (user.empty()) refuseReward(response, kLoginNeeded, "请先登录");
    return user;
}

void answerRewardList(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedRequestUser(request, response, {"match_id", "type"});
    if (user.empty()) return;
    // Any non-empty id passes, since the amounts are the same for every match.
    if (requestParam(request, "match_id").empty()) return refuseReward(response, 1, "比赛不存在");
    Json amounts = Json::array();
    for (const auto& amount : rewardAmounts()) {
        amounts.push_back({{"sum", std::to_string(amount.sum)}, {"name", std::to_string(amount.sum) + "金币"},
                           {"status", "1"}, {"product_id", amount.productId}});
    }
    // Read once, so both balance texts below show the same number even if a tip is paid meanwhile.
    const std::string left = std::to_string(ledger.balance(user));
    // The id is the first 8 hex digits of the name's MD5, so it stays the same across replies
    // without being stored; tipJson derives it the same way.
    answerTipping(response, {{"user_id", siteMd5Hex(user).substr(0, 8)},
                          {"username", user},
                          {"remain_sum", left},
                          {"remain_sum_word", "剩余金币："},
                          {"remain_sum_cn", left + "金币"},
                          {"reward_list", std::move(amounts)},
                          {"custom", "充值"}});
}

void answerReward(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger,
                  const SiteClock& clock) {
    const std::string user = signedRequestUser(request, response, {"match_id", "product_id", "reward_sum", "type"});
    if (user.empty()) return;
    // The bounds need not be tight: whatever number comes out must equal an offered amount below,
    // so 0 or the maximum is refused there.
    const long long sum = clampedNumber(requestParam(request, "reward_sum"), 0, std::numeric_limits<long long>::max());
    const std::string product = requestParam(request, "product_id");
    const std::string matchId = requestParam(request, "match_id");
    bool offered = false;
    // Sum and product must come from the same entry: 50 with "qv.reward.50" passes, 50 with
    // "qv.reward.100" does not.
    for (const auto& amount : rewardAmounts()) offered = offered || (amount.sum == sum && product == amount.productId);
    if (!offered || matchId.empty()) return refuseReward(response, 2, "打赏金额不存在");
    // A negative result means the balance was too small; 0 is a paid tip that used up the last
    // coins.
    const long long left = ledger.spend(user, sum);
    if (left < 0) return refuseReward(response, 3, "金币不足，请先充值");
    ledger.recordTip(user, {"", matchId, sum, shanghaiTime(clock.now())});
    answerTipping(response, {{"msg", "打赏成功，谢谢支持"}, {"remain_sum", std::to_string(left)}});
}

// All the user's tips, newest first: this run's, then the earlier ones.
std::vector<TipRecord> userTips(const std::string& user, CoinLedger& ledger) {
    std::vector<TipRecord> records;
    const auto tips = ledger.tips(user);
    // Walked backwards to put the newest tip first. A ledger tip has no commentator or team names
    // here, so the live commentator and the match id fill those columns.
    for (auto tip = tips.rbegin(); tip != tips.rend(); ++tip)
        records.push_back({tip->id, tip->sum, kLiveAnchor, "直播比赛 " + tip->matchId, tip->time});
    records.insert(records.end(), earlierTips().begin(), earlierTips().end());
    return records;
}

Json tipJson(const TipRecord& record, const std::string& user) {
    // "date" is the time cut to the minute: "2026-12-14 21:05:12" becomes "2026-12-14 21:05".
    return {{"record_id", record.id},
            {"sum", std::to_string(record.sum)},
            {"date", record.time.substr(0, 16)},
            {"anchor_name", record.anchor},
            {"anchor_name_word", "打赏主播："},
            {"match_info", record.match},
            {"match_info_word", "比赛："},
            {"add_time", record.time},
            {"add_time_word", "打赏时间："},
            {"username", user},
            {"user_id", siteMd5Hex(user).substr(0, 8)}};
}

// A page of 5 after the record `lastId` (from the newest when empty).
void answerTipPage(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger, bool more) {
    // The signature is checked over exactly the listed fields, so "last_id" counts for later pages
    // but not for the first.
    const std::string user = more ? signedRequestUser(request, response, {"last_id", "type"})
                                  : signedRequestUser(request, response, {"type"});
    if (user.empty()) return;
    const std::string lastId = more ? requestParam(request, "last_id") : std::string();
    const auto records = userTips(user, ledger);
    std::size_t from = 0;
    if (more) {
        // Starting at the end gives an unknown `last_id` an empty page instead of the newest tips
        // again. With only the earlier tips, "30005" is at index 2, so `from` becomes 3 and the
        // page starts at "30004".
        from = records.size();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].id == lastId) from = i + 1;
    }
    Json list = Json::array();
    // An empty page hands back the cursor it was given, so the client's position is not lost.
    std::string last = lastId;
    for (std::size_t i = from; i < records.size() && list.size() < kTipPage; ++i) {
        list.push_back(tipJson(records[i], user));
        last = records[i].id;
    }
    answerTipping(response, {{"list", std::move(list)}, {"last_id", last}, {"anchor_name_word", "打赏主播："}});
}

void answerTipDetail(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedRequestUser(request, response, {"record_id", "type"});
    if (user.empty()) return;
    const std::string id = requestParam(request, "record_id");
    // The loop keeps the returned vector alive while `record` refers into it. Only this user's
    // list is searched.
    for (const auto& record : userTips(user, ledger))
        if (record.id == id) return answerTipping(response, tipJson(record, user));
    refuseReward(response, 5, "打赏记录不存在");
}

}  // namespace

// The handlers hold the shared pointers by value, so ledger and clock live at least as long as the
// routes.
std::vector<DynamicRoute> tippingRoutes(const std::shared_ptr<const SiteClock>& clock,
                                        const std::shared_ptr<CoinLedger>& ledger) {
    return {
        {kTippingHost, "/api/user/rewardlist",
         [ledger](const auto& request, auto& response, const auto&) { answerRewardList(request, response, *ledger); }},
        {kTippingHost, "/api/user/reward",
         [ledger, clock](const auto& request, auto& response, const auto&) {
             answerReward(request, response, *ledger, *clock);
         }},
        {kTippingHost, "/api/reward/list",
         [ledger](const auto& request, auto& response, const auto&) { answerTipPage(request, response, *ledger, false); }},
        {kTippingHost, "/api/reward/downmore",
         [ledger](const auto& request, auto& response, const auto&) { answerTipPage(request, response, *ledger, true); }},
        {kTippingHost, "/api/reward/detail",
         [ledger](const auto& request, auto& response, const auto&) { answerTipDetail(request, response, *ledger); }},
    };
}

}  // namespace site
