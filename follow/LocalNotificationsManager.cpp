#include "follow/LocalNotificationsManager.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<LocalNotificationsManager>& reminderManagerSlot() {
    static std::unique_ptr<LocalNotificationsManager> manager;
    return manager;
}
}  // namespace

LocalNotificationsManager& LocalNotificationsManager::sharedManager() {
    auto& slot = reminderManagerSlot();
    if (!slot) slot = std::make_unique<LocalNotificationsManager>();
    return *slot;
}

void LocalNotificationsManager::resetForTesting() { reminderManagerSlot().reset(); }

void LocalNotificationsManager::addLocalNotificationWithFireDate(fnd::Date fireDate, std::int64_t activityId,
                                                                 const std::string& title, const std::string& linkURL,
                                                                 const std::string& matchID,
                                                                 const std::string& matchMoreID) {
    sharedManager().reminders_.push_back({fireDate, activityId, title, linkURL, matchID, matchMoreID});
}

bool LocalNotificationsManager::removeLocalNotificationWithActivityId(std::int64_t activityId,
                                                                      const std::string& title,
                                                                      const std::string& matchID) {
    auto& reminders = sharedManager().reminders_;
    const auto found = std::find_if(reminders.begin(), reminders.end(), [&](const Reminder& reminder) {
        return matchID.empty() ? reminder.activityId == activityId && reminder.title == title
                               : reminder.matchID == matchID;
    });
    if (found == reminders.end()) return false;
    reminders.erase(found);
    return true;
}

bool LocalNotificationsManager::isExitLocalNotificationWithActivityId(std::int64_t activityId,
                                                                      const std::string& title) const {
    return std::any_of(reminders_.begin(), reminders_.end(), [&](const Reminder& reminder) {
        return reminder.activityId == activityId && reminder.title == title;
    });
}

void LocalNotificationsManager::updateNotifationWithMatchArr(const std::vector<std::shared_ptr<LiveAllObj>>&) {
    ++sharedManager().updateCalls_;
}
