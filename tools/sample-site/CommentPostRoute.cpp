/*
 * Accepts a posted comment, checks it, gives it an id and a time, and puts it into the shared
 * store of posted comments. The checks run in a fixed order (fields, content, signature) and the
 * first failure ends the request, so a refused post uses no id and stores nothing.
 */
#include "CommentPostRoute.h"

#include "PostedComments.h"
#include "SiteClock.h"
#include "SiteHosts.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

// The order decides which name a refusal gives when several fields are missing: the first one in
// this list.
constexpr const char* kPostFields[] = {"content", "file",   "udid",     "username", "device", "userinfo", "sysver",
                                       "appver",  "openid", "parentid", "key",      "t",      "room_id"};
constexpr long long kFirstCommentId = 990001;

void refusePost(httplib::Response& response, const std::string& info) {
    replyJson(response, Json{{"status", "error"}, {"info", info}}.dump());
}

void answerPost(const httplib::Request& request, httplib::Response& response, const SiteClock& clock,
                PostedComments& posted, std::atomic<long long>& nextId) {
    for (const char* field : kPostFields) {
        // Only presence counts here, so an empty "file" or "parentid" passes; "content" gets its
        // own check for being empty.
        if (!request.has_param(field)) return refusePost(response, std::string("缺少参数") + field);
    }
    const std::string content = requestParam(request, "content");
    if (content.empty()) return refusePost(response, "评论内容不能为空");
    const std::string openId = requestParam(request, "openid");
    const std::string t = requestParam(request, "t");
    // The key is compared only when "openid" is empty; a post with an "openid" needs the "key"
    // field but not a matching value.
    if (openId.empty() && requestParam(request, "key") != siteMd5Hex(t + clientServiceKey("commentPostSalt")))
        return refusePost(response, "签名错误，请升级客户端");
    PostedComment comment;
    comment.file = requestParam(request, "file");
    comment.content = content;
    comment.username = requestParam(request, "username");
    comment.openid = openId;
    comment.parentId = requestParam(request, "parentid");
    comment.roomId = requestParam(request, "room_id");
    // The atomic post-increment gives simultaneous posts different ids: 990001, then 990002.
    comment.id = std::to_string(nextId++);
    comment.time = clock.now();
    // The answer is built before the move below, since it copies the id and room out of the
    // comment.
    const Json answer{{"status", "success"}, {"info", "发表成功"}, {"id", comment.id}, {"act", ""},
                      {"room_id", comment.roomId}};
    posted.add(std::move(comment));
    replyJson(response, answer.dump());
}

}  // namespace

std::vector<DynamicRoute> commentPostRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<PostedComments>& posted) {
    // The counter is shared with the handler because an atomic cannot be copied, while a handler
    // kept in a std::function must be copyable.
    auto nextId = std::make_shared<std::atomic<long long>>(kFirstCommentId);
    return {{kCommentHost, "/mobile/post.php", [clock, posted, nextId](const auto& request, auto& response, const auto&) {
                 answerPost(request, response, *clock, *posted, *nextId);
             }}};
}

}  // namespace site
