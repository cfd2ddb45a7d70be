#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class InCellVideoPlayerView;
class QVLabel;
struct KRTBannerContent;
class KRTGather;
namespace ui {
class ImageView;
}

// The common row of news and video lists: a thumbnail on the left and the title beside it; an
// ad entry shows its picture and text the same way. (Least form: no in-row video yet.)
class QVInformationCommonTableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kIdentifier = "QVInformationCommonTableViewCell";
    static std::shared_ptr<QVInformationCommonTableViewCell> create(const std::string& reuseIdentifier = kIdentifier);
    std::string className() const override { return "QVInformationCommonTableViewCell"; }

    void setGather(const std::shared_ptr<KRTGather>& gather);
    void setBannerItem(const std::shared_ptr<KRTBannerContent>& banner);
    // Shows the row as already opened.
    void isRead();
    // Pauses the row's playing video and takes its player out of the row.
    void pausePlay();
    // The row's video player while a video banner plays in it.
    std::shared_ptr<InCellVideoPlayerView> player;
    void layoutSubviews() override;

    const std::shared_ptr<KRTGather>& gather() const { return gather_; }
    const std::shared_ptr<KRTBannerContent>& bannerItem() const { return banner_; }
    std::shared_ptr<ui::ImageView> thumbnailView;
    std::shared_ptr<QVLabel> titleLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVInformationCommonTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<KRTGather> gather_;
    std::shared_ptr<KRTBannerContent> banner_;
};
