/*
 * Builds, places and fills the row of one album. initWithStyle creates the three subviews once,
 * layoutSubviews computes their frames from the content view's current size, and setModule puts an
 * album's cover, title and time into them. The content view owns the subviews; the cell keeps weak
 * pointers, so each use locks them first.
 */
#include "PictureChannel/PictureChannelTableViewCell.h"

#include "PictureChannel/PictureChannelHttpHelper.h"
#include "PictureChannel/PictureChannelModule.h"
#include "core/RemoteImages.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kInset = 8;
constexpr double kTimeHeight = 16;

}  // namespace

void PictureChannelTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto icon = ui::ImageView::create();
    icon->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill makes a cover that is not 4:3 larger than its frame; without clipping it would
    // be drawn over the text.
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(gfx::Color::rgb255(230, 230, 230));
    auto title = QVLabel::create();
    title->setDayTimeTextColor(0);
    title->setFont(gfx::Font::systemFont(15));
    title->setNumberOfLines(2);
    auto time = ui::Label::create();
    time->setFont(gfx::Font::systemFont(12));
    time->setTextColor(gfx::Color::rgb255(150, 150, 150));
    // The casts give the braced list one element type, which the loop needs.
    for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(icon),
                                                 std::static_pointer_cast<ui::View>(title),
                                                 std::static_pointer_cast<ui::View>(time)}) {
        contentView()->addSubview(view);
    }
    iconImageView = icon;
    titleLabel = title;
    addTimeLabel = time;
}

void PictureChannelTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double iconHeight = bounds.size.height - 2 * kInset;
    const double iconWidth = iconHeight * 4 / 3;
    const double textX = kInset * 2 + iconWidth;
    // Kept at 0 or more, so a very narrow row gives no negative width.
    const double textWidth = std::max(0.0, bounds.size.width - textX - kInset);
    if (const auto icon = iconImageView.lock()) icon->setFrame({kInset, kInset, iconWidth, iconHeight});
    if (const auto title = titleLabel.lock()) {
        title->setFrame({textX, kInset, textWidth, iconHeight - kTimeHeight});
    }
    if (const auto time = addTimeLabel.lock()) {
        time->setFrame({textX, kInset + iconHeight - kTimeHeight, textWidth, kTimeHeight});
    }
}

void PictureChannelTableViewCell::setModule(std::shared_ptr<PictureChannelModule> module) {
    module_ = std::move(module);
    // With no album the subviews keep what they last showed; just the stored pointer is cleared.
    if (!module_) return;
    imageWithUrlStr(iconImageView.lock(), PictureChannelHttpHelper::pictureFileURL(module_->pic_coverfile),
                    gfx::Image());
    if (const auto title = titleLabel.lock()) title->setText(module_->pic_title);
    if (const auto time = addTimeLabel.lock()) time->setText(fnd::stringWithFormat("发布时间%@", module_->pic_createtime));
}
