#pragma once

#include "platform/foundation/Json.h"

#include <any>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fnd {

struct Notification {
    std::string name;
    // The poster's identity; observers may listen to one sender only.
    const void* sender = nullptr;
    // The notification's object value, when it carries one.
    std::any object;
    // A dictionary, or null.
    Json userInfo;
};

using ObserverId = std::uint64_t;

// Delivers named notifications to observers on the main loop: synchronously when posted
// on the main thread, by a post to the main loop when posted from another thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `owner` identifies the observer for removal; an empty `name` observes every
    // notification; a non-null `sender` observes that sender's notifications only.
    ObserverId addObserver(const void* owner, std::string name, Handler handler, const void* sender = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void removeObserverById(ObserverId id);

    void post(Notification notification);
    void post(const std::string& name, const void* sender = nullptr, Json userInfo = nullptr);

    std::size_t observerCount() const;
    void resetForTesting();

private:
    struct Observer {
        ObserverId id;
        const void* owner;
        std::string name;
        const void* sender;
        Handler handler;
    };

    void deliver(const Notification& notification);
    bool isRegistered(ObserverId id) const;

    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace fnd
