/*
 * Checks the life of a match reminder: adding it with the lead and sound from the settings,
 * mirroring it in the calendar, finding and removing it, remaking it after a settings change, and
 * reconciling it with a freshly loaded schedule. The tests drive the manager's calls and then look
 * at the pending notifications, calendar events, toasts and alerts it leaves behind. Settings,
 * notifications and calendar are process-wide, so each loop over cases clears what its previous
 * pass left. Where work is posted to the main thread, the run loop has to turn before the result
 * can be seen.
 */
#include "app/SettingValues.h"
#include "follow/LocalNotificationsManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/services/Calendar.h"
#include "platform/services/LocalNotifications.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "schedule/LiveAllObj.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>


namespace {

using svc::LocalNotification;
using svc::LocalNotifications;

// The test clock's now: 2026-12-13 10:00:00 +0800.
constexpr double kNow = 1797127200;
// 1797127200 + 21600 = 1797148800, which is 08:00 UTC, the form in which the record stores its
// date.
const fnd::Date kStart(kNow + 6 * 3600);  // 16:00 local

// The list is returned by value, so a test that keeps a reference to an element must first hold
// the list in a variable.
std::vector<LocalNotification> pending() { return LocalNotifications::shared().scheduledLocalNotifications(); }

void addReminder(fnd::Date start, std::int64_t id, const std::string& title, const std::string& matchID = "m1") {
    LocalNotificationsManager::addLocalNotificationWithFireDate(start, id, title, "/quorvex/m1.htm", matchID, "mm1");
}

class Reminders : public ::testing::Test {
protected:
    // The settings outlive a test, so a lead, bell or calendar switch set by one would otherwise
    // change the next.
    void SetUp() override { SettingValues::shared() = SettingValues{}; }
    static SettingValues& settings() { return SettingValues::shared(); }
};

TEST_F(Reminders, LeadAndSoundFollowTheSettings) {
    // The setting is an index and not a number of minutes: 0, 1, 3 and 5 stand for 5, 10, 30 and
    // 60 minutes. Values outside the known range, here 6 and -1, fall back to 5 minutes. With
    // setting 3 a match at 16:00 rings at 15:30.
    const std::vector<std::pair<int, double>> leads{{0, -300}, {1, -600}, {3, -1800}, {5, -3600}, {6, -300}, {-1, -300}};
    for (const auto& [setting, lead] : leads) {
        LocalNotifications::shared().cancelAllLocalNotifications();
        settings().notificationTime = setting;
        addReminder(kStart, 1, "比赛");
        ASSERT_EQ(pending().size(), 1u);
        EXPECT_EQ(*pending()[0].fireDate, kStart.secondsSince1970() + lead) << setting;
    }
    // Only 0 and 1 name a sound file; the other values tested give an empty sound name.
    const std::vector<std::pair<int, std::string>> bells{{0, "alarm0.caf"}, {1, "alarm1.caf"}, {2, ""}, {-1, ""}};
    for (const auto& [bell, sound] : bells) {
        LocalNotifications::shared().cancelAllLocalNotifications();
        settings().bell = bell;
        addReminder(kStart, 1, "比赛");
        EXPECT_EQ(pending().at(0).soundName, sound) << bell;
    }
}

TEST_F(Reminders, TheRecordWithoutCalendar) {
    addReminder(kStart, 1797148800, "海城飞鲨vs云岭雪豹");
    const auto list = pending();
    ASSERT_EQ(list.size(), 1u);
    const auto& notification = list[0];
    EXPECT_EQ(notification.alertBody, "海城飞鲨vs云岭雪豹 马上就要开始了");
    EXPECT_EQ(notification.applicationIconBadgeNumber, 1);
    EXPECT_EQ(notification.repeatInterval, 0);
    // The whole object is compared, so with the calendar off there must be no eventIdentfy key.
    // The date is the start of the match and not the time of ringing: 16:00 at +0800 is written as
    // 08:00 +0000.
    EXPECT_EQ(notification.userInfo, (fnd::Json{{"activityid", 1797148800},
                                                {"title", "海城飞鲨vs云岭雪豹"},
                                                {"url", "/quorvex/m1.htm"},
                                                {"date", "2026-12-13 08:00:00 +0000"},
                                                {"matchID", "m1"},
                                                {"matchMoreID", "mm1"}}));
    EXPECT_TRUE(svc::Calendar::shared().events().empty());
}

TEST_F(Reminders, CalendarEventAndReminderItemRingAtTheLead) {
    settings().calendar = 1;
    settings().notificationTime = 2;
    addReminder(kStart, 7, "比赛");
    // The calendar has to answer the access request before the notification is scheduled, so the
    // run loop must turn first.
    ASSERT_TRUE(qvtest::runUntil([] { return pending().size() == 1; }));
    const auto& calendar = svc::Calendar::shared();
    ASSERT_EQ(calendar.events().size(), 1u);
    const auto& event = calendar.events()[0];
    EXPECT_EQ(event.title, "比赛");
    EXPECT_EQ(event.location, "Quorvex比赛提醒");
    EXPECT_EQ(event.startDate, kStart.secondsSince1970());
    EXPECT_EQ(event.endDate, kStart.secondsSince1970() + 10);
    // Setting 2 means 15 minutes. The event's alarm is an offset from its start, -900 seconds,
    // while the reminder item below carries an absolute time, 15:45 local.
    EXPECT_EQ(event.alarms, (std::vector<svc::CalendarAlarm>{{-900.0, std::nullopt}}));
    // The reminder item is awaited on its own, because a scheduled notification does not prove
    // that the item has been saved too.
    ASSERT_TRUE(qvtest::runUntil([&] { return !calendar.reminders().empty(); }));
    EXPECT_EQ(calendar.reminders()[0].alarms,
              (std::vector<svc::CalendarAlarm>{{std::nullopt, kStart.secondsSince1970() - 900}}));
    // The record keeps the event's identifier, which ties the notification to its calendar event.
    EXPECT_EQ(pending()[0].userInfo["eventIdentfy"], event.eventIdentifier);
}

TEST_F(Reminders, RefusedOrFailedCalendarLeavesAnEmptyIdentifier) {
    settings().calendar = 1;
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"refused", [] { svc::Calendar::shared().setAccessAnswerForTesting(false); }},
        {"save error", [] { svc::Calendar::shared().setSaveErrorForTesting(fnd::Error{"EKErrorDomain", 1, "failed"}); }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        svc::Calendar::shared().resetForTesting();
        LocalNotifications::shared().cancelAllLocalNotifications();
        // The preparation has to follow the reset, or the reset could undo the refusal or the
        // error it sets up.
        prepare();
        addReminder(kStart, 7, "比赛");
        ASSERT_TRUE(qvtest::runUntil([] { return pending().size() == 1; }));
        // A calendar that cannot be used does not cost the user the notification. The key is still
        // written, with an empty text.
        EXPECT_EQ(pending()[0].userInfo["eventIdentfy"], "");
        EXPECT_TRUE(svc::Calendar::shared().events().empty());
    }
}

TEST_F(Reminders, OlderSystemsSaveWithoutAskingForAccess) {
    settings().calendar = 1;
    svc::Calendar::shared().setCanRequestAccessForTesting(false);
    addReminder(kStart, 7, "比赛");
    // No run loop turns here: without an access request to wait for, the event and the
    // notification are both made inside the call.
    EXPECT_EQ(pending().size(), 1u) << "scheduled at once";
    EXPECT_EQ(svc::Calendar::shared().accessRequests(), 0);
    EXPECT_EQ(svc::Calendar::shared().events().size(), 1u);
}

TEST_F(Reminders, SixtyFourPendingNotificationsStopAnAdd) {
    // The 63 notifications are not made by the manager but still count, because the limit is on
    // everything pending. The first add below brings the total to 64, and the second is refused.
    for (int index = 0; index < 63; ++index) {
        LocalNotification other;
        other.fireDate = kNow + 86400 + index;
        LocalNotifications::shared().scheduleLocalNotification(other);
    }
    addReminder(kStart, 1, "第64个");
    EXPECT_EQ(pending().size(), 64u);
    addReminder(kStart, 2, "第65个");
    EXPECT_EQ(pending().size(), 64u);
    EXPECT_FALSE(LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(2, "第65个"));
}

TEST_F(Reminders, RemovalByMatchIdOrByTimeAndTitle) {
    settings().calendar = 1;
    // Without an access request each add finishes before it returns, so the test needs no run
    // loop.
    svc::Calendar::shared().setCanRequestAccessForTesting(false);
    addReminder(kStart, 1, "甲", "m1");
    addReminder(kStart.adding(60), 2, "乙", "m1");
    addReminder(kStart.adding(120), 3, "丙", "");
    auto& manager = LocalNotificationsManager::sharedManager();
    EXPECT_TRUE(manager.isExitLocalNotificationWithActivityId(3, "丙"));
    EXPECT_FALSE(manager.isExitLocalNotificationWithActivityId(3, "甲"));

    // A non-empty match id decides alone: 99 and 无关 fit no reminder, yet one is removed. Two share
    // m1, and only the first goes.
    EXPECT_TRUE(LocalNotificationsManager::removeLocalNotificationWithActivityId(99, "无关", "m1"));
    EXPECT_FALSE(manager.isExitLocalNotificationWithActivityId(1, "甲")) << "the first with that match id";
    EXPECT_TRUE(manager.isExitLocalNotificationWithActivityId(2, "乙"));
    // Three events were saved, and the one belonging to the removed reminder went with it.
    EXPECT_EQ(svc::Calendar::shared().events().size(), 2u);

    // With an empty match id both the activity id and the title must fit. Id 3 belongs to 丙, so
    // asking for it with 甲 removes nothing.
    EXPECT_FALSE(LocalNotificationsManager::removeLocalNotificationWithActivityId(3, "甲", ""));
    EXPECT_TRUE(LocalNotificationsManager::removeLocalNotificationWithActivityId(3, "丙", ""));
    EXPECT_FALSE(manager.isExitLocalNotificationWithActivityId(3, "丙"));
    EXPECT_EQ(pending().size(), 1u);
}

void fillPendingWithOthers(std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        LocalNotification other;
        // The dates lie a day ahead and one second apart, so none falls due during the test.
        other.fireDate = kNow + 86400 + static_cast<double>(index);
        LocalNotifications::shared().scheduleLocalNotification(other);
    }
}

// The lead change as the settings screen makes it: the remaking on a worker thread.
void remakeOnAWorker() {
    fnd::WorkQueue::global().async([] { LocalNotificationsManager::updateAllLocalNotifition(); });
    // The main thread is blocked while the worker runs, so the remaking must not wait for the main
    // thread. Whatever it posted there runs in the next step.
    fnd::WorkQueue::global().waitUntilIdle();
    fnd::RunLoop::main().runUntilIdle();
}

TEST_F(Reminders, ALeadChangeRemakesEveryReminderAlsoAtTheLimit) {
    const struct {
        const char* what;
        bool onWorker;
    } cases[] = {{"on the main thread", false}, {"on a worker thread", true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        LocalNotifications::shared().cancelAllLocalNotifications();
        settings() = SettingValues{};
        // 62 reminders and the two below fill the limit of 64 exactly. Remaking one by adding the
        // new before removing the old would be refused here and lose reminders.
        for (int index = 0; index < 62; ++index) {
            addReminder(kStart.adding(7200 + 60 * index), 100 + index, "其他" + std::to_string(index),
                        "o" + std::to_string(index));
        }
        addReminder(kStart, 11, "甲", "m1");
        addReminder(kStart.adding(3600), 12, "乙", "m2");
        ASSERT_EQ(pending().size(), LocalNotificationsManager::kMaximumReminders);
        settings().notificationTime = 5;
        settings().bell = 1;
        if (item.onWorker) {
            remakeOnAWorker();
        } else {
            LocalNotificationsManager::updateAllLocalNotifition();
        }
        const auto list = pending();
        ASSERT_EQ(list.size(), LocalNotificationsManager::kMaximumReminders) << "each is removed before it is made";
        // A title that is not found gives a notification without a fire date, which the assertion
        // below catches before the dates are read.
        const auto byTitle = [&](const std::string& title) {
            for (const auto& notification : list) {
                if (notification.userInfo["title"] == title) return notification;
            }
            return LocalNotification{};
        };
        const auto first = byTitle("甲");
        const auto second = byTitle("乙");
        ASSERT_TRUE(first.fireDate && second.fireDate);
        // Setting 5 is a lead of one hour: 甲 starts at 16:00 and rings at 15:00, while 乙 starts at
        // 17:00 and rings at 16:00, which is kStart.
        EXPECT_EQ(*first.fireDate, kStart.secondsSince1970() - 3600);
        EXPECT_EQ(*second.fireDate, kStart.secondsSince1970());
        EXPECT_EQ(first.soundName, "alarm1.caf");
        EXPECT_EQ(first.userInfo["activityid"], 11);
        // The stored date remains the start of the match, 17:00 local, whatever the lead. The next
        // remaking can therefore work from it again.
        EXPECT_EQ(second.userInfo["date"], "2026-12-13 09:00:00 +0000");
        for (const auto& notification : list) EXPECT_EQ(notification.soundName, "alarm1.caf");
        EXPECT_TRUE(LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(12, "乙"));
    }
}

TEST_F(Reminders, TheLimitToastOfAnAddOnAWorkerShowsOnTheMainThread) {
    const auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    // With the limit already reached, the add on the worker is refused, and that refusal is what
    // raises the toast.
    fillPendingWithOthers(LocalNotificationsManager::kMaximumReminders);
    fnd::WorkQueue::global().async([] { addReminder(kStart, 1, "第65个"); });
    fnd::WorkQueue::global().waitUntilIdle();
    // The worker is done but the main run loop has not turned yet, so a toast visible at this
    // point would have come from the wrong thread.
    EXPECT_FALSE(ui::Toast::currentToast(*window)) << "nothing is shown from the worker itself";
    fnd::RunLoop::main().runUntilIdle();
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "闹钟已达到最大上限");
    EXPECT_EQ(pending().size(), LocalNotificationsManager::kMaximumReminders);
}

TEST_F(Reminders, AFailedCalendarSaveIsNotLoggedAsSaved) {
    settings().calendar = 1;
    const std::vector<std::pair<const char*, bool>> cases{{"saved", true}, {"save error", false}};
    for (const auto& [what, saves] : cases) {
        SCOPED_TRACE(what);
        svc::Calendar::shared().resetForTesting();
        if (!saves) svc::Calendar::shared().setSaveErrorForTesting(fnd::Error{"EKErrorDomain", 1, "failed"});
        LocalNotifications::shared().cancelAllLocalNotifications();
        // The capture has to span the run loop too, because the save happens only after the access
        // answer arrives there.
        testing::internal::CaptureStderr();
        addReminder(kStart, 7, "比赛");
        // The result is kept and asserted only after the capture is closed. A failed assertion
        // returns at once and would leave the capture open, and a second one cannot be started
        // then.
        const bool scheduled = qvtest::runUntil([] { return pending().size() == 1; });
        const std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(scheduled);
        EXPECT_EQ(logged.find("保存成功") != std::string::npos, saves) << logged;
    }
}

TEST_F(Reminders, PresentedAtOnceWithTheDefaultSound) {
    LocalNotificationsManager::pushNotifitionRealTimeWithUerInfo(fnd::Json{{"title", "甲"}}, "比赛开始了");
    // The notification goes straight to the delivered list once the run loop turns and never waits
    // among the pending ones, as the last check confirms.
    ASSERT_TRUE(qvtest::runUntil([] { return !LocalNotifications::shared().deliveredNotifications().empty(); }));
    const auto shown = LocalNotifications::shared().deliveredNotifications().front();
    EXPECT_EQ(shown.alertBody, "比赛开始了");
    EXPECT_EQ(shown.alertAction, "确定");
    EXPECT_EQ(shown.soundName, svc::kLocalNotificationDefaultSoundName);
    EXPECT_EQ(shown.userInfo, (fnd::Json{{"title", "甲"}}));
    EXPECT_TRUE(pending().empty());
}

TEST(ReminderIdentity, DayAndTimeGiveTheLocalWallClockSeconds) {
    // The identity is the local wall clock read as if it were UTC, so both zones give the same
    // number for the same day and time. In Shanghai 19:35 is really the instant 1797161700; adding
    // the offset of 28800 gives 1797190500. The July row covers New York's summer offset, and the
    // rows with 2026-12-3 and 9:05 cover single digits.
    const std::vector<std::tuple<const char*, std::string, std::string, std::int64_t>> cases{
        {"Asia/Shanghai", "2026-12-13", "19:35", 1797190500},
        {"Asia/Shanghai", "2026-12-3", "9:05", 1796288700},
        {"America/New_York", "2026-12-13", "19:35", 1797190500},
        {"America/New_York", "2026-7-1", "7:30", 1782891000},
    };
    for (const auto& [zone, day, time, seconds] : cases) {
        const qvtest::ScopedTimeZone inZone(zone);
        const auto start = LocalNotificationsManager::matchStartDate(day, time);
        ASSERT_TRUE(start) << zone << " " << day;
        EXPECT_EQ(LocalNotificationsManager::matchIdentityTime(*start), seconds) << zone << " " << day << " " << time;
    }
    // A time that is not yet fixed gives no start date. The helpers below dereference the result,
    // so they may be given only real times.
    EXPECT_FALSE(LocalNotificationsManager::matchStartDate("2026-12-13", "待定"));
}

// ---- Reconciliation ----

std::shared_ptr<MatchLinkInfo> entry(const std::string& id, const std::string& day, const std::string& time,
                                     const std::string& title) {
    // The more_id and url are built from the id just as remind() builds them, so an entry and its
    // reminder differ only where a test makes them differ.
    return BaseObject::create<MatchLinkInfo>(
        {{"id", id}, {"more_id", "x" + id}, {"sdate", day}, {"time", time}, {"title", title}, {"url", "/quorvex/" + id}});
}

std::vector<std::shared_ptr<LiveAllObj>> schedule(std::vector<std::shared_ptr<MatchLinkInfo>> entries) {
    std::vector<ScheduleElement> list(entries.begin(), entries.end());
    // The group is dated 2026-12-13 whatever its entries say. How far the schedule reaches is
    // therefore told by the entries' own dates.
    return {LiveAllObj::initContentWithDate("2026-12-13", "12月13日", std::move(list))};
}

std::int64_t identityOf(const std::string& day, const std::string& time) {
    return LocalNotificationsManager::matchIdentityTime(*LocalNotificationsManager::matchStartDate(day, time));
}

void remind(const std::string& day, const std::string& time, const std::string& title, const std::string& id) {
    const auto start = *LocalNotificationsManager::matchStartDate(day, time);
    // The real instant sets when the reminder rings, and the wall-clock identity is stored as its
    // activity id. The two differ by the zone's offset.
    LocalNotificationsManager::addLocalNotificationWithFireDate(start, identityOf(day, time), title, "/quorvex/" + id,
                                                                id, "x" + id);
}

std::vector<std::pair<std::string, std::string>> alerts() {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& alert : ui::AlertView::shownAlerts()) shown.emplace_back(alert->title(), alert->message());
    return shown;
}

class Reconcile : public Reminders {};

TEST_F(Reconcile, SameMatchSameTimeChangesNothing) {
    remind("2026-12-13", "19:35", "甲vs乙", "m1");
    const auto before = pending().at(0).identifier;
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("m1", "2026-12-13", "19:35", "甲vs乙"),
                                                                      entry("m9", "2026-12-14", "20:00", "后面")}));
    // The same identifier shows that the notification was left in place and not removed and made
    // again.
    EXPECT_EQ(pending().at(0).identifier, before);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Reconcile, AMovedMatchIsMovedWithAnAlert) {
    remind("2026-12-13", "19:35", "甲vs乙", "m1");
    // The match id is the same but the time is 20:30 instead of 19:35. The title arrives with
    // markup, which must reach neither the record nor the alert.
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("m1", "2026-12-13", "20:30", "<b>甲vs乙</b>"),
                                                                      entry("m9", "2026-12-14", "20:00", "后面")}));
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].userInfo["activityid"], identityOf("2026-12-13", "20:30"));
    EXPECT_EQ(pending()[0].userInfo["title"], "甲vs乙");
    // The old time comes with seconds and the new one without, because the new one is shown as the
    // schedule entry gives it.
    EXPECT_EQ(alerts(), (std::vector<std::pair<std::string, std::string>>{
                            {"比赛时间变更提醒", "您添加的比赛\n甲vs乙由2026-12-13 19:35:00更改到2026-12-13 20:30"}}));
}

TEST_F(Reconcile, SameTimeAndTitleUnderAnotherIdIsRemadeSilently) {
    remind("2026-12-13", "19:35", "甲vs乙", "old");
    const auto before = pending().at(0).identifier;
    // No entry has the id "old", so the reminder is recognised by its time and title. It is remade
    // to take over the new id, and as nothing the user sees has changed, no alert appears.
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("new", "2026-12-13", "19:35", "甲vs乙"),
                                                                      entry("m9", "2026-12-14", "20:00", "后面")}));
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_NE(pending()[0].identifier, before);
    EXPECT_EQ(pending()[0].userInfo["matchID"], "new");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Reconcile, AGoneMatchIsCancelledWithAnAlert) {
    remind("2026-12-13", "19:35", "甲vs乙", "m1");
    // The entry on the following day is needed: it makes the loaded schedule reach past the
    // reminder, so that the missing match counts as gone and not as not yet loaded.
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("m9", "2026-12-14", "20:00", "后面")}));
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(alerts(), (std::vector<std::pair<std::string, std::string>>{
                            {"取消闹钟提醒", "您添加的比赛\n2026-12-13 19:35:00甲vs乙\n比赛被更改或者已取消"}}));
}

TEST_F(Reconcile, RemindersBeyondTheLoadedDaysOrAMonthAwayStay) {
    remind("2026-12-15", "19:35", "远处", "m1");
    // This is 38 days after the test clock's now, beyond the 30-day bound, while the reminder
    // above is two days away.
    remind("2027-01-20", "19:35", "一个月后", "m2");
    const auto untouched = pending();
    // The last loaded day begins before the first reminder.
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("m9", "2026-12-14", "20:00", "后面")}));
    EXPECT_EQ(pending().size(), 2u);
    // Loaded far enough for both, the one 30 or more days away still stays.
    LocalNotificationsManager::updateNotifationWithMatchArr(schedule({entry("m9", "2027-02-01", "20:00", "后面")}));
    // The schedule now reaches February, so the near match is known to be missing and its reminder
    // is cancelled.
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].userInfo["title"], "一个月后");
    // An empty schedule changes no future reminder.
    LocalNotificationsManager::updateNotifationWithMatchArr({});
    EXPECT_EQ(pending().size(), 1u);
}

// Past 2038 an activity id needs more than 32 bits.
class RemindersAfter2038 : public Reconcile {
protected:
    void SetUp() override {
        // The base class resets the settings first; only the clock differs from the other
        // reconciliation tests.
        Reconcile::SetUp();
        // The match at 19:35 that day is then hours ahead, well inside the 30 days in which
        // reminders are reconciled.
        fnd::manualClock()->setNow(2222128800);  // 2040-06-01 10:00 +0800
    }
};

TEST_F(RemindersAfter2038, AReminderStillMatchesItsMatch) {
    remind("2040-06-01", "19:35", "甲vs乙", "m1");
    const auto id = identityOf("2040-06-01", "19:35");
    // The identity is 2222192100, above the 32-bit maximum of 2147483647. Without this check the
    // test could pass with an id that fits anyway.
    ASSERT_GT(id, std::int64_t{std::numeric_limits<std::int32_t>::max()});
    const auto before = pending().at(0).identifier;
    EXPECT_TRUE(LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(id, "甲vs乙"));
    LocalNotificationsManager::updateNotifationWithMatchArr(
        schedule({entry("m1", "2040-06-01", "19:35", "甲vs乙"), entry("m9", "2040-06-02", "20:00", "后面")}));
    EXPECT_EQ(pending().at(0).identifier, before) << "not moved";
    EXPECT_TRUE(alerts().empty());
    // Remaking reads the id out of the record and writes it back, so a 32-bit step anywhere on
    // that way would change it.
    LocalNotificationsManager::updateAllLocalNotifition();
    EXPECT_EQ(pending().at(0).userInfo["activityid"], id) << "remade with the id as stored";
    // The empty match id forces the comparison by activity id and title, so the full id has to
    // match.
    EXPECT_TRUE(LocalNotificationsManager::removeLocalNotificationWithActivityId(id, "甲vs乙", ""));
    EXPECT_TRUE(pending().empty());
}

TEST_F(RemindersAfter2038, ARecordWithTheIdCutTo32BitsStillReads) {
    const auto id = identityOf("2040-06-01", "19:35");
    LocalNotification old;
    old.fireDate = 2222128800.0 + 3600;
    // The cast turns 2222192100 into -2072775196, which is 2^32 less. Lookup, reconciliation and
    // removal must all accept that value for the full id.
    old.userInfo = {{"activityid", static_cast<std::int32_t>(id)}, {"title", "甲vs乙"}, {"url", "/quorvex/m1"},
                    {"date", "2040-06-01 11:35:00 +0000"}, {"matchID", "m1"}, {"matchMoreID", "xm1"}};
    LocalNotifications::shared().scheduleLocalNotification(old);
    EXPECT_TRUE(LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(id, "甲vs乙"));
    LocalNotificationsManager::updateNotifationWithMatchArr(
        schedule({entry("m1", "2040-06-01", "19:35", "甲vs乙"), entry("m9", "2040-06-02", "20:00", "后面")}));
    EXPECT_TRUE(alerts().empty()) << "the same time";
    // The full id still finds the reminder after the reconciliation, again without the help of a
    // match id.
    EXPECT_TRUE(LocalNotificationsManager::removeLocalNotificationWithActivityId(id, "甲vs乙", ""));
}

}  // namespace
