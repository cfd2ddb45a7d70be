#pragma once

#include <string>

// One identity on an outside platform, as a login page binds it to a site account.
struct authUserInfo {
    std::string infoUsername;   // nickname on the platform
    std::string infoUid;        // user id (open id) on the platform
    std::string infoUsericon;   // avatar address
    std::string infoPlantname;  // "sina", "qq" or "weixin": the open type sent to the user centre
    std::string infoUnionid;    // the cross-application id (WeChat only; empty otherwise)

    static authUserInfo initWithUsername(std::string username, std::string userId, std::string userIcon,
                                         std::string plantname, std::string unionid) {
        return {std::move(username), std::move(userId), std::move(userIcon), std::move(plantname), std::move(unionid)};
    }
    // The binding needs the nickname, the user id and the avatar: a profile lacking one is not
    // passed on.
    bool isComplete() const { return !infoUsername.empty() && !infoUid.empty() && !infoUsericon.empty(); }
};
