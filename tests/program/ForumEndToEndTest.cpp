// The forum as a user meets it: the home page's "论坛" lists the followed boards and the board
// groups; a board shows its banner, sticky topics and topics, loads more at the end and follows;
// back on the list the board is followed. The discovery tab opens the same list. With the web
// forum configured, "论坛" shows the forum's web site with the user's interests in its address.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every query the site logged for `path`.
std::vector<std::string> loggedQueries(const qvtest::SampleSiteProcess& site, const std::string& path) {
    std::vector<std::string> queries;
    site.waitForLog([&](const std::vector<std::string>& lines) {
        queries.clear();
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("path", "") == path) queries.push_back(entry.value("query", ""));
        }
        return !queries.empty();
    });
    return queries;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

// The dumped lines that hold both parts.
std::size_t linesWith(const std::string& dump, const std::string& kind, const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = 0; at < dump.size();) {
        const auto end = std::min(dump.find('\n', at), dump.size());
        const auto line = dump.substr(at, end - at);
        found += line.find(kind) != std::string::npos && line.find(text) != std::string::npos;
        at = end + 1;
    }
    return found;
}

// The home page past its guide, on its forum page.
std::string homeForum() { return e2e::scheduleReady() + "tap \"论坛\"\n"; }

// Drags up the list, from above where the board page's toasts show.
std::string dragsUp(int times) {
    std::string lines;
    for (int drag = 0; drag < times; ++drag) lines += "drag 187 500 187 80 0.2\n";
    return lines;
}

TEST(ForumEndToEndTest, BoardsTopicsPagingAndFollowing) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("forum-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto boards = qvtest::appHome() / "boards.txt";
    const auto board = qvtest::appHome() / "board.txt";
    const auto followed = qvtest::appHome() / "followed.txt";
    const auto discovery = qvtest::appHome() / "discovery.txt";
    const auto run = e2e::runScript(
        site, home, "forum-script.txt",
        homeForum() + e2e::waitFor({"我的关注", "足球讨论区", "篮球", "足球"}) + "dump " + boards.string() +
            "\ntap \"篮球讨论区\"\n" +
            e2e::waitFor({"关注", "置顶", "【版规】篮球讨论区发帖须知", "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了"}) +
            "dump " + board.string() + "\ntap \"关注\"\n" + e2e::waitFor({"已关注"}) + dragsUp(10) +
            e2e::waitFor({"论坛新人报到"}) + "key back\n" + e2e::waitFor({"我的关注"}) +
            // The list reloads on return: the board shows under "我的关注" and in its group.
            "waitcount \"篮球讨论区\" 2 " + std::to_string(e2e::kScreenSeconds) + "\ndump " + followed.string() + "\ntap \"发现\"\n" + e2e::waitFor({"论坛"}) + "tap \"论坛\"\n" +
            e2e::waitFor({"国际篮球", "星河联赛"}) + "dump " + discovery.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const auto listed = qvtest::readTextFile(boards);
    EXPECT_EQ(count(listed, "\"足球讨论区\""), 2u) << listed;  // followed, and in its group
    EXPECT_EQ(count(listed, "\"篮球讨论区\""), 1u) << listed;
    const auto shown = qvtest::readTextFile(board);
    EXPECT_EQ(linesWith(shown, "UIButton ", "\"置顶\""), 2u) << shown;  // the two sticky marks
    const auto pages = loggedQueries(site, "/forum/forum_thread_list");
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [](const std::string& query) {
        return query.find("page=2&") != std::string::npos && query.find("last_tid=4992") != std::string::npos;
    }));
    const auto after = qvtest::readTextFile(followed);
    EXPECT_EQ(count(after, "\"篮球讨论区\""), 2u) << after;  // now under "我的关注" too
    EXPECT_EQ(count(qvtest::readTextFile(discovery), "\"篮球讨论区\""), 2u);
    EXPECT_EQ(site.stop(), 0);
}

TEST(ForumEndToEndTest, TheWebForumCarriesTheInterests) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("forum-web"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("forum-web-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto page = qvtest::appHome() / "web-forum.txt";
    const auto run = e2e::runScript(site, home, "forum-web-script.txt",
                                    homeForum() + e2e::waitFor({"看台论坛", "篮球讨论区 · 主题 25"}) + "dump " +
                                        page.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const auto queries = loggedQueries(site, "/forum.php");
    ASSERT_FALSE(queries.empty());
    const auto& query = queries.front();
    EXPECT_EQ(query.rfind("mobile=2&_only_care=", 0), 0u) << query;
    EXPECT_NE(query.find("&fav_list="), std::string::npos) << query;
    EXPECT_EQ(query.find('?'), std::string::npos) << query;
    // Inside the home page the site's own back link stays.
    EXPECT_NE(qvtest::readTextFile(page).find("\"返回首页\""), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
