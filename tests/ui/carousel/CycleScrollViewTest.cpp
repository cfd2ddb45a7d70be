/*
 * Checks a pager that keeps few page views loaded and recentres itself so that paging can go on
 * without end. Tests build one through makeCycle, move its scroll offset directly or by simulated
 * drags, and compare the current index, the loaded pages and the logs in fetched and reported.
 * With five pages the loaded views are previous, current and next, and the offset returns to the
 * middle one. With two pages both views stay loaded and the offset itself tells which one is
 * current.
 */
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CycleScrollView.h"

#include <string>
#include <vector>

namespace {

class CycleScrollViewTest : public ManualClockTest {
protected:
    // A cycle view 320 x 160 whose pages are fresh labelled views tagged 100 + page.
    std::shared_ptr<CycleScrollView> makeCycle(long pages, gfx::Rect frame = {0, 0, 320, 160}) {
        auto cycle = CycleScrollView::create(frame);
        cycle->fetchContentViewAtIndex = [this](long page) {
            fetched.push_back(page);
            auto label = ui::Label::create();
            label->setTag(100 + page);
            label->setText("Page " + std::to_string(page));
            label->setTextAlignment(gfx::TextAlignment::Center);
            label->setBackgroundColor(gfx::Color::rgb255(60 + 40 * static_cast<int>(page % 5), 160, 120));
            return label;
        };
        cycle->currentPage = [this](long page) { reported.push_back(page); };
        // Setting the count loads the pages at once, so the fetch callback must already be in
        // place. The report callback is set earlier too, which lets tests prove that loading alone
        // reports nothing.
        cycle->setTotalPagesCount([pages] { return pages; });
        window->addSubview(cycle);
        return cycle;
    }
    // Turns the tags back into page numbers, left to right: five pages at index 0 give {4, 0, 1}.
    static std::vector<long> shownPages(const CycleScrollView& cycle) {
        std::vector<long> pages;
        for (const auto& view : cycle.contentViews) pages.push_back(view->tag() - 100);
        return pages;
    }
    static double offsetX(const CycleScrollView& cycle) { return cycle.scrollView->contentOffset().x; }

    std::shared_ptr<ui::Window> window = [] {
        auto w = ui::Window::create({0, 0, 320, 480});
        w->makeKeyAndVisible();
        return w;
    }();
    std::vector<long> fetched;
    std::vector<long> reported;
};

}  // namespace

TEST_F(CycleScrollViewTest, NewViewStartsOnAWhitePagerAtTheMiddlePage) {
    auto cycle = CycleScrollView::create({0, 0, 320, 160});
    EXPECT_TRUE(cycle->autoresizesSubviews());
    EXPECT_EQ(cycle->scrollView->frame(), (gfx::Rect{0, 0, 320, 160}));
    // One page width: the pager rests on the middle position before it has any pages.
    EXPECT_EQ(offsetX(*cycle), 320);
    EXPECT_TRUE(cycle->scrollView->isPagingEnabled());
    EXPECT_FALSE(cycle->scrollView->bounces());
    EXPECT_EQ(cycle->scrollView->backgroundColor(), gfx::Color::white());
    EXPECT_EQ(cycle->scrollView->contentMode(), ui::ContentMode::Center);
    EXPECT_EQ(cycle->currentPageIndex, 0);
    // The pager must follow a later change of the outer frame.
    cycle->setFrame({0, 0, 200, 100});
    EXPECT_EQ(cycle->scrollView->frame(), (gfx::Rect{0, 0, 200, 100}));
}

TEST_F(CycleScrollViewTest, PageCountDecidesTheLayout) {
    struct Case {
        long pages;
        bool endless;
        double contentWidth;
        std::vector<long> shown;
        double offset;
    };
    // With one page, page 0 is loaded twice, but the content is only 320 wide, so the second copy
    // at x = 320 lies outside it. Two pages take 2 * 320 = 640 and start at offset 0. Five pages
    // use three slots, 3 * 320 = 960, and start on the middle one at 320.
    for (const Case& c : std::vector<Case>{{1, false, 320, {0, 0}, 0},
                                          {2, false, 640, {0, 1}, 0},
                                          {5, true, 960, {4, 0, 1}, 320}}) {
        auto cycle = makeCycle(c.pages);
        EXPECT_EQ(cycle->totalPageCount, c.pages);
        EXPECT_EQ(cycle->beRelease, c.endless) << c.pages;
        EXPECT_EQ(cycle->scrollView->contentSize(), (gfx::Size{c.contentWidth, 160})) << c.pages;
        EXPECT_EQ(shownPages(*cycle), c.shown) << c.pages;
        EXPECT_EQ(offsetX(*cycle), c.offset) << c.pages;
        for (std::size_t i = 0; i < cycle->contentViews.size(); ++i) {
            const auto& view = cycle->contentViews[i];
            EXPECT_EQ(view->frame(), (gfx::Rect{320.0 * static_cast<double>(i), 0, 320, 160}));
            EXPECT_TRUE(view->isUserInteractionEnabled());
            EXPECT_EQ(view->superview(), cycle->scrollView);
        }
        // The pager may hold nothing besides the page views, or this count would differ.
        EXPECT_EQ(cycle->scrollView->subviews().size(), c.shown.size());
        EXPECT_TRUE(reported.empty());
        cycle->removeFromSuperview();
    }
}

TEST_F(CycleScrollViewTest, EndlessPagingRecentresAndWrapsBothWays) {
    auto cycle = makeCycle(5);
    // An offset of 640 is two page widths, so the next page is fully in view. The index steps from
    // 0 to 1, the neighbours are reloaded around it and the offset jumps back to 320.
    cycle->scrollView->setContentOffset({640, 0});
    EXPECT_EQ(cycle->currentPageIndex, 1);
    EXPECT_EQ(shownPages(*cycle), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(offsetX(*cycle), 320);
    cycle->scrollView->setContentOffset({0.7, 0});  // truncated to 0
    // The offset of 0.7 already moved the index from 1 to 0 and recentred the pager; this second
    // move to the left edge wraps from 0 to 4.
    cycle->scrollView->setContentOffset({0, 0});
    EXPECT_EQ(shownPages(*cycle), (std::vector<long>{3, 4, 0}));
    EXPECT_EQ(reported, (std::vector<long>{1, 0, 4}));
    cycle->scrollView->setContentOffset({639.5, 0});  // not yet a whole page
    EXPECT_EQ(cycle->currentPageIndex, 4);
    // Reaching the full 640 steps from page 4 to 5, which wraps to 0.
    cycle->scrollView->setContentOffset({640, 0});
    EXPECT_EQ(cycle->currentPageIndex, 0);
    // Three subviews after several reloads show that the old page views are taken out each time.
    EXPECT_EQ(cycle->scrollView->subviews().size(), 3u);
    EXPECT_EQ(reported, (std::vector<long>{1, 0, 4, 0}));
}

TEST_F(CycleScrollViewTest, ASwipeMovesOnePageAndSettlesInTheMiddle) {
    auto cycle = makeCycle(5);
    cycle->scrollView->beginDrag();
    // The finger moves left, which brings in the next page. A single report must follow, although
    // the offset passes through many values and is then reset.
    cycle->scrollView->dragTo({-200, 0});
    cycle->scrollView->endDrag({-1000, 0});
    advance(1.0);
    EXPECT_EQ(reported, (std::vector<long>{1}));
    EXPECT_EQ(offsetX(*cycle), 320);
    EXPECT_EQ(shownPages(*cycle), (std::vector<long>{0, 1, 2}));
}

TEST_F(CycleScrollViewTest, TwoPagesReportTheSettledPage) {
    auto cycle = makeCycle(2);
    cycle->scrollView->beginDrag();
    cycle->scrollView->dragTo({-200, 0});
    cycle->scrollView->endDrag({-1000, 0});
    advance(1.0);
    // With two pages there is no recentring: page 1 lies at x = 320 and the offset stays there.
    EXPECT_EQ(offsetX(*cycle), 320);
    EXPECT_EQ(cycle->currentPageIndex, 1);
    EXPECT_EQ(shownPages(*cycle), (std::vector<long>{0, 1}));  // nothing is refetched
    cycle->scrollPageEventIndex(1);                            // the same page: no report
    EXPECT_EQ(reported, (std::vector<long>{1}));
    cycle->scrollView->beginDrag();
    cycle->scrollView->dragTo({200, 0});
    cycle->scrollView->endDrag({1000, 0});
    advance(1.0);
    EXPECT_EQ(reported, (std::vector<long>{1, 0}));
}

TEST_F(CycleScrollViewTest, SelectingAPageShowsItWithoutAReport) {
    auto cycle = makeCycle(5);
    // The index comes from a callback, like the page count. Pages 2 and 4 are loaded around page
    // 3, and the report callback stays silent because no scrolling took place.
    cycle->setSelectPageIndex([] { return 3L; });
    EXPECT_EQ(cycle->currentPageIndex, 3);
    EXPECT_EQ(shownPages(*cycle), (std::vector<long>{2, 3, 4}));
    EXPECT_TRUE(reported.empty());
}

TEST_F(CycleScrollViewTest, NeighbourIndexesWrapOnlyOneStepPastTheEnds) {
    auto cycle = makeCycle(5);
    // For five pages, -1 becomes 4 and 5 becomes 0. Values further out, such as 7 or -3, come back
    // unchanged, so callers must not step by more than one page at a time.
    const std::vector<std::pair<long, long>> cases{{-1, 4}, {5, 0}, {2, 2}, {0, 0}, {7, 7}, {-3, -3}};
    for (const auto& [index, valid] : cases) EXPECT_EQ(cycle->getValidNextPageIndexWithPageIndex(index), valid) << index;
}

TEST_F(CycleScrollViewTest, OddInputNeitherLoopsNorAsksForMissingPages) {
    // A count of zero still selects the endless mode, but no page may be fetched.
    auto empty = makeCycle(0);
    EXPECT_TRUE(empty->beRelease);
    EXPECT_TRUE(empty->contentViews.empty());
    EXPECT_TRUE(fetched.empty());

    auto flat = makeCycle(5, {0, 0, 0, 0});  // no width: every offset is both ends at once
    // With zero width, offset 0 meets both the left limit of 0 and the right limit of 2 * 0, so
    // neither direction may win.
    flat->scrollView->setContentOffset({0, 0});
    EXPECT_EQ(flat->currentPageIndex, 0);
    EXPECT_TRUE(reported.empty());

    auto holes = CycleScrollView::create({0, 0, 320, 160});
    // At index 0 the pages 4, 0 and 1 are wanted, but only page 0 has a view. Null results are
    // left out, so contentViews holds one entry.
    holes->fetchContentViewAtIndex = [](long page) { return page == 0 ? ui::View::create() : nullptr; };
    holes->setTotalPagesCount([] { return 5L; });
    EXPECT_EQ(holes->contentViews.size(), 1u);
    // A null callback is ignored and the earlier count stays.
    holes->setTotalPagesCount(nullptr);
    EXPECT_EQ(holes->totalPageCount, 5);
}

TEST_F(CycleScrollViewTest, RendersItsPages) {
    auto cycle = makeCycle(5, {0, 100, 320, 160});
    // Offset 480 is one and a half pages, short of the limit at 640, so no step happens and the
    // picture shows halves of two pages.
    cycle->scrollView->setContentOffset({480, 0});
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "cycle-scroll.png", 2));
}
