/*
 * Checks how banner objects are filled from JSON, how the timestamp placeholder in a ping address
 * is replaced, and that a ping address is requested once even when two entries share it. The first
 * two tests work on values alone, while the last sends requests to a local server and counts them
 * by path. The checks on 1797127200 need the date string to be the same on every run.
 */
#include "app/BannerItem.h"
#include "app/LiveBanner.h"

#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(OlderBannerModelsTest, EntriesAreBuiltByHandWithNullStrippedTexts) {
    const auto banner = BaseObject::create<LiveBanner>(fnd::Json{
        {"name", "赛程广告"},
        {"list", {{{{"id", 7}, {"p_order", 2}, {"appstore_url", nullptr}, {"show_ping_urls", {"a"}}}}, fnd::Json::array(), 5}}});
    EXPECT_EQ(banner->infoTitle, "赛程广告");
    // An element that is not a list of entries keeps its place as an empty row, so the filled
    // list, the empty array and the 5 make three rows.
    ASSERT_EQ(banner->infoBannerList.size(), 3u);
    ASSERT_EQ(banner->infoBannerList[0].size(), 1u);
    const auto& item = *banner->infoBannerList[0][0];
    // Numbers arrive as text, so 7 becomes "7", and a null text becomes an empty one. Ping lists
    // stay JSON, and an absent list stays null.
    EXPECT_EQ(item.itemID, "7");
    EXPECT_EQ(item.itemPorfer, "2");
    EXPECT_EQ(item.itemAppStoreURL, "");
    EXPECT_EQ(item.itemShowPingUrls, fnd::Json::array({"a"}));
    EXPECT_TRUE(item.itemUaPingUrls.is_null());
    EXPECT_TRUE(banner->infoBannerList[2].empty());
    EXPECT_EQ(banner->getBannerNewsListWithDataArr(fnd::Json::array({{{"id", "1"}}, {{"id", "2"}}})).size(), 2u);
}

TEST(OlderBannerModelsTest, OnlyTsEqualsTsIsFilled) {
    // The second placeholder follows "t=" and has to survive, so replacing each $TS would fail
    // here.
    EXPECT_EQ(BannerItem::filledTimestamp("http://p.test/s?ts=$TS&t=$TS"), "http://p.test/s?ts=1797127200&t=$TS");
    EXPECT_EQ(BannerItem::dateString(), "1797127200");
}

TEST(OlderBannerModelsTest, PingsGoWithTheCommonParametersAndOnceOnlyAcrossEntries) {
    qvtest::LoopbackServer server;
    const std::string connect = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", connect.c_str(), 1);
    const std::string base = "http://ad.qv.quorvex.test";
    const auto entry = BaseObject::create<BannerItem>(fnd::Json{
        {"show_ping_urls", {base + "/show?ts=$TS"}}, {"ua_ping_urls", {base + "/ua"}},
        {"click_ping_urls", {base + "/click?ts=$TS"}}, {"down_ping_urls", {base + "/down1", base + "/down2"}}});
    // Shares the /ua address with the first entry, so a record of sent pings kept per object would
    // let it go out twice.
    const auto other = BaseObject::create<BannerItem>(fnd::Json{{"ua_ping_urls", {base + "/ua"}}});
    entry->didShow();
    other->didShow();
    entry->didClick();
    entry->didFinishDownLoadImage();
    // The pings go out side by side: each is waited for, then every transfer's end shows that
    // no second one is on its way.
    for (const char* path : {"/ua", "/show", "/click", "/down1", "/down2"}) {
        ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest(path).has_value(); })) << path;
    }
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    std::map<std::string, int> counts;
    // Looking up a path that was not requested yields 0, so a missing ping fails the comparison.
    for (const auto& request : server.requests()) ++counts[request.path];
    EXPECT_EQ(counts["/ua"], 1);
    EXPECT_EQ(counts["/show"], 1);
    EXPECT_EQ(server.lastRequest("/show")->param("ts"), "1797127200");
    EXPECT_EQ(server.lastRequest("/click")->params.count("appname"), 1u) << "with the common parameters";
    EXPECT_EQ(counts["/down1"], 1);
}

}  // namespace
