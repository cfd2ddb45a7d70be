/*
 * Turns calls for forum pages, votes, favourites, replies and reports into HTTP requests. A
 * request method only gathers its fields and path; the shared `start` creates the client, points
 * it at the forum domain, starts it and returns the tag, with `get` and `post` as shorthands for
 * the two plain methods. The two multipart requests call `start` directly, because they also carry
 * `params`. Ids pass mostly through `idText`, which turns values below a minimum into an empty
 * field instead of leaving the field out.
 */
#include "forum/HttpClientBBS.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "platform/foundation/Json.h"

#include <set>

namespace {

using fnd::Json;

constexpr const char* kDevice = "ios";

// A decimal text, or "" below `minimum` (the server takes no negative id).
std::string idText(std::int64_t value, std::int64_t minimum = 0) {
    // With the default minimum, 0 gives "0" and -1 gives ""; with a minimum of 1, 0 gives "" as
    // well. Callers pass 1 where 0 stands for no id.
    return value >= minimum ? std::to_string(value) : std::string();
}

// The single place where a client is made and started, so a change here reaches all the requests
// of this struct.
std::uint64_t start(std::int32_t method, const std::string& path, const Json& fields, HttpClient::HttpBlock block,
                    const std::shared_ptr<HttpClientParam>& params = nullptr) {
    // Only the multipart form takes `params`; for the other methods the argument is ignored, which
    // is why its default is null.
    const auto client = method == HttpClient::kMethodMultipart
                            ? HttpClient::httpClient(method, path, params, fields, nullptr, std::move(block))
                            : HttpClient::httpClient(method, path, fields, nullptr, std::move(block));
    // The domain has to be set before the start, as the request is sent from there.
    client->data.setMainUrl(HttpClientBBS::forumDomain());
    // The block already hears its first state inside this call, before the caller has the tag; it
    // can't rely on a tag stored from the return value at that point.
    client->startAsynchronous();
    return client->tag();
}

std::uint64_t get(const std::string& path, const Json& fields, HttpClient::HttpBlock block) {
    return start(HttpClient::kMethodGet, path, fields, std::move(block));
}

std::uint64_t post(const std::string& path, const Json& fields, HttpClient::HttpBlock block) {
    return start(HttpClient::kMethodPost, path, fields, std::move(block));
}

}  // namespace

// Read anew for every request, so a configuration that arrives later takes effect with the next
// one.
std::string HttpClientBBS::forumDomain() {
    const Json& bbs = AppConfig::sharedManager().bbs;
    // The order of the checks matters: the key is looked up only in an object known to hold it,
    // and read as text only when it is text. Anything else falls through to the host table.
    if (bbs.is_object() && bbs.contains("domain") && bbs["domain"].is_string()) return bbs["domain"].get<std::string>();
    return HostTable::shared().host("forum");
}

std::string HttpClientBBS::favouriteLabels() {
    // The push labels of the chosen sport: none while no sport is chosen.
    const auto& choice = KRTOnlyCara::sharedInstance();
    // The set removes labels that both sources name and gives a sorted order, so the same choices
    // yield the same text whatever order they were made in.
    std::set<std::string> labels;
    if (choice.checkoutOnlyCaraSelectStatus()) labels = choice.checkoutOnlyCaraPushLabels();
    const auto& hot = AttentionTeamManager::sharedManager().teamHotLabels;
    // Added whether or not a sport is chosen; with neither source the result is an empty string.
    labels.insert(hot.begin(), hot.end());
    std::string joined;
    // The comma goes before a label once there is text already, so "a" and "b" become "a,b" with
    // none at either end.
    for (const auto& label : labels) joined += (joined.empty() ? "" : ",") + label;
    return joined;
}

std::uint64_t HttpClientBBS::requestBBSColumnDataWithHttpResultBlock(Block block) {
    return post("/forum/forum", Json{{"device", kDevice}, {"fav_list", favouriteLabels()}}, std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSMyInfoDataWithHttpResultBlock(Block block) {
    return get("/user/userinfo", Json::object(), std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSMyTopicDataByFid(std::int64_t fid, long page, long pageNum, std::int64_t uid,
                                                        const std::optional<std::string>& platform, Block block) {
    // `uid` goes through idText: a negative value sends an empty `uid`, while the field itself is
    // still present.
    Json fields{{"fid", idText(fid)}, {"page", page}, {"per_page_num", pageNum}, {"uid", idText(uid)}, {"device", kDevice}};
    // An empty string is still sent as `platform`; only a missing value leaves the field out.
    if (platform) fields["platform"] = *platform;
    return get("/forum/thread_list", fields, std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSMyFavoriteDataByIdType(const std::string& idType, long page, long pageNum,
                                                              Block block) {
    return get("/favorite/list", Json{{"idtype", idType}, {"page", page}, {"per_page_num", pageNum}, {"device", kDevice}},
               std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSMyReplyByPage(long page, long pageNum, Block block) {
    return get("/user/user_post", Json{{"page", page}, {"per_page_num", pageNum}, {"device", kDevice}}, std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSMyNoticeDataByPage(long page, long pageNum, std::int64_t lastId, Block block) {
    // `last_id` is sent as a plain number here, so 0 and negative values go out as they are,
    // unlike `last_tid` in the topic list.
    return get("/message/list",
               Json{{"page", page}, {"per_page_num", pageNum}, {"last_id", lastId}, {"device", kDevice}},
               std::move(block));
}

std::uint64_t HttpClientBBS::addfavoriteById(std::int64_t id, const std::string& idType, const std::string& title,
                                             const std::string& descript, Block block) {
    // The id is a plain number whose meaning depends on `idType`, so the two have to be passed as
    // a matching pair. The same pair is needed to delete the favourite.
    return get("/favorite/add",
               Json{{"id", id}, {"idtype", idType}, {"title", title}, {"description", descript}, {"device", kDevice}},
               std::move(block));
}

std::uint64_t HttpClientBBS::cancleFavoriteById(std::int64_t id, const std::string& idType, Block block) {
    return get("/favorite/del", Json{{"id", id}, {"idtype", idType}, {"device", kDevice}}, std::move(block));
}

std::uint64_t HttpClientBBS::postUpAndDownByTid(std::int64_t tid, std::int64_t pid, const std::string& doWhat,
                                                Block block) {
    return get("/forum/post_up_down",
               Json{{"tid", idText(tid)}, {"pid", idText(pid)}, {"do", doWhat}, {"device", kDevice}}, std::move(block));
}

std::uint64_t HttpClientBBS::sendTopicByFid(std::int64_t fid, const std::string& title, const std::string& content,
                                            long special, long overt, long maxChoices, const std::string& expiration,
                                            const std::vector<std::string>& polloption,
                                            const std::shared_ptr<HttpClientParam>& params, Block block) {
    // `special` is sent for ordinary topics too; the server is told the kind of post in either
    // case.
    Json fields{{"fid", fid}, {"title", title}, {"content", content}, {"device", kDevice}, {"special", special}};
    // For any other value the poll arguments are ignored, so callers may pass whatever they have
    // for them.
    if (special == 1) {
        fields["overt"] = overt;
        fields["maxchoice"] = maxChoices;
        fields["expiration"] = expiration;
        // The keys number the options from 0 in the order given: {"Yes", "No"} becomes
        // polloption[0]=Yes and polloption[1]=No. Reordering the vector reorders the poll.
        for (std::size_t index = 0; index < polloption.size(); ++index)
            fields["polloption[" + std::to_string(index) + "]"] = polloption[index];
    }
    return start(HttpClient::kMethodMultipart, "/forum/post", fields, std::move(block), params);
}

std::uint64_t HttpClientBBS::requestBBSTopicDataByTid(std::int64_t tid, long page, long pageNum, std::int64_t uid,
                                                      const std::string& orderBy, long position, std::int64_t lastPid,
                                                      Block block) {
    Json fields{{"tid", idText(tid)}, {"page", page},         {"per_page_num", pageNum},
                {"uid", idText(uid)}, {"order_type", orderBy}, {"device", kDevice}};
    // Position 0 asks for an ordinary page, and neither field is present at all. From 1 on both
    // are, with `last_pid` empty when `lastPid` is below 1.
    if (position >= 1) {
        fields["post_position"] = position;
        fields["last_pid"] = idText(lastPid, 1);
    }
    return get("/forum/post_list", fields, std::move(block));
}

std::uint64_t HttpClientBBS::sendReplyByTid(std::int64_t tid, std::int64_t replyId, const std::string& content,
                                            const std::shared_ptr<HttpClientParam>& params, Block block) {
    // An answer to the topic itself can pass a negative `replyId`, which becomes an empty
    // `replay_id`; 0 would be sent as "0". The field's spelling is part of the request.
    const Json fields{{"tid", tid}, {"replay_id", idText(replyId)}, {"content", content}, {"device", kDevice}};
    return start(HttpClient::kMethodMultipart, "/forum/comment", fields, std::move(block), params);
}

std::uint64_t HttpClientBBS::requestBBSTOPTopicDataByFid(std::int64_t fid, Block block) {
    return get("/forum/top_thread", Json{{"fid", idText(fid)}, {"device", kDevice}}, std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSHotReplyPostDataByTid(std::int64_t tid, Block block) {
    return get("/forum/hot_post", Json{{"tid", idText(tid)}, {"device", kDevice}}, std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSTopicDataByFid(std::int64_t fid, long page, long pageNum, std::int64_t uid,
                                                      std::int64_t lastTid, const std::string& lastPostTime,
                                                      Block block) {
    // For a first page, a `lastTid` of 0 becomes an empty `last_tid`, not "0".
    return get("/forum/forum_thread_list",
               Json{{"fid", idText(fid)},
                    {"page", page},
                    {"per_page_num", pageNum},
                    {"uid", idText(uid)},
                    {"last_tid", idText(lastTid, 1)},
                    {"last_post_time", lastPostTime},
                    {"device", kDevice}},
               std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSUserReportByPid(std::int64_t pid, std::int64_t posttableid,
                                                       const std::string& reason, Block block) {
    // The minimums differ: a post id starts at 1, while table 0 is a valid value and is sent as
    // "0".
    return post("/user/report", Json{{"pid", idText(pid, 1)}, {"posttableid", idText(posttableid)}, {"reason", reason}},
                std::move(block));
}

std::uint64_t HttpClientBBS::requestBBSVoteWithTid(std::int64_t tid, const std::vector<std::string>& options,
                                                   Block block) {
    Json fields{{"tid", idText(tid, 1)}};
    // The index in the key is only the place in the list; the choice itself is the value. {"3",
    // "7"} becomes options[0]=3 and options[1]=7, and an empty list sends the `tid` alone.
    for (std::size_t index = 0; index < options.size(); ++index)
        fields["options[" + std::to_string(index) + "]"] = options[index];
    return post("/forum/poll", fields, std::move(block));
}
