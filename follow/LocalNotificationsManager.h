#pragma once

#include "platform/foundation/date/Date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LiveAllObj;

// Match reminders. This form keeps the scheduled reminders in memory; the followed-teams work
// gives it the system notifications and calendar events.
class LocalNotificationsManager {
public:
    struct Reminder {
        fnd::Date fireDate;
        std::int64_t activityId = 0;
        std::string title;
        std::string linkURL;
        std::string matchID;
        std::string matchMoreID;
    };

    static LocalNotificationsManager& sharedManager();
    static void resetForTesting();

    static void addLocalNotificationWithFireDate(fnd::Date fireDate, std::int64_t activityId, const std::string& title,
                                                 const std::string& linkURL, const std::string& matchID,
                                                 const std::string& matchMoreID);
    static bool removeLocalNotificationWithActivityId(std::int64_t activityId, const std::string& title,
                                                      const std::string& matchID);
    bool isExitLocalNotificationWithActivityId(std::int64_t activityId, const std::string& title) const;
    // Brings the reminders in step with the listed days; this form only counts the calls.
    static void updateNotifationWithMatchArr(const std::vector<std::shared_ptr<LiveAllObj>>& days);

    std::size_t scheduledCount() const { return reminders_.size(); }
    std::size_t updateCallCount() const { return updateCalls_; }

private:
    std::vector<Reminder> reminders_;
    std::size_t updateCalls_ = 0;
};
