#pragma once

#include "account/MessageRecord.h"

#include <memory>

// The message centre's record of a private message or public notice: the summary's lists,
// pushed messages and the list of read messages.
class KRTNoticeMessage : public MessageRecord {
public:
    static const fnd::ModelMap<KRTNoticeMessage>& map() { return messageRecordMap<KRTNoticeMessage>(); }
    static std::shared_ptr<KRTNoticeMessage> decode(const fnd::Json& dictionary);
};
