/*
 * Drives a pull-down header and an automatic footer attached to one scroll view, using touches,
 * simulated drags and direct calls. Scroll offsets move the controls between their states, and
 * entering Refreshing runs a block that here only counts. The blocks never end the refresh, so a
 * test must call endRefreshing itself before another one can start. Time is a manual clock: insets
 * and offsets reach their final values only after it is advanced.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"

using ui::RefreshState;

class RefreshTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
        // The view is 400 high over 1000 of content, so the end of the content comes into view at
        // offset 600.
        scroll = ui::ScrollView::create({0, 0, 320, 400});
        scroll->setContentSize({320, 1000});
        window->addSubview(scroll);
        header = ui::RefreshHeader::headerWithRefreshingBlock([this] { ++headerRuns; });
        footer = ui::RefreshAutoFooter::footerWithRefreshingBlock([this] { ++footerRuns; });
        ui::setRefreshHeader(*scroll, header);
        ui::setRefreshFooter(*scroll, footer);
    }
    // Steps the clock by one display frame, so states can be checked while the finger is still
    // down.
    void frame() { advance(ui::DisplayLink::kFrameDuration); }
    // Moves a finger that touched down at y 100 to `y` (window coordinates).
    void moveTo(const std::shared_ptr<ui::Touch>& touch, double y) {
        window->touchMove(touch, {160, y});
        frame();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::RefreshHeader> header;
    std::shared_ptr<ui::RefreshAutoFooter> footer;
    int headerRuns = 0;
    int footerRuns = 0;
};

TEST_F(RefreshTest, HeaderStatesFollowTheFingerAndReleaseRefreshes) {
    EXPECT_EQ(ui::refreshHeader(*scroll), header);
    EXPECT_EQ(header->frame(), (gfx::Rect{0, -ui::RefreshHeader::kHeight, 320, ui::RefreshHeader::kHeight}));
    EXPECT_EQ(header->stateLabel()->text(), header->titleForState(RefreshState::Idle));
    EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), "最后更新：无记录");
    auto touch = window->touchDown({160, 100});
    frame();
    moveTo(touch, 150);  // offset -25 (rubber band halves the pull)
    EXPECT_EQ(header->state(), RefreshState::Idle);
    moveTo(touch, 300);  // offset -100, past the header's 54
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), header->titleForState(RefreshState::Pulling));
    // Back at 160 the offset is -30, short of 54, so the header returns to Idle: Pulling can be
    // undone until the finger lifts.
    moveTo(touch, 160);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    moveTo(touch, 300);
    // Letting go while Pulling is what starts the refresh; the pull alone ran nothing.
    window->touchUp(touch);
    frame();
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(headerRuns, 1);
    advance(0.5);
    // The inset grows by the header's height so that the header stays in view while refreshing,
    // and the content rests at the matching negative offset.
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, ui::RefreshHeader::kHeight);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -ui::RefreshHeader::kHeight);

    // A minute passes during the refresh, so the time shown afterwards tells the end of the
    // refresh from its start.
    advance(60);
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), "最后更新：今天 10:01");
    EXPECT_EQ(headerRuns, 1);
}

TEST_F(RefreshTest, ShortPullOrHiddenHeaderDoesNothing) {
    window->drag({160, 100}, {160, 160});  // offset -30
    advance(0.5);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    header->setHidden(true);
    // A pull of 300 gives an offset near -150, far past the threshold, so only the hidden flag can
    // be holding the refresh back. The same drag triggers once the header is shown again.
    window->drag({160, 100}, {160, 400});
    advance(0.5);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(headerRuns, 0);
    header->setHidden(false);
    window->drag({160, 100}, {160, 400});
    advance(0.5);
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(headerRuns, 1);
}

TEST_F(RefreshTest, ProgrammaticRefreshShowsTheHeader) {
    header->beginRefreshing();
    // The block has run before the clock moves; only the scrolling into view takes time.
    EXPECT_EQ(headerRuns, 1);
    advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -ui::RefreshHeader::kHeight);
    header->beginRefreshing();  // already running
    EXPECT_EQ(headerRuns, 1);
}

TEST_F(RefreshTest, AutoFooterTriggersNearTheEndUntilNoMoreData) {
    // Attaching the footer already added its height to the bottom inset, and it sits right below
    // the content at y 1000.
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, ui::RefreshAutoFooter::kHeight);
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 1000);
    // Scrolling in the middle of the content does not trigger.
    scroll->beginDrag();
    scroll->dragTo({0, -300});
    frame();
    scroll->endDrag();
    advance(0.5);
    EXPECT_EQ(footerRuns, 0);
    // Reaching the end does (the drag simulation, without touches).
    scroll->beginDrag();
    scroll->dragTo({0, -400});
    frame();
    // The footer triggers during the drag, without waiting for the release as the header does.
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(footerRuns, 1);
    scroll->endDrag();
    advance(0.5);
    footer->endRefreshingWithNoMoreData();
    footer->setTitle("没有更多商品了", RefreshState::NoMoreData);
    EXPECT_EQ(footer->stateLabel()->text(), "没有更多商品了");
    // An ordinary end does not leave NoMoreData. The footer stays there and ignores further pulls
    // until resetNoMoreData.
    footer->endRefreshing();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    window->drag({160, 300}, {160, 100});
    advance(0.5);
    EXPECT_EQ(footerRuns, 1);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::Idle);
    window->drag({160, 300}, {160, 100});
    advance(0.5);
    EXPECT_EQ(footerRuns, 2);
}

TEST_F(RefreshTest, HiddenFooterGivesItsInsetBackAndNeverTriggers) {
    footer->setHidden(true);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    // Offset 600 puts the end of the content in view, where a visible footer would trigger.
    scroll->setContentOffset({0, 600});
    window->drag({160, 300}, {160, 100});
    advance(0.5);
    EXPECT_EQ(footerRuns, 0);
    footer->setHidden(false);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, ui::RefreshAutoFooter::kHeight);
    // A list shorter than the view triggers on a pull up.
    scroll->setContentSize({320, 100});
    scroll->setContentOffset({0, 0});
    window->drag({160, 300}, {160, 250});
    advance(0.5);
    EXPECT_EQ(footerRuns, 1);
    // The footer follows the content size, so it now sits at y 100, inside the visible area.
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 100);
}

TEST_F(RefreshTest, IdleControlsRunNoFrameTimer) {
    // Offset changes reach the controls through the scroll view; frames run only while an
    // inset animates, so an idle screen leaves the main loop empty.
    advance(1);
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
    header->beginRefreshing();
    // A short step lands in the middle of the inset animation, when frames must be scheduled.
    advance(0.01);
    EXPECT_GT(fnd::RunLoop::main().scheduledCount(), 0u);
    advance(1);
    header->endRefreshing();
    advance(1);
    // The count covers whatever is on the main loop, not just the refresh controls, so defaults
    // are synchronised and two more seconds pass before it is read.
    fnd::UserDefaults::standard().synchronize();
    advance(2);
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}
