// A purchase in the mall as a signed-in user makes it: the product from the mall home, "立即购买",
// the partner shop's item page in the trade page, first "取消" ("购买失败", no order), then
// "确认付款" ("购买成功"); after the order watch the trade page closes and "我的订单" opens on the
// shop's orders page, which lists the one order.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The site logged a request to `path`.
bool logged(const qvtest::SampleSiteProcess& site, const std::string& path) { return e2e::loggedQuery(site, path, ""); }

TEST(ShopEndToEndTest, AProductBoughtFromTheMallHomeIsListedInTheShopsOrders) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("shop-buy", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto tradeDump = qvtest::appHome() / "shop-trade.txt";
    const auto ordersDump = qvtest::appHome() / "shop-orders.txt";
    const auto tradePicture = qvtest::appHome() / "e2e-shop-item.png";
    const auto ordersPicture = qvtest::appHome() / "e2e-shop-orders.png";
    const std::string product = "青岚飞鹰2026主场球衣";
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kDiscoveryTab) + e2e::waitFor({"商城"}) +
        "tap \"商城\"\n" +
        e2e::waitFor({product}) + "tap " + e2e::quoted(product) + "\n" + e2e::waitFor({"商品详情", "立即购买"}) +
        "tap \"立即购买\"\n" + e2e::waitFor({"确认付款", "取消", "¥199.00"}) + "dump " + tradeDump.string() +
        "\nscreenshot " + tradePicture.string() + "\ntap \"取消\"\n" + e2e::waitFor({"购买失败"}) +
        "tap \"确认付款\"\n" + e2e::waitFor({"购买成功", "正在更新订单状态", "我的订单", "订单号 S10001", "待发货"}) +
        "dump " + ordersDump.string() + "\nscreenshot " + ordersPicture.string() + "\n";
    const auto run = e2e::runScript(site, home, "shop-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    e2e::keepPicture(tradePicture);
    e2e::keepPicture(ordersPicture);

    const std::string trade = qvtest::readTextFile(tradeDump);
    EXPECT_NE(trade.find("\"" + product + "\""), std::string::npos) << trade;
    const std::string orders = qvtest::readTextFile(ordersDump);
    EXPECT_NE(orders.find("\"" + product + "\""), std::string::npos) << orders;
    // The cancel made no order: the one listed is the payment's.
    EXPECT_EQ(orders.find("S10002"), std::string::npos) << orders;
    EXPECT_EQ(orders.find("\"确认付款\""), std::string::npos) << "the trade page closed\n" << orders;
    EXPECT_TRUE(e2e::loggedQuery(site, "/api/pay", "item=9001"));
    EXPECT_TRUE(e2e::loggedQuery(site, "/orders", "state=0&all=1"));
    EXPECT_TRUE(logged(site, "/item/9001"));
    // The purchase set the has-bought flag.
    const auto defaults = fnd::PropertyList::readDictionary(home / "Library" / "Preferences" / "com.quorvex.client.plist");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->value("com.quorvex.mall.isBuy", fnd::Json()), true);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
