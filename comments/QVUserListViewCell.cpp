/*
 * Shows one user as an avatar and a name. Both views are made on first access and then kept, so
 * filling and layout can come in either order. Filling starts the image load and asks for a new
 * layout, which sizes the avatar from the row height and places the name beside it.
 */
#include "comments/QVUserListViewCell.h"

#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/imageloader/WebImage.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kUserRowAvatarLeft = 20;
constexpr double kUserRowAvatarInset = 10;
constexpr double kUserRowNameGap = 10;

}  // namespace

const std::shared_ptr<ui::ImageView>& QVUserListViewCell::iconImageView() {
    if (iconImageView_) return iconImageView_;
    iconImageView_ = ui::ImageView::create();
    iconImageView_->setClipsToBounds(true);
    contentView()->addSubview(iconImageView_);
    return iconImageView_;
}

const std::shared_ptr<QVLabel>& QVUserListViewCell::nameLabel() {
    if (nameLabel_) return nameLabel_;
    nameLabel_ = QVLabel::create();
    nameLabel_->setFont(gfx::Font::systemFont(15));
    contentView()->addSubview(nameLabel_);
    return nameLabel_;
}

void QVUserListViewCell::setUserListModel(const QVUserListModel& model) {
    userListModel_ = model;
    ui::setImageWithUrl(iconImageView(), model.iconURL, gfx::ImageLibrary::shared().imageNamed("user_default1"),
                        ui::ImageLoadOption::None, nullptr, nullptr, avatarImageManager());
    nameLabel()->setText(model.userName);
    // The name's frame depends on its text, so a new name needs a new layout.
    setNeedsLayout();
}

void QVUserListViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // In a content view 70 points high the side is 70 - 2 * 10 = 50. The floor of 0 keeps a cell
    // without a height yet from getting a negative size.
    const double side = std::max(0.0, bounds.height() - 2 * kUserRowAvatarInset);
    iconImageView()->setFrame({kUserRowAvatarLeft, kUserRowAvatarInset, side, side});
    const gfx::Size name = gfx::TextMeasurer::current()
                               ->measure(nameLabel()->text(), nameLabel()->font(), gfx::TextMeasurer::kUnlimited)
                               .size;
    // With a 50-point avatar the name starts at 20 + 50 + 10 = 80.
    const double left = kUserRowAvatarLeft + side + kUserRowNameGap;
    nameLabel()->setFrame({left, (bounds.height() - name.height) / 2, name.width, name.height});
}
