/*
 * Checks which ping addresses a banner entry calls when it is shown, clicked or done downloading
 * its image, and how the placeholders in them are filled. Entries are built from JSON, their event
 * methods send the pings, and a loopback server stands in for the ad host and records them. The
 * ratio and model tests at the end need no server.
 */
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qvtest::LoopbackServer;

class BannerPingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests to port 80 are led to the port the server got, so the plain http addresses from
        // ping() arrive there. It has to be set before the first ping goes out.
        const std::string connect = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", connect.c_str(), 1);
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }

    std::string ping(const std::string& pathAndQuery) const { return "http://ad.qv.quorvex.test" + pathAndQuery; }

    // The queries received for the path once `count` of them came (in any order).
    std::vector<qvtest::ReceivedRequest> received(const std::string& path, std::size_t count) {
        const auto matching = [&] {
            std::vector<qvtest::ReceivedRequest> found;
            for (const auto& request : server.requests()) {
                if (request.path == path) found.push_back(request);
            }
            return found;
        };
        // Reaching the count is not enough: an unwanted extra ping could still be on its way. The
        // list is taken again once no load is left, so callers can assert an exact size.
        EXPECT_TRUE(qvtest::runUntil([&] { return matching().size() >= count; }));
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "every ping went: nothing more comes";
        return matching();
    }

    LoopbackServer server;
};

TEST_F(BannerPingsTest, ShowPingsGoEveryTimeOnceOnlyPingsOncePerInstallation) {
    const auto entry = fnd::modelFromJson<KRTBannerContent>(fnd::Json{
        {"show_ping_urls", {ping("/show?ts=$TS&raw=x$TS&dx=IT_CLK_PNT_DOWN_X")}},
        {"ua_ping_urls", {ping("/ua?ts=$TS"), ping("/shared")}}}).value();
    const auto other = fnd::modelFromJson<KRTBannerContent>(fnd::Json{
        {"ua_ping_urls", {ping("/shared")}}, {"ua_click_ping_urls", {ping("/shared")}}}).value();
    entry.didShow();
    // The two show pings then carry the stamps 1797127200 and 1797127201; within one second the
    // set below would hold a single element.
    qvtest::advance(1);
    entry.didShow();
    other.didShow();
    other.didClick();
    const auto shows = received("/show", 2);
    ASSERT_EQ(shows.size(), 2u);
    std::set<std::string> stamps;
    for (const auto& show : shows) {
        stamps.insert(show.param("ts"));
        EXPECT_EQ(show.param("raw"), "x$TS") << "no equals sign before it";
        EXPECT_EQ(show.param("dx"), "IT_CLK_PNT_DOWN_X") << "show pings keep the click macros";
    }
    EXPECT_EQ(stamps, (std::set<std::string>{"1797127200", "1797127201"}));
    EXPECT_EQ(received("/ua", 1).size(), 1u);
    // /shared stands in three lists and is due at the first show of entry, at the show of other
    // and at its click, yet it goes out once.
    EXPECT_EQ(received("/shared", 1).size(), 1u) << "one address, whichever entry or list carries it";
    // The key holds $TS unfilled. With the stamp filled in, the key would change every second and
    // the ping would go out again.
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey(ping("/ua?ts=$TS"))) << "flagged under the address as held";
}

TEST_F(BannerPingsTest, ClickPingsCarryTheTapPointsWithOneDecimal) {
    auto entry = fnd::modelFromJson<KRTBannerContent>(fnd::Json{
        {"click_ping_urls", {ping("/click?dx=IT_CLK_PNT_DOWN_X&dy=IT_CLK_PNT_DOWN_Y&ux=IT_CLK_PNT_UP_X&uy=IT_CLK_PNT_UP_Y")}},
        {"ua_click_ping_urls", {ping("/first-click?ts=$TS")}},
        {"down_ping_urls", {ping("/down")}}}).value();
    entry.startPoint = {10, 20.26};
    entry.endPoint = {12, 30};
    entry.didClick();
    // Two clicks with the same points: /click goes out twice, /first-click once.
    entry.didClick();
    entry.didFinishDownLoadImage();
    const auto clicks = received("/click", 2);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].param("dx"), "10.0");
    EXPECT_EQ(clicks[0].param("dy"), "20.3");
    EXPECT_EQ(clicks[0].param("ux"), "12.0");
    EXPECT_EQ(clicks[0].param("uy"), "30.0");
    EXPECT_EQ(received("/first-click", 1).size(), 1u);
    const auto downs = received("/down", 1);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].params.count("appname"), 0u) << "no common parameters";
}

TEST(BannerRatioTest, MalformedRatiosMeanTwentyToThree) {
    // A usable ratio is two positive numbers round a colon: 4:1 gives 4, while a missing part, a
    // zero, a minus sign or letters give 20 / 3, about 6.67.
    const struct {
        const char* ratio;
        double expected;
    } cases[] = {{"2:1", 2},       {"4:1", 4},     {"", 20.0 / 3}, {"3", 20.0 / 3},   {"2:0", 20.0 / 3},
                 {"-2:1", 20.0 / 3}, {"0:5", 20.0 / 3}, {"a:b", 20.0 / 3}, {"2:", 20.0 / 3}};
    for (const auto& c : cases) {
        KRTBannerContent entry;
        entry.ratio = c.ratio;
        EXPECT_NEAR(entry.imageRatio(), c.expected, 1e-6) << c.ratio;
    }
    KRTBannerContent entry;
    entry.ratio = "4:1";
    // Plain width over ratio would be 93.75 here, 187.5 for 2:1 and 48 for a width of 320 at 20:3.
    // The expected heights are larger whole numbers, so callers cannot work them out from the
    // ratio alone.
    EXPECT_EQ(entry.screenWidthImageHeight(375), 131);
    entry.ratio = "2:1";
    EXPECT_EQ(entry.screenWidthImageHeight(375), 221);
    entry.ratio = "";
    EXPECT_EQ(entry.screenWidthImageHeight(320), 87);
}

TEST(BannerModelTest, NumbersBecomeTextsAndTheIdIsTheBid) {
    const auto slot = fnd::modelFromJson<KRTBannerItem>(
        fnd::Json{{"name", "开屏"}, {"enable", true}, {"content", {{{"id", 123}, {"showTimes", 2}, {"type", "banner_img"}}}}});
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->content.size(), 1u);
    EXPECT_EQ(slot->content[0].bid, "123");
    EXPECT_EQ(slot->content[0].showTimes, "2");
    EXPECT_TRUE(slot->content[0].isScreenWidthImage());
}

}  // namespace
