/*
 * Pages through a circular list with three reused image views rather than one view per picture.
 * The pages are built first, then the list is stored and the offset put on the centre page, and
 * setCurIndex then fills the pages, which needs both earlier steps. When a swipe comes to rest,
 * its offset becomes a step of the index, the pages are refilled and the offset jumps back to the
 * centre. Animated pictures are decoded on a work queue and handed over on the main loop, where
 * they are kept by item while that item is on one of the pages.
 */
#include "PictureChannel/MRImgShowView.h"

#include "core/RemoteImages.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <cmath>

namespace {

// The position in this table is the page number: entry i names the image view at x = i * width, so
// entry 1 must stay the centre.
constexpr const char* kKeys[] = {"imgLeft", "imgCenter", "imgRight"};

// The animated picture of a GIF file given by its file URL (or path).
gfx::Image animatedPictureAt(const std::string& url) {
    std::string path = url;
    if (fnd::hasPrefix(path, "file://")) path = fnd::percentDecode(path.substr(7)).value_or("");
    return gfx::Image::fromFile(path);
}

}  // namespace

std::shared_ptr<MRImgShowView> MRImgShowView::create(const gfx::Rect& frame, std::vector<Element> source,
                                                     std::int64_t index) {
    auto view = make<MRImgShowView>(frame);
    view->initScrollView();
    view->setImgSource(std::move(source));
    view->setCurIndex(index);
    return view;
}

void MRImgShowView::initScrollView() {
    using namespace ui::Autoresizing;
    const auto size = frame().size;
    for (int i = 0; i < 3; ++i) {
        // With a width of 320 the pages start at 0, 320 and 640.
        auto zoom = ui::ScrollView::create({i * size.width, 0, size.width, size.height});
        zoom->setBackgroundColor(gfx::Color::clear());
        zoom->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin);
        auto image = ui::ImageView::create({0, 0, size.width, size.height});
        image->setContentMode(ui::ContentMode::ScaleAspectFit);
        image->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin);
        zoom->addSubview(image);
        addSubview(zoom);
        imgViewDic_[kKeys[i]] = image;
        if (i == 1) {
            zoom->setMinimumZoomScale(1);
            zoom->setMaximumZoomScale(kMaximumZoom);
            // This object is the delegate of both the centre page and the outer paging view, so
            // the delegate methods compare addresses to tell which one is calling.
            zoom->setDelegate(sharedAs<ui::ScrollViewDelegate>());
            scrCenter_ = zoom;
        }
    }
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(gfx::Color::clear());
    setDelegate(sharedAs<ui::ScrollViewDelegate>());
    // The view owns the recognizer, so a strong reference in the handler would keep the view alive
    // for good.
    const std::weak_ptr<MRImgShowView> weak = sharedAs<MRImgShowView>();
    doubleTap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->doubleTapClick(recognizer);
    });
    doubleTap_->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap_);
}

std::shared_ptr<ui::ImageView> MRImgShowView::imageViewNamed(const std::string& key) const {
    // A lookup with [] would add a null entry for an unknown key, so find is used.
    const auto found = imgViewDic_.find(key);
    return found == imgViewDic_.end() ? nullptr : found->second;
}

// Leaves curIndex_ and the shown pictures alone; setCurIndex must follow to fill the pages from
// the new list.
void MRImgShowView::setImgSource(std::vector<Element> source) {
    imgSource_ = std::move(source);
    // Both containers are keyed by raw item addresses, which stay valid only while imgSource_
    // holds the items. Clearing them with the old list also makes a decode still running end
    // without effect.
    animations_.clear();
    decoding_.clear();
    const auto size = frame().size;
    setContentSize({3 * size.width, size.height});
    setContentOffset({size.width, 0});
}

std::vector<MRImgShowView::Element> MRImgShowView::imgListFromIndex(const std::vector<Element>& list,
                                                                   std::int64_t index) {
    const auto count = static_cast<std::int64_t>(list.size());
    if (count == 0 || index < 0 || index >= count) return {};
    // Adding count keeps the remainder from going negative: with 4 elements and index 0, the
    // previous one is (-1 + 4) % 4 = 3. A list of one element gives that element three times.
    const auto at = [&list, count](std::int64_t i) { return list[static_cast<std::size_t>((i + count) % count)]; };
    return {at(index - 1), at(index), at(index + 1)};
}

// With 5 pictures, -1 goes to 4, 5 goes to 0 and 7 keeps the index. The pages are refilled even
// when the index stays, which is how a new list gets shown.
void MRImgShowView::setCurIndex(std::int64_t index) {
    const auto count = static_cast<std::int64_t>(imgSource_.size());
    if (index >= 0 && index < count) {
        curIndex_ = index;
    } else if (index == -1 && count > 0) {
        curIndex_ = count - 1;
    } else if (index == count) {
        curIndex_ = 0;
    }
    if (imgSource_.empty()) return;
    setAllImgVContentFromImage(imgListFromIndex(imgSource_, curIndex_));
}

void MRImgShowView::setAllImgVContentFromImage(const std::vector<Element>& triple) {
    if (triple.size() != 3) return;
    for (int i = 0; i < 3; ++i) {
        const auto& view = imgViewDic_[kKeys[i]];
        if (const auto* url = std::get_if<std::string>(&triple[i])) {
            imageWithUrlStr(view, *url, gfx::ImageLibrary::shared().imageNamed("placehold1"));
        } else if (const auto* item = std::get_if<std::shared_ptr<ImageItem>>(&triple[i])) {
            if (!*item) continue;
            // Only the centre page asks for the animation; its neighbours show still pictures, so
            // filling the pages starts one decode at most.
            const bool animated = i == 1 && fnd::hasSuffix((*item)->itemImageName, ".gif");
            view->setImage(animated ? animatedPictureOf(*item) : (*item)->itemImg);
            if (i == 1) currentImageURL_ = (*item)->itemPath;
        } else if (const auto* picture = std::get_if<gfx::Image>(&triple[i])) {
            view->setImage(*picture);
        }
    }
    currentImage_ = imgViewDic_["imgCenter"]->image();
    // Comes after the pages are filled, so a decode just started for the centre item counts as
    // near and is kept.
    forgetAnimationsOutside(triple);
}

// Gives the finished animation if there is one, else the still picture. Inserting into decoding_
// succeeds only for an item not yet waiting, so repeated calls don't start a second decode.
gfx::Image MRImgShowView::animatedPictureOf(const std::shared_ptr<ImageItem>& item) {
    if (const auto found = animations_.find(item.get()); found != animations_.end()) return found->second;
    // Decoded once per item, off the main thread; its still picture shows meanwhile.
    if (decoding_.insert(item.get()).second) {
        const std::weak_ptr<MRImgShowView> weak = sharedAs<MRImgShowView>();
        // The job copies the address and holds the item weakly, so a slow decode keeps neither the
        // item nor the view alive.
        const std::weak_ptr<ImageItem> weakItem = item;
        fnd::WorkQueue::global().async([weak, weakItem, url = item->itemImageURL] {
            gfx::Image animated = animatedPictureAt(url);
            fnd::RunLoop::main().post([weak, weakItem, animated = std::move(animated)] {
                const auto self = weak.lock();
                const auto decoded = weakItem.lock();
                if (self && decoded) self->animationDecoded(decoded, animated);
            });
        });
    }
    return item->itemImg;
}

void MRImgShowView::animationDecoded(const std::shared_ptr<ImageItem>& item, const gfx::Image& animated) {
    if (!decoding_.erase(item.get())) return;  // no longer near: dropped
    // A failed decode has already left decoding_, so the next time the item is in the centre it is
    // tried again.
    if (!animated) return;
    animations_[item.get()] = animated;
    // The user may have swiped on during the decode, so the centre is worked out afresh. An item
    // that is now a neighbour keeps its animation in animations_ until it becomes the centre.
    const auto triple = imgListFromIndex(imgSource_, curIndex_);
    const auto* centre = triple.size() == 3 ? std::get_if<std::shared_ptr<ImageItem>>(&triple[1]) : nullptr;
    if (!centre || *centre != item) return;
    imgViewDic_["imgCenter"]->setImage(animated);
    currentImage_ = animated;
}

// With 5 items and index 2, items 1, 2 and 3 are kept; moving on to 3 drops item 1. Removing an
// entry from decoding_ doesn't stop its job, but animationDecoded then ignores the result.
void MRImgShowView::forgetAnimationsOutside(const std::vector<Element>& triple) {
    std::set<const ImageItem*> near;
    for (const auto& element : triple) {
        if (const auto* item = std::get_if<std::shared_ptr<ImageItem>>(&element)) near.insert(item->get());
    }
    std::erase_if(animations_, [&near](const auto& entry) { return !near.contains(entry.first); });
    std::erase_if(decoding_, [&near](const ImageItem* item) { return !near.contains(item); });
}

void MRImgShowView::requireDoubleGestureRecognizer(const std::shared_ptr<ui::GestureRecognizer>& recognizer) {
    if (recognizer && doubleTap_) recognizer->requireGestureRecognizerToFail(doubleTap_);
}

void MRImgShowView::doubleTapClick(ui::GestureRecognizer&) {
    if (!scrCenter_) return;
    // Any enlargement, such as 1.7 after a pinch, goes back to 1; only an unzoomed picture goes to
    // the maximum.
    scrCenter_->setZoomScale(scrCenter_->zoomScale() > 1 ? 1 : kMaximumZoom, true);
}

std::shared_ptr<ui::View> MRImgShowView::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
    if (&scrollView != scrCenter_.get()) return nullptr;
    return imageViewNamed("imgCenter");
}

void MRImgShowView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = pageWidth();
    const double height = frame().size.height;
    if (&scrollView == scrCenter_.get()) {
        const double y = scrollView.contentOffset().y;
        // With a height of 480, a centre page that comes to rest under 240 or over 864 returns to
        // scale 1.
        if (y > 1.8 * height || y < 0.5 * height) scrollView.setZoomScale(1, true);
        return;
    }
    if (&scrollView != this || width <= 0) return;
    // With a width of 320, resting at 640 gives 1, at 0 gives -1 and at 320 gives 0. Truncation
    // goes towards zero, so a stop at 600 (0.875) isn't a page turn.
    const auto step = static_cast<std::int64_t>(std::trunc(contentOffset().x / width - 1));
    setCurIndex(curIndex_ + step);
    // The pages are refilled before the jump, so the centre already holds the picture the user
    // swiped to.
    setContentOffset({width, 0});
    // The centre page is reused, so the next picture would otherwise take over the zoom of the
    // last one.
    if (scrCenter_) scrCenter_->setZoomScale(1);
}
