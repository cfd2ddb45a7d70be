/*
 * Checks scheduling, firing, cancelling and storing of local notifications against a clock that
 * moves only through advance(). Scheduling puts a notification in a list ordered by fire date and
 * in a stored file. When its date comes it leaves the list, goes to the receiver and is recorded
 * as delivered. resetForTesting() forgets what is in memory, so the next look at the list reads
 * the file again, and damage must be planted between the two.
 */
#include <fstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/LocalNotifications.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

using svc::LocalNotification;
namespace fs = std::filesystem;
using svc::LocalNotifications;

namespace {

LocalNotification reminder(double inSeconds, const std::string& title) {
    LocalNotification n;
    // Taken from the current clock, which the fixture controls, so advance(inSeconds) brings the
    // clock exactly to this date.
    n.fireDate = fnd::Clock::current().now() + inSeconds;
    n.alertBody = title + " 马上就要开始了";
    n.soundName = "alarm0.caf";
    n.applicationIconBadgeNumber = 1;
    n.userInfo = {{"title", title}, {"activityid", 1797130800}};
    return n;
}

// Keeps the order of the list, which the cases compare. Each entry must have a text "title" in its
// userInfo, as reminder() gives it.
std::vector<std::string> titles(const std::vector<LocalNotification>& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n.userInfo["title"].get<std::string>());
    return out;
}

}  // namespace

class LocalNotificationsTest : public ManualClockTest {};

TEST_F(LocalNotificationsTest, FiresAtItsDateAndLeavesTheScheduledList) {
    auto& center = LocalNotifications::shared();
    std::vector<std::string> received;
    center.setReceiver([&](const LocalNotification& n) { received.push_back(n.userInfo["title"]); });
    // The later one is scheduled first, so the expected order can come only from sorting by date.
    center.scheduleLocalNotification(reminder(600, "late"));
    center.scheduleLocalNotification(reminder(300, "early"));
    EXPECT_EQ(titles(center.scheduledLocalNotifications()), (std::vector<std::string>{"early", "late"}));
    // Half a second short of the early date nothing may fire; the next half second reaches 300
    // exactly, and that is enough.
    advance(299.5);
    EXPECT_TRUE(received.empty());
    advance(0.5);
    EXPECT_EQ(received, std::vector<std::string>{"early"});
    EXPECT_EQ(titles(center.scheduledLocalNotifications()), std::vector<std::string>{"late"});
    advance(300);
    EXPECT_EQ(received, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(center.scheduledLocalNotifications().empty());
    EXPECT_EQ(center.deliveredNotifications().at(0).soundName, "alarm0.caf");
}

TEST_F(LocalNotificationsTest, CancelledNotificationNeverFires) {
    auto& center = LocalNotifications::shared();
    center.scheduleLocalNotification(reminder(60, "a"));
    const auto list = center.scheduledLocalNotifications();
    EXPECT_TRUE(center.cancelLocalNotification(list.at(0)));
    // Cancelling the same notification again reports that nothing was found.
    EXPECT_FALSE(center.cancelLocalNotification(list.at(0)));
    advance(120);
    EXPECT_TRUE(center.deliveredNotifications().empty());
    // No timer may stay behind on the main loop for a cancelled notification.
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST_F(LocalNotificationsTest, ScheduledNotificationsOutliveTheProcessAndStillFire) {
    auto& center = LocalNotifications::shared();
    center.scheduleLocalNotification(reminder(100, "kept"));
    center.resetForTesting();  // as a new launch: only the stored file remains
    // Drops the timers of the earlier launch too, so the delivery below must come from one set up
    // again after reading the file.
    fnd::RunLoop::main().resetForTesting();
    const auto list = center.scheduledLocalNotifications();
    ASSERT_EQ(titles(list), std::vector<std::string>{"kept"});
    EXPECT_EQ(list[0].alertBody, "kept 马上就要开始了");
    // The number comes back from the file as a number, not as text.
    EXPECT_EQ(list[0].userInfo["activityid"], 1797130800);
    advance(100);
    EXPECT_EQ(titles(center.deliveredNotifications()), std::vector<std::string>{"kept"});
}

TEST_F(LocalNotificationsTest, KeepsTheSoonestSixtyFour) {
    auto& center = LocalNotifications::shared();
    // Number i fires at 1000 - i seconds, so 64 is the soonest at 936 and 0 the latest at 1000.
    // The 65th entry pushes out 0, which leaves 64 at the front and 1, at 999, at the back.
    for (int i = 0; i < 65; ++i) center.scheduleLocalNotification(reminder(1000 - i, std::to_string(i)));
    const auto list = center.scheduledLocalNotifications();
    ASSERT_EQ(list.size(), LocalNotifications::kMaximumScheduled);
    EXPECT_EQ(list.front().userInfo["title"], "64");
    EXPECT_EQ(list.back().userInfo["title"], "1");
}

// Every way the store is found damaged: it is moved aside as it is and the list starts empty.
TEST_F(LocalNotificationsTest, DamagedStoreIsMovedAsideNotLost) {
    const auto path = LocalNotifications::storePath();
    const fs::path aside = path.string() + ".unreadable";
    // userInfo nested far deeper than any reader may follow.
    const std::string deep = "[{\"identifier\": 1, \"fireDate\": 5, \"userInfo\": " + qvtest::deepJson(200000) + "}]";
    std::vector<qvtest::Damage> damages = qvtest::damagesOfAnyFormat();
    // The text ends inside an object, with neither its brace nor the bracket closed.
    damages.push_back({"cut short", [](const fs::path& at) { qvtest::plantBytes(at, "[{\"identifier\": \"x\""); }});
    damages.push_back({"a deep userInfo", [&](const fs::path& at) { qvtest::plantBytes(at, deep); }});
    damages.push_back({"one byte past the size limit", [](const fs::path& at) {
                           // One bracket, the limit less one in spaces and another bracket make
                           // the limit plus one. The content is a valid empty list, so size alone
                           // is the ground for refusing it.
                           qvtest::plantBytes(at, "[" + std::string(LocalNotifications::kMaximumStoreBytes - 1, ' ') + "]");
                       }});
    auto& center = LocalNotifications::shared();
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Forget first, then clear both places, then plant: the list read below is the first to
        // meet the damage, and the item set aside is from this round.
        center.resetForTesting();
        fs::remove_all(path);
        fs::remove_all(aside);
        damage.plant(path);
        const auto kind = fs::symlink_status(path).type();
        // This read is what moves the damaged item, so the check of the aside path has to follow
        // it.
        EXPECT_TRUE(center.scheduledLocalNotifications().empty());
        EXPECT_EQ(fs::symlink_status(aside).type(), kind);
        // With the damaged item out of the way, a new notification is stored in a regular file at
        // the usual path.
        center.scheduleLocalNotification(reminder(5, "new"));
        EXPECT_EQ(titles(center.scheduledLocalNotifications()), std::vector<std::string>{"new"});
        EXPECT_TRUE(fs::is_regular_file(path));
    }
    // A store at the size limit is read.
    center.resetForTesting();
    // Two brackets and the limit less two in spaces come to the limit exactly.
    qvtest::plantBytes(path, "[" + std::string(LocalNotifications::kMaximumStoreBytes - 2, ' ') + "]");
    EXPECT_TRUE(center.scheduledLocalNotifications().empty());
    // The last round's item still holds the plain aside name, so a store refused here would have
    // gone under the numbered one.
    EXPECT_FALSE(fs::exists(fs::path(path.string() + ".unreadable-2")));
}

// A store that cannot be opened now (here a link whose file is gone) is not written over.
TEST_F(LocalNotificationsTest, AStoreThatCannotBeOpenedNowIsNotWrittenOver) {
    const auto path = LocalNotifications::storePath();
    // The folder must exist before a link can be made in it.
    fs::create_directories(path.parent_path());
    fs::create_symlink(path.parent_path() / "elsewhere.json", path);
    auto& center = LocalNotifications::shared();
    EXPECT_TRUE(center.scheduledLocalNotifications().empty());
    // Scheduling still works in memory and would normally write the store. The link must remain,
    // and its target must not appear, as it would if the write had followed the link.
    center.scheduleLocalNotification(reminder(5, "new"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(path.parent_path() / "elsewhere.json"));
}

TEST_F(LocalNotificationsTest, PresentNowDeliversOnTheMainLoopWithoutScheduling) {
    auto& center = LocalNotifications::shared();
    int received = 0;
    center.setReceiver([&](const LocalNotification&) { ++received; });
    LocalNotification n;
    n.alertBody = "now";
    center.presentLocalNotificationNow(n);
    // Nothing is delivered within the call itself; the receiver runs once the main loop does.
    EXPECT_EQ(received, 0);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(center.scheduledLocalNotifications().empty());
}
