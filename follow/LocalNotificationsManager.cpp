/*
 * Schedules match reminders as local notifications and, when the calendar setting is on, pairs
 * each with a calendar event. Everything needed to find, cancel or rebuild a reminder travels in
 * the notification's userInfo record, so the system's list is the only lasting store. Adding reads
 * the current settings, optionally saves the event, then schedules with the event's identifier in
 * the record. Calendar work runs on the main loop and may finish after the call returns. A cached
 * copy of the system's list serves the existence check and has to be dropped after each change.
 */
#include "follow/LocalNotificationsManager.h"

#include "app/SettingValues.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/date/TimeZone.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/Calendar.h"
#include "ui/ToastExtensions.h"

#include <array>

namespace {

std::mutex sharedReminderMutex;
std::unique_ptr<LocalNotificationsManager> sharedReminderManager;

// On the main thread the task has finished when this returns; from another thread it is only
// queued, so callers must not count on its result.
void onMainLoop(std::function<void()> task) {
    if (fnd::RunLoop::isMainThread()) {
        task();
    } else {
        fnd::RunLoop::main().post(std::move(task));
    }
}

// Gives "" for a record that is no object as well as for a missing key, so loops over scheduled
// notifications can meet one without a reminder record.
std::string recordText(const fnd::Json& record, const char* key) {
    if (!record.is_object()) return "";
    const auto found = record.find(key);
    return found == record.end() ? "" : stripNullWithString(*found);
}

// The match start stored in "date" (UTC description), read in the zone and shifted by the
// device zone's offset as every reader of the record does.
std::optional<fnd::Date> recordStart(const fnd::Json& record, const fnd::TimeZone& zone) {
    auto text = recordText(record, "date");
    // Without the suffix the UTC digits are read as time in the given zone: in UTC+8, 12:00:00
    // becomes the instant 04:00 UTC. The shift at the end is there for this gap.
    if (const auto at = text.find(" +0000"); at != std::string::npos) text.erase(at, 6);
    const auto parsed = fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss", zone);
    if (!parsed) return std::nullopt;
    return Common::getChangeDateWith(*parsed);
}

fnd::Json reminderRecord(fnd::Date start, std::int64_t activityId, const std::string& title, const std::string& url,
                         const std::string& matchID, const std::string& matchMoreID,
                         const std::optional<std::string>& eventIdentfy) {
    fnd::Json record{{"activityid", activityId}, {"title", title}, {"url", url}, {"date", fnd::utcDescription(start)}};
    // Written only when an event was attempted. A missing key and an empty identifier both read
    // back as "", which means there is no event to remove.
    if (eventIdentfy) record["eventIdentfy"] = *eventIdentfy;
    record["matchID"] = matchID;
    record["matchMoreID"] = matchMoreID;
    return record;
}

// The event's identifier is kept in the notification's record, so the event has to be removed
// along with it; cancelling the notification alone would lose the link.
void cancelReminder(const svc::LocalNotification& notification) {
    LocalNotificationsManager::removeEventWithEventID(recordText(notification.userInfo, "eventIdentfy"));
    svc::LocalNotifications::shared().cancelLocalNotification(notification);
}

}  // namespace

LocalNotificationsManager& LocalNotificationsManager::sharedManager() {
    // The lock covers creation only, so that two threads cannot both build the manager. The cache
    // has its own mutex.
    const std::lock_guard lock(sharedReminderMutex);
    if (!sharedReminderManager) sharedReminderManager.reset(new LocalNotificationsManager());
    return *sharedReminderManager;
}

void LocalNotificationsManager::resetForTesting() {
    const std::lock_guard lock(sharedReminderMutex);
    // References obtained earlier from sharedManager() dangle after this; the next call builds a
    // manager with an empty cache.
    sharedReminderManager.reset();
}

// The setting is an index into leads in seconds, negative because they are added to the start: 3
// gives -1800, half an hour before. Values outside 0 to 5 fall back to five minutes.
float LocalNotificationsManager::leadForSetting(long long notificationTime) {
    static constexpr std::array<float, 6> leads{-300, -600, -900, -1800, -2700, -3600};
    if (notificationTime < 0 || notificationTime >= static_cast<long long>(leads.size())) return -300;
    return leads[static_cast<std::size_t>(notificationTime)];
}

std::int64_t LocalNotificationsManager::storedActivityId(const fnd::Json& record) {
    if (!record.is_object()) return 0;
    const auto found = record.find("activityid");
    if (found == record.end() || !found->is_number()) return 0;
    return found->get<std::int64_t>();
}

bool LocalNotificationsManager::sameActivityId(std::int64_t stored, std::int64_t activityId) {
    // Only the low 32 bits count, so 4294967301 and 5 are the same id.
    return static_cast<std::int32_t>(stored) == static_cast<std::int32_t>(activityId);
}

std::string LocalNotificationsManager::soundForSetting(long long bell) {
    // Just 0 and 1 name a sound file, for example 1 gives "alarm1.caf"; other values leave the
    // name empty.
    if (bell != 0 && bell != 1) return "";
    return fnd::stringWithFormat("alarm%d.caf", static_cast<int>(bell));
}

std::optional<fnd::Date> LocalNotificationsManager::matchStartDate(const std::string& sdate, const std::string& time) {
    return fnd::parseDate(fnd::stringWithFormat("%@ %@", sdate, time), "yyyy-M-d H:m");
}

std::int64_t LocalNotificationsManager::matchIdentityTime(fnd::Date start) {
    // The cast drops fractions of a second, so the identity is in whole seconds.
    return static_cast<std::int64_t>(Common::getChangeDateWith(start).secondsSince1970());
}

void LocalNotificationsManager::addLocalNotificationWithFireDate(fnd::Date fireDate, std::int64_t activityId,
                                                                 const std::string& title, const std::string& linkURL,
                                                                 const std::string& matchID,
                                                                 const std::string& matchMoreID) {
    auto& system = svc::LocalNotifications::shared();
    // Checked before any calendar work, so a refused reminder leaves no event behind.
    if (system.scheduledLocalNotifications().size() >= kMaximumReminders) {
        onMainLoop([] { showToast("闹钟已达到最大上限"); });
        return;
    }
    const auto& settings = SettingValues::shared();
    const float lead = leadForSetting(settings.notificationTime);
    svc::LocalNotification notification;
    // fireDate is the match start, not the ringing time: a start at 20:00 with setting 1 rings at
    // 19:50. The record keeps the start, which lets a rebuild apply a different lead.
    notification.fireDate = fireDate.adding(lead).secondsSince1970();
    notification.repeatInterval = 0;
    notification.timeZone = fnd::TimeZone::system().identifier();
    notification.applicationIconBadgeNumber = 1;
    fnd::log(fnd::stringWithFormat("闹钟时间:%@___%@", Common::getDateStringFromDate(fireDate),
                                   fnd::utcDescription(fnd::Date(*notification.fireDate))));
    notification.soundName = soundForSetting(settings.bell);
    notification.alertBody = fnd::stringWithFormat("%@ 马上就要开始了", title);
    if (settings.calendar == 1) {
        // Scheduling waits for the callback because the record must hold the event's identifier. A
        // refused or failed save passes "", and the notification is still scheduled. The lambda
        // works on copies, since it may run after this function has returned.
        saveEventStartDate(fireDate, fireDate.adding(10), lead, title, kLocation, true,
                           [=](const std::string& eventIdentifier) mutable {
                               notification.userInfo = reminderRecord(fireDate, activityId, title, linkURL, matchID,
                                                                      matchMoreID, eventIdentifier);
                               svc::LocalNotifications::shared().scheduleLocalNotification(notification);
                               // The clearing at the end of the function may come before this
                               // point, and a check in between would cache a list without the new
                               // reminder.
                               sharedManager().cleanNotifitionArr();
                           });
    } else {
        notification.userInfo =
            reminderRecord(fireDate, activityId, title, linkURL, matchID, matchMoreID, std::nullopt);
        system.scheduleLocalNotification(notification);
    }
    sharedManager().cleanNotifitionArr();
}

void LocalNotificationsManager::saveEventStartDate(fnd::Date startDate, fnd::Date endDate, float alarm,
                                                   const std::string& eventTitle, const std::string& location,
                                                   bool isReminder, EventSaved block) {
    // The event store lives on the main thread.
    onMainLoop([=] {
        // Returns the event's identifier, or "" when saving failed. The reminder entry is an
        // extra: its failure is only logged and does not change the result.
        const auto save = [=] {
            auto& calendar = svc::Calendar::shared();
            svc::CalendarEvent event;
            event.title = eventTitle;
            event.location = location;
            event.startDate = startDate.secondsSince1970();
            event.endDate = endDate.secondsSince1970();
            // The event's alarm is an offset, so -600 rings ten minutes before startDate. The
            // reminder below is given no start date and therefore gets the absolute time.
            event.alarms = {svc::CalendarAlarm{alarm, std::nullopt}};
            event.calendarIdentifier = calendar.defaultCalendarForNewEvents();
            if (const auto error = calendar.saveEvent(event)) {
                fnd::log(fnd::stringWithFormat("error=%@", error->localizedDescription));
                return std::string();
            }
            fnd::log("保存成功");
            if (isReminder) {
                const auto saveReminder = [=] {
                    auto& store = svc::Calendar::shared();
                    svc::CalendarReminder reminder;
                    reminder.title = eventTitle;
                    reminder.calendarIdentifier = store.defaultCalendarForNewReminders();
                    // The reminder rings when the event's alarm does.
                    reminder.alarms = {svc::CalendarAlarm{std::nullopt, startDate.adding(alarm).secondsSince1970()}};
                    if (const auto error = store.saveReminder(reminder, true)) {
                        fnd::log(fnd::stringWithFormat("error=%@", error->localizedDescription));
                    }
                };
                // The reminders list has an access of its own.
                if (calendar.canRequestAccess()) {
                    // The identifier is returned without waiting for this answer, so the entry may
                    // be saved after the block has run.
                    calendar.requestAccess(svc::CalendarEntityType::Reminder,
                                           [saveReminder](bool, const std::optional<fnd::Error>&) {
                                               onMainLoop(saveReminder);
                                           });
                } else {
                    saveReminder();
                }
            }
            return event.eventIdentifier;
        };
        auto& calendar = svc::Calendar::shared();
        if (!calendar.canRequestAccess()) {
            const auto identifier = save();
            if (block) block(identifier);
            return;
        }
        calendar.requestAccess(svc::CalendarEntityType::Event,
                               [=](bool granted, const std::optional<fnd::Error>& error) {
                                   onMainLoop([=] {
                                       // Whatever thread the answer arrives on, saving and the
                                       // block run on the main loop. The block is called on
                                       // refusal too, because the caller schedules its
                                       // notification there.
                                       const auto identifier = granted && !error ? save() : std::string();
                                       if (block) block(identifier);
                                   });
                               });
    });
}

void LocalNotificationsManager::removeEventWithEventID(const std::string& eventIdentifier) {
    if (eventIdentifier.empty()) return;
    onMainLoop([eventIdentifier] {
        auto& calendar = svc::Calendar::shared();
        // The event may already be gone, for instance deleted by the user in the calendar; then
        // nothing is left to do.
        if (!calendar.eventWithIdentifier(eventIdentifier)) return;
        if (!calendar.removeEvent(eventIdentifier)) fnd::log("移除成功");
    });
}

// A non-empty matchID decides alone; without one, both the activity id and the title must agree.
// Only the first match is cancelled, and false means that none was found.
bool LocalNotificationsManager::removeLocalNotificationWithActivityId(std::int64_t activityId, const std::string& title,
                                                                      const std::string& matchID) {
    for (const auto& notification : svc::LocalNotifications::shared().scheduledLocalNotifications()) {
        const auto& record = notification.userInfo;
        const bool matches = matchID.empty()
                                 ? sameActivityId(storedActivityId(record), activityId) && recordText(record, "title") == title
                                 : recordText(record, "matchID") == matchID;
        if (!matches) continue;
        cancelReminder(notification);
        sharedManager().cleanNotifitionArr();
        return true;
    }
    return false;
}

// An unset optional means not read yet, while an empty list is a valid cached answer and is not
// fetched again. Returning a copy lets callers walk it without holding the lock.
std::vector<svc::LocalNotification> LocalNotificationsManager::pendingCache() {
    const std::lock_guard lock(cacheMutex_);
    if (!noifitionArr_) noifitionArr_ = svc::LocalNotifications::shared().scheduledLocalNotifications();
    return *noifitionArr_;
}

// Answers from the cache, unlike removal, which asks the system for its list. It compares id and
// title only, never the matchID.
bool LocalNotificationsManager::isExitLocalNotificationWithActivityId(std::int64_t activityId,
                                                                      const std::string& title) {
    for (const auto& notification : pendingCache()) {
        if (sameActivityId(storedActivityId(notification.userInfo), activityId) &&
            recordText(notification.userInfo, "title") == title) {
            return true;
        }
    }
    return false;
}

// Must follow each scheduling or cancelling, or the existence check keeps answering from the old
// list. The next question fetches a fresh one.
void LocalNotificationsManager::cleanNotifitionArr() {
    const std::lock_guard lock(cacheMutex_);
    noifitionArr_.reset();
}

// Brings scheduled reminders in line with the current lead, sound and calendar settings by
// cancelling each and adding it again from its record.
void LocalNotificationsManager::updateAllLocalNotifition() {
    for (const auto& notification : svc::LocalNotifications::shared().scheduledLocalNotifications()) {
        const auto& record = notification.userInfo;
        const auto activityId = storedActivityId(record);
        const auto title = recordText(record, "title");
        // Removal comes first: it takes down the old calendar event, and it frees a place so that
        // adding is not refused at kMaximumReminders.
        removeLocalNotificationWithActivityId(activityId, title, recordText(record, "matchID"));
        const auto start = recordStart(record, fnd::TimeZone::system());
        if (!start) continue;
        addLocalNotificationWithFireDate(*start, activityId, title, recordText(record, "url"),
                                         recordText(record, "matchID"), recordText(record, "matchMoreID"));
    }
    sharedManager().cleanNotifitionArr();
}

// Shows a message at once and stays outside the reminder handling: no lead, no limit, no calendar
// event and no clearing of the cache.
void LocalNotificationsManager::pushNotifitionRealTimeWithUerInfo(const std::optional<fnd::Json>& userInfo,
                                                                  const std::string& alertInfo) {
    svc::LocalNotification notification;
    notification.hasAction = true;
    notification.alertBody = alertInfo;
    notification.alertAction = "确定";
    notification.soundName = svc::kLocalNotificationDefaultSoundName;
    notification.userInfo = userInfo.value_or(fnd::Json());
    svc::LocalNotifications::shared().presentLocalNotificationNow(std::move(notification));
}
