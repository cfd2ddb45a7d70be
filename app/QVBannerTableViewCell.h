#pragma once

#include "app/KRTBannerContent.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace ui
class QVLabel;

// The list row of a full-width picture advertisement: a title line with a small "广告" tag and
// a close button, and below it the picture at the entry's aspect ratio. Every entry it is
// given counts as an impression; a picture fetched over the network reports the download.
// Pictures load only when the "showImg" setting is 1 or the device is on Wi-Fi. The close
// button runs the owner's block; the row removes nothing by itself.
class QVBannerTableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBannerTableViewCell";

    // (table width - 16) / ratio + 41 as a single-precision number, rounded up.
    static double heightForBanner(const KRTBannerContent& banner, const ui::TableView& tableView);

    std::shared_ptr<KRTBannerContent> bannerItem;
    std::function<void()> closeCell;
    std::shared_ptr<QVLabel> titleLabel;
    std::shared_ptr<ui::Label> bannerLabel;
    std::shared_ptr<ui::Button> closeBtn;
    std::shared_ptr<ui::ImageView> bannerImageView;

    void setBannerItem(const KRTBannerContent& banner);
    void setCloseCell(std::function<void()> block) { closeCell = std::move(block); }
    void closeTapAction();
    // The picture's height constraint (width / ratio).
    const std::shared_ptr<ui::LayoutConstraint>& imageHeightConstraint() const { return imageHeight_; }

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVBannerTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void loadView();
    std::shared_ptr<ui::LayoutConstraint> imageHeight_;
};
