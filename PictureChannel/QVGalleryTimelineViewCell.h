#pragma once

#include "PictureChannel/QVGalleryModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class View;
}  // namespace ui
class QVLabel;

// One row of the gallery timeline: a grey line down the left with a ring on it, the time text
// beside the ring, and under it the title and the picture.
class QVGalleryTimelineViewCell : public QVTableViewCell {
public:
    static constexpr const char* kIdentifier = "QVGalleryTimelineViewCell";
    std::string className() const override { return "QVGalleryTimelineViewCell"; }

    const QVGalleryTimelineModel& galleryTimelineModel() const { return galleryTimelineModel_; }
    void setGalleryTimelineModel(const QVGalleryTimelineModel& model);
    void layoutSubviews() override;

    std::shared_ptr<ui::View> topLink;
    std::shared_ptr<ui::View> timelink;
    std::shared_ptr<ui::View> roundView;
    std::shared_ptr<QVLabel> timelineLabel;
    std::shared_ptr<QVLabel> titleLabel;
    std::shared_ptr<ui::ImageView> showImageView;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVGalleryTimelineViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVGalleryTimelineModel galleryTimelineModel_;
};
