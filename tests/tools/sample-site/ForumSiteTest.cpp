// The sample site's forum host: the boards with the signed-in user's followed ones, a board's
// pages after the last topic shown, the sticky topics, and follows kept for the run.

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace forumsite {

using nlohmann::ordered_json;

// Asks a running sample site for forum pages over HTTP and checks the JSON it answers. Each test
// gets its own site process from the fixture, whose environment is exported before the first
// request, so follows made in one test do not reach the other. Requests pass through one helper
// that adds the sign-in cookie unless told otherwise.
constexpr const char* kForum = "http://bbs.qv.quorvex.test";
// The token of "球迷小王" by the site's rule.
constexpr const char* kForumSignedIn = "Example_auth=qvauth-e79083e8bfb7e5b08fe78e8b";

// A signed-out request carries no cookie at all. Text that is not JSON gives a discarded value
// instead of an exception, because parse is called with exceptions off.
ordered_json forumGet(const std::string& pathAndQuery, bool signedIn = true) {
    auto request = qvtest::requestFor(kForum + pathAndQuery);
    if (signedIn) request.setValue(kForumSignedIn, "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

std::vector<std::string> followedNames(bool signedIn = true) {
    std::vector<std::string> names;
    const auto answer = forumGet("/forum/forum", signedIn);
    for (const auto& board : answer["data"]["favList"]) names.push_back(board["name"]);
    return names;
}

class ForumSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        // The last argument makes setenv replace values already there; without it the second test
        // would keep the settings of the first test's site.
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(ForumSiteTest, BoardsPagesAndStickyTopics) {
    const auto boards = forumGet("/forum/forum");
    ASSERT_EQ(boards["data"]["forumlist"].size(), 2u);
    EXPECT_EQ(boards["data"]["forumlist"][0]["name"], "篮球");
    EXPECT_EQ(boards["data"]["forumlist"][0]["sun_list"][0]["fid"], 12);
    EXPECT_EQ(boards["data"]["forumlist"][1]["sun_list"][0]["name"], "足球讨论区");
    EXPECT_EQ(followedNames(), std::vector<std::string>{"足球讨论区"});
    EXPECT_TRUE(followedNames(false).empty());

    const auto first = forumGet("/forum/forum_thread_list?fid=12&page=1&last_tid=&last_post_time=").at("data");
    EXPECT_EQ(first["cur_page"], 1);
    EXPECT_EQ(first["max_page"], 3);
    EXPECT_EQ(first["name"], "篮球讨论区");
    ASSERT_EQ(first["list"].size(), 10u);
    EXPECT_EQ(first["list"][0]["tid"], 5001);
    EXPECT_EQ(first["list"][0]["subject"], "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了");
    const auto last = first["list"][9];
    // The next page is asked for by the tenth topic's tid and post time as well as by page number.
    const auto second = forumGet("/forum/forum_thread_list?fid=12&page=2&last_tid=" + std::to_string(last["tid"].get<long>()) +
                            "&last_post_time=" + last["lastpost"].get<std::string>())["data"];
    EXPECT_EQ(second["cur_page"], 2);
    EXPECT_EQ(second["list"][0]["tid"], 4991);
    // If tids run down without gaps from 5001, the twentieth topic is 5001 - 19 = 4982, so this
    // asks for what follows page two. Ten, ten and five topics make the three pages.
    const auto third = forumGet("/forum/forum_thread_list?fid=12&page=3&last_tid=4982")["data"];
    EXPECT_EQ(third["cur_page"], 3);
    EXPECT_EQ(third["list"].size(), 5u);
    bool pictured = false;
    for (const auto& topic : first["list"])
        for (const auto& picture : topic["img_list"]) pictured = pictured || picture.get<std::string>().find("/small/") != std::string::npos;
    EXPECT_TRUE(pictured);

    const auto sticky = forumGet("/forum/top_thread?fid=12")["data"]["list"];
    ASSERT_EQ(sticky.size(), 2u);
    EXPECT_TRUE(sticky[0]["img_list"].empty());
}

TEST_F(ForumSiteTest, FollowsAndVotesNeedASignInAndLastForTheRun) {
    // The signed-out calls come first, so the follow list checked below also shows that the
    // refused add left nothing behind.
    EXPECT_EQ(forumGet("/favorite/add?id=12&idtype=fid", false)["status"], -1);
    EXPECT_EQ(forumGet("/forum/post_up_down?tid=5001&do=support", false)["mesg"], "请先登录");
    EXPECT_EQ(forumGet("/favorite/add?id=12&idtype=fid")["mesg"], "关注成功");
    EXPECT_EQ(followedNames(), (std::vector<std::string>{"篮球讨论区", "足球讨论区"}));
    EXPECT_EQ(forumGet("/forum/forum_thread_list?fid=12&page=1")["data"]["fav"], 1);
    // Board 21 is the one followed from the start: removing it leaves only the board added above.
    EXPECT_EQ(forumGet("/favorite/del?id=21&idtype=fid")["mesg"], "取消关注成功");
    EXPECT_EQ(followedNames(), std::vector<std::string>{"篮球讨论区"});
    EXPECT_EQ(forumGet("/forum/post_up_down?tid=5001&do=support")["mesg"], "顶成功");
}

}  // namespace forumsite
