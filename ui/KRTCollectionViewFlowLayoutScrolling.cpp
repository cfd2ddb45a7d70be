// Automatic scrolling while the floating copy is held in a band along an edge.
#include "platform/foundation/Json.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/collection/CollectionView.h"
#include "ui/KRTCollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

KRTScrollingDirection directionOf(const ui::DisplayLink& link) {
    const fnd::Json& info = link.userInfo();
    if (!info.is_object()) return KRTScrollingDirection::Unknown;
    const auto it = info.find(kKRTScrollingDirection);
    if (it == info.end() || !it->is_number_integer()) return KRTScrollingDirection::Unknown;
    const int value = it->get<int>();
    return value >= 1 && value <= 4 ? static_cast<KRTScrollingDirection>(value) : KRTScrollingDirection::Unknown;
}

// The step towards the start of an axis: stops exactly at -inset.
double stepBack(double offset, double inset, double distance) {
    return offset - distance <= -inset ? -(offset + inset) : -distance;
}

// The step towards the end of an axis: stops at max(content, bounds) - bounds + inset, so
// content shorter than the view scrolls no further than the inset.
double stepOn(double offset, double content, double bounds, double inset, double distance) {
    const double limit = std::max(content, bounds) - bounds + inset;
    return offset + distance >= limit ? limit - offset : distance;
}

}  // namespace

void KRTCollectionViewFlowLayout::startAutoScroll(KRTScrollingDirection direction) {
    if (displayLink_ && displayLink_->isValid() && !displayLink_->isPaused() && directionOf(*displayLink_) == direction)
        return;
    stopAutoScroll();
    std::weak_ptr<KRTCollectionViewFlowLayout> weak =
        std::static_pointer_cast<KRTCollectionViewFlowLayout>(shared_from_this());
    displayLink_ = ui::DisplayLink::displayLinkWithTarget(std::weak_ptr<const void>(weak), [weak](ui::DisplayLink& link) {
        if (auto layout = weak.lock()) layout->handleScroll(link);
    });
    displayLink_->setUserInfo(fnd::Json{{kKRTScrollingDirection, static_cast<int>(direction)}});
    displayLink_->addToRunLoop();
}

void KRTCollectionViewFlowLayout::stopAutoScroll() {
    if (!displayLink_) return;
    displayLink_->invalidate();
    displayLink_.reset();
}

void KRTCollectionViewFlowLayout::handleScroll(ui::DisplayLink& link) {
    auto view = collectionView();
    if (!view) {
        stopAutoScroll();
        return;
    }
    const gfx::Size bounds = view->bounds().size;
    const gfx::Size content = view->contentSize();
    const gfx::Point offset = view->contentOffset();
    const gfx::EdgeInsets inset = view->contentInset();
    // Whole points per frame (ties to even), at a speed independent of the frame rate.
    const double distance = std::nearbyint(scrollingSpeed_ * link.duration());
    gfx::Point step;
    switch (directionOf(link)) {
    case KRTScrollingDirection::Up:
        step.y = stepBack(offset.y, inset.top, distance);
        break;
    case KRTScrollingDirection::Down:
        step.y = stepOn(offset.y, content.height, bounds.height, inset.bottom, distance);
        break;
    case KRTScrollingDirection::Left:
        step.x = stepBack(offset.x, inset.left, distance);
        break;
    case KRTScrollingDirection::Right:
        step.x = stepOn(offset.x, content.width, bounds.width, inset.right, distance);
        break;
    case KRTScrollingDirection::Unknown:
        break;
    }
    // The copy stays under the finger while the content moves beneath it.
    currentViewCenter_ = {currentViewCenter_.x + step.x, currentViewCenter_.y + step.y};
    if (currentView_)
        currentView_->setCenter({currentViewCenter_.x + panTranslationInCollectionView_.x,
                                 currentViewCenter_.y + panTranslationInCollectionView_.y});
    view->setContentOffset({offset.x + step.x, offset.y + step.y});
}
