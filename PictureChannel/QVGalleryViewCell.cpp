/*
 * Shows one picture with its caption on a black page. The picture is pinned to the content view's
 * edges by constraints, while the caption is framed by hand on each layout pass; setting a model
 * only swaps what the two views show.
 */
#include "PictureChannel/QVGalleryViewCell.h"

#include "platform/graphics/Color.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/imageloader/WebImage.h"

void QVGalleryViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(gfx::Color::black());
    contentImageView = ui::ImageView::create();
    contentImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(contentImageView);
    ui::LayoutConstraint::pinEdgesToSuperview(contentImageView);
    contentLabel = ui::Label::create();
    contentLabel->setTextColor(gfx::Color::white());
    contentLabel->setNumberOfLines(2);
    // Added after the picture, so the caption is drawn on top of it where they overlap.
    contentView()->addSubview(contentLabel);
}

void QVGalleryViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Rect bounds = contentView()->bounds();
    // In a page of 320 by 480 the caption starts at (10, 436) and is 300 wide, leaving 10 points
    // on both sides.
    contentLabel->setFrame({10, bounds.size.height - kCaptionHeight, bounds.size.width - 20, kCaptionHeight});
}

void QVGalleryViewCell::setGalleryModel(const std::optional<QVGalleryModel>& model) {
    galleryModel_ = model;
    // No model is shown as a blank one, so a reused cell does not keep the caption of its former
    // page.
    const QVGalleryModel shown = model.value_or(QVGalleryModel{});
    ui::setImageWithUrl(contentImageView, shown.galleryURL);
    contentLabel->setText(shown.title);
}
