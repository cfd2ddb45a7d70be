#include "account/MessageRecord.h"

#include <functional>

namespace {

// The base class read as a model of its own, for writing and comparing.
struct PlainRecord : MessageRecord {
    static const fnd::ModelMap<PlainRecord>& map() { return messageRecordMap<PlainRecord>(); }
};

}  // namespace

bool MessageRecord::isEqual(const MessageRecord& other) const {
    return noticeMessageID == other.noticeMessageID || toJson() == other.toJson();
}

std::size_t MessageRecord::hash() const { return std::hash<std::string>{}(toJson().dump()); }

fnd::Json MessageRecord::toJson() const {
    PlainRecord plain;
    static_cast<MessageRecord&>(plain) = *this;
    return fnd::modelToJson(plain);
}
