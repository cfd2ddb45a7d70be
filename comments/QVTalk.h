#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <optional>
#include <string>

// The reply and the replied-to comment of one reply notice; keys as the member names.
struct QVTalkContent {
    std::string c_id;
    std::string c_filename;  // the item the comments belong to
    std::string c_uid;
    std::string p_id;  // the replied-to comment (the user's own)
    std::string c_username;
    std::string c_muid;
    std::string p_content;
    std::string c_content;
    std::int64_t floor = 0;
    std::string status;  // "locked" when the reply is locked
    std::string info;    // a note shown under the reply

    static const fnd::ModelMap<QVTalkContent>& map();
};

// One entry of a user's reply notices: somebody answered one of the user's comments.
struct QVTalk {
    std::int64_t talkId = 0;  // "id"
    std::optional<QVTalkContent> content;
    std::string createtime;
    std::int64_t level = 0;
    std::optional<std::string> platform;  // the replier's client; holds "mobile" for a phone
    std::string status;
    std::string type;
    std::int64_t usercode = 0;

    static const fnd::ModelMap<QVTalk>& map();
};
