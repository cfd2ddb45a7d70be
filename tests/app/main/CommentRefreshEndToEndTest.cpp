// A running match's comment room as a user meets it while the match goes on: the room lists the
// site's newest comments; later, pulled down, it lists a comment written in the meantime.

#include "LiveDay.h"
#include "tests/app/main/EndToEnd.h"
#include "tests/app/main/RoomComments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr const char* kTeam = "江东流星";
// The site's day starts just after the kick-off of the team's evening match and runs ten times
// as fast as real time: a minute of the match every six seconds, a comment every twelve.
constexpr int kSiteStartMinute = 19 * 60 + 32;
constexpr double kSiteSpeed = 10;
// How many of the site's minutes after the script is written the pull comes: enough for the
// program to start, open the page and list the room before then.
constexpr int kMinutesToThePull = 8;

std::string clockText(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

// The site's clock started with it, `since` the real moment just before.
int siteMinuteOfDay(std::chrono::steady_clock::time_point since) {
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    return kSiteStartMinute + static_cast<int>(realSeconds * kSiteSpeed / 60);
}

}  // namespace

TEST(CommentRefreshEndToEndTest, APullListsACommentWrittenSinceTheRoomOpened) {
    const auto started = std::chrono::steady_clock::now();
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", clockText(kSiteStartMinute), "--speed", "10"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) { return m.home == kTeam; });
    ASSERT_NE(running, matches.end());
    const auto home = e2e::seededHome("refresh-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto row = e2e::topmostRowOf(site, home, "refresh", kTeam);
    ASSERT_FALSE(row.empty());

    // A comment the room holds already; the match's time on the page's head when the pull comes,
    // and the newest comment of the room then, as the site serves it at that minute.
    const std::string listed = e2e::newestHomeRoomComment(site, running->commentKey());
    const int pullMinute = siteMinuteOfDay(started) + kMinutesToThePull;
    const int played = pullMinute - running->kickoffMinute;
    ASSERT_LT(played, 45) << "the first half is still played at the pull";
    const std::string headAtPull = "上半场 " + std::to_string(played + 1) + "'";
    qvtest::SampleSiteProcess later(QV_SAMPLE_SITE_PATH, {"--start", clockText(pullMinute), "--speed", "0"}, "later-site");
    ASSERT_TRUE(later.ready()) << later.errors();
    const std::string newer = e2e::newestHomeRoomComment(later, running->commentKey());
    EXPECT_EQ(later.stop(), 0);
    ASSERT_FALSE(listed.empty());
    ASSERT_FALSE(newer.empty());
    ASSERT_NE(listed, newer);

    const auto first = qvtest::appHome() / "refresh-first.txt";
    const auto pulled = qvtest::appHome() / "refresh-pulled.txt";
    // The page slides in and lays its first-run guide over the window; the tab's page slides in
    // after its header shows (as on the other runs of the page). The pull drags the list down
    // from its top part.
    const auto run = e2e::runScript(
        site, home, "refresh-script.txt",
        e2e::tapRowOf(kTeam, row) + e2e::waitFor({"评论"}) + "wait 0.5\ntap 187.5 400\ntap \"评论\"\n" +
            e2e::waitFor({"请选择房间"}) + "wait 1\ntap \"请选择房间\"\n" + e2e::waitFor({"江东流星球迷房"}) +
            "tap \"江东流星球迷房\"\n" + e2e::waitFor({listed}) + "dump " + first.string() + "\n" +
            e2e::waitFor({headAtPull}) + "drag 187.5 330 187.5 630 0.6\n" + e2e::waitFor({newer}) + "dump " +
            pulled.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    EXPECT_EQ(qvtest::readTextFile(first).find(quoted(newer)), std::string::npos) << "written after the room opened";
    const std::string after = qvtest::readTextFile(pulled);
    EXPECT_NE(after.find(quoted(newer)), std::string::npos) << after;
    EXPECT_EQ(site.stop(), 0);
}
