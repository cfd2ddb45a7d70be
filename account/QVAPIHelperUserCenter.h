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
};
