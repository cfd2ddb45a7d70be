// A match reminder as a user meets it: set from the schedule ten minutes before the match starts,
// it comes due while the app is in the background, a tap on the notification opens the app with
// the reminder alert, and its "去看看" opens the match's page.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The football match of the live day that starts at 19:30; the site's clock and the program's
// both stand at 19:20.
constexpr const char* kReminderTeam = "江东流星";
constexpr const char* kClock = "19:20";

// The reminder button at the right end of the team's row, which shows no text and whose clock
// picture every row of a match to come shows: on the "全部" page at that time the day's list
// opens at its top with the match as its sixth row. The button is tapped once the team's label
// lies in that row.
const std::string kTapReminderButton =
    "waitstill 30\nwaitview " + e2e::quoted("UILabel 40,555,94,21 " + e2e::quoted(kReminderTeam)) + " 30\n" +
    "tapview " + e2e::quoted("UIButton 335,505,40,76 ") + "\n";

TEST(ReminderEndToEndTest, AReminderDueInTheBackgroundOpensTheMatchPageFromItsNotification) {
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", kClock, "--speed", "0"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("reminder-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto alert = qvtest::appHome() / "reminder-alert.txt";
    const auto page = qvtest::appHome() / "reminder-page.txt";
    // The reminder comes 5 minutes before the start (the default lead), inside the 15 minutes
    // in the background; it is the first one the app folder sets.
    const auto run = e2e::runScript(
        site, home, "reminder-script.txt",
        e2e::scheduleReady() + e2e::waitFor({kReminderTeam}) + kTapReminderButton + e2e::waitFor({"已加入提醒"}) +
            "background 900\nnotification 1\n" +
            e2e::waitFor({"去看看"}) + "dump " + alert.string() + "\ntap \"去看看\"\n" + e2e::waitFor({"评论"}) + "dump " +
            page.string() + "\n",
        {"--clock", kClock});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    EXPECT_NE(run.errors.find("notification 1 arrived in the background"), std::string::npos) << run.errors;

    const std::string shown = qvtest::readTextFile(alert);
    const std::string reminder = shown.substr(shown.rfind("UIWindow "));
    EXPECT_NE(reminder.find("\"比赛提醒\""), std::string::npos) << reminder;
    EXPECT_NE(reminder.find(kReminderTeam), std::string::npos) << reminder;

    const std::string opened = qvtest::readTextFile(page);
    for (const std::string& text : {std::string("\"Quorvex\""), std::string("\"视频直播\""), "\"" + std::string(kReminderTeam) + "\""}) {
        EXPECT_NE(opened.find(text), std::string::npos) << text << "\n" << opened;
    }
    EXPECT_EQ(opened.find("\"比赛提醒\""), std::string::npos) << "the alert went\n" << opened;
    EXPECT_EQ(site.stop(), 0);
}

TEST(ReminderEndToEndTest, ANotificationThatDidNotArriveIsAScriptError) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("no-reminder-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto run = e2e::runScript(site, home, "no-reminder-script.txt", "background 60\nnotification 1\n");
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("no notification 1 arrived in the background"), std::string::npos) << run.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
