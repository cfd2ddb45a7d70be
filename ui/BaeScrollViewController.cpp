/*
 * Lays pages side by side in a paging scroll view and derives the current page from its horizontal
 * offset. While it moves, scrollViewDidScroll updates scrollIndex; oldIndex holds the page last
 * settled on or asked for, and comparing the two tells whether a swipe really changed the page.
 * The setters raise scrollUSERctrl before they move the view and the next drag lowers it, which
 * keeps scrollFinish for the user's swipes.
 */
#include "ui/BaeScrollViewController.h"

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"

#include <algorithm>
#include <cmath>

namespace {

// Lists and text views inside the pages report their own scrolling to subclasses that are
// also their delegates; those events must not move the page index.
bool isIgnoredSource(const ui::ScrollView& reporter) {
    // Goes by the text of the description, so a subclass with another kind of inner scroll view
    // needs its name added here.
    const std::string text = reporter.description();
    return text.find("PullTableView") != std::string::npos || text.find("UITextView") != std::string::npos ||
           text.find("UITableView") != std::string::npos;
}

}  // namespace

void BaeScrollViewController::initScrollViewWithFrame(const gfx::Rect& frame) {
    // Made once; a later call keeps the scroll view, its frame and its offset, and just asks for
    // the pages again.
    if (!scrollView) {
        scrollView = ui::ScrollView::create(frame);
        scrollView->setPagingEnabled(true);
        scrollView->setClipsToBounds(false);
        oldIndex = 0;
        scrollView->setAlwaysBounceHorizontal(true);
        scrollView->setAlwaysBounceVertical(false);
        scrollView->setShowsHorizontalScrollIndicator(false);
        scrollView->setShowsVerticalScrollIndicator(false);
        scrollView->setScrollsToTop(false);
        scrollView->setDelegate(sharedAs<ui::ScrollViewDelegate>());
        ui::bindBackgroundColor(view(), "BG");
        ui::bindBackgroundColor(scrollView, "TABLEBG");
        using namespace ui::Autoresizing;
        scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                        FlexibleTopMargin | FlexibleBottomMargin);
        scrollView->setContentOffset({0, 0});
        view()->addSubview(scrollView);
    }
    // Without this callback no pages are laid out here; a subclass can fill scrollVArr and call
    // createScrollContent itself.
    if (scrollContentViews) {
        scrollVArr = scrollContentViews();
        createScrollContent();
    }
}

void BaeScrollViewController::createScrollContent() {
    if (!scrollView) return;
    const double pageWidth = view()->frame().size.width;
    const gfx::Size scrollSize = scrollView->frame().size;
    for (std::size_t i = 0; i < scrollVArr.size(); ++i) {
        const auto& page = scrollVArr[i];
        // A null page still counts, so it leaves an empty place and the later pages keep their
        // positions.
        if (!page) continue;
        // Just pages without a frame are placed: with a width of 320, page 2 starts at x = 640. A
        // page that already has a frame keeps it.
        if (page->frame() == gfx::Rect{}) {
            page->setFrame({static_cast<double>(i) * pageWidth, 0, scrollSize.width, scrollSize.height});
        }
        scrollView->addSubview(page);
    }
    scrollPageCount = static_cast<std::int64_t>(scrollVArr.size());
    scrollView->setContentSize({pageWidth * static_cast<double>(scrollPageCount), scrollSize.height});
}

std::shared_ptr<ui::View> BaeScrollViewController::currentViewInScrollV() {
    const auto count = static_cast<std::int64_t>(scrollVArr.size());
    // Brings the index back into range first, since a bounce past an edge or a shorter page list
    // can leave it outside: 5 with three pages becomes 2. No callback reports this correction.
    if (count > 0) scrollIndex = std::clamp<std::int64_t>(scrollIndex, 0, count - 1);
    else if (scrollIndex < 0) scrollIndex = 0;
    return viewInScrollVIndex(scrollIndex);
}

// More than a lookup: the page asked for also becomes the one that answers the status-bar tap. An
// index outside the pages gives null and turns the tap off for all of them.
std::shared_ptr<ui::View> BaeScrollViewController::viewInScrollVIndex(std::int64_t index) {
    const bool inside = index >= 0 && index < static_cast<std::int64_t>(scrollVArr.size());
    const auto page = inside ? scrollVArr[static_cast<std::size_t>(index)] : nullptr;
    giveScrollToTopTo(page);
    return page;
}

void BaeScrollViewController::giveScrollToTopTo(const std::shared_ptr<ui::View>& chosen) {
    for (const auto& page : scrollVArr) {
        const bool on = page && page == chosen;
        // A web page scrolls through an inner view, so the setting goes there. Pages that are
        // neither web nor scroll views are passed over.
        if (const auto web = std::dynamic_pointer_cast<ui::WebView>(page)) {
            if (web->scrollView()) web->scrollView()->setScrollsToTop(on);
        } else if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(page)) {
            scroll->setScrollsToTop(on);
        }
    }
}

// A view that is not among the pages gives 0, the same as the first page.
std::int64_t BaeScrollViewController::indexOfView(const std::shared_ptr<ui::View>& view) const {
    const auto found = std::find(scrollVArr.begin(), scrollVArr.end(), view);
    return found == scrollVArr.end() ? 0 : static_cast<std::int64_t>(found - scrollVArr.begin());
}

// Changes the scrollable width alone; scrollPageCount and the pages stay, and the next
// createScrollContent sets the width anew.
void BaeScrollViewController::setScrollPagesCount(const std::function<std::int64_t()>& count) {
    if (!count || !scrollView) return;
    const double width = view()->frame().size.width;
    scrollView->setContentSize({static_cast<double>(count()) * width, scrollView->frame().size.height});
}

void BaeScrollViewController::setScrollViewContetnOffsetIndex(std::int64_t index) {
    // Set before the move, because the move itself reports scrolling and would otherwise reach
    // scrollFinish.
    scrollUSERctrl = true;
    oldIndex = index;
    if (scrollView) scrollView->setContentOffset({static_cast<double>(index) * scrollView->frame().size.width, 0}, true);
}

void BaeScrollViewController::setScrollViewContetnOffsetNoAnimationIndex(std::int64_t index) {
    scrollUSERctrl = true;
    oldIndex = index;
    if (scrollView) scrollView->setContentOffset({static_cast<double>(index) * view()->frame().size.width, 0}, false);
}

std::int64_t BaeScrollViewController::pageIndexOf(const ui::ScrollView& reporter) const {
    const double width = reporter.frame().size.width;
    if (width <= 0 || !scrollView) return 0;
    const double x = scrollView->contentOffset().x;
    // Rounds to the nearest page, switching at the half: with a width of 320, x = 150 gives 0 and
    // x = 160 gives 1. A pull beyond the left edge can give -1.
    return static_cast<std::int64_t>(std::floor((x - width / 2) / width)) + 1;
}

void BaeScrollViewController::scrollViewWillBeginDragging(ui::ScrollView& reporter) {
    if (isIgnoredSource(reporter)) return;
    scrollUSERctrl = false;
    if (scrollDidBegin) scrollDidBegin();
}

void BaeScrollViewController::scrollViewDidScroll(ui::ScrollView& reporter) {
    if (isIgnoredSource(reporter)) return;
    // Runs on every accepted scroll event and gets the index from before this event's update.
    if (scrollDraggingToMenu) scrollDraggingToMenu(scrollIndex);
    const std::int64_t index = pageIndexOf(reporter);
    if (index == scrollIndex) return;
    scrollIndex = index;
    if (!scrollUSERctrl && scrollFinish) scrollFinish(index);
}

void BaeScrollViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& reporter) {
    if (isIgnoredSource(reporter)) return;
    scrollIndex = pageIndexOf(reporter);
    // Settles oldIndex too, so a later deceleration on this page is not taken for a page change.
    oldIndex = scrollIndex;
    if (scrollEndAnimation) scrollEndAnimation();
}

void BaeScrollViewController::scrollViewDidEndDecelerating(ui::ScrollView& reporter) {
    if (isIgnoredSource(reporter)) return;
    // A swipe that falls back to the page it started from ends here without a callback.
    if (oldIndex == scrollIndex) return;
    oldIndex = scrollIndex;
    if (scrollEndDecelerating) scrollEndDecelerating();
}
