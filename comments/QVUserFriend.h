#pragma once

#include "account/QVUserInfo.h"
#include "platform/foundation/json/ModelMap.h"

#include <optional>
#include <string>

// One entry of a fans or follows list: the listed user and the member record sent with it.
struct QVUserFriend {
    std::string platform;
    std::string userid;
    std::string updatetime;
    std::optional<QVUserInfo> user;

    static const fnd::ModelMap<QVUserFriend>& map();
};
