#pragma once

#include "PictureChannel/QVGalleryModel.h"
#include "platform/ui/collection/CollectionViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One page of the gallery pager: the picture fitted into the whole black page, its caption in
// white along the bottom.
class QVGalleryViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "QVGalleryViewCell";
    static constexpr double kCaptionHeight = 44;
    std::string className() const override { return "QVGalleryViewCell"; }

    const std::optional<QVGalleryModel>& galleryModel() const { return galleryModel_; }
    void setGalleryModel(const std::optional<QVGalleryModel>& model);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> contentImageView;
    std::shared_ptr<ui::Label> contentLabel;

protected:
    friend class ui::View;
    QVGalleryViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::optional<QVGalleryModel> galleryModel_;
};
