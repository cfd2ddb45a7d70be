#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>

// A comment of a reply notice and the comment it answers.
class KRTNoticeContent {
public:
    std::string c_id;
    std::string c_filename;
    std::string c_uid;
    std::string c_muid;
    std::string c_username;
    std::string c_content;
    std::string p_id;
    std::string p_content;
    std::int64_t floor = 0;

    static const fnd::ModelMap<KRTNoticeContent>& map();
};

// A notice of a reply to one of the user's comments.
class KRTNotice {
public:
    std::int64_t talkId = 0;  // "id"
    std::int64_t level = 0;
    std::int64_t usercode = 0;
    std::string platform;
    std::string status;
    std::string type;
    std::string createtime;
    KRTNoticeContent content;

    static const fnd::ModelMap<KRTNotice>& map();
};
