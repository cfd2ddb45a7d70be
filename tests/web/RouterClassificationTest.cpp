/*
 * Pins down, without a server or a navigation stack, how links are sorted into numbered page types
 * and cut into parts. The first table fixes the numbers of Router::nativeTypesAsWebURL(), the last
 * those of webURLTypesWithURL() and makePushWithURL(); the two scales differ. Between them, the
 * helpers that read query values, item ids, hostless links and floor fragments are checked on
 * small texts. Table rows are reported by URL and do not stop the loop, so one run shows every
 * mismatch.
 */
#include "web/Router.h"

#include <gtest/gtest.h>

#include "platform/ui/controller/ViewController.h"
#include "tests/support/TestEnvironment.h"
#include "web/QVRuleServiceHelper.h"
#include "web/ViewControllerRule.h"

namespace {

constexpr const char* kForum = "http://bbs.qv.quorvex.test";
constexpr const char* kMobile = "http://www.qv.quorvex.test";
constexpr const char* kMainWeb = "http://web.qv.quorvex.test";
constexpr const char* kTopic = "http://zt.qv.quorvex.test";
constexpr const char* kNews = "http://news.qv.quorvex.test";
constexpr const char* kMall = "http://mall.qv.quorvex.test";

std::string at(const char* host, const std::string& rest) { return host + rest; }

}  // namespace

// Rules overlap, so their order decides. "/zuqiu/2016-10-12/abc.htm" contains both "/zuqiu/",
// which alone gives 1, and a full date, which gives 2; the answer is 2, so the date is tried
// first. A link that meets no rule gets 13, as "/cba/2016-10/abc.htm" does: its date lacks a day
// and "/cba/" is not listed.
TEST(RouterClassificationTest, EveryRuleInFirstMatchOrder) {
    // Some rules ignore the query and some do not: "/main.html?from=app" is still 3, while
    // "/coupon" is 8 but "/coupon?from=a" falls through to 13. The "/quorvex/" rule looks at the
    // whole text, so it also matches inside a foreign link's query.
    const struct {
        std::string url;
        unsigned long type;
    } cases[] = {
        // forum home, board and topic, over http and https, with and without queries
        {at(kForum, "/main.html?from=app"), 3},
        {at(kForum, "/index.html"), 3},
        {at(kForum, "/"), 3},
        {"https://bbs.qv.quorvex.test/main.html", 3},
        {at(kForum, "/main.htm"), 13},
        {at(kForum, "/list.html?fid=12"), 4},
        {"https://bbs.qv.quorvex.test/list.html?fid=12", 4},
        {at(kForum, "/mobile/list.html"), 4},
        {at(kForum, "/forum/list/"), 4},
        {at(kForum, "/forum/list"), 4},
        {at(kForum, "/topic.html?tid=5&post_position=3"), 5},
        {at(kForum, "/mobile/topic.html"), 5},
        {at(kForum, "/forum/topic"), 5},
        {at(kForum, "/forum/topic/"), 5},
        // special topics on the three hosts
        {at(kMobile, "/topic/index.html?id=7"), 6},
        {at(kMainWeb, "/topic/index.html"), 6},
        {at(kTopic, "/topic/index.html?id=8"), 6},
        // live pages, also from a foreign query
        {at(kMobile, "/quorvex/2026/1213/live.htm"), 0},
        {"http://elsewhere.quorvex.test/page?back=/quorvex/x", 0},
        // mall guide
        {at(kMall, "/promotion/item/31"), 12},
        {at(kMall, "/product/item/12345#floor_2_7"), 11},
        {at(kMall, "/subject/item/55?from=a"), 10},
        {at(kMall, "/coupon/item/8801"), 9},
        {at(kMall, "/coupon"), 8},
        {at(kMall, "/coupon?from=a"), 13},
        {at(kMall, "/"), 7},
        {kMall, 7},
        // news path rules, on the own hosts and on foreign ones
        {at(kNews, "/news/web/nba/2016-10-12/abc.htm"), 2},
        {at(kMobile, "/zuqiu/2016-10-12/abc.htm#floor_3_9"), 2},
        {at(kMobile, "/nba/2016-10/abc.htm"), 1},
        {at(kMobile, "/cba/2016-10/abc.htm"), 13},
        {"http://elsewhere.quorvex.test/zuqiu/x/y.htm", 1},
        {"http://elsewhere.quorvex.test/a/2016-10-12/y.htm", 2},
        {at(kMainWeb, "/help/index.html"), 13},
        {"", 13},
    };
    for (const auto& c : cases) EXPECT_EQ(Router::nativeTypesAsWebURL(c.url), c.type) << c.url;
}

// The text is split at "?", the second part at "&", and the item at "=". In "a?k=1=2" the last
// piece is "2"; in "a?k" the only piece is the key itself, so the key comes back as its own value.
TEST(RouterClassificationTest, QueryValuesAreTheLastPieceOfTheFirstItemAfterTheFirstQuestionMark) {
    const struct {
        std::string url, key;
        std::optional<std::string> value;
    } cases[] = {
        {"a?k", "k", "k"},
        {"a?k=1=2", "k", "2"},
        {"a", "k", std::nullopt},
        {"a?x=1&k=2&k=3", "k", "2"},
        {"a?k=1?j=2&m=3", "m", std::nullopt},  // after a second "?" nothing counts
        {"a?k=1&j=2?z", "j", "2"},
        {"a?tid=5#floor_1_2", "tid", "5#floor_1_2"},  // not decoded, fragment attached
        {"a?k=%E4%B8%AD", "k", "%E4%B8%AD"},
    };
    // Both classes carry this lookup and must give the same answers.
    for (const auto& c : cases) {
        EXPECT_EQ(Router::valueForURL(c.url, c.key), c.value) << c.url;
        EXPECT_EQ(QVRuleServiceHelper::valueForURL(c.url, c.key), c.value) << c.url;
    }
    // Reads the leading number and ignores the rest, which is what makes the attached fragment
    // harmless: "5#floor_1_2" gives 5. No leading number, or no value at all, gives 0.
    EXPECT_EQ(Router::integerValue(Router::valueForURL("a?tid=5#floor_1_2", "tid")), 5);
    EXPECT_EQ(Router::integerValue(std::string("-7x")), -7);
    EXPECT_EQ(Router::integerValue(std::string("x7")), 0);
    EXPECT_EQ(Router::integerValue(std::nullopt), 0);
}

TEST(RouterClassificationTest, LinkPartsAndFloorFragments) {
    EXPECT_EQ(Router::removeUrlParameter("a/b?c?d"), "a/b");
    EXPECT_EQ(QVRuleServiceHelper::removeUrlParameter("a/b"), "a/b");
    // Keeps everything up to and including the last "/": "a/b/" stays whole, and "abc", which has
    // none, becomes empty.
    EXPECT_EQ(Router::removeItemIDOfURL("a/b/"), "a/b/");
    EXPECT_EQ(Router::removeItemIDOfURL("abc"), "");
    EXPECT_EQ(Router::removeItemIDOfURL("a/b/c#floor_1_2"), "a/b/");
    // Besides scheme, host and fragment, the leading "/news/web" goes too; the path in the next
    // check has no such prefix and is kept whole.
    EXPECT_EQ(Router::insidePageLink(at(kNews, "/news/web/nba/2016-10-12/abc.htm#floor_3_9")),
              "/nba/2016-10-12/abc.htm");
    EXPECT_EQ(Router::insidePageLink("https://www.qv.quorvex.test/quorvex/1.htm"), "/quorvex/1.htm");

    // The fragment must split at "_" into exactly three parts, of which the second is the floor
    // and the third the show id.
    const auto three = Router::floorFragment("x/y#floor_3_9");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->floor, 3);
    EXPECT_EQ(three->showId, 9);
    EXPECT_FALSE(Router::floorFragment("x/y#floor_3"));       // two parts
    EXPECT_FALSE(Router::floorFragment("x/y#floor_3_9_1"));   // four parts
    EXPECT_FALSE(Router::floorFragment("x/y#top"));

    // Ids end at the first "?" or "#".
    EXPECT_EQ(Router::lastPathItem(at(kMall, "/subject/item/55?from=a")), "55");
    EXPECT_EQ(Router::lastPathItem(at(kMall, "/product/item/12345#floor_2_7")), "12345");
    EXPECT_EQ(Router::lastPathItem(at(kMall, "/product/item/9#top")), "9");
}

// Kinds known to both classifications are one higher here, such as forum home 4 instead of 3. No
// match is 0, which is the live page's number in Router, so the two results must not be mixed.
TEST(RouterClassificationTest, TheOlderClassificationKeepsItsOwnNumbers) {
    const auto screen = ui::ViewController::create();
    const struct {
        std::string url;
        long type;
    } cases[] = {
        {at(kForum, "/main.html?x=1"), 4},
        {at(kForum, "/"), 4},
        {at(kForum, "/topic.html?tid=1"), 6},
        {at(kForum, "/mobile/list.html"), 5},
        {at(kMainWeb, "/topic/index.html?id=3"), 7},
        {"https://bbs.qv.quorvex.test/main.html", 0},  // only "http://" addresses are listed
        {at(kMobile, "/quorvex/live.htm"), 1},
        {at(kNews, "/news/web/nba/2016-10-12/abc.htm"), 3},
        {at(kMobile, "/nba/2016-10/abc.htm"), 2},
        {at(kMobile, "/cba/2016-10/abc.htm"), 0},
        {at(kMobile, "/a.htm"), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(webURLTypesWithURL(*screen, c.url), c.type) << c.url;
    // The pushing form answers with the same number, even for a screen that stands in no
    // navigation stack.
    for (const auto& c : cases) EXPECT_EQ(makePushWithURL(*screen, c.url), c.type) << c.url;
}
