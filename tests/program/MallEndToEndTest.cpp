// The mall as a user finds it from the discovery tab: the container with its segmented title and
// search bar over the home page's rows, a search for "球衣" sorted by price both ways, and the
// product, promotion and orders pages with the purchase handed to the trade kit.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The discovery tab's "商城" entry.
std::string toMall() { return e2e::scheduleReady() + e2e::tapTab(e2e::kDiscoveryTab) + "tap \"商城\"\n"; }

// A logged request to `path` whose query holds `part`.
bool loggedMallQuery(const qvtest::SampleSiteProcess& site, const std::string& path, const std::string& part) {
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
    const std::string script =
        toMall() + e2e::waitFor({"球衣节：满199减30", "青岚飞鹰2026主场球衣"}) + "dump " + mallHome.string() +
        "\ntapview \"UISearchBar \"\ntype \"球衣\"\nkey return\n" + e2e::waitFor({"综合", "销量", "价格", "青岚飞鹰训练球衣"}) +
        "dump " + results.string() + "\ntap \"价格\"\n" + e2e::waitFor({"复古经典球衣"}) + "tap \"价格\"\n" +
        e2e::waitFor({"青岚飞鹰训练球衣"});
    const auto run = e2e::runScript(site, home, "mall-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string shown = qvtest::readTextFile(mallHome);
    for (const char* text : {"UISegmentedControl", "UISearchBar", "ImageCarousel", "QVMallActivityViewCell",
                             "QVCommodityViewCell", "热卖商品 每日更新"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    EXPECT_NE(qvtest::readTextFile(results).find("QVCommodityViewCell"), std::string::npos);
    for (const char* device : {"registration_id=", "idfa=", "openudid="})
        EXPECT_TRUE(loggedMallQuery(site, "/api/home/list/", device)) << device;
    for (const char* sort : {"sort=default", "sort=price_desc", "sort=price_asc"})
        EXPECT_TRUE(loggedMallQuery(site, "/api/search/list", sort)) << sort;
    const auto defaults =
        fnd::PropertyList::readDictionary(home / "Library" / "Preferences" / "com.quorvex.client.plist");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->value("com.quorvex.searchHistoryList", fnd::Json()), fnd::Json({"球衣"}));
    EXPECT_EQ(site.stop(), 0);
}

// A logged request for `path`.
bool logged(const qvtest::SampleSiteProcess& site, const std::string& path) { return loggedMallQuery(site, path, ""); }

TEST(MallEndToEndTest, AProductAPromotionAndTheOrdersOpenTheirPages) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("mall-pages");
    const auto productDump = qvtest::appHome() / "mall-product.txt";
    const auto tradeDump = qvtest::appHome() / "mall-trade.txt";
    const auto promotionDump = qvtest::appHome() / "mall-promotion.txt";
    const auto ordersDump = qvtest::appHome() / "mall-orders.txt";
    const std::string product = "青岚飞鹰2026主场球衣";
    const std::string promotion = "球衣节：满199减30";
    // The trade kit's payment sheet comes over the product page and goes back to it. The orders
    // button is the left one of the floating pair at the mall's bottom left, its picture the
    // orders icon.
    const std::string script =
        toMall() + e2e::waitFor({promotion, product}) + "tap " + e2e::quoted(product) + "\n" +
        e2e::waitFor({"商品详情", "立即购买", "商品介绍 · " + product}) + "dump " + productDump.string() +
        "\ntap \"立即购买\"\n" + e2e::waitFor({"确认付款"}) + "dump " + tradeDump.string() + "\nkey back\n" +
        e2e::waitFor({"立即购买"}) + "key back\n" + e2e::waitFor({promotion}) + "tap " + e2e::quoted(promotion) + "\n" +
        e2e::waitFor({"活动详情", "查看活动", "活动期间全场球衣参加满减，每单限用一次。"}) + "dump " +
        promotionDump.string() + "\nkey back\n" + e2e::waitFor({promotion}) + "tapimage \"icon_shop_order\"\n" +
        e2e::waitFor({"我的订单"}) + "dump " + ordersDump.string() + "\n";
    const auto run = e2e::runScript(site, home, "mall-pages.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string productShown = qvtest::readTextFile(productDump);
    EXPECT_NE(productShown.find("已售1203件"), std::string::npos) << productShown;
    const std::string tradeShown = qvtest::readTextFile(tradeDump);
    EXPECT_NE(tradeShown.find("商品详情"), std::string::npos) << tradeShown;
    EXPECT_EQ(tradeShown.find("立即购买"), std::string::npos) << tradeShown;
    EXPECT_NE(qvtest::readTextFile(promotionDump).find("查看活动"), std::string::npos);
    EXPECT_NE(qvtest::readTextFile(ordersDump).find("我的订单"), std::string::npos);
    for (const char* path : {"/api/products/detail/9001", "/api/products/show/9001", "/api/promotion/detail/501",
                             "/api/promotion/show/501"})
        EXPECT_TRUE(logged(site, path)) << path;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
