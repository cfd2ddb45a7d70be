#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>
#include <vector>

// A board, or a group of boards in the board list.
struct KRTBBSListEntityModel {
    std::int64_t fid = 0;
    std::int64_t fup = 0;
    std::string name;
    std::string type;
    std::int64_t displayorder = 0;
    std::int64_t threads = 0;
    std::int64_t posts = 0;
    std::int64_t todayposts = 0;
    std::int64_t yesterdayposts = 0;
    std::string ban_icon;
    std::string icon;
    std::string redirect;
    std::string moderators;
    std::int64_t fav = 0;
    std::vector<KRTBBSListEntityModel> son;  // a group's boards (JSON "sun_list")
    bool close_son = false;                  // folded in the board list; never sent by the server
    std::int64_t forumscount = 0;
    bool isClose = false;

    static const fnd::ModelMap<KRTBBSListEntityModel>& map();
};
