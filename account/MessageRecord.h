#pragma once

#include "platform/foundation/files/Archivable.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The fields of a private message or public notice of the message server. Two record classes
// carry them (the message centre's and the message pages'); a record of one equals a record of
// the other with the same id.
class MessageRecord : public fnd::Archivable {
public:
    std::int64_t noticeMessageID = 0;  // "id"
    std::string type;                  // "message" for a private message, otherwise a notice
    std::int64_t messageType = 0;      // 0 private message, 1 public notice
    std::string title;
    std::string m_title;
    std::string content;
    std::string label;
    std::string createtime;
    std::string effecttime;
    std::string readtime;
    std::int64_t message_id = 0;
    std::int64_t notice_id = 0;
    std::string platform;
    std::string ring;
    std::int64_t usercode = 0;
    std::string username;

    // Equal ids, or failing that all fields equal.
    bool isEqual(const MessageRecord& other) const;
    std::size_t hash() const;
    // Every field under its JSON key (the id under "id").
    fnd::Json toJson() const;
    fnd::Json encode() const override { return toJson(); }
};

// The one key table of both record classes, for reading and writing.
template <class M>
const fnd::ModelMap<M>& messageRecordMap() {
    static const fnd::ModelMap<M> map{
        fnd::field("id", &MessageRecord::noticeMessageID),
        fnd::field("type", &MessageRecord::type),
        fnd::field("messageType", &MessageRecord::messageType),
        fnd::field("title", &MessageRecord::title),
        fnd::field("m_title", &MessageRecord::m_title),
        fnd::field("content", &MessageRecord::content),
        fnd::field("label", &MessageRecord::label),
        fnd::field("createtime", &MessageRecord::createtime),
        fnd::field("effecttime", &MessageRecord::effecttime),
        fnd::field("readtime", &MessageRecord::readtime),
        fnd::field("message_id", &MessageRecord::message_id),
        fnd::field("notice_id", &MessageRecord::notice_id),
        fnd::field("platform", &MessageRecord::platform),
        fnd::field("ring", &MessageRecord::ring),
        fnd::field("usercode", &MessageRecord::usercode),
        fnd::field("username", &MessageRecord::username),
    };
    return map;
}
