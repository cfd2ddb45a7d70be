/*
 * Builds the four subviews of a label cell once, then restyles and places them for whichever model
 * the cell is given. The model's section picks the look: 0 gives the box, other sections the plain
 * row. Setting a model requests a new layout, because the title's frame depends on that section
 * too.
 */
#include "schedule/KRTCustomLabelCollectionViewCell.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "schedule/KRTCustomLabelModel.h"

void KRTCustomLabelCollectionViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    title_ = ui::Label::create();
    title_->setTextAlignment(gfx::TextAlignment::Center);
    title_->setFont(gfx::Font::systemFont(15));
    imgPlus = ui::ImageView::create();
    imgPlus->setImage(gfx::ImageLibrary::shared().imageNamed("plus"));
    const auto lineColour = gfx::Color::fromHex(0xe5e5e5);
    upsideLine = ui::View::create();
    upsideLine->setBackgroundColor(lineColour);
    underLine = ui::View::create();
    underLine->setBackgroundColor(lineColour);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{title_, imgPlus, upsideLine, underLine}) {
        contentView()->addSubview(view);
    }
}

void KRTCustomLabelCollectionViewCell::setCustomLabelModel(const std::shared_ptr<KRTCustomLabelModel>& model) {
    model_ = model;
    if (!model) return;
    const bool selected = model->indexPath.section == 0;
    imgPlus->setHidden(selected);
    underLine->setHidden(selected);
    // Each row draws its own bottom line, so just the first row needs a top line; otherwise
    // neighbouring rows would show a doubled line.
    upsideLine->setHidden(selected || model->indexPath.item != 0);
    // Both branches set border, corners, background and alignment, since a reused cell may last
    // have shown the other kind of label.
    if (selected) {
        title_->layer()->setBorderWidth(1);
        title_->layer()->setBorderColor(gfx::Color::lightGray());
        title_->layer()->setCornerRadius(5);
        title_->setClipsToBounds(true);
        title_->setBackgroundColor(model->canMove ? gfx::Color::white() : gfx::Color::white(0.75));
        title_->setTextAlignment(gfx::TextAlignment::Center);
    } else {
        title_->layer()->setBorderWidth(0);
        title_->layer()->setBorderColor(gfx::Color::clear());
        title_->layer()->setCornerRadius(0);
        title_->setBackgroundColor(gfx::Color::white());
        title_->setTextAlignment(gfx::TextAlignment::Left);
    }
    title_->setText(model->title);
    setNeedsLayout();
}

void KRTCustomLabelCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const bool row = model_ && model_->indexPath.section == 1;
    // A row's title starts at 40, which is the plus sign's left margin of 12, its width of 16 and
    // another 12 of space. A cell without a model uses the full width.
    title_->setFrame(row ? gfx::Rect{40, 0, size.width - 40, size.height} : gfx::Rect{0, 0, size.width, size.height});
    // Centred vertically: in a cell 44 high the sign sits at (44 - 16) / 2 = 14.
    imgPlus->setFrame({12, (size.height - 16) / 2, 16, 16});
    upsideLine->setFrame({0, 0, size.width, 0.5});
    underLine->setFrame({0, size.height - 0.5, size.width, 0.5});
}
