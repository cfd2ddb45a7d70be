#pragma once

#include "net/QVAPIHelper.h"

#include <optional>
#include <string>

// The user-centre calls of the promise client. Each resolves with the parsed reply and rejects
// with the transport or HTTP error; the site's replies to the sign-in calls set the sign-in
// cookies in the shared cookie store.
struct QVAPIHelperUserCenter {
    // Signed POST "/mobile/binding.<ext>" (act "bind"); `unionid` is sent only when not empty.
    static fnd::Promise<fnd::Json> loginWithUserName(QVAPIHelper& helper, const std::string& userName,
                                                     const std::string& openType, const std::string& openId,
                                                     const std::string& pic,
                                                     const std::optional<std::string>& unionid);
    // POST "/mobile/signin.<ext>" with the name and the device id.
    static fnd::Promise<fnd::Json> userCreateWithUserName(QVAPIHelper& helper, const std::string& userName);
    // GET "/usercenter/member_info.<ext>"; without a user id no query at all (the user of the
    // cookies), with one `usercode` and `platform`.
    static fnd::Promise<fnd::Json> fetchUserInfoWithUserId(QVAPIHelper& helper, const std::optional<std::string>& userId,
                                                           const std::optional<std::string>& platform);
    // GET "/guess/ajax/userMoney.<ext>" on the guessing host; the query as for the member record.
    static fnd::Promise<fnd::Json> fetchUserMoneyWithUserId(QVAPIHelper& helper, const std::optional<std::string>& userId,
                                                            const std::optional<std::string>& platform);

    // ---- Comment lists, fans and follows (GET on the user centre, `page` as given) ----
    // "/usercenter/recent.<ext>": `format` json and `page`; `usercode` and `platform` only
    // when both are given.
    static fnd::Promise<fnd::Json> fetchUserRecentCommentWithUserId(QVAPIHelper& helper,
                                                                    const std::optional<std::string>& userId,
                                                                    const std::optional<std::string>& platform,
                                                                    const std::string& page);
    // "/usercenter/hot.<ext>" and "/usercenter/notice.<ext>": as the recent list, the pair
    // whenever a user id is given.
    static fnd::Promise<fnd::Json> fetchUserHotCommentWithUserId(QVAPIHelper& helper,
                                                                 const std::optional<std::string>& userId,
                                                                 const std::optional<std::string>& platform,
                                                                 const std::string& page);
    static fnd::Promise<fnd::Json> fetchUserNoticeCommentWithUserId(QVAPIHelper& helper,
                                                                    const std::optional<std::string>& userId,
                                                                    const std::optional<std::string>& platform,
                                                                    const std::string& page);
    // "/usercenter/friend.<ext>" with `type` fans or follow.
    static fnd::Promise<fnd::Json> fetchUserFansWithUserId(QVAPIHelper& helper,
                                                           const std::optional<std::string>& userId,
                                                           const std::optional<std::string>& platform,
                                                           const std::string& page);
    static fnd::Promise<fnd::Json> fetchUserFocusWithUserId(QVAPIHelper& helper,
                                                            const std::optional<std::string>& userId,
                                                            const std::optional<std::string>& platform,
                                                            const std::string& page);
    // "/usercenter/follow.<ext>" with `type` follow or unfollow.
    static fnd::Promise<fnd::Json> followUserWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                        const std::string& platform);
    static fnd::Promise<fnd::Json> unfollowUserWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                          const std::string& platform);

    // ---- Profile updates (POST "/usercenter/update_member.<ext>") ----
    static fnd::Promise<fnd::Json> updateUserMemberInfoWithUserName(QVAPIHelper& helper, const std::string& name,
                                                                    const std::string& gender,
                                                                    const std::string& birthday,
                                                                    const std::string& city);
    static fnd::Promise<fnd::Json> updateUserMemberInfoWithUserName(QVAPIHelper& helper, const std::string& name);
    static fnd::Promise<fnd::Json> updateUserMemberInfoWithGender(QVAPIHelper& helper, const std::string& gender);
    static fnd::Promise<fnd::Json> updateUserMemberInfoWithBirthday(QVAPIHelper& helper, const std::string& birthday);
    static fnd::Promise<fnd::Json> updateUserMemberInfoWithCity(QVAPIHelper& helper, const std::string& city);

    // ---- Phone binding (GET, signed over the number or the code with the phone salt) ----
    static fnd::Promise<fnd::Json> fetchMessageServiceWithPhone(QVAPIHelper& helper, const std::string& phone);
    static fnd::Promise<fnd::Json> bindPhoneWithMessageCode(QVAPIHelper& helper, const std::string& code);

    // ---- Message server (GET, signed over the user name with the message salt) ----
    static fnd::Promise<fnd::Json> fetchUserMessageListWithPage(QVAPIHelper& helper, const std::string& page);
    static fnd::Promise<fnd::Json> fetchUserPrivateMsgDetailWithMsgId(QVAPIHelper& helper, const std::string& msgId);
    static fnd::Promise<fnd::Json> fetchUserPublicMsgDetailWithNoticeId(QVAPIHelper& helper,
                                                                        const std::string& noticeId);

    // GET "/api/feedback/userexist" on the feedback host, no query at all.
    static fnd::Promise<fnd::Json> fetchFeedbackUserExist(QVAPIHelper& helper);

    // The signatures' time texts: whole seconds, and seconds with their fraction (up to 16
    // significant digits).
    static std::string wholeSecondsText(double now);
    static std::string fractionalSecondsText(double now);
};
