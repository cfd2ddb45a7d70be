#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kit {

// Posted on the main loop when the push service delivers a custom (in-app) message; the
// user info carries "content" (text) and "extras" (the message's dictionary).
inline constexpr const char* kPushCustomMessageNotification = "kPushServiceDidReceiveCustomMessageNotification";

// The outside remote-push service's client. It reaches no server: calls are recorded, the
// registration identifier and the answer to tag calls are set by tests, and tests deliver
// custom messages. Keys are kept but never logged. Calls may come from any thread; callbacks
// run on the main loop.
class PushService {
public:
    // Notification type bits of a registration.
    static constexpr int kTypeBadge = 1;
    static constexpr int kTypeSound = 2;
    static constexpr int kTypeAlert = 4;

    struct Setup {
        fnd::Json launchOptions;
        std::string appKey;
        std::string channel;
        bool production = false;
        std::string advertisingIdentifier;
    };
    struct TagsCall {
        std::set<std::string> tags;
        std::optional<std::string> alias;
    };
    using TagsCompletion =
        std::function<void(int resultCode, const std::set<std::string>& tags, const std::string& alias)>;

    static PushService& shared();

    // Asks for the notification types (a mask of kType* bits; 0 for none), without categories.
    void registerForRemoteNotificationTypes(int typeMask);
    // Stops receiving remote notifications (the switch of the push settings turned off).
    void unregisterForRemoteNotifications();
    void setup(const fnd::Json& launchOptions, const std::string& appKey, const std::string& channel, bool production,
               const std::string& advertisingIdentifier);
    // The device token the platform handed to the program, unchanged.
    void registerDeviceToken(const std::string& deviceToken);
    void handleRemoteNotification(const fnd::Json& userInfo);
    void setBadge(long badge);
    void resetBadge() { setBadge(0); }
    // Sets the device's tags and alias; the completion gets the service's result code
    // (0 = accepted), the tags and the alias (empty when none was given).
    void setTagsAndAlias(const std::set<std::string>& tags, const std::optional<std::string>& alias,
                         TagsCompletion completion);

    // The identifier the service gave this installation; none until it has registered.
    std::optional<std::string> registrationID() const;

    // What was recorded.
    std::vector<int> registeredTypeMasks() const;
    int unregisterCount() const;
    std::optional<Setup> setupCall() const;
    std::vector<std::string> deviceTokens() const;
    std::vector<fnd::Json> handledNotifications() const;
    std::optional<long> badge() const;
    std::vector<TagsCall> tagsCalls() const;

    // Test drivers.
    void setRegistrationIDForTesting(std::optional<std::string> identifier);
    void setTagsResultCodeForTesting(int code);
    // A custom message arrives: posts kPushCustomMessageNotification on the main loop.
    void receiveCustomMessageForTesting(const fnd::Json& extras, const std::string& content = "");

    void resetForTesting();

private:
    PushService() = default;

    mutable std::mutex mutex_;
    std::vector<int> typeMasks_;
    int unregisterCount_ = 0;
    std::optional<Setup> setup_;
    std::vector<std::string> deviceTokens_;
    std::vector<fnd::Json> handled_;
    std::optional<long> badge_;
    std::vector<TagsCall> tagsCalls_;
    std::optional<std::string> registrationID_;
    int tagsResultCode_ = 0;
};

}  // namespace kit
