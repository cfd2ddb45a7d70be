/*
 * Builds the two cells and the header of the top-up screen. Each makes its labels once in
 * initWithFrame through cellLabel and sets their frames again in layoutSubviews from the current
 * size. The user cell's texts are set from outside, the package cell takes them from setItem, and
 * the header's caption is fixed.
 */
#include "coins/QVTopUpCenterCells.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"

namespace {

constexpr double kRowInset = 10;

std::shared_ptr<ui::Label> cellLabel(double size, gfx::TextAlignment alignment) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(size));
    label->setTextAlignment(alignment);
    ui::bindTextColor(label, "TEXT");
    return label;
}

}  // namespace

void QVTopUpUserInfoCollectionViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    titleLabel = cellLabel(15, gfx::TextAlignment::Left);
    contentLabel = cellLabel(15, gfx::TextAlignment::Right);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(contentLabel);
}

void QVTopUpUserInfoCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    // Each label gets half the width less the inset of 10 on its outer side: at 320 wide both are
    // 150, the title from 10 to 160 and the content from 160 to 310.
    const double half = size.width / 2 - kRowInset;
    titleLabel->setFrame({kRowInset, 0, half, size.height});
    contentLabel->setFrame({size.width / 2, 0, half, size.height});
}

void QVTopUpMainCollectionViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    layer()->setCornerRadius(5);
    setClipsToBounds(true);
    goldCoinLabel = cellLabel(16, gfx::TextAlignment::Center);
    priceLabel = cellLabel(13, gfx::TextAlignment::Center);
    // Set after cellLabel has bound the theme's text colour, so that this grey is the last one
    // applied.
    priceLabel->setTextColor(gfx::Color::rgb255(153, 153, 153));
    contentView()->addSubview(goldCoinLabel);
    contentView()->addSubview(priceLabel);
}

void QVTopUpMainCollectionViewCell::setItem(const QVGoldCoinItem& item) {
    item_ = item;
    goldCoinLabel->setText(item.name);
    priceLabel->setText(fnd::stringWithFormat("%@", item.price));
}

void QVTopUpMainCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    // The two shares overlap a little: at a height of 100 the name takes 0 to 60 and the price 55
    // to 90, leaving 10 free below.
    goldCoinLabel->setFrame({0, 0, size.width, size.height * 0.6});
    priceLabel->setFrame({0, size.height * 0.55, size.width, size.height * 0.35});
}

void QVTopUpHeaderView::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionReusableView::initWithFrame(frame);
    setBackgroundColor(gfx::Color::clear());
    captionLabel = cellLabel(14, gfx::TextAlignment::Left);
    captionLabel->setText("选择充值金额");
    addSubview(captionLabel);
}

void QVTopUpHeaderView::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    captionLabel->setFrame({kRowInset, 0, bounds().size.width - 2 * kRowInset, bounds().size.height});
}
