#pragma once

#include "account/MessageRecord.h"

#include <memory>

// The message list's and message detail's record of a private message or public notice.
class QVUserMessage : public MessageRecord {
public:
    static const fnd::ModelMap<QVUserMessage>& map() { return messageRecordMap<QVUserMessage>(); }
    static std::shared_ptr<QVUserMessage> decode(const fnd::Json& dictionary);
};
