/*
 * Serves the coin task list and the claiming of a task's reward, both for the user the request is
 * signed in as. The tasks are a fixed table in code, while bets, claims and balances are read from
 * and written to the one ledger that both routes hold. A claim passes its checks first, is then
 * marked in the ledger, and only after that are the coins paid.
 */
#include "CoinTaskRoutes.h"

#include "CoinLedger.h"
#include "CoinRoutes.h"
#include "SiteHosts.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;


struct CoinTask {
    const char* name;
    const char* title;
    long long gold;
};

const std::vector<CoinTask>& coinTasks() {
    static const std::vector<CoinTask> list{
        {"daily_sign", "每日签到", 10}, {"bet_once", "完成一次竞猜", 20}, {"share_match", "分享一场比赛", 5}};
    return list;
}

// How far the user has come with the task: done (1) or not (0) of 1.
bool taskDone(const std::string& user, const std::string& task, CoinLedger& ledger) {
    // Only "bet_once" depends on the ledger; the other tasks count as done from the start.
    if (task == "bet_once") return !ledger.bets(user).empty();
    return true;
}

// Sharing was claimed before the run.
bool taskClaimed(const std::string& user, const std::string& task, CoinLedger& ledger) {
    // "share_match" is answered here without asking the ledger, so no claim of it gets as far as
    // paying.
    return task == "share_match" || ledger.taskClaimed(user, task);
}

Json taskJson(const CoinTask& task, const std::string& user, CoinLedger& ledger) {
    // A signed-out user (empty name) never reaches the ledger: the tasks then show as "未领" and
    // "disable". A signed-in user without bets gets "bet_once" with "completed" "0" and "gold"
    // "20".
    const bool done = !user.empty() && taskDone(user, task.name, ledger);
    return {{"name", task.name},
            {"title", task.title},
            {"status", !user.empty() && taskClaimed(user, task.name, ledger) ? "已领" : "未领"},
            {"enable", done ? "enable" : "disable"},
            {"number", "1"},
            {"completed", done ? "1" : "0"},
            {"gold", std::to_string(task.gold)}};
}

void answerTasks(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    Json tasks = Json::array();
    for (const auto& task : coinTasks()) tasks.push_back(taskJson(task, user, ledger));
    replyJson(response, Json{{"userinfo", coinUserLine(user, ledger)}, {"tasks", std::move(tasks)}}.dump());
}

void refuseClaim(httplib::Response& response, const std::string& info) {
    replyJson(response, Json{{"status", "fail"}, {"info", info}}.dump());
}

void answerClaim(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string user = signedInUser(request);
    if (user.empty()) return refuseClaim(response, "请先登录");
    const std::string name = requestParam(request, "name");
    const CoinTask* task = nullptr;
    // The pointer stays valid after the loop because the table is a static list. A name that
    // matches no entry leaves it null.
    for (const auto& each : coinTasks())
        if (name == each.name) task = &each;
    if (!task) return refuseClaim(response, "任务不存在");
    if (taskClaimed(user, name, ledger)) return refuseClaim(response, "奖励已领取");
    if (!taskDone(user, name, ledger)) return refuseClaim(response, "任务未完成");
    // Marking comes before paying, and a false result ends the request with the same text as the
    // check above, so coins are earned only on a successful mark.
    if (!ledger.claimTask(user, name)) return refuseClaim(response, "奖励已领取");
    const long long gold = ledger.earn(user, task->gold);
    replyJson(response, Json{{"status", "success"}, {"info", "领取成功"}, {"usergold", std::to_string(gold)}}.dump());
}

}  // namespace

std::vector<DynamicRoute> coinTaskRoutes(const std::shared_ptr<CoinLedger>& ledger) {
    return {
        {kGuessHost, "/guess/ajax/encourageInfo.php",
         [ledger](const auto& request, auto& response, const auto&) { answerTasks(request, response, *ledger); }},
        {kGuessHost, "/guess/ajax/doEncourage.php",
         [ledger](const auto& request, auto& response, const auto&) { answerClaim(request, response, *ledger); }},
    };
}

}  // namespace site
