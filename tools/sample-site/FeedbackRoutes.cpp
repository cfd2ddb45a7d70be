/*
 * Plays a customer service chat in which a device's messages are kept in memory and answered with
 * a fixed text after a short delay. Handlers check the device id and then go through the one
 * Conversations object, which locks itself and hands out copies, so replies are built without
 * holding the lock. A delayed answer is stored at once with a time from which it shows, so no
 * timer or thread is needed. Reading leaves out entries whose time has not come.
 */
#include "FeedbackRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr const char* kFeedbackHost = "feedback.qv.quorvex.test";
constexpr std::size_t kChatPage = 5;
constexpr const char* kSamplePicture = "http://img.qvcdn.quorvex.test/ad/pop-jersey.png";
constexpr const char* kGreeting = "您好，这里是看台客服，请问有什么可以帮您？";
constexpr const char* kAnswer = "收到您的反馈，我们会尽快处理，感谢支持！";

struct ChatEntry {
    long id;
    bool fromService;
    std::string content;
    bool picture = false;
    // The default is the clock's epoch, which makes the opening messages visible at once.
    SteadyTime visibleFrom{};
};

// The conversations of the run, by device id.
class Conversations {
public:
    // The visible messages of a device's conversation (made on first use).
    std::vector<ChatEntry> of(const std::string& uuid) {
        const std::lock_guard lock(mutex_);
        std::vector<ChatEntry> visible;
        // One reading of the clock serves the whole pass, so entries are judged against the same
        // moment.
        const auto now = std::chrono::steady_clock::now();
        for (const auto& message : conversation(uuid))
            if (message.visibleFrom <= now) visible.push_back(message);
        return visible;
    }
    void add(const std::string& uuid, bool fromService, std::string content, bool picture, double delaySeconds = 0) {
        const std::lock_guard lock(mutex_);
        // The delay is cut to whole milliseconds: 2.0 seconds gives 2000.
        const auto delay = std::chrono::milliseconds(static_cast<long>(delaySeconds * 1000));
        // The conversation is looked up before the id is taken, so on a device's first message the
        // three opening entries get their ids first: with a fresh counter they are 1001 to 1003
        // and the new message is 1004.
        conversation(uuid).push_back({++lastId_, fromService, std::move(content), picture,
                                      std::chrono::steady_clock::now() + delay});
    }

private:
    // The caller must hold mutex_; locking here again would deadlock, as std::mutex is not
    // recursive. The returned reference must not be used after the lock is released.
    std::vector<ChatEntry>& conversation(const std::string& uuid) {
        auto [at, made] = chats_.try_emplace(uuid);
        if (made) {
            at->second = {{++lastId_, false, "上次的比赛推送没有声音"},
                          {++lastId_, true, "已经记录，新版本会修复推送声音问题"},
                          {++lastId_, true, kGreeting}};
        }
        return at->second;
    }

    std::mutex mutex_;
    // One counter serves the whole set of devices, so ids rise within a conversation but may have
    // gaps.
    long lastId_ = 1000;
    std::map<std::string, std::vector<ChatEntry>> chats_;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
Conversations& conversations() {
    static Conversations chats;
    return chats;
}

// A missing parameter and an empty one look the same to the callers.
std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// "status" tells the sides apart: "1" for the service, "0" for the user. A picture message shows
// the fixed sample picture at 200 by 200, whatever was uploaded.
Json entryJson(const ChatEntry& message, const std::string& uuid) {
    Json json{{"id", std::to_string(message.id)}, {"uuid", uuid},      {"content", message.content},
              {"pic_id", ""},                     {"file_id", ""},     {"add_time", ""},
              {"is_read", "1"},                   {"status", message.fromService ? "1" : "0"}};
    json["url"] = message.picture ? kSamplePicture : "";
    json["thumb_url"] = message.picture ? kSamplePicture : "";
    json["width"] = message.picture ? 200 : 0;
    json["height"] = message.picture ? 200 : 0;
    return json;
}

void replyMessages(httplib::Response& response, const std::vector<ChatEntry>& messages, const std::string& uuid) {
    Json data = Json::array();
    for (const auto& message : messages) data.push_back(entryJson(message, uuid));
    replyJson(response, Json{{"status", true}, {"data", data}, {"msg", ""}}.dump());
}

// "data" stays an empty array, so a refusal has the same shape as a message reply.
void refuseChat(httplib::Response& response, const std::string& text) {
    replyJson(response, Json{{"status", false}, {"data", Json::array()}, {"msg", text}}.dump());
}

// Keeps the order, oldest first: of eight messages it returns the last five, and with five or
// fewer it returns them all.
std::vector<ChatEntry> newest(const std::vector<ChatEntry>& all) {
    const auto from = all.size() > kChatPage ? all.end() - kChatPage : all.begin();
    return {from, all.end()};
}

// "content", "upmore" or "downmore".
void answerConversation(const httplib::Request& request, httplib::Response& response, const std::string& kind) {
    const std::string uuid = param(request, "uuid");
    if (uuid.empty() || param(request, "type") != "2") return refuseChat(response, "缺少设备信息");
    const auto all = conversations().of(uuid);
    const std::string idText = param(request, "id");
    // "content" ignores any id.
    if (kind == "content" || idText.empty()) return replyMessages(response, newest(all), uuid);
    // Text that is not a number becomes 0, which is below the ids in use: "upmore" then finds
    // nothing and "downmore" returns all visible messages.
    const long id = std::atol(idText.c_str());
    std::vector<ChatEntry> picked;
    for (const auto& message : all)
        if (kind == "upmore" ? message.id < id : message.id > id) picked.push_back(message);
    // Trimming from the front keeps the five nearest to the id: with 1001 to 1009 before it, 1005
    // to 1009 remain. "downmore" is not trimmed.
    if (kind == "upmore" && picked.size() > kChatPage) picked.erase(picked.begin(), picked.end() - kChatPage);
    replyMessages(response, picked, uuid);
}

void answerAdd(const httplib::Request& request, httplib::Response& response) {
    const std::string uuid = param(request, "uuid");
    const std::string content = param(request, "content");
    if (uuid.empty() || content.empty()) return refuseChat(response, "内容不能为空");
    // The user's text goes in first so that its id is lower than that of the answer.
    conversations().add(uuid, false, content, false);
    conversations().add(uuid, true, kAnswer, false, 2.0);
    replyJson(response, Json{{"status", true}, {"msg", ""}}.dump());
}

void answerUpload(const httplib::Request& request, httplib::Response& response) {
    const std::string uuid = param(request, "uuid");
    if (uuid.empty() || request.body.empty()) return refuseChat(response, "上传失败");
    // The body only has to be non-empty; its bytes are not kept.
    conversations().add(uuid, false, "", true);
    replyJson(response, Json{{"status", true}, {"msg", ""}}.dump());
}

void answerUserInfo(const httplib::Request& request, httplib::Response& response) {
    if (param(request, "uuid").empty()) return refuseChat(response, "缺少设备信息");
    replyJson(response, Json{{"status", true}, {"msg", ""}}.dump());
}

// Takes a plain function pointer, so a lambda passed here must not capture anything.
DynamicRoute route(const char* path, void (*reply)(const httplib::Request&, httplib::Response&)) {
    return {kFeedbackHost, path,
            [reply](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
                reply(request, response);
            }};
}

// The kind forms the end of the path and also selects the behaviour, so it must be one that
// answerConversation knows.
DynamicRoute conversationRoute(const std::string& kind) {
    return {kFeedbackHost, "/api/feedback/" + kind,
            [kind](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
                answerConversation(request, response, kind);
            }};
}

}  // namespace

std::vector<DynamicRoute> feedbackRoutes() {
    return {
        route("/api/feedback/userinfo", answerUserInfo),
        conversationRoute("content"),
        conversationRoute("upmore"),
        conversationRoute("downmore"),
        route("/api/feedback/add", answerAdd),
        route("/api/feedback/uploadimg", answerUpload),
        route("/api/autoresponse/content",
              [](const httplib::Request&, httplib::Response& response) {
                  // This greeting is the same for any caller and touches no conversation.
                  replyJson(response, Json{{"status", true}, {"data", {{{"content", kGreeting}}}}}.dump());
              }),
        route("/api/feedback/userexist",
              [](const httplib::Request& request, httplib::Response& response) {
                  // Only tells whether an id was sent; it neither looks up nor creates a
                  // conversation.
                  replyJson(response, Json{{"status", !param(request, "uuid").empty()}}.dump());
              }),
    };
}

}  // namespace site
