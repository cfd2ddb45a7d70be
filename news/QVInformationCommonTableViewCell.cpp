#include "news/QVInformationCommonTableViewCell.h"

#include "app/KRTBannerContent.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "follow/KRTGather.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"
#include "video/InCellVideoPlayerView.h"

std::shared_ptr<QVInformationCommonTableViewCell> QVInformationCommonTableViewCell::create(
    const std::string& reuseIdentifier) {
    return QVTableViewCell::create<QVInformationCommonTableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void QVInformationCommonTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    thumbnailView = ui::ImageView::create();
    thumbnailView->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnailView->setClipsToBounds(true);
    titleLabel = QVLabel::create();
    titleLabel->setNumberOfLines(2);
    titleLabel->setFont(AppConfig::sharedManager().fontNormalSystem());
    contentView()->addSubview(thumbnailView);
    contentView()->addSubview(titleLabel);
}

void QVInformationCommonTableViewCell::setGather(const std::shared_ptr<KRTGather>& gather) {
    gather_ = gather;
    banner_.reset();
    titleLabel->setIsRead(false);
    titleLabel->setText(gather ? gather->title : std::string());
    imageWithUrlStr(thumbnailView, gather ? gather->thumbnail : std::string(),
                    gfx::ImageLibrary::shared().imageNamed("placehold1"));
    setNeedsLayout();
}

void QVInformationCommonTableViewCell::setBannerItem(const std::shared_ptr<KRTBannerContent>& banner) {
    banner_ = banner;
    gather_.reset();
    titleLabel->setIsRead(false);
    titleLabel->setText(banner ? banner->content : std::string());
    imageWithUrlStr(thumbnailView, banner ? banner->img : std::string(),
                    gfx::ImageLibrary::shared().imageNamed("placehold1"));
    setNeedsLayout();
}

void QVInformationCommonTableViewCell::isRead() { titleLabel->setIsRead(true); }

void QVInformationCommonTableViewCell::pausePlay() {
    if (!player || !player->isPlaying()) return;
    player->pausePlay();
    player->removeFromSuperview();
    player.reset();
}

void QVInformationCommonTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double pictureHeight = std::max(0.0, size.height - 20);
    const double pictureWidth = pictureHeight * 4 / 3;
    thumbnailView->setFrame({10, 10, pictureWidth, pictureHeight});
    const double titleX = 20 + pictureWidth;
    titleLabel->setFrame({titleX, 10, std::max(0.0, size.width - titleX - 10), pictureHeight});
}
