/*
 * Keeps the observers in one list under a mutex and hands each notification to those whose name
 * and sender match. A post on the main thread runs the handlers before it returns; a post from
 * elsewhere queues the delivery on the main RunLoop. Handlers are called, and removed ones
 * destroyed, with the mutex released, because their code may call back into the center and the
 * mutex is not recursive.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace fnd {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never deleted, so code that runs during exit can still reach it.
    static NotificationCenter* const center = new NotificationCenter();
    return *center;
}

ObserverId NotificationCenter::addObserver(const void* owner, std::string name, Handler handler, const void* sender) {
    std::lock_guard lock(mutex_);
    // Ids only count up and are not reused, so a stale id cannot match a later observer.
    const ObserverId id = nextId_++;
    observers_.push_back(Observer{id, owner, std::move(name), sender, std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(const void* owner) {
    std::vector<Observer> removed;
    {
        std::lock_guard lock(mutex_);
        // The stable partition keeps the remaining observers in the order they were added, which
        // is also the order of delivery.
        auto split = std::stable_partition(observers_.begin(), observers_.end(),
                                           [owner](const Observer& o) { return o.owner != owner; });
        std::move(split, observers_.end(), std::back_inserter(removed));
        observers_.erase(split, observers_.end());
    }
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::vector<Observer> removed;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(observers_.begin(), observers_.end(), [&](const Observer& o) {
            return o.owner != owner || o.name != name;
        });
        std::move(split, observers_.end(), std::back_inserter(removed));
        observers_.erase(split, observers_.end());
    }
}

void NotificationCenter::removeObserverById(ObserverId id) {
    std::vector<Observer> removed;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(observers_.begin(), observers_.end(),
                                           [id](const Observer& o) { return o.id != id; });
        std::move(split, observers_.end(), std::back_inserter(removed));
        observers_.erase(split, observers_.end());
    }
}

bool NotificationCenter::isRegistered(ObserverId id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::deliver(const Notification& notification) {
    // Handlers are copied out so the list may change while they run; an observer added by one of
    // them does not get this notification.
    std::vector<std::pair<ObserverId, Handler>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : observers_) {
            const bool nameMatches = o.name.empty() || o.name == notification.name;
            const bool senderMatches = o.sender == nullptr || o.sender == notification.sender;
            if (nameMatches && senderMatches) matching.emplace_back(o.id, o.handler);
        }
    }
    // An observer removed by an earlier handler of this same delivery is skipped.
    for (const auto& [id, handler] : matching) {
        if (handler && isRegistered(id)) handler(notification);
    }
}

void NotificationCenter::post(Notification notification) {
    if (RunLoop::isMainThread()) {
        deliver(notification);
        return;
    }
    // Observers are matched when the queued task runs, not now, so one added or removed in between
    // counts as it stands then.
    RunLoop::main().post([this, n = std::move(notification)] { deliver(n); });
}

void NotificationCenter::post(const std::string& name, const void* sender, Json userInfo) {
    post(Notification{name, sender, {}, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

void NotificationCenter::resetForTesting() {
    std::vector<Observer> removed;
    // Declared after `removed`, so the lock is released before the old handlers are destroyed.
    std::lock_guard lock(mutex_);
    removed.swap(observers_);
}

}  // namespace fnd
