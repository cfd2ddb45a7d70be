/*
 * Plain records filled from JSON through the tables their map() functions return, with numbers
 * starting at zero and text empty.
 */
#pragma once

// The forum's totals and a member's forum profile.

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>

struct KRTBBSStatisticsyModel {
    std::int64_t todayposts = 0;
    std::int64_t posts = 0;
    // Text, like yesterdayposts, while the other counts are numbers; it has to be parsed before it
    // can be added to or compared with them.
    std::string threads;
    std::string yesterdayposts;
    std::int64_t newmember_uid = 0;
    std::string newmember_name;
    std::int64_t totalmembers = 0;

    static const fnd::ModelMap<KRTBBSStatisticsyModel>& map();
};

struct KRTBBSUserInfoModel {
    std::int64_t uid = 0;
    std::string email;
    std::string username;
    std::int64_t groupid = 0;
    std::int64_t emailstatus = 0;
    std::string avatar_small;
    std::string avatar_middle;
    std::string avatar_big;
    std::string grouptitle;
    std::int64_t gender = 0;
    std::string field1;
    std::int64_t birthyear = 0;
    std::int64_t birthmonth = 0;
    std::int64_t birthday = 0;
    std::string bio;

    static const fnd::ModelMap<KRTBBSUserInfoModel>& map();
};
