// The mall as a user finds it from the discovery tab: the container with its segmented title and
// search bar over the home page's rows, then a search for "球衣" sorted by price both ways.

#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A logged request to `path` whose query holds `part`.
bool loggedQuery(const qvtest::SampleSiteProcess& site, const std::string& path, const std::string& part) {
    return site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("path", "") == path &&
                entry.value("query", "").find(part) != std::string::npos)
                return true;
        }
        return false;
    });
}

TEST(MallEndToEndTest, TheMallOpensFromDiscoveryAndSearchesAndSorts) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("mall-home");
    const auto mallHome = qvtest::appHome() / "mall-home.txt";
    const auto results = qvtest::appHome() / "mall-results.txt";
    // The search bar lies under the navigation bar, across the screen.
    const std::string script =
        e2e::waitFor({"完赛"}) + "tap 187.5 10\ntap \"发现\"\n" + e2e::waitFor({"商城"}) + "wait 0.5\ntap \"商城\"\n" +
        e2e::waitFor({"球衣节：满199减30", "青岚飞鹰2026主场球衣"}) + "dump " + mallHome.string() +
        "\ntap 187.5 86\ntype \"球衣\"\nkey return\n" +
        e2e::waitFor({"综合", "销量", "价格", "青岚飞鹰训练球衣"}) + "dump " + results.string() + "\ntap \"价格\"\n" +
        e2e::waitFor({"复古经典球衣"}) + "tap \"价格\"\n" + e2e::waitFor({"青岚飞鹰训练球衣"});
    const auto run = e2e::runScript(site, home, "mall-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string shown = qvtest::readTextFile(mallHome);
    for (const char* text : {"UISegmentedControl", "UISearchBar", "ImageCarousel", "QVMallActivityViewCell",
                             "QVCommodityViewCell", "热卖商品 每日更新"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    EXPECT_NE(qvtest::readTextFile(results).find("QVCommodityViewCell"), std::string::npos);
    for (const char* device : {"registration_id=", "idfa=", "openudid="})
        EXPECT_TRUE(loggedQuery(site, "/api/home/list/", device)) << device;
    for (const char* sort : {"sort=default", "sort=price_desc", "sort=price_asc"})
        EXPECT_TRUE(loggedQuery(site, "/api/search/list", sort)) << sort;
    const auto defaults = fnd::PropertyList::readDictionary(home / "Library" / "Preferences" / "com.quorvex.client.plist");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->value("com.quorvex.searchHistoryList", fnd::Json()), fnd::Json({"球衣"}));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
