// The web view's layout glue: the page laid out at the view's width, the inner scroll view's
// content size and its observers, fixed elements following the scroll, and the text shown.
#include "platform/ui/web/WebView.h"

#include "platform/ui/web/WebPageView.h"
#include "platform/ui/web/WebViewPageScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

namespace ui {

void WebView::layoutSubviews() {
    View::layoutSubviews();
    scroll_->setFrame(bounds());
    if (page_) layOutPage(true);
}

void WebView::pageScrolled() {
    if (!page_) return;
    page_->setViewportOrigin(scroll_->contentOffset());
    if (page_->hasFixedElements()) pageView_->setNeedsDisplay();
}

void WebView::layOutPage(bool layoutPass) {
    const gfx::Size bounds = this->bounds().size;
    if (!page_->isLaidOut() || page_->layoutWidth() != bounds.width) {
        page_->layOut(bounds.width, bounds.height);
    } else {
        page_->layOutIfNeeded();
    }
    const gfx::Size document = page_->size();
    const gfx::Size content{std::max(bounds.width, document.width), std::max(bounds.height, document.height)};
    pageView_->setFrame({{0, 0}, content});
    pageView_->setNeedsDisplay();
    // A layout pass follows a new frame even when the bounds end where they were laid out last
    // (made small and given their height back before the pass).
    const bool resized = layoutPass || laidOutBounds_ != bounds;
    laidOutBounds_ = bounds;
    if (scroll_->contentSize() != content) {
        scroll_->setContentSize(content);
    } else if (resized) {
        // The platform sets the content size again after a new frame, and its observers hear of it
        // even when it stays the same (a page measures its web view by making it small).
        contentSizeChanged(content);
    }
}

void WebView::addContentSizeObserver(std::weak_ptr<const void> owner, ContentSizeObserver observer) {
    if (observer) observers_.push_back({std::move(owner), std::move(observer)});
}

void WebView::removeContentSizeObserver(const void* owner) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [owner](const Observer& o) { return o.owner.lock().get() == owner; }),
                     observers_.end());
}

void WebView::contentSizeChanged(gfx::Size size) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.owner.expired(); }),
                     observers_.end());
    auto observers = observers_;
    for (const auto& o : observers) {
        if (auto alive = o.owner.lock()) o.observer(size);
    }
}

std::vector<WebView::TextRun> WebView::visibleTextRuns() const {
    if (!page_) return {};
    const gfx::Point offset = scroll_->contentOffset();
    const gfx::Rect visible{offset, scroll_->bounds().size};
    auto runs = page_->textRuns(visible);
    for (auto& run : runs) run.frame = run.frame.offsetBy(-offset.x, -offset.y);
    return runs;
}

}  // namespace ui
