/*
 * Draws one amount as a centred text in a thin rounded frame. The label is created once with the
 * cell, while `setTitle` may run many times on a reused cell and so sets the text and both colours
 * each time.
 */
#include "coins/QVPopRewardViewCell.h"

#include "coins/RewardColours.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"

namespace {

constexpr double kLabelInset = 5;

}  // namespace

void QVPopRewardViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(gfx::Font::systemFont(14));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->layer()->setBorderWidth(0.5);
    // Half the label's height in a cell 40 high, 40 - 2 * 5 = 30, which makes the ends fully
    // round.
    titleLabel_->layer()->setCornerRadius(15);
    contentView()->addSubview(titleLabel_);
}

void QVPopRewardViewCell::setTitle(const std::string& title, bool chosen) {
    titleLabel_->setText(title);
    const gfx::Color& colour = chosen ? rewardRed() : rewardGrey();
    titleLabel_->setTextColor(colour);
    titleLabel_->layer()->setBorderColor(colour);
}

void QVPopRewardViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // Read after the base class has laid out, so that the label follows the content view's current
    // size.
    const gfx::Size size = contentView()->bounds().size;
    titleLabel_->setFrame({kLabelInset, kLabelInset, size.width - 2 * kLabelInset, size.height - 2 * kLabelInset});
}
