/*
 * Shows photos side by side in a paged scroll view, each page a zooming scroll view around one
 * image view, with a toolbar on top. photos_, zoomViews_ and imageViews_ share one index, and
 * currentPage_ is the place in them. When paging settles or setCurrentPageIndex is called,
 * loadPagesAroundCurrent fetches pictures near that page and drops distant ones, with loadedPages_
 * recording which pages were asked for. Taps and buttons end in close or in a delegate call. The
 * background and the toolbar's make-up are read from settings once, in viewDidLoad, so those have
 * to be set earlier.
 */
#include "platform/ui/photos/PhotoBrowser.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Length of the flight into the source view; a plain close uses the dismissal's own animation
// instead.
constexpr double kCloseSeconds = 0.25;

}  // namespace

std::shared_ptr<PhotoBrowser> PhotoBrowser::create(std::vector<std::shared_ptr<PhotoBrowserPhoto>> photos,
                                                   std::shared_ptr<View> animatedFromView) {
    auto browser = ViewController::create<PhotoBrowser>();
    browser->photos_ = std::move(photos);
    browser->sourceView_ = std::move(animatedFromView);
    return browser;
}

// Only records the page; buildPages and viewWillAppear act on it later, so it belongs before the
// view loads. With three photos 7 becomes 2 and -1 becomes 0. Without photos the index is 0
// although no such page exists, which is why photoAtIndex and pageImageView check their range.
void PhotoBrowser::setInitialPageIndex(long index) {
    const long last = std::max(0L, static_cast<long>(photos_.size()) - 1);
    initialPage_ = std::clamp(index, 0L, last);
    currentPage_ = initialPage_;
}

void PhotoBrowser::setCurrentPageIndex(long index) {
    const long last = std::max(0L, static_cast<long>(photos_.size()) - 1);
    currentPage_ = std::clamp(index, 0L, last);
    // Before the view loads there is no pager and no image view, so this call just stores the
    // index and the loading below finds nothing to do.
    if (pager_) pager_->setContentOffset({currentPage_ * pager_->bounds().size.width, 0});
    loadPagesAroundCurrent();
}

std::shared_ptr<PhotoBrowserPhoto> PhotoBrowser::photoAtIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(photos_.size())) return nullptr;
    return photos_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ImageView> PhotoBrowser::pageImageView(long index) const {
    // Also gives null for a valid photo index before buildPages has filled the list.
    if (index < 0 || index >= static_cast<long>(imageViews_.size())) return nullptr;
    return imageViews_[static_cast<std::size_t>(index)];
}

void PhotoBrowser::loadView() {
    auto root = View::create(Screen::mainScreen().bounds());
    root->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(root);
}

void PhotoBrowser::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(settings.useWhiteBackgroundColor ? gfx::Color::white() : gfx::Color::black());
    pager_ = ScrollView::create(view()->bounds());
    pager_->setPagingEnabled(true);
    pager_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // The browser is the delegate of the pager and of each page's zoom view alike, so its scroll
    // callbacks have to tell them apart by address.
    pager_->setDelegate(sharedAs<ScrollViewDelegate>());
    view()->addSubview(pager_);
    // Needs pager_ to be in place. The toolbar is built afterwards so that it lies above the
    // pages.
    buildPages();
    buildToolbar();
}

void PhotoBrowser::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    const auto size = pager_->bounds().size;
    // One page width per photo: three photos at 320 give 960, and page 2 starts at 640. The
    // content size goes first so that the offset falls inside it.
    pager_->setContentSize({size.width * static_cast<double>(photos_.size()), size.height});
    pager_->setContentOffset({currentPage_ * size.width, 0});
}

void PhotoBrowser::buildPages() {
    const auto size = view()->bounds().size;
    const std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        auto zoom = ScrollView::create({static_cast<double>(i) * size.width, 0, size.width, size.height});
        zoom->setMinimumZoomScale(1);
        zoom->setMaximumZoomScale(kMaximumZoom);
        zoom->setDelegate(sharedAs<ScrollViewDelegate>());
        auto image = ImageView::create({0, 0, size.width, size.height});
        image->setContentMode(ContentMode::ScaleAspectFit);
        image->setUserInteractionEnabled(true);
        zoom->addSubview(image);
        pager_->addSubview(zoom);
        const auto single = TapGestureRecognizer::create(weak, [weak](GestureRecognizer&) {
            if (const auto self = weak.lock()) self->handleSingleTap();
        });
        // Holds the page weakly: the page holds the image view, which holds this recognizer, so a
        // strong pointer would close a cycle.
        const auto twice = TapGestureRecognizer::create(weak, [zoom = std::weak_ptr<ScrollView>(zoom)](GestureRecognizer&) {
            // Any zoom above 1 goes back to 1; only an unzoomed page jumps to the maximum.
            if (const auto page = zoom.lock()) page->setZoomScale(page->zoomScale() > 1 ? 1 : kMaximumZoom, true);
        });
        twice->setNumberOfTapsRequired(2);
        // Without this the first tap of a double tap would count as a single tap and could close
        // the browser before the zoom.
        single->requireGestureRecognizerToFail(twice);
        image->addGestureRecognizer(single);
        image->addGestureRecognizer(twice);
        zoomViews_.push_back(zoom);
        imageViews_.push_back(image);
    }
    // Comes after the loop because it indexes imageViews_, which has to hold every page by then.
    loadPagesAroundCurrent();
}

// Works in two passes: first it drops pages out of range, then it asks for those in range that are
// not yet recorded. If kLoadedNeighbours were 1, going from page 3 to page 4 would drop 2, keep 3
// and 4, and load 5.
void PhotoBrowser::loadPagesAroundCurrent() {
    const auto near = [this](long index) { return std::abs(index - currentPage_) <= kLoadedNeighbours; };
    for (auto it = loadedPages_.begin(); it != loadedPages_.end();) {
        if (near(*it)) {
            ++it;
            continue;
        }
        // A page that fell behind lets its picture go; it loads again when it comes near.
        const auto& image = imageViews_[static_cast<std::size_t>(*it)];
        // Cancelled before the picture is cleared, so that a load still under way does not fill
        // the page again.
        cancelImageLoad(*image);
        image->setImage(gfx::Image());
        // The photo holds the picture as well; clearing only the image view would keep it in
        // memory.
        photos_[static_cast<std::size_t>(*it)]->setUnderlyingImage(gfx::Image());
        // erase returns the next position, so this branch must not advance the iterator itself.
        it = loadedPages_.erase(it);
    }
    const long count = static_cast<long>(imageViews_.size());
    for (long index = std::max(0L, currentPage_ - kLoadedNeighbours);
         index <= currentPage_ + kLoadedNeighbours && index < count; ++index) {
        // insert reports true only for a page not yet recorded, so a page in range is asked for
        // once. The record says nothing about success: a failed page is not asked for again here
        // until it has left the range and come back.
        if (loadedPages_.insert(index).second) loadPage(index);
    }
}

void PhotoBrowser::loadPage(long index) {
    const auto photo = photos_[static_cast<std::size_t>(index)];
    const std::weak_ptr<PhotoBrowserPhoto> weakPhoto = photo;
    const ImageLoadOptions options = photo->isOutsideContent() ? ImageLoadOption::OutsideContent : ImageLoadOption::None;
    setImageWithUrl(imageViews_[static_cast<std::size_t>(index)], photo->url(), gfx::Image(), options,
                    nullptr, [weakPhoto](const ImageLoadResult& result) {
                        // The weak pointer keeps a pending load from holding the photo alive, and
                        // a result without a picture leaves the photo as it was.
                        if (const auto loaded = weakPhoto.lock(); loaded && result.image) loaded->setUnderlyingImage(result.image);
                    });
}

void PhotoBrowser::buildToolbar() {
    const auto bounds = view()->bounds();
    toolbar_ = View::create({0, bounds.size.height - kToolbarHeight, bounds.size.width, kToolbarHeight});
    toolbar_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    toolbar_->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.5));
    view()->addSubview(toolbar_);
    const std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    doneButton_ = Button::create(gfx::Rect{bounds.size.width - 70, 0, 60, kToolbarHeight});
    doneButton_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    // doneButtonPressed reads the same setting again at each press, so changing it after loading
    // would leave the title out of step with the action.
    doneButton_->setTitle(settings.saveFunction ? "Save" : "Done", ControlStates::Normal);
    doneButton_->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->doneButtonPressed();
    }, ControlEvent::TouchUpInside);
    toolbar_->addSubview(doneButton_);
    // From here on actionButton_ may stay null; code using it has to allow for that.
    if (!settings.displayActionButton) return;
    actionButton_ = Button::create(gfx::Rect{10, 0, 60, kToolbarHeight});
    actionButton_->setTitle("Share", ControlStates::Normal);
    actionButton_->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->actionButtonPressed();
    }, ControlEvent::TouchUpInside);
    toolbar_->addSubview(actionButton_);
}

void PhotoBrowser::actionButtonPressed() {
    const auto owner = delegate();
    // The press reaches the delegate only if custom sharing is on, a delegate is there and it says
    // it answers this call.
    if (settings.useCustomShare && owner && owner->responds(PhotoBrowserDelegate::Op::ActionButtonPressedForPhotoAtIndex)) {
        owner->photoBrowserActionButtonPressedForPhotoAtIndex(*this, currentPage_);
    }
}

void PhotoBrowser::doneButtonPressed() {
    const auto owner = delegate();
    if (settings.saveFunction) {
        if (owner && owner->responds(PhotoBrowserDelegate::Op::DoneButtonPressedForPhotoAtIndex)) {
            owner->photoBrowserDoneButtonPressedForPhotoAtIndex(*this, currentPage_);
        }
        // In save mode the button does not close the browser; what follows the press is left to
        // the delegate.
        return;
    }
    close(false);
}

void PhotoBrowser::handleSingleTap() {
    if (!settings.dismissOnTouch) return;
    // The source view belongs to the photo the browser opened on, so after paging elsewhere the
    // browser closes plainly instead of flying into the wrong picture.
    close(sourceView_ && currentPage_ == initialPage_);
}

void PhotoBrowser::close(bool intoSource) {
    closedIntoSource_ = intoSource;
    const auto page = pageImageView(currentPage_);
    // Without photos there is no page to fly, so even a close into the source becomes a plain
    // dismissal.
    if (!intoSource || !page) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The source lies outside the browser's view, so its rectangle goes through the coordinates
    // both share (the null view) and then into the browser's own.
    const auto target = sourceView_->convertRectToView(sourceView_->bounds(), nullptr);
    const auto local = view()->convertRectFromView(target, nullptr);
    const std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    View::animate(
        kCloseSeconds, [page, local] { page->setFrame(local); },
        [weak](bool) {
            // Not animated, as the flight has already served as the closing animation. If the
            // browser is gone by then, nothing happens.
            if (const auto self = weak.lock()) self->dismissViewControllerAnimated(false);
        });
}

std::shared_ptr<View> PhotoBrowser::viewForZoomingInScrollView(ScrollView& scrollView) {
    for (std::size_t i = 0; i < zoomViews_.size(); ++i) {
        if (zoomViews_[i].get() == &scrollView) return imageViews_[i];
    }
    // The pager lands here, so only single pages zoom and never the whole row.
    return nullptr;
}

void PhotoBrowser::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    // Zoomed pages report here too; without this check, panning inside a picture would be taken
    // for a page change.
    if (&scrollView != pager_.get()) return;
    const double width = scrollView.bounds().size.width;
    // Rounds to the nearest page: an offset of 650 at width 320 is 2.03, so page 2. The width
    // check avoids dividing by zero before layout.
    if (width > 0) setCurrentPageIndex(static_cast<long>(std::lround(scrollView.contentOffset().x / width)));
}

}  // namespace ui
