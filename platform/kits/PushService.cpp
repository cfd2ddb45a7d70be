/*
 * Records push-service calls in memory under one mutex and plays the service's replies. Type
 * masks, device tokens, notifications and tag calls pile up in call order, while setup and badge
 * keep the last value. Replies, meaning tag completions and custom messages, are posted to the
 * main run loop, not run inside the call. The ForTesting methods choose what the service answers
 * and clear the record.
 */
#include "platform/kits/PushService.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace kit {

PushService& PushService::shared() {
    static PushService instance;
    return instance;
}

void PushService::registerForRemoteNotificationTypes(int typeMask) {
    std::lock_guard lock(mutex_);
    typeMasks_.push_back(typeMask);
}

void PushService::unregisterForRemoteNotifications() {
    std::lock_guard lock(mutex_);
    ++unregisterCount_;
}

int PushService::unregisterCount() const {
    std::lock_guard lock(mutex_);
    return unregisterCount_;
}

void PushService::setup(const fnd::Json& launchOptions, const std::string& appKey, const std::string& channel,
                        bool production, const std::string& advertisingIdentifier) {
    std::lock_guard lock(mutex_);
    setup_ = Setup{launchOptions, appKey, channel, production, advertisingIdentifier};
}

void PushService::registerDeviceToken(const std::string& deviceToken) {
    std::lock_guard lock(mutex_);
    deviceTokens_.push_back(deviceToken);
}

void PushService::handleRemoteNotification(const fnd::Json& userInfo) {
    std::lock_guard lock(mutex_);
    handled_.push_back(userInfo);
}

// The badge is optional, so a badge set to 0 can be told from one never set.
void PushService::setBadge(long badge) {
    std::lock_guard lock(mutex_);
    badge_ = badge;
}

// Records the call, then reports the configured result code to the completion later on the main
// run loop. A missing alias is recorded as nullopt but reaches the completion as an empty string.
void PushService::setTagsAndAlias(const std::set<std::string>& tags, const std::optional<std::string>& alias,
                                  TagsCompletion completion) {
    int code = 0;
    {
        // The code is read under the same lock as the recording, so changing it afterwards does
        // not alter a completion already queued. The lock ends before posting.
        std::lock_guard lock(mutex_);
        tagsCalls_.push_back({tags, alias});
        code = tagsResultCode_;
    }
    if (!completion) return;
    fnd::RunLoop::main().post(
        [completion = std::move(completion), code, tags, alias] { completion(code, tags, alias.value_or("")); });
}

std::optional<std::string> PushService::registrationID() const {
    std::lock_guard lock(mutex_);
    return registrationID_;
}

std::vector<int> PushService::registeredTypeMasks() const {
    std::lock_guard lock(mutex_);
    return typeMasks_;
}

std::optional<PushService::Setup> PushService::setupCall() const {
    std::lock_guard lock(mutex_);
    return setup_;
}

std::vector<std::string> PushService::deviceTokens() const {
    std::lock_guard lock(mutex_);
    return deviceTokens_;
}

std::vector<fnd::Json> PushService::handledNotifications() const {
    std::lock_guard lock(mutex_);
    return handled_;
}

std::optional<long> PushService::badge() const {
    std::lock_guard lock(mutex_);
    return badge_;
}

std::vector<PushService::TagsCall> PushService::tagsCalls() const {
    std::lock_guard lock(mutex_);
    return tagsCalls_;
}

// Passing nullopt brings back the state without an identifier.
void PushService::setRegistrationIDForTesting(std::optional<std::string> identifier) {
    std::lock_guard lock(mutex_);
    registrationID_ = std::move(identifier);
}

void PushService::setTagsResultCodeForTesting(int code) {
    std::lock_guard lock(mutex_);
    tagsResultCode_ = code;
}

// Builds an object with the keys "content" and "extras" and posts it as a notification with this
// service as sender. Observers run on the main run loop, without the mutex held, so they may call
// back into the service.
void PushService::receiveCustomMessageForTesting(const fnd::Json& extras, const std::string& content) {
    fnd::Json userInfo = fnd::Json::object();
    userInfo["content"] = content;
    userInfo["extras"] = extras;
    fnd::RunLoop::main().post([userInfo = std::move(userInfo), this] {
        fnd::NotificationCenter::defaultCenter().post(kPushCustomMessageNotification, this, userInfo);
    });
}

// Returns the record and the configured answers to their starting state, result code 0 included.
// Completions and messages already posted to the run loop are not withdrawn and still arrive.
void PushService::resetForTesting() {
    std::lock_guard lock(mutex_);
    typeMasks_.clear();
    unregisterCount_ = 0;
    setup_.reset();
    deviceTokens_.clear();
    handled_.clear();
    badge_.reset();
    tagsCalls_.clear();
    registrationID_.reset();
    tagsResultCode_ = 0;
}

}  // namespace kit
