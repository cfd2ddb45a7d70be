/*
 * Serves the message host from one in-memory list that lives as long as the process. The handlers
 * check the request's signature first, and those that answer with messages then go through store()
 * and shape what they find with entry(). Summary and list work on a snapshot copied under the
 * lock, while fetching a single entry changes its read mark in place, so later summaries and lists
 * reflect it. The list has to stay in descending id order, because paging walks it from the front.
 */
#include "MessageRoutes.h"

#include "SiteSigning.h"
#include "UserCentreRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <mutex>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMessageHost = "msg.qv.quorvex.test";
// Counts private messages and notices together, so a page may hold fewer than five of either kind.
constexpr std::size_t kListPage = 5;

// Filled by position in the list below, so a new or moved field means touching every entry. The
// text pointers refer to string literals, which keeps copies cheap and valid after the lock is
// released.
struct SiteMessage {
    long id;
    bool notice;
    const char* title;
    const char* body;
    const char* label;
    const char* createtime;
    bool read;
};

// The run's messages, newest first; read marks change as details are fetched.
class MessageStore {
public:
    // Returns a copy, so callers can build their JSON without holding the lock and without seeing
    // marks change halfway.
    std::vector<SiteMessage> all() {
        const std::lock_guard lock(mutex_);
        return messages_;
    }
    // Marks the entry read; false when there is no such entry of that kind.
    bool open(long id, bool notice, SiteMessage& found) {
        const std::lock_guard lock(mutex_);
        for (auto& message : messages_) {
            // Both id and kind must match: 13 is a notice, so asking for it as a private message
            // finds nothing and leaves it unread.
            if (message.id != id || message.notice != notice) continue;
            message.read = true;
            // Copied after the mark is set, so the answer already shows the entry as read. Without
            // a match the caller's object stays untouched.
            found = message;
            return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<SiteMessage> messages_{
        {14, false, "您的反馈已处理：比分推送延迟已修复", "<p>感谢您的反馈，<b>比分推送延迟</b>问题已在新版本中修复。</p>",
         "", "2026-12-14 09:30", false},
        {13, true, "星河联赛第18轮赛程调整通知", "<p>因天气原因，本轮两场比赛顺延一天举行。</p>", "星河联赛",
         "2026-12-13 18:00", false},
        {12, false, "欢迎来到看台，完善资料领取金币", "<p>完善个人资料即可领取 <b>50</b> 金币。</p>", "",
         "2026-12-13 10:12", true},
        {11, false, "您关注的话题有了新回复", "<p>快去看看球迷们怎么说。</p>", "", "2026-12-12 21:40", true},
        {10, false, "竞猜结果：东港 vs 西岭 您猜中了", "<p>恭喜，获得 <b>120</b> 金币。</p>", "", "2026-12-12 22:05",
         true},
        {9, true, "环湖篮球联赛全明星投票开启", "<p>为你支持的球员投上一票。</p>", "环湖篮球联赛", "2026-12-11 12:00",
         false},
        {8, false, "系统维护通知", "<p>本周四凌晨 2:00-4:00 进行系统维护。</p>", "", "2026-12-10 16:20", true},
        {7, false, "您的评论被设为热门", "<p>您在赛后点评中的评论获得了 100 个赞。</p>", "", "2026-12-09 23:11", true},
        {6, false, "新功能上线：文字直播支持弹幕", "<p>升级到新版本即可体验。</p>", "", "2026-12-08 09:00", true},
        {5, false, "金币奖励已到账", "<p>连续签到 7 天奖励 <b>30</b> 金币。</p>", "", "2026-12-07 08:00", true},
        {4, false, "您的昵称修改成功", "<p>新昵称已生效。</p>", "", "2026-12-06 19:45", true},
        {3, false, "手机绑定成功", "<p>您的账号已绑定手机。</p>", "", "2026-12-05 14:30", true},
        {2, false, "账号安全提醒", "<p>请勿向他人透露验证码。</p>", "", "2026-12-04 11:00", true},
        {1, false, "欢迎加入看台", "<p>在这里和球迷一起看球、聊球。</p>", "", "2026-12-01 10:00", true},
    };
};

// A function-local static is built once, on first use, even with concurrent requests; sharing that
// one object is what carries read marks from one request to the next.
MessageStore& store() {
    static MessageStore messages;
    return messages;
}

// Recomputes the signature as the MD5 hex of user name, salt and time joined in that order without
// separators. A missing user or sign fails outright, and the comparison is exact, letter case
// included.
bool signedByUser(const httplib::Request& request) {
    const std::string sign = request.has_param("sign") ? request.get_param_value("sign") : "";
    const std::string time = request.has_param("time") ? request.get_param_value("time") : "";
    const std::string user = signedInUser(request);
    return !user.empty() && !sign.empty() && sign == siteMd5Hex(user + clientServiceKey("messageSalt") + time);
}

// Returns void so that handlers can refuse and leave in a single return statement.
void refuseMessage(httplib::Response& response, const std::string& info) {
    replyJson(response, Json{{"status", "error"}, {"info", info}}.dump());
}

// An empty readtime is what marks an entry as unread; a read one reports its creation time there,
// as the store keeps no separate reading time.
Json entry(const SiteMessage& message) {
    return Json{{"id", message.id},
                {"title", message.title},
                {"content", message.body},
                {"label", message.label},
                {"createtime", message.createtime},
                {"readtime", message.read ? message.createtime : ""},
                {"messageType", message.notice ? 1 : 0}};
}

void answerSignIn(const httplib::Request& request, httplib::Response& response) {
    if (!signedByUser(request)) return refuseMessage(response, "校验失败");
    replyJson(response, Json{{"status", "success"}, {"info", "ok"}}.dump());
}

// The two kinds are filtered differently: notices are listed whether read or not, private messages
// only while unread. On a fresh run that gives message 14 with a count of 1, and notices 13 and 9.
void answerSummary(const httplib::Request& request, httplib::Response& response) {
    if (!signedByUser(request)) return refuseMessage(response, "校验失败");
    Json privateList = Json::array();
    Json notices = Json::array();
    for (const auto& message : store().all()) {
        if (message.notice) {
            notices.push_back(entry(message));
        } else if (!message.read) {
            privateList.push_back(entry(message));
        }
    }
    const auto count = privateList.size();
    replyJson(response, Json{{"status", "success"},
                             {"data", {{"msg", {{"count", count}, {"list", privateList}}}, {"notice", {{"list", notices}}}}}}
                            .dump());
}

void answerList(const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts& parts) {
    if (!signedByUser(request)) return refuseMessage(response, "校验失败");
    // atol yields 0 for text that is not a number, which then means the newest page.
    const long cursor = std::atol(parts[0].c_str());
    Json privateList = Json::array();
    Json notices = Json::array();
    std::size_t taken = 0;
    for (const auto& message : store().all()) {
        if (taken == kListPage) break;
        // The cursor is exclusive, so a client passes the lowest id it already has. Cursor 0 gives
        // 14 to 10, cursor 10 gives 9 to 5, and cursor 5 gives the last four.
        if (cursor != 0 && message.id >= cursor) continue;
        (message.notice ? notices : privateList).push_back(entry(message));
        ++taken;
    }
    replyJson(response, Json{{"status", "success"},
                             {"data", {{"msg", {{"list", privateList}}}, {"notice", {{"list", notices}}}}}}
                            .dump());
}

void answerSingle(const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts& parts,
                  bool notice) {
    // The signature comes before open(), so a refused request does not change a read mark.
    if (!signedByUser(request)) return refuseMessage(response, "校验失败");
    SiteMessage found{};
    if (!store().open(std::atol(parts[0].c_str()), notice, found)) return refuseMessage(response, "消息不存在或已删除");
    replyJson(response, Json{{"status", "success"}, {"data", entry(found)}}.dump());
}

}  // namespace

std::vector<DynamicRoute> messageRoutes() {
    using Parts = DynamicRoute::Parts;
    // answerList already has the handler's signature and is passed as it is; the others are
    // wrapped to drop the path parts or to fix which kind is looked up.
    return {
        {kMessageHost, "/register/signIn",
         [](const httplib::Request& request, httplib::Response& response, const Parts&) {
             answerSignIn(request, response);
         }},
        {kMessageHost, "/message",
         [](const httplib::Request& request, httplib::Response& response, const Parts&) {
             answerSummary(request, response);
         }},
        {kMessageHost, "/message/list/*", answerList},
        {kMessageHost, "/message/single/*",
         [](const httplib::Request& request, httplib::Response& response, const Parts& parts) {
             answerSingle(request, response, parts, false);
         }},
        {kMessageHost, "/notice/single/*",
         [](const httplib::Request& request, httplib::Response& response, const Parts& parts) {
             answerSingle(request, response, parts, true);
         }},
    };
}

}  // namespace site
