/*
 * Ties the feedback service's JSON keys to the message's fields and works out from the status text
 * who sent it.
 */
#include "account/QVChatMessage.h"

#include <cstdlib>

// strtol yields 0 when it finds no digits, so "0", "" and "abc" all count as the user's own, while
// "1" does not.
bool QVChatMessage::isSender() const { return std::strtol(status.c_str(), nullptr, 10) == 0; }

const fnd::ModelMap<QVChatMessage>& QVChatMessage::map() {
    // Built on the first call and then shared; "id" is the one key that differs from its field's
    // name.
    static const fnd::ModelMap<QVChatMessage> map{
        fnd::field("id", &QVChatMessage::messageId),
        fnd::field("uuid", &QVChatMessage::uuid),
        fnd::field("content", &QVChatMessage::content),
        fnd::field("pic_id", &QVChatMessage::pic_id),
        fnd::field("file_id", &QVChatMessage::file_id),
        fnd::field("add_time", &QVChatMessage::add_time),
        fnd::field("is_read", &QVChatMessage::is_read),
        fnd::field("status", &QVChatMessage::status),
        fnd::field("url", &QVChatMessage::url),
        fnd::field("thumb_url", &QVChatMessage::thumb_url),
        fnd::field("width", &QVChatMessage::width),
        fnd::field("height", &QVChatMessage::height),
    };
    return map;
}
