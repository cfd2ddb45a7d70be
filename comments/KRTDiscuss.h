#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>
#include <vector>

// The twin of QVComment whose replies are records of its own type; "id" fills discussid.
struct KRTDiscuss {
    std::string username, userid, m_uid, usercode, userinfo, figureurl, u_verified, level;
    std::string createtime, updatetime;
    std::string device, platform, appname, sysver, appver, ip;
    std::string status, parentid, report, up, down, discussid, filename;
    std::vector<KRTDiscuss> children;
    std::int64_t order_id = 0;
    std::int64_t floor = 0;

    // The stored text trimmed of white space and line breaks at both ends.
    std::string content() const;
    void setContent(std::string content) { content_ = std::move(content); }

    static const fnd::ModelMap<KRTDiscuss>& map();

private:
    std::string content_;
};
