// The sample site's partner shops: an item paid or, sold out, closed; the orders page listing the
// run's orders by state; the coupon pages; the login's authorisation page sending the user back
// to an app's login address only, and the code's account.

#include "platform/foundation/Json.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = fnd::Json;

// Drives the partner shops over http as an app's web view would and checks both the JSON answers
// and the text and links of the pages. Each test gets its own site process, started with the
// fixture and routed to through environment variables. A payment adds an order that the orders
// page then lists, so the payment test depends on the order of its requests. The login test
// follows the chain from the authorisation page to the code and from the code to the account.
class ShopSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    static qvtest::LoadResult get(const std::string& url) { return qvtest::load(url); }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

}  // namespace

TEST_F(ShopSiteTest, PaymentsMakeOrdersThatTheOrdersPageListsByState) {
    // The order of the cases fixes the order numbers: the paid item takes S10001, and the sold-out
    // one still takes S10002 although its payment fails. An unknown item and one of 33 digits
    // answer 404.
    const struct {
        std::string item;
        int status;
        Json answer;
    } cases[] = {{"9001", 200, Json{{"paid", {"S10001"}}, {"failed", Json::array()}}},
                 {"9009", 200, Json{{"paid", Json::array()}, {"failed", {"S10002"}}}},
                 {"1234", 404, Json()},
                 {std::string(33, '9'), 404, Json()}};
    for (const auto& c : cases) {
        const auto paid = get("http://shop.quorvex.test/api/pay?item=" + c.item);
        EXPECT_EQ(paid.response.statusCode, c.status) << c.item;
        if (c.status == 200) EXPECT_EQ(Json::parse(paid.data, nullptr, false), c.answer) << c.item;
    }
    const auto all = get("http://shop.quorvex.test/orders?state=0&all=1").data;
    EXPECT_NE(all.find("我的订单"), std::string::npos);
    // The later order must stand at the smaller position in the page.
    EXPECT_LT(all.find("S10002"), all.find("S10001")) << "newest first";
    EXPECT_NE(all.find("待发货"), std::string::npos);
    EXPECT_NE(all.find("交易关闭"), std::string::npos);
    // State 2 lists the paid order that waits for delivery and leaves out the closed one; state 1
    // below has none and shows the empty notice.
    const auto waiting = get("http://shop.quorvex.test/orders?state=2&all=0").data;
    EXPECT_NE(waiting.find("S10001"), std::string::npos);
    EXPECT_EQ(waiting.find("S10002"), std::string::npos);
    EXPECT_NE(get("http://shop.quorvex.test/orders?state=1&all=0").data.find("暂无订单"), std::string::npos);
    EXPECT_NE(get("http://shop.quorvex.test/item/9001").data.find("tradekit://pay?item=9001"), std::string::npos);
    EXPECT_NE(get("http://shop.quorvex.test/coupon/9001").data.find("tradekit://pay?item=9001"), std::string::npos);
    EXPECT_EQ(get("http://shop.quorvex.test/coupon/8805").response.statusCode, 404);
    // The other shop names its item "sku", not "item"; only the count of paid orders is checked.
    EXPECT_EQ(Json::parse(get("http://mart.quorvex.test/api/pay?sku=100001").data, nullptr, false)["paid"].size(), 1u);
}

// The shop pages the sample mall's banner and promotion link to, and the group-buying coupons
// its list shows: each is a page of the shop (the last coupon is sold out).
TEST_F(ShopSiteTest, TheMallsLinkedShopPagesAndCouponsExist) {
    const struct {
        std::string path;
        std::string shows;
    } cases[] = {{"/kit/jersey-week", "href=\"/item/9001\""},  {"/kit/weekend", "href=\"/coupon/8804\""},
                 {"/coupon/8801", "tradekit://pay?item=8801"}, {"/coupon/8802", "tradekit://pay?item=8802"},
                 {"/coupon/8803", "tradekit://pay?item=8803"}, {"/coupon/8804", "tradekit://pay?item=8804"}};
    for (const auto& c : cases) {
        const auto page = get("http://shop.quorvex.test" + c.path);
        EXPECT_EQ(page.response.statusCode, 200) << c.path;
        EXPECT_NE(page.data.find(c.shows), std::string::npos) << c.path << "\n" << page.data;
    }
    // The sold-out coupon answers 404, as the payment test checks, yet its body still explains
    // why.
    EXPECT_NE(get("http://shop.quorvex.test/coupon/8805").data.find("优惠券已领完"), std::string::npos);
}

TEST_F(ShopSiteTest, TheAuthorisationPageSendsTheUserBackOnlyToAnAppsLoginAddress) {
    // "://login" has 8 characters, so 192 + 8 = 200. The case with one more "q" has 201 and must
    // be refused.
    const std::string longest = std::string(192, 'q') + "://login";  // 200 characters: the limit
    // The refused cases are one character too many, a web address, a path after the login address,
    // a scheme that starts with a digit, and no address at all.
    const struct {
        std::string redirect;
        bool shown;
    } cases[] = {{"qvtrade://login", true},
                 {longest, true},
                 {"q" + longest, false},
                 {"http://evil.test/login", false},
                 {"qvtrade://login/more", false},
                 {"1vtrade://login", false},
                 {"", false}};
    for (const auto& c : cases) {
        const auto page = get("http://shop.quorvex.test/oauth/authorize?state=s1&redirect_uri=" + c.redirect);
        EXPECT_EQ(page.response.statusCode, c.shown ? 200 : 400) << c.redirect;
        if (!c.shown) continue;
        // The page is HTML, so the "&" between the parameters appears as "&amp;" inside the link.
        // The state sent in the request comes back in both links, the one that grants and the one
        // that refuses.
        EXPECT_NE(page.data.find("href=\"" + c.redirect + "?state=s1&amp;code=qv-shop-code\""), std::string::npos) << page.data;
        EXPECT_NE(page.data.find("href=\"" + c.redirect + "?state=s1&amp;error=access_denied\""), std::string::npos);
    }
    EXPECT_EQ(Json::parse(get("http://shop.quorvex.test/oauth/token?code=qv-shop-code").data, nullptr, false)["nick"], "看台球迷");
    EXPECT_EQ(get("http://shop.quorvex.test/oauth/token?code=other").response.statusCode, 400);
}
