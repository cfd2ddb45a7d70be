// The news reading tools as a user meets them, against the sample site: a topic row of the news
// tab opens its topic page and a news row of it the inside page, where the user votes in a poll;
// the home page's search button opens the search, which lists that item under its day; the
// drawer's viewing history lists it first among the news and clears everything.

#include "tests/program/EndToEnd.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

namespace {

// The sample site's items (tools/sample-site/NewsRoutes.cpp, NewsReadingRoutes.cpp).
const std::string kReadingNewsItem = "海城飞鲨客场险胜云岭雪豹，终结三连败";

// Yesterday's topic row as the site titles it: "M月d日 星河联赛半程回顾".
std::string yesterdaysTopic() {
    std::time_t moment = std::time(nullptr) - 86400;
    std::tm local{};
    localtime_r(&moment, &local);
    return std::to_string(local.tm_mon + 1) + "月" + std::to_string(local.tm_mday) + "日 星河联赛半程回顾";
}

// The darkest grey level drawn inside the frame of the dumped label that shows `text` on the
// screenshot (at scale 2); none when the dump lists no such label. The last such label is read:
// the dump lists the screens below the top one first.
std::optional<double> darkestInLabel(const std::string& dump, const gfx::Image& screen, const std::string& text) {
    std::istringstream lines(dump);
    std::optional<gfx::Rect> frame;
    for (std::string line; std::getline(lines, line);) {
        double x = 0, y = 0, width = 0, height = 0;
        const auto label = line.find("UILabel ");
        if (label != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos &&
            std::sscanf(line.c_str() + label, "UILabel %lf,%lf,%lf,%lf", &x, &y, &width, &height) == 4) {
            frame = gfx::Rect{x, y, width, height};
        }
    }
    if (!frame) return std::nullopt;
    const int right = std::min(screen.pixelWidth(), static_cast<int>(frame->maxX() * 2));
    const int bottom = std::min(screen.pixelHeight(), static_cast<int>(frame->maxY() * 2));
    double darkest = 1;
    for (int py = static_cast<int>(frame->origin.y * 2); py < bottom; ++py) {
        for (int px = static_cast<int>(frame->origin.x * 2); px < right; ++px) {
            const gfx::Color colour = screen.colorAt(px, py);
            darkest = std::min({darkest, colour.r, colour.g, colour.b});
        }
    }
    return darkest;
}

// On the news item's inside page: its polls lie under the news body, whose web view is as high as
// its laid-out page (about 770 points in the headless program). Once the body shows and the site
// has answered the polls, one slow drag of 760 points brings the first poll into the middle of the
// screen whatever little the scroll glides on after it.
std::string pollVote() {
    return e2e::waitFor({"海城飞鲨客场险胜云岭雪豹，终结三连败。"}) + "waitlog \"/vote/show\" 1 30\nwaitstill 30\n" +
           "drag 187 600 187 -160 10\nwaitstill 30\n" + e2e::waitFor({"你看好哪支球队夺得星河联赛冠军？", "请选择"}) +
           "tap \"海城飞鲨\"\n" + e2e::waitFor({"投票"}) + "tap \"投票\"\n" +
           e2e::waitFor({"已投票", "海城飞鲨(一共200人投票，支持为31，占16%)"});
}

// On the news item's inside page: the menu left of the comment field ("更多") keeps the item in
// "我的收藏".
std::string keepAsFavourite() {
    return "tapimage \"更多\"\n" + e2e::waitFor({"收藏"}) + "tap \"收藏\"\n" +
           e2e::waitFor({kReadingNewsItem + "\n收藏成功"});
}

TEST(NewsReadingEndToEndTest, TopicPollSearchAndHistory) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("news-reading-home");
    const auto searched = qvtest::appHome() / "searched.txt";
    const auto searchedPicture = qvtest::appHome() / "searched.png";
    const auto reopened = qvtest::appHome() / "reopened.txt";
    const std::string topic = yesterdaysTopic();
    // The news tab's NBA page narrowed to the league brings the topic row near the top; a drag
    // lifts it clear of the tab bar.
    std::string script = e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kNewsTab) +
                         e2e::waitFor({"未关注球队"}) + "tap \"NBA新闻\"\n" +
                         e2e::waitFor({kReadingNewsItem, "星河联赛"}) + "tap \"星河联赛\"\n" + e2e::waitFor({topic}) +
                         "drag 187 500 187 300 1\nwaitstill 30\ntap " + e2e::quoted(topic) + "\n" +
                         e2e::waitFor({"专题页", "星河联赛半程回顾"}) +
                         // The topic's first row, below the 16:9 header.
                         e2e::waitFor({kReadingNewsItem}) + "tap " + e2e::quoted(kReadingNewsItem) + "\n" +
                         e2e::waitFor({"文明观赛，理性发言"}) + pollVote() + keepAsFavourite() + "key back\n" +
                         e2e::waitFor({"专题页"}) + "key back\n" + e2e::waitFor({"发现"});
    // The home tab's search button.
    script += e2e::tapTab("bar_quorvex") + e2e::waitFor({"完赛"}) + "tapimage \"搜索0.png\"\n" +
              e2e::waitFor({"直播频道搜索"}) + "tapview \"UISearchBar \"\ntype \"飞鲨\"\nkey return\n" +
              e2e::waitFor({kReadingNewsItem}) + "dump " + searched.string() + "\nscreenshot " +
              searchedPicture.string() + "\nkey back\n" + e2e::waitFor({"完赛"});
    // The drawer's viewing history, news tab.
    script += e2e::openDrawer() + e2e::waitFor({"观看历史"}) + "tap \"观看历史\"\n" + e2e::waitFor({"直播", "新闻"}) +
              "tap \"新闻\"\n" + e2e::waitFor({kReadingNewsItem}) + "tap \"编辑\"\n" + e2e::waitFor({"清 除"}) +
              "tap \"清 除\"\ntap \"确定\"\n" + e2e::waitFor({"全部清除成功"});
    // Back in the drawer, its favourites' news tab reopens the item kept there: its inside page
    // with the comment field.
    script += "key back\n" + e2e::waitFor({"我的收藏"}) + "tap \"我的收藏\"\n" + e2e::waitFor({"新闻"}) +
              "tap \"新闻\"\n" + e2e::waitFor({kReadingNewsItem}) + "tap " + e2e::quoted(kReadingNewsItem) + "\n" +
              e2e::waitFor({"文明观赛，理性发言"}) + "dump " + reopened.string() + "\n";
    const auto run = e2e::runScript(site, home, "news-reading.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string page = qvtest::readTextFile(reopened);
    EXPECT_NE(page.find("WebText"), std::string::npos) << "the reopened item shows its body\n" << page;
    EXPECT_NE(page.find(e2e::quoted(kReadingNewsItem)), std::string::npos) << page;

    const std::string results = qvtest::readTextFile(searched);
    // A read item's title is light grey (about 0.67); an unread one's is dark.
    const auto darkest = darkestInLabel(results, gfx::Image::fromFile(searchedPicture, 1), kReadingNewsItem);
    ASSERT_TRUE(darkest) << results;
    EXPECT_GT(*darkest, 0.55) << "the item opened before is shown as read";
    EXPECT_LT(*darkest, 0.8) << "its title is drawn";
    EXPECT_NE(results.find("星期"), std::string::npos) << "the item is listed under its day\n" << results;
    bool asked = false;
    bool pollsAsked = false;
    bool voted = false;
    site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            asked = asked || line.find("/json/topic/204.json") != std::string::npos;
            pollsAsked = pollsAsked || line.find("/vote/show") != std::string::npos;
            voted = voted || line.find("/vote/click/31/311") != std::string::npos;
        }
        return true;
    });
    EXPECT_TRUE(asked) << "the topic row loaded its topic file";
    EXPECT_TRUE(pollsAsked) << "the news item asked for its polls";
    EXPECT_TRUE(voted) << "the vote for the first option of the first poll was sent";
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
