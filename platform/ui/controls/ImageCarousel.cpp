/*
 * Shows pictures as pages of a scroll view and turns them by finger or by a repeating timer.
 * Setting the addresses rebuilds the pages, lays them out and restarts the timer. Scrolling
 * reports back through Paging, which updates the dots during movement and calls recentre() once it
 * stops, so that a copy page is swapped for its original. shownPage_ counts scroll pages including
 * the copies, while currentIndex() translates the scroll position into a picture index.
 */
#include "platform/ui/controls/ImageCarousel.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cmath>

namespace ui {

// Keeps the dots and the endless wrap in step with the finger.
class ImageCarousel::Paging : public ScrollViewDelegate {
public:
    explicit Paging(ImageCarousel& owner) : owner_(owner) {}
    void scrollViewDidScroll(ScrollView&) override { owner_.updateDots(); }
    void scrollViewWillBeginDragging(ScrollView&) override {
        // No turn while the finger holds the pictures; the count starts again when it lets go.
        if (owner_.timer_) owner_.timer_->invalidate();
        owner_.timer_.reset();
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool decelerate) override {
        // With deceleration still to come the pages are moving, so the jump is left to
        // scrollViewDidEndDecelerating.
        if (!decelerate) owner_.recentre();
        owner_.restartTimer();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { owner_.recentre(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { owner_.recentre(); }

private:
    ImageCarousel& owner_;
};

ImageCarousel::~ImageCarousel() {
    // The timer's callback holds the carousel weakly, so a running timer does not keep it alive
    // and has to be stopped here.
    if (timer_) timer_->invalidate();
}

void ImageCarousel::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setClipsToBounds(true);
    scroll_ = ScrollView::create({0, 0, frame.size.width, frame.size.height});
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setScrollsToTop(false);
    paging_ = std::make_shared<Paging>(*this);
    scroll_->setDelegate(paging_);
    addSubview(scroll_);
    dots_ = PageControl::create();
    dots_->setHidesForSinglePage(true);
    dots_->setUserInteractionEnabled(false);
    addSubview(dots_);
    // The carousel holds the recogniser, so a strong capture in its callback would form a cycle
    // and neither would be freed.
    const std::weak_ptr<ImageCarousel> weak = sharedAs<ImageCarousel>();
    addGestureRecognizer(TapGestureRecognizer::create(weak, [weak](GestureRecognizer&) {
        const auto self = weak.lock();
        if (self && self->onSelect_ && !self->urls_.empty()) self->onSelect_(self->currentIndex());
    }));
}


void ImageCarousel::setImageURLStringsGroup(std::vector<std::string> urls) {
    urls_ = std::move(urls);
    rebuildPages();
    restartTimer();
}

void ImageCarousel::setAutoScrollTimeInterval(double seconds) {
    interval_ = seconds;
    restartTimer();
}

void ImageCarousel::setCurrentPageDotColor(const gfx::Color& color) { dots_->setCurrentPageIndicatorTintColor(color); }

void ImageCarousel::setPageDotColor(const gfx::Color& color) { dots_->setPageIndicatorTintColor(color); }

// With more than one picture the pages are: a copy of the last, every picture, a copy of the
// first; the carousel rests on a real picture and jumps from a copy to its original.
void ImageCarousel::rebuildPages() {
    for (const auto& page : pages_) page->removeFromSuperview();
    pages_.clear();
    const auto count = static_cast<long>(urls_.size());
    std::vector<long> order;
    // Three pictures give the order 2, 0, 1, 2, 0: five pages, with the real ones at 1 to 3.
    if (count > 1) order.push_back(count - 1);
    for (long i = 0; i < count; ++i) order.push_back(i);
    if (count > 1) order.push_back(0);
    for (const long index : order) {
        auto page = ImageView::create();
        page->setContentMode(ContentMode::ScaleToFill);
        page->setClipsToBounds(true);
        setImageWithUrl(page, urls_[static_cast<std::size_t>(index)], placeholder_);
        scroll_->addSubview(page);
        pages_.push_back(std::move(page));
    }
    dots_->setNumberOfPages(count);
    // Page 1 is the first picture when there are copies. It must be set before the layout below,
    // which scrolls to shownPage_.
    shownPage_ = count > 1 ? 1 : 0;
    setNeedsLayout();
    layoutIfNeeded();
}

// With three pictures, page 0 is the copy of the last and gives 2, page 4 is the copy of the first
// and gives 0, and page 2 gives 1. Before the view has a width, shownPage_ stands in for the
// scroll position.
long ImageCarousel::currentIndex() const {
    const auto count = static_cast<long>(urls_.size());
    if (count <= 1) return 0;
    const double width = bounds().size.width;
    const long page = width > 0 ? std::lround(scroll_->contentOffset().x / width) : shownPage_;
    if (page <= 0) return count - 1;
    if (page > count) return 0;
    return page - 1;
}

void ImageCarousel::updateDots() {
    const double width = bounds().size.width;
    // Rounds to the nearest page, so the dots change halfway: offset 490 at width 320 is 1.53 and
    // counts as page 2.
    if (width > 0) shownPage_ = std::lround(scroll_->contentOffset().x / width);
    dots_->setCurrentPage(currentIndex());
}

void ImageCarousel::recentre() {
    const auto count = static_cast<long>(urls_.size());
    const double width = bounds().size.width;
    if (count <= 1 || width <= 0) return;
    const long index = currentIndex();
    // From page 4 of three pictures the index is 0, so the scroll view moves to page 1, which
    // shows the same picture.
    shownPage_ = index + 1;
    scroll_->setContentOffset({width * static_cast<double>(shownPage_), 0});
    dots_->setCurrentPage(index);
}

void ImageCarousel::turnToNextPage() {
    const double width = bounds().size.width;
    if (urls_.size() <= 1 || width <= 0 || scroll_->isDragging()) return;
    // Starting from a real page guarantees that a next one exists. From the last picture this
    // scrolls onto the copy of the first, and the end of the animation recentres it.
    recentre();
    scroll_->setContentOffset({width * static_cast<double>(shownPage_ + 1), 0}, true);
}

void ImageCarousel::restartTimer() {
    // The old timer is dropped first, so two never run together and the wait starts again in full.
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (interval_ <= 0 || urls_.size() <= 1) return;
    const std::weak_ptr<ImageCarousel> weak = sharedAs<ImageCarousel>();
    timer_ = fnd::Timer::scheduled(interval_, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->turnToNextPage();
    });
}

void ImageCarousel::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    scroll_->setFrame({0, 0, size.width, size.height});
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setFrame({size.width * static_cast<double>(i), 0, size.width, size.height});
    }
    scroll_->setContentSize({size.width * static_cast<double>(pages_.size()), size.height});
    // Offsets are in points and depend on the width, so the position is rebuilt from the page
    // number: page 2 is at 640 for width 320 and at 750 for width 375.
    scroll_->setContentOffset({size.width * static_cast<double>(shownPage_), 0});
    const auto dotsSize = dots_->sizeForNumberOfPages(dots_->numberOfPages());
    dots_->setFrame({size.width - kDotsMargin - dotsSize.width, size.height - dotsSize.height, dotsSize.width,
                     dotsSize.height});
    dots_->setCurrentPage(currentIndex());
}

}  // namespace ui
