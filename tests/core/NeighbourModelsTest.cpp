/*
 * Covers three families of models built from server JSON: advert slots with their entries, player
 * rules, and the tree of groups and teams. Building is tolerant: list elements of the wrong kind
 * are skipped and numbers are accepted where text is expected. The advert entries also act,
 * filling macros into ping addresses and sending them to a loopback server, with a mark in the
 * user defaults that stops some addresses from being sent twice. The ping tests rely on a clock
 * that stands at a known time, because the expected addresses hold a literal timestamp.
 */
#include "app/KRTBannerItem.h"
#include "follow/TeamItem.h"
#include "video/QVPlayConfigModel.h"

#include "platform/foundation/files/UserDefaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <set>

#include <gtest/gtest.h>

namespace {

using fnd::Json;

TEST(KRTBannerItem, SlotWithInlineEntries) {
    // The content list has three elements but yields two entries, because "junk" is not an object.
    // The key "id" lands in bid, and the numbers 123, 2 and 5 come out as text.
    const Json slot = {{"name", "首页新闻"},
                       {"enable", 1},
                       {"url", "http://ad.qv.quorvex.test/list"},
                       {"content", Json::array({{{"id", 123}, {"showTimes", 2}, {"type", "banner_img"}}, "junk",
                                                {{"click_ping_urls", Json::array({"a", 5, "b"})}}})}};
    const auto item = fnd::modelFromJson<KRTBannerItem>(slot);
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(item->enable);
    EXPECT_EQ(item->name, "首页新闻");
    ASSERT_EQ(item->content.size(), 2u);
    EXPECT_EQ(item->content[0].bid, "123");
    EXPECT_EQ(item->content[0].showTimes, "2");
    EXPECT_TRUE(item->content[0].isScreenWidthImage());
    EXPECT_FALSE(item->content[1].isScreenWidthImage());
    EXPECT_EQ(item->content[1].click_ping_urls, (std::vector<std::string>{"a", "5", "b"}));
    // An entry without tap data starts at the origin, so the coordinates are defined even when no
    // tap was recorded.
    EXPECT_EQ(item->content[1].startPoint, (gfx::Point{0, 0}));
}

TEST(KRTBannerContent, FullWidthPictureHeights) {
    const struct {
        std::string ratio;
        double width;
        double height;
    } cases[] = {{"2:1", 375, 221}, {"", 320, 87}, {"0:1", 320, 87}, {"3", 320, 87}, {"3:0", 320, 87},
                 {"16:9", 320, 212}};
    // A usable ratio needs two numbers, neither of them zero. An empty ratio, "0:1", "3" and "3:0"
    // all fall back to the same height, 87 at a width of 320.
    for (const auto& c : cases) {
        KRTBannerContent entry;
        entry.ratio = c.ratio;
        EXPECT_EQ(entry.screenWidthImageHeight(c.width), c.height) << c.ratio;
    }
}

TEST(KRTBannerContent, PingAddressesFillTimeAndTapMacros) {
    KRTBannerContent entry;
    // The second decimal is there to show the rounding: 20.26 has to appear as 20.3, and the whole
    // number 10 as 10.0.
    entry.startPoint = {10, 20.26};
    entry.endPoint = {12, 30};
    const std::string click =
        "http://p.test/c?ts=$TS&x=$TS&dx=IT_CLK_PNT_DOWN_X&dy=IT_CLK_PNT_DOWN_Y&ux=IT_CLK_PNT_UP_X&uy=IT_CLK_PNT_UP_Y";
    // Both $TS are filled, so replacement does not stop at the first match. The flag true also
    // fills the four tap macros from startPoint and endPoint.
    EXPECT_EQ(entry.pingAddress(click, true),
              "http://p.test/c?ts=1797127200&x=1797127200&dx=10.0&dy=20.3&ux=12.0&uy=30.0");
    // With the flag false the tap macro stays as it is. $TS also stays here, where it follows a
    // letter and not an equals sign as in the address above.
    EXPECT_EQ(entry.pingAddress("http://p.test/s?t$TS&dx=IT_CLK_PNT_DOWN_X", false),
              "http://p.test/s?t$TS&dx=IT_CLK_PNT_DOWN_X");
}

TEST(KRTBannerContent, PingsReachTheServerAndOnceOnlyOnesGoOnce) {
    qvtest::LoopbackServer server;
    server.route("GET", "/show", [](const auto&) { return qvtest::Reply{}; });
    server.route("GET", "/once", [](const auto&) { return qvtest::Reply{}; });
    server.route("GET", "/click", [](const auto&) { return qvtest::Reply{}; });
    KRTBannerContent first;
    first.show_ping_urls = {server.url("/show?ts=$TS")};
    first.ua_ping_urls = {server.url("/once?dx=IT_CLK_PNT_DOWN_X")};
    KRTBannerContent second;
    second.click_ping_urls = {server.url("/click?dx=IT_CLK_PNT_DOWN_X")};
    // The mark belongs to the address and not to the entry: first has already sent this one, so
    // the click on second must not send it again.
    second.ua_click_ping_urls = first.ua_ping_urls;  // the same address, in another entry's list
    second.startPoint = {3, 4};
    first.didShow();
    first.didShow();
    second.didClick();
    // Pings arrive asynchronously. Four are due: two for the repeated show, one for the once-only
    // address and one for the click.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() == 4; }));
    // Leaves time for a wrongly sent fifth request to arrive; without it the count below could
    // pass too early.
    qvtest::advance(1);
    EXPECT_EQ(server.requestCount(), 4u);
    std::multiset<std::string> seen;
    // A multiset ignores the order of arrival but still counts repeats. Taking the first parameter
    // is enough because each address here has exactly one.
    for (const auto& request : server.requests()) seen.insert(request.path + "?" + request.params.begin()->second);
    EXPECT_EQ(seen, (std::multiset<std::string>{"/show?1797127200", "/show?1797127200", "/once?IT_CLK_PNT_DOWN_X",
                                                "/click?3.0"}));
    // The once-only mark was saved at once, under the address as the entry holds it.
    fnd::UserDefaults::standard().resetForTesting();
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey(server.url("/once?dx=IT_CLK_PNT_DOWN_X")));
}

TEST(QVPlayConfigModel, RuleWithItsData) {
    const Json rule = {{"type", "quorvex"},
                       {"domain", "video.quorvex.test"},
                       {"playmode", "adv_compatible"},
                       {"data", {{"pre_str", "/play?"}, {"o", "\"ad\":1"}, {"r", "\"ad\":0"}}}};
    const auto model = fnd::modelFromJson<QVPlayConfigModel>(rule);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->type, "quorvex");
    EXPECT_EQ(model->domain, "video.quorvex.test");
    EXPECT_EQ(model->playmode, "adv_compatible");
    EXPECT_EQ(model->data.pre_str, "/play?");
    EXPECT_EQ(model->data.o, "\"ad\":1");
    EXPECT_EQ(model->data.r, "\"ad\":0");
    // A rule has to be an object: an array gives no model, and in a list of rules the stray 3 is
    // left out while the valid one is kept.
    EXPECT_FALSE(fnd::modelFromJson<QVPlayConfigModel>(Json::array()).has_value());
    EXPECT_TRUE(fnd::modelsFromJson<QVPlayConfigModel>(Json::array({rule, 3})).size() == 1);
}

TEST(TeamItem, GroupsAndTeams) {
    // One group with four list elements, one of which is plain text and is skipped. The teams
    // differ in what they lack, so their defaults show: a numeric key, no alias, a null type.
    const Json group = {
        {"name", "NBA"},
        {"logo", "http://img.qvcdn.quorvex.test/nba.png"},
        {"list", Json::array({{{"name", "全部"}, {"key", 100}, {"type", "篮球"}},
                              "skipped",
                              {{"name", "湖人"}, {"key", "lakers"}, {"type", "足球"}, {"league", "NBA"},
                               {"alias", "洛杉矶湖人,紫金军团"}},
                              {{"name", "无名"}, {"type", nullptr}}})}};
    const auto item = BaseObject::create<TeamItem>(group);
    EXPECT_EQ(item->infoName, "NBA");
    EXPECT_EQ(item->logo, "http://img.qvcdn.quorvex.test/nba.png");
    EXPECT_EQ(item->infoKey, "");
    EXPECT_EQ(item->infoTypeStr, "");
    ASSERT_EQ(item->infoList.size(), 3u);
    const auto& all = item->infoList[0];
    EXPECT_EQ(all->infoKey, "100");
    EXPECT_EQ(all->infoBallType, 0);
    // The parent link has to be locked before use, so a team does not keep its group alive;
    // whoever needs the group must hold it.
    EXPECT_EQ(all->infoParentItem.lock(), item);
    // A missing alias gives a list with one empty string, not an empty list, so the size of the
    // list does not tell whether a team has aliases.
    EXPECT_EQ(all->infoAlias, std::vector<std::string>{""});
    const auto& team = item->infoList[1];
    EXPECT_EQ(team->infoBallType, 1);  // the team's own type decides
    EXPECT_EQ(team->infoAlias, (std::vector<std::string>{"洛杉矶湖人", "紫金军团"}));
    // Writing back reverses the reading: the two aliases are joined by a comma again, and the ball
    // type 1 appears as its original text.
    EXPECT_EQ(team->dictionaryFromModel(), Json({{"alias", "洛杉矶湖人,紫金军团"},
                                                 {"key", "lakers"},
                                                 {"league", "NBA"},
                                                 {"name", "湖人"},
                                                 {"type", "足球"}}));
    // A null type falls to 2, the value for neither of the two sports, which are 0 and 1.
    EXPECT_EQ(item->infoList[2]->infoBallType, 2);
    EXPECT_EQ(item->infoList[2]->dictionaryFromModel()["alias"], "");
    EXPECT_FALSE(team->infoOpenState || team->infoSelectState);
}

// With no children to build, the item still reads its own key. Passing something that is not a
// list gives no teams and raises no error.
TEST(TeamItem, AnEmptyListMakesATeam) {
    const auto item = BaseObject::create<TeamItem>({{"name", "其他"}, {"list", Json::array()}, {"key", "k"}});
    EXPECT_TRUE(item->infoList.empty());
    EXPECT_EQ(item->infoKey, "k");
    EXPECT_EQ(TeamItem::getLeagueListTeamsWithDic("not a list", item).size(), 0u);
}

}  // namespace
