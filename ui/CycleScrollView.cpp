/*
 * Shows pages inside a paging scroll view and turns its offset into a current page index. Set
 * fetchContentViewAtIndex before setTotalPagesCount, which stores the count, picks the endless or
 * the plain mode and builds the layout. In endless mode scrollViewDidScroll moves the index by one
 * at either edge and rebuilds the pages around it; in plain mode scrollViewDidEndDecelerating
 * works the index out of the resting offset.
 */
#include "ui/CycleScrollView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/scroll/ScrollView.h"

#include <cmath>

void CycleScrollView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setAutoresizesSubviews(true);
    scrollView = ui::ScrollView::create(bounds());
    scrollView->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                                    ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin);
    scrollView->setContentMode(ui::ContentMode::Center);
    scrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<CycleScrollView>()));
    scrollView->setContentOffset({scrollView->bounds().size.width, 0});
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    scrollView->setBackgroundColor(gfx::Color::white());
    addSubview(scrollView);
    currentPageIndex = 0;
}

void CycleScrollView::setTotalPagesCount(const PageCount& count) {
    if (!count) return;
    totalPageCount = count();
    beRelease = totalPageCount != 1 && totalPageCount != 2;
    resetFrameInScrollv();
}

void CycleScrollView::setSelectPageIndex(const PageIndex& index) {
    if (!index) return;
    // The index has to lie between 0 and totalPageCount - 1, and it is shown without a call to
    // currentPage.
    const long page = index();
    fnd::log(fnd::stringWithFormat("%d", static_cast<int>(page)));
    currentPageIndex = page;
    configContentViews();
}

void CycleScrollView::resetFrameInScrollv() {
    const gfx::Rect b = bounds();
    scrollView->setFrame(b);
    const double pages = beRelease ? 3 : static_cast<double>(totalPageCount);
    scrollView->setContentSize({pages * b.size.width, b.size.height});
    configContentViews();
}

void CycleScrollView::configContentViews() {
    // Removing a view changes the scroll view's own list, so the loop runs over a copy.
    for (const auto& sub : std::vector(scrollView->subviews())) sub->removeFromSuperview();
    setScrollViewContentDataSource();
    const gfx::Size page = scrollView->bounds().size;
    double x = 0;
    for (const auto& content : contentViews) {
        content->setUserInteractionEnabled(true);
        content->setFrame({x, 0, page.width, page.height});
        scrollView->addSubview(content);
        x += page.width;
    }
    scrollView->setContentOffset({beRelease ? page.width : 0, 0});
}

void CycleScrollView::setScrollViewContentDataSource() {
    contentViews.clear();
    // Without pages there is nothing to ask for (the neighbours of page 0 would be -1 and 1).
    if (!fetchContentViewAtIndex || totalPageCount <= 0) return;
    // With 5 pages and page 0 current, previous becomes 4 and next 1, so the layout order is 4, 0,
    // 1.
    const long previous = getValidNextPageIndexWithPageIndex(currentPageIndex - 1);
    const long next = getValidNextPageIndexWithPageIndex(currentPageIndex + 1);
    std::vector<long> pages{currentPageIndex, next};
    if (beRelease) pages.insert(pages.begin(), previous);
    for (const long index : pages) {
        if (auto content = fetchContentViewAtIndex(index)) contentViews.push_back(std::move(content));
    }
}

long CycleScrollView::getValidNextPageIndexWithPageIndex(long index) const {
    if (index == -1) return totalPageCount - 1;
    if (index == totalPageCount) return 0;
    return index;
}

void CycleScrollView::scrollPageEventIndex(long index) {
    fnd::log(fnd::stringWithFormat("%d", static_cast<int>(index)));
    if (index == currentPageIndex) return;
    currentPageIndex = index;
    if (currentPage) currentPage(index);
}

void CycleScrollView::moveToPage(long index) {
    currentPageIndex = index;
    // Reported before the rebuild, so the callback already sees the new index while contentViews
    // still holds the old views.
    if (currentPage) currentPage(index);
    configContentViews();
}

void CycleScrollView::scrollViewDidScroll(ui::ScrollView& pager) {
    const double w = pager.bounds().size.width;
    if (!beRelease || w <= 0) return;
    // The fraction is dropped first: with a width of 320, 0.4 counts as the left edge, while 639.6
    // is not yet the right edge at 640. The recentred offset of 320 lies between the two, so the
    // rebuild does not itself start another move.
    const double x = std::trunc(pager.contentOffset().x);
    if (x >= 2 * w) {
        moveToPage(getValidNextPageIndexWithPageIndex(currentPageIndex + 1));
    } else if (x <= 0) {
        moveToPage(getValidNextPageIndexWithPageIndex(currentPageIndex - 1));
    }
}

void CycleScrollView::scrollViewDidEndDecelerating(ui::ScrollView& pager) {
    const double w = pager.bounds().size.width;
    if (beRelease) {
        // Settles a drag that stopped short of either edge back on the middle page, which is the
        // current one.
        pager.setContentOffset({w, 0}, true);
        return;
    }
    if (w <= 0) return;
    const double x = pager.contentOffset().x;
    // Rounds to the nearest page: with a width of 320, offset 200 gives floor(0.125) + 1 = 1 and
    // offset 100 gives floor(-0.1875) + 1 = 0.
    scrollPageEventIndex(static_cast<long>(std::floor((x - w / 2) / w)) + 1);
}
