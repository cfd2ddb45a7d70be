/*
 * Runs a load-more footer from the callbacks of a scroll view. Dragging moves the state between
 * normal and pulling; a release far enough past the end, or coming near the end in automatic mode,
 * calls the delegate and enters loading. Loading opens a bottom inset that makes room for the
 * footer, and lasts until the owner reports that the data has arrived. isLoading blocks a second
 * request meanwhile, and noneMoreDataStatus ends the cycle.
 */
#include "ui/LoadMoreTableFooterView.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/PullTableViewLan.h"

#include <algorithm>

using namespace refreshparts;

void LoadMoreTableFooterView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double w = frame.size.width;
    statusLabel = makeCaption({0, 20, w, 20}, 13);
    arrowImage = makeArrow({25, 10, 30, 55});
    activityView = makeSpinner({25, 22, 20, 20});
    addSubview(statusLabel);
    addSubview(arrowImage);
    addSubview(activityView);
    setState(kNormal);  // not applied: no delegate yet
    setBackgroundColor(std::nullopt, std::nullopt, std::nullopt);
}

void LoadMoreTableFooterView::setBackgroundColor(const std::optional<gfx::Color>& background,
                                                 const std::optional<gfx::Color>& textColor,
                                                 const std::optional<gfx::Image>& arrow) {
    applyLook(*this, background, textColor, arrow, arrowImage.get(), {statusLabel.get()});
}

void LoadMoreTableFooterView::setState(int state) {
    // Without a live delegate the request is dropped and state_ keeps its old value. The
    // noMoreData_ test also protects the code below, which dereferences the arrow and spinner that
    // noneMoreDataStatus releases.
    if (!hasDelegate() || noMoreData_) return;
    switch (state) {
    case kPulling:
        statusLabel->setText(pullTableViewLan("释放立即加载"));
        turnArrow(*arrowImage, false, true);
        break;
    case kNormal:
        if (state_ == kPulling) turnArrow(*arrowImage, true, true);
        statusLabel->setText(pullTableViewLan("上拉加载更多"));
        activityView->stopAnimating();
        arrowImage->setHidden(false);
        turnArrow(*arrowImage, true, false);
        break;
    case kLoading:
        statusLabel->setText(pullTableViewLan("正在加载"));
        activityView->startAnimating();
        arrowImage->setHidden(true);
        break;
    default:
        break;
    }
    state_ = state;
}

// Zero at the end of the content, negative beyond it. With content 1000 and bounds 600, offset 400
// gives 0 and offset 470 gives -70. The min makes content of 200 also count as being at its end at
// offset 0.
double LoadMoreTableFooterView::scrollViewOffsetFromBottom(const ui::ScrollView& scrollView) {
    const double contentHeight = scrollView.contentSize().height;
    const double visible = std::min(scrollView.bounds().size.height, contentHeight);
    return contentHeight - (scrollView.contentOffset().y + visible);
}

// The empty space under short content: bounds 600 and content 200 give 400; content that fills the
// bounds gives 0.
double LoadMoreTableFooterView::visibleTableHeightDiffWithBoundsHeight(const ui::ScrollView& scrollView) {
    const double boundsHeight = scrollView.bounds().size.height;
    return boundsHeight - std::min(boundsHeight, scrollView.contentSize().height);
}

void LoadMoreTableFooterView::trigger() {
    if (const auto owner = delegate_.lock(); owner && owner->responds(LoadMoreTableFooterDelegate::Op::DidTriggerLoadMore))
        owner->loadMoreTableFooterDidTriggerLoadMore(*this);
}

void LoadMoreTableFooterView::egoRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!hasDelegate() || noMoreData_) return;
    const double d = scrollViewOffsetFromBottom(scrollView);
    gfx::EdgeInsets inset = scrollView.contentInset();
    if (state_ == kLoading) {
        // The inset follows the overscroll up to kLoadingInset. At d = -30, with a limit of at
        // least 30, v is 30 and the gap under short content is added; at or before the end it
        // drops to 0.
        const double v = std::min(std::max(-d, 0.0), kLoadingInset);
        inset.bottom = v == 0 ? 0 : v + visibleTableHeightDiffWithBoundsHeight(scrollView);
        scrollView.setContentInset(inset);
    } else if (scrollView.isDragging()) {
        // The strict comparisons leave the state alone at exactly -kThreshold.
        if (d < 0 && d > -kThreshold && state_ == kPulling && !isLoading) setState(kNormal);
        else if (d < -kThreshold && state_ == kNormal && !isLoading) setState(kPulling);
        if (inset.bottom != 0) {
            inset.bottom = 0;
            scrollView.setContentInset(inset);
        }
    }
    // Tested outside the drag branch, so coasting also counts. Loading starts before the delegate
    // is called, so a delegate that finishes at once finds isLoading set and can clear it.
    if (autoLoadingMore && !isLoading && d < kAutoLoadDistance) {
        startAnimatingWithScrollView(scrollView);
        trigger();
    }
}

void LoadMoreTableFooterView::egoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    if (!hasDelegate() || noMoreData_) return;
    if (scrollViewOffsetFromBottom(scrollView) > -kThreshold || isLoading) return;
    trigger();
    startAnimatingWithScrollView(scrollView);
}

void LoadMoreTableFooterView::startAnimatingWithScrollView(ui::ScrollView& scrollView) {
    isLoading = true;
    setState(kLoading);
    // The shared pointer keeps the scroll view alive for as long as the animation block is held.
    const auto scroll = scrollView.sharedAs<ui::ScrollView>();
    const double gap = visibleTableHeightDiffWithBoundsHeight(scrollView);
    ui::View::animate(0.2, [scroll, gap] {
        auto inset = scroll->contentInset();
        inset.bottom = gap + kLoadingInset;
        scroll->setContentInset(inset);
    });
    // Exactly at the end the footer is still out of sight, so the content is scrolled on by
    // kThreshold.
    if (scrollViewOffsetFromBottom(scrollView) == 0) {
        const gfx::Point offset = scrollView.contentOffset();
        scrollView.setContentOffset({offset.x, offset.y + kThreshold}, true);
    }
}

void LoadMoreTableFooterView::egoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    isLoading = false;
    const auto scroll = scrollView.sharedAs<ui::ScrollView>();
    ui::View::animate(0.3, [scroll] {
        auto inset = scroll->contentInset();
        inset.bottom = 0;
        scroll->setContentInset(inset);
    });
    // Ignored once there is no more data, whereas the inset above is closed in either case.
    setState(kNormal);
}

void LoadMoreTableFooterView::noneMoreDataStatus() {
    statusLabel->setText(pullTableViewLan("没有更多的数据了~"));
    if (arrowImage) arrowImage->removeFromSuperview();
    if (activityView) activityView->removeFromSuperview();
    arrowImage.reset();
    activityView.reset();
    delegate_.reset();
    // Final: nothing here clears the flag, so setting a new delegate does not revive the footer.
    noMoreData_ = true;
}
