/*
 * Applies layout attributes to reusable views and keeps a cell's layers in order: background,
 * selected background, then content. State changes go through updateBackground(), which attaches
 * the selected background only while the cell is selected or highlighted.
 */
#include "platform/ui/collection/CollectionViewCell.h"

namespace ui {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& a) {
    // Reset first, so that the frame isn't set under a transform left from earlier use.
    setTransform(gfx::AffineTransform::identity());
    setFrame(a.frame);
    if (!a.transform.isIdentity()) setTransform(a.transform);
    setAlpha(a.alpha);
    setHidden(a.hidden);
}

void CollectionViewCell::initWithFrame(const gfx::Rect& frame) {
    CollectionReusableView::initWithFrame(frame);
    contentView_ = View::create(bounds());
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

// The new view is attached only if the cell is selected or highlighted now.
void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateBackground();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateBackground();
}

void CollectionViewCell::updateBackground() {
    if (!selectedBackgroundView_) return;
    if (selected_ || highlighted_) {
        // Index 1 puts it just above the background view; without one, index 0 keeps it below the
        // content.
        if (selectedBackgroundView_->superview().get() != this) insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        selectedBackgroundView_->setFrame(bounds());
    } else {
        selectedBackgroundView_->removeFromSuperview();
    }
}

// Writes the fields directly, so overridden setters don't run. Overrides should call this base
// version.
void CollectionViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
    updateBackground();
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    // Relies on initWithFrame() having created the content view.
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

}  // namespace ui
