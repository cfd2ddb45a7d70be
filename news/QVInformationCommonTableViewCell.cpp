/*
 * Fills a reusable list row from an article, from loose values or from an ad, and plays an ad's
 * video where the picture was. The fill methods keep at most one of gather_ and banner_ set; the
 * tap on the picture goes by banner_, the delayed comment count by the comment key. A fill also
 * detaches the previous item's player and sets imgWidth, from which layoutSubviews derives the
 * other positions. Started players live in a map shared by all rows, so a player outlasts the
 * row's own pointer to it until destroyPlayer takes it out.
 */
#include "news/QVInformationCommonTableViewCell.h"

#include "app/KRTBannerContent.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/ColorExtensions.h"
#include "core/DateExtensions.h"
#include "core/RemoteImages.h"
#include "follow/KRTGather.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "schedule/RootViewController.h"
#include "ui/QVLabel.h"
#include "video/InCellVideoPlayerView.h"

#include <algorithm>
#include <map>

namespace {

// The players started in rows, by video address; a row showing the same ad again takes its
// (paused) player back. Kept until destroyed (played to the end, or replaced by a new tap).
std::map<std::string, std::shared_ptr<InCellVideoPlayerView>>& keptPlayers() {
    static std::map<std::string, std::shared_ptr<InCellVideoPlayerView>> players;
    return players;
}

gfx::Image placeholder() { return gfx::ImageLibrary::shared().imageNamed("placehold1"); }

// Wi-Fi alone is enough; on another connection showImg must be 1. When this is false, rows get the
// placeholder instead of a request.
bool rowPicturesMayLoad() { return onWiFi() || SettingValues::shared().showImg == 1; }

}  // namespace

std::shared_ptr<QVInformationCommonTableViewCell> QVInformationCommonTableViewCell::create(
    const std::string& reuseIdentifier) {
    return QVTableViewCell::create<QVInformationCommonTableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void QVInformationCommonTableViewCell::resetForTesting() {
    keptPlayers().clear();
    resetCountsForTesting();
}

void QVInformationCommonTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto& config = AppConfig::sharedManager();
    headImage = ui::ImageView::create();
    imgPlay = ui::ImageView::create();
    imgPlay->setImage(gfx::ImageLibrary::shared().imageNamed("news_video_play"));
    titleLabel = QVLabel::create();
    titleLabel->setNumberOfLines(2);
    titleLabel->setFont(config.fontNormalSystem());
    bottomLabel = QVLabel::create();
    discussLabel = QVLabel::create();
    discussimageview = ui::ImageView::create();
    discussimageview->setImage(gfx::ImageLibrary::shared().imageNamed("news_comment_icon"));
    top = QVLabel::create();
    lblBanner = QVLabel::create();
    for (const auto& small : {bottomLabel, discussLabel, top, lblBanner}) small->setFont(AppConfig::fontCustomWithSize(11));
    discussLabel->setTextAlignment(gfx::TextAlignment::Right);
    for (const auto& tag : {top, lblBanner}) tag->setTextAlignment(gfx::TextAlignment::Center);
    const auto content = contentView();
    // The element type is spelled out because image views and labels have no common type to
    // deduce. The order matters: imgPlay follows headImage so that the play mark lies above the
    // picture.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             headImage, imgPlay, titleLabel, bottomLabel, discussimageview, discussLabel, top, lblBanner}) {
        content->addSubview(part);
    }
    // Called by hand, and only after the views above exist, since it uses them without checks.
    awakeFromNib();
}

void QVInformationCommonTableViewCell::awakeFromNib() {
    for (const auto& tag : {lblBanner, top}) {
        tag->layer()->setCornerRadius(4);
        tag->layer()->setMasksToBounds(true);
    }
    headImage->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture grow past its frame; clipping keeps it from covering the title.
    headImage->setClipsToBounds(true);
    lblBanner->setHidden(true);
}

// ---- Filling ----

void QVInformationCommonTableViewCell::setGather(const std::shared_ptr<KRTGather>& gather) {
    gather_ = gather;
    banner_.reset();
    headImage->setAlpha(1);
    imgWidth = kPictureWidth;
    // A null gather is filled like a blank item, so the lines below need no null checks.
    const KRTGather empty;
    const KRTGather& item = gather ? *gather : empty;
    const bool webOrTopic = item.model == "web" || item.model == "topic";
    discussimageview->setHidden(webOrTopic);
    discussLabel->setHidden(webOrTopic);
    // Web pages and topics show their tag as a blue badge in lblBanner, other items in top, and
    // the unused label is hidden. The border is set back to 0 because an ad shown earlier in this
    // row leaves it at 1.
    if (webOrTopic) {
        lblBanner->setText(item.tag);
        lblBanner->setTextColor(gfx::Color::white());
        lblBanner->setBackgroundColor(brandThemeBlueWithAlpha(1.0));
        lblBanner->layer()->setBorderWidth(0);
        lblBanner->setHidden(item.tag.empty());
        top->setHidden(true);
    } else {
        lblBanner->setHidden(true);
        top->setText(item.tag);
        top->setHidden(item.tag.empty());
    }
    // fetchDiscussNumber compares its key with this value after the delay, so it has to change
    // together with the item shown.
    comment = item.pinglun;
    imgPlay->setHidden(item.model != "video");
    showPicture(item.thumbnail);
    titleLabel->setText(item.title);
    showAgeAndReadState(item.createtime, item.title);
    askDiscussNumber(item.pinglun);
    // Only detaches the player. It stays in keptPlayers, where setBannerItem can find it when the
    // same ad returns.
    dropPlayer();
    setPictureTappable(false);
    setNeedsLayout();
}

void QVInformationCommonTableViewCell::setupWithHeadImageUrl(const std::optional<std::string>& headImageUrl,
                                                             const std::string& title, const std::string& dateText,
                                                             const std::string& commentKey, bool isVideo,
                                                             bool isForum) {
    gather_.reset();
    banner_.reset();
    discussimageview->setHidden(isForum);
    discussLabel->setHidden(isForum);
    comment = commentKey;
    imgPlay->setHidden(!isVideo);
    showPicture(headImageUrl.value_or(""));
    titleLabel->setText(title);
    showAgeAndReadState(dateText, title);
    // Asked for even when isForum hides the label. An empty key shows "0" and sends no request.
    askDiscussNumber(commentKey);
    dropPlayer();
    setPictureTappable(false);
    imgWidth = kPictureWidth;
    headImage->setAlpha(1);
    setNeedsLayout();
}

// With a null banner only the two item pointers are cleared: no impression is reported and the
// views keep their content.
void QVInformationCommonTableViewCell::setBannerItem(const std::shared_ptr<KRTBannerContent>& banner) {
    banner_ = banner;
    gather_.reset();
    if (!banner) return;
    banner->didShow();
    lblBanner->setText("广告");
    lblBanner->setTextColor(colorWithHex("#bcbcbc", 1.0));
    lblBanner->layer()->setBorderColor(colorWithHex("#bcbcbc", 1.0));
    lblBanner->layer()->setBorderWidth(1);
    lblBanner->setBackgroundColor(gfx::Color::clear());
    lblBanner->setHidden(false);
    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{top, discussimageview, discussLabel, imgPlay}) {
        part->setHidden(true);
    }
    // An ad asks for no count, so work queued for the row's previous item may still wake up. With
    // the key emptied it no longer matches and ends without a request.
    comment.clear();
    titleLabel->setText(banner->content);
    titleLabel->setIsRead(false);
    bottomLabel->setText("");
    if (!banner->videoUrl.empty()) {
        imgWidth = kVideoPictureWidth;
        imgPlay->setHidden(false);
        // Laid out at once rather than through setNeedsLayout, because a kept player copies
        // headImage's frame a few lines below and needs the 180 wide one, not the frame of the
        // previous item.
        layoutSubviews();
        setPictureTappable(true);
        dropPlayer();
        const auto kept = keptPlayers().find(banner->videoUrl);
        // A kept player takes the picture's place: the picture turns transparent and the return
        // skips loading it.
        if (kept != keptPlayers().end()) {
            player = kept->second;
            player->setFrame(headImage->frame());
            contentView()->addSubview(player);
            headImage->setAlpha(0);
            return;
        }
        headImage->setAlpha(1);
    } else {
        imgWidth = kPictureWidth;
        dropPlayer();
        setPictureTappable(false);
        headImage->setAlpha(1);
    }
    if (rowPicturesMayLoad() && !banner->img.empty()) {
        // Held weakly because the download may end after the ad is gone. Only a picture that came
        // from no cache is reported, so showing a cached one again does not count as a download.
        const std::weak_ptr<KRTBannerContent> weakBanner = banner;
        imageWithUrlStr(headImage, banner->img, placeholder(), nullptr, [weakBanner](const ui::ImageLoadResult& result) {
            const auto ad = weakBanner.lock();
            if (ad && !result.image.isNull() && result.cacheType == ui::ImageCacheType::none) ad->didFinishDownLoadImage();
        });
    } else {
        headImage->setImage(placeholder());
    }
    setNeedsLayout();
}

void QVInformationCommonTableViewCell::showPicture(const std::string& url) {
    headImage->setUserInteractionEnabled(false);
    if (rowPicturesMayLoad() && !url.empty()) {
        imageWithUrlStr(headImage, url, placeholder());
    } else {
        // Set explicitly so that a reused row does not go on showing the previous item's picture.
        headImage->setImage(placeholder());
    }
}

void QVInformationCommonTableViewCell::showAgeAndReadState(const std::string& dateText, const std::string& title) {
    const auto parsed = fnd::parseDate(dateText, "yyyy-MM-dd HH:mm:ss", fnd::TimeZone::system(), "zh_CN");
    // A date that does not parse leaves the label empty.
    bottomLabel->setText(parsed ? conversionCurrentDateForAge(*parsed) : std::string());
    // The read state is looked up by title alone, so two items with the same title share it.
    const bool read = RootViewController::newsItemIsRead(title);
    for (const auto& label : {titleLabel, discussLabel, bottomLabel}) label->setIsRead(read);
}

// A setter despite its name. It changes only this row's labels; the next fill asks
// RootViewController again.
void QVInformationCommonTableViewCell::isRead() {
    for (const auto& label : {titleLabel, discussLabel, bottomLabel}) label->setIsRead(true);
}

// ---- In-row video ----

void QVInformationCommonTableViewCell::setPictureTappable(bool on) {
    // The old recognizer goes first, so repeated calls never leave two on the picture and one tap
    // starts one video.
    if (videoTap_) {
        headImage->removeGestureRecognizer(videoTap_);
        videoTap_.reset();
    }
    headImage->setUserInteractionEnabled(on);
    if (!on) return;
    // The row owns the recognizer, so a strong capture in its handler would keep the row alive
    // forever.
    const std::weak_ptr<QVInformationCommonTableViewCell> weak = sharedAs<QVInformationCommonTableViewCell>();
    videoTap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->videoPlayAction();
    });
    headImage->addGestureRecognizer(videoTap_);
}

// Neither pauses the player nor touches keptPlayers, unlike pausePlay and destroyPlayer.
void QVInformationCommonTableViewCell::dropPlayer() {
    if (!player) return;
    player->removeFromSuperview();
    player.reset();
}

void QVInformationCommonTableViewCell::videoPlayAction() {
    if (!banner_ || banner_->videoUrl.empty()) return;
    // A new tap starts over: the row's current player is stopped and leaves the map before another
    // is made.
    destroyPlayer();
    headImage->setAlpha(0);
    std::shared_ptr<ui::TableView> table;
    // Climbs the superviews to the nearest table. Without one, or without an index path for this
    // row, the video still starts but is not bound to a table.
    for (auto ancestor = superview(); ancestor && !table; ancestor = ancestor->superview()) {
        table = std::dynamic_pointer_cast<ui::TableView>(ancestor);
    }
    auto started = InCellVideoPlayerView::create(headImage->frame());
    started->setVideoURL(banner_->videoUrl);
    if (table) {
        if (const auto indexPath = table->indexPathForCell(*this)) started->bindToTableView(table, *indexPath);
    }
    started->setBottomBarHidden(true);
    contentView()->addSubview(started);
    player = started;
    keptPlayers()[banner_->videoUrl] = started;
    const std::weak_ptr<QVInformationCommonTableViewCell> weak = sharedAs<QVInformationCommonTableViewCell>();
    // The row and the map hold the player, and the player holds this handler, so the row is
    // captured weakly. At the end the player is destroyed and the picture becomes visible again.
    started->completion = [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->destroyPlayer();
        self->headImage->setAlpha(1);
    };
}

void QVInformationCommonTableViewCell::pausePlay() {
    // A player that is not playing stays in the row untouched.
    if (!player || !player->isPlaying()) return;
    player->pausePlay();
    player->removeFromSuperview();
    player.reset();
}

void QVInformationCommonTableViewCell::destroyPlayer() {
    if (!player) return;
    // A destroyed player is stopped for good (its movie closed): no row takes it back.
    const auto kept = keptPlayers().find(player->videoURL());
    // The map may by now hold a newer player that another row started for the same address.
    // Comparing the pointers keeps that entry in place.
    if (kept != keptPlayers().end() && kept->second == player) keptPlayers().erase(kept);
    player->destroyPlayer();
    player.reset();
}

// ---- Layout ----

void QVInformationCommonTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // Leaves 10 above and below. For a 320 by 100 content view and imgWidth 90 the picture is {10,
    // 10, 90, 80} and the play mark, centred on it, {40, 35, 30, 30}.
    const double pictureHeight = std::max(0.0, size.height - 20);
    headImage->setFrame({10, 10, imgWidth, pictureHeight});
    imgPlay->setFrame({10 + imgWidth / 2 - 15, 10 + pictureHeight / 2 - 15, 30, 30});
    if (player) player->setFrame(headImage->frame());
    const double textX = 20 + imgWidth;
    const double textWidth = std::max(0.0, size.width - textX - 10);
    // Keeps 20 free under the title for the bottom line: with a picture height of 80 the title
    // gets at most 60 and ends at 70, above the line at 74. In a very low row the limit turns
    // negative, which the max below raises to 0.
    const double titleHeight =
        titleLabel->text().empty() ? 0 : std::min(pictureHeight - 20, titleLabel->sizeThatFits({textWidth, 1e6}).height);
    titleLabel->setFrame({textX, 10, textWidth, std::max(0.0, titleHeight)});
    // The 16 high bottom line ends level with the picture: 10 + 80 - 16 = 74, and 74 + 16 = 90.
    const double lineY = 10 + pictureHeight - 16;
    double x = textX;
    for (const auto& tag : {lblBanner, top}) {
        // Hidden tags take no room. A visible one whose text measures 22 becomes 30 wide and moves
        // the next label 36 to the right.
        if (tag->isHidden()) continue;
        const double width = tag->sizeThatFits({1e6, 16}).width + 8;
        tag->setFrame({x, lineY, width, 16});
        x += width + 6;
    }
    // The last 80 are reserved for the comment icon and count. At width 320 with no tag, the age
    // runs from 110 to 240, the icon starts at 244 and the count covers 260 to 310.
    bottomLabel->setFrame({x, lineY, std::max(0.0, size.width - x - 80), 16});
    discussLabel->setFrame({size.width - 60, lineY, 50, 16});
    discussimageview->setFrame({size.width - 76, lineY + 2, 14, 12});
}
