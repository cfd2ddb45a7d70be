// The sample site's forum host for the signed-in user: own and member topics, favourite topics
// kept for the run, replies and messages, all refused when signed out.

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace forumusersite {

using nlohmann::ordered_json;

// Checks the forum pages that belong to one user: topics, favourites, replies and messages. Every
// test starts its own site process through the fixture and sends requests with the sign-in cookie,
// or without it to see the refusal. Favourites changed in a test are held by that process, so the
// order of adds, deletes and list requests within the test matters.
constexpr const char* kUserForum = "http://bbs.qv.quorvex.test";
// The token of "球迷小王" by the site's rule.
constexpr const char* kUserForumSignedIn = "Example_auth=qvauth-e79083e8bfb7e5b08fe78e8b";

ordered_json userForumGet(const std::string& pathAndQuery, bool signedIn = true) {
    auto request = qvtest::requestFor(kUserForum + pathAndQuery);
    if (signedIn) request.setValue(kUserForumSignedIn, "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

class ForumUserSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no request is sent when
        // the site did not start.
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(ForumUserSiteTest, ListsOfTheSignedInUser) {
    for (const char* path : {"/forum/thread_list?page=1&uid=0", "/favorite/list?idtype=tid&page=1",
                             "/user/user_post?page=1", "/message/list?page=1&last_id=0"})
        EXPECT_EQ(userForumGet(path, false)["status"], -1) << path;

    // With uid=0 the user is taken from the cookie; the request below names a member by uid
    // instead.
    const auto own = userForumGet("/forum/thread_list?fid=&page=1&per_page_num=10&uid=0")["data"];
    EXPECT_EQ(own["list"].size(), 3u);
    const auto member = userForumGet("/forum/thread_list?page=2&uid=20231&platform=qq")["data"];
    EXPECT_EQ(member["cur_page"], 2);
    EXPECT_EQ(member["max_page"], 2);
    EXPECT_EQ(member["list"].size(), 2u);

    // Two replies on the second and last page of ten: twelve in all when the first page is full.
    const auto replies = userForumGet("/user/user_post?page=2&per_page_num=10")["data"];
    EXPECT_EQ(replies["max_page"], 2);
    EXPECT_EQ(replies["list"].size(), 2u);

    const auto first = userForumGet("/message/list?page=1&per_page_num=10&last_id=0")["data"];
    ASSERT_EQ(first["list"].size(), 10u);
    EXPECT_EQ(first["list"][0]["type"], "system");
    // The tid is text here, and JSON text never equals a number, so 5001 without quotes would
    // fail. The message id below is a number and has to be turned into text for the query.
    EXPECT_EQ(first["list"][1]["tid"], "5001");
    const auto second = userForumGet("/message/list?page=2&per_page_num=10&last_id=" +
                                     std::to_string(first["list"][9]["id"].get<long>()))["data"];
    EXPECT_EQ(second["list"].size(), 5u);
}

TEST_F(ForumUserSiteTest, FavouriteTopicsChangeForTheRun) {
    EXPECT_EQ(userForumGet("/favorite/list?idtype=tid&page=1")["data"]["list"].size(), 3u);
    // Status tells whether the list changed: the first add gives 1, the repeated one 0. The two
    // deletes below follow the same rule.
    EXPECT_EQ(userForumGet("/favorite/add?id=4990&idtype=tid&title=x&description=")["status"], 1);
    EXPECT_EQ(userForumGet("/favorite/add?id=4990&idtype=tid&title=x&description=")["status"], 0);
    EXPECT_EQ(userForumGet("/favorite/del?id=5000&idtype=tid")["status"], 1);
    EXPECT_EQ(userForumGet("/favorite/del?id=5000&idtype=tid")["status"], 0);
    const auto list = userForumGet("/favorite/list?idtype=tid&page=1")["data"]["list"];
    // Three at the start, one added and one removed leave three again. The size is asserted first
    // because the next check reads the first element.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], "4990");
    // Boards are still followed by the board routes.
    EXPECT_EQ(userForumGet("/favorite/add?id=13&idtype=fid&title=x&description=")["mesg"], "关注成功");
}

}  // namespace forumusersite
