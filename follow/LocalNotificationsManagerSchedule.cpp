// Reconciling pending reminders with a newly merged schedule.
#include "core/Common.h"
#include "core/StripNulls.h"
#include "follow/LocalNotificationsManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/date/TimeZone.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/alert/AlertView.h"
#include "schedule/LiveAllObj.h"
#include "schedule/MatchLinkInfo.h"

#include <cmath>

namespace {

std::string reconcileText(const fnd::Json& record, const char* key) {
    if (!record.is_object()) return "";
    const auto found = record.find(key);
    return found == record.end() ? "" : stripNullWithString(*found);
}

// Cuts the offset text off without applying it: "2024-05-01 12:30:00 +0000" becomes "2024-05-01
// 12:30:00", which fits the pattern used for parsing. The zone is left to the caller.
std::string withoutDateSuffix(std::string text) {
    if (const auto at = text.find(" +0000"); at != std::string::npos) text.erase(at, 6);
    return text;
}

// Each search resumes where the last mark was cut, so marks that touch are caught too. Reminders
// are remade with the cleaned title, so a schedule title must be cleaned before it is compared
// with a stored one.
std::string cleanedTitle(std::string text) {
    for (const std::string mark : {"<b>", "</b>"}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    }
    return text;
}

// The closure holds copies of both texts, so it can run on the main loop after the caller has
// returned.
void showReconcileAlert(const std::string& title, const std::string& message) {
    const auto show = [title, message] { ui::AlertView::create(title, message, {}, std::string("确定"))->show(); };
    if (fnd::RunLoop::isMainThread()) {
        show();
    } else {
        fnd::RunLoop::main().post(show);
    }
}

// Seconds from now to the first moment of the last listed entry's day, 0 without one.
std::int32_t scheduleHorizon(const std::vector<std::shared_ptr<MatchLinkInfo>>& entries, fnd::Date now) {
    if (entries.empty()) return 0;
    const auto day = fnd::parseDate(withoutDateSuffix(entries.back()->infoSdate), "yyyy-MM-dd");
    if (!day) return 0;
    // At noon on 1 May with a last entry on 3 May this gives 36 hours, 129600 seconds. It turns
    // negative once the last day has begun.
    return static_cast<std::int32_t>(day->timeIntervalSince(now));
}

// Replaces the reminder by one made from the entry's current values.
void remakeFromEntry(const svc::LocalNotification& notification, const MatchLinkInfo& entry, fnd::Date start,
                     std::int64_t identity) {
    // Cancelling comes first: adding refuses at 64 pending reminders, so a full list has room only
    // once the old one is gone.
    svc::LocalNotifications::shared().cancelLocalNotification(notification);
    LocalNotificationsManager::removeEventWithEventID(reconcileText(notification.userInfo, "eventIdentfy"));
    LocalNotificationsManager::addLocalNotificationWithFireDate(start, identity, cleanedTitle(entry.infoTitle),
                                                                entry.infoURL, entry.infoID, entry.infoMoreID);
}

}  // namespace

void LocalNotificationsManager::updateNotifationWithMatchArr(const std::vector<std::shared_ptr<LiveAllObj>>& days) {
    // Held as a copy, so the cancelling and adding below do not disturb the loop, and a remade
    // reminder is not visited again.
    const auto pending = svc::LocalNotifications::shared().scheduledLocalNotifications();
    std::vector<std::shared_ptr<MatchLinkInfo>> entries;
    bool lastIsMatch = false;
    for (const auto& day : days) {
        if (!day) continue;
        for (const auto& element : day->liveALlList) {
            const auto entry = matchOfElement(element);
            lastIsMatch = entry != nullptr;
            if (entry) entries.push_back(entry);
        }
    }
    const auto now = fnd::Date::now();
    // Only the very last element names the horizon; an ad there gives none.
    const auto horizon = lastIsMatch ? scheduleHorizon(entries, now) : 0;

    for (const auto& notification : pending) {
        const auto& record = notification.userInfo;
        const auto matchID = reconcileText(record, "matchID");
        const auto activityId = storedActivityId(record);
        const auto title = reconcileText(record, "title");
        const auto zone = fnd::TimeZone::named(notification.timeZone).value_or(fnd::TimeZone::system());
        const auto parsed = fnd::parseDate(withoutDateSuffix(reconcileText(record, "date")), "yyyy-MM-dd HH:mm:ss", zone);
        const auto start = Common::getChangeDateWith(parsed.value_or(fnd::Date(0)));
        const auto oldDate = Common::getDateStringFromDate(start);
        const double untilStart = start.timeIntervalSince(now);
        // Past the horizon the schedule says nothing, so a missing match is no proof of
        // cancellation. With a horizon of 0 this leaves alone each reminder whose match is still
        // ahead.
        if (untilStart > horizon) {
            fnd::log(fnd::stringWithFormat("%@,%@,%@", title, oldDate, matchID));
            fnd::log("该闹钟超出 是赛事2中得赛事 不判断了");
            continue;
        }
        // Whole days are compared: 29.9 days counts as 29 and is checked, 30 days is skipped.
        if (std::trunc(untilStart / 86400) > 29) continue;

        bool handled = false;
        for (const auto& entry : entries) {
            const auto entryStart = matchStartDate(entry->infoSdate, entry->infoTime);
            const auto entryDate = entryStart.value_or(fnd::Date(0));
            const auto identity = entryStart ? matchIdentityTime(*entryStart) : 0;
            // For one entry the match id is tested before time and title, and the first entry
            // passing either test ends the search. The activity id is derived from the start, so a
            // different one under the same match id means the match has moved.
            if (entry->infoID == matchID) {
                if (!sameActivityId(activityId, identity)) {
                    remakeFromEntry(notification, *entry, entryDate, identity);
                    showReconcileAlert("比赛时间变更提醒",
                                       fnd::stringWithFormat("您添加的比赛\n%@由%@更改到%@", title, oldDate,
                                                             fnd::stringWithFormat("%@ %@", entry->infoSdate,
                                                                                   entry->infoTime)));
                }
                // Set for an unmoved match too, or its reminder would be cancelled below.
                handled = true;
                break;
            }
            // Same start and title under another match id: the reminder is remade without an
            // alert, so that it carries the entry's current id and link.
            if (sameActivityId(activityId, identity) && cleanedTitle(entry->infoTitle) == title) {
                remakeFromEntry(notification, *entry, entryDate, identity);
                handled = true;
                break;
            }
        }
        if (handled) continue;
        fnd::log("该场比赛不存在 要移除");
        fnd::log(fnd::stringWithFormat("%@,%@,%@", title, oldDate, matchID));
        showReconcileAlert("取消闹钟提醒", fnd::stringWithFormat("您添加的比赛\n%@%@\n比赛被更改或者已取消", oldDate, title));
        removeEventWithEventID(reconcileText(record, "eventIdentfy"));
        svc::LocalNotifications::shared().cancelLocalNotification(notification);
    }
    sharedManager().cleanNotifitionArr();
}
