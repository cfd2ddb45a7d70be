/*
 * Drives the two share panels, the mall sheet and the WeChat panel, by sending button presses to
 * the shared managers and reading what reached the sharing kits or the caller's handler. Both
 * managers are shared instances, so a test hides what it presented and lets the clock run before
 * it presents again or ends. Time is moved by hand with advance(), so a sheet is checked after its
 * show or hide animation has had time to finish. Buttons are found by walking the view tree and
 * are then addressed by position.
 */
#include <gtest/gtest.h>

#include "platform/kits/ShareService.h"
#include "platform/kits/WeChatKit.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/web/WebTestShell.h"
#include "web/QVMallSharingManager.h"
#include "web/QVShareAgent.h"

namespace {

// Walks depth first and puts a button before its own descendants, so the positions follow the
// order of the subviews. The tests rely on that order when they press a button by index.
std::vector<std::shared_ptr<ui::Button>> sheetButtons(const ui::View& view) {
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& sub : view.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) found.push_back(button);
        for (auto& deeper : sheetButtons(*sub)) found.push_back(deeper);
    }
    return found;
}

void tapSheetButton(const std::shared_ptr<ui::Button>& button) {
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

class ShareSheetsTest : public WebShellTest {
protected:
    QVUMengShareModel model{"飞鹰球衣", "限时团购", std::string("http://img.qvcdn.quorvex.test/8801.jpg"),
                            "http://mall.qv.quorvex.test/product/item/8801"};
};

}  // namespace

TEST_F(ShareSheetsTest, TheMallSheetHasFiveSharesTwoActionsAndACancel) {
    // The manager is shared, so its handler and views outlast one presentation. The handlers below
    // write to local vectors by reference and must not be called once those are gone.
    auto sheet = QVMallSharingManager::sharedInstance();
    std::vector<long> actions;
    sheet->presentMallController(nullptr, model, [&actions](long action) { actions.push_back(action); });
    advance(0.5);
    ASSERT_TRUE(sheet->shareView());
    EXPECT_EQ(sheet->sharePlaceView()->superview(), window);
    EXPECT_DOUBLE_EQ(sheet->sharePlaceView()->alpha(), 1);
    // The sheet sits on the bottom edge of the 480 point window: 480 - 250 puts its top at 230.
    EXPECT_EQ(sheet->shareView()->frame(), (gfx::Rect{0, 480 - 250, 320, 250}));
    const auto buttons = sheetButtons(*sheet->shareView());
    ASSERT_EQ(buttons.size(), 8u);
    // The scrolling strip is the first subview, so its five shares take positions 0 to 4. The two
    // actions follow at 5 and 6, and cancel is last at 7.
    const auto strip = std::dynamic_pointer_cast<ui::ScrollView>(sheet->shareView()->subviews().front());
    ASSERT_TRUE(strip);
    // The fifth share ends at 337 + 40 = 377, beyond the 320 point sheet, so it is reached by
    // scrolling. The content width leaves another 30 points after it.
    EXPECT_DOUBLE_EQ(strip->contentSize().width, 407);
    EXPECT_EQ(buttons[4]->frame(), (gfx::Rect{337, 18, 40, 40}));
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "mall-sheet.png"));

    tapSheetButton(buttons[2]);  // QQ
    ASSERT_EQ(kit::ShareService::shared().shareCalls().size(), 1u);
    EXPECT_EQ(kit::ShareService::shared().shareCalls().front().platform, kit::kSharePlatformQQ);
    // The views are dropped once the hiding has run, so the clock has to move before they are
    // looked for.
    advance(1);
    EXPECT_FALSE(sheet->shareView());
    EXPECT_FALSE(sheet->sharePlaceView());

    // Built anew; a second presentation replaces the handler.
    std::vector<long> second;
    sheet->presentMallController(nullptr, model, [&second](long action) { second.push_back(action); });
    advance(0.5);
    const auto again = sheetButtons(*sheet->shareView());
    tapSheetButton(again[6]);  // 购物反馈
    EXPECT_TRUE(actions.empty());
    // Button 6 reports action 1: the handler receives a number counted among the actions, not the
    // button's position in the sheet.
    EXPECT_EQ(second, std::vector<long>{1});
    advance(1);
    sheet->presentMallController(nullptr, model, nullptr);
    advance(0.5);
    tapSheetButton(sheetButtons(*sheet->shareView())[5]);  // 刷新 without a handler only hides
    advance(1);
    EXPECT_FALSE(sheet->shareView());
    advance(10);
}

TEST_F(ShareSheetsTest, TheMallSheetUsesTheOrientationOfEachShow) {
    // The orientation is set before presenting, because the sheet takes its width when it is
    // shown: 480 in landscape and 320 in portrait. A width kept from the first show would fail the
    // second check.
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    auto sheet = QVMallSharingManager::sharedInstance();
    sheet->presentMallController(nullptr, model, nullptr);
    advance(0.5);
    EXPECT_DOUBLE_EQ(sheet->shareView()->frame().size.width, 480);
    sheet->hideShareView();
    advance(1);
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    sheet->presentMallController(nullptr, model, nullptr);
    advance(0.5);
    EXPECT_DOUBLE_EQ(sheet->shareView()->frame().size.width, 320);
    sheet->hideShareView();
    advance(1);
}

TEST_F(ShareSheetsTest, TheWeChatPanelSharesTitleOrDescriptionAndStaysShown) {
    QVShareModel info;
    info.title = "好友标题";
    info.content = "朋友圈描述";
    info.link = "http://web.qv.quorvex.test/help/index.html";
    kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
    auto agent = QVShareAgent::sharedInstance();
    agent->presentSnsController(nullptr, info);
    advance(0.5);
    ASSERT_TRUE(agent->shareView());
    EXPECT_EQ(agent->shareView()->frame(), (gfx::Rect{0, 480 - 130, 320, 130}));
    const auto buttons = sheetButtons(*agent->shareView());
    ASSERT_EQ(buttons.size(), 2u);
    // Both buttons are pressed on the same panel with no clock step between them, which works
    // because a share does not close it.
    tapSheetButton(buttons[0]);
    tapSheetButton(buttons[1]);
    const auto& sent = kit::WeChatKit::shared().sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    const auto& friendShare = std::get<kit::WeChatSendMessageRequest>(sent[0]);
    const auto& moments = std::get<kit::WeChatSendMessageRequest>(sent[1]);
    // The first button sends to scene 0 with the model's title. The second sends to scene 1 and
    // puts the model's content in the title field.
    EXPECT_EQ(friendShare.scene, 0);
    EXPECT_EQ(friendShare.message.title, "好友标题");
    EXPECT_EQ(moments.scene, 1);
    EXPECT_EQ(moments.message.title, "朋友圈描述");
    EXPECT_EQ(moments.message.webpageUrl, info.link);
    // One second is enough for a hide, as the end of the test shows, so a panel still present here
    // was not told to close.
    advance(1);
    EXPECT_TRUE(agent->shareView());
    agent->hideShareView();
    advance(1);
    EXPECT_FALSE(agent->shareView());
    // The JSON key btn fills btnTitle, while imgUrl keeps its own name.
    const auto mapped = fnd::modelFromJson<QVShareModel>(fnd::Json{{"btn", "分享"}, {"imgUrl", "i"}, {"link", "l"}});
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->btnTitle, "分享");
    EXPECT_EQ(mapped->imgUrl, "i");
}
