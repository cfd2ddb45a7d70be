/*
 * Lays out a picture advertisement row once, when the cell is made, and refills it for every entry
 * handed in. heightForBanner gives a list the row height, and setBannerItem sets the title, counts
 * the impression, swaps the picture's height constraint and loads the picture or a placeholder.
 * The height formula and the constraints in loadView must agree, because no constraint ties the
 * picture to the row's bottom edge. A tap on the close button goes through closeTapAction to the
 * owner's closeCell.
 */
#include "app/QVBannerTableViewCell.h"

#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

std::shared_ptr<LayoutConstraint> cellConstraint(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                                 const std::shared_ptr<ui::View>& other,
                                                 LayoutAttribute otherAttribute, double constant,
                                                 double multiplier = 1) {
    return LayoutConstraint::constraintWithItem(view, attribute, LayoutRelation::Equal, other, otherAttribute,
                                                multiplier, constant);
}

// A null second view with NotAnAttribute makes the constant the whole size, independent of other
// views.
std::shared_ptr<LayoutConstraint> cellSize(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                           double constant) {
    return cellConstraint(view, attribute, nullptr, LayoutAttribute::NotAnAttribute, constant);
}

const gfx::Color kAdTagColour = gfx::Color::fromHex(0xbcbcbc);

}  // namespace

// The 16 is the picture's 8-point margins left and right. The 41 is 8 above the title, 17 of
// title, 8 between and 8 below the picture. A 320-point table and a ratio of 2 give 304 / 2 + 41 =
// 193.
double QVBannerTableViewCell::heightForBanner(const KRTBannerContent& banner, const ui::TableView& tableView) {
    return banner.screenWidthImageHeight(tableView.bounds().size.width);
}

void QVBannerTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // Must run before any entry arrives: setBannerItem uses the labels, the picture view and
    // imageHeight_ without checking them.
    loadView();
}

void QVBannerTableViewCell::loadView() {
    const auto& content = contentView();
    closeBtn = ui::Button::create(ui::ButtonType::Custom);
    closeBtn->setImage(gfx::ImageLibrary::shared().imageNamed("btn_close"), ui::ControlStates::Normal);
    closeBtn->setImageEdgeInsets(gfx::EdgeInsets{8, 8, 8, 8});
    closeBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    closeBtn->imageView()->setClipsToBounds(true);
    // The cell owns the button and the button keeps this block, so a strong pointer here would
    // keep the cell alive for good.
    const std::weak_ptr<QVBannerTableViewCell> weak = sharedAs<QVBannerTableViewCell>();
    closeBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->closeTapAction();
        },
        ui::ControlEvent::TouchUpInside);

    bannerLabel = ui::Label::create();
    bannerLabel->setText("广告");
    bannerLabel->setTextAlignment(gfx::TextAlignment::Center);
    bannerLabel->setFont(gfx::Font::systemFont(9));
    bannerLabel->setTextColor(kAdTagColour);
    bannerLabel->setBackgroundColor(gfx::Color::clear());
    bannerLabel->layer()->setBorderWidth(1);
    bannerLabel->layer()->setBorderColor(kAdTagColour);
    bannerLabel->layer()->setCornerRadius(4);
    bannerLabel->setClipsToBounds(true);

    titleLabel = QVLabel::create();
    titleLabel->setDayTimeTextColor(0);
    titleLabel->setFont(AppConfig::fontCustomWithSize(15));

    bannerImageView = ui::ImageView::create();
    bannerImageView->setClipsToBounds(true);
    bannerImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    bannerImageView->setBackgroundColor(gfx::Color::red());

    // All four views join the content view before the constraints, which need their two views in
    // one hierarchy.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{closeBtn, bannerLabel, titleLabel,
                                                                            bannerImageView}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->addSubview(view);
    }
    closeBtn->addConstraint(cellSize(closeBtn, LayoutAttribute::Width, 30));
    closeBtn->addConstraint(cellSize(closeBtn, LayoutAttribute::Height, 30));
    // The title line is chained from the right edge: in a row 320 wide the button takes 290 to
    // 320, the tag 262 to 290 and the title 8 to 254. Vertically the button follows the tag and
    // the tag follows the title, so all three centre at 8 + 17 / 2 = 16.5.
    content->addConstraint(cellConstraint(closeBtn, LayoutAttribute::Right, content, LayoutAttribute::Right, 0));
    content->addConstraint(
        cellConstraint(closeBtn, LayoutAttribute::CenterY, bannerLabel, LayoutAttribute::CenterY, 0));

    bannerLabel->addConstraint(cellSize(bannerLabel, LayoutAttribute::Width, 28));
    bannerLabel->addConstraint(cellSize(bannerLabel, LayoutAttribute::Height, 14));
    content->addConstraint(cellConstraint(bannerLabel, LayoutAttribute::Right, closeBtn, LayoutAttribute::Left, 0));
    content->addConstraint(
        cellConstraint(bannerLabel, LayoutAttribute::CenterY, titleLabel, LayoutAttribute::CenterY, 0));

    content->addConstraint(cellConstraint(titleLabel, LayoutAttribute::Left, content, LayoutAttribute::Left, 8));
    content->addConstraint(cellConstraint(titleLabel, LayoutAttribute::Top, content, LayoutAttribute::Top, 8));
    content->addConstraint(cellConstraint(titleLabel, LayoutAttribute::Right, bannerLabel, LayoutAttribute::Left, -8));
    titleLabel->addConstraint(cellSize(titleLabel, LayoutAttribute::Height, 17));

    content->addConstraint(
        cellConstraint(bannerImageView, LayoutAttribute::Top, titleLabel, LayoutAttribute::Bottom, 8));
    content->addConstraint(cellConstraint(bannerImageView, LayoutAttribute::Left, content, LayoutAttribute::Left, 8));
    content->addConstraint(
        cellConstraint(bannerImageView, LayoutAttribute::Right, content, LayoutAttribute::Right, -8));
    // Stands in with the default ratio until setBannerItem puts the entry's own ratio in its
    // place.
    imageHeight_ = cellConstraint(bannerImageView, LayoutAttribute::Height, bannerImageView, LayoutAttribute::Width, 0,
                                  1 / KRTBannerContent::kDefaultImageRatio);
    bannerImageView->addConstraint(imageHeight_);
}

void QVBannerTableViewCell::setBannerItem(const KRTBannerContent& banner) {
    bannerItem = std::make_shared<KRTBannerContent>(banner);
    titleLabel->setText(bannerItem->content);
    bannerItem->didShow();
    // The old constraint goes first, as two required heights with different ratios would conflict.
    // With a ratio of 2, a picture 304 wide becomes 152 high.
    bannerImageView->removeConstraint(imageHeight_);
    imageHeight_ = cellConstraint(bannerImageView, LayoutAttribute::Height, bannerImageView, LayoutAttribute::Width, 0,
                                  1 / bannerItem->imageRatio());
    bannerImageView->addConstraint(imageHeight_);
    const gfx::Image placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    if ((SettingValues::shared().showImg == 1 || onWiFi()) && !bannerItem->img.empty()) {
        // The report belongs to the entry this load was started for, not to whichever entry the
        // row shows when the load ends. If that entry has been released by then, nothing is
        // reported.
        const std::weak_ptr<KRTBannerContent> shown = bannerItem;
        imageWithUrlStr(bannerImageView, bannerItem->img, placeholder, nullptr,
                        [shown](const ui::ImageLoadResult& result) {
                            // Failed loads and pictures served from a cache are not downloads, so
                            // they are not reported.
                            if (result.image.isNull() || result.cacheType != ui::ImageCacheType::none) return;
                            if (const auto entry = shown.lock()) entry->didFinishDownLoadImage();
                        });
        return;
    }
    // Reached when loading is not allowed or the entry has no address; it also replaces the
    // picture a reused row still shows.
    bannerImageView->setImage(placeholder);
}

void QVBannerTableViewCell::closeTapAction() {
    if (closeCell) closeCell();
}
