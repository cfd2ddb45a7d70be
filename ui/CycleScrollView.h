#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

// A paging view fed by callbacks: the page count, a view per page index and a report of page
// changes. With three or more pages (or none) it pages endlessly, keeping the previous,
// current and next page side by side and recentring on the middle one after every move; with
// one or two pages it lays the current and the next page out and does not wrap.
class CycleScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    using PageCount = std::function<long()>;
    using FetchContentView = std::function<std::shared_ptr<ui::View>(long pageIndex)>;
    using PageAction = std::function<void(long pageIndex)>;
    using PageIndex = std::function<long()>;

    static std::shared_ptr<CycleScrollView> create(const gfx::Rect& frame = {}) { return make<CycleScrollView>(frame); }
    std::string className() const override { return "CycleScrollView"; }

    // Runs `count` at once and keeps its answer in totalPageCount (the callback is not kept):
    // 1 page and 2 pages do not wrap, any other count does; then lays the pages out again.
    void setTotalPagesCount(const PageCount& count);
    // Runs `index` at once and shows that page (the callback is not kept).
    void setSelectPageIndex(const PageIndex& index);

    // The scroll view takes the bounds; three pages of content when endless, else one per page.
    void resetFrameInScrollv();
    // Fetches the page views again and lays them out side by side.
    void configContentViews();
    void setScrollViewContentDataSource();
    // -1 becomes the last page, totalPageCount becomes 0; any other index is kept.
    long getValidNextPageIndexWithPageIndex(long index) const;
    // Makes `index` current (and reports it) when it differs from the current page.
    void scrollPageEventIndex(long index);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) override {}
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& /*scrollView*/, bool /*decelerate*/) override {}
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    bool beRelease = false;
    std::shared_ptr<ui::ScrollView> scrollView;
    FetchContentView fetchContentViewAtIndex;
    // Kept for the owner; the view itself never calls it.
    PageAction TapActionBlock;
    // Told of every new current page.
    PageAction currentPage;
    long currentPageIndex = 0;
    long totalPageCount = 0;
    std::vector<std::shared_ptr<ui::View>> contentViews;

protected:
    friend class ui::View;
    CycleScrollView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void moveToPage(long index);
};
