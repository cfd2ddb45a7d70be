// The top-up centre: the user rows and packages, the footer price (the drawn choice's "price_cn",
// a tapped one's "price"), three or six columns, failures that lay an overlay only over an empty
// grid (and the time-out alert), a reload at the end of every top-up, and paying with and
// without a package at the choice.

#include "coins/QVPaymentRequest.h"
#include "coins/QVTopUpCenterCells.h"
#include "coins/QVTopUpCenterViewController.h"
#include "core/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/Button.h"
#include "tests/coins/CoinsTestSupport.h"
#include "ui/SingleShowAlert.h"

namespace {

using coinstest::Json;

// The two prices are written differently, "6元" and "¥6.00" for package(60, 6), so a test can tell
// which one the footer took. "sum" is a number while the ids are strings.
Json package(int coins, int yuan) {
    return {{"id", std::to_string(coins)}, {"price", std::to_string(yuan) + "元"},
            {"price_cn", "¥" + std::to_string(yuan) + ".00"}, {"name", std::to_string(coins) + "金币"},
            {"sum", coins}, {"product_no", "com.quorvex.coins." + std::to_string(coins)}, {"product_id", std::to_string(coins)}};
}

// Gives the balance both as a number and as the text "1000金币", so a row shows by its form which
// one it uses.
Json priceList(Json packages) {
    return {{"status", true},
            {"data",
             {{"username", "球迷小王"}, {"user_id", "u7"}, {"remain_sum", 1000}, {"recharge_list", std::move(packages)},
              {"remain_sum_cn", "1000金币"}, {"price_word", "应付金额："}, {"warn", "充值后不可退款"},
              {"username_word", "充值账号："}, {"remain_sum_word", "金币余额："}}}};
}

// Answers the price list from `list` at the time of each request, so a test replaces the packages
// before it reloads.
class TopUpCenterTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        AppConfig::sharedManager().encourage = {{"enable", "enable"}, {"domain", "coin.qv.quorvex.test"}};
        plain.route("GET", "/api/user/rechargelists", [this](const auto&) {
            // Any JSON string stands for a server failure here, not just "fail".
            return list.is_string() ? qvtest::Reply::text("down", 500) : qvtest::Reply::json(list.dump());
        });
        // An array is not the answer a payment expects, so each one ends right after its order
        // request, before anything is bought.
        plain.route("GET", "/api/order/add", [](const auto&) { return qvtest::Reply::json("[]"); });
    }
    // Waits for the first price list, so a test's first reload is answer 2.
    std::shared_ptr<QVTopUpCenterViewController> open() {
        auto centre = ui::ViewController::create<QVTopUpCenterViewController>();
        push(centre);
        waitForAnswers("/api/user/rechargelists", 1);
        return centre;
    }
    // The packages are the grid's second section; the layout is brought up to date first so that
    // the cell can be found.
    static std::shared_ptr<QVTopUpMainCollectionViewCell> packageCell(QVTopUpCenterViewController& centre, long item) {
        centre.collectionView->layoutIfNeeded();
        return std::dynamic_pointer_cast<QVTopUpMainCollectionViewCell>(
            centre.collectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 1)));
    }
    // Three packages unless the test assigns others before opening the screen.
    Json list = priceList(Json::array({package(60, 6), package(300, 30), package(980, 98)}));
};

TEST_F(TopUpCenterTest, TheRowsPackagesAndTheChosenPrice) {
    const auto centre = open();
    EXPECT_EQ(centre->title(), "Quorvex");
    ASSERT_EQ(centre->collectionView->numberOfSections(), 2);
    EXPECT_EQ(centre->userInfoArray[0].title, "充值账号：");
    // The balance row takes the ready text, not the number.
    EXPECT_EQ(centre->userInfoArray[1].info, "1000金币");
    const auto first = packageCell(*centre, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->goldCoinLabel->text(), "60金币");
    EXPECT_EQ(first->priceLabel->text(), "6元");
    // The one-point border marks the chosen package; the others have a width of 0.
    EXPECT_EQ(first->layer()->borderWidth(), 1);
    // Nobody has tapped yet, so the footer shows "price_cn".
    EXPECT_EQ(centre->priceLabel->text(), "应付金额：¥6.00");
    EXPECT_EQ(centre->warnLabel->text(), "充值后不可退款");
    // 375 wide: floor(335 / 3) = 111 by 72.15.
    EXPECT_EQ(first->frame().size.width, 111);
    // The height follows from the floored width, not from the third of 111.67 before it.
    EXPECT_DOUBLE_EQ(first->frame().size.height, 111 * 0.65);
    qvtest::advance(1);
    coinstest::renderPicture(shell->window, "top-up-centre.png");
    shell->window->tap(packageCell(*centre, 2));
    EXPECT_EQ(centre->selectedIndex, 2);
    // After a tap the footer takes "price": "98元", not "¥98.00".
    EXPECT_EQ(centre->priceLabel->text(), "应付金额：98元");
    EXPECT_EQ(packageCell(*centre, 2)->layer()->borderWidth(), 1);
    EXPECT_EQ(packageCell(*centre, 0)->layer()->borderWidth(), 0);
    // A tablet takes six to a row.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    fnd::NotificationCenter::defaultCenter().post(ui::kDeviceOrientationDidChangeNotification);
    // Six columns leave (375 - 70) / 6 = 50.8, floored to 50.
    EXPECT_EQ(packageCell(*centre, 0)->frame().size.width, std::floor((375.0 - 70) / 6));
}

// The screen is first empty and then filled, because the same error must lay its overlay in the
// one state and not in the other.
TEST_F(TopUpCenterTest, FailuresCoverOnlyAnEmptyGridAndATimeOutWarns) {
    list = "fail";
    const auto centre = open();
    // Without data the grid has no sections at all, not sections without items.
    EXPECT_EQ(centre->numberOfSections, 0);
    // The overlay passes with or without its line about tapping to refresh.
    EXPECT_TRUE(coinstest::showsText(*centre->collectionView, "暂无充值数据\n点我刷新试试") ||
                coinstest::showsText(*centre->collectionView, "暂无充值数据"));
    // Built by hand and passed straight to the handler, so the test need not wait for a real
    // time-out.
    const fnd::Error timedOut{fnd::kUrlErrorDomain, fnd::kUrlErrorTimedOut, "请求超时 The request timed out", nullptr};
    centre->requestFailWithError(timedOut);
    EXPECT_TRUE(coinstest::showsText(*centre->collectionView, "请求超时"));
    // The alert is shared: asking for it with empty arguments returns the one on show, whose title
    // can then be read.
    const auto alert = SingleShowAlert::sharedWithTitle("", "", {}, std::nullopt, std::nullopt);
    EXPECT_EQ(alert->title(), "您的网络不给力");
    // With packages shown a failure lays no overlay.
    list = priceList(Json::array({package(60, 6)}));
    centre->requestGoldCoinList();
    waitForAnswers("/api/user/rechargelists", 2);
    // The packages that arrived have taken the earlier overlay away.
    EXPECT_FALSE(coinstest::showsText(*centre->collectionView, "请求超时"));
    centre->requestFailWithError(timedOut);
    EXPECT_FALSE(coinstest::showsText(*centre->collectionView, "请求超时"));
    // The failure keeps the package already loaded.
    EXPECT_EQ(centre->goldCoinArray.size(), 1u);
}

// The screen reloads on the payment's finished notification, whoever caused it and whether or not
// the payment succeeded.
TEST_F(TopUpCenterTest, EveryTopUpsEndReloadsAndPayingNeedsAPackage) {
    const auto centre = open();
    // The last of three packages, an index that the shorter list below no longer has.
    centre->selectedIndex = 2;
    list = priceList(Json::array({package(60, 6)}));
    fnd::NotificationCenter::defaultCenter().post(QVPaymentRequest::kFinishedNotification);
    // One answer from opening the screen and one from the notification.
    waitForAnswers("/api/user/rechargelists", 2);
    EXPECT_EQ(centre->goldCoinArray.size(), 1u);
    EXPECT_EQ(centre->selectedIndex, 0) << "the choice stays on a package that is there";
    shell->window->tap(centre->payBtn);
    waitForAnswers("/api/order/add", 1);
    // The order carries the package's "sum" and the user's id from the price list.
    EXPECT_EQ(lastRequestFor("/api/order/add").param("sum"), "60");
    EXPECT_EQ(lastRequestFor("/api/order/add").param("user_id"), "u7");
    // The order's answer was an array, so the payment ends with its message about the server's
    // data.
    EXPECT_EQ(shownToast(), QVPaymentRequest::kServerDataMessage);
    // No packages: the button orders nothing.
    list = priceList(Json::array());
    centre->requestGoldCoinList();
    // Answer 3 was the reload at the end of the failed payment; this call brings the fourth.
    waitForAnswers("/api/user/rechargelists", 4);
    shell->window->tap(centre->payBtn);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // Still the one order made while a package was there.
    EXPECT_EQ(requestsFor("/api/order/add"), 1u);
}

}  // namespace
