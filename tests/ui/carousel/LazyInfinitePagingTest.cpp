/*
 * Checks a carousel that turns its pages by timer, by swipe or on request and wraps around at both
 * ends. makeCarousel connects a page source, adds the carousel to a 320-wide window and forces the
 * layout pass in which pages, bar and timer are set up. The delegate must be set before that pass,
 * because the pass asks it for the pages. Tests then move a manual clock, swipe, tap or call
 * scrollToPageAtIndex, and compare the visible triple of pages, the offset and the timer.
 */
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/carousel/CarouselTestSupport.h"
#include "ui/KRTLazyInfinitePagingView.h"
#include "ui/MCColoredPageControl.h"

#include <algorithm>

using carouseltest::Pages;

namespace {

class LazyInfinitePagingTest : public ManualClockTest {
protected:
    std::shared_ptr<KRTLazyInfinitePagingView> makeCarousel(long pages, long style = 0) {
        // Each call replaces the source, so its logs cover only the latest carousel.
        source = std::make_shared<Pages>(pages);
        // Only the origin of this frame survives layout; the 10 x 10 size gives way to the
        // window's width and a matching height.
        auto carousel = KRTLazyInfinitePagingView::create({0, 64, 10, 10}, style);
        carousel->delegate = source;
        window->addSubview(carousel);
        carousel->layoutIfNeeded();
        return carousel;
    }

    // A missing view counts as page -1, so an absent neighbour can be told from page 0.
    static long pageOf(const std::shared_ptr<ui::View>& view) { return view ? view->tag() - 100 : -1; }
    static double offsetX(const KRTLazyInfinitePagingView& carousel) {
        return carousel.scrollView->contentOffset().x;
    }
    // A swipe on the pager: the finger moves by `dx` and lifts fast in that direction.
    static void swipe(KRTLazyInfinitePagingView& carousel, double dx) {
        carousel.scrollView->beginDrag();
        carousel.scrollView->dragTo({dx, 0});
        // The pager is still decelerating when this returns, so tests must advance the clock
        // before they look at the new page.
        carousel.scrollView->endDrag({dx > 0 ? 1000.0 : -1000.0, 0});
    }
    // Current page, previous and next page as shown.
    static std::vector<long> shown(const KRTLazyInfinitePagingView& carousel) {
        return {pageOf(carousel.currPageView), pageOf(carousel.prevPageView), pageOf(carousel.nextPageView)};
    }

    std::shared_ptr<ui::Window> window = [] {
        auto w = ui::Window::create({0, 0, 320, 480});
        w->makeKeyAndVisible();
        return w;
    }();
    std::shared_ptr<Pages> source;
};

}  // namespace

TEST_F(LazyInfinitePagingTest, LayoutBuildsASixteenByNinePagerOnPageZero) {
    auto carousel = makeCarousel(3);
    // The height follows from the width: 320 * 9 / 16 = 180.
    EXPECT_EQ(carousel->frame(), (gfx::Rect{0, 64, 320, 180}));
    EXPECT_TRUE(carousel->infiniteScroll);
    EXPECT_TRUE(carousel->autoPaging());
    EXPECT_EQ(carousel->autoPagingDuration, 3.0);
    EXPECT_EQ(carousel->bottomBarBgColor(), gfx::Color::black().withAlpha(0.625));
    EXPECT_EQ(carousel->scrollView->contentSize(), (gfx::Size{960, 180}));
    EXPECT_EQ(offsetX(*carousel), 320);
    // The page before 0 wraps to 2. The views lie in the order previous, current, next at x = 0,
    // 320 and 640, which is why the offset rests at 320.
    EXPECT_EQ(shown(*carousel), (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(carousel->prevPageView->frame(), (gfx::Rect{0, 0, 320, 180}));
    EXPECT_EQ(carousel->currPageView->frame(), (gfx::Rect{320, 0, 320, 180}));
    EXPECT_EQ(carousel->nextPageView->frame(), (gfx::Rect{640, 0, 320, 180}));
    EXPECT_EQ(carousel->titleView->text(), "Page 0");
    // The bar sits on the lower edge: 180 - 26 = 154.
    EXPECT_EQ(carousel->bottomView->frame(), (gfx::Rect{0, 154, 320, 26}));
    EXPECT_EQ(carousel->pageControl->alpha(), 1);
    ASSERT_TRUE(carousel->autoPagingTimer);
    EXPECT_TRUE(carousel->autoPagingTimer->isValid());
    // The pages lie beneath the scroll view's other subviews, the bar above the pager.
    EXPECT_EQ(carousel->scrollView->subviews().front(), carousel->prevPageView);
    EXPECT_EQ(carousel->subviews().back(), carousel->bottomView);
}

TEST_F(LazyInfinitePagingTest, AutoPagesEveryThreeSecondsAndWrapsToTheFirstPage) {
    auto carousel = makeCarousel(3);
    // Stops just short of the three-second interval; the next 0.1 s completes it.
    advance(2.9);
    EXPECT_EQ(carousel->currPageIndex, 0);
    advance(0.1);
    // The index changes as soon as the animated scroll starts. The page views are exchanged and
    // the offset is recentred only when the scroll ends, about 0.3 s later.
    EXPECT_EQ(carousel->currPageIndex, 1);
    EXPECT_TRUE(carousel->scrollView->isScrollAnimating());
    advance(0.3);
    EXPECT_EQ(offsetX(*carousel), 320);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{1, 0, 2}));
    EXPECT_EQ(carousel->pageControl->currentPage(), 1);
    EXPECT_EQ(carousel->titleView->text(), "Page 1");
    // The clock now stands at 6.3 s, past the tick at 6 s; the next step passes the one at 9 s,
    // which wraps from page 2 to 0.
    advance(3.0);
    EXPECT_EQ(carousel->currPageIndex, 2);
    advance(3.0);
    EXPECT_EQ(carousel->currPageIndex, 0);
    advance(0.3);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(offsetX(*carousel), 320);
}

TEST_F(LazyInfinitePagingTest, SwipesWrapAroundAtBothEnds) {
    auto carousel = makeCarousel(3);
    swipe(*carousel, 200);  // back from page 0
    // Starting a drag drops the timer; it is created again once the pager has settled.
    EXPECT_FALSE(carousel->autoPagingTimer);
    advance(0.4);
    EXPECT_EQ(carousel->currPageIndex, 2);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{2, 1, 0}));
    EXPECT_EQ(offsetX(*carousel), 320);
    ASSERT_TRUE(carousel->autoPagingTimer);
    swipe(*carousel, -200);  // forward from the last page
    advance(0.4);
    EXPECT_EQ(carousel->currPageIndex, 0);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{0, 2, 1}));
    // The timer restarted when the swipe settled: the next automatic page is 3 s later.
    advance(2.5);
    // The swipe settled somewhere within the 0.4 s above, so at most 2.9 s have passed since the
    // restart. After another 0.5 s at least 3 s have passed, so the tick is certain.
    EXPECT_EQ(carousel->currPageIndex, 0);
    advance(0.5);
    EXPECT_EQ(carousel->currPageIndex, 1);
}

TEST_F(LazyInfinitePagingTest, NoAutomaticPageWhileTheUserScrolls) {
    auto carousel = makeCarousel(3);
    carousel->scrollView->beginDrag();
    EXPECT_FALSE(carousel->autoPagingTimer);
    // Called directly to show that the method itself refuses during a drag, not merely that no
    // timer is there to call it.
    carousel->autoPagingToNext();
    EXPECT_EQ(carousel->currPageIndex, 0);
    carousel->scrollView->dragTo({-100, 0});
    carousel->scrollView->endDrag({-1000, 0});
    ASSERT_TRUE(carousel->scrollView->isDecelerating());
    // The refusal also covers the time after the finger lifts, while the pager is still moving.
    carousel->autoPagingToNext();
    EXPECT_EQ(carousel->currPageIndex, 0);
    advance(0.4);
    // Only the swipe counts: one step, with nothing added by the two direct calls.
    EXPECT_EQ(carousel->currPageIndex, 1);
}

TEST_F(LazyInfinitePagingTest, FewerThanTwoPagesNeverPage) {
    for (const long pages : {0L, 1L}) {
        auto carousel = makeCarousel(pages);
        EXPECT_FALSE(carousel->autoPagingTimer) << pages;
        EXPECT_EQ(carousel->pageControl->alpha(), 0);
        // An explicit start is refused as well, so the page count is checked inside startTimer and
        // not just during layout.
        carousel->startTimer();
        EXPECT_FALSE(carousel->autoPagingTimer);
        carousel->removeFromSuperview();
    }
    auto single = makeCarousel(1);
    // A single page needs no neighbours: the content is one page wide and the view lies at x = 0
    // instead of 320.
    EXPECT_EQ(single->scrollView->contentSize(), (gfx::Size{320, 180}));
    EXPECT_EQ(offsetX(*single), 0);
    EXPECT_EQ(shown(*single), (std::vector<long>{0, -1, -1}));
    EXPECT_EQ(single->currPageView->frame(), (gfx::Rect{0, 0, 320, 180}));
}

TEST_F(LazyInfinitePagingTest, ARunningTimerChangesNothingAfterTheCountDropsToOne) {
    auto carousel = makeCarousel(3);
    carousel->scrollToPageAtIndex(2);
    source->resize(1);
    // The current index 2 is out of range for one page, so the reload falls back to page 0.
    carousel->reloadData();
    EXPECT_EQ(carousel->currPageIndex, 0);
    EXPECT_EQ(offsetX(*carousel), 0);
    EXPECT_EQ(carousel->scrollView->contentSize(), (gfx::Size{320, 180}));
    EXPECT_EQ(carousel->pageControl->alpha(), 0);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{0, -1, -1}));
    // The reload leaves the existing timer running. Its ticks at 3 s and 6 s must therefore do
    // nothing when there is just one page.
    ASSERT_TRUE(carousel->autoPagingTimer);
    advance(6.5);
    EXPECT_TRUE(carousel->autoPagingTimer->isValid());
    EXPECT_EQ(carousel->currPageIndex, 0);
    EXPECT_EQ(offsetX(*carousel), 0);
    // The former neighbours must be gone from the pager, leaving the current page alone.
    EXPECT_EQ(carousel->scrollView->subviews().size(), 1u);
}

TEST_F(LazyInfinitePagingTest, TwoPagesAskForTheOtherPageOnBothSides) {
    auto carousel = makeCarousel(2);
    // Current page first, then the previous one, which wraps from -1 to 1, then the next one, also
    // 1.
    EXPECT_EQ(source->asked, (std::vector<long>{0, 1, 1}));
    // The same view object for both neighbours ends up as the next page.
    EXPECT_EQ(carousel->prevPageView, carousel->nextPageView);
    EXPECT_EQ(carousel->nextPageView->frame(), (gfx::Rect{640, 0, 320, 180}));
    // A view has just one place in the hierarchy, so the shared neighbour counts once.
    EXPECT_EQ(carousel->scrollView->subviews().size(), 2u);
    ASSERT_TRUE(carousel->autoPagingTimer);
}

TEST_F(LazyInfinitePagingTest, WithoutPageViewsTheCarouselStaysEmpty) {
    source = std::make_shared<Pages>(3);
    // The source now denies the page view call, so the carousel must not make it, even though the
    // count is 3.
    source->answersViews = false;
    auto carousel = KRTLazyInfinitePagingView::create();
    carousel->delegate = source;
    window->addSubview(carousel);
    carousel->layoutIfNeeded();
    EXPECT_TRUE(carousel->scrollView->subviews().empty());
    EXPECT_FALSE(carousel->autoPagingTimer);
    EXPECT_TRUE(source->asked.empty());
    // Page 1 is within the count, yet without page views the request is ignored.
    carousel->scrollToPageAtIndex(1);
    EXPECT_EQ(carousel->currPageIndex, 0);
}

TEST_F(LazyInfinitePagingTest, BottomBarPartsFollowTheStyle) {
    struct Case {
        long style;
        bool bar;
        bool caption;
        bool adTagInBar;
    };
    // Styles 0 and 3 have bar and caption, 2 has the bar without a caption, and 1 and 7 have no
    // bar at all.
    for (const Case& c : std::vector<Case>{{0, true, true, true},
                                          {1, false, false, false},
                                          {2, true, false, true},
                                          {3, true, true, true},
                                          {7, false, false, false}}) {
        auto carousel = makeCarousel(3, c.style);
        EXPECT_EQ(static_cast<bool>(carousel->bottomView), c.bar) << c.style;
        EXPECT_EQ(static_cast<bool>(carousel->pageControl), c.bar) << c.style;
        EXPECT_EQ(static_cast<bool>(carousel->titleView), c.caption) << c.style;
        // The parent is checked as well, because the label alone would not prove that it sits in
        // the bar.
        const bool adInBar = carousel->lblBanner && carousel->bottomView &&
                             carousel->lblBanner->superview() == carousel->bottomView;
        EXPECT_EQ(adInBar, c.adTagInBar) << c.style;
        // The pager is always there, and the bar adds one more subview.
        EXPECT_EQ(carousel->subviews().size(), c.bar ? 2u : 1u) << c.style;
        EXPECT_EQ(shown(*carousel), (std::vector<long>{0, 2, 1})) << c.style;
        carousel->removeFromSuperview();
    }
}

TEST_F(LazyInfinitePagingTest, DotsCaptionAndAdTagGeometry) {
    struct Case {
        long style;
        long pages;
        double dotsLeft;
        double dotsWidth;
    };
    // 6n + 10 wide, or 8n - 3 from seven pages on (5-point dots 3 apart).
    for (const Case& c : std::vector<Case>{{3, 5, 274, 40}, {0, 5, 140, 40}, {3, 6, 268, 46}, {3, 7, 261, 53},
                                          {0, 9, 125.5, 69}, {2, 1, 152, 16}}) {
        // Style 3 keeps the right edge of the dots at 314: five pages give 6 * 5 + 10 = 40 and 314
        // - 40 = 274. Styles 0 and 2 centre them: (320 - 40) / 2 = 140.
        auto carousel = makeCarousel(c.pages, c.style);
        const auto& dots = *carousel->pageControl;
        EXPECT_EQ(dots.frame(), (gfx::Rect{c.dotsLeft, 0, c.dotsWidth, 26})) << c.style << "/" << c.pages;
        // A row of n dots needs 5n + 3(n - 1) = 8n - 3 points. Seven dots need 53, one more than 6
        // * 7 + 10 = 52, which is why the width formula changes there.
        EXPECT_LE(dots.rowWidth(), dots.bounds().size.width);
        // The tag ends 4 points before the dots and is centred in the 26-point bar: (26 - 13) / 2
        // = 6.5.
        EXPECT_EQ(carousel->lblBanner->frame(), (gfx::Rect{c.dotsLeft - 4 - 26, 6.5, 26, 13}));
        if (carousel->titleView) {
            EXPECT_EQ(carousel->titleView->frame().size.width, c.dotsLeft);
        }
        carousel->removeFromSuperview();
    }
}

TEST_F(LazyInfinitePagingTest, AnAdPageShowsItsTagAndNarrowsTheCaption) {
    source = std::make_shared<Pages>(5);
    // Set before the layout pass, since page 0 is itself an ad and its tag must show from the
    // start.
    source->ads = {0, 3};
    auto carousel = KRTLazyInfinitePagingView::create({0, 0, 0, 0}, 3);
    carousel->delegate = source;
    window->addSubview(carousel);
    carousel->layoutIfNeeded();
    EXPECT_FALSE(carousel->lblBanner->isHidden());
    EXPECT_EQ(carousel->lblBanner->text(), "广告");
    // The tag costs the caption 34 points, 274 - 34 = 240. Moving to page 1, which is no ad, gives
    // the full width back.
    EXPECT_EQ(carousel->titleView->frame(), (gfx::Rect{5, 0, 240, 26}));
    carousel->scrollToPageAtIndex(1);
    EXPECT_TRUE(carousel->lblBanner->isHidden());
    EXPECT_EQ(carousel->titleView->frame().size.width, 274);
    carousel->scrollToPageAtIndex(3);
    EXPECT_EQ(carousel->titleView->frame().size.width, 240);
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "carousel-style3.png", 2));
    // Drawing ran a layout pass that only followed the carousel's own rebuild: page 3 stays.
    EXPECT_EQ(carousel->currPageIndex, 3);
}

TEST_F(LazyInfinitePagingTest, ScrollToPageIgnoresPagesOutsideTheRange) {
    auto carousel = makeCarousel(3);
    // Three pages allow 0 to 2, so 3 is the first value past the end. Such requests are dropped,
    // not wrapped or clamped.
    for (const long page : {-1L, 3L, 40L}) {
        carousel->scrollToPageAtIndex(page);
        EXPECT_EQ(carousel->currPageIndex, 0) << page;
    }
    carousel->scrollToPageAtIndex(2);
    EXPECT_EQ(shown(*carousel), (std::vector<long>{2, 1, 0}));
}

TEST_F(LazyInfinitePagingTest, ATapReportsTheCurrentPage) {
    auto carousel = makeCarousel(3);
    // The point lies on the page itself: the carousel covers y from 64 to 244 and its bar starts
    // at 64 + 154 = 218.
    window->tap(gfx::Point{160, 120});
    carousel->scrollToPageAtIndex(2);
    window->tap(gfx::Point{160, 120});
    EXPECT_EQ(source->selected, (std::vector<long>{0, 2}));
}

TEST_F(LazyInfinitePagingTest, ANewLayoutPassRebuildsAndResetsTheSettings) {
    // The carousel sits in a container so that its parent's width can change while the window
    // stays as it is.
    auto container = ui::View::create({0, 0, 320, 480});
    window->addSubview(container);
    source = std::make_shared<Pages>(3);
    auto carousel = KRTLazyInfinitePagingView::create({0, 10, 0, 0});
    carousel->delegate = source;
    container->addSubview(carousel);
    window->layoutIfNeeded();
    // Switching automatic paging off removes the timer at once. This and the next settings differ
    // from the defaults, so a later reset becomes visible.
    carousel->setAutoPaging(false);
    EXPECT_FALSE(carousel->autoPagingTimer);
    carousel->autoPagingDuration = 10;
    carousel->setBottomBarBgColor(gfx::Color::red());
    EXPECT_EQ(carousel->bottomView->backgroundColor(), gfx::Color::red());
    carousel->scrollToPageAtIndex(2);
    window->layoutIfNeeded();  // nothing new asked for
    // A rebuild would have returned to page 0, so page 2 shows that an idle layout call leaves the
    // carousel alone.
    EXPECT_EQ(carousel->currPageIndex, 2);

    container->setFrame({0, 0, 480, 320});  // turned sideways
    carousel->setNeedsLayout();
    window->layoutIfNeeded();
    // The new height is 480 * 9 / 16 = 270.
    EXPECT_EQ(carousel->frame(), (gfx::Rect{0, 10, 480, 270}));
    EXPECT_EQ(carousel->currPageIndex, 0);
    // The rebuild restores the defaults for paging, interval and bar colour, so callers must apply
    // their own values again after such a pass.
    EXPECT_TRUE(carousel->autoPaging());
    EXPECT_EQ(carousel->autoPagingDuration, 3.0);
    EXPECT_EQ(carousel->bottomView->backgroundColor(), gfx::Color::black().withAlpha(0.625));
    ASSERT_TRUE(carousel->autoPagingTimer);
    EXPECT_EQ(carousel->autoPagingTimer->timeInterval(), 3.0);
    // The rebuild must not stack a second tap recogniser on the first, or a tap could be reported
    // twice.
    EXPECT_EQ(carousel->gestureRecognizers().size(), 1u);
}

TEST_F(LazyInfinitePagingTest, TheTimerDoesNotKeepAForgottenCarouselAlive) {
    auto carousel = makeCarousel(3);
    ASSERT_TRUE(carousel->autoPagingTimer);
    std::weak_ptr<fnd::Timer> timer = carousel->autoPagingTimer;
    // The tick at 3 s has started a scroll that runs until about 3.3 s, so both the timer and the
    // animation are live when the carousel is dropped.
    advance(3.1);  // mid-way through an automatic page change
    std::weak_ptr<KRTLazyInfinitePagingView> weak = carousel;
    carousel->removeFromSuperview();
    carousel.reset();
    EXPECT_TRUE(weak.expired());
    // Something else may still hold the timer object for a while, so an invalidated timer is
    // accepted as well as a destroyed one.
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    // Runs past the times of two more ticks, at 6 s and 9 s, which must not touch the destroyed
    // carousel.
    advance(6.5);
    EXPECT_TRUE(source->selected.empty());
}
