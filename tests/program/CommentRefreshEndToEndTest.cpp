// A running match's comment room as a user meets it while the match goes on: the room lists the
// site's newest comments; pulled down, it lists the comments written since.

#include "LiveDay.h"
#include "tests/program/EndToEnd.h"
#include "tests/program/RoomComments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A team of the football match that runs every evening from 19:30, and its fans' room, which
// lists the site's comments of room 2 when the team plays away, those of rooms 0 and 1 at home.
constexpr const char* kTeam = "江东流星";
constexpr const char* kRoom = "江东流星球迷房";

// The live day's clock stands still in the first half of the team's evening match, and every
// newest page of a comment room moves the room's time ten minutes on: the page's first look at
// the room finds the comments until 19:50, the pull those until 20:00.
// The live comment rooms are those of the PHP comment pages.
std::vector<std::string> siteArguments() {
    auto arguments = e2e::overlay("comment-php-pages");
    arguments.insert(arguments.end(), {"--start", "19:50", "--speed", "0", "--comment-step", "600"});
    return arguments;
}

}  // namespace

TEST(CommentRefreshEndToEndTest, APullListsTheCommentsWrittenSinceTheRoomOpened) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, siteArguments());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) {
        return m.kickoffText() == "19:30" && (m.home == kTeam || m.visit == kTeam);
    });
    ASSERT_NE(running, matches.end());
    const bool atHome = running->home == kTeam;

    // What the room shows at its first look and after one pull, read from a site of its own.
    std::string listed, newer;
    {
        qvtest::SampleSiteProcess reader(QV_SAMPLE_SITE_PATH, siteArguments(), "reading-site");
        ASSERT_TRUE(reader.ready()) << reader.errors();
        const auto ofRoom = [atHome](int room) { return atHome ? room < 2 : room == 2; };
        listed = e2e::newestCommentOfRooms(reader, running->commentKey(), ofRoom);
        newer = e2e::newestCommentOfRooms(reader, running->commentKey(), ofRoom);
        EXPECT_EQ(reader.stop(), 0);
    }
    ASSERT_FALSE(listed.empty());
    ASSERT_FALSE(newer.empty());
    ASSERT_NE(listed, newer);

    const auto home = e2e::seededHome("refresh-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto first = qvtest::appHome() / "refresh-first.txt";
    const auto pulled = qvtest::appHome() / "refresh-pulled.txt";
    // The page slides in and lays its first-run guide over the window once its tab titles show;
    // the tab's page slides in after its header shows (as on the other runs of the page). The
    // pull drags the list down from its top part once the page has come to rest.
    const auto run = e2e::runScript(
        site, home, "refresh-script.txt",
        e2e::tapRowOf(kTeam) + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() + "tap \"评论\"\n" +
            e2e::waitFor({"请选择房间"}) + "tap \"请选择房间\"\n" + e2e::waitFor({kRoom}) + "tap \"" + kRoom + "\"\n" +
            e2e::waitFor({listed}) + "dump " + first.string() + "\nwaitstill " +
            std::to_string(e2e::kScreenSeconds) + "\ndrag 187.5 330 187.5 630 0.6\n" +
            e2e::waitFor({newer}) + "dump " + pulled.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    EXPECT_EQ(qvtest::readTextFile(first).find(quoted(newer)), std::string::npos) << "written after the first look";
    const std::string after = qvtest::readTextFile(pulled);
    EXPECT_NE(after.find(quoted(newer)), std::string::npos) << after;
    EXPECT_EQ(site.stop(), 0);
}
