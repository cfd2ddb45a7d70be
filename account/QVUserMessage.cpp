/*
 * Decodes a JSON record into a shared message, or null if that fails.
 */
#include "account/QVUserMessage.h"

std::shared_ptr<QVUserMessage> QVUserMessage::decode(const fnd::Json& dictionary) {
    auto record = fnd::modelFromJson<QVUserMessage>(dictionary);
    return record ? std::make_shared<QVUserMessage>(std::move(*record)) : nullptr;
}
