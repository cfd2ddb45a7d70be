#pragma once

#include "comments/NeiyeCommentObj.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class LiveTextElement;
using LiveTextElementList = std::vector<std::shared_ptr<LiveTextElement>>;

// The comment server requests: hot comments, a page of newest comments, the comment count with
// its start page, posting, and up and down votes. Each builds one address, sends it through the
// block request layer and hands plain values to its block on the main thread; a block not given
// is not called. `AppConfig::commentVersion` 2 reads the static files of the comment cache host
// (the file name as a path, "-" becoming "/"), any other version the comment host's PHP pages.
class CommentHttpHalper {
public:
    CommentHttpHalper() = delete;

    using Error = std::optional<fnd::Error>;
    using HotBlock = std::function<void(std::optional<NeiyeCommentList> list, bool success, Error error)>;
    using NewestBlock = std::function<void(std::optional<NeiyeCommentList> list, std::int64_t pageServed,
                                           std::optional<std::string> total, bool success, Error error)>;
    using CountBlock = std::function<void(std::optional<std::string> count, std::int64_t startPage, bool success)>;
    using SendBlock = std::function<void(std::optional<std::string> info, bool success, Error error,
                                         std::optional<std::string> act, std::optional<std::string> roomId,
                                         std::string commentId)>;
    using VoteBlock = std::function<void(std::string message, std::optional<std::string> count, bool success)>;

    static void getHotCommentWithFilename(const std::string& filename, HotBlock block);
    static void getNewestCommentWithFilename(const std::string& filename, const std::string& pageNo,
                                             NewestBlock block);
    static void commentGetCommentNumWithFilename(const std::string& filename, CountBlock blcok);
    // Posts the fields (plus appname and _platform) to the comment host. An answer whose "act"
    // is "bind_phone" pushes the phone-binding page whatever its status.
    static void commentSendWithDicParameter(const fnd::Json& parameter, SendBlock block);
    static void commentsSupportActionWithCommentID(const std::string& commentID, VoteBlock block);
    static void commentTreadActionWithCommentID(const std::string& commentID, VoteBlock block);

    // ---- Text-live cache files (room "0") ----
    using MaxSidBlock = std::function<void(std::optional<std::string> text)>;
    using LiveTextBlock = std::function<void(std::optional<LiveTextElementList> entries)>;
    using LiveTextPostBlock =
        std::function<void(std::optional<LiveTextElementList> entries, bool loaddata, bool success)>;
    // The reply text of the newest entry's sequence number.
    static void liveTextGetMaxSidWithSaishiID(const std::string& saishiID, const std::string& roomID, MaxSidBlock block);
    // The newest / older file holding the entries around `maxSid`, newest entry first.
    static void liveTextGetNewestDataWithSaishiID(const std::string& saishiID, const std::string& roomID,
                                                  const std::string& maxSid, LiveTextBlock block);
    static void liveTextGetMoreDataWithSaishiID(const std::string& saishiID, const std::string& roomID,
                                                const std::string& maxSid, LiveTextBlock block);
    // The same exchange as a form POST to the cache base.
    static void liveTextTimerTogetDataWithDicParameter(const fnd::Json& parameter, LiveTextPostBlock block);
    static std::string liveTextCacheBase();
    // The newest file after sequence number `sid` (the next multiple of `perFile` above it) and
    // the older file holding it (the multiple at or above it, at least `perFile`).
    static int liveTextNewestFileNumber(int sid, int perFile);
    static int liveTextOlderFileNumber(int sid, int perFile);

    // The start page of a comment file with `roots` top-level comments, `perPage` to a page.
    static std::int64_t startPageForRootCount(std::int64_t roots, double perPage);
    // A comment file name as a path of the cache host ("-" becomes "/"); none for names holding
    // anything but ASCII letters, digits, "_", "." and "-", or holding "..".
    static std::optional<std::string> commentFilePath(const std::string& filename);

    // The hosts' base addresses (no trailing "/").
    static std::string commentHost();
    static std::string commentCacheHost();
};
