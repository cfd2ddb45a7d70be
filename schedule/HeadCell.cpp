/*
 * Shows one row of picture and title, filled from one of three kinds of content: a focus item, a
 * headline item or an ad. Each setter first makes sure the subviews exist, keeps its model object,
 * switches the ad mark, hands the picture address to showPicture, sets the title and asks for a
 * new layout. Layout then works from the content view's size alone, apart from the title's
 * measured height. Because cells are reused, a setter must overwrite what the previous content
 * left behind.
 */
#include "schedule/HeadCell.h"

#include "app/KRTBannerContent.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "news/HeadLinesInfo.h"
#include "core/RemoteImages.h"
#include "news/HotFocusElement.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVLabel.h"

std::shared_ptr<HeadCell> HeadCell::create(const std::string& reuseIdentifier) {
    return QVTableViewCell::create<HeadCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

bool HeadCell::picturesAllowed() { return SettingValues::shared().showImg == 1 || onWiFi(); }

void HeadCell::setupView() {
    // Each setter calls this, so the check keeps a reused cell from getting a second set of
    // subviews.
    if (cellImgV) return;
    cellImgV = ui::ImageView::create();
    cellImgV->setContentMode(ui::ContentMode::ScaleAspectFill);
    cellImgV->setClipsToBounds(true);
    cellImgV->setImage(gfx::ImageLibrary::shared().imageNamed("placehold1"));
    cellTitle = QVLabel::create();
    cellTitle->setNumberOfLines(2);
    cellTitle->setTextAlignment(gfx::TextAlignment::Left);
    cellTitle->setFont(AppConfig::sharedManager().fontNormalSystem());
    lblBanner = ui::Label::create();
    lblBanner->setText("广告");
    lblBanner->setTextAlignment(gfx::TextAlignment::Center);
    lblBanner->setFont(gfx::Font::systemFont(9));
    const auto markColour = gfx::Color::fromHex(0xbcbcbc);
    lblBanner->setTextColor(markColour);
    lblBanner->layer()->setBorderColor(markColour);
    lblBanner->layer()->setBorderWidth(1);
    lblBanner->layer()->setCornerRadius(4);
    lblBanner->setClipsToBounds(true);
    // The mark starts hidden; setBannerItem reveals it, and the other two setters hide it again on
    // reuse.
    lblBanner->setHidden(true);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{cellImgV, cellTitle, lblBanner}) {
        contentView()->addSubview(view);
    }
    setNeedsLayout();
}

void HeadCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    // Layout can come before a setter has built the subviews.
    if (!cellImgV) return;
    const auto size = contentView()->bounds().size;
    // In a row 320 wide and 60 high the picture is 75 by 50, the title starts at x 85 and is 230
    // wide, and the ad mark sits at (287, 41). The lower limits of 0 keep sizes from going
    // negative in a cell not yet sized.
    const double pictureHeight = std::max(0.0, size.height - 10);
    const double pictureWidth = pictureHeight * 1.5;
    cellImgV->setFrame({5, 5, pictureWidth, pictureHeight});
    const double titleX = 5 + pictureWidth + 5;
    const double titleWidth = std::max(0.0, size.width - titleX - 5);
    const double titleHeight = std::min(size.height, cellTitle->sizeThatFits({titleWidth, size.height}).height);
    cellTitle->setFrame({titleX, (size.height - titleHeight) / 2, titleWidth, titleHeight});
    lblBanner->setFrame({size.width - 5 - 28, size.height - 5 - 14, 28, 14});
}

void HeadCell::showPicture(const std::string& url, bool reportDownload) {
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    // The placeholder is set outright here, or a reused cell would go on showing the previous
    // row's picture.
    if (!picturesAllowed() || url.empty()) {
        cellImgV->setImage(placeholder);
        return;
    }
    if (!reportDownload) {
        imageWithUrlStr(cellImgV, url, placeholder);
        return;
    }
    // The callback holds the banner, not the cell: the cell may show something else by the time
    // the picture arrives, and the report must go to the ad that asked for it. The weak pointer
    // lets a banner dropped meanwhile go unreported.
    const std::weak_ptr<KRTBannerContent> weakBanner = bannerItem_;
    imageWithUrlStr(cellImgV, url, placeholder, nullptr, [weakBanner](const ui::ImageLoadResult& result) {
        // Only a picture fetched over the network counts as a download of the ad.
        if (result.image.isNull() || result.cacheType != ui::ImageCacheType::none) return;
        if (const auto banner = weakBanner.lock()) banner->didFinishDownLoadImage();
    });
}

void HeadCell::setHeadFocusInfo(const std::shared_ptr<HotFocusInfo>& info) {
    setupView();
    headFocusInfo_ = info;
    lblBanner->setHidden(true);
    showPicture(info ? info->thumbnail : std::string(), false);
    cellTitle->setText(info ? info->infoTitle : std::string());
    setNeedsLayout();
}

void HeadCell::setBannerItem(const std::shared_ptr<KRTBannerContent>& banner) {
    setupView();
    bannerItem_ = banner;
    // Without a banner the stored one is cleared, but the picture, title and mark stay as they
    // were.
    if (!banner) return;
    lblBanner->setHidden(false);
    showPicture(banner->img, true);
    cellTitle->setText(banner->content);
    setNeedsLayout();
}

void HeadCell::setHeadLinesInfo(const std::shared_ptr<HeadLinesInfo>& info) {
    setupView();
    headLinesInfo_ = info;
    lblBanner->setHidden(true);
    showPicture(info ? info->thumbnail : std::string(), false);
    std::string title = info ? info->infoTitle : std::string();
    // Works on a copy of the title, so the item keeps its score: "A 102-98 B" is shown as "A VS
    // B", and the score can come back when the setting changes.
    if (info && info->infoModel == "over" && SettingValues::shared().bifeng == 1) {
        Common::replaceRegexPatternStr("(\\d)*(\\-|:)(\\d)*", title, "VS");
    }
    cellTitle->setText(title);
    setNeedsLayout();
}
