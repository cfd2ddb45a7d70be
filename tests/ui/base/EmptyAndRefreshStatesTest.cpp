/*
 * Checks the views that stand in for absent or loading content: the tap-to-retry overlay, the
 * message behind a table, the refresh header and footer, and the error banner. Every test builds
 * its own views and then drives them by touch, by time or by layout. The header and footer of a
 * table depend on each other: a running load holds back a refresh, and a refresh clears the
 * footer's final state, so the order of the begin and end calls is what that test is about.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVErrorStateView.h"
#include "ui/TableViewAlert.h"
#include "platform/ui/controls/Button.h"

TEST(EmptyAndRefreshStatesTest, OverlayIsFoundByTagRetriesOnTapAndClearsOnce) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto host = ui::View::create({0, 0, 320, 480});
    window->addSubview(host);
    int retries = 0, dropped = 0;
    addErrorDataSetWithTapBlock(*host, [&] { ++retries; });
    // A second call while an overlay is present adds nothing and keeps the first block. That is
    // why there is one subview below and why the tap raises `retries` but not `dropped`.
    addErrorDataSetWithTapBlock(*host, [&] { ++dropped; });
    const auto overlay = host->viewWithTag(kEmptyDataSetTag);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(overlay->backgroundColor(), gfx::Color::fromHex(0xF9F9F9));
    std::shared_ptr<ui::Label> label;
    for (const auto& sub : overlay->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(sub)) label = l;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "出错了！\n请检查网络后点击屏幕重试！");
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "error-overlay.png"));
    // The tap goes through the window's hit test, so it also shows that the overlay really
    // receives touches well away from its text.
    window->tap({160, 400});
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(dropped, 0);
    clearEmptyDataSet(*host);
    EXPECT_EQ(host->viewWithTag(kEmptyDataSetTag), nullptr);
}

TEST(EmptyAndRefreshStatesTest, TableMessagePositions) {
    auto table = ui::TableView::create({0, 0, 320, 500});
    // Position 0 is a strip 100 high at the top, 1 fills the table, and 2 is the same strip at the
    // bottom: 500 - 100 = 400.
    const std::vector<std::pair<int, gfx::Rect>> cases = {
        {0, {0, 0, 320, 100}}, {1, {0, 0, 320, 500}}, {2, {0, 400, 320, 100}}};
    for (const auto& [position, frame] : cases) {
        // The table is reused for every position, so each call has to replace or move the earlier
        // message.
        tableviewAlertWithText(*table, "暂无评论", position);
        const auto label = std::dynamic_pointer_cast<ui::Label>(table->backgroundView()->subviews().front());
        EXPECT_EQ(label->frame(), frame) << position;
        EXPECT_EQ(label->text(), "暂无评论");
    }
}

TEST(EmptyAndRefreshStatesTest, RefreshWaitsOutARunningLoadAndResetsNoMoreData) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto table = ui::TableView::create({0, 0, 320, 480});
    window->addSubview(table);
    int refreshes = 0, loads = 0;
    headerRefreshingWithBlock(*table, [&] { ++refreshes; });
    footerRefreshingWithBlock(*table, [&] { ++loads; });
    const auto header = ui::refreshHeader(*table);
    const auto footer = ui::refreshFooter(*table);
    EXPECT_EQ(header->backgroundColor(), gfx::Color::clear());

    // Nothing ends this load until endRefreshing() below, so it is still running when the header
    // starts.
    footer->beginRefreshing();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(loads, 1);
    header->beginRefreshing();
    qvtest::advance(0.1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(header->isRefreshing());
    // After 0.6 seconds in total the header has stopped by itself without calling its block: the
    // refresh is dropped, not kept for later.
    qvtest::advance(0.5);
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(refreshes, 0);

    // Ends the load, so that the next refresh is no longer held back. The footer is then put into
    // its final state to show that a refresh which does run takes it out again.
    endRefreshing(*table);
    endRefreshingWithNoMoreData(*table);
    EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
    header->beginRefreshing();
    qvtest::advance(0.5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(footer->state(), ui::RefreshState::NoMoreData);
}

TEST(EmptyAndRefreshStatesTest, ErrorBannerLaysOutIconTextAndCloseOnOneLine) {
    auto host = ui::View::create({0, 0, 375, 200});
    auto banner = QVErrorStateView::initErrorWithTitle("网络错误", "请检查网络设置");
    host->addSubview(banner);
    banner->setFrame({0, 0, 375, 100});
    banner->layoutIfNeeded();
    EXPECT_GT(banner->minHeight, 46);
    EXPECT_EQ(banner->noNetworkAlertImageView->frame().origin.x, 12);
    EXPECT_EQ(banner->noNetworkAlertImageView->frame().size.width, 40);
    EXPECT_EQ(banner->errorMessageLabel->frame().origin.x, 70);
    EXPECT_EQ(banner->errorViewCloseButton->frame().size, (gfx::Size{41, 41}));
    // The close button rests on the right edge; the text fills the space up to it.
    EXPECT_EQ(banner->errorViewCloseButton->frame().maxX(), 375);
    // The button is 41 wide and starts at 334; a gap of 8 ends the text at 326. Starting at 70,
    // the text is 256 wide.
    EXPECT_EQ(banner->errorMessageLabel->frame().maxX(), 375 - 41 - 8);
    banner->hideNoNetworkContent(true);
    EXPECT_TRUE(banner->errorMessageLabel->isHidden());
}
