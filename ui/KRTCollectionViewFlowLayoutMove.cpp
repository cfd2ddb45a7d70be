// The programmatic move: a label with the item's title flies from its cell to the destination.
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/Label.h"
#include "ui/KRTCollectionViewFlowLayout.h"
#include "ui/KRTCollectionViewFlowLayoutProtocols.h"

namespace {

// The editor's grid: insets and spacing 10, rows 44 high; headers 30 (section 0) and 40.
constexpr double kGap = 10;
constexpr double kRowHeight = 44;
// Distance below the visible bottom edge at which the label ends its flight when the list has rows
// but no preceding cell was found to measure from.
constexpr double kBelowVisibleArea = 30;
constexpr double kFirstRowCenterY = 62;      // 30 + 10 + 22
constexpr double kBelowChosenGridCenter = 82;  // 10 + 40 + 10 + 22

// A null cell, a cell that is not titled and a missing label all give an empty string, so callers
// need no checks of their own.
std::string titleOf(const std::shared_ptr<ui::CollectionViewCell>& cell) {
    const auto* titled = dynamic_cast<const KRTCollectionViewTitledCell*>(cell.get());
    const auto label = titled ? titled->title() : nullptr;
    return label ? label->text() : std::string();
}

long columnsOfChosenGrid() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 6 : 4; }

// Removes at most one direct subview, the first with this tag. Returning straight after the
// removal keeps the loop from walking a list that has just changed.
void removeSubviewWithTag(ui::View& view, long tag) {
    for (const auto& subview : view.subviews()) {
        if (subview->tag() != tag) continue;
        const auto found = subview;  // keeps it alive while it leaves the list
        found->removeFromSuperview();
        return;
    }
}

}  // namespace

void KRTCollectionViewFlowLayout::moveItemAtIndexPath(const ui::IndexPath& from, const ui::IndexPath& to) {
    if (!collectionView()) return;
    fromIndexPath_ = from;
    toIndexPath_ = to;
    selectedItemIndexPath_.reset();
    moveItemAinmation();
    // The label and placeholder go up before the reorder step because moveTargetPoint measures
    // cells in their old arrangement. When that step reports that nothing moved, they are taken
    // down again.
    if (!layoutIfNecessary()) abandonMove();
}

// If the source cell is not loaded, the label starts from an empty rectangle with no text, and the
// move still goes on.
void KRTCollectionViewFlowLayout::moveItemAinmation() {
    auto view = collectionView();
    if (!view || !fromIndexPath_ || !toIndexPath_) return;
    auto source = view->cellForItemAtIndexPath(*fromIndexPath_);
    if (source) source->setHighlighted(true);
    currentLabel_ = ui::Label::create(source ? source->frame() : gfx::Rect{});
    currentLabel_->setFont(gfx::Font::systemFont(14));
    currentLabel_->setTextAlignment(gfx::TextAlignment::Center);
    currentLabel_->setText(titleOf(source));
    currentLabel_->setTag(kFlyingLabelTag);
    view->addSubview(currentLabel_);

    const gfx::Point target = moveTargetPoint(*view, *toIndexPath_);
    auto flight = ui::BasicAnimation::animationWithKeyPath("position");
    flight->fromValue = currentLabel_->layer()->position();
    flight->toValue = target;
    flight->duration = kMoveDuration;
    flight->repeatCount = 1;
    // The animation changes only what is shown, not the layer's own position. Keeping it after
    // completion with a forwards fill holds the label at the target until it is removed; otherwise
    // it would jump back to the source cell.
    flight->removedOnCompletion = false;
    flight->fillMode = ui::FillMode::Forwards;
    currentLabel_->layer()->addAnimation(flight);
}

// Where the destination's slot will be once the item has moved, from the cell that will
// precede it (P) and, for the list of section 1, the last cell of the grid (W).
gfx::Point KRTCollectionViewFlowLayout::moveTargetPoint(ui::CollectionView& view, const ui::IndexPath& to) {
    const auto previous = to.row > 0 ? view.cellForItemAtIndexPath({to.section, to.row - 1}) : nullptr;
    const gfx::Rect frame = view.frame();
    if (to.section != 0) {
        const long chosen = view.numberOfItemsInSection(0);
        const auto last = chosen > 0 ? view.cellForItemAtIndexPath({0, chosen - 1}) : nullptr;
        const gfx::Rect lastFrame = last ? last->frame() : gfx::Rect{};
        if (previous) {
            const gfx::Rect p = previous->frame();
            // A grid whose last row holds one item loses that row with the move, and the list
            // rises by a row of the grid (44 + 10).
            const bool lastRowAlone = lastFrame.midX() < lastFrame.width();
            // The next row's centre is normally 44 below P. If the grid loses a row, the list also
            // rises by 54, which leaves P's centre minus 10. A last cell in the first column has
            // its centre left of one item width: with items 67.5 wide it is at 43.75, while the
            // second column's is at 121.25.
            return {p.midX(), lastRowAlone ? p.midY() - kGap : p.midY() + p.height()};
        }
        // The content offset turns a height in the view into content coordinates: with a height of
        // 480 and an offset of 100 the target is y = 610, 30 below the visible end at 580.
        if (view.numberOfItemsInSection(1) > 0)
            return {frame.width() / 2, frame.height() + kBelowVisibleArea + view.contentOffset().y};
        return {view.center().x, lastFrame.maxY() + kBelowChosenGridCenter};
    }
    const double columns = static_cast<double>(columnsOfChosenGrid());
    // There is one gap more than there are columns, since both edges count: a width of 320 with 4
    // columns gives (320 - 50) / 4 = 67.5.
    const double itemWidth = (frame.width() - (columns + 1) * kGap) / columns;
    gfx::Point target{itemWidth / 2 + kGap, kFirstRowCenterY};
    if (previous) {
        const gfx::Rect p = previous->frame();
        // The slot wraps when another item would not fit to the right of P. At width 320 the third
        // column's centre is 198.75, and 266.25 still fits, so the target is 276.25 in the same
        // row. From the fourth, 343.75 does not fit, so the target is the first column, 54 lower.
        if (p.midX() + p.width() > frame.width()) {
            target = {p.width() / 2 + kGap, p.midY() + kGap + p.height()};
        } else {
            target = {p.midX() + kGap + p.width(), p.midY()};
        }
    }
    placeholdView_ = ui::View::create({0, 0, itemWidth, kRowHeight});
    placeholdView_->setCenter(target);
    placeholdView_->layer()->setCornerRadius(5);
    placeholdView_->layer()->setBorderColor(gfx::Color::lightGray());
    placeholdView_->layer()->setBorderWidth(1);
    placeholdView_->setTag(kPlaceholderTag);
    view.addSubview(placeholdView_);
    return target;
}

// The data source refused the move: take back what was shown for it.
void KRTCollectionViewFlowLayout::abandonMove() {
    auto view = collectionView();
    // The path is still needed here to find the highlighted cell, so the two paths are reset last.
    // No reload follows, because no item has moved.
    if (view && fromIndexPath_) {
        if (auto source = view->cellForItemAtIndexPath(*fromIndexPath_)) source->setHighlighted(false);
    }
    if (currentLabel_) currentLabel_->removeFromSuperview();
    currentLabel_.reset();
    if (placeholdView_) placeholdView_->removeFromSuperview();
    placeholdView_.reset();
    fromIndexPath_.reset();
    toIndexPath_.reset();
}

void KRTCollectionViewFlowLayout::delayShowCell() {
    // Cleared before the reload so that the layout no longer marks the destination's item as
    // hidden when its attributes are asked for again.
    selectedItemIndexPath_.reset();
    if (currentLabel_) currentLabel_->removeFromSuperview();
    currentLabel_.reset();
    if (placeholdView_) placeholdView_->removeFromSuperview();
    placeholdView_.reset();
    auto view = collectionView();
    if (!view) return;
    // The fields hold only the latest label and placeholder. The tags also find one left in the
    // view after a newer move has replaced the pointer to it.
    removeSubviewWithTag(*view, kFlyingLabelTag);
    removeSubviewWithTag(*view, kPlaceholderTag);
    view->reloadData();
}
