/*
 * Shows pages from a delegate in an endless horizontal carousel, using at most three page views in
 * a paging scroll view: previous, current and next. After a swipe or a timed turn, the views are
 * fetched again around the new currPageIndex and the offset returns to the middle slot, so there
 * is again a page on either side. A layout pass builds the subviews first and then loads the
 * pages, because loading measures and fills what was built. The optional bar with dots, caption
 * and ad tag follows the same index. Dragging pauses the timer, and the end of deceleration starts
 * it again.
 */
#include "ui/KRTLazyInfinitePagingView.h"

#include "core/ColorExtensions.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/MCColoredPageControl.h"

#include <algorithm>
#include <vector>

namespace {

using PagingOp = KRTLazyInfinitePagingViewDelegate::Op;

constexpr double kAdTagWidth = 26;
constexpr double kAdTagHeight = 13;
constexpr double kAdTagGap = 4;
constexpr double kCaptionAdRoom = 26 + 8;
constexpr double kRightDotsMargin = 6;

// Style 0 has a bar with centred dots and a caption, style 2 the same without the caption, and
// style 3 a caption with the dots at the right. Style 1 shows the pages alone.
bool hasBottomBar(long style) { return style == 0 || style == 2 || style == 3; }
bool hasCaption(long style) { return style == 0 || style == 3; }

// Wraps a neighbour index around the ends of `pages` pages.
long wrapped(long index, long pages) {
    // Meant for steps of one from a valid index, not as a general modulo: with 5 pages, -1 gives 4
    // and 5 gives 0. With no pages, -1 stays -1, which _updateViewsWithCurrentPageIndex rejects.
    if (index < 0) return pages - 1;
    if (index >= pages) return 0;
    return index;
}

}  // namespace

std::shared_ptr<KRTLazyInfinitePagingView> KRTLazyInfinitePagingView::create(const gfx::Rect& frame, long style) {
    auto view = make<KRTLazyInfinitePagingView>(frame);
    // The style is read when setupViews runs, so it has to be set before the first layout pass. A
    // later change shows only after another rebuild.
    view->style = style;
    return view;
}

KRTLazyInfinitePagingView::~KRTLazyInfinitePagingView() {
    // The run loop holds the timer, so dropping the pointer alone would leave it firing. The
    // second call drops a re-centring posted under this object's key by autoPagingToNext.
    if (autoPagingTimer) autoPagingTimer->invalidate();
    fnd::RunLoop::main().cancelAll(this);
}

// Holds the inputs of the carousel's size, the parent's width and its own frame, so that a
// repeated pass can be told from a real change of geometry.
KRTLazyInfinitePagingView::LayoutKey KRTLazyInfinitePagingView::currentLayoutKey() const {
    const auto parent = superview();
    return {parent ? parent->bounds().size.width : 0, frame()};
}

void KRTLazyInfinitePagingView::layoutSubviews() {
    View::layoutSubviews();
    // The rebuild below adds subviews and sizes the carousel, which marks it for layout once
    // more; that pass answers the rebuild itself and must not reset the pages again.
    if (builtFor_ && *builtFor_ == currentLayoutKey()) {
        // The key is good for one pass only. The next pass rebuilds even if the geometry is still
        // the same.
        builtFor_.reset();
        return;
    }
    infiniteScroll = true;
    autoPaging_ = true;
    autoPagingDuration = kDefaultAutoPagingDuration;
    bottomBarBgColor_ = gfx::Color::black().withAlpha(0.625);
    setupViews();
    reloadData();
    // The key is taken after the rebuild, when setupViews has already changed the frame, and only
    // if a further pass is pending. Otherwise a later, unrelated pass would be swallowed.
    builtFor_.reset();
    if (needsLayout()) builtFor_ = currentLayoutKey();
}

void KRTLazyInfinitePagingView::setupViews() {
    // Iterates over a copy because each removal changes the view's own list.
    for (const auto& sub : std::vector(subviews())) sub->removeFromSuperview();
    const auto parent = superview();
    const double w = parent ? parent->bounds().size.width : 0;
    // The height keeps a 16:9 shape, so a parent 320 wide gives 180. The frame must be set before
    // the scroll view is created from bounds(). Without a parent both sides are 0.
    const double h = w * 9 / 16;
    setFrame({frame().origin, {w, h}});

    scrollView = ui::ScrollView::create(bounds());
    scrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<KRTLazyInfinitePagingView>()));
    scrollView->setScrollsToTop(false);
    scrollView->setBounces(false);
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView);

    // Parts that the style does not build must be null, since the other methods test these
    // pointers to decide what to place or fill.
    bottomView = nullptr;
    pageControl = nullptr;
    titleView = nullptr;
    lblBanner = nullptr;
    if (hasBottomBar(style)) buildBottomBar(w, h);
    if (style != 1) {
        // Added after the scroll view so that the bar lies over the pages.
        if (bottomView) addSubview(bottomView);
        buildAdTag();
        if (hasCaption(style)) buildCaption(w);
    }

    // The recogniser belongs to the carousel itself, so removing the subviews does not remove it.
    // Without this line each rebuild would add another one and a single tap would be reported
    // several times.
    if (tapRecognizer_) removeGestureRecognizer(tapRecognizer_);
    std::weak_ptr<KRTLazyInfinitePagingView> weak = sharedAs<KRTLazyInfinitePagingView>();
    tapRecognizer_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapped();
    });
    addGestureRecognizer(tapRecognizer_);
}

void KRTLazyInfinitePagingView::buildBottomBar(double width, double height) {
    bottomView = ui::View::create({0, height - kBottomBarHeight, width, kBottomBarHeight});
    bottomView->setBackgroundColor(bottomBarBgColor_);
    // This width is provisional; placeDots sets the real one from the page count. Its formula
    // relies on the dot width of 5 and spacing of 3 set below, so they must change together.
    pageControl = MCColoredPageControl::create({0, 0, width, kBottomBarHeight});
    pageControl->currentPageDotColor = gfx::Color::rgb255(229, 229, 227);
    pageControl->otherPageDotColor = gfx::Color::rgb255(163, 159, 154);
    pageControl->dotWidth = 5;
    pageControl->dotSpacing = 3;
    bottomView->addSubview(pageControl);
}

void KRTLazyInfinitePagingView::buildAdTag() {
    lblBanner = ui::Label::create({0, 0, kAdTagWidth, kAdTagHeight});
    lblBanner->layer()->setCornerRadius(4);
    lblBanner->setFont(gfx::Font::systemFont(9));
    lblBanner->setTextAlignment(gfx::TextAlignment::Center);
    lblBanner->setClipsToBounds(true);
    lblBanner->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    lblBanner->layer()->setBorderWidth(1);
    lblBanner->layer()->setBorderColor(colorWithHex("#bcbcbc", 1));
    lblBanner->setBackgroundColor(gfx::Color::clear());
    lblBanner->setTextColor(colorWithHex("#bcbcbc", 1));
    lblBanner->setText(kAdTagText);
    // Stays hidden until updateBarForPage gets a yes from the delegate for the page shown.
    lblBanner->setHidden(true);
    if (!bottomView) return;
    setCenterY(*lblBanner, bottomView->bounds().size.height / 2);
    bottomView->addSubview(lblBanner);
}

void KRTLazyInfinitePagingView::buildCaption(double width) {
    titleView = ui::Label::create({5, 0, width, kBottomBarHeight});
    titleView->setFont(gfx::Font::systemFont(15));
    titleView->setTextColor(gfx::Color::white());
    titleView->setBackgroundColor(gfx::Color::clear());
    if (bottomView) bottomView->addSubview(titleView);
}

// Gives the delegate only if it answers both the page count and the page view, the two things
// needed to show anything. The returned strong pointer keeps it alive while the caller uses it.
std::shared_ptr<KRTLazyInfinitePagingViewDelegate> KRTLazyInfinitePagingView::pagesSource() const {
    auto source = delegate.lock();
    if (!source || !source->responds(PagingOp::NumberOfPageInKRTLazyInfinitePagingView) ||
        !source->responds(PagingOp::KRTLazyInfinitePagingViewViewInPage)) {
        return nullptr;
    }
    return source;
}

// Starts again at page 0. The dots are placed before the page is shown because updateBarForPage
// takes the caption's width from the left edge of the page control.
void KRTLazyInfinitePagingView::reloadData() {
    const auto source = pagesSource();
    if (!source || !scrollView) return;
    const long pages = source->numberOfPageInKRTLazyInfinitePagingView(*this);
    const gfx::Size size = bounds().size;
    if (pages == 1) {
        scrollView->setContentSize(size);
    } else {
        // Three slots are enough for any number of pages, as the views are exchanged around the
        // middle one. A count of 0 also comes here, but then no page is placed, because index 0 is
        // out of range.
        scrollView->setContentSize({3 * size.width, size.height});
        scrollView->setContentOffset({size.width, 0});
    }
    placeDots(pages);
    _updateViewsWithCurrentPageIndex(0);
    if (pages >= 2 && autoPaging_) startTimer();
    if (pageControl) pageControl->setAlpha(pages > 1 ? 1 : 0);
}

void KRTLazyInfinitePagingView::placeDots(long pages) {
    const double w = bounds().size.width;
    const double n = static_cast<double>(pages);
    // Wide enough for the dots themselves (5 wide, 3 apart) from seven pages on.
    const double dotsWidth = std::max(6 * n + 10, 8 * n - 3);
    if (pageControl) {
        // With a width of 320 and three pages the dots take 28, so their left edge is at 286 in
        // style 3 and at 146 when centred.
        setLeft(*pageControl, style == 3 ? w - kRightDotsMargin - dotsWidth : (w - dotsWidth) / 2);
        setWidth(*pageControl, dotsWidth);
        pageControl->setNumberOfPages(pages);
    }
    if (lblBanner) {
        const double edge = pageControl ? left(*pageControl) : (bottomView ? right(*bottomView) : 0);
        // The tag ends 4 before the dots: with dots starting at 286 it covers 256 to 282.
        setRight(*lblBanner, edge - kAdTagGap);
    }
    if (titleView) setWidth(*titleView, pageControl ? left(*pageControl) : 0);
}

void KRTLazyInfinitePagingView::scrollToPageAtIndex(long index) { _updateViewsWithCurrentPageIndex(index); }

// Swipes, timed turns, reloads and direct jumps all come through here. The index is checked, not
// wrapped, so callers stepping past an end must wrap it first; an index out of range changes
// nothing.
void KRTLazyInfinitePagingView::_updateViewsWithCurrentPageIndex(long index) {
    const auto source = pagesSource();
    if (!source || !scrollView) return;
    const long pages = source->numberOfPageInKRTLazyInfinitePagingView(*this);
    if (index < 0 || index >= pages) return;
    currPageIndex = index;
    if (pageControl) pageControl->setCurrentPage(index);
    updateBarForPage(*source, index);
    placePageViews(*source, index, pages);
}

void KRTLazyInfinitePagingView::updateBarForPage(KRTLazyInfinitePagingViewDelegate& source, long index) {
    if (lblBanner && source.responds(PagingOp::KRTLazyInfinitePagingViewShouldShowBanner)) {
        lblBanner->setHidden(!source.KRTLazyInfinitePagingViewShouldShowBanner(*this, index));
    }
    if (titleView && source.responds(PagingOp::KRTLazyInfinitePagingViewTitleInPage)) {
        titleView->setText(source.KRTLazyInfinitePagingViewTitleInPage(*this, index));
    }
    // Must follow the tag's update above, since a visible tag takes 34 off the caption: with dots
    // starting at 286 the width is 252, otherwise 286.
    if (titleView) {
        const double room = pageControl ? left(*pageControl) : 0;
        const bool adShows = lblBanner && !lblBanner->isHidden();
        setWidth(*titleView, adShows ? room - kCaptionAdRoom : room);
    }
}

void KRTLazyInfinitePagingView::placePageViews(KRTLazyInfinitePagingViewDelegate& source, long index, long pages) {
    // The old views leave before new ones are requested, because the delegate may hand the same
    // views back. One that has meanwhile been put into another parent is left there.
    for (const auto& page : {prevPageView, currPageView, nextPageView}) {
        if (page && page->superview() == scrollView) page->removeFromSuperview();
    }
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    currPageView = source.KRTLazyInfinitePagingViewViewInPage(*this, index);
    if (pages < 2) {
        prevPageView = nullptr;
        nextPageView = nullptr;
        if (currPageView) currPageView->setFrame({0, 0, w, h});
        scrollView->setContentOffset({0, 0});
    } else {
        // With two pages both neighbours have the same index, so the delegate is asked for that
        // page twice. A single view returned for both would end up in the right-hand slot only, as
        // its frame is set there last.
        prevPageView = source.KRTLazyInfinitePagingViewViewInPage(*this, wrapped(index - 1, pages));
        nextPageView = source.KRTLazyInfinitePagingViewViewInPage(*this, wrapped(index + 1, pages));
        if (prevPageView) prevPageView->setFrame({0, 0, w, h});
        if (currPageView) currPageView->setFrame({w, 0, w, h});
        if (nextPageView) nextPageView->setFrame({2 * w, 0, w, h});
        // Jumps without animation. The current page now sits in the middle slot, so the picture
        // stays the same while a page becomes reachable on each side.
        scrollView->setContentOffset({w, 0});
    }
    // Counting from 0 puts the pages beneath anything else in the scroll view, and a missing page
    // uses up no position.
    long below = 0;
    for (const auto& page : {prevPageView, currPageView, nextPageView}) {
        if (page) scrollView->insertSubview(page, below++);
    }
}

void KRTLazyInfinitePagingView::setAutoPaging(bool on) {
    // Set before startTimer, which gives up when the flag is off.
    autoPaging_ = on;
    if (on) {
        startTimer();
    } else {
        stopTimer();
    }
}

void KRTLazyInfinitePagingView::startTimer() {
    // Stopping first means repeated calls leave one running timer, and the next turn comes a full
    // interval after the latest call.
    stopTimer();
    if (!autoPaging_) return;
    const auto source = delegate.lock();
    if (!source || !source->responds(PagingOp::NumberOfPageInKRTLazyInfinitePagingView)) return;
    if (source->numberOfPageInKRTLazyInfinitePagingView(*this) <= 1) return;
    // The run loop keeps the timer; the timer only points back at the carousel.
    std::weak_ptr<KRTLazyInfinitePagingView> weak = sharedAs<KRTLazyInfinitePagingView>();
    autoPagingTimer = fnd::Timer::scheduled(autoPagingDuration, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->autoPagingToNext();
    });
}

void KRTLazyInfinitePagingView::stopTimer() {
    if (autoPagingTimer) autoPagingTimer->invalidate();
    autoPagingTimer = nullptr;
}

void KRTLazyInfinitePagingView::autoPagingToNext() {
    // A tick that meets a moving or touched scroll view is skipped; the timer repeats, so the next
    // tick tries again.
    if (!scrollView || scrollView->isDecelerating() || scrollView->isDragging() || scrollView->isTracking()) return;
    const auto source = delegate.lock();
    if (!source || !source->responds(PagingOp::NumberOfPageInKRTLazyInfinitePagingView)) return;
    const long pages = source->numberOfPageInKRTLazyInfinitePagingView(*this);
    if (pages < 2) return;
    // The index moves on before the animation, while the dots and caption follow once the pages
    // are placed again. From the last of 5 pages, 4 + 1 reaches the count and gives 0.
    currPageIndex = currPageIndex + 1 >= pages ? 0 : currPageIndex + 1;
    scrollView->setContentOffset({2 * bounds().size.width, 0}, true);
    std::weak_ptr<KRTLazyInfinitePagingView> weak = sharedAs<KRTLazyInfinitePagingView>();
    // The views are placed again after a delay so that the animated scroll to the right-hand slot
    // can be seen first. The task reads currPageIndex when it runs, so it uses the index valid
    // then and not the one at posting.
    fnd::RunLoop::main().postAfter(
        kRecentreDelay,
        [weak] {
            if (auto self = weak.lock()) self->_updateViewsWithCurrentPageIndex(self->currPageIndex);
        },
        this);
}

void KRTLazyInfinitePagingView::setBottomBarBgColor(const std::optional<gfx::Color>& color) {
    bottomBarBgColor_ = color;
    if (bottomView) bottomView->setBackgroundColor(color);
}

void KRTLazyInfinitePagingView::tapped() {
    const auto source = delegate.lock();
    if (source && source->responds(PagingOp::KRTLazyInfinitePagingViewDidSelectedPage)) {
        // During a timed turn this already names the incoming page, as the index changes before
        // the scroll.
        source->KRTLazyInfinitePagingViewDidSelectedPage(*this, currPageIndex);
    }
}

void KRTLazyInfinitePagingView::scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) {
    // Keeps a timed turn from interfering with the drag; scrollViewDidEndDecelerating starts a
    // fresh interval.
    if (autoPaging_) stopTimer();
}

void KRTLazyInfinitePagingView::scrollViewDidEndDecelerating(ui::ScrollView& pager) {
    const auto source = delegate.lock();
    if (!source || !source->responds(PagingOp::NumberOfPageInKRTLazyInfinitePagingView)) return;
    if (autoPaging_) startTimer();
    const long pages = source->numberOfPageInKRTLazyInfinitePagingView(*this);
    const double x = pager.contentOffset().x;
    const double w = pager.bounds().size.width;
    // The resting offset tells which slot was reached. With a width of 320, 0 means the previous
    // page, 640 the next, and 320 leaves everything as it is. A single page rests at 0, and
    // wrapping -1 among one page gives 0 again.
    if (x < w) {
        _updateViewsWithCurrentPageIndex(wrapped(currPageIndex - 1, pages));
    } else if (x >= 2 * w) {
        _updateViewsWithCurrentPageIndex(wrapped(currPageIndex + 1, pages));
    }
}
