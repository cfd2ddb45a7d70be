// The stand-alone comment page as a user meets it, against the sample site: a news row of the home
// page opens its item, whose comment button opens the comment page with hot and newest comments
// and nested replies; a comment typed into the bar and sent with Return becomes the first newest
// comment, a reply shows inside its row, and the top menu adds the item to the favourites. A user
// who is not signed in gets the nickname page when touching the bar.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

using nlohmann::ordered_json;

// The home page's "新闻" page (its button at the top, above the tab bar's "新闻") and its first
// row (a news item of the live day, no match id), by its comment count: the rows show their
// counts ("0") once listed, and the first row's is the highest once the page has slid in.
std::string openFirstHomeNewsItem() {
    return e2e::scheduleReady() + "taptop \"新闻\"\nwaitstill " + std::to_string(e2e::kScreenSeconds) + "\n" +
           e2e::waitFor({"0"}) + "taptop \"0\"\n";
}

// The comment bar's text field, by the hint it shows.
const std::string kCommentBar = "tap \"文明观赛，理性发言\"\n";

// The comment page of that item: its fifty comments and three replies make 53.
std::string openCommentPage() {
    return openFirstHomeNewsItem() + e2e::waitFor({"53条评论"}) + "tap \"53条评论\"\n" +
           e2e::waitFor({"热门评论", "最新评论", "文明观赛，理性发言"});
}

std::vector<ordered_json> logEntriesOf(const qvtest::SampleSiteProcess& site, const std::string& path) {
    std::vector<ordered_json> entries;
    for (const auto& line : site.logLines()) {
        const auto entry = ordered_json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("path", "") == path) entries.push_back(entry);
    }
    return entries;
}

TEST(CommentPageEndToEndTest, ReadsPostsRepliesAndAddsTheItemToTheFavourites) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("comment-page-home", "球迷小王");
    const auto opened = qvtest::appHome() / "comment-page-opened.txt";
    const auto favourite = qvtest::appHome() / "comment-page-favourite.txt";
    // The bar along the bottom, its more button at the left; the first newest row's reply button
    // once the page has scrolled to the new comment.
    std::string script = openCommentPage() + "dump " + opened.string() + "\n";
    // The top menu slides in over the page (its items show as it starts; the tap waits for it).
    script += "tapimage \"更多\"\n" + e2e::waitFor({"收藏"}) + "tap \"收藏\"\ndump " + favourite.string() + "\n";
    script += kCommentBar + "type \"好 球 a&b=c+d%\"\nkey return\n" + e2e::waitFor({"发表成功"}) +
              // The row's plain text (what a dump shows of it) leaves the trailing "%" out.
              e2e::waitFor({"好 球 a&b=c+d"});
    // The page scrolls the newest comments into view as the refresh lands; the hot comments above
    // have no reply button, so the first newest row's is the highest.
    script += "waitstill " + std::to_string(e2e::kScreenSeconds) + "\ntaptop \"回复\"\ntype \"说得对\"\nkey return\n" +
              e2e::waitFor({"说得对"});
    const auto run = e2e::runScript(site, home, "comment-page.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string page = qvtest::readTextFile(opened);
    for (const char* name : {"老李说球", "江边看球", "小马过河"}) EXPECT_NE(page.find(name), std::string::npos) << name;
    EXPECT_NE(page.find("第三层：同意楼上"), std::string::npos) << "the innermost reply is shown\n" << page;
    EXPECT_NE(qvtest::readTextFile(favourite).find("\\n收藏成功\""), std::string::npos) << qvtest::readTextFile(favourite);

    ASSERT_TRUE(site.waitForLog([&site](const auto&) { return logEntriesOf(site, "/mobile/post.php").size() >= 2; }));
    const auto posts = logEntriesOf(site, "/mobile/post.php");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]["form"].value("content", ""), "好 球 a&b=c+d%");
    EXPECT_EQ(posts[0]["form"].value("parentid", "x"), "");
    EXPECT_EQ(posts[1]["form"].value("content", ""), "说得对");
    EXPECT_EQ(posts[1]["form"].value("parentid", ""), "990001") << "the reply answers the new comment";
    const auto boots = logEntriesOf(site, "/boot.php");
    ASSERT_FALSE(boots.empty());
    EXPECT_NE(boots[0].value("query", "").find("device=ios-iPhone%206"), std::string::npos) << boots[0].dump();

    const auto favourites = fnd::PropertyList::read(home / "Documents" / "com.quorvex.client.collectType");
    ASSERT_TRUE(favourites && favourites->is_object())
        << qvtest::readTextFile(home / "Documents" / "com.quorvex.client.collectType");
    const auto news = favourites->find("com.quorvex.client.collectNews");
    ASSERT_NE(news, favourites->end());
    ASSERT_EQ(news->size(), 1u);
    EXPECT_EQ((*news)[0].value("labels", "x").empty(), false) << news->dump();
    EXPECT_EQ((*news)[0].value("pingLun", "").rfind("/news/", 0), 0u) << "the item's file" << news->dump();
    EXPECT_EQ(site.stop(), 0);
}

TEST(CommentPageEndToEndTest, ASignedOutUserTouchingTheBarGetsTheNicknamePage) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("comment-page-signed-out");
    const auto run = e2e::runScript(site, home, "comment-page-signed-out.txt",
                                    openCommentPage() + kCommentBar + e2e::waitFor({"昵称创建"}));
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    EXPECT_TRUE(logEntriesOf(site, "/boot.php").empty()) << "no speaking right is asked for a signed-out user";
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
