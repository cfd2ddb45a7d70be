/*
 * Shows one forum board as a grid cell with its icon, name and two counts. The subviews are made
 * once in initWithFrame, which has to run before a model is set or a layout happens; setting a
 * model only changes their content, and layoutSubviews places them from the cell's current size.
 */
#include "forum/KRTBBSCollectionViewCell.h"

#include "core/RemoteImages.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kIconSide = 40;

std::shared_ptr<QVLabel> boardLabel(double fontSize) {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    return label;
}

}  // namespace

void KRTBBSCollectionViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    ui::bindBackgroundColor(contentView(), "BG");
    ui::bindBorderColor(contentView(), "SEPERATE");
    contentView()->layer()->setBorderWidth(0.5);
    imgIcon = ui::ImageView::create();
    imgIcon->setClipsToBounds(true);
    imgIcon->layer()->setCornerRadius(4);
    lblName = boardLabel(15);
    lblTheme = boardLabel(11);
    lblUserCount = boardLabel(11);
    lblTheme->setTextColor(gfx::Color::gray());
    lblUserCount->setTextColor(gfx::Color::gray());
    // The list's type is spelled out because the icon and the labels are pointers to different
    // classes.
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{imgIcon, lblName, lblTheme, lblUserCount})
        contentView()->addSubview(view);
}

void KRTBBSCollectionViewCell::setListEntityModel(const std::optional<KRTBBSListEntityModel>& model) {
    listEntityModel_ = model;
    // No model means a default one, so a reused cell loses the previous board's texts and icon.
    const KRTBBSListEntityModel board = model.value_or(KRTBBSListEntityModel{});
    imageWithUrlStr(imgIcon, board.icon, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    lblName->setText(board.name);
    // The cast makes the argument match %ld whatever integer type the model uses.
    lblTheme->setText(fnd::stringWithFormat("主题:%ld", static_cast<long>(board.threads)));
    lblUserCount->setText(fnd::stringWithFormat("回帖:%ld", static_cast<long>(board.posts)));
    setNeedsLayout();
}

// The icon at the left, the name over the two counts beside it.
void KRTBBSCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    // Centred by height: in a cell 60 high the icon starts at 10.
    imgIcon->setFrame({10, (size.height - kIconSide) / 2, kIconSide, kIconSide});
    const double left = imgIcon->frame().maxX() + 8;
    // For a width of 160, `left` is 10 + 40 + 8 = 58 and 96 remain, so each count gets 48. Below
    // 64 the result would be negative and is held at 0.
    const double width = std::max(0.0, size.width - left - 6);
    lblName->setFrame({left, 10, width, 20});
    lblTheme->setFrame({left, 34, width / 2, 16});
    lblUserCount->setFrame({left + width / 2, 34, width / 2, 16});
}
