#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class HeadLinesInfo;
class HotFocusInfo;
class QVLabel;
struct KRTBannerContent;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The short picture-and-title row of the home schedule list: a 24-hour headline item or a small
// ad entry (with the "广告" mark).
class HeadCell : public QVTableViewCell {
public:
    static std::shared_ptr<HeadCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "HeadCell"; }

    // Builds the picture, the title and the ad mark; called once on a new cell.
    void setupView();
    void setHeadFocusInfo(const std::shared_ptr<HotFocusInfo>& info);
    void setBannerItem(const std::shared_ptr<KRTBannerContent>& banner);
    // A headline element's item; a finished match's score reads "VS" while scores are hidden.
    void setHeadLinesInfo(const std::shared_ptr<HeadLinesInfo>& info);
    const std::shared_ptr<HeadLinesInfo>& headLinesInfo() const { return headLinesInfo_; }
    const std::shared_ptr<HotFocusInfo>& headFocusInfo() const { return headFocusInfo_; }
    const std::shared_ptr<KRTBannerContent>& bannerItem() const { return bannerItem_; }
    void layoutSubviews() override;

    // Pictures load on Wi-Fi, or on every network when the picture setting is 1.
    static bool picturesAllowed();

    std::shared_ptr<ui::ImageView> cellImgV;
    std::shared_ptr<QVLabel> cellTitle;
    std::shared_ptr<ui::Label> lblBanner;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    HeadCell() = default;

private:
    void showPicture(const std::string& url, bool reportDownload);
    std::shared_ptr<HotFocusInfo> headFocusInfo_;
    std::shared_ptr<HeadLinesInfo> headLinesInfo_;
    std::shared_ptr<KRTBannerContent> bannerItem_;
};
