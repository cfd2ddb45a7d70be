#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/date/Date.h"
#include "platform/services/LocalNotifications.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class LiveAllObj;

// Match reminders: a local notification that fires a chosen lead before the match starts, with
// the chosen alarm sound, and (with the calendar setting on) a calendar event with an alarm and
// an item in the reminders list. Kept in step with the schedule and with the lead setting. The
// system's local notifications are the only store. Callable from any thread.
class LocalNotificationsManager {
public:
    using EventSaved = std::function<void(const std::string& eventIdentifier)>;

    static LocalNotificationsManager& sharedManager();
    static void resetForTesting();

    // Schedules a reminder of the match starting at `fireDate` (before the lead); with 64
    // pending notifications it only shows "闹钟已达到最大上限".
    static void addLocalNotificationWithFireDate(fnd::Date fireDate, std::int64_t activityId, const std::string& title,
                                                 const std::string& linkURL, const std::string& matchID,
                                                 const std::string& matchMoreID);
    // Cancels the first reminder with this match id (or, without one, with this activity id and
    // title) and its calendar event; true when one was found.
    static bool removeLocalNotificationWithActivityId(std::int64_t activityId, const std::string& title,
                                                      const std::string& matchID);
    // Whether a pending reminder has this "activityid" and "title".
    bool isExitLocalNotificationWithActivityId(std::int64_t activityId, const std::string& title);
    // Moves reminders whose match moved and cancels those whose match is gone, with an alert each.
    static void updateNotifationWithMatchArr(const std::vector<std::shared_ptr<LiveAllObj>>& days);
    // Makes every pending reminder again, so the current lead, bell and calendar settings apply.
    static void updateAllLocalNotifition();
    void cleanNotifitionArr();
    static void removeEventWithEventID(const std::string& eventIdentifier);
    // Saves a calendar event (and, when asked, a reminders item alarmed at start + alarm) and hands
    // its identifier ("" when access was refused or the save failed) to the completion.
    static void saveEventStartDate(fnd::Date startDate, fnd::Date endDate, float alarm, const std::string& eventTitle,
                                   const std::string& location, bool isReminder, EventSaved block);
    static void pushNotifitionRealTimeWithUerInfo(const std::optional<fnd::Json>& userInfo,
                                                  const std::string& alertInfo);

    // ---- Rules shared with the schedule ----
    // The match start of a schedule day and time ("yyyy-M-d H:m" in the device zone).
    static std::optional<fnd::Date> matchStartDate(const std::string& sdate, const std::string& time);
    // Whole seconds of the start shifted by the device zone's offset: the reminder's activity id.
    static std::int64_t matchIdentityTime(fnd::Date start);
    // The lead in seconds (negative) of a lead-time setting.
    static float leadForSetting(long long notificationTime);
    // The "activityid" of a reminder's record as stored (0 when missing or not a number).
    static std::int64_t storedActivityId(const fnd::Json& record);
    // Whether a stored activity id names the given one. Both sides compare by their low 32 bits:
    // records of older versions may hold the id cut to 32 bits, and ids pass 32 bits in 2038.
    static bool sameActivityId(std::int64_t stored, std::int64_t activityId);
    // The sound name of a bell setting; "" for none.
    static std::string soundForSetting(long long bell);

    static constexpr const char* kLocation = "Quorvex比赛提醒";
    static constexpr std::size_t kMaximumReminders = 64;

private:
    LocalNotificationsManager() = default;
    std::vector<svc::LocalNotification> pendingCache();

    std::mutex cacheMutex_;
    std::optional<std::vector<svc::LocalNotification>> noifitionArr_;
};
