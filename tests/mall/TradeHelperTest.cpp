#include "mall/QVALiTradeHelper.h"

#include <gtest/gtest.h>

#include "app/KRTBannerContent.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/BaseViewController.h"
#include "web/QVWebViewController.h"

namespace {

class TradeHelperTest : public ManualClockTest {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    // The one page the kit was asked to show, and the screen it was shown in.
    const kit::TradeKit::ShowCall& onlyShow() const {
        const auto& shows = kit::TradeKit::shared().showCalls();
        EXPECT_EQ(shows.size(), 1u);
        return shows.front();
    }
    void expectShownIn(const std::shared_ptr<QVWebViewController>& host) const {
        ASSERT_TRUE(host);
        const auto& show = onlyShow();
        EXPECT_EQ(show.parent.lock(), host);
        EXPECT_EQ(show.webView.lock(), host->webView());
        EXPECT_EQ(show.params.openType, 2);
        EXPECT_TRUE(host->hidesBottomBarWhenPushed());
        EXPECT_TRUE(host->isOpenAli());
        // The kit fills the web view: the screen loads nothing itself.
        EXPECT_FALSE(host->webView()->request());
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<BaseViewController> screen = ui::ViewController::create<BaseViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(screen);
};

}  // namespace

TEST_F(TradeHelperTest, AnItemOpensTheKitsDetailPageInAPushedWebPage) {
    QVALiTradeHelper::openPageWithItemID("520", screen);
    advance(1);
    const auto host = std::dynamic_pointer_cast<QVWebViewController>(navigation->topViewController());
    expectShownIn(host);
    EXPECT_EQ(host->title(), "商品详情");
    EXPECT_EQ(onlyShow().page.kind, kit::TradePage::Kind::ItemDetail);
    EXPECT_EQ(onlyShow().page.value, "520");
}

TEST_F(TradeHelperTest, AShareAddressOpensAProductPageCarryingTheShareTexts) {
    QVALiTradeHelper::openSharePageURLWithString("https://shop.quorvex.test/i/9", "球鞋", "https://img.quorvex.test/9.png",
                                                 screen);
    advance(1);
    const auto host = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(navigation->topViewController());
    expectShownIn(host);
    EXPECT_EQ(host->shareTitle, "球鞋");
    EXPECT_EQ(host->thumbnail, "https://img.quorvex.test/9.png");
    EXPECT_EQ(onlyShow().page.kind, kit::TradePage::Kind::Url);
    EXPECT_EQ(onlyShow().page.value, "https://shop.quorvex.test/i/9");
}

TEST_F(TradeHelperTest, AScreenOutsideAStackPushesNothingAndThePageIsReleased) {
    QVALiTradeHelper::openPageWithItemID("1", ui::ViewController::create());
    QVALiTradeHelper::openPageWithItemID("2", nullptr);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    for (const auto& show : kit::TradeKit::shared().showCalls()) EXPECT_FALSE(show.parent.lock());
}

TEST_F(TradeHelperTest, BannersOpenTheShopPagesByTheirFields) {
    const struct {
        std::string openIid, webType, url, couponUrl;
        kit::TradePage::Kind kind;
        std::string value;
    } cases[] = {
        {"77", "baichuan", "https://a.quorvex.test/", "https://c.quorvex.test/", kit::TradePage::Kind::ItemDetail, "77"},
        {"", "baichuan", "https://a.quorvex.test/", "https://c.quorvex.test/", kit::TradePage::Kind::Url,
         "https://c.quorvex.test/"},
        {"", "baichuan", "https://a.quorvex.test/", "", kit::TradePage::Kind::Url, "https://a.quorvex.test/"},
    };
    for (const auto& c : cases) {
        kit::TradeKit::shared().resetForTesting();
        KRTBannerContent banner;
        banner.open_iid = c.openIid;
        banner.web_type = c.webType;
        banner.url = c.url;
        banner.coupon_url = c.couponUrl;
        banner.content = "标题";
        banner.img = "https://img.quorvex.test/b.png";
        screen->openBanner(banner);
        advance(1);
        const auto& show = onlyShow();
        EXPECT_EQ(show.page.kind, c.kind) << c.value;
        EXPECT_EQ(show.page.value, c.value);
        EXPECT_EQ(show.parent.lock(), navigation->topViewController()) << c.value;
        navigation->popViewControllerAnimated(false);
    }
}
