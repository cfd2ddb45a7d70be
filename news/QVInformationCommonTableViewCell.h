#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class InCellVideoPlayerView;
class QVLabel;
struct KRTBannerContent;
class KRTGather;
namespace ui {
class ImageView;
class GestureRecognizer;
}  // namespace ui

// The one row of the article lists: a picture on the left, the title, the item's age, its
// comment count with an icon, and marks of its kind (a tag, a badge for web pages and topics, a
// play mark for videos, "广告" for ads). An ad with a video plays inside the row.
//
// Comment counts: every row shows the last count received for its item at once (or "0"), then
// asks for a fresh one half a second later if it still shows the same item. The requests go
// through one process-wide queue of width 10 that drops its not-started work whenever a row
// asks, so only rows that stay on screen cause requests.
class QVInformationCommonTableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kIdentifier = "QVInformationCommonTableViewCell";
    static constexpr double kPictureWidth = 90;
    static constexpr double kVideoPictureWidth = 180;
    static constexpr double kCountDelay = 0.5;

    static std::shared_ptr<QVInformationCommonTableViewCell> create(const std::string& reuseIdentifier = kIdentifier);
    std::string className() const override { return "QVInformationCommonTableViewCell"; }

    // A news or video item.
    void setGather(const std::shared_ptr<KRTGather>& gather);
    // An item given as values (a picture URL that is null counts as empty).
    void setupWithHeadImageUrl(const std::optional<std::string>& headImageUrl, const std::string& title,
                               const std::string& dateText, const std::string& comment, bool isVideo, bool isForum);
    // An ad: reports one impression every time.
    void setBannerItem(const std::shared_ptr<KRTBannerContent>& banner);
    // Shows the row as already opened.
    void isRead();
    // Starts the ad's video inside the row.
    void videoPlayAction();
    // Pauses the row's playing video and takes its player out of the row (the player is kept).
    void pausePlay();
    void destroyPlayer();
    // The two steps of the comment count.
    void fetchDiscussNumber(const std::string& key);
    void setDiscussCountWithKey(const std::string& key);
    void layoutSubviews() override;

    // The cached count texts and the kept players, shared by all rows (tests).
    static void resetForTesting();
    static void resetCountsForTesting();
    // The address of the count file of a comment key; none for a key that is no comment path.
    static std::optional<std::string> countAddress(const std::string& key);

    std::shared_ptr<ui::ImageView> headImage;
    double imgWidth = kPictureWidth;
    std::shared_ptr<ui::ImageView> imgPlay;
    std::shared_ptr<QVLabel> titleLabel;
    std::shared_ptr<QVLabel> bottomLabel;
    std::shared_ptr<QVLabel> discussLabel;
    std::shared_ptr<ui::ImageView> discussimageview;
    std::shared_ptr<QVLabel> top;
    std::shared_ptr<QVLabel> lblBanner;

    // The comment key of the item shown; "" for ads.
    std::string comment;
    const std::shared_ptr<KRTGather>& gather() const { return gather_; }
    const std::shared_ptr<KRTBannerContent>& bannerItem() const { return banner_; }
    // The row's video player while an ad video plays in it.
    std::shared_ptr<InCellVideoPlayerView> player;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVInformationCommonTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void awakeFromNib();
    void showPicture(const std::string& url);
    void showAgeAndReadState(const std::string& dateText, const std::string& title);
    void askDiscussNumber(const std::string& key);
    void dropPlayer();
    void setPictureTappable(bool on);

    std::shared_ptr<KRTGather> gather_;
    std::shared_ptr<KRTBannerContent> banner_;
    std::shared_ptr<ui::GestureRecognizer> videoTap_;
};
