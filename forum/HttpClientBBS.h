#pragma once

#include "net/HttpClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The forum's requests on the forum client: each builds its parameters, points a new client at
// the forum domain (AppConfig `bbs` "domain"), starts it (the block hears state 0 inside the
// call) and answers the client's tag. Identifiers sent as text are decimal, and empty outside
// the range the server takes; the client adds its common fields.
struct HttpClientBBS {
    using Block = HttpClient::HttpBlock;

    // POST "/forum/forum": the board groups and the followed boards.
    static std::uint64_t requestBBSColumnDataWithHttpResultBlock(Block block);
    // GET "/user/userinfo".
    static std::uint64_t requestBBSMyInfoDataWithHttpResultBlock(Block block);
    // GET "/forum/thread_list": a member's topics; no platform leaves the field out.
    static std::uint64_t requestBBSMyTopicDataByFid(std::int64_t fid, long page, long pageNum, std::int64_t uid,
                                                    const std::optional<std::string>& platform, Block block);
    // GET "/favorite/list".
    static std::uint64_t requestBBSMyFavoriteDataByIdType(const std::string& idType, long page, long pageNum,
                                                          Block block);
    // GET "/user/user_post".
    static std::uint64_t requestBBSMyReplyByPage(long page, long pageNum, Block block);
    // GET "/message/list".
    static std::uint64_t requestBBSMyNoticeDataByPage(long page, long pageNum, std::int64_t lastId, Block block);
    // GET "/favorite/add" ("fid" follows a board, "tid" favours a topic).
    static std::uint64_t addfavoriteById(std::int64_t id, const std::string& idType, const std::string& title,
                                         const std::string& descript, Block block);
    // GET "/favorite/del".
    static std::uint64_t cancleFavoriteById(std::int64_t id, const std::string& idType, Block block);
    // GET "/forum/post_up_down"; `doWhat` is "support" or "against".
    static std::uint64_t postUpAndDownByTid(std::int64_t tid, std::int64_t pid, const std::string& doWhat,
                                            Block block);
    // Multipart POST "/forum/post": a topic, or a poll when `special` is 1 (only then the poll
    // fields and options go out). The client holds `params` weakly: keep it until the answer.
    static std::uint64_t sendTopicByFid(std::int64_t fid, const std::string& title, const std::string& content,
                                        long special, long overt, long maxChoices, const std::string& expiration,
                                        const std::vector<std::string>& polloption,
                                        const std::shared_ptr<HttpClientParam>& params, Block block);
    // GET "/forum/post_list"; a floor of 1 or more also sends `post_position` and `last_pid`.
    static std::uint64_t requestBBSTopicDataByTid(std::int64_t tid, long page, long pageNum, std::int64_t uid,
                                                  const std::string& orderBy, long position, std::int64_t lastPid,
                                                  Block block);
    // Multipart POST "/forum/comment" (see sendTopicByFid for `params`).
    static std::uint64_t sendReplyByTid(std::int64_t tid, std::int64_t replyId, const std::string& content,
                                        const std::shared_ptr<HttpClientParam>& params, Block block);
    // GET "/forum/top_thread": a board's sticky topics.
    static std::uint64_t requestBBSTOPTopicDataByFid(std::int64_t fid, Block block);
    // GET "/forum/hot_post".
    static std::uint64_t requestBBSHotReplyPostDataByTid(std::int64_t tid, Block block);
    // GET "/forum/forum_thread_list": a page of a board's topics after the last one shown.
    static std::uint64_t requestBBSTopicDataByFid(std::int64_t fid, long page, long pageNum, std::int64_t uid,
                                                  std::int64_t lastTid, const std::string& lastPostTime, Block block);
    // POST "/user/report": a report of a post (no "device"); the answer's "mesg" is for the user.
    static std::uint64_t requestBBSUserReportByPid(std::int64_t pid, std::int64_t posttableid,
                                                   const std::string& reason, Block block);
    // POST "/forum/poll": the chosen options as "options[i]" (no "device").
    static std::uint64_t requestBBSVoteWithTid(std::int64_t tid, const std::vector<std::string>& options,
                                               Block block);

    // The labels the user cares about, for "fav_list": the favourite sport's push labels and
    // the followed teams' hot labels, each once, sorted, joined with ",".
    static std::string favouriteLabels();
    // The forum base: AppConfig `bbs` "domain", the host table's forum host without one.
    static std::string forumDomain();
};
