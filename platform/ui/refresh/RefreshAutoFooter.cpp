/*
 * Keeps a fixed-height strip under a scroll view's content and starts a refresh when scrolling
 * reaches it. placeIn() notes the starting offset and adds the bottom inset; after that
 * scrollViewChanged() moves the strip to the end of the content, compares the offset with the
 * previous one and may call beginRefreshing(). That leads to setState(), which runs the block.
 */
#include "platform/ui/refresh/RefreshAutoFooter.h"

#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::footerWithRefreshingBlock(RefreshingBlock block) {
    auto footer = View::make<RefreshAutoFooter>({0, 0, 0, kHeight});
    footer->setRefreshingBlock(std::move(block));
    return footer;
}

void RefreshAutoFooter::initWithFrame(const gfx::Rect& frame) {
    RefreshComponent::initWithFrame(frame);
    titles_ = {{RefreshState::Idle, "上拉加载更多"},
               {RefreshState::Refreshing, "正在加载…"},
               {RefreshState::WillRefresh, "正在加载…"},
               {RefreshState::NoMoreData, "已经全部加载完毕"}};
    updateStateLabel();
}

void RefreshAutoFooter::placeIn(ScrollView& scrollView) {
    setFrame({0, scrollView.contentSize().height, scrollView.bounds().size.width, kHeight});
    lastOffsetY_ = scrollView.contentOffset().y;
    insetAdded_ = false;
    if (!isHidden()) applyInset(true);
}

// insetAdded_ makes repeated calls harmless. It is set before the inset changes because that
// change can come back here through scrollViewChanged(), and the nested call must find nothing
// left to do.
void RefreshAutoFooter::applyInset(bool shown) {
    const auto scroll = scrollView();
    if (!scroll || insetAdded_ == shown) return;
    insetAdded_ = shown;
    gfx::EdgeInsets inset = scroll->contentInset();
    inset.bottom += shown ? kHeight : -kHeight;
    scroll->setContentInset(inset);
}

void RefreshAutoFooter::setHidden(bool hidden) {
    View::setHidden(hidden);
    applyInset(!hidden);
    if (hidden && isRefreshing()) RefreshComponent::endRefreshing();
}

// The new state is stored before the block runs, so a block that finishes at once can call
// endRefreshing() and leave the footer Idle.
void RefreshAutoFooter::setState(RefreshState state) {
    const RefreshState old = this->state();
    if (old == state) return;
    RefreshComponent::setState(state);
    if (state == RefreshState::Refreshing) runRefreshingBlock();
}

void RefreshAutoFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshAutoFooter::resetNoMoreData() {
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshAutoFooter::scrollViewChanged(ScrollView& scrollView) {
    // Keep right below the content.
    const gfx::Rect box = frame();
    if (box.origin.y != scrollView.contentSize().height) {
        setFrame({box.origin.x, scrollView.contentSize().height, box.size.width, box.size.height});
    }
    applyInset(!isHidden());
    const double offset = scrollView.contentOffset().y;
    const bool movingOn = offset > lastOffsetY_;
    // Stored ahead of the early returns, so movingOn compares with the previous call even when
    // that one could not trigger.
    lastOffsetY_ = offset;
    if (isHidden() || !automaticallyRefresh_ || state() != RefreshState::Idle) return;
    if (!scrollView.isDragging() && !scrollView.isDecelerating()) return;
    // With content 1000 high, a view 600 high and a bottom inset of 44, this gives 444, so a
    // refresh starts from 443.5. With content 100 high the sum is -456, and the top edge is used
    // instead.
    const gfx::EdgeInsets inset = scrollView.contentInset();
    // The offset at which the footer is fully in view (the top edge when the content is short).
    const double shown = std::max(scrollView.contentSize().height + inset.bottom - scrollView.bounds().size.height,
                                  -inset.top);
    if (movingOn && offset >= shown - 0.5) beginRefreshing();
}

}  // namespace ui
