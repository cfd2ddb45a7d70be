/*
 * Builds one picture and one name label per cell and refills them whenever the reused cell gets
 * another promotion. initWithStyle has to run first, since the setter and the layout use both
 * views unchecked. Setting a model only requests a layout; layoutSubviews then works out the
 * frames from the content view's size.
 */
#include "mall/QVMallActivityViewCell.h"

#include "mall/MallPictures.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

#include <algorithm>

namespace {
constexpr double kActivityMargin = 8;
}  // namespace

void QVMallActivityViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    activityImageView_ = ui::ImageView::create();
    contentView()->addSubview(activityImageView_);
    activityNameLabel_ = ui::Label::create();
    activityNameLabel_->setFont(gfx::Font::systemFont(14));
    activityNameLabel_->setTextColor(gfx::Color::darkGray());
    activityNameLabel_->setNumberOfLines(0);
    contentView()->addSubview(activityNameLabel_);
}

void QVMallActivityViewCell::setMallActivityModel(const QVMallActivityModel& model) {
    mallActivityModel_ = model;
    mallImageWithUrl(activityImageView_, model.coverURL);
    activityNameLabel_->setText(model.title);
    setNeedsLayout();
}

void QVMallActivityViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // With a content height of 90 the picture is 90 - 2 * 8 = 74 high and 148 wide, so the label
    // starts at 8 + 148 + 8 = 164. The max stops a very low cell from giving negative sizes.
    const double pictureHeight = std::max(0.0, size.height - 2 * kActivityMargin);
    activityImageView_->setFrame({kActivityMargin, kActivityMargin, pictureHeight * 2, pictureHeight});
    const double left = kActivityMargin + pictureHeight * 2 + kActivityMargin;
    const double width = std::max(0.0, size.width - kActivityMargin - left);
    const double height = activityNameLabel_->sizeThatFits({width, 0}).height;
    // A short name keeps its own height at the top; a long one is held to the picture's height.
    activityNameLabel_->setFrame({left, kActivityMargin, width, std::min(height, std::max(0.0, size.height - 2 * kActivityMargin))});
}
