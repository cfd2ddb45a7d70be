#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>
#include <vector>

// One comment of a user's public comment lists, filled by the JSON-to-model mapper from the
// key of the same name ("id" fills commentId). Replies are kept as the dictionaries that came.
struct QVComment {
    std::string commentId;
    std::string content, username, userid, m_uid, usercode, userinfo, figureurl, u_verified, level;
    std::string createtime, updatetime;
    std::string device, platform, appname, sysver, appver, ip;
    std::string status, parentid, report, up, down, discussid, filename;
    std::vector<fnd::Json> children;
    std::int64_t order_id = 0;
    // The comment's floor in its comment file.
    std::int64_t floor = 0;

    static const fnd::ModelMap<QVComment>& map();
};
