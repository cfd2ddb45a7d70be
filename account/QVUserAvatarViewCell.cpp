/*
 * Fills a table row from an avatar model: initWithStyle makes the picture view once, and
 * setAvatarModel and layoutSubviews then rely on it being there.
 */
#include "account/QVUserAvatarViewCell.h"

#include "account/QVUserAvatarModel.h"
#include "core/RemoteImages.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/imageloader/WebImage.h"

namespace {
constexpr double kAvatarRowInset = 8;
}

void QVUserAvatarViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    avatarImageView_ = ui::ImageView::create();
    avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    avatarImageView_->setClipsToBounds(true);
    contentView()->addSubview(avatarImageView_);
}

void QVUserAvatarViewCell::setAvatarModel(const std::shared_ptr<QVUserAvatarModel>& model) {
    // Null is accepted: the fields are read only when there is a model.
    avatarModel_ = model;
    textLabel()->setFont(gfx::Font::systemFont(14));
    textLabel()->setTextColor(gfx::Color::fromHex(0x959595));
    textLabel()->setText(model ? model->title : "");
    ui::setImageWithUrl(avatarImageView_, model ? model->avatar : "", {}, ui::ImageLoadOption::None, nullptr, nullptr,
                        avatarImageManager());
}

// The picture is square, 8 points from the content's right, top and bottom.
void QVUserAvatarViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto content = contentView()->bounds();
    // A content view 320 by 60 gives a side of 60 - 16 = 44 and a left edge of 320 - 8 - 44 = 268.
    // Below a height of 16 the side stays 0 and does not turn negative.
    const double side = std::max(0.0, content.height() - 2 * kAvatarRowInset);
    avatarImageView_->setFrame({content.width() - kAvatarRowInset - side, kAvatarRowInset, side, side});
}
