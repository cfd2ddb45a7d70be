/*
 * Answers the profile, coin, update and follow calls from member records held in memory. A handler
 * works out who is signed in and whether `usercode` names someone else, then reads or changes a
 * record inside Members::with, which holds one mutex for the whole callback. What leaves the
 * callback is a copy, so the reply is written after the lock is released. The coin answer also
 * takes its balance from the CoinLedger, which profileRoutes binds into that route.
 */
#include "ProfileRoutes.h"

#include "CoinLedger.h"
#include "SiteHosts.h"
#include "SiteSigning.h"
#include "UserCentreRoutes.h"
#include "UserTalkRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAvatarBase = "http://img.qvcdn.quorvex.test/avatar/";

// Both parts are sent to clients as they stand, `record` by the member information and `money` by
// the coin call, so the type of each value (text, number or boolean) is part of the answer.
struct Member {
    Json record;
    Json money;
};

// The records changed during the run, by site name ("" for the fictional member).
class Members {
public:
    // Runs `change` under the lock and returns its result by value, so no reference into the store
    // gets out through it. The mutex is not recursive: a callback must not call with() again.
    // signedIn() and other() do not lock by themselves and have to be called from inside a
    // callback.
    template <class F>
    auto with(F&& change) {
        const std::lock_guard lock(mutex_);
        return change(*this);
    }
    // Finds the user or creates one with the sample values. The code comes from the number of
    // users so far: the first gets "10000", the second "10001". Users are not removed, so a code
    // is not given out twice. The reference stays valid when later users are added, because a
    // std::map does not move its elements.
    Member& signedIn(const std::string& name) {
        auto found = users_.find(name);
        if (found != users_.end()) return found->second;
        const std::string code = std::to_string(10000 + users_.size());
        Member member{Json{{"uid", code},
                           {"userid", code},
                           {"username", name},
                           {"logo", std::string(kAvatarBase) + "fan-member.png"},
                           {"platform", "mobile"},
                           {"regtime", "2024-03-02"},
                           {"lasttime", "2026-12-01 20:15"},
                           {"follownum", 12},
                           {"fansnum", 8},
                           {"fansincre", 0},
                           {"isfollow", false},
                           {"isauth", "0"},
                           {"authinfo", ""},
                           {"gender", "男"},
                           {"city", "北京"},
                           {"birthday", "1990-06-18"},
                           {"phone", ""},
                           {"change", true},
                           {"title", "给自己起个响亮的昵称吧"}},
                      Json{{"gold", "1000"}, {"bet_gold", "300"}, {"bet_times", "14"}, {"win_gold", "420"},
                           {"win_times", "6"}, {"usercode", code}, {"gold_rank", "36"}}};
        return users_.emplace(name, std::move(member)).first->second;
    }
    Member& other() { return other_; }

private:
    std::mutex mutex_;
    std::map<std::string, Member> users_;
    Member other_{Json{{"uid", kProfileMemberCode},
                       {"userid", kProfileMemberCode},
                       {"username", kProfileMemberName},
                       {"logo", std::string(kAvatarBase) + "qiuyou-ajie.png"},
                       {"platform", "mobile"},
                       {"regtime", "2023-08-19"},
                       {"follownum", "5"},
                       {"fansnum", "21"},
                       {"isfollow", 0},
                       {"isauth", "1"},
                       {"authinfo", "足球专栏作者"},
                       {"gender", "男"},
                       {"city", "杭州"},
                       {"birthday", "1995-04-12"},
                       {"change", 0},
                       {"title", ""}},
                  Json{{"gold", "560"}, {"bet_gold", "120"}, {"bet_times", "9"}, {"win_gold", "80"},
                       {"win_times", "3"}, {"usercode", kProfileMemberCode}, {"gold_rank", "102"}}};
};

// The store is built on the first call, which the language makes thread-safe, and all handlers
// share it until the process ends.
Members& members() {
    static Members store;
    return store;
}



void refuseProfile(httplib::Response& response, const std::string& info) {
    replyJson(response, Json{{"status", "error"}, {"info", info}}.dump());
}

// An empty `usercode` counts as none: the call is then about the signed-in user.
bool asksForOther(const httplib::Request& request) { return !requestParam(request, "usercode").empty(); }

// The count as a number, whether the record holds a number or a text.
long long countOf(const Json& value) {
    if (value.is_number()) return value.get<long long>();
    // A text without leading digits gives 0, and so does a value that is neither number nor text,
    // such as a boolean.
    return value.is_string() ? std::atoll(value.get<std::string>().c_str()) : 0;
}

// Only a call about oneself needs a signed-in user; with a `usercode` the record is given to
// anyone.
void answerMemberInfo(const httplib::Request& request, httplib::Response& response) {
    const std::string name = signedInUser(request);
    if (name.empty() && !asksForOther(request)) return refuseProfile(response, "请先登录");
    // Asked before the check below, which would otherwise refuse the codes that talkMemberRecord
    // knows.
    if (const auto sample = talkMemberRecord(requestParam(request, "usercode")))
        return replyJson(response, sample->dump());
    if (asksForOther(request) && requestParam(request, "usercode") != kProfileMemberCode)
        return refuseProfile(response, "用户不存在");
    const Json record = members().with([&](Members& all) {
        return asksForOther(request) ? all.other().record : all.signedIn(name).record;
    });
    replyJson(response, record.dump());
}

void answerMoney(const httplib::Request& request, httplib::Response& response, CoinLedger& ledger) {
    const std::string name = signedInUser(request);
    if (name.empty() && !asksForOther(request)) return refuseProfile(response, "请先登录");
    Json money = members().with([&](Members& all) {
        return asksForOther(request) ? all.other().money : all.signedIn(name).money;
    });
    // Replaces the stored sample amount in the copy only, as text like the other coin values. The
    // other member keeps the stored "gold".
    if (!asksForOther(request)) money["gold"] = std::to_string(ledger.balance(name));
    replyJson(response, money.dump());
}

void answerUpdate(const httplib::Request& request, httplib::Response& response) {
    const std::string name = signedInUser(request);
    if (name.empty()) return refuseProfile(response, "请先登录");
    const Json reply = members().with([&](Members& all) {
        Json& record = all.signedIn(name).record;
        // A request with `name` is a nickname change and nothing else: each path in this block
        // returns, so other fields sent along are not stored.
        if (request.has_param("name")) {
            const std::string newName = requestParam(request, "name");
            if (!record.value("change", false)) return Json{{"status", "error"}, {"info", "昵称只能修改一次"}};
            if (newName.empty()) return Json{{"status", "error"}, {"info", "昵称不能为空"}};
            // Only the shown name changes. The map key stays the signed-in name, so the user's
            // next request still finds this record.
            record["username"] = newName;
            record["change"] = false;
            return Json{{"status", "success"}, {"info", "昵称修改成功"}};
        }
        // Only the fields that were sent are overwritten; the others keep their values.
        for (const char* field : {"gender", "city", "birthday"})
            if (request.has_param(field)) record[field] = requestParam(request, field);
        return Json{{"status", "success"}, {"info", "资料已保存"}};
    });
    replyJson(response, reply.dump());
}

void answerFollow(const httplib::Request& request, httplib::Response& response) {
    const std::string name = signedInUser(request);
    if (name.empty()) return refuseProfile(response, "请先登录");
    if (requestParam(request, "usercode") != kProfileMemberCode) return refuseProfile(response, "用户不存在");
    // Any `type` other than "follow" counts as unfollow.
    const bool follow = requestParam(request, "type") == "follow";
    const Json reply = members().with([&](Members& all) {
        // Both records are changed in one callback, so no other request sees one count changed
        // without the other. Creating the user in signedIn() does not disturb `other`, which lives
        // outside the map.
        Json& other = all.other().record;
        Json& self = all.signedIn(name).record;
        // The state is stored as 0 or 1; the comparison with true covers a boolean, which countOf
        // would turn into 0.
        const bool following = countOf(other["isfollow"]) != 0 || other["isfollow"] == true;
        // Asking for the state that already holds is refused before the counts are touched, so a
        // repeated request cannot count twice.
        if (following == follow) return Json{{"status", "error"}, {"info", follow ? "已经关注过了" : "尚未关注"}};
        // A first follow takes "fansnum" from "21" to "22" and a new user's "follownum" from 12 to
        // 13; unfollowing takes both back. The first is kept as text and the second as a number,
        // as in the starting records.
        const int step = follow ? 1 : -1;
        other["isfollow"] = follow ? 1 : 0;
        other["fansnum"] = std::to_string(countOf(other["fansnum"]) + step);
        self["follownum"] = countOf(self["follownum"]) + step;
        return Json{{"status", "success"}, {"info", follow ? "关注成功" : "已取消关注"}};
    });
    replyJson(response, reply.dump());
}

void answerAuthPage(const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "<html><head><meta charset=\"utf-8\"><title>实名认证</title></head><body>"
        "<h3>实名认证</h3><p>认证后，昵称旁会显示认证标识。请准备好身份证件，按页面提示提交资料。</p>"
        "</body></html>",
        "text/html; charset=utf-8");
}


}  // namespace

std::vector<DynamicRoute> profileRoutes(const std::shared_ptr<CoinLedger>& ledger) {
    // The coin route has its own lambda because answerMoney needs the ledger; capturing the shared
    // pointer by value keeps the ledger alive as long as the route.
    return {userCentreRoute(kUserCentreHost, "/usercenter/member_info.php", answerMemberInfo),
            {kGuessHost, "/guess/ajax/userMoney.php",
             [ledger](const auto& request, auto& response, const auto&) { answerMoney(request, response, *ledger); }},
            userCentreRoute(kUserCentreHost, "/usercenter/update_member.php", answerUpdate),
            userCentreRoute(kUserCentreHost, "/usercenter/follow.php", answerFollow),
            userCentreRoute(kUserCentreHost, "/usercenter/auth.php", answerAuthPage)};
}

}  // namespace site
