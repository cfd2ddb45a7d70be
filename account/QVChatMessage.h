#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// One message of the feedback chat, as the feedback service sends it.
class QVChatMessage {
public:
    std::string messageId;  // "id"
    std::string uuid;
    std::string content;
    std::string pic_id;
    std::string file_id;
    std::string add_time;
    std::string is_read;
    std::string status;  // "0" for the user's own message, anything else for the service's
    std::string url;
    std::string thumb_url;  // empty for a text message
    double width = 0;
    double height = 0;

    // The user's own message: `status` read as an integer is 0 (missing or non-numeric too).
    bool isSender() const;
    bool isPicture() const { return !thumb_url.empty(); }

    static const fnd::ModelMap<QVChatMessage>& map();
};
