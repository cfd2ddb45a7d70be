#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Task.h"

namespace svc {

// The sound name that asks for the system's default sound.
inline constexpr const char* kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

struct LocalNotification {
    // Given by scheduleLocalNotification; cancel uses it.
    std::uint64_t identifier = 0;
    // Seconds since 1970; none fires at once.
    std::optional<double> fireDate;
    // Kept as given; 0 means none (a notification fires once here).
    int repeatInterval = 0;
    // The time-zone name the fire date was set in; empty for none.
    std::string timeZone;
    long applicationIconBadgeNumber = 0;
    // Empty for no sound.
    std::string soundName;
    std::string alertBody;
    std::string alertAction;
    bool hasAction = true;
    fnd::Json userInfo;
};

// The system's local notifications for this app. Scheduled notifications are kept in the app
// folder (Library/LocalNotifications/scheduled.json, rewritten atomically on each change), so
// they outlive the process like the system's; each fires at its fire date by the clock, on the
// main loop: it leaves the scheduled list and goes to the receiver (the running app). At most
// kMaximumScheduled stay scheduled (the soonest ones). The store file is read by
// fnd::readStoredFile (at most kMaximumStoreBytes): a damaged one is moved aside
// (scheduled.json.unreadable) and the list starts empty; one that cannot be opened now is not
// written over in this run. The stored list is read on first use (the
// program asks for the scheduled list at launch, which arms their timers). Calls may come from
// any thread.
class LocalNotifications {
public:
    using Receiver = std::function<void(const LocalNotification&)>;
    static constexpr std::size_t kMaximumScheduled = 64;
    static constexpr std::size_t kMaximumStoreBytes = 1u << 20;

    static LocalNotifications& shared();

    // Soonest first.
    std::vector<LocalNotification> scheduledLocalNotifications();
    // Returns the identifier given to the notification.
    std::uint64_t scheduleLocalNotification(LocalNotification notification);
    // Cancels the scheduled notification with the same identifier; false when none.
    bool cancelLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();
    // Delivers the notification at once (on the main loop), without scheduling it.
    void presentLocalNotificationNow(LocalNotification notification);

    // The running app's receiver of fired notifications (called on the main loop).
    void setReceiver(Receiver receiver);
    // Every notification delivered so far in this process, in order.
    std::vector<LocalNotification> deliveredNotifications() const;

    static std::filesystem::path storePath();

    void resetForTesting();

private:
    LocalNotifications() = default;
    void ensureLoaded();
    void armTimer(const LocalNotification& notification);
    void fire(std::uint64_t identifier);
    void deliver(const LocalNotification& notification);
    void save() const;
    void enforceLimit();

    mutable std::mutex mutex_;
    std::filesystem::path loadedFrom_;
    bool storeMayBeWritten_ = true;
    std::vector<LocalNotification> scheduled_;
    std::map<std::uint64_t, fnd::TaskId> timers_;
    std::uint64_t nextIdentifier_ = 1;
    Receiver receiver_;
    std::vector<LocalNotification> delivered_;
};

}  // namespace svc
