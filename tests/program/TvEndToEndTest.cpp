// The TV channels as a user meets them, against the sample site's channel server: discovery's
// "电视直播" lists the site's three channels; a channel opens the player, whose "返回" leaves it.

#include "tests/program/EndToEnd.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TvEndToEndTest, DiscoveryListsTheChannelsAndAChannelOpensThePlayer) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("tv-home");
    const auto listed = qvtest::appHome() / "tv-list.txt";
    const auto playing = qvtest::appHome() / "tv-player.txt";
    const auto left = qvtest::appHome() / "tv-left.txt";
    const auto shot = qvtest::appHome() / "tv-player.png";
    const auto movie = qvtest::appHome() / "tv-movie.txt";
    // The list shows again once the player's page has been dismissed (a dump waits for that).
    const std::string script = e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kDiscoveryTab) +
                               e2e::waitFor({"电视直播"}) +
                               "tap \"电视直播\"\n" + e2e::waitFor({"直播列表", "东岸体育台", "青川新闻台", "星河综合台"}) +
                               "dump " + listed.string() + "\ntap \"青川新闻台\"\n" + e2e::waitFor({"暂停", "返回"}) +
                               "dump " + playing.string() + "\n" + e2e::waitForMovie() + "screenshot " + shot.string() +
                               "\ndump " + movie.string() + "\ntap \"返回\"\n" + e2e::waitFor({"星河综合台"}) +
                               "dump " + left.string() + "\n";
    const auto run = e2e::runScript(site, home, "tv-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string list = qvtest::readTextFile(listed);
    EXPECT_NE(list.find("\"直播列表\""), std::string::npos) << list;
    const std::string player = qvtest::readTextFile(playing);
    for (const char* control : {"\"播放\"", "\"暂停\"", "\"刷新\"", "\"返回\""}) {
        EXPECT_NE(player.find(control), std::string::npos) << control << "\n" << player;
    }
    // The channel's live stream shows a picture: the player plays, and the page is not all black.
    const std::string shown = qvtest::readTextFile(movie);
    EXPECT_TRUE(shown.find("Movie \"playing ") != std::string::npos || shown.find("Movie \"stalled ") != std::string::npos)
        << shown;
    e2e::keepPicture(shot);
    const gfx::Image picture = gfx::Image::fromFile(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.colorAt(picture.pixelWidth() / 4, picture.pixelHeight() / 2), gfx::Color::black());
    // The player's page covers the whole window: the list is out of sight under it.
    EXPECT_NE(player.find("MPMovieView 0,0,375,667"), std::string::npos) << player;
    EXPECT_EQ(player.find("星河综合台"), std::string::npos) << player;
    const std::string after = qvtest::readTextFile(left);
    EXPECT_EQ(after.find("\"播放\""), std::string::npos) << "the player has gone\n" << after;
    EXPECT_NE(after.find("星河综合台"), std::string::npos) << after;
    bool asked = false;
    site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) asked = asked || line.find("/pindao/api/list.php") != std::string::npos;
        return true;
    });
    EXPECT_TRUE(asked) << "the list page asked the channel server";
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
