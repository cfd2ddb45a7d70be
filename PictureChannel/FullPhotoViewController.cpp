/*
 * Runs a full-screen pager over a list of thumbnail views. Loading the view makes an empty pager
 * and the optional buttons; the first appearance measures the thumbnails and starts the opening
 * flight, and the pages are built only when that flight ends. The current page number is the
 * shared state: scrolling updates it, while layout, loading, sharing and closing read it. Page
 * pictures sit in a list whose positions equal the page numbers, and a set records which pages
 * were told to load. Delayed callbacks that need the viewer hold it weakly and do nothing once it
 * is gone.
 */
#include "PictureChannel/FullPhotoViewController.h"

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/LayoutPassView.h"
#include "core/RemoteImages.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/scroll/ScrollView.h"

#include <cmath>

namespace {

constexpr double kButtonSide = 50;
constexpr double kButtonInset = 8;
// Used in three places that must agree: the zoom limit of a page, the scale a double tap goes to,
// and the pixel size a saved picture is decoded to.
constexpr double kMaximumZoom = 2;

gfx::Color barColour() { return gfx::Color::rgb255(103, 178, 250); }

// A saved picture, read and decoded (off the main thread), no larger than `longestSide` pixels
// either way: a page never holds more than the screen can show at the largest zoom.
gfx::Image decodeSavedPicture(const std::filesystem::path& file, double longestSide) {
    const gfx::Image picture = gfx::Image::fromFile(file, 1);
    const gfx::Size size = picture.size();
    // A failed read, an animated picture and one that already fits are returned as they are, so
    // the division below only sees a picture with a side above the limit.
    if (picture.isNull() || picture.isAnimated() || (size.width <= longestSide && size.height <= longestSide)) {
        return picture;
    }
    // The smaller ratio keeps both sides within the limit and the shape unchanged: 8000 by 2000
    // with a limit of 4000 gives ratios 0.5 and 2, so the result is 4000 by 1000.
    const double fit = std::min(longestSide / size.width, longestSide / size.height);
    // The floor of 1 protects very thin pictures: 10000 by 1 with a limit of 4000 would otherwise
    // round its short side from 0.4 to 0.
    return picture.scaledTo({std::max(1.0, std::round(size.width * fit)), std::max(1.0, std::round(size.height * fit))});
}

// The part of a zoom view of `size` to show at `scale` around `center`.
gfx::Rect rectAround(gfx::Size size, double scale, gfx::Point center) {
    // A higher scale shows a smaller part: a 400 by 800 view at scale 2 shows 200 by 400, and
    // around (100, 300) that part starts at (0, 100). Nothing is clamped here, so a center near an
    // edge gives a negative origin.
    const gfx::Size shown{size.width / scale, size.height / scale};
    return {center.x - shown.width / 2, center.y - shown.height / 2, shown.width, shown.height};
}

}  // namespace

// The blocks have to be known before the view loads, because makeButtons looks at them once to
// decide which buttons exist. A block assigned after that adds no button.
std::shared_ptr<FullPhotoViewController> FullPhotoViewController::create(std::vector<std::shared_ptr<ui::View>> imageViews,
                                                                         std::optional<std::vector<ImgUrl>> imgUrls,
                                                                         std::uint64_t imageIndex, PhotoBlock shareBlock,
                                                                         PhotoBlock saveBlock) {
    auto viewer = ui::ViewController::create<FullPhotoViewController>();
    viewer->imageViews = std::move(imageViews);
    viewer->imgUrls = std::move(imgUrls);
    viewer->imageIndex = imageIndex;
    viewer->shareBlock = std::move(shareBlock);
    viewer->saveBlock = std::move(saveBlock);
    return viewer;
}

void FullPhotoViewController::showOnViewController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    oldViewController = controller;
    // Makes onDismiss fly the picture back to its thumbnail. A viewer presented in another way
    // keeps this false and closes with the ordinary animated dismissal.
    shownOnController_ = true;
    controller->presentViewController(sharedAs<ui::ViewController>(), false);
}

void FullPhotoViewController::loadView() {
    // Paired with viewDidDisappear, which shows the status bar again.
    ui::Application::sharedApplication().setStatusBarHidden(true, ui::StatusBarAnimation::Fade);
    LayoutPassView::installAsRootOf(*this, &FullPhotoViewController::viewWillLayoutSubviews);
    view()->setBackgroundColor(gfx::Color::black());
}

void FullPhotoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::black());
    // buildPage appends to this list, so it has to start empty for position j to be page j.
    photos.clear();
    scrollView = ui::ScrollView::create(view()->bounds());
    scrollView->setPagingEnabled(true);
    scrollView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The viewer is also the delegate of every page's zoom view, so the delegate methods compare
    // addresses to tell the pager from a page.
    scrollView->setDelegate(sharedAs<ui::ScrollViewDelegate>());
    view()->addSubview(scrollView);
    // Comes after the pager is set up because the button positions are taken from its frame. The
    // buttons go into the root view, not the pager, so they do not scroll away with the pages.
    makeButtons();
}

void FullPhotoViewController::makeButtons() {
    using namespace ui::Autoresizing;
    const auto bounds = scrollView->frame();
    const auto margins = FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin;
    // The viewer owns the buttons, so a strong capture in their handlers would form a cycle that
    // keeps the viewer alive.
    const std::weak_ptr<FullPhotoViewController> weak = sharedAs<FullPhotoViewController>();
    auto& images = gfx::ImageLibrary::shared();
    if (shareBlock) {
        // Lower right corner: in bounds of 400 by 800 the button starts at (342, 742), which
        // leaves 8 to both edges.
        shareBtn = ui::Button::create(gfx::Rect{bounds.maxX() - kButtonInset - kButtonSide,
                                                bounds.maxY() - kButtonInset - kButtonSide, kButtonSide, kButtonSide});
        shareBtn->setAutoresizingMask(margins);
        shareBtn->setImage(images.imageNamed("navc_share"), ui::ControlStates::Normal);
        // Insets of 15 on each side of a 50 wide button leave 20 by 20 for the symbol, while the
        // whole button still takes taps.
        shareBtn->setImageEdgeInsets({15, 15, 15, 15});
        shareBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        shareBtn->addTarget(weak, [weak] {
            if (const auto self = weak.lock()) self->shareTouch();
        }, ui::ControlEvent::TouchUpInside);
        view()->addSubview(shareBtn);
    }
    if (saveBlock) {
        // Mirrors the share button in the lower left corner; with the same bounds of 400 by 800 it
        // starts at (8, 742).
        saveBtn = ui::Button::create(gfx::Rect{bounds.origin.x + kButtonInset, bounds.maxY() - kButtonInset - kButtonSide,
                                               kButtonSide, kButtonSide});
        saveBtn->setAutoresizingMask(margins);
        saveBtn->setImage(images.imageNamed("Posts_saveImage"), ui::ControlStates::Normal);
        saveBtn->addTarget(weak, [weak] {
            if (const auto self = weak.lock()) self->saveTouch();
        }, ui::ControlEvent::TouchUpInside);
        view()->addSubview(saveBtn);
    }
}

void FullPhotoViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    const auto size = view()->bounds().size;
    // One page width for each thumbnail: three thumbnails in a 400 wide view give a content width
    // of 1200.
    scrollView->setContentSize({static_cast<double>(imageViews.size()) * size.width, size.height});
    // Must run before flyIn, which takes its starting frame from oldFrames.
    recordFrames();
    // The flight and the pages run once; a later appearance only records the frames again.
    if (opened_) return;
    opened_ = true;
    flyIn();
}

void FullPhotoViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
}

void FullPhotoViewController::recordFrames() {
    oldFrames.clear();
    for (const auto& thumbnail : imageViews) {
        // A null thumbnail still gets an entry, an empty rectangle, so that positions in oldFrames
        // keep matching the page numbers.
        oldFrames.push_back(thumbnail ? thumbnail->convertRectToView(thumbnail->bounds(), nullptr) : gfx::Rect{});
    }
}

// Gives an empty picture when j is out of range, or when the thumbnail is null or not an image
// view. The share and save blocks receive this result, so for a button thumbnail they get an empty
// picture, unlike thumbnailPicture.
gfx::Image FullPhotoViewController::imageViewThumbnail(std::uint64_t j) const {
    if (j >= imageViews.size()) return {};
    const auto image = std::dynamic_pointer_cast<ui::ImageView>(imageViews[j]);
    return image ? image->image() : gfx::Image();
}

gfx::Image FullPhotoViewController::thumbnailPicture(std::uint64_t j) const {
    if (j >= imageViews.size()) return {};
    if (const auto button = std::dynamic_pointer_cast<ui::Button>(imageViews[j])) return button->currentBackgroundImage();
    return imageViewThumbnail(j);
}

void FullPhotoViewController::flyIn() {
    // An index without a recorded frame makes the picture grow from an empty rectangle instead of
    // failing.
    const gfx::Rect from = imageIndex < oldFrames.size() ? oldFrames[imageIndex] : gfx::Rect{};
    flying_ = ui::ImageView::create(from);
    flying_->setImage(thumbnailPicture(imageIndex));
    flying_->setContentMode(ui::ContentMode::ScaleAspectFit);
    view()->addSubview(flying_);
    const std::weak_ptr<FullPhotoViewController> weak = sharedAs<FullPhotoViewController>();
    const auto target = view()->bounds();
    ui::View::animate(
        kFlightSeconds,
        [flying = flying_, target] { flying->setFrame(target); },
        [weak](bool) {
            const auto self = weak.lock();
            if (!self) return;
            // The pages are built before the flying picture is removed, so the picture is already
            // on its page when the copy above it goes and no black shows between them.
            self->buildPages();
            if (self->flying_) self->flying_->removeFromSuperview();
            self->flying_.reset();
        });
}

// Every page gets its views at once, but only those around the current one start loading. The
// loading step comes last because it works on the photos list that buildPage fills.
void FullPhotoViewController::buildPages() {
    for (std::uint64_t j = 0; j < imageViews.size(); ++j) buildPage(j);
    // Jumps straight to the opened page: index 2 with pages 400 wide gives an offset of 800.
    scrollView->setContentOffset({static_cast<double>(imageIndex) * scrollView->bounds().size.width, 0});
    loadPagesAroundCurrent();
}

bool FullPhotoViewController::isNearCurrent(std::uint64_t j) const {
    // Written with additions because the numbers are unsigned: imageIndex - 1 would wrap to a huge
    // value on page 0. With one neighbour and page 5 current, pages 4 to 6 are near.
    return j + kLoadedNeighbours >= imageIndex && j <= imageIndex + kLoadedNeighbours;
}

void FullPhotoViewController::loadPagesAroundCurrent() {
    // Pages that left the window go back to their resting picture, which lets their full
    // picture go; pages that came into it load theirs.
    for (auto it = loadedPages_.begin(); it != loadedPages_.end();) {
        // A number past the end of photos is stepped over, as there is no view to reset for it.
        if (isNearCurrent(*it) || *it >= photos.size()) {
            ++it;
            continue;
        }
        // The load is cancelled before the resting picture is set, so that a late result does not
        // replace it.
        ui::cancelImageLoad(*photos[*it]);
        photos[*it]->setImage(restingPicture(*it));
        if (const auto bar = pageBar(*it)) bar->setHidden(true);
        // erase returns the next position, so this path must not advance the iterator again.
        // Forgetting the page also lets it load anew when it comes near.
        it = loadedPages_.erase(it);
    }
    // Stops at 0 instead of wrapping below it when the current page is the first.
    const std::uint64_t first = imageIndex > kLoadedNeighbours ? imageIndex - kLoadedNeighbours : 0;
    for (std::uint64_t j = first; j <= imageIndex + kLoadedNeighbours && j < photos.size(); ++j) {
        // insert reports true only for a page that was not in the set, so pages still near are not
        // loaded twice. Moving from page 2 to 3 drops page 1, keeps 2 and 3 and loads 4.
        if (loadedPages_.insert(j).second) loadPage(j, photos[j], pageBar(j));
    }
}

gfx::Image FullPhotoViewController::restingPicture(std::uint64_t j) const {
    if (!imgUrls || imgUrls->empty()) return thumbnailPicture(j);
    // An address list shorter than the thumbnails leaves the remaining pages without a picture.
    if (j >= imgUrls->size()) return {};
    if (const auto* ready = std::get_if<gfx::Image>(&(*imgUrls)[j])) return *ready;
    // Reads imageViews without a range check, so j has to be the number of an existing page. With
    // an address to load, a thumbnail that is not an image view shows the placeholder, even if it
    // is a button with a background.
    const bool imageThumbnail = std::dynamic_pointer_cast<ui::ImageView>(imageViews[j]) != nullptr;
    return imageThumbnail ? imageViewThumbnail(j) : gfx::ImageLibrary::shared().imageNamed("placehold1");
}

// Has to be called for j = 0, 1, 2 and so on without gaps, because the picture is appended to
// photos and later looked up by page number.
void FullPhotoViewController::buildPage(std::uint64_t j) {
    using namespace ui::Autoresizing;
    const auto size = view()->bounds().size;
    auto zoom = ui::ScrollView::create({static_cast<double>(j) * size.width, 0, size.width, size.height});
    // pageZoomView finds the page by this tag; page 2 gets 9999 + 2 = 10001.
    zoom->setTag(kFirstPageTag + static_cast<long>(j));
    zoom->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                              FlexibleTopMargin | FlexibleBottomMargin);
    zoom->setMinimumZoomScale(1);
    zoom->setMaximumZoomScale(kMaximumZoom);
    zoom->setDelegate(sharedAs<ui::ScrollViewDelegate>());
    scrollView->addSubview(zoom);
    auto photo = ui::ImageView::create({0, 0, size.width, size.height});
    photo->setContentMode(ui::ContentMode::ScaleAspectFit);
    photo->setUserInteractionEnabled(true);
    photo->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    zoom->addSubview(photo);
    photos.push_back(photo);
    const std::weak_ptr<FullPhotoViewController> weak = sharedAs<FullPhotoViewController>();
    const auto single = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->onDismiss();
    });
    const auto twice = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->doubleTapRecognizer(recognizer);
    });
    twice->setNumberOfTapsRequired(2);
    // Without this the first tap of a double tap would already close the viewer.
    single->requireGestureRecognizerToFail(twice);
    photo->addGestureRecognizer(single);
    photo->addGestureRecognizer(twice);
    // Starts with no width and grows as data arrives. pageBar takes the first image view inside
    // the picture as the bar, so another image view must not be added before it.
    auto bar = ui::ImageView::create({0, 0, 0, kBarHeight});
    bar->setBackgroundColor(barColour());
    photo->addSubview(bar);
    photo->setImage(restingPicture(j));
}

void FullPhotoViewController::loadPage(std::uint64_t j, const std::shared_ptr<ui::ImageView>& photo,
                                       const std::shared_ptr<ui::ImageView>& bar) {
    const gfx::Image placeholder = restingPicture(j);
    // Stays null for a ready picture, a missing list or a list that is too short; in those cases
    // the resting picture is all the page shows.
    const auto* url = imgUrls && j < imgUrls->size() ? std::get_if<std::string>(&(*imgUrls)[j]) : nullptr;
    if (!url) {
        photo->setImage(placeholder);
        return;
    }
    // A picture the user saved is read from its file; the web picture loader takes no local file.
    if (const auto file = ImageManger::sharedManager().imageAblumPathForURL(*url)) {
        photo->setImage(placeholder);
        loadSavedPage(j, photo, *file);
        return;
    }
    // A download can outlast the viewer, so its callbacks hold the root view and the bar weakly.
    const std::weak_ptr<ui::View> root = view();
    const std::weak_ptr<ui::ImageView> weakBar = bar;
    imageWithUrlStr(
        photo, *url, placeholder,
        [root, weakBar](std::int64_t received, std::int64_t expected) {
            const auto shown = weakBar.lock();
            const auto host = root.lock();
            // Without a known total there is no fraction to draw, and a total of 0 would divide by
            // zero.
            if (!shown || !host || expected <= 0) return;
            shown->setHidden(false);
            // The bar's width is the loaded share of the view: 30 of 120 bytes in a 400 wide view
            // gives 100.
            const double width = static_cast<double>(received) / static_cast<double>(expected) * host->bounds().size.width;
            ui::View::animate(0.1, [shown, width] {
                auto frame = shown->frame();
                frame.size.width = width;
                shown->setFrame(frame);
            });
        },
        [weakBar](const ui::ImageLoadResult&) {
            // The result is not looked at, so the bar is hidden after a failed load as well.
            if (const auto shown = weakBar.lock()) shown->setHidden(true);
        });
}

void FullPhotoViewController::loadSavedPage(std::uint64_t j, const std::shared_ptr<ui::ImageView>& photo,
                                            const std::filesystem::path& file) {
    const auto& screen = ui::Screen::mainScreen();
    const auto screenSize = screen.bounds().size;
    // The longest screen side in pixels at full zoom: a 400 by 800 screen with scale 3 gives 800 *
    // 3 * 2 = 4800. It is worked out here, before the work moves to another thread.
    const double longestSide = std::max(screenSize.width, screenSize.height) * screen.scale() * kMaximumZoom;
    const std::weak_ptr<FullPhotoViewController> weak = sharedAs<FullPhotoViewController>();
    const std::weak_ptr<ui::ImageView> weakPhoto = photo;
    fnd::WorkQueue::global().async([weak, weakPhoto, j, file, longestSide] {
        gfx::Image picture = decodeSavedPicture(file, longestSide);
        // Views and the viewer's lists are used on the main thread, so the decoded picture is
        // passed back there before any check is made.
        fnd::RunLoop::main().post([weak, weakPhoto, j, picture = std::move(picture)] {
            const auto self = weak.lock();
            const auto shown = weakPhoto.lock();
            // Only a page still built and near the current one takes its picture.
            if (!self || !shown || !picture || !self->loadedPages_.contains(j)) return;
            // The page number alone is not enough: the list may have been cleared in the meantime,
            // so the same view must still stand at position j.
            if (j >= self->photos.size() || self->photos[j] != shown) return;
            shown->setImage(picture);
        });
    });
}

void FullPhotoViewController::viewWillLayoutSubviews() {
    // A layout pass may come before viewDidLoad has made the pager.
    if (!scrollView) return;
    scrollView->setFrame(view()->bounds());
    const auto size = scrollView->bounds().size;
    scrollView->setContentSize({size.width * static_cast<double>(imageViews.size()), size.height});
    // The offset depends on the page width, so it is set again after a size change: page 2 lies at
    // 800 when pages are 400 wide and at 1600 when they are 800 wide.
    scrollView->setContentOffset({static_cast<double>(imageIndex) * size.width, 0});
}

ui::InterfaceOrientationMask FullPhotoViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMasks::All;
}

void FullPhotoViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation, double) {
    const auto zoom = pageZoomView(imageIndex);
    // Only a page at exactly the maximum scale is reset; one pinched to 1.5, for example, keeps
    // its scale.
    if (zoom && zoom->zoomScale() == kMaximumZoom) zoom->setZoomScale(1, true);
}

// Empty when the current page has a ready picture instead of an address, or when no entry exists
// for it.
std::string FullPhotoViewController::currentURL() const {
    if (!imgUrls || imageIndex >= imgUrls->size()) return "";
    const auto* text = std::get_if<std::string>(&(*imgUrls)[imageIndex]);
    return text ? *text : "";
}

void FullPhotoViewController::shareTouch() {
    // The block receives the viewer itself because nothing here closes it; that choice is left to
    // the block.
    if (shareBlock) shareBlock(currentURL(), imageViewThumbnail(imageIndex), *this);
}

void FullPhotoViewController::saveTouch() {
    if (saveBlock) saveBlock(currentURL(), imageViewThumbnail(imageIndex), *this);
}

// Takes the zoom views out of the pager, stops the running loads and then forgets the pages.
// Clearing loadedPages_ also makes loadSavedPage drop a picture whose decoding finishes later.
void FullPhotoViewController::removePages() {
    for (std::uint64_t j = 0; j < imageViews.size(); ++j) {
        if (const auto page = pageZoomView(j)) page->removeFromSuperview();
    }
    for (const auto& photo : photos) ui::cancelImageLoad(*photo);
    photos.clear();
    loadedPages_.clear();
}

void FullPhotoViewController::onDismiss() {
    if (!shownOnController_) {
        if (DismissBlock) DismissBlock();
        dismissViewControllerAnimated(true);
        return;
    }
    const auto window = ui::Window::keyWindow();
    // The thumbnail's picture makes the flight back, not the full one, with the placeholder
    // standing in if there is none.
    gfx::Image picture = thumbnailPicture(imageIndex);
    if (!picture) picture = gfx::ImageLibrary::shared().imageNamed("placehold1");
    flying_ = ui::ImageView::create(view()->bounds());
    flying_->setImage(picture);
    flying_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The copy goes into the window and fills the same area as the viewer, so it covers the pages
    // while they are removed next.
    if (window) window->addSubview(flying_);
    removePages();
    // Uses the page shown now, so after paging from picture 1 to 3 the flight ends at thumbnail 3.
    const gfx::Rect target = imageIndex < oldFrames.size() ? oldFrames[imageIndex] : gfx::Rect{};
    const std::weak_ptr<FullPhotoViewController> weak = sharedAs<FullPhotoViewController>();
    ui::View::animate(
        kFlightSeconds, [flying = flying_, target] { flying->setFrame(target); },
        [weak](bool) {
            const auto self = weak.lock();
            if (!self) return;
            if (self->flying_) self->flying_->removeFromSuperview();
            self->flying_.reset();
            // The caller is told before the dismissal starts. The dismissal itself is not
            // animated, because the flight has already been the animation.
            if (self->DismissBlock) self->DismissBlock();
            self->dismissViewControllerAnimated(false);
        });
}

// Returns null until buildPages has run and again after removePages, so callers have to check the
// result.
std::shared_ptr<ui::ScrollView> FullPhotoViewController::pageZoomView(std::uint64_t j) const {
    if (!scrollView) return nullptr;
    const long tag = kFirstPageTag + static_cast<long>(j);
    for (const auto& subview : scrollView->subviews()) {
        if (subview->tag() == tag) return std::dynamic_pointer_cast<ui::ScrollView>(subview);
    }
    return nullptr;
}

std::shared_ptr<ui::ImageView> FullPhotoViewController::pageBar(std::uint64_t j) const {
    if (j >= photos.size()) return nullptr;
    for (const auto& subview : photos[j]->subviews()) {
        if (auto bar = std::dynamic_pointer_cast<ui::ImageView>(subview)) return bar;
    }
    return nullptr;
}

void FullPhotoViewController::doubleTapRecognizer(ui::GestureRecognizer& recognizer) {
    const auto photo = std::dynamic_pointer_cast<ui::ImageView>(recognizer.view());
    if (!photo) return;
    // Relies on buildPage putting the picture directly inside its zoom view.
    const auto zoom = std::dynamic_pointer_cast<ui::ScrollView>(photo->superview());
    if (!zoom) return;
    // Any scale other than 1 goes back to 1, so a page pinched to 1.5 shrinks on a double tap,
    // while a page at 1 grows to 2.
    const double scale = zoom->zoomScale() != 1 ? 1 : kMaximumZoom;
    zoom->zoomToRect(rectAround(zoom->frame().size, scale, recognizer.locationInView(photo)), true);
}

gfx::Rect FullPhotoViewController::zoomRectForScale(double scale, gfx::Point center) const {
    const auto zoom = pageZoomView(imageIndex);
    // Without a built page the size is zero, and the result is an empty rectangle at the center.
    return rectAround(zoom ? zoom->frame().size : gfx::Size{}, scale, center);
}

std::shared_ptr<ui::View> FullPhotoViewController::viewForZoomingInScrollView(ui::ScrollView& zoom) {
    // Returning no view keeps the pager itself from zooming.
    if (&zoom == scrollView.get()) return nullptr;
    // Each page zooms its own picture.
    for (const auto& photo : photos) {
        if (photo->superview().get() == &zoom) return photo;
    }
    return nullptr;
}

void FullPhotoViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrolled) {
    // The zoom views report here too; taking their offsets would set a wrong page number.
    if (&scrolled != scrollView.get()) return;
    const double width = scrolled.bounds().size.width;
    // A pager without width has no pages to count and would divide by zero. Otherwise an offset of
    // 799.6 with pages 400 wide rounds to page 2, where cutting off the fraction would give 1.
    if (width <= 0) return;
    // The nearest page: an offset a hair past a page boundary still belongs to that page.
    imageIndex = static_cast<std::uint64_t>(std::max(0.0, std::round(scrolled.contentOffset().x / width)));
    // Before the opening flight ends there are no pages yet; the new index is still kept, and
    // buildPages starts from it.
    if (!photos.empty()) loadPagesAroundCurrent();
}
