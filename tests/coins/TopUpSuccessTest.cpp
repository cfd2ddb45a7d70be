// The top-up success page in its modal stack: "查看充值记录" pushes the order history on that
// stack, "返回充值界面" closes the whole stack.

#include "coins/QVTopUpSuccessViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "tests/coins/CoinsTestSupport.h"

namespace {

using TopUpSuccessTest = coinstest::CoinsTest;

TEST_F(TopUpSuccessTest, TheSuccessPagesTwoButtons) {
    auto page = ui::ViewController::create<QVTopUpSuccessViewController>();
    auto modal = ui::NavigationController::create(page);
    shell->rootNAVC->presentViewController(modal, false);
    settle();
    EXPECT_EQ(page->title(), "Quorvex");
    EXPECT_TRUE(coinstest::showsText(*page->view(), "充值成功"));
    coinstest::renderPicture(shell->window, "top-up-success.png");
    shell->window->tap(page->historyButton);
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2u);
    EXPECT_EQ(modal->topViewController()->className(), "QVTopUpListViewController");
    modal->popViewControllerAnimated(false);
    settle();
    shell->window->tap(page->backButton);
    settle();
    EXPECT_FALSE(shell->rootNAVC->presentedViewController());
}

}  // namespace
