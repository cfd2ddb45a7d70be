/*
 * Checks two paging containers: the scroll view with pages side by side, through the Paged
 * subclass, and the QVPagesViewController base. Paged fills in the container's callbacks and logs
 * each one as text, so a test can compare which events came and in what order. The tests empty the
 * log with drained(), then drag, move or advance the clock, and read what was added since. The
 * container tests replace the fixture's root controller with their own.
 */
#include "platform/foundation/RunLoop.h"
#include "core/Common.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PagesController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "ui/BaeScrollViewController.h"
#include "ui/QVLabel.h"
#include "ui/QVPagesViewController.h"
#include "ui/QVTableView.h"

namespace {

class Paged : public BaeScrollViewController {
public:
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<ui::View>> pages;
    // The pages and callbacks are in place before initScrollViewWithFrame() builds the scroll
    // view. The lambdas capture a plain `this`: the object itself owns them, so they can't outlive
    // it, and a shared pointer would keep it alive for ever.
    void setupView() override {
        view()->setFrame({0, 0, 320, 480});
        for (int i = 0; i < 3; ++i) pages.push_back(QVTableView::create());
        scrollContentViews = [this] { return pages; };
        scrollFinish = [this](std::int64_t i) { calls.push_back("finish " + std::to_string(i)); };
        scrollDraggingToMenu = [this](std::int64_t i) { calls.push_back("menu " + std::to_string(i)); };
        scrollEndDecelerating = [this] { calls.push_back("decelerated"); };
        scrollEndAnimation = [this] { calls.push_back("animated"); };
        initScrollViewWithFrame({0, 0, 320, 480});
    }
};

class PagedScreensTest : public ManualClockTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<Paged> paged = ui::ViewController::create<Paged>();
    void SetUp() override {
        window->setRootViewController(paged);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
    // Returns the log and leaves an empty one behind. Called at the start of a test, it throws
    // away whatever the setup logged.
    std::vector<std::string> drained() { return std::exchange(paged->calls, {}); }
};

}  // namespace

TEST_F(PagedScreensTest, PagesAreLaidOutSideBySide) {
    EXPECT_EQ(paged->scrollVPageCount(), 3);
    EXPECT_EQ(paged->scrollView->contentSize(), (gfx::Size{960, 480}));
    // Page 2 starts after two widths of 320, and three widths give the content its 960.
    EXPECT_EQ(paged->pages[2]->frame(), (gfx::Rect{640, 0, 320, 480}));
    EXPECT_EQ(paged->indexOfView(paged->pages[1]), 1);
    // An unknown view gives 0, the same answer as the first page, so the result can't be used to
    // test membership. An index past the end gives null instead.
    EXPECT_EQ(paged->indexOfView(ui::View::create()), 0);
    EXPECT_EQ(paged->viewInScrollVIndex(3), nullptr);
}

TEST_F(PagedScreensTest, PageIndexOfOffsets) {
    // The cases fit floor(x / 320 + 0.5): the index changes at the middle of a page. 159.9 gives
    // 0.9997 and so 0, 160 gives exactly 1, and -161 gives a little below 0 and so -1.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {0, 0}, {159.9, 0}, {160, 1}, {479.9, 1}, {480, 2}, {-161, -1}};
    for (const auto& [x, index] : cases) {
        paged->scrollView->setContentOffset({x, 0});
        EXPECT_EQ(paged->scrollIndex, index) << x;
    }
    // The last case left the index at -1. Asking for the current view brings it back into range,
    // and the next line shows that the corrected index is stored.
    EXPECT_EQ(paged->currentViewInScrollV(), paged->pages[0]);
    EXPECT_EQ(paged->scrollIndex, 0);
}

TEST_F(PagedScreensTest, UserSwipeCallsFinishOnceAndDecelerationOnce) {
    drained();
    paged->scrollView->beginDrag();
    // The finger moves left to 200, beyond the 160 where the index changes from 0 to 1. The index
    // therefore changes during the drag, and "finish 1" must still come once.
    for (double x = 40; x <= 200; x += 40) paged->scrollView->dragTo({-x, 0});
    paged->scrollView->endDrag({-400, 0});
    // Long enough for the deceleration to end; before that the closing callbacks are not in the
    // log.
    advance(2);
    const auto calls = drained();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "decelerated"), 1);
    EXPECT_EQ(calls.front(), "menu 0");
    EXPECT_EQ(calls[calls.size() - 2], "menu 1");
    EXPECT_EQ(paged->oldIndex, 1);
}

TEST_F(PagedScreensTest, ProgrammaticMoveCallsOnlyTheAnimationEnd) {
    drained();
    paged->setScrollViewContetnOffsetIndex(2);
    advance(1);
    const auto calls = drained();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "animated"), 1);
    // rfind(..., 0) == 0 tests for a prefix, so a finish call for any page would be counted.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("finish", 0) == 0; }), 0);
    EXPECT_EQ(paged->scrollIndex, 2);
    EXPECT_EQ(paged->oldIndex, 2);
}

TEST_F(PagedScreensTest, ListsInsidePagesDoNotMoveTheIndexAndOnlyTheCurrentScrollsToTop) {
    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(paged->pages[1]);
    list->setContentSize({320, 2000});
    // The list now reports its scrolling to the container, which must tell it from its own scroll
    // view. Otherwise a vertical move inside a page would be taken for a page change.
    list->setDelegate(paged);
    drained();
    list->setContentOffset({0, 900});
    EXPECT_TRUE(drained().empty());
    EXPECT_EQ(paged->scrollIndex, 0);
    paged->scrollIndex = 1;
    // Called for its side effect: it turns scrollsToTop on for the current page and off for the
    // others. On a tap on the status bar, a single scroll view may answer.
    paged->currentViewInScrollV();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<ui::ScrollView>(paged->pages[i])->scrollsToTop(), i == 1);
}

TEST_F(PagedScreensTest, PagingContainerBaseSelectsAndRenders) {
    class Pages : public QVPagesViewController {
    public:
        std::vector<long> moved;
        // Notes the index and then passes the call on, so the base class still does the actual
        // move.
        void scrollToIndex(long index, const std::shared_ptr<ui::ViewController>& c) override {
            moved.push_back(index);
            QVPagesViewController::scrollToIndex(index, c);
        }
    };
    auto pages = QVPagesViewController::create<Pages>();
    std::vector<std::shared_ptr<ui::ViewController>> children;
    for (const char* title : {"商城", "优惠", "订单"}) {
        auto child = ui::ViewController::create();
        child->setTitle(title);
        auto label = QVLabel::create({20, 20, 200, 30});
        label->setText(title);
        child->view()->addSubview(label);
        children.push_back(child);
    }
    pages->setViewControllers(children);
    pages->setTopBarHeight(40);
    window->setRootViewController(pages);
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_EQ(pages->view()->backgroundColor(), ui::ThemeColorTable::sharedTable().colorFor("BG", "NORMAL"));
    EXPECT_FALSE(pages->automaticallyAdjustsScrollViewInsets());
    // Without animation the new state can be read at once. The list holding just 2 also shows that
    // the first display did not go through scrollToIndex().
    pages->setSelectedIndex(2, false);
    EXPECT_EQ(pages->moved, std::vector<long>{2});
    EXPECT_EQ(pages->selectedIndex(), 2);
    EXPECT_TRUE(children[2]->isVisible());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "paged-container.png"));
}

TEST_F(PagedScreensTest, PagingContainerBaseHasTheLighterBaseScreensBehaviour) {
    const auto pages = QVPagesViewController::create();
    pages->setViewControllers({ui::ViewController::create(), ui::ViewController::create()});
    // The conversion compiles only if the container derives from QVViewController, and isVisible()
    // is then asked through that base.
    const std::shared_ptr<QVViewController> asBase = pages;
    auto nav = ui::NavigationController::create(pages);
    window->setRootViewController(nav);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(asBase->isVisible());
    EXPECT_TRUE(pages->extendedLayoutIncludesOpaqueBars());
    // The overlay is never dismissed by the test, so its absence at the end comes from the screen
    // being covered by the push.
    Common::showWaitingOnViewControl(pages);
    EXPECT_TRUE(Common::isWaitingAnimating(pages));
    nav->pushViewController(ui::ViewController::create(), false);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(pages->isVisible());
    advance(1);  // the overlay fades out before it goes
    EXPECT_FALSE(Common::isWaitingAnimating(pages));
}
