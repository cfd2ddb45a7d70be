/*
 * Decodes one message-centre record from JSON into shared ownership; a failed read gives a null
 * pointer, not a blank record.
 */
#include "account/KRTNoticeMessage.h"

std::shared_ptr<KRTNoticeMessage> KRTNoticeMessage::decode(const fnd::Json& dictionary) {
    auto record = fnd::modelFromJson<KRTNoticeMessage>(dictionary);
    return record ? std::make_shared<KRTNoticeMessage>(std::move(*record)) : nullptr;
}
