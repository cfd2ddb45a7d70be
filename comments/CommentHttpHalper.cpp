/*
 * Builds comment-server addresses, sends them through the block request layer and turns each
 * answer into plain values for the caller's block. The three reads (hot list, newest page, count)
 * choose between cache files and PHP pages by the configured comment version, while posting and
 * voting go to the comment host under either version. In cache mode the file name becomes part of
 * the path, so it must pass commentFilePath first; a refused name is answered through failLater
 * without sending a request. Both votes share sendVote, and the count request feeds its root
 * counter into startPageForRootCount.
 */
#include "comments/CommentHttpHalper.h"

#include "account/QVPhoneValidViewController.h"
#include "ui/ApplicationShell.h"
#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kCommentAppName = "quorvex";
constexpr const char* kCommentPlatform = "ios";

// Read from the configuration on each request, so a changed version takes effect with the next
// call.
bool usesCommentCacheFiles() { return AppConfig::sharedManager().commentVersion == 2; }

// Whole seconds since 1970, as the cache-file addresses write them ("%d").
int commentTimeKey() { return static_cast<int>(static_cast<std::int64_t>(fnd::Clock::current().now())); }

std::string queryValue(const std::string& text) { return fnd::percentEscapeQueryValue(text); }

// Shaped as a URL-domain error so that a block handles a refused name through the same error
// argument as a failed transfer.
fnd::Error refusedFileNameError(const std::string& filename) {
    return fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorBadUrl, "评论文件名无效: " + filename, fnd::Json::object()};
}

NeiyeCommentList commentRecordsOf(const fnd::Json& array) { return NeiyeCommentObj::getChildList(array); }

// A request that cannot be built answers like a failed transfer, on the main loop.
void failLater(std::function<void()> failure) { fnd::RunLoop::main().post(std::move(failure)); }

// Does nothing when there is no shell or window, or when the window's root is not a navigation
// controller.
void pushPhoneBindingPage() {
    const auto shell = ApplicationShell::current();
    const auto window = shell ? shell->shellWindow() : nullptr;
    if (!window) return;
    const auto navigation = window->rootViewControllerAs<ui::NavigationController>();
    if (!navigation) return;
    navigation->pushViewController(QVPhoneValidViewController::create<QVPhoneValidViewController>(), true);
}

// A missing key and a JSON null both give no value, so callers need not tell them apart. The value
// passed in must be an object, which the posting callback checks beforehand.
std::optional<std::string> textMember(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    if (found == dic.end() || found->is_null()) return std::nullopt;
    return fnd::jsonAsText(*found);
}

// Holds bare pointers that the vote callback keeps until the answer arrives, so the texts must
// outlive the request. Both callers pass string literals, which do.
struct VoteTexts {
    const char* success;
    const char* repeat;
    const char* failure;
};

// The path is a format with four text places, filled in this order: PHP extension, escaped comment
// ID, app name, platform. A new vote path must keep that order, because the arguments are passed
// by position.
void sendVote(const char* path, const std::string& commentID, const VoteTexts& texts,
              CommentHttpHalper::VoteBlock block) {
    const std::string url =
        CommentHttpHalper::commentHost() +
        fnd::stringWithFormat(path, AppConfig::sharedManager().urlPhp, queryValue(commentID), kCommentAppName,
                              kCommentPlatform);
    fnd::log(url);
    RequsetManager::requestFeedBackBlock(
        [texts, block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            const std::string body = result->jsonStr.value_or("");
            // Failure is decided before the body is read, so a "0" that comes with an error or
            // another flag is not taken for a repeated vote. With flag 1, a body of "57" gives the
            // success text with count "57", while "0" gives the repeat text with no count but
            // still success true. Callers must therefore look at the count to tell the two apart.
            if (result->error || body.empty() || result->flag != 1) {
                block(texts.failure, std::nullopt, false);
            } else if (body == "0") {
                block(texts.repeat, std::nullopt, true);  // the server refuses a repeated vote
            } else {
                block(texts.success, body, true);
            }
        },
        url);
}

}  // namespace

std::string CommentHttpHalper::commentHost() { return HostTable::shared().host("comment"); }
std::string CommentHttpHalper::commentCacheHost() { return HostTable::shared().host("commentCache"); }

std::optional<std::string> CommentHttpHalper::commentFilePath(const std::string& filename) {
    // Only letters, digits, "_", "." and "-": an escape ("%2e%2e") or a backslash that a server
    // may decode or fold into ".." never reaches the address.
    const bool plain = std::all_of(filename.begin(), filename.end(), [](unsigned char c) {
        // Explicit ranges keep the test independent of the locale, and the bytes of a non-ASCII
        // UTF-8 character all fall outside them.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
    // Dots are allowed singly, so a pair needs its own test. For example, "2024-05-a1_2" becomes
    // "2024/05/a1_2", while "a-..-b" is refused. An empty name passes both tests and gives an
    // empty path.
    if (!plain || fnd::contains(filename, "..")) return std::nullopt;
    return fnd::replaceAll(filename, "-", "/");
}

// Gives the page, counted from 0, that holds the last root comment.
std::int64_t CommentHttpHalper::startPageForRootCount(std::int64_t roots, double perPage) {
    // Written as a negated comparison so that NaN is replaced as well as zero and negative sizes;
    // the division below needs a positive size.
    if (!(perPage > 0)) perPage = 100.0;
    // Subtracting one keeps an exactly full page from pointing to the next one: at 100 per page,
    // 200 roots give floor(199 / 100) = 1 and 201 give 2. Zero roots skip the subtraction and give
    // page 0 instead of -1.
    const double page = roots > 0 ? std::floor(static_cast<double>(roots - 1) / perPage)
                                  : std::floor(static_cast<double>(roots) / perPage);
    return static_cast<std::int64_t>(page);
}

void CommentHttpHalper::getHotCommentWithFilename(const std::string& filename, HotBlock block) {
    const auto& config = AppConfig::sharedManager();
    std::string url;
    if (usesCommentCacheFiles()) {
        const auto path = commentFilePath(filename);
        if (!path) {
            // Posted rather than called directly, so the block runs after this method has
            // returned, as it would for a real transfer.
            failLater([block, error = refusedFileNameError(filename)] {
                if (block) block(std::nullopt, false, error);
            });
            return;
        }
        // The path goes in unescaped because its slashes must stay separators and commentFilePath
        // has already limited its characters. The key changes with each second, so a cache that
        // compares whole addresses sees a new one.
        url = commentCacheHost() + fnd::stringWithFormat("/json/%@_hot.%@?key=%d", *path, config.urlHtm, commentTimeKey());
    } else {
        url = commentHost() + fnd::stringWithFormat("/mobile/hot.%@", config.urlPhp) +
              fnd::stringWithFormat("?file=%@", queryValue(filename));
    }
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            // Success depends on the shape of the data alone; an error in the result is passed
            // along without changing it.
            if (result->data && result->data->is_array()) {
                block(commentRecordsOf(*result->data), true, result->error);
            } else {
                block(std::nullopt, false, result->error);
            }
        },
        url);
}

void CommentHttpHalper::getNewestCommentWithFilename(const std::string& filename, const std::string& pageNo,
                                                     NewestBlock block) {
    const auto& config = AppConfig::sharedManager();
    std::string url;
    if (usesCommentCacheFiles()) {
        const auto path = commentFilePath(filename);
        if (!path) {
            failLater([block, error = refusedFileNameError(filename)] {
                if (block) block(std::nullopt, 0, std::nullopt, false, error);
            });
            return;
        }
        // Only the page number is escaped here: it is the caller's text, whereas the path has
        // already been checked.
        url = commentCacheHost() + fnd::stringWithFormat("/json/%@_%@.%@?key=%d", *path, queryValue(pageNo),
                                                         config.urlHtm, commentTimeKey());
    } else {
        url = commentHost() + fnd::stringWithFormat("/json_cache.%@", config.urlPhp) +
              fnd::stringWithFormat("?file=%@&pageno=%@&key=%ld", queryValue(filename), queryValue(pageNo),
                                    static_cast<long>(fnd::Clock::current().now()));
    }
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            const auto& data = result->data;
            // Two answer shapes are accepted: an object with "list" and "info", or a bare array of
            // comments. The bare array carries no page or total, so it reports page 0 and no
            // total.
            if (data && data->is_object()) {
                const fnd::Json list = data->value("list", fnd::Json());
                const fnd::Json info = data->value("info", fnd::Json());
                std::int64_t served = 0;
                fnd::Json total;
                if (info.is_object()) {
                    served = fnd::jsonAsLongLong(info.value("pageno", fnd::Json())).value_or(0);
                    total = info.value("all_num", fnd::Json());
                }
                // An object whose "list" is missing or not an array still counts as success with
                // an empty list, so callers see no comments rather than a failure.
                block(list.is_array() ? commentRecordsOf(list) : NeiyeCommentList{}, served,
                      stripNullWithString(total), true, result->error);
            } else if (data && data->is_array()) {
                block(commentRecordsOf(*data), 0, std::nullopt, true, result->error);
            } else {
                block(std::nullopt, 0, std::nullopt, false, result->error);
            }
        },
        url);
}

void CommentHttpHalper::commentGetCommentNumWithFilename(const std::string& filename, CountBlock blcok) {
    const auto& config = AppConfig::sharedManager();
    std::string url;
    if (usesCommentCacheFiles()) {
        const auto path = commentFilePath(filename);
        if (!path) {
            // This block has no error argument, so a refused name looks the same as a failed
            // request.
            failLater([blcok] {
                if (blcok) blcok(std::nullopt, 0, false);
            });
            return;
        }
        url = commentCacheHost() + fnd::stringWithFormat("/json/%@_count.%@?key=%d", *path, config.urlHtm, commentTimeKey());
    } else {
        url = commentHost() + fnd::stringWithFormat("/json_cache.php?file=%@&count_only=YES", queryValue(filename));
    }
    RequsetManager::requestFeedBackBlock(
        [blcok = std::move(blcok)](const RequestResultPtr& result) {
            if (!blcok) return;
            // Stricter than the two list requests: an error or a flag other than 1 fails the count
            // even when data arrived.
            if (result->error || !result->data || !result->data->is_object() || result->flag != 1) {
                blcok(std::nullopt, 0, false);
                return;
            }
            const fnd::Json& data = *result->data;
            const auto info = data.find("info");
            // The counters may sit inside "info" or directly in the answer. Both choices refer to
            // values inside the result, so nothing is copied.
            const fnd::Json& counters = info != data.end() && info->is_object() ? *info : data;
            const auto counter = [&counters](const char* key) {
                return fnd::textLongLongValue(stripNullWithString(counters.value(key, fnd::Json())));
            };
            const std::int64_t total = counter("all_num");
            const std::int64_t roots = counter("root_num");
            // With all_num 320, root_num 250 and 100 comments per page, the block gets "320" and
            // start page 2.
            blcok(std::to_string(total),
                  startPageForRootCount(roots, AppConfig::sharedManager().commentSectionNum()), true);
        },
        url);
}

void CommentHttpHalper::commentSendWithDicParameter(const fnd::Json& parameter, SendBlock block) {
    // Works on a copy, so the caller's value stays unchanged; anything but an object is replaced
    // by an empty one. The two fields set next overwrite entries of the same name.
    fnd::Json fields = parameter.is_object() ? parameter : fnd::Json::object();
    fields["appname"] = kCommentAppName;
    fields["_platform"] = kCommentPlatform;
    const std::string url =
        commentHost() + fnd::stringWithFormat("/mobile/post.%@", AppConfig::sharedManager().urlPhp);
    RequsetManager::requestPostFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            // There is no early return for an empty block here, unlike in the other callbacks,
            // because the phone-binding page must be pushed even when nobody waits for the answer.
            if (result->flag == 1 && result->data && result->data->is_object()) {
                const fnd::Json& data = *result->data;
                const auto status = textMember(data, "status");
                const auto info = textMember(data, "info");
                const std::string newId = stripNullWithString(data.value("id", fnd::Json()));
                const auto act = textMember(data, "act");
                const auto roomId = textMember(data, "room_id");
                if (act == "bind_phone") pushPhoneBindingPage();
                const bool success = status == "success";
                // An answered post reports no error even when its status is not "success"; the
                // server's text is in the info argument. The new ID is handed on only for a
                // successful post.
                if (block) block(info, success, std::nullopt, act, roomId, success ? newId : "");
                return;
            }
            // The error may be empty here, since a flag other than 1 or data of another shape also
            // ends in this branch. Callers should test the success flag.
            if (block) block(std::nullopt, false, result->error, std::nullopt, std::nullopt, "");
        },
        url, fields);
}

void CommentHttpHalper::commentsSupportActionWithCommentID(const std::string& commentID, VoteBlock block) {
    sendVote("/code/up.%@?cid=%@&appname=%@&platform=%@", commentID, {"点赞成功", "请勿重复顶", "点赞失败"},
             std::move(block));
}

void CommentHttpHalper::commentTreadActionWithCommentID(const std::string& commentID, VoteBlock block) {
    sendVote("/code/down.%@?cid=%@&appname=%@&platform=%@", commentID, {"点踩成功", "请勿重复踩", "点踩失败"},
             std::move(block));
}
